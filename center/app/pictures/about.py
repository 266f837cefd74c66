#!/usr/bin/env python3
"""Writes the About dialog's product picture 2108 (8-bit BMP, pure green
see-through): the all-in-one seen from the front, its lid, glass, panel
and a page in its tray, 64 x 64. Run again after changing the drawing;
--help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import GREEN, WHITE, Canvas, darker, lighter, take_no_options  # noqa: E402

take_no_options(__doc__)

BODY = (200, 205, 215)
LINK = (0x62, 0x7A, 0xB6)
GLASS = (120, 170, 220)
LAMP = (90, 200, 90)

picture = Canvas(64, 64, GREEN)
# The lid over the glass, the body below it.
picture.rounded(4, 10, 60, 20, 3, lighter(BODY, 0.3), darker(BODY))
picture.rect(10, 20, 54, 22, GLASS)
picture.rounded(2, 22, 62, 52, 4, BODY, darker(BODY))
# The panel: a small display and two keys.
picture.rect(8, 27, 28, 35, LINK)
picture.rect(10, 29, 26, 33, lighter(LINK, 0.6))
picture.ellipse(36, 31, 3, 3, LAMP, darker(LAMP))
picture.ellipse(45, 31, 3, 3, lighter(BODY, 0.5), darker(BODY))
# The output slot and a printed page coming out of it.
picture.rect(10, 40, 54, 43, darker(BODY, 0.5))
picture.rect(14, 42, 50, 60, WHITE)
picture.frame(14, 42, 50, 60, darker(BODY))
for y in (47, 51, 55):
    picture.rect(18, y, 46, y + 2, LINK)
picture.save(os.path.join(HERE, "about-2108.bmp"))
