#!/usr/bin/python3
"""Draws the desktop icon, app/vorlak.png (64 x 64), from four of the game's cell
pictures laid out as a T piece. Run from the repository root after make_images.py.
Needs Pillow (Debian: python3-pil)."""
from PIL import Image

cells = [Image.open(f"Images/Picture{k}.png").convert("RGBA").resize((20, 20), Image.NEAREST) for k in (4, 1, 6, 3)]
icon = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
for (x, y), cell in zip([(2, 12), (22, 12), (42, 12), (22, 32)], cells):
    icon.alpha_composite(cell, (x, y))
icon.save("app/vorlak.png")
