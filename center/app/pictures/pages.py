#!/usr/bin/env python3
"""Writes the pictures of the center's right-side pages (24-bit or 8-bit
BMP files, pure green see-through): 2077 and 2081, the task pages' back and
action buttons normal and pressed (a rounded 84 x 22 face); 2080, the action
button disabled; 169, the pages' header band (258 x 26); 2105, the second
picture of the scan view (a sheet on the glass, 48 x 40). Run again after
changing a drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import GREEN, WHITE, Canvas, darker, lighter, take_no_options  # noqa: E402

take_no_options(__doc__)

LINK = (0x62, 0x7A, 0xB6)  # the frame and link colour 0xB67A62 as RGB
GREY = (170, 170, 170)


def button(fill, border):
    face = Canvas(84, 22, GREEN)
    face.rounded(0, 0, 84, 22, 6, fill, border)
    face.rect(6, 2, 78, 4, lighter(fill, 0.4))
    return face


button(lighter(LINK, 0.55), LINK).save(os.path.join(HERE, "page-button-2077.bmp"))
button(lighter(LINK, 0.25), darker(LINK)).save(os.path.join(HERE, "page-button-2081.bmp"))
button((225, 225, 225), GREY).save(os.path.join(HERE, "page-button-2080.bmp"))

band = Canvas(258, 26, WHITE)
for x in range(258):
    band.rect(x, 0, x + 1, 26, lighter(LINK, 0.15 + 0.6 * x / 257))
band.rect(0, 24, 258, 26, LINK)
band.save(os.path.join(HERE, "page-header-169.bmp"))

glass = Canvas(48, 40, GREEN)
glass.rounded(0, 10, 48, 40, 4, (200, 205, 215), darker((200, 205, 215)))
glass.rect(6, 14, 42, 34, (235, 240, 250))
glass.rect(12, 2, 36, 30, WHITE)
glass.frame(12, 2, 36, 30, GREY)
for y in (8, 13, 18, 23):
    glass.rect(16, y, 32, y + 2, LINK)
glass.save(os.path.join(HERE, "page-glass-2105.bmp"))
