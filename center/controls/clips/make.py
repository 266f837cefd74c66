#!/usr/bin/env python3
"""Draws the controls' three button clips and writes them as RIFF AVI files
of uncompressed 24-bit frames, 32 x 34 pixels, as the animation control
plays them: 24200, a scanner's light bar sweeping the glass (82 frames at
30 a second); 24201, a page coming out of a printer (45 frames at 15 a
second); 24202, a photo turning over to show its picture (89 frames at 30
a second). Each clip's corner colour is its background. Run it again after
changing a drawing; --help says this and changes nothing."""
import math
import os
import struct
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import WHITE, Canvas, darker, lighter, take_no_options  # noqa: E402
from clips import chunk, riff_list  # noqa: E402

WIDTH, HEIGHT = 32, 34


def avi_bytes(frames, rate):
    """The frames (Canvas, all of one size) as an uncompressed 24-bit clip
    of `rate` frames a second."""
    width, height = frames[0].width, frames[0].height
    stride = (width * 3 + 3) & ~3
    size = stride * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, size, 0, 0, 0, 0)
    micro = 1000000 // rate
    main = struct.pack("<14I", micro, size * rate, 0, 0x10, len(frames), 0, 1, size, width, height, 0, 0, 0, 0)
    # Rate over scale is the frames a second.
    stream = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, 1, rate, 0, len(frames), size,
                         0xFFFFFFFF, 0, 0, 0, width, height)

    def row_bytes(row):
        return b"".join(bytes((b, g, r)) for r, g, b in row) + bytes(stride - width * 3)

    movie = b"".join(chunk(b"00db", b"".join(row_bytes(row) for row in reversed(f.pixels))) for f in frames)
    video = riff_list(b"strl", chunk(b"strh", stream), chunk(b"strf", info))
    headers = riff_list(b"hdrl", chunk(b"avih", main), video)
    body = b"AVI " + headers + riff_list(b"movi", movie)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def save(name, frames, rate):
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(avi_bytes(frames, rate))


BACK = (236, 240, 248)
BODY = (190, 194, 204)
EDGE = (90, 96, 110)
GLASS = (40, 48, 64)
PAPER = WHITE
INK = (30, 110, 200)


def scanner(step, steps):
    """24200: the lid is up and the light bar goes down the glass and back."""
    c = Canvas(WIDTH, HEIGHT, BACK)
    c.rect(3, 6, 29, 9, darker(BODY, 0.2))  # the lid, raised
    c.rect(2, 12, 30, 30, BODY)
    c.frame(2, 12, 30, 30, EDGE)
    c.rect(5, 15, 27, 27, GLASS)
    phase = step / steps
    y = 15 + int(round(10 * (1 - abs(2 * phase - 1))))
    glow = lighter((220, 200, 80), 0.3 + 0.6 * math.sin(math.pi * phase))
    c.rect(5, y, 27, y + 2, glow)
    c.rect(6, 31, 10, 33, EDGE)
    c.rect(22, 31, 26, 33, EDGE)
    return c


def printer(step, steps):
    """24201: a page with lines of text slides out of the printer."""
    c = Canvas(WIDTH, HEIGHT, BACK)
    out = int(round(14 * step / (steps - 1)))
    c.rect(8, 2, 24, 10, PAPER)  # the paper waiting at the back
    c.frame(8, 2, 24, 10, darker(PAPER, 0.2))
    c.rect(2, 10, 30, 22, BODY)
    c.frame(2, 10, 30, 22, EDGE)
    c.rect(24, 13, 27, 15, (80, 200, 90))
    top = 18
    c.rect(8, top, 24, top + out + 1, PAPER)
    c.frame(8, top, 24, top + out + 1, darker(PAPER, 0.25))
    for n in range(4):
        line = top + 3 + n * 3
        if line < top + out:
            c.rect(10, line, 22 - 3 * (n % 2), line + 1, INK)
    c.rect(2, 19, 30, 22, darker(BODY, 0.15))  # the slot's lip over the page
    return c


def photo(step, steps):
    """24202: a photo turns about its upright axis, back then picture."""
    c = Canvas(WIDTH, HEIGHT, BACK)
    angle = 2 * math.pi * step / steps
    half = max(1, int(round(12 * abs(math.cos(angle)))))
    left, right = 16 - half, 16 + half
    front = math.cos(angle) >= 0
    if front:
        c.rect(left, 5, right, 29, PAPER)
        c.rect(left + 1, 7, right - 1, 21, (110, 170, 230))  # the sky
        c.polygon([(left + 1, 21), (16, 12), (right - 1, 21)], (70, 140, 80))  # a hill
        if right - left > 8:
            c.ellipse(right - 5, 10, 2, 2, (250, 210, 60))  # the sun
    else:
        c.rect(left, 5, right, 29, (200, 204, 214))
    c.frame(left, 5, right, 29, EDGE)
    return c


def main():
    save("scanner-24200.avi", [scanner(n, 82) for n in range(82)], 30)
    save("printer-24201.avi", [printer(n, 45) for n in range(45)], 15)
    save("photo-24202.avi", [photo(n, 89) for n in range(89)], 30)


if __name__ == "__main__":
    take_no_options(__doc__)
    main()
