#!/usr/bin/env python3
"""Writes the faces of the center pages' tab buttons (24-bit BMP files, 90 x
24): a tab with slanted sides whose corners are see-through green, in the
normal, hover, pressed and disabled looks. Run again after changing a
drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import GREEN, Canvas, take_no_options, write  # noqa: E402

take_no_options(__doc__)

WIDTH, HEIGHT, SLANT = 90, 24, 12
LOOKS = {
    "normal": (120, 170, 230),
    "hover": (250, 220, 90),
    "pressed": (30, 60, 150),
    "disabled": (150, 150, 150),
}

for name, colour in LOOKS.items():
    tab = Canvas(WIDTH, HEIGHT, GREEN)
    for y in range(HEIGHT):
        inset = SLANT * (HEIGHT - 1 - y) // (HEIGHT - 1)
        tab.rect(inset, y, WIDTH - inset, y + 1, colour)
    write(os.path.join(HERE, "tab-%s.bmp" % name), WIDTH, HEIGHT, lambda x, y: tab.get(x, y))
