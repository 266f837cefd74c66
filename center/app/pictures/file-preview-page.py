#!/usr/bin/env python3
"""Writes the pictures of the center's file preview page (BMP files, pure
green see-through), each the size of its button: 2098, 2099 and 2097, Back
(an arrow to the left) normal, pressed and disabled; 2276 and 2277, Home (a
house) normal and pressed; 2242 and 2247, the folder pane button while the
pane is hidden (a folder with an open pane) and shown (the pane closed);
2239 and 2238, Refresh (a round arrow) normal and pressed; 2240, the small
pictures over the zoom slider. Run again after changing a drawing; --help
says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import GREEN, WHITE, Canvas, darker, lighter, take_no_options  # noqa: E402

take_no_options(__doc__)

LINK = (0x62, 0x7A, 0xB6)  # the center's frame and link colour 0xB67A62
GREY = (170, 170, 170)
FOLDER = (236, 196, 90)

# The buttons: 16 x 14 dialog units at 1.5 x 1.625 pixels a unit.
WIDTH, HEIGHT = 24, 23


def face(pressed=False, colour=LINK):
    picture = Canvas(WIDTH, HEIGHT, GREEN)
    fill = lighter(colour, 0.55) if pressed else WHITE
    picture.rounded(0, 0, WIDTH, HEIGHT, 4, fill, colour)
    return picture


def back(pressed=False, colour=LINK):
    picture = face(pressed, colour)
    picture.polygon([(5, 11.5), (12, 5), (12, 18)], colour)
    picture.rect(11, 9, 19, 14, colour)
    return picture


def home(pressed=False):
    picture = face(pressed)
    picture.polygon([(12, 4), (20, 11), (4, 11)], LINK)
    picture.rect(6, 11, 18, 19, LINK)
    picture.rect(10, 14, 14, 19, WHITE)
    return picture


def folder_pane(shown):
    picture = face()
    picture.rect(4, 7, 11, 9, darker(FOLDER, 0.2))
    picture.rect(4, 9, 20, 18, FOLDER)
    picture.frame(4, 9, 20, 18, darker(FOLDER, 0.4))
    if shown:
        picture.line(8, 11, 16, 16, LINK, 2)
        picture.line(16, 11, 8, 16, LINK, 2)
    else:
        picture.rect(13, 10, 19, 17, WHITE)
        for y in (11, 13, 15):
            picture.rect(14, y, 18, y + 1, LINK)
    return picture


def refresh(pressed=False):
    picture = face(pressed)
    picture.ellipse(12, 11.5, 7, 7, None, LINK, 2)
    picture.rect(12, 3, 20, 9, WHITE if not pressed else lighter(LINK, 0.55))
    picture.polygon([(12, 2), (17, 5), (12, 8)], LINK)
    return picture


back().save(os.path.join(HERE, "files-back-2098.bmp"))
back(pressed=True).save(os.path.join(HERE, "files-back-pressed-2099.bmp"))
back(colour=GREY).save(os.path.join(HERE, "files-back-disabled-2097.bmp"))
home().save(os.path.join(HERE, "files-home-2276.bmp"))
home(pressed=True).save(os.path.join(HERE, "files-home-pressed-2277.bmp"))
folder_pane(False).save(os.path.join(HERE, "files-show-folders-2242.bmp"))
folder_pane(True).save(os.path.join(HERE, "files-hide-folders-2247.bmp"))
refresh().save(os.path.join(HERE, "files-refresh-2239.bmp"))
refresh(pressed=True).save(os.path.join(HERE, "files-refresh-pressed-2238.bmp"))

# Over the slider: a large picture above a small one (24 x 16 pixels).
zoom = Canvas(24, 16, GREEN)
zoom.rect(3, 1, 15, 10, lighter(LINK, 0.3))
zoom.frame(3, 1, 15, 10, LINK)
zoom.rect(17, 7, 22, 11, lighter(LINK, 0.3))
zoom.frame(17, 7, 22, 11, LINK)
zoom.save(os.path.join(HERE, "files-zoom-2240.bmp"))
