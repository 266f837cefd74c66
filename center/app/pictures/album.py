#!/usr/bin/env python3
"""Writes the pictures of the center's album pages (24-bit BMP files, pure
green see-through): 2258, the album page's intro picture (an open album,
150 x 110); 2257, the template list's placeholder image (64 x 64); 3939,
3940 and 3938, the next page button normal, pressed and disabled; 3936,
3937 and 3935, the delete page button likewise (24 x 23, beside the file
view's back button that the album's previous page button shares); 2278,
2279, 2280, 2273 and 2272, the layout dialog's pictures of the layout
kinds 2, 3, 4, 5 and 6 (56 x 56). Run again after changing a drawing;
--help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import GREEN, WHITE, Canvas, darker, lighter, take_no_options  # noqa: E402

take_no_options(__doc__)

LINK = (0x62, 0x7A, 0xB6)  # the link colour 0xB67A62 as RGB
GREY = (170, 170, 170)
SKY = (120, 170, 220)
HILL = (90, 150, 80)
SUN = (240, 200, 60)
INK = (60, 60, 60)


def photo(canvas, left, top, right, bottom):
    """A small landscape photo: sky, sun and a hill."""
    canvas.rect(left, top, right, bottom, SKY)
    w, h = right - left, bottom - top
    canvas.ellipse(left + w * 3 // 4, top + h // 4, max(1, w // 8), max(1, h // 8), SUN)
    canvas.polygon([(left, bottom), (left + w // 3, top + h // 2), (left + 2 * w // 3, top + 2 * h // 3),
                    (right, top + h // 2), (right, bottom)], HILL)
    canvas.frame(left, top, right, bottom, WHITE)


def save(canvas, name):
    canvas.save(os.path.join(HERE, name))


# The intro: an open album with a photo on each page.
intro = Canvas(150, 110, GREEN)
intro.rounded(4, 10, 146, 104, 6, darker(LINK), darker(LINK, 0.6))
intro.rect(10, 14, 74, 98, WHITE)
intro.rect(76, 14, 140, 98, WHITE)
intro.rect(74, 12, 76, 100, darker(LINK, 0.6))
photo(intro, 16, 22, 68, 58)
photo(intro, 82, 22, 134, 50)
photo(intro, 82, 56, 134, 90)
for y in (66, 74, 82):
    intro.rect(18, y, 66, y + 3, GREY)
save(intro, "album-intro-2258.bmp")

# The placeholder of the template list before a template is chosen.
holder = Canvas(64, 64, GREEN)
holder.rect(8, 4, 56, 60, WHITE)
holder.frame(8, 4, 56, 60, GREY)
holder.hatch(12, 8, 52, 56, lighter(LINK, 0.6), 6)
holder.text(22, 26, "?", LINK, 2)
save(holder, "album-placeholder-2257.bmp")


def page_button(name, colour, mark):
    face = Canvas(24, 23, GREEN)
    face.ellipse(12, 11, 10, 10, colour, darker(colour))
    mark(face)
    save(face, name)


def arrow(face):
    face.polygon([(8, 5), (17, 11), (8, 17)], WHITE)


def cross(face):
    face.line(8, 6, 16, 16, WHITE, 2)
    face.line(16, 6, 8, 16, WHITE, 2)


page_button("album-next-3939.bmp", LINK, arrow)
page_button("album-next-pressed-3940.bmp", darker(LINK), arrow)
page_button("album-next-disabled-3938.bmp", GREY, arrow)
page_button("album-delete-3936.bmp", LINK, cross)
page_button("album-delete-pressed-3937.bmp", darker(LINK), cross)
page_button("album-delete-disabled-3935.bmp", GREY, cross)


def layout(name, frames, caption=False, border=None):
    face = Canvas(56, 56, GREEN)
    face.rect(10, 2, 46, 54, WHITE)
    face.frame(10, 2, 46, 54, GREY)
    if border:
        face.frame(12, 4, 44, 52, border, 2)
    for frame in frames:
        photo(face, *frame)
    if caption:
        face.rect(16, 44, 40, 47, INK)
    save(face, name)


layout("album-layout-one-2278.bmp", [(14, 8, 42, 48)])
layout("album-layout-caption-2279.bmp", [(14, 8, 42, 38)], caption=True)
layout("album-layout-several-2280.bmp", [(14, 6, 27, 24), (29, 6, 42, 24), (14, 27, 27, 45), (29, 27, 42, 45)])
layout("album-layout-card-2273.bmp", [(16, 10, 40, 30)], caption=True, border=(200, 60, 60))
layout("album-layout-framed-2272.bmp", [(18, 12, 38, 44)], border=(150, 110, 60))
