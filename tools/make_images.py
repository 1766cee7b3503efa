#!/usr/bin/python3
"""Draws the fourteen pictures of Vorlak into Images/.

Owns every picture the game loads: the two 1024x768 backgrounds, the seven
40x40 cell pictures, the board backdrop, the title banner and the three bar
pictures. Everything is drawn here from shapes and gradients (no font, no
outside picture), with fixed random seeds, so a re-run gives the same files.
Needs Python 3 and Pillow (Debian package python3-pil).

    /usr/bin/python3 tools/make_images.py [--out DIR] [--preview FILE.png]

--preview also composes the menu and the game screen from the new pictures,
placed and scaled the way the game draws them, into one PNG to look at.
"""

import argparse
import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

# ---------------------------------------------------------------------------
# Sizes. The game draws each picture scaled from its own pixel size, so these
# numbers decide how large things appear on screen (see tools/README.md).
# ---------------------------------------------------------------------------

SCREEN_WIDTH = 1024
SCREEN_HEIGHT = 768

CELL_SIZE = 40              # drawn at 0.5 x 0.5 on a 20-pixel pitch
TERRAIN_SIZE = (200, 400)   # drawn at 1 x 1 from the board's lower-left corner
TITLE_SIZE = (770, 192)     # drawn at 0.7 x 0.5: 539 x 96 on screen
TITLE_SCALE = (0.7, 0.5)
BAR_2_SIZE = (480, 100)     # panels at 0.5 x 0.4 (240 x 40) and 0.4 x 0.3 (192 x 30)
BAR_2_LEFT_PAD = 40         # transparent columns left of the panel: its texts start left of centre
BAR_3_SIZE = (480, 80)      # buttons at 0.7 x 0.7: 336 x 56 on screen
BAR_4_SIZE = (440, 64)      # key-help plates at 0.7 x 0.7: 308 x 45 on screen

JPEG_QUALITY = 94

# Cell colours of piece kinds 0 to 6, chosen far apart in hue and brightness.
CELL_COLOURS = [
    (38, 208, 232),   # 0 straight bar: cyan
    (255, 142, 28),   # 1 hook: orange
    (52, 104, 245),   # 2 mirrored hook: blue
    (70, 210, 72),    # 3 step: green
    (236, 48, 60),    # 4 mirrored step: red
    (250, 214, 36),   # 5 square: yellow
    (170, 70, 230),   # 6 tee: violet
]
PIECE_KINDS = 7
assert len(CELL_COLOURS) == PIECE_KINDS

# The seven shapes as (column, row) cells, rows growing downward, used for the
# decorative falling pieces in the backgrounds.
PIECE_SHAPES = [
    [(0, 0), (0, 1), (0, 2), (0, 3)],
    [(0, 0), (0, 1), (0, 2), (1, 2)],
    [(1, 0), (1, 1), (1, 2), (0, 2)],
    [(0, 0), (0, 1), (1, 1), (1, 2)],
    [(1, 0), (1, 1), (0, 1), (0, 2)],
    [(0, 0), (0, 1), (1, 0), (1, 1)],
    [(0, 0), (1, 0), (2, 0), (1, 1)],
]
assert len(PIECE_SHAPES) == PIECE_KINDS

