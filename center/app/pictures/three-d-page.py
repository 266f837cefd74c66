#!/usr/bin/env python3
"""Writes the pictures of the center's 3D page (24-bit BMP files, pure
green see-through): 3987 and 3988, the two orientations of a 3D print, an
upright and a sideways photo on a sheet (32 x 32). Run again after changing
a drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import GREEN, WHITE, Canvas, darker, take_no_options  # noqa: E402

take_no_options(__doc__)

GREY = (170, 170, 170)
SKY = (120, 170, 225)
HILL = (80, 150, 70)
SUN = (245, 200, 60)


def orientation(left, top, right, bottom):
    sheet = Canvas(32, 32, GREEN)
    sheet.rect(4, 1, 28, 31, WHITE)
    sheet.frame(4, 1, 28, 31, GREY)
    sheet.rect(left, top, right, bottom, SKY)
    middle = (top + bottom) // 2
    sheet.rect(left, middle + 2, right, bottom, HILL)
    sheet.ellipse(right - 4, top + 4, 2, 2, SUN)
    sheet.frame(left, top, right, bottom, darker(SKY))
    return sheet


orientation(8, 4, 24, 26).save(os.path.join(HERE, "three-d-upright-3987.bmp"))
orientation(6, 9, 26, 23).save(os.path.join(HERE, "three-d-sideways-3988.bmp"))
