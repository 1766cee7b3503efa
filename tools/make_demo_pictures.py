#!/usr/bin/python3
"""Draws the pictures of the scene demo (vorlak-scene-demo) into demo/pictures/.

Owns every picture the demo loads: the six sky-box faces, the planet of the
textured sphere, the faces of the rounded boxes and of the spinner's cube, the
grid's ground, the keys of
the key row, the stem marker's base, stem and eight head frames, the tunnel's
wall and the demo's icon. Everything is drawn here from shapes, gradients and
seeded noise (no font, no outside picture), so a re-run gives the same files.
The marker's head frames are 24-bit BMP with pure black as the transparent
colour, as the toolkit's frame loader reads them; the rest are PNG.
Needs Python 3 and Pillow (Debian package python3-pil).

    /usr/bin/python3 tools/make_demo_pictures.py [--out DIR]
"""

import argparse
import math
import os
import random

from PIL import Image, ImageDraw, ImageFilter

DEFAULT_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "pictures")

SKY_SIZE = 1024      # each face; the sky box stretches it over a quarter turn of view
SKY_SCALE = SKY_SIZE / 256  # the sky's shapes are laid out on 256 pixels
PLANET_SIZE = (256, 128)
BOX_SIZE = 128
GROUND_SIZE = 128
KEY_SIZE = 64
MARKER_SIZE = 64
MARKER_FRAMES = 8
TUNNEL_SIZE = 128
ICON_SIZES = (64, 128, 256)  # the desktop's and the software centres' sizes; 64 is the layout's own

# Sky faces by the sky box's face number: 1 is the zenith, 5 the ground, the
# other four stand round the horizon. Side pictures hold the zenith at their top row.
SIDE_FACES = [0, 2, 3, 4]
TOP_FACE = 1
BOTTOM_FACE = 5
ZENITH = (22, 54, 128)
HORIZON = (170, 200, 232)
GROUND_NEAR = (58, 70, 52)
GROUND_FAR = (96, 110, 88)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def sky_side(face, rng):
    """A side face: sky above the middle row, hills below it, one sun on face 2."""
    size = SKY_SIZE
    image = Image.new("RGB", (size, size))
    pixels = image.load()
    horizon = size // 2
    for y in range(size):
        if y < horizon:
            colour = mix(ZENITH, HORIZON, (y / horizon) ** 1.6)
        else:
            colour = mix(GROUND_FAR, GROUND_NEAR, (y - horizon) / (size - horizon))
        for x in range(size):
            pixels[x, y] = colour
    draw = ImageDraw.Draw(image)
    # Hills whose height falls to 0 at both edges, so neighbouring faces meet.
    phase = rng.uniform(0, 2 * math.pi)
    points = [(0, horizon)]
    for x in range(size + 1):
        taper = math.sin(math.pi * x / size)
        height = SKY_SCALE * taper * (7 + 5 * math.sin(phase + x / (19.0 * SKY_SCALE)) +
                                     3 * math.sin(2 * phase + x / (7.0 * SKY_SCALE)))
        points.append((x, horizon - max(0.0, height)))
    points.append((size, horizon))
    draw.polygon(points, fill=(74, 92, 90))
    if face == 2:
        sun_x, sun_y = 160 * SKY_SCALE, 60 * SKY_SCALE
        for radius, colour in ((30, (238, 214, 150)), (20, (255, 240, 190)), (12, (255, 252, 236))):
            r = radius * SKY_SCALE
            draw.ellipse((sun_x - r, sun_y - r, sun_x + r, sun_y + r), fill=colour)
    # Soft clouds.
    clouds = Image.new("L", (size, size), 0)
    cloud_draw = ImageDraw.Draw(clouds)
    for _ in range(7):
        cx = rng.uniform(20, 236) * SKY_SCALE
        cy = rng.uniform(20, 92) * SKY_SCALE
        for _ in range(5):
            rx = rng.uniform(10, 22) * SKY_SCALE
            ry = rx * 0.45
            ox = rng.uniform(-18, 18) * SKY_SCALE
            cloud_draw.ellipse((cx + ox - rx, cy - ry, cx + ox + rx, cy + ry), fill=150)
    clouds = clouds.filter(ImageFilter.GaussianBlur(4 * SKY_SCALE))
    image.paste(Image.new("RGB", (size, size), (245, 247, 252)), (0, 0), clouds)
    return image


def sky_top():
    size = SKY_SIZE
    image = Image.new("RGB", (size, size))
    pixels = image.load()
    half = size / 2
    for y in range(size):
        for x in range(size):
            edge = max(abs(x - half), abs(y - half)) / half
            pixels[x, y] = mix((14, 36, 96), ZENITH, edge)
    return image


