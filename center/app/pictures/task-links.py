#!/usr/bin/env python3
"""Writes the pictures of the task links panel's list (8-bit BMP files,
pure green see-through), each link's picture 32 x 22 on a round tile:
160 poster (a big sheet of four), 175 pages (sheets side by side, for
N-up, 3D, several photos and PDF), 176 resize (a photo with a corner
arrow), 177 fax (a fax machine), 179 touch-up (a photo with a brush),
180 text (a page of lines with a cursor), 181 repeat (one photo many
times), 182 file (a folder), 183 e-mail (a letter); and 2095, the list's
own picture at its top right (photos in a fan, 48 x 32). The header picture
169 and its marks are shared (pages.py, panels.py). Run again after
changing a drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import BLACK, GREEN, WHITE, Canvas, darker, lighter, take_no_options  # noqa: E402

take_no_options(__doc__)

LINK = (0x62, 0x7A, 0xB6)  # the frame and link colour 0xB67A62 as RGB
TILE = lighter(LINK, 0.7)
GREY = (150, 150, 150)
SKY = (120, 180, 235)
GRASS = (70, 160, 60)
SUN = (250, 200, 40)
RED = (200, 40, 40)


def tile():
    face = Canvas(32, 22, GREEN)
    face.rounded(0, 0, 32, 22, 5, TILE, LINK)
    return face


def photo(face, left, top, right, bottom):
    face.rect(left, top, right, bottom, SKY)
    face.rect(left, (top + bottom) // 2 + 1, right, bottom, GRASS)
    face.rect(right - 4, top + 1, right - 2, top + 3, SUN)
    face.frame(left, top, right, bottom, darker(SKY))


def save(face, name):
    face.save(os.path.join(HERE, name))


poster = tile()
for x, y in ((7, 3), (16, 3), (7, 11), (16, 11)):
    photo(poster, x, y, x + 9, y + 8)
save(poster, "tasks-poster-160.bmp")

pages = tile()
for left in (5, 13, 21):
    pages.rect(left, 4, left + 7, 18, WHITE)
    pages.frame(left, 4, left + 7, 18, GREY)
    for y in (7, 10, 13):
        pages.rect(left + 1, y, left + 6, y + 1, LINK)
save(pages, "tasks-pages-175.bmp")

resize = tile()
photo(resize, 5, 4, 21, 16)
resize.polygon([(22, 18), (28, 18), (28, 12)], darker(LINK))
save(resize, "tasks-resize-176.bmp")

fax = tile()
fax.rect(6, 10, 26, 18, (205, 205, 210))
fax.frame(6, 10, 26, 18, GREY)
fax.rect(10, 3, 22, 11, WHITE)
fax.frame(10, 3, 22, 11, GREY)
for x in (9, 13, 17, 21):
    fax.rect(x, 13, x + 2, 15, BLACK)
save(fax, "tasks-fax-177.bmp")

touch = tile()
photo(touch, 5, 4, 21, 17)
touch.line(19, 18, 28, 5, (140, 90, 40), 2)
touch.rect(26, 3, 29, 6, RED)
save(touch, "tasks-touch-up-179.bmp")

text = tile()
text.rect(8, 2, 24, 20, WHITE)
text.frame(8, 2, 24, 20, GREY)
for y in (5, 8, 11, 14):
    text.rect(10, y, 22 if y != 14 else 16, y + 1, BLACK)
text.rect(17, 13, 18, 17, RED)
save(text, "tasks-text-180.bmp")

repeat = tile()
repeat.rect(7, 2, 25, 20, WHITE)
repeat.frame(7, 2, 25, 20, GREY)
for x, y in ((9, 4), (17, 4), (9, 12), (17, 12)):
    photo(repeat, x, y, x + 6, y + 6)
save(repeat, "tasks-repeat-181.bmp")

folder = tile()
folder.rect(6, 5, 14, 8, SUN)
folder.rect(6, 7, 26, 18, darker(SUN, 0.1))
folder.frame(6, 7, 26, 18, darker(SUN))
save(folder, "tasks-file-182.bmp")

letter = tile()
letter.rect(6, 5, 26, 18, WHITE)
letter.frame(6, 5, 26, 18, GREY)
letter.line(6, 5, 16, 12, GREY)
letter.line(16, 12, 26, 5, GREY)
save(letter, "tasks-email-183.bmp")

fan = Canvas(48, 32, GREEN)
for left, top in ((2, 10), (12, 5), (24, 1)):
    fan.rect(left, top, left + 22, top + 18, WHITE)
    fan.frame(left, top, left + 22, top + 18, GREY)
    photo(fan, left + 2, top + 2, left + 20, top + 16)
save(fan, "tasks-picture-2095.bmp")
