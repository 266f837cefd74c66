#!/usr/bin/env python3
"""Writes the pictures of the center's poster and N-up pages (24-bit BMP
files, pure green see-through): 2058, the poster page's photo (60 x 44);
2059 to 2064, the poster layouts of 2 x 2, 3 x 3 and 4 x 4 sheets, each
without and with the cut marks of the option box (96 x 96); 2119, the N-up
page's sheet holding several pages (96 x 72). Run again after changing a
drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import GREEN, WHITE, Canvas, darker, lighter, take_no_options  # noqa: E402

take_no_options(__doc__)

LINK = (0x62, 0x7A, 0xB6)  # the frame and link colour 0xB67A62 as RGB
GREY = (170, 170, 170)
SKY = (120, 170, 225)
HILL = (90, 160, 80)
SUN = (245, 200, 60)


def landscape(canvas, left, top, right, bottom):
    """A small photo: sky, sun and a hill, filling the rectangle."""
    canvas.rect(left, top, right, bottom, SKY)
    w, h = right - left, bottom - top
    canvas.ellipse(left + w * 3 // 4, top + h // 4, max(2, w // 10), max(2, w // 10), SUN)
    canvas.ellipse(left + w // 3, bottom + h // 6, w * 2 // 3, h // 2, HILL)
    canvas.rect(left, bottom, right, bottom + 1, GREEN)


photo = Canvas(60, 44, GREEN)
photo.rect(0, 0, 60, 44, WHITE)
landscape(photo, 3, 3, 57, 41)
photo.frame(0, 0, 60, 44, GREY)
photo.save(os.path.join(HERE, "poster-photo-2058.bmp"))


def poster(tiles, marks):
    picture = Canvas(96, 96, GREEN)
    landscape(picture, 4, 4, 92, 92)
    step = 88 / tiles
    for i in range(1, tiles):
        at = int(4 + i * step)
        picture.rect(at, 4, at + 1, 92, WHITE)
        picture.rect(4, at, 92, at + 1, WHITE)
    picture.frame(4, 4, 92, 92, darker(GREY))
    if marks:
        for i in range(tiles + 1):
            at = min(91, int(4 + i * step))
            picture.rect(at, 0, at + 1, 3, LINK)
            picture.rect(at, 93, at + 1, 96, LINK)
            picture.rect(0, at, 3, at + 1, LINK)
            picture.rect(93, at, 96, at + 1, LINK)
    return picture


for number, (tiles, marks) in zip(range(2059, 2065), [(2, 0), (2, 1), (3, 0), (3, 1), (4, 0), (4, 1)]):
    poster(tiles, marks).save(os.path.join(HERE, "poster-layout-%d.bmp" % number))

sheet = Canvas(96, 72, GREEN)
sheet.rect(20, 0, 76, 72, WHITE)
sheet.frame(20, 0, 76, 72, darker(GREY))
for row in range(2):
    top = 6 + row * 32
    sheet.rect(26, top, 70, top + 28, lighter(LINK, 0.8))
    sheet.frame(26, top, 70, top + 28, LINK)
    for line in range(4):
        sheet.rect(30, top + 5 + line * 5, 66 - (line % 2) * 10, top + 7 + line * 5, GREY)
for x in (2, 80):
    sheet.rect(x, 14, x + 14, 34, WHITE)
    sheet.frame(x, 14, x + 14, 34, GREY)
sheet.polygon([(16, 22), (19, 24), (16, 26)], LINK)
sheet.polygon([(80, 22), (77, 24), (80, 26)], LINK)
sheet.save(os.path.join(HERE, "nup-sheet-2119.bmp"))
