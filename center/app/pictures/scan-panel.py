#!/usr/bin/env python3
"""Writes the pictures of the main right side page's scan panel (8-bit BMP
files, pure green see-through): 2073, 3926, 2072 and 2057, the content
choices' pictures (colour photo, grey photo, colour document, black-and-
white document; 36 x 28). The scan button and the expand and advanced
marks are the panels' shared pictures (panels.py). Run again after
changing a drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import BLACK, GREEN, WHITE, Canvas, darker, take_no_options  # noqa: E402

take_no_options(__doc__)

GREY = (150, 150, 150)
SKY = (120, 180, 235)
GRASS = (70, 160, 60)
SUN = (250, 200, 40)
RED = (200, 40, 40)


def save(canvas, name):
    canvas.save(os.path.join(HERE, name))


def photo(colourful):
    """A landscape print with a white border: sky, sun, hill."""
    face = Canvas(36, 28, GREEN)
    face.rect(2, 2, 34, 26, WHITE)
    face.frame(2, 2, 34, 26, GREY)
    def tone(colour):
        if colourful:
            return colour
        level = (colour[0] * 30 + colour[1] * 59 + colour[2] * 11) // 100
        return (level, level, level)
    face.rect(4, 4, 32, 24, tone(SKY))
    face.ellipse(26, 9, 3, 3, tone(SUN))
    face.polygon([(4, 24), (4, 17), (12, 11), (20, 17), (26, 14), (32, 19), (32, 24)], tone(GRASS))
    return face


def document(colourful):
    """A page of text lines, with a red heading and a small picture in colour."""
    face = Canvas(36, 28, GREEN)
    face.rect(8, 1, 28, 27, WHITE)
    face.frame(8, 1, 28, 27, GREY)
    face.rect(11, 4, 25, 6, RED if colourful else BLACK)
    for y in (9, 12, 15, 18, 21):
        face.rect(11, y, 25, y + 1, darker(GREY) if colourful else BLACK)
    if colourful:
        face.rect(19, 15, 25, 22, SKY)
        face.rect(19, 19, 25, 22, GRASS)
    return face


save(photo(True), "scan-choice-2073.bmp")
save(photo(False), "scan-choice-3926.bmp")
save(document(True), "scan-choice-2072.bmp")
save(document(False), "scan-choice-2057.bmp")

