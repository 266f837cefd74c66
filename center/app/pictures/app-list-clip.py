#!/usr/bin/env python3
"""Draws the application list notice's clip 2115 and writes it as a RIFF
AVI file (8-bit uncompressed frames, one colour table), as the animation
control plays it: a list whose rows fill in one after the other, each with
a program's small icon, a magnifier passing down beside them, 32 x 32 on
white (the notice's ground; the corner colour is the background). Run it
again after changing the drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import WHITE, Canvas, darker, take_no_options  # noqa: E402
from clips import save  # noqa: E402

SIZE = 32
SHEET = (246, 248, 252)
EDGE = (110, 120, 140)
ROW = (0x62, 0x7A, 0xB6)
ICONS = [(220, 80, 60), (70, 160, 90), (230, 180, 40), (90, 120, 210)]
GLASS = (200, 225, 245)
RIM = (60, 64, 80)
ROWS = 4
STEPS = 10


def frame(step):
    c = Canvas(SIZE, SIZE, WHITE)
    c.rect(3, 2, 24, 30, SHEET)
    c.frame(3, 2, 24, 30, EDGE)
    shown = min(ROWS, step * ROWS // (STEPS - 2))
    for n in range(shown):
        top = 5 + n * 6
        c.rect(6, top, 9, top + 3, ICONS[n])
        c.rect(11, top + 1, 21 - (n % 2) * 3, top + 2, ROW)
    # The magnifier looks down the list, one row a step, and back up.
    at = step if step < STEPS // 2 else STEPS - 1 - step
    cy = 8 + at * 4
    c.ellipse(24, cy, 5, 5, GLASS, RIM, 1.5)
    c.line(27, cy + 3, 30, cy + 6, darker(RIM, 0.2), 2)
    return c


if __name__ == "__main__":
    take_no_options(__doc__)
    save(os.path.join(HERE, "app-list-2115.avi"), [frame(n) for n in range(STEPS)], 120)
