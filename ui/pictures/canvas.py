"""Drawing for the user-interface libraries' pictures: a canvas of RGB
pixels with the few shapes the pictures need, written as a BMP file (8 bits
with a colour table when the picture has no more than 256 colours, else 24
bits). Pure green (0, 255, 0) is the libraries' see-through colour."""
import struct
import sys

GREEN = (0, 255, 0)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)



def take_no_options(doc):
    """The picture scripts' command line: --help (or -h) prints the script's
    description and ends; any other argument is refused."""
    if sys.argv[1:] in (["--help"], ["-h"]):
        print(doc.strip())
        sys.exit(0)
    if sys.argv[1:]:
        sys.exit("%s: unknown option %s (it takes none; see --help)" % (sys.argv[0], sys.argv[1]))


# A 3 x 5 figure per character for the small numbers and marks drawn on
# pictures.
FIGURES = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "?": ["###", "..#", ".##", "...", ".#."], "!": [".#.", ".#.", ".#.", "...", ".#."],
    "x": ["#.#", "#.#", ".#.", "#.#", "#.#"], "+": ["...", ".#.", "###", ".#.", "..."],
}


class Canvas:
    def __init__(self, width, height, background=GREEN):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        x, y = int(x), int(y)
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def rect(self, left, top, right, bottom, colour):
        """Fills left <= x < right, top <= y < bottom."""
        for y in range(max(0, int(top)), min(self.height, int(bottom))):
            row = self.pixels[y]
            for x in range(max(0, int(left)), min(self.width, int(right))):
                row[x] = colour

    def frame(self, left, top, right, bottom, colour, thickness=1):
        t = thickness
        self.rect(left, top, right, top + t, colour)
        self.rect(left, bottom - t, right, bottom, colour)
        self.rect(left, top, left + t, bottom, colour)
        self.rect(right - t, top, right, bottom, colour)

    def rounded(self, left, top, right, bottom, radius, fill, border=None, thickness=1):
        """A rectangle with round corners, its rim drawn in border."""
        for y in range(int(top), int(bottom)):
            for x in range(int(left), int(right)):
                cx = min(max(x + 0.5, left + radius), right - radius)
                cy = min(max(y + 0.5, top + radius), bottom - radius)
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if d > radius:
                    continue
                edge = d > radius - thickness or x < left + thickness or y < top + thickness \
                    or x >= right - thickness or y >= bottom - thickness
                colour = border if (edge and border is not None) else fill
                self.put(x, y, colour(x, y) if callable(colour) else colour)

    def ellipse(self, cx, cy, rx, ry, fill, border=None, thickness=1.0):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                if d > 1:
                    continue
                inner = ((x + 0.5 - cx) / max(rx - thickness, 0.1)) ** 2 + ((y + 0.5 - cy) / max(ry - thickness, 0.1)) ** 2
                if border is not None and inner > 1:
                    self.put(x, y, border)
                elif fill is not None:
                    self.put(x, y, fill)

    def polygon(self, points, colour):
        """Fills the polygon (even-odd rule, pixel centres)."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            yc = y + 0.5
            crossings = []
            for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
                if (y1 <= yc < y2) or (y2 <= yc < y1):
                    crossings.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
            crossings.sort()
            for a, b in zip(crossings[::2], crossings[1::2]):
                for x in range(max(0, int(round(a))), min(self.width, int(round(b)))):
                    self.pixels[y][x] = colour

    def line(self, x1, y1, x2, y2, colour, thickness=1):
        steps = int(max(abs(x2 - x1), abs(y2 - y1)) * 2) + 1
        half = (thickness - 1) / 2
        for i in range(steps + 1):
            x = x1 + (x2 - x1) * i / steps
            y = y1 + (y2 - y1) * i / steps
            self.rect(round(x - half), round(y - half), round(x - half) + thickness, round(y - half) + thickness, colour)

    def text(self, left, top, chars, colour, scale=1):
        """Small figures (FIGURES), one column apart."""
        for n, char in enumerate(chars):
            for row, bits in enumerate(FIGURES[char]):
                for col, bit in enumerate(bits):
                    if bit == "#":
                        x = left + (n * 4 + col) * scale
                        self.rect(x, top + row * scale, x + scale, top + (row + 1) * scale, colour)

    def hatch(self, left, top, right, bottom, colour, spacing=4):
        for y in range(int(top), int(bottom)):
            for x in range(int(left), int(right)):
                if (x + y) % spacing == 0:
                    self.put(x, y, colour)

    def resized(self, width, height):
        """The picture at another size: each pixel the mean of the pixels it
        covers; a pixel mostly see-through stays see-through."""
        result = Canvas(width, height)
        sx, sy = self.width / width, self.height / height
        for y in range(height):
            for x in range(width):
                total, seen, count = [0, 0, 0], 0, 0
                for v in range(int(y * sy), max(int(y * sy) + 1, int((y + 1) * sy))):
                    for u in range(int(x * sx), max(int(x * sx) + 1, int((x + 1) * sx))):
                        count += 1
                        p = self.pixels[v][u]
                        if p != GREEN:
                            seen += 1
                            total = [t + c for t, c in zip(total, p)]
                if seen * 2 > count:
                    result.pixels[y][x] = tuple(t // seen for t in total)
        return result

    def save(self, path, palette=()):
        """palette: colours the colour table carries beside the picture's
        own (a picture that a window also builds its palette from)."""
        colours = sorted({p for row in self.pixels for p in row} | set(palette))
        if len(colours) <= 256:
            index = {p: i for i, p in enumerate(colours)}
            stride = (self.width + 3) & ~3
            body = b"".join(bytes(index[p] for p in row) + bytes(stride - self.width) for row in reversed(self.pixels))
            table = b"".join(bytes((b, g, r, 0)) for r, g, b in colours) + bytes(4 * (256 - len(colours)))
            bits = 8
        else:
            stride = (self.width * 3 + 3) & ~3
            body = b"".join(b"".join(bytes((b, g, r)) for r, g, b in row) + bytes(stride - self.width * 3)
                            for row in reversed(self.pixels))
            table = b""
            bits = 24
        _store(path, self.width, self.height, bits, table, body)


def write(path, width, height, pixel):
    """Writes a 24-bit BMP file whatever its colours; pixel(x, y) gives the
    (r, g, b) of each point (the small pictures drawn by a function)."""
    stride = (width * 3 + 3) & ~3
    body = b"".join(b"".join(bytes(pixel(x, y)[::-1]) for x in range(width)) + bytes(stride - width * 3)
                    for y in range(height - 1, -1, -1))
    _store(path, width, height, 24, b"", body)


def _store(path, width, height, bits, table, body):
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 2835, 2835,
                       256 if bits == 8 else 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + table + body)


def lighter(colour, amount=0.5):
    return tuple(int(c + (255 - c) * amount) for c in colour)


def darker(colour, amount=0.35):
    return tuple(int(c * (1 - amount)) for c in colour)
