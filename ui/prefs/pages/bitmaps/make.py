# Writes the pages' pictures (24-bit BMP files): the tab selector's three
# faces and the small pictures of the quality page. Pure green is the
# see-through colour. Run again after changing a picture's drawing.
import struct

GREEN = (0, 255, 0)
FACE = (236, 233, 216)
SHADOW = (128, 128, 128)
LIGHT = (255, 255, 255)
BLUE = (40, 80, 160)


def write(path, width, height, pixel):
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + data)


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