def sky_bottom(rng):
    size = SKY_SIZE
    image = Image.new("RGB", (size, size), GROUND_NEAR)
    pixels = image.load()
    for y in range(0, size, 4):
        for x in range(0, size, 4):
            n = rng.randint(-6, 6)
            colour = tuple(max(0, min(255, c + n)) for c in GROUND_NEAR)
            for dy in range(4):
                for dx in range(4):
                    pixels[x + dx, y + dy] = colour
    return image


def planet(rng):
    """Warm bands and spots: its oranges appear nowhere else in the demo."""
    width, height = PLANET_SIZE
    image = Image.new("RGB", (width, height))
    pixels = image.load()
    offsets = [rng.uniform(0, 2 * math.pi) for _ in range(3)]
    for y in range(height):
        latitude = y / height * math.pi
        for x in range(width):
            longitude = x / width * 2 * math.pi
            band = 0.5 + 0.5 * math.sin(latitude * 9 + 0.6 * math.sin(longitude * 2 + offsets[0]))
            swirl = 0.5 + 0.5 * math.sin(longitude * 3 + latitude * 4 + offsets[1])
            t = 0.65 * band + 0.35 * swirl
            pixels[x, y] = mix((196, 78, 24), (246, 170, 72), t)
    draw = ImageDraw.Draw(image)
    draw.ellipse((150, 70, 190, 92), fill=(150, 44, 18))
    draw.ellipse((156, 74, 184, 88), fill=(214, 96, 40))
    return image


# Capital letters of five by seven cells, for the labels drawn on the rounded
# boxes (drawn from cells, so the pictures need no font).
PIXEL_LETTERS = {
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
}


def draw_pixel_word(draw, word, centre_x, top, cell, fill):
    """The word in PIXEL_LETTERS, cell pixels a cell, centred on centre_x."""
    advance = 6 * cell
    x = centre_x - (len(word) * advance - cell) // 2
    for letter in word:
        for row, cells in enumerate(PIXEL_LETTERS[letter]):
            for column, mark in enumerate(cells):
                if mark == "#":
                    x0 = x + column * cell
                    y0 = top + row * cell
                    draw.rectangle((x0, y0, x0 + cell - 1, y0 + cell - 1), fill=fill)
        x += advance


