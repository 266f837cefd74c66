#!/usr/bin/env python3
"""Writes the ink gauge pictures of the alerts' bitmap library: one series
per ink kind, a frame filled from the bottom in steps, and the no-level
picture (hatched) that stands one id before each series. Run it here after
changing a series; pnqtpswb.rc lists the files by id."""
import struct
import sys

# Run with an argument, it only answers: --help says what it draws, and
# changes nothing.
if sys.argv[1:] in (["--help"], ["-h"]):
    print(__doc__.strip())
    sys.exit(0)
if sys.argv[1:]:
    sys.exit("%s: unknown option %s (it takes none; see --help)" % (sys.argv[0], sys.argv[1]))

WIDTH, HEIGHT = 14, 44
FRAME, EMPTY, HATCH = (90, 90, 90), (255, 255, 255), (200, 200, 200)

# name, first id of the series (its no-level picture is one below), steps,
# the inks side by side in the filled part.
SERIES = [
    ("black", 191, 12, [(40, 40, 40)]),
    ("colour", 221, 12, [(0, 160, 220), (210, 0, 120), (240, 200, 0)]),
    ("photo", 271, 12, [(60, 60, 60), (110, 200, 235), (235, 120, 180)]),
    ("cyan", 134, 8, [(0, 160, 220)]),
    ("magenta", 151, 8, [(210, 0, 120)]),
    ("yellow", 166, 8, [(240, 200, 0)]),
]


def write(path, pixels):
    palette = sorted({p for row in pixels for p in row})
    index = {p: i for i, p in enumerate(palette)}
    stride = (WIDTH + 3) & ~3
    rows = b"".join(bytes(index[p] for p in row) + bytes(stride - WIDTH) for row in reversed(pixels))
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette) + bytes(4 * (256 - len(palette)))
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    with open(path, "wb") as out:
        out.write(header + info + table + rows)


def gauge(inks, filled):
    pixels = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            if x in (0, WIDTH - 1) or y in (0, HEIGHT - 1):
                row.append(FRAME)
            elif inks is None:
                row.append(HATCH if (x + y) % 4 == 0 else EMPTY)
            elif y >= HEIGHT - 1 - filled:
                row.append(inks[(x - 1) * len(inks) // (WIDTH - 2)])
            else:
                row.append(EMPTY)
        pixels.append(row)
    return pixels


write("none.bmp", gauge(None, 0))
for name, first, steps, inks in SERIES:
    for step in range(steps + 1):
        write(f"{name}-{step:02}.bmp", gauge(inks, round(step * (HEIGHT - 2) / steps)))
