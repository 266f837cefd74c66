#!/usr/bin/env python3
"""Draws the edition's animation clips and writes them as RIFF AVI files
(one video stream, 8-bit uncompressed frames sharing one colour table), as
the animation control plays them: 6512, the post-install window's
"installing" clip (a disc hands programs over to the computer); 16012, the
scanner lamp warming up (the light bar brightens and sweeps); 19117, the 3D
picture being made (a turning cube). Each clip's corner colour is its
background. Run it again after changing a drawing; --help says this and
changes nothing."""
import math
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import WHITE, Canvas, darker, lighter, take_no_options  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.normpath(os.path.join(HERE, "..", ".."))


def chunk(fourcc, body):
    return fourcc + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def riff_list(kind, *parts):
    return chunk(b"LIST", kind + b"".join(parts))


def avi_bytes(frames, milliseconds):
    """The frames (Canvas, all of one size, no more than 256 colours
    together) as an AVI clip of one frame every `milliseconds`."""
    width, height = frames[0].width, frames[0].height
    colours = sorted({p for f in frames for row in f.pixels for p in row})
    if len(colours) > 256:
        raise ValueError("a clip takes no more than 256 colours")
    index = {p: i for i, p in enumerate(colours)}
    stride = (width + 3) & ~3
    size = stride * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, size, 0, 0, len(colours), 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    micro = milliseconds * 1000
    main = struct.pack("<14I", micro, size * 1000 // milliseconds, 0, 0x10, len(frames), 0, 1, size, width, height,
                       0, 0, 0, 0)
    # Scale over rate is the frame time in seconds.
    stream = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, milliseconds, 1000, 0, len(frames),
                         size, 0xFFFFFFFF, 0, 0, 0, width, height)
    movie = b"".join(
        chunk(b"00db", b"".join(bytes(index[p] for p in row) + bytes(stride - width) for row in reversed(f.pixels)))
        for f in frames)
    video = riff_list(b"strl", chunk(b"strh", stream), chunk(b"strf", info + table))
    headers = riff_list(b"hdrl", chunk(b"avih", main), video)
    body = b"AVI " + headers + riff_list(b"movi", movie)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def save(path, frames, milliseconds):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(avi_bytes(frames, milliseconds))


# ---------------------------------------------------------------------------
# 6512: programs go from the disc to the computer.

DISC = (200, 205, 215)
DISC_RIM = (120, 124, 132)
SCREEN = (120, 170, 220)
CASE = (95, 100, 110)
BOX = [(0, 160, 220), (210, 0, 120), (240, 200, 0)]
TRACK = (215, 220, 228)


def installing(step, steps=12):
    c = Canvas(160, 32, WHITE)
    # The disc, turning (a notch that goes round).
    c.ellipse(16, 16, 13, 13, DISC, DISC_RIM)
    c.ellipse(16, 16, 4, 4, WHITE, DISC_RIM)
    angle = 2 * math.pi * step / steps
    c.line(16 + 6 * math.cos(angle), 16 + 6 * math.sin(angle), 16 + 11 * math.cos(angle), 16 + 11 * math.sin(angle),
           DISC_RIM, 2)
    # The computer: a screen that fills as programs arrive.
    c.rect(126, 4, 156, 24, CASE)
    c.rect(128, 6, 154, 22, SCREEN)
    filled = int(24 * step / (steps - 1))
    c.rect(129, 18, 129 + filled, 20, WHITE)
    c.rect(136, 24, 146, 27, CASE)
    c.rect(132, 27, 150, 29, CASE)
    # The track and three program boxes moving along it, one after another.
    for x in range(34, 122, 6):
        c.rect(x, 15, x + 3, 17, TRACK)
    for n, colour in enumerate(BOX):
        at = ((step + n * steps / 3) % steps) / steps
        x = 34 + at * 80
        c.rect(x, 10, x + 9, 21, colour)
        c.frame(x, 10, x + 9, 21, darker(colour))
    return c


# ---------------------------------------------------------------------------
# 16012: the lamp warms up on the dialog's blue.

LAMP_BACK = (98, 122, 182)
GLASS = (40, 44, 52)
SCANNER = (190, 194, 202)


def lamp(step, steps=8):
    c = Canvas(32, 32, LAMP_BACK)
    c.rect(2, 8, 30, 26, SCANNER)
    c.frame(2, 8, 30, 26, darker(SCANNER))
    c.rect(5, 11, 27, 23, GLASS)
    # The light bar sweeps down and back; it grows brighter as it warms.
    phase = step / steps
    y = 11 + int(round(10 * (1 - abs(2 * phase - 1))))
    glow = lighter((200, 180, 60), 0.2 + 0.7 * phase)
    c.rect(5, y, 27, y + 2, glow)
    c.rect(5, y - 1, 27, y, darker(glow, 0.5))
    c.rect(5, y + 2, 27, y + 3, darker(glow, 0.5))
    # A small sun above the scanner for the warmth, its rays in step.
    for n in range(8):
        a = 2 * math.pi * n / 8 + phase * math.pi / 4
        c.line(16 + 3 * math.cos(a), 4 + 3 * math.sin(a) * 0.8, 16 + 4.5 * math.cos(a), 4 + 4.5 * math.sin(a) * 0.8,
               glow)
    c.ellipse(16, 4, 2, 2, glow)
    return c


# ---------------------------------------------------------------------------
# 19117: a cube turns while the 3D picture is made.

EDGE = (30, 90, 170)
FACE = (200, 215, 240)


def cube(step, steps=12):
    c = Canvas(96, 32, WHITE)
    angle = math.pi / 6 + math.pi / 2 * step / steps
    corners = [(x, y, z) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]

    def project(p):
        x, y, z = p
        x, z = x * math.cos(angle) - z * math.sin(angle), x * math.sin(angle) + z * math.cos(angle)
        y, z = y * math.cos(0.45) - z * math.sin(0.45), y * math.sin(0.45) + z * math.cos(0.45)
        return 48 + x * 8, 16 + y * 8

    # The top face filled, then every edge.
    top = [project(p) for p in [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)]]
    c.polygon(top, FACE)
    for a in corners:
        for b in corners:
            if a < b and sum(u != v for u, v in zip(a, b)) == 1:
                (x1, y1), (x2, y2) = project(a), project(b)
                c.line(x1, y1, x2, y2, EDGE)
    # Dots at the sides show the progress going round.
    for n in range(3):
        lit = n == step % 3
        c.ellipse(20 + n * 6, 16, 2, 2, EDGE if lit else FACE)
        c.ellipse(64 + n * 6, 16, 2, 2, EDGE if (2 - n) == step % 3 else FACE)
    return c


def main():
    save(os.path.join(HERE, "postinstall", "postinstall-6512.avi"), [installing(n) for n in range(12)], 100)
    dialogs = os.path.join(TREE, "center", "dialogs", "clips")
    save(os.path.join(dialogs, "lamp-16012.avi"), [lamp(n) for n in range(8)], 125)
    save(os.path.join(dialogs, "threed-19117.avi"), [cube(n) for n in range(12)], 100)


if __name__ == "__main__":
    take_no_options(__doc__)
    main()
