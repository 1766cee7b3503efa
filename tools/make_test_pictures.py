#!/usr/bin/python3
"""Writes the small picture fixtures of the loader tests into tests/data/pictures.

Each picture holds a few known colours so a test can read the uploaded texture
back and compare bytes. Needs Pillow (Debian: python3-pil)."""
import os
from PIL import Image

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "pictures")
os.makedirs(OUT, exist_ok=True)

# 5 x 3: an odd width, so RGB rows are not a multiple of 4 bytes.
COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 0, 0)]


def rows(mode_pixel):
    img = Image.new(mode_pixel[0], (5, 3))
    for y in range(3):
        for x in range(5):
            img.putpixel((x, y), mode_pixel[1](x, y))
    return img


rgba = rows(("RGBA", lambda x, y: COLOURS[x] + ((255, 128, 0)[y],)))
rgba.save(os.path.join(OUT, "rgba.png"))
rgba.save(os.path.join(OUT, "UPPER.PNG"))
rows(("RGB", lambda x, y: COLOURS[x])).save(os.path.join(OUT, "rgb.png"))
rows(("RGB", lambda x, y: COLOURS[x])).convert("P", palette=Image.ADAPTIVE, colors=8).save(
    os.path.join(OUT, "palette.png"))
rows(("L", lambda x, y: x * 60)).save(os.path.join(OUT, "grey.png"))
# Flat areas survive JPEG well enough to compare within a small tolerance.
Image.new("RGB", (16, 8), (200, 40, 90)).save(os.path.join(OUT, "flat.jpg"), quality=95)
Image.new("RGB", (16, 8), (200, 40, 90)).save(os.path.join(OUT, "noext"), format="JPEG", quality=95)
with open(os.path.join(OUT, "broken.png"), "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\nnot really a picture")
