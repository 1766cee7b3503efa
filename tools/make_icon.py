#!/usr/bin/python3
"""Draws the game's icon from four of its cell pictures laid out as a T piece, at
the sizes the desktop and the software centres ask for: app/vorlak.png (64 x 64,
also compiled into the window), app/vorlak-128.png and app/vorlak-256.png. The
larger icons are the same layout at two and four times the scale. Run from the
repository root after make_images.py. Needs Pillow (Debian: python3-pil)."""
from PIL import Image

BASE_SIZE = 64
CELL = 20
CELL_CORNERS = [(2, 12), (22, 12), (42, 12), (22, 32)]
CELL_PICTURES = (4, 1, 6, 3)
OUTPUTS = {64: "app/vorlak.png", 128: "app/vorlak-128.png", 256: "app/vorlak-256.png"}


def icon(size):
    scale = size // BASE_SIZE
    pictures = [Image.open(f"Images/Picture{k}.png").convert("RGBA") for k in CELL_PICTURES]
    cells = [p.resize((CELL * scale, CELL * scale), Image.NEAREST) for p in pictures]
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    for (x, y), cell in zip(CELL_CORNERS, cells):
        image.alpha_composite(cell, (x * scale, y * scale))
    return image


for size, path in OUTPUTS.items():
    icon(size).save(path)