# Block lettering of the title, one string per row, "#" for a block.
TITLE_LETTERS = {
    "V": ["#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "O": [".##.", "#..#", "#..#", "#..#", ".##."],
    "R": ["###.", "#..#", "###.", "#.#.", "#..#"],
    "L": ["#..", "#..", "#..", "#..", "###"],
    "A": [".##.", "#..#", "####", "#..#", "#..#"],
    "K": ["#..#", "#.#.", "##..", "#.#.", "#..#"],
}
TITLE_TEXT = "VORLAK"
TITLE_LETTER_COLOURS = [0, 1, 5, 3, 6, 4]   # indexes into CELL_COLOURS
assert len(TITLE_LETTER_COLOURS) == len(TITLE_TEXT)

# Where the menu and the game screen put things, in screen pixels with the
# origin at the lower-left corner; used to keep decoration out of the way
# and to compose the preview.
MENU_BUTTONS = [  # (label, x, y, kind): kind 0 is a key-help plate
    ("1 JOUEUR", 300, 600, 1),
    ("  Touches J 1 : Z Q S D X", 700, 600, 0),
    ("2 JOUEURS", 300, 500, 2),
    ("  Touches J2 : Y G H J B", 700, 500, 0),
    ("3 JOUEURS", 300, 400, 3),
    ("  Touches J3 : 8 4 5 6 2", 700, 400, 0),
    (" Vitesse : lent", 500, 250, 4),
    ("QUITTER", 500, 100, 5),
]
BACK_BUTTON = ("    Echap : retour", 850, SCREEN_HEIGHT - 100)
TITLE_MENU_CENTRE = (SCREEN_WIDTH // 2, SCREEN_HEIGHT - 50)
TITLE_GAME_CENTRE = (SCREEN_WIDTH // 2 - 150, SCREEN_HEIGHT - 50)
BOARD_ORIGIN_Y = 40


# ---------------------------------------------------------------------------
# Colour and drawing helpers
# ---------------------------------------------------------------------------

def mix(a, b, t):
    """Colour a moved towards b by t (0 gives a, 1 gives b)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def lighter(rgb, t):
    return mix(rgb, (255, 255, 255), t)


def darker(rgb, t):
    return mix(rgb, (0, 0, 0), t)


def vertical_gradient(size, stops, mode="RGB"):
    """Picture of the given size whose rows run through the (position, colour)
    stops from top (0) to bottom (1)."""
    width, height = size
    column = Image.new(mode, (1, height))
    rows = []
    for y in range(height):
        t = y / max(1, height - 1)
        for k in range(len(stops) - 1):
            (t0, c0), (t1, c1) = stops[k], stops[k + 1]
            if t <= t1 or k == len(stops) - 2:
                u = 0.0 if t1 == t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
                # smoothstep keeps the bands between stops free of visible edges
                u = u * u * (3 - 2 * u)
                rows.append(mix(c0, c1, u))
                break
    column.putdata([row[0] for row in rows] if mode == "L" else rows)
    return column.resize(size, Image.BILINEAR)


def radial_mask(size, centre, radius, power=1.0):
    """L mask: 255 at centre falling to 0 at radius, shaped by power."""
    base = Image.radial_gradient("L")  # 256x256, 0 in the middle, 255 at radius 128
    lut = []
    for v in range(256):
        d = min(1.0, v / 127.0)
        lut.append(int(round(255 * max(0.0, 1.0 - d) ** power)))
    base = base.point(lut)
    diameter = int(2 * radius)
    base = base.resize((diameter, diameter), Image.BILINEAR)
    mask = Image.new("L", size, 0)
    mask.paste(base, (int(centre[0] - radius), int(centre[1] - radius)))
    return mask


def downsample(image, size):
    """High-resolution RGBA drawing to its final size, alpha kept clean."""
    return image.convert("RGBa").resize(size, Image.LANCZOS).convert("RGBA")


def tint_layer(size, rgb, mask, strength):
    """RGBA layer of one colour whose alpha is mask scaled by strength."""
    layer = Image.new("RGBA", size, rgb + (0,))
    alpha = mask.point(lambda v: int(v * strength))
    layer.putalpha(alpha)
    return layer


def rounded_rect(draw, box, radius, fill):
    draw.rounded_rectangle(box, radius=radius, fill=fill)


def draw_block(image, x0, y0, size, rgb, gloss=True):
    """One bevelled block of size pixels at (x0, y0) on an RGBA picture drawn
    at high resolution. Bands are wide enough to survive drawing at half size
    with nearest sampling."""
    draw = ImageDraw.Draw(image)
    x1, y1 = x0 + size, y0 + size
    edge = size * 0.055
    bevel = size * 0.17
    radius = size * 0.10
    rounded_rect(draw, (x0, y0, x1 - 1, y1 - 1), radius, darker(rgb, 0.55) + (255,))
    ox0, oy0, ox1, oy1 = x0 + edge, y0 + edge, x1 - edge, y1 - edge
    ix0, iy0, ix1, iy1 = x0 + bevel, y0 + bevel, x1 - bevel, y1 - bevel
    draw.polygon([(ox0, oy0), (ox1, oy0), (ix1, iy0), (ix0, iy0)], fill=lighter(rgb, 0.55) + (255,))
    draw.polygon([(ox0, oy0), (ix0, iy0), (ix0, iy1), (ox0, oy1)], fill=lighter(rgb, 0.25) + (255,))
    draw.polygon([(ox1, oy0), (ox1, oy1), (ix1, iy1), (ix1, iy0)], fill=darker(rgb, 0.25) + (255,))
    draw.polygon([(ox0, oy1), (ix0, iy1), (ix1, iy1), (ox1, oy1)], fill=darker(rgb, 0.42) + (255,))
    face_height = max(1, int(round(iy1 - iy0)))
    face_width = max(1, int(round(ix1 - ix0)))
    face = vertical_gradient((face_width, face_height),
                             [(0.0, lighter(rgb, 0.22)), (0.55, rgb), (1.0, darker(rgb, 0.12))])
    image.paste(face, (int(round(ix0)), int(round(iy0))))
    if gloss:
        glow = Image.new("L", image.size, 0)
        ImageDraw.Draw(glow).ellipse(
            (ix0 + size * 0.02, iy0 + size * 0.02, ix0 + size * 0.34, iy0 + size * 0.22), fill=150)
        glow = glow.filter(ImageFilter.GaussianBlur(size * 0.035))
        image.alpha_composite(tint_layer(image.size, (255, 255, 255), glow, 0.8))


# ---------------------------------------------------------------------------
# The pictures
# ---------------------------------------------------------------------------

# Each cell's mark on its face, so that the seven kinds differ in shape and not
# only in colour (in grey, or to an eye that mixes red and green, or blue and
# yellow). Shapes in units of the 40-pixel cell, every stroke at least 4 units
# (2 screen pixels) wide; dark on the light faces, light on the dark ones.
CELL_MARKS = [
    "pair",        # 0 cyan: two dots side by side
    "bars",        # 1 orange: two horizontal bars
    "ring",        # 2 blue: a hollow square
    "pillar",      # 3 green: an upright bar
    "block",       # 4 red: a square in the middle
    "diamond",     # 5 yellow
    "triangle",    # 6 violet: pointing up
]
assert len(CELL_MARKS) == PIECE_KINDS


def luminance(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]


def draw_mark(image, kind, scale):
    """The mark of a kind on a cell picture drawn at scale pixels a unit."""
    rgb = CELL_COLOURS[kind]
    colour = (darker(rgb, 0.7) if luminance(rgb) > 110 else lighter(rgb, 0.75)) + (255,)
    draw = ImageDraw.Draw(image)

    def box(x0, y0, x1, y1):
        return (x0 * scale, y0 * scale, x1 * scale - 1, y1 * scale - 1)

    mark = CELL_MARKS[kind]
    if mark == "pair":
        draw.ellipse(box(9, 15, 17, 25), fill=colour)
        draw.ellipse(box(23, 15, 31, 25), fill=colour)
    elif mark == "bars":
        draw.rectangle(box(10, 11, 30, 16), fill=colour)
        draw.rectangle(box(10, 24, 30, 29), fill=colour)
    elif mark == "ring":
        draw.rectangle(box(11, 11, 29, 29), fill=colour)
        draw.rectangle(box(15, 15, 25, 25), fill=face_colour(rgb))
    elif mark == "pillar":
        draw.rectangle(box(17, 9, 23, 31), fill=colour)
    elif mark == "block":
        draw.rectangle(box(15, 15, 25, 25), fill=colour)
    elif mark == "diamond":
        draw.polygon([(20 * scale, 10 * scale), (30 * scale, 20 * scale), (20 * scale, 30 * scale),
                      (10 * scale, 20 * scale)], fill=colour)
    elif mark == "triangle":
        draw.polygon([(20 * scale, 10 * scale), (30 * scale, 29 * scale), (10 * scale, 29 * scale)], fill=colour)


def face_colour(rgb):
    """The face's colour at its middle (the face is a gentle gradient)."""
    return rgb + (255,)


def make_cell(kind):
    """Picture<kind>.png: one bevelled block, corners rounded into
    transparency, with the kind's mark on its face."""
    supersample = 8
    big = Image.new("RGBA", (CELL_SIZE * supersample,) * 2, (0, 0, 0, 0))
    draw_block(big, 0, 0, CELL_SIZE * supersample, CELL_COLOURS[kind])
    draw_mark(big, kind, supersample * CELL_SIZE / 40)
    return downsample(big, (CELL_SIZE, CELL_SIZE))


def make_terrain():
    """terrain.jpg: the well behind a 200x400 board, one engraved slot per cell
    on the 20-pixel pitch, a rim along the edges."""
    width, height = TERRAIN_SIZE
    pitch = 20
    image = vertical_gradient(TERRAIN_SIZE, [(0.0, (22, 26, 46)), (1.0, (10, 12, 24))])
    glow = radial_mask(TERRAIN_SIZE, (width / 2, height * 0.62), height * 0.55, 1.6)
    image = Image.composite(Image.new("RGB", TERRAIN_SIZE, (34, 42, 74)), image, glow.point(lambda v: v * 0.55))
    draw = ImageDraw.Draw(image)
    for x in range(0, width, pitch):
        draw.line([(x, 0), (x, height - 1)], fill=(6, 7, 14))
        draw.line([(x + pitch - 1, 0), (x + pitch - 1, height - 1)], fill=(30, 36, 62))
    for y in range(0, height, pitch):
        draw.line([(0, y), (width - 1, y)], fill=(6, 7, 14))
        draw.line([(0, y + pitch - 1), (width - 1, y + pitch - 1)], fill=(30, 36, 62))
    # small marks at the slot corners, like studs on a tray
    for x in range(0, width + 1, pitch):
        for y in range(0, height + 1, pitch):
            draw.rectangle((x - 1, y - 1, x, y), fill=(48, 58, 96))
    draw.rectangle((0, 0, width - 1, height - 1), outline=(120, 140, 210))
    draw.rectangle((1, 1, width - 2, height - 2), outline=(58, 68, 112))
    return image


def make_title():
    """titre.png: VORLAK in bevelled blocks over a soft shadow. Designed at its
    on-screen size and stretched into the file so that the game's 0.7 x 0.5
    drawing scale gives it back its proportions."""
    screen_size = (int(TITLE_SIZE[0] * TITLE_SCALE[0]), int(TITLE_SIZE[1] * TITLE_SCALE[1]))
    supersample = 4
    big_size = (screen_size[0] * supersample, screen_size[1] * supersample)
    block = 15 * supersample
    gap = 0
    columns = sum(len(TITLE_LETTERS[c][0]) for c in TITLE_TEXT) + len(TITLE_TEXT) - 1
    rows = 5
    text_width = columns * block
    text_height = rows * block
    left = (big_size[0] - text_width) // 2
    top = (big_size[1] - text_height) // 2 - supersample

    blocks = Image.new("RGBA", big_size, (0, 0, 0, 0))
    column = 0
    for index, letter in enumerate(TITLE_TEXT):
        pattern = TITLE_LETTERS[letter]
        colour = CELL_COLOURS[TITLE_LETTER_COLOURS[index]]
        for r, line in enumerate(pattern):
            for c, mark in enumerate(line):
                if mark == "#":
                    draw_block(blocks, left + (column + c) * block + gap // 2,
                               top + r * block + gap // 2, block - gap, colour)
        column += len(pattern[0]) + 1

    alpha = blocks.getchannel("A")
    shadow_mask = ImageChops.offset(alpha, 3 * supersample, 4 * supersample)
    shadow_mask = shadow_mask.filter(ImageFilter.GaussianBlur(4 * supersample))
    halo_mask = alpha.filter(ImageFilter.MaxFilter(5)).filter(ImageFilter.GaussianBlur(7 * supersample))
    picture = Image.new("RGBA", big_size, (0, 0, 0, 0))
    # a dark glass plate behind the letters, in the style of the score panels
    plate_box = (left - 12 * supersample, top - 5 * supersample,
                 left + text_width + 12 * supersample, top + text_height + 6 * supersample)
    plate_box = (max(0, plate_box[0]), max(0, plate_box[1]),
                 min(big_size[0] - 1, plate_box[2]), min(big_size[1] - 1, plate_box[3]))
    rim = Image.new("L", big_size, 0)
    ImageDraw.Draw(rim).rounded_rectangle(plate_box, radius=16 * supersample, fill=255)
    picture.alpha_composite(tint_layer(big_size, (120, 160, 240), rim, 0.75))
    inner_box = (plate_box[0] + 2 * supersample, plate_box[1] + 2 * supersample,
                 plate_box[2] - 2 * supersample, plate_box[3] - 2 * supersample)
    inner = Image.new("L", big_size, 0)
    ImageDraw.Draw(inner).rounded_rectangle(inner_box, radius=14 * supersample, fill=255)
    glass = vertical_gradient(big_size, [(0.0, (34, 46, 100)), (0.5, (12, 18, 46)), (1.0, (6, 8, 24))]).convert("RGBA")
    glass.putalpha(inner.point(lambda v: v * 200 // 255))
    picture.paste(glass, (0, 0), inner)
    picture.alpha_composite(tint_layer(big_size, (150, 200, 255), halo_mask, 0.35))
    picture.alpha_composite(tint_layer(big_size, (0, 0, 10), shadow_mask, 0.85))
    picture.alpha_composite(blocks)
    # Down to the on-screen size first (clean edges once the game samples it),
    # then stretched to the file size.
    on_screen = downsample(picture, screen_size)
    return on_screen.convert("RGBa").resize(TITLE_SIZE, Image.BICUBIC).convert("RGBA")


def make_bar(size, radius, rim, stops, rim_colour, inner_line, alpha, gloss):
    """A rounded bar: rim, body gradient, optional gloss over the upper half."""
    supersample = 4
    width, height = size
    big = (width * supersample, height * supersample)
    r = radius * supersample
    picture = Image.new("RGBA", big, (0, 0, 0, 0))
    shape = Image.new("L", big, 0)
    ImageDraw.Draw(shape).rounded_rectangle((0, 0, big[0] - 1, big[1] - 1), radius=r, fill=255)
    rim_layer = Image.new("RGBA", big, rim_colour + (0,))
    rim_layer.putalpha(shape)
    picture.alpha_composite(rim_layer)

    inset = rim * supersample
    body_box = (inset, inset, big[0] - 1 - inset, big[1] - 1 - inset)
    body_mask = Image.new("L", big, 0)
    ImageDraw.Draw(body_mask).rounded_rectangle(body_box, radius=max(1, r - inset), fill=255)
    body = vertical_gradient(big, stops).convert("RGBA")
    body.putalpha(body_mask)
    picture.alpha_composite(body)

    if inner_line:
        line_mask = Image.new("L", big, 0)
        line_inset = inset + 2 * supersample
        ImageDraw.Draw(line_mask).rounded_rectangle(
            (line_inset, line_inset, big[0] - 1 - line_inset, big[1] - 1 - line_inset),
            radius=max(1, r - line_inset), outline=255, width=2 * supersample)
        picture.alpha_composite(tint_layer(big, inner_line[0], line_mask, inner_line[1]))

    if gloss:
        gloss_mask = Image.new("L", big, 0)
        g_inset = inset + 3 * supersample
        ImageDraw.Draw(gloss_mask).rounded_rectangle(
            (g_inset, g_inset, big[0] - 1 - g_inset, big[1] // 2),
            radius=max(1, r - g_inset), fill=255)
        fade = vertical_gradient(big, [(0.0, (255,)), (0.5, (60,)), (1.0, (0,))], mode="L")
        gloss_mask = ImageChops.multiply(gloss_mask, fade).filter(ImageFilter.GaussianBlur(supersample))
        picture.alpha_composite(tint_layer(big, (255, 255, 255), gloss_mask, gloss))

    if alpha < 255:
        a = picture.getchannel("A").point(lambda v: v * alpha // 255)
        picture.putalpha(a)
    return downsample(picture, size)


def make_bar_2():
    """barre2.png: dark glassy panel behind the white score and next-piece texts.
    Both texts start left of the panel's centre and grow to the right, so the
    panel sits in the right part of the picture and the left columns stay
    transparent; this also keeps the panels of a board at x 30 on screen."""
    panel = make_bar((BAR_2_SIZE[0] - BAR_2_LEFT_PAD, BAR_2_SIZE[1]), radius=30, rim=7,
                     stops=[(0.0, (40, 58, 118)), (0.45, (16, 24, 58)), (1.0, (8, 12, 32))],
                     rim_colour=(130, 170, 255), inner_line=((255, 255, 255), 0.10),
                     alpha=228, gloss=0.22)
    picture = Image.new("RGBA", BAR_2_SIZE, (0, 0, 0, 0))
    picture.paste(panel, (BAR_2_LEFT_PAD, 0))
    return picture


def make_bar_3():
    """barre3.png: light glossy button behind the blue menu labels; the menu tints
    it cyan while the pointer is over it."""
    return make_bar(BAR_3_SIZE, radius=26, rim=5,
                    stops=[(0.0, (250, 252, 255)), (0.5, (222, 230, 246)), (1.0, (172, 186, 218))],
                    rim_colour=(24, 34, 82), inner_line=((255, 255, 255), 0.55),
                    alpha=255, gloss=0.55)


def make_bar_4():
    """barre4.png: flatter, slightly see-through plate behind the key-help lines."""
    return make_bar(BAR_4_SIZE, radius=20, rim=4,
                    stops=[(0.0, (226, 234, 250)), (1.0, (196, 208, 234))],
                    rim_colour=(60, 76, 130), inner_line=None,
                    alpha=222, gloss=0.0)


def draw_piece_sprite(kind, block, rng):
    """One decorative piece as an RGBA sprite, turned by a small random angle."""
    shape = PIECE_SHAPES[kind]
    columns = 1 + max(c for c, _ in shape)
    rows = 1 + max(r for _, r in shape)
    supersample = 2
    b = block * supersample
    sprite = Image.new("RGBA", (columns * b, rows * b), (0, 0, 0, 0))
    for c, r in shape:
        draw_block(sprite, c * b, r * b, b, CELL_COLOURS[kind], gloss=block >= 24)
    sprite = downsample(sprite, (columns * block, rows * block))
    quarter = rng.randrange(4) * 90
    return sprite.rotate(quarter + rng.uniform(-18, 18), resample=Image.BICUBIC, expand=True)


def screen_box(x, y, width, height):
    """Screen rectangle centred on (x, y), y up, as a picture box (top-left, bottom-right)."""
    return (x - width / 2, SCREEN_HEIGHT - y - height / 2, x + width / 2, SCREEN_HEIGHT - y + height / 2)


def menu_clear_boxes(margin):
    boxes = []
    for _, x, y, kind in MENU_BUTTONS:
        size = BAR_4_SIZE if kind == 0 else BAR_3_SIZE
        boxes.append(screen_box(x, y, size[0] * 0.7 + 2 * margin, size[1] * 0.7 + 2 * margin))
    boxes.append(screen_box(TITLE_MENU_CENTRE[0], TITLE_MENU_CENTRE[1],
                            TITLE_SIZE[0] * 0.7 + 2 * margin, TITLE_SIZE[1] * 0.5 + 2 * margin))
    return boxes


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def scatter_pieces(canvas, rng, count, block_range, opacity, blur, keep_clear, darken, spacing=None):
    """Drops count decorative pieces at random places outside keep_clear. With
    spacing, pieces of this layer also keep that far apart from each other."""
    taken = []
    placed = 0
    tries = 0
    while placed < count and tries < count * 80:
        tries += 1
        kind = rng.randrange(PIECE_KINDS)
        sprite = draw_piece_sprite(kind, rng.randint(*block_range), rng)
        x = rng.randint(-sprite.width // 3, SCREEN_WIDTH - sprite.width * 2 // 3)
        y = rng.randint(-sprite.height // 3, SCREEN_HEIGHT - sprite.height * 2 // 3)
        box = (x, y, x + sprite.width, y + sprite.height)
        if any(overlaps(box, clear) for clear in keep_clear):
            continue
        if spacing is not None:
            grown = (box[0] - spacing, box[1] - spacing, box[2] + spacing, box[3] + spacing)
            if any(overlaps(grown, other) for other in taken):
                continue
        taken.append(box)
        if darken:
            rgb = Image.new("RGB", sprite.size, (0, 0, 0))
            faded = Image.blend(sprite.convert("RGB"), rgb, darken).convert("RGBA")
            faded.putalpha(sprite.getchannel("A"))
            sprite = faded
        if blur:
            pad = int(blur * 3)
            padded = Image.new("RGBA", (sprite.width + 2 * pad, sprite.height + 2 * pad), (0, 0, 0, 0))
            padded.paste(sprite, (pad, pad))
            sprite = padded.convert("RGBa").filter(ImageFilter.GaussianBlur(blur)).convert("RGBA")
            x, y = x - pad, y - pad
        sprite.putalpha(sprite.getchannel("A").point(lambda v: int(v * opacity)))
        layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
        layer.paste(sprite, (x, y))
        canvas.alpha_composite(layer)
        placed += 1
    return taken


def add_block_pile(canvas, rng, block, max_rows, opacity):
    """A dim, uneven stack of locked blocks along the bottom edge, fading upward."""
    columns = SCREEN_WIDTH // block + 1
    supersample = 2
    b = block * supersample
    pile = Image.new("RGBA", (columns * b, max_rows * b), (0, 0, 0, 0))
    height = rng.randint(1, max_rows)
    for column in range(columns):
        height = max(1, min(max_rows, height + rng.choice([-1, 0, 0, 1])))
        for row in range(height):
            if row == height - 1 and rng.random() < 0.25:
                continue
            kind = rng.randrange(PIECE_KINDS)
            draw_block(pile, column * b, (max_rows - 1 - row) * b, b, CELL_COLOURS[kind], gloss=False)
    pile = downsample(pile, (columns * block, max_rows * block))
    shade = Image.new("RGB", pile.size, (4, 8, 24))
    dimmed = Image.blend(pile.convert("RGB"), shade, 0.55).convert("RGBA")
    fade = vertical_gradient(pile.size, [(0.0, (40,)), (1.0, (255,))], mode="L")
    dimmed.putalpha(ImageChops.multiply(pile.getchannel("A"), fade).point(lambda v: int(v * opacity)))
    layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    layer.paste(dimmed, (0, SCREEN_HEIGHT - pile.height))
    canvas.alpha_composite(layer)


def add_vignette(image, strength):
    size = image.size
    mask = radial_mask(size, (size[0] / 2, size[1] / 2), math.hypot(size[0], size[1]) * 0.62, 1.0)
    mask = mask.point(lambda v: int(255 - v))
    shade = Image.new("RGB", size, (0, 0, 0))
    return Image.composite(shade, image, mask.point(lambda v: int(v * strength)))


def add_sparkles(canvas, rng, count, area):
    draw_layer = Image.new("L", canvas.size, 0)
    draw = ImageDraw.Draw(draw_layer)
    for _ in range(count):
        x = rng.uniform(area[0], area[2])
        y = rng.uniform(area[1], area[3])
        r = rng.choice([1.0, 1.2, 1.5, 2.2])
        draw.ellipse((x - r, y - r, x + r, y + r), fill=rng.randint(90, 230))
    soft = draw_layer.filter(ImageFilter.GaussianBlur(1.2))
    canvas.alpha_composite(tint_layer(canvas.size, (200, 225, 255), ImageChops.lighter(draw_layer, soft), 0.8))


def make_menu_background():
    """background2.jpg: deep night-blue with light falling from the top, pieces
    drifting at three depths and a stack of blocks along the bottom; the areas
    behind the title and the buttons stay calm."""
    rng = random.Random(2002)
    size = (SCREEN_WIDTH, SCREEN_HEIGHT)
    base = vertical_gradient(size, [(0.0, (30, 20, 72)), (0.45, (16, 42, 100)), (1.0, (6, 14, 36))])
    canvas = base.convert("RGBA")

    rays = Image.new("L", size, 0)
    draw = ImageDraw.Draw(rays)
    source = (SCREEN_WIDTH * 0.5, -160)
    for angle in range(-66, 67, 11):
        spread = rng.uniform(2.0, 4.5)
        a0 = math.radians(90 + angle - spread)
        a1 = math.radians(90 + angle + spread)
        reach = 1400
        draw.polygon([source,
                      (source[0] + reach * math.cos(a0), source[1] + reach * math.sin(a0)),
                      (source[0] + reach * math.cos(a1), source[1] + reach * math.sin(a1))],
                     fill=rng.randint(70, 150))
    rays = rays.filter(ImageFilter.GaussianBlur(14))
    fall_off = vertical_gradient(size, [(0.0, (255,)), (0.75, (50,)), (1.0, (0,))], mode="L")
    canvas.alpha_composite(tint_layer(size, (130, 180, 255), ImageChops.multiply(rays, fall_off), 0.45))

    canvas.alpha_composite(tint_layer(size, (90, 40, 180), radial_mask(size, (130, 560), 460, 1.4), 0.45))
    canvas.alpha_composite(tint_layer(size, (0, 140, 170), radial_mask(size, (910, 200), 480, 1.4), 0.40))
    canvas.alpha_composite(tint_layer(size, (170, 200, 255), radial_mask(size, (512, 10), 360, 2.0), 0.35))

    add_sparkles(canvas, rng, 160, (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT))
    add_block_pile(canvas, rng, 30, 3, 0.9)
    pile_top = (0, SCREEN_HEIGHT - 100, SCREEN_WIDTH, SCREEN_HEIGHT)
    far = scatter_pieces(canvas, rng, 24, (10, 14), 0.35, 2.2, [pile_top], darken=0.45, spacing=4)
    clear = menu_clear_boxes(8) + [pile_top] + far
    mid = scatter_pieces(canvas, rng, 10, (18, 24), 0.55, 1.0, clear, darken=0.30, spacing=24)
    clear = menu_clear_boxes(16) + [pile_top] + far + mid
    scatter_pieces(canvas, rng, 6, (28, 34), 0.9, 0.0, clear, darken=0.05, spacing=40)

    return add_vignette(canvas.convert("RGB"), 0.55)


def make_game_background():
    """background1.jpg: a calm, darker field for the boards, with a header band
    at the top that holds the title and the return button."""
    rng = random.Random(1001)
    size = (SCREEN_WIDTH, SCREEN_HEIGHT)
    canvas = vertical_gradient(size, [(0.0, (16, 20, 44)), (0.5, (9, 12, 28)), (1.0, (5, 6, 16))]).convert("RGBA")
    canvas.alpha_composite(tint_layer(size, (20, 100, 160), radial_mask(size, (100, 260), 560, 1.3), 0.50))
    canvas.alpha_composite(tint_layer(size, (120, 40, 150), radial_mask(size, (960, 640), 600, 1.3), 0.45))

    # a faint diagonal lattice
    lattice = Image.new("L", size, 0)
    draw = ImageDraw.Draw(lattice)
    step = 48
    for k in range(-SCREEN_HEIGHT, SCREEN_WIDTH + SCREEN_HEIGHT, step):
        draw.line([(k, 0), (k + SCREEN_HEIGHT, SCREEN_HEIGHT)], fill=255, width=1)
        draw.line([(k, SCREEN_HEIGHT), (k + SCREEN_HEIGHT, 0)], fill=255, width=1)
    canvas.alpha_composite(tint_layer(size, (110, 140, 220), lattice, 0.07))

    add_sparkles(canvas, rng, 70, (0, 150, SCREEN_WIDTH, SCREEN_HEIGHT))
    scatter_pieces(canvas, rng, 18, (9, 12), 0.20, 1.8, [], darken=0.5)

    # header band: screen y 620 up to the top edge
    band_bottom = SCREEN_HEIGHT - 620
    band = vertical_gradient((SCREEN_WIDTH, band_bottom),
                             [(0.0, (40, 52, 104)), (1.0, (20, 28, 64))]).convert("RGBA")
    band.putalpha(150)
    canvas.alpha_composite(band, (0, 0))
    line = Image.new("L", size, 0)
    ImageDraw.Draw(line).rectangle((0, band_bottom - 1, SCREEN_WIDTH, band_bottom + 1), fill=255)
    line_glow = line.filter(ImageFilter.GaussianBlur(6))
    fade = Image.linear_gradient("L").rotate(90).resize(size)  # brighter towards the right
    canvas.alpha_composite(tint_layer(size, (90, 190, 255), ImageChops.multiply(line_glow, fade), 0.9))
    canvas.alpha_composite(tint_layer(size, (150, 210, 255), ImageChops.multiply(line, fade), 0.7))

    # the shelf the boards stand on: screen y 36, just below their lower edge
    shelf_row = SCREEN_HEIGHT - 36
    shelf = Image.new("L", size, 0)
    ImageDraw.Draw(shelf).rectangle((0, shelf_row - 1, SCREEN_WIDTH, shelf_row), fill=255)
    canvas.alpha_composite(tint_layer(size, (80, 150, 255), shelf.filter(ImageFilter.GaussianBlur(5)), 0.8))
    canvas.alpha_composite(tint_layer(size, (120, 170, 240), shelf, 0.45))

    return add_vignette(canvas.convert("RGB"), 0.45)


# ---------------------------------------------------------------------------
# Writing and previewing
# ---------------------------------------------------------------------------

def save_png(image, path):
    assert image.mode == "RGBA"
    image.save(path, "PNG", optimize=True)


def save_jpeg(image, path):
    assert image.mode == "RGB"
    # baseline (not progressive), full-resolution colour so the grid lines stay crisp
    image.save(path, "JPEG", quality=JPEG_QUALITY, subsampling=0, progressive=False, optimize=False)


def make_all(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    written = []

    def png(name, image):
        path = os.path.join(out_dir, name)
        save_png(image, path)
        written.append((name, image.size))

    def jpeg(name, image):
        path = os.path.join(out_dir, name)
        save_jpeg(image, path)
        written.append((name, image.size))

    jpeg("background1.jpg", make_game_background())
    jpeg("background2.jpg", make_menu_background())
    for kind in range(PIECE_KINDS):
        png("Picture%d.png" % kind, make_cell(kind))
    jpeg("terrain.jpg", make_terrain())
    png("titre.png", make_title())
    png("barre2.png", make_bar_2())
    png("barre3.png", make_bar_3())
    png("barre4.png", make_bar_4())
    return written


class Screen:
    """Minimal stand-in for the game's sprite and text drawing, for the preview:
    y grows upward from the lower-left corner, sprites are sampled nearest."""

    def __init__(self, image, left=0, top=0):
        self.image = image
        self.left = left
        self.top = top

    def sprite(self, picture, x, y, scale_x, scale_y, centred, tint=None):
        width = max(1, int(round(picture.width * scale_x)))
        height = max(1, int(round(picture.height * scale_y)))
        if centred:
            x -= width / 2
            y -= height / 2
        scaled = picture.convert("RGBA").resize((width, height), Image.NEAREST)
        if tint:
            r, g, b, a = scaled.split()
            r = r.point(lambda v: int(v * tint[0]))
            g = g.point(lambda v: int(v * tint[1]))
            b = b.point(lambda v: int(v * tint[2]))
            scaled = Image.merge("RGBA", (r, g, b, a))
        layer = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
        layer.paste(scaled, (self.left + int(round(x)), self.top + SCREEN_HEIGHT - int(round(y)) - height))
        self.image.alpha_composite(layer)

    def text(self, font, x, y, text, scale, colour, centred=False):
        size = max(1, int(round(28 * scale)))
        face = ImageFont.truetype(font, size)
        if centred:
            x -= face.getlength(text) / 2
            y -= 21 * scale / 2
        ascent = face.getmetrics()[0]
        draw = ImageDraw.Draw(self.image)
        # The game's glyph lists keep each glyph's left bearing in the pen
        # position, so text runs a little wider than the advances say.
        pen = self.left + x
        for character in text:
            draw.text((pen, self.top + SCREEN_HEIGHT - y - ascent), character, font=face, fill=colour)
            bearing = face.getbbox(character)[0] if character.strip() else 0
            pen += face.getlength(character) + bearing


def preview_fonts(images_dir):
    menu = os.path.join(images_dir, "lego.ttf")
    game = os.path.join(images_dir, "bebas.ttf")
    fallback_menu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    fallback_game = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf"
    return (menu if os.path.exists(menu) else fallback_menu,
            game if os.path.exists(game) else fallback_game)


def compose_preview(images_dir, path):
    load = lambda name: Image.open(os.path.join(images_dir, name))
    menu_font, game_font = preview_fonts(images_dir)
    gap = 16
    sheet = Image.new("RGBA", (SCREEN_WIDTH * 2 + gap, SCREEN_HEIGHT), (60, 60, 60, 255))

    menu = Screen(sheet)
    menu.sprite(load("background2.jpg"), 0, 0, 1, 1, centred=False)
    for index, (label, x, y, kind) in enumerate(MENU_BUTTONS):
        if kind == 0:
            menu.sprite(load("barre4.png"), x, y, 0.7, 0.7, centred=True)
            menu.text(menu_font, x, y, label, 0.65, (0, 0, 255), centred=True)
        else:
            hovered = index == 2
            menu.sprite(load("barre3.png"), x, y, 0.7, 0.7, centred=True, tint=(0, 1, 1) if hovered else None)
            menu.text(menu_font, x, y, label, 0.8 if kind == 4 else 1.0, (0, 0, 255), centred=True)
    menu.sprite(load("titre.png"), TITLE_MENU_CENTRE[0], TITLE_MENU_CENTRE[1], 0.7, 0.5, centred=True)

    game = Screen(sheet, left=SCREEN_WIDTH + gap)
    game.sprite(load("background1.jpg"), 0, 0, 1, 1, centred=False)
    label, x, y = BACK_BUTTON
    game.sprite(load("barre3.png"), x, y, 0.7, 0.7, centred=True)
    game.text(menu_font, x, y, label, 1.0, (0, 0, 255), centred=True)
    cells = [load("Picture%d.png" % k) for k in range(PIECE_KINDS)]
    rng = random.Random(7)
    scores = ["Score : 0", "Score : 12400", "Score : 1234567"]
    for player, origin_x in enumerate((30, 380, 730)):
        oy = BOARD_ORIGIN_Y
        game.sprite(load("terrain.jpg"), origin_x, oy, 1, 1, centred=False)
        heights = [rng.randint(0, 7) for _ in range(10)]
        for column in range(10):
            for row in range(heights[column] + player * 2):
                if rng.random() < 0.85:
                    game.sprite(cells[rng.randrange(PIECE_KINDS)], origin_x + 20 * column, oy + 20 * row,
                                0.5, 0.5, centred=False)
        falling = player * 2 + 1
        for c, r in PIECE_SHAPES[falling]:
            game.sprite(cells[falling], origin_x + 20 * (4 + c), oy + 20 * (17 - r), 0.5, 0.5, centred=False)
        game.sprite(load("barre2.png"), origin_x + 90, oy + 520, 0.5, 0.4, centred=True)
        game.text(game_font, origin_x + 20, oy + 512, scores[player], 0.8, (255, 255, 255))
        game.sprite(load("barre2.png"), origin_x + 60, oy + 435, 0.4, 0.3, centred=True)
        game.text(game_font, origin_x + 10, oy + 427, "PIECE A VENIR :", 0.75, (255, 255, 255))
        nxt = (player * 3) % PIECE_KINDS
        for c, r in PIECE_SHAPES[nxt]:
            game.sprite(cells[nxt], origin_x + 160 + 20 * c, oy + 410 + 20 * (3 - r), 0.5, 0.5, centred=False)
        if player == 2:
            game.text(game_font, origin_x + 100, oy + 200, "Perdu !!!", 1.4, (255, 255, 255), centred=True)
    game.sprite(load("titre.png"), TITLE_GAME_CENTRE[0], TITLE_GAME_CENTRE[1], 0.7, 0.5, centred=True)
    sheet.convert("RGB").save(path)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Draw the game's pictures.")
    parser.add_argument("--out", default=os.path.join(here, "..", "Images"), help="folder to write into")
    parser.add_argument("--preview", help="also write a preview of both screens to this PNG file")
    args = parser.parse_args(argv)
    out_dir = os.path.normpath(args.out)
    for name, size in make_all(out_dir):
        print("%-16s %dx%d" % (name, size[0], size[1]))
    if args.preview:
        compose_preview(out_dir, args.preview)
        print("preview: %s" % args.preview)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
