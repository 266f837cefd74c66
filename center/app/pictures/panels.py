#!/usr/bin/env python3
"""Writes the pictures of the main right side page's panels (8-bit BMP
files, pure green see-through): 2006 and 2007, a panel's action button
normal and pressed (a rounded 108 x 26 face); 2082 and 2078, the header's
expand mark pointing down (the panel can open further) and up (it is
open), 12 x 12; 2079, the advanced settings link's mark, 12 x 12; 2101, the
copy panel's picture (a sheet coming out of the printer, 42 x 39); 4042,
the print-kiosk picture of the print mode (photos on a sheet, 66 x 39). Run
again after changing a drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import GREEN, WHITE, Canvas, darker, lighter, take_no_options  # noqa: E402

take_no_options(__doc__)

LINK = (0x62, 0x7A, 0xB6)  # the frame and link colour 0xB67A62 as RGB
GREY = (170, 170, 170)
PHOTO = (230, 170, 90)
SKY = (120, 170, 220)


def button(fill, border):
    face = Canvas(108, 26, GREEN)
    face.rounded(0, 0, 108, 26, 7, fill, border)
    face.rect(7, 2, 101, 5, lighter(fill, 0.4))
    return face


button(lighter(LINK, 0.55), LINK).save(os.path.join(HERE, "panel-button-2006.bmp"))
button(lighter(LINK, 0.25), darker(LINK)).save(os.path.join(HERE, "panel-button-2007.bmp"))


def mark(points):
    face = Canvas(12, 12, GREEN)
    face.ellipse(5.5, 5.5, 5.5, 5.5, LINK)
    face.polygon(points, WHITE)
    return face


mark([(3, 4), (9, 4), (6, 8)]).save(os.path.join(HERE, "panel-more-2082.bmp"))
mark([(3, 8), (9, 8), (6, 4)]).save(os.path.join(HERE, "panel-less-2078.bmp"))
mark([(4, 3), (8, 6), (4, 9)]).save(os.path.join(HERE, "panel-advanced-2079.bmp"))

copier = Canvas(42, 39, GREEN)
copier.rounded(0, 14, 42, 34, 4, (200, 205, 215), darker((200, 205, 215)))
copier.rect(4, 18, 38, 22, (235, 240, 250))
copier.rect(9, 0, 33, 16, WHITE)
copier.frame(9, 0, 33, 16, GREY)
for y in (4, 8, 12):
    copier.rect(12, y, 30, y + 2, LINK)
copier.rect(9, 28, 33, 39, WHITE)
copier.frame(9, 28, 33, 39, GREY)
copier.rect(12, 31, 30, 33, LINK)
copier.save(os.path.join(HERE, "panel-copy-2101.bmp"))

kiosk = Canvas(66, 39, GREEN)
kiosk.rect(0, 0, 66, 39, WHITE)
kiosk.frame(0, 0, 66, 39, GREY)
for left in (4, 24, 44):
    kiosk.rect(left, 6, left + 18, 22, SKY)
    kiosk.rect(left, 16, left + 18, 22, PHOTO)
    kiosk.frame(left, 6, left + 18, 22, darker(SKY))
kiosk.rect(4, 27, 62, 30, LINK)
kiosk.rect(4, 32, 40, 35, lighter(LINK, 0.4))
kiosk.save(os.path.join(HERE, "panel-kiosk-4042.bmp"))
