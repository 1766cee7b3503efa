#!/usr/bin/python3
"""Makes a bitmap font (glyph sheet and description) from a TrueType or OpenType font.

Writes BASE.bmp, an uncompressed 24-bit BMP of white glyphs on black (the
loader turns brightness into alpha), and BASE.txt, the description the scene
toolkit's loadBitmapFont reads: one block per line of glyphs on the sheet,

    %%%%%%%%% LIGNE 1 %%%%%%%%
    yup    =2
    yalign =21
    ydown  =28
    A 2 16 14.53
    ...

with the rows of the line's upper edge, base line and lower edge, then one line
per glyph: the character byte (Latin-1), its left and right column and its pen
advance in pixels. Rows and columns count from the sheet's top-left pixel; a
glyph covers columns left .. right - 1 and rows yup .. ydown - 1. No glyph
starts at column 0 (the loader reads left column 0 as "no glyph"), and at least
one blank row separates two lines of glyphs. The characters are the printable
ASCII bytes 0x21 to 0x7E and the Latin-1 bytes 0xA1 to 0xFF but the soft hyphen.
The same font and size always give the same two files.

Needs Python 3 and Pillow (Debian package python3-pil):

    /usr/bin/python3 tools/make_bitmap_font.py [--font FILE.ttf] [--size PX]
        [--width PX] [--out BASE]

The defaults make toolkit/scene/fonts/lato_24, the scene demo's font, from Lato
Regular as Debian installs it (fonts-lato): a plain sans-serif face with lower
case and every Latin-1 letter, readable at 24 pixels. The toolkit's other font,
toolkit/scene/fonts/bebas_neue_24, is made from the game screen's font (capitals
only: its lower case letters are drawn as capitals too) by

    /usr/bin/python3 tools/make_bitmap_font.py \
        --font /usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf \
        --out toolkit/scene/fonts/bebas_neue_24

(--font build/dev/Images/bebas.ttf, the copy the build stages, gives the same
files).
"""

import argparse
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

DEFAULT_FONT = "/usr/share/fonts/truetype/lato/Lato-Regular.ttf"
DEFAULT_OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                            "toolkit", "scene", "fonts", "lato_24"))

FIRST_COLUMN = 2     # left margin; column 0 would read as "no glyph"
GLYPH_GAP = 2        # blank columns between two glyphs on the sheet
LINE_GAP = 2         # blank rows between two lines of glyphs
SOFT_HYPHEN = 0xAD

CHARACTERS = [c for c in range(0x21, 0x7F)] + [c for c in range(0xA1, 0x100) if c != SOFT_HYPHEN]


def glyph_boxes(font):
    """Ink box (left, right exclusive), advance, ink height above and below the
    base line of every character, in pixels from the pen position; characters
    without ink are left out."""
    boxes = []
    for code in CHARACTERS:
        text = bytes([code]).decode("latin-1")
        left, top, right, bottom = font.getbbox(text, anchor="ls")
        if right <= left:
            continue
        boxes.append((code, left, right, font.getlength(text), -top, bottom))
    return boxes


def layout(boxes, sheet_width, ascent, descent):
    """Places the glyphs in lines from the top; returns (lines, sheet height),
    each line a (top, base, bottom, [(code, pen_x, column, width, advance)])."""
    line_height = ascent + descent
    lines = []
    current = []
    column = FIRST_COLUMN
    for code, ink_left, ink_right, advance, _above, _below in boxes:
        width = ink_right - ink_left
        if current and column + width > sheet_width - FIRST_COLUMN:
            lines.append(current)
            current = []
            column = FIRST_COLUMN
        current.append((code, column - ink_left, column, width, advance))
        column += width + GLYPH_GAP
    if current:
        lines.append(current)
    placed = []
    top = LINE_GAP
    for glyphs in lines:
        placed.append((top, top + ascent, top + line_height, glyphs))
        top += line_height + LINE_GAP
    return placed, top


def draw_sheet(font, lines, sheet_width, sheet_height):
    sheet = Image.new("L", (sheet_width, sheet_height), 0)
    draw = ImageDraw.Draw(sheet)
    for _top, base, _bottom, glyphs in lines:
        for code, pen_x, _column, _width, _advance in glyphs:
            draw.text((pen_x, base), bytes([code]).decode("latin-1"), fill=255, font=font, anchor="ls")
    return sheet.convert("RGB")


def bmp_bytes(image):
    """A 24-bit BMP with the 54-byte header: B, G, R rows, bottom row first,
    each padded with zeros to a multiple of 4 bytes."""
    width, height = image.size
    padding = (4 - (3 * width) % 4) % 4
    pixels = image.tobytes()
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray(pixels[3 * width * y:3 * width * (y + 1)])
        row[0::3], row[2::3] = row[2::3], row[0::3]
        rows.append(bytes(row) + b"\0" * padding)
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def format_advance(advance):
    text = ("%.2f" % advance).rstrip("0").rstrip(".")
    return text if text else "0"


def description_bytes(lines):
    out = bytearray()
    for number, (top, base, bottom, glyphs) in enumerate(lines, start=1):
        out += b"%" * 9 + b" LIGNE " + str(number).encode("ascii") + b" " + b"%" * 8 + b"\n"
        out += b"yup    =%d\n" % top
        out += b"yalign =%d\n" % base
        out += b"ydown  =%d\n" % bottom
        for code, _pen_x, column, width, advance in glyphs:
            out += bytes([code]) + b" %d %d %s\n" % (column, column + width,
                                                       format_advance(advance).encode("ascii"))
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--font", default=DEFAULT_FONT, help="TrueType or OpenType file (default: %(default)s)")
    parser.add_argument("--size", type=int, default=24, help="pixel size of the em (default: %(default)s)")
    parser.add_argument("--width", type=int, default=512, help="sheet width in pixels (default: %(default)s)")
    parser.add_argument("--out", default=DEFAULT_OUT, help="base name of the two files written")
    args = parser.parse_args()
    if not os.path.isfile(args.font):
        sys.exit("make_bitmap_font: font %s not found (Debian: fonts-lato has the default, fonts-bebas-neue Bebas Neue)" % args.font)

    font = ImageFont.truetype(args.font, args.size)
    boxes = glyph_boxes(font)
    # The line's band holds the highest accent and the deepest descender.
    ascent = max(box[4] for box in boxes)
    descent = max(box[5] for box in boxes)
    widest = max(box[2] - box[1] for box in boxes)
    if args.width < widest + 2 * FIRST_COLUMN:
        sys.exit("make_bitmap_font: a sheet %d pixels wide cannot hold a glyph %d wide" % (args.width, widest))
    lines, sheet_height = layout(boxes, args.width, ascent, descent)
    sheet = draw_sheet(font, lines, args.width, sheet_height)

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out + ".bmp", "wb") as f:
        f.write(bmp_bytes(sheet))
    with open(args.out + ".txt", "wb") as f:
        f.write(description_bytes(lines))
    print("%s.bmp: %d x %d, %d glyphs in %d lines" % (args.out, args.width, sheet_height, len(boxes), len(lines)))


if __name__ == "__main__":
    main()
