#!/usr/bin/python3
"""Writes the damaged picture fixtures of the loader tests into tests/data/pictures.

cut.jpg: a 32 x 64 JPEG, red at the top to blue at the bottom, cut in the middle
of its scan: the decoder gives the top rows and fills the rest.
badpalette.png: an 8 x 4 palette PNG whose pixels use colours 0 to 7 of a
palette of 4.
Needs only Python and ImageMagick's convert (Debian: imagemagick)."""
import os
import struct
import subprocess
import tempfile
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "pictures")
os.makedirs(OUT, exist_ok=True)

with tempfile.TemporaryDirectory() as scratch:
    whole = os.path.join(scratch, "whole.jpg")
    subprocess.run(["convert", "-size", "32x64", "gradient:red-blue", "-sampling-factor", "1x1",
                    "-strip", "-quality", "90", whole], check=True)
    data = open(whole, "rb").read()
# The scan's data starts after the start-of-scan segment; cut half-way through it.
sos = data.find(b"\xff\xda")
scan = sos + 2 + (data[sos + 2] << 8 | data[sos + 3])
with open(os.path.join(OUT, "cut.jpg"), "wb") as f:
    f.write(data[:scan + (len(data) - scan) // 2])


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


WIDTH, HEIGHT = 8, 4
rows = b"".join(b"\0" + bytes((x + y) % 8 for x in range(WIDTH)) for y in range(HEIGHT))
palette = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0])
with open(os.path.join(OUT, "badpalette.png"), "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 3, 0, 0, 0)) +
            chunk(b"PLTE", palette) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