def rounded_front():
    """The front face of the rounded boxes: a light rim along the edge, which the
    rounded corners cut, and the shape's name."""
    size = BOX_SIZE
    image = Image.new("RGB", (size, size))
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            pixels[x, y] = mix((60, 120, 200), (24, 48, 110), y / size)
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, size - 1, size - 1), outline=(250, 214, 36), width=6)
    draw_pixel_word(draw, "ROUNDED", size // 2, 36, 2, (255, 250, 200))
    draw_pixel_word(draw, "BOX", size // 2, 70, 3, (250, 214, 36))
    # The box maps the picture's top row to its lower edge: drawn upside down here.
    return image.transpose(Image.FLIP_TOP_BOTTOM)


def rounded_side():
    """The back and the sides of the rounded boxes: bands across the picture's
    height, which each rounded edge spans once, so the curve shows its segments
    as stripes of light and shade."""
    size = BOX_SIZE
    image = Image.new("RGB", (size, size))
    pixels = image.load()
    bands = 8
    for y in range(size):
        light = 0.5 + 0.5 * math.cos((y + 0.5) / size * 2 * math.pi * bands)
        for x in range(size):
            pixels[x, y] = mix((30, 44, 86), (120, 170, 235), light)
    return image


def cube_face():
    """The spinner's cube: a grid, so its turns and glides show."""
    size = BOX_SIZE
    image = Image.new("RGB", (size, size))
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            pixels[x, y] = mix((70, 76, 92), (36, 40, 52), y / size)
    draw = ImageDraw.Draw(image)
    for i in range(0, size, 16):
        draw.line((i, 0, i, size), fill=(88, 94, 110))
        draw.line((0, i, size, i), fill=(88, 94, 110))
    return image


def ground(rng):
    size = GROUND_SIZE
    image = Image.new("RGB", (size, size))
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            checker = ((x // 32) + (y // 32)) % 2
            base = (40, 118, 82) if checker else (52, 138, 96)
            n = rng.randint(-8, 8)
            pixels[x, y] = tuple(max(0, min(255, c + n)) for c in base)
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, size - 1, size - 1), outline=(120, 200, 150))
    return image


def key(full):
    size = KEY_SIZE
    top, bottom = ((248, 244, 232), (206, 200, 186)) if full else ((46, 44, 52), (14, 14, 18))
    image = Image.new("RGB", (size, size))
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            pixels[x, y] = mix(top, bottom, y / size)
    ImageDraw.Draw(image).rectangle((0, 0, size - 1, size - 1), outline=(120, 116, 108))
    return image


def marker_base():
    """Two rings on transparency: the toolkit draws the base with alpha testing,
    so only the rings show, around the foot of the stem."""
    size = MARKER_SIZE
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for radius, colour in ((30, (90, 200, 255, 255)), (24, (30, 80, 130, 255)), (14, (90, 200, 255, 255)),
                           (9, (0, 0, 0, 0))):
        draw.ellipse((32 - radius, 32 - radius, 32 + radius, 32 + radius), fill=colour)
    return image


def marker_stem():
    image = Image.new("RGB", (16, 128))
    pixels = image.load()
    for y in range(128):
        for x in range(16):
            shade = 1 - abs(x - 7.5) / 8
            pixels[x, y] = mix((20, 60, 90), (140, 230, 255), shade)
    return image


def marker_frame(index):
    """A six-pointed star turning by 1/8 of its symmetry per frame, on pure black."""
    size = MARKER_SIZE
    image = Image.new("RGB", (size, size), (0, 0, 0))
    draw = ImageDraw.Draw(image)
    turn = index / MARKER_FRAMES * (math.pi / 3)
    points = []
    for k in range(12):
        radius = 29 if k % 2 == 0 else 12
        angle = turn + k * math.pi / 6
        points.append((32 + radius * math.cos(angle), 32 + radius * math.sin(angle)))
    glow = mix((255, 230, 80), (255, 120, 40), index / (MARKER_FRAMES - 1))
    draw.polygon(points, fill=glow, outline=(255, 255, 220))
    draw.ellipse((26, 26, 38, 38), fill=(255, 255, 240))
    return image


def tunnel_wall():
    size = TUNNEL_SIZE
    image = Image.new("RGB", (size, size))
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            ring = 0.5 + 0.5 * math.sin(y / size * 2 * math.pi * 4)
            stripe = 0.5 + 0.5 * math.sin(x / size * 2 * math.pi * 3)
            t = 0.6 * ring + 0.4 * stripe
            pixels[x, y] = mix((40, 10, 90), (120, 230, 250), t)
    return image


def icon(size):
    """The icon laid out on 64 pixels and drawn at SIZE, every length scaled alike."""
    k = size // ICON_SIZES[0]
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((2 * k, 2 * k, size - 3 * k, size - 3 * k), radius=12 * k, fill=(22, 54, 128, 255))
    draw.ellipse((12 * k, 10 * k, 46 * k, 44 * k), fill=(226, 120, 40, 255), outline=(250, 190, 100, 255),
                 width=2 * k)
    for i in range(5):
        y = (44 + i * 3) * k
        draw.line((6 * k, y, size - 7 * k, y), fill=(52, 138, 96, 255), width=k)
    draw.line((40 * k, 50 * k, 58 * k, 50 * k), fill=(236, 48, 60, 255), width=2 * k)
    draw.line((40 * k, 50 * k, 40 * k, 32 * k), fill=(70, 210, 72, 255), width=2 * k)
    return image


def save_bmp24(image, path):
    """Uncompressed 24-bit BMP: Pillow's BMP writer gives exactly that for RGB."""
    image.convert("RGB").save(path, format="BMP")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder of the pictures")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    rng = random.Random(1303)
    for face in SIDE_FACES:
        sky_side(face, rng).save(os.path.join(out, "sky%d.png" % face))
    sky_top().save(os.path.join(out, "sky%d.png" % TOP_FACE))
    sky_bottom(rng).save(os.path.join(out, "sky%d.png" % BOTTOM_FACE))
    planet(rng).save(os.path.join(out, "planet.png"))
    rounded_front().save(os.path.join(out, "rounded_front.png"))
    rounded_side().save(os.path.join(out, "rounded_side.png"))
    cube_face().save(os.path.join(out, "box_back.png"))
    ground(rng).save(os.path.join(out, "ground.png"))
    key(True).save(os.path.join(out, "key_full.png"))
    key(False).save(os.path.join(out, "key_narrow.png"))
    marker_base().save(os.path.join(out, "marker_base.png"))
    marker_stem().save(os.path.join(out, "marker_stem.png"))
    for n in range(1, MARKER_FRAMES + 1):
        save_bmp24(marker_frame(n - 1), os.path.join(out, "marker%d.bmp" % n))
    tunnel_wall().save(os.path.join(out, "tunnel.png"))
    for size in ICON_SIZES:
        suffix = "" if size == ICON_SIZES[0] else "-%d" % size
        icon(size).save(os.path.join(out, "..", "vorlak-scene-demo%s.png" % suffix))
    print("pictures written to", out)


if __name__ == "__main__":
    main()
