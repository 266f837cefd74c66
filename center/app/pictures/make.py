#!/usr/bin/env python3
"""Writes the host program's pictures that the center's controls ask for
(24-bit BMP files): 24005, the format bar's five 16 x 16 button images
(bold, italic, underline, text colour, background colour) side by side;
24008, the font list's two 16 x 15 kind marks (device font at x 0,
TrueType at x 16). White is their background. Run again after changing a
drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import BLACK, WHITE, Canvas, take_no_options  # noqa: E402

take_no_options(__doc__)

RED = (200, 30, 30)
YELLOW = (250, 220, 40)
BLUE = (30, 60, 170)
GREY = (128, 128, 128)


def save(canvas, name):
    from canvas import write
    write(os.path.join(HERE, name), canvas.width, canvas.height, lambda x, y: canvas.get(x, y))


bar = Canvas(80, 16, WHITE)
# Bold: a heavy B.
bar.rect(4, 2, 7, 14, BLACK)
bar.rect(7, 2, 10, 4, BLACK)
bar.rect(7, 7, 10, 9, BLACK)
bar.rect(7, 12, 11, 14, BLACK)
bar.rect(10, 3, 12, 7, BLACK)
bar.rect(11, 9, 13, 13, BLACK)
# Italic: a slanted I.
for y in range(2, 14):
    x = 16 + 9 - (y - 2) // 3
    bar.rect(x, y, x + 2, y + 1, BLACK)
bar.rect(22, 2, 28, 3, BLACK)
bar.rect(19, 13, 25, 14, BLACK)
# Underline: a U over a line.
bar.rect(36, 2, 38, 11, BLACK)
bar.rect(42, 2, 44, 11, BLACK)
bar.rect(37, 10, 43, 12, BLACK)
bar.rect(35, 14, 45, 15, BLACK)
# Text colour: an A over a red bar.
for y in range(2, 11):
    half = (y - 2) // 2
    bar.put(55 - half, y, BLACK)
    bar.put(56 + half, y, BLACK)
bar.rect(53, 7, 59, 8, BLACK)
bar.rect(50, 12, 62, 15, RED)
# Background colour: a pail over a yellow bar.
bar.rect(68, 3, 75, 10, GREY)
bar.rect(69, 4, 74, 9, WHITE)
bar.rect(66, 12, 78, 15, YELLOW)
save(bar, "format-bar-24005.bmp")

marks = Canvas(32, 15, WHITE)
# The device-font mark: a small printer.
marks.rect(3, 5, 13, 11, GREY)
marks.rect(5, 2, 11, 5, WHITE)
marks.rect(5, 2, 11, 3, BLACK)
marks.rect(5, 10, 11, 13, WHITE)
marks.rect(5, 12, 11, 13, BLACK)
# The TrueType mark: two overlapping Ts.
marks.rect(17, 2, 25, 4, GREY)
marks.rect(20, 2, 22, 11, GREY)
marks.rect(21, 5, 30, 7, BLUE)
marks.rect(25, 5, 27, 14, BLUE)
save(marks, "font-kinds-24008.bmp")
