"""Writes the scan device choice's pictures (24-bit BMP files): the two
scanners of its picture and the faces of its buttons, normal and pressed.
Pure green is the see-through colour. Run again after changing a drawing."""
import os
import sys

# The BMP writer and the see-through colour come from the libraries' drawing
# module; no compiled copy of it is left in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "ui", "pictures"))
from canvas import GREEN, take_no_options, write  # noqa: E402

take_no_options(__doc__)

BODY = (196, 200, 210)
LID = (150, 156, 172)
GLASS = (70, 110, 180)
EDGE = (60, 64, 80)
LIGHT = (80, 200, 90)


def scanner(x, y, left, top):
    # A flatbed seen from the front: lid, glass line, body with its lamp.
    right, bottom = left + 30, top + 18
    if not (left <= x < right and top <= y < bottom):
        return None
    if x in (left, right - 1) or y in (top, bottom - 1):
        return EDGE
    if y < top + 6:
        return LID
    if y == top + 6:
        return GLASS
    if right - 6 <= x < right - 3 and bottom - 5 <= y < bottom - 3:
        return LIGHT
    return BODY


def devices(x, y):
    # Two scanners, one behind the other.
    front = scanner(x, y, 14, 26)
    if front:
        return front
    back = scanner(x, y, 4, 8)
    return back or GREEN


def face(pressed):
    width, height = 64, 22
    top_colour = (214, 222, 238) if pressed else (246, 248, 252)
    bottom_colour = (176, 188, 214) if pressed else (208, 216, 232)

    def pixel(x, y):
        # Rounded corners of radius 4, see-through outside them.
        for cx, cy in ((4, 4), (width - 5, 4), (4, height - 5), (width - 5, height - 5)):
            if (x < 4 or x > width - 5) and (y < 4 or y > height - 5):
                if (x - cx) ** 2 + (y - cy) ** 2 > 16:
                    return GREEN
                if (x - cx) ** 2 + (y - cy) ** 2 > 9:
                    return EDGE
        if x in (0, width - 1) or y in (0, height - 1):
            return EDGE
        share = y / (height - 1)
        return tuple(round(a + (b - a) * share) for a, b in zip(top_colour, bottom_colour))

    return width, height, pixel


write("devices.bmp", 48, 48, devices)
write("button.bmp", *face(False))
write("button-pressed.bmp", *face(True))
