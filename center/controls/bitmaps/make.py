"""Writes the file list's pictures (24-bit BMP files): the folder (24050)
and the placeholder of an image file still without its thumbnail (24069),
each 260 pixels square on white (the list scales them to 114, 66 and 44),
and the strip of the two 16-pixel check-box states (24055: unchecked,
checked) on red, the strip's mask colour. Run again after changing a
drawing."""
import os
import sys

# The BMP writer comes from the libraries' drawing module; no compiled copy
# of it is left in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "ui", "pictures"))
from canvas import take_no_options, write  # noqa: E402

take_no_options(__doc__)

os.chdir(os.path.dirname(os.path.abspath(__file__)))

WHITE = (255, 255, 255)
RED = (255, 0, 0)
EDGE = (150, 110, 30)
TAB = (238, 196, 92)
BODY = (250, 214, 120)
BODY_LOW = (232, 184, 80)
FRAME = (120, 120, 130)
SKY = (150, 196, 240)
SUN = (250, 210, 60)
HILL = (80, 160, 80)
HILL_FAR = (120, 190, 110)
BOX_EDGE = (70, 70, 80)
TICK = (20, 110, 40)
SIZE = 260


def folder(x, y):
    # A folder seen from the front: a tab at the top left, the body below.
    left, right, top, bottom = 30, 230, 70, 210
    if left <= x < 110 and 50 <= y < top + 2:
        if x in (left, 109) or y == 50:
            return EDGE
        return TAB
    if left <= x < right and top <= y < bottom:
        if x in (left, right - 1) or y in (top, bottom - 1):
            return EDGE
        share = (y - top) / (bottom - top)
        return tuple(round(a + (b - a) * share) for a, b in zip(BODY, BODY_LOW))
    return WHITE


def placeholder(x, y):
    # A framed landscape: sky, sun and two hills.
    left, right, top, bottom = 40, 220, 60, 200
    if not (left <= x < right and top <= y < bottom):
        return WHITE
    if x < left + 3 or x >= right - 3 or y < top + 3 or y >= bottom - 3:
        return FRAME
    if (x - 170) ** 2 + (y - 95) ** 2 < 18 ** 2:
        return SUN
    if y > 150 + ((x - 90) ** 2) / 300:
        return HILL
    if y > 135 + ((x - 180) ** 2) / 250:
        return HILL_FAR
    return SKY


def check_boxes(x, y):
    # Two boxes of 13 pixels in 16-pixel cells; the second holds a tick.
    cell, inside = divmod(x, 16)
    if not (1 <= inside <= 13 and 1 <= y <= 13):
        return RED
    if inside in (1, 13) or y in (1, 13):
        return BOX_EDGE
    if cell == 1:
        ticks = {4: 7, 5: 8, 6: 9, 7: 8, 8: 7, 9: 6, 10: 5, 11: 4}
        if inside in ticks and ticks[inside] <= y <= ticks[inside] + 2:
            return TICK
    return WHITE


write("folder-24050.bmp", SIZE, SIZE, folder)
write("placeholder-24069.bmp", SIZE, SIZE, placeholder)
write("check-boxes-24055.bmp", 32, 16, check_boxes)
