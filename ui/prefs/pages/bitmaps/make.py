"""Writes the pages' pictures (24-bit BMP files): the tab selector's three
faces and the small pictures of the quality page. Pure green is the
see-through colour. Run again after changing a picture's drawing."""
import os
import sys

# The BMP writer and the see-through colour come from the libraries' drawing
# module; no compiled copy of it is left in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "pictures"))
from canvas import GREEN, take_no_options, write  # noqa: E402

# Run with an argument, it only answers: --help says what it draws, and
# changes nothing.
take_no_options(__doc__)

FACE = (236, 233, 216)
SHADOW = (128, 128, 128)
LIGHT = (255, 255, 255)
BLUE = (40, 80, 160)


def tabs(front):
    # Three stacked tabs on a column; the one in front joins the page side.
    width, height = 100, 320
    a = height // 3
    bands = [(45, a + 8), (a + 8, 2 * a - 25), (2 * a - 25, 3 * a - 65)]

    def pixel(x, y):
        for index, (top, bottom) in enumerate(bands):
            if top <= y < bottom and x >= 20:
                inside = top + 2 <= y < bottom - 2 and x >= 22
                if index == front:
                    return FACE if inside or x >= width - 4 else SHADOW
                return (210, 206, 190) if inside and x < width - 6 else SHADOW
        return GREEN if x < width - 3 else SHADOW

    return width, height, pixel


for number, front in ((5009, 0), (5007, 1), (5006, 2)):
    write("tabs-%d.bmp" % number, *tabs(front))


def badge(colour, mark):
    def pixel(x, y):
        if x < 2 or y < 2 or x > 21 or y > 21:
            return GREEN
        if mark(x, y):
            return (255, 255, 255)
        return colour

    return 24, 24, pixel


badges = {
    5380: ((60, 140, 60), lambda x, y: 8 <= x <= 15 and 8 <= y <= 15 and (x + y) % 3 == 0),
    5031: ((120, 120, 120), lambda x, y: y == 12),
    5039: ((70, 110, 190), lambda x, y: y in (9, 14)),
    5038: ((40, 60, 150), lambda x, y: y in (7, 11, 15)),
    5320: ((20, 30, 110), lambda x, y: y in (6, 9, 12, 15, 18)),
    5040: ((90, 90, 90), lambda x, y: x == y),
    5428: ((180, 110, 40), lambda x, y: x == 12 or y == 12),
}
for number, (colour, mark) in badges.items():
    write("picture-%d.bmp" % number, *badge(colour, mark))

write("link-5379.bmp", 12, 12, lambda x, y: BLUE if 3 <= x <= 8 and abs(y - 6) <= x - 3 else GREEN)


def copies(stacks, collated, reverse):
    # Sheets drawn as small pages; the numbers of a stack read top to bottom.
    def pixel(x, y):
        for s in range(stacks):
            left = 4 + s * 22
            for sheet in range(3):
                sx, sy = left + sheet * 3, 4 + sheet * 3
                if sx <= x < sx + 14 and sy <= y < sy + 18:
                    if x in (sx, sx + 13) or y in (sy, sy + 17):
                        return SHADOW
                    shade = 230 - 40 * (sheet if not reverse else 2 - sheet)
                    return (shade, shade, 255) if collated else (shade, 255, shade)
        return GREEN

    return 48, 30, pixel


for number, args in {5032: (2, False, True), 5033: (2, False, False), 5034: (1, False, True),
                     5035: (1, False, False), 5036: (2, True, True), 5037: (2, True, False)}.items():
    write("copies-%d.bmp" % number, *copies(*args))


def sheet(width, height, w, h, colour):
    # A sheet of w by h pixels, centred, with a folded corner.
    left, top = (width - w) // 2, (height - h) // 2

    def pixel(x, y):
        if left <= x < left + w and top <= y < top + h:
            if x in (left, left + w - 1) or y in (top, top + h - 1):
                return SHADOW
            if x - left + (top + 4 - y) > w - 1:
                return SHADOW
            return colour
        return GREEN

    return width, height, pixel


orientations = {5326: (28, 20, LIGHT), 5331: (20, 28, LIGHT), 5327: (30, 18, (250, 240, 200)),
                5330: (18, 30, (250, 240, 200)), 5365: (16, 30, (240, 225, 180)), 5328: (32, 12, LIGHT),
                5329: (12, 32, LIGHT), 5382: (28, 20, (200, 230, 255)), 5383: (20, 28, (200, 230, 255))}
for number, (w, h, colour) in orientations.items():
    write("orientation-%d.bmp" % number, *sheet(32, 32, w, h, colour))

landscape = [5079, 5080, 5082, 5083, 5084, 5085, 5086, 5087, 5088, 5089, 5298, 5369, 5373]
portrait = [5090, 5091, 5092, 5093, 5094, 5095, 5096, 5097, 5098, 5099, 5297, 5368, 5370]
envelopes = [5100, 5101, 5102, 5103, 5104, 5105, 5106, 5107, 5108]
japanese = [5350, 5351, 5352, 5353, 5354, 5355, 5356]
for number in landscape:
    write("size-%d.bmp" % number, *sheet(16, 16, 14, 10, LIGHT))
for number in portrait:
    write("size-%d.bmp" % number, *sheet(16, 16, 10, 14, LIGHT))
for number in envelopes:
    write("size-%d.bmp" % number, *sheet(16, 16, 15, 9, (250, 240, 200)))
for number in japanese:
    write("size-%d.bmp" % number, *sheet(16, 16, 9, 15, (240, 225, 180)))
write("size-5081.bmp", *sheet(16, 16, 12, 12, (220, 220, 255)))


def bubble(width, height):
    # The bubble of the explaining panels' help: a pale rounded box with a
    # dark rim; its corners are see-through.
    radius = 8

    def pixel(x, y):
        cx = min(max(x, radius), width - 1 - radius)
        cy = min(max(y, radius), height - 1 - radius)
        distance = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if distance > radius:
            return GREEN
        if distance > radius - 1.5 or x == 0 or y == 0 or x == width - 1 or y == height - 1:
            return SHADOW
        return (255, 255, 225)

    return width, height, pixel


write("bubble-5323.bmp", *bubble(180, 66))
write("bubble-5324.bmp", *bubble(300, 115))


def poster_sheet(raised):
    # The poster dialog's legend: a raised sheet (printed) and a lowered one
    # (left out), lit from the top left.
    size = 28
    near, far = (LIGHT, SHADOW) if raised else (SHADOW, LIGHT)

    def pixel(x, y):
        if x < 2 or y < 2 or x >= size - 2 or y >= size - 2:
            return GREEN
        if x < 4 or y < 4:
            return near
        if x >= size - 4 or y >= size - 4:
            return far
        return (255, 255, 255) if raised else (200, 200, 200)

    return size, size, pixel


write("sheet-5284.bmp", *poster_sheet(True))
write("sheet-5283.bmp", *poster_sheet(False))
