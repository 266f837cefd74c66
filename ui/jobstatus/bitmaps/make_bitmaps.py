#!/usr/bin/env python3
"""Draws the job status window's pictures (24-bit BMP files) into this folder
and the skins' folders: plain shapes in the edition's colours, pure green
(0, 255, 0) where a picture is transparent. The ink gauges are those that
ui/pictures/make.py draws for every library, and so are the prompts'
pictures. Run it again after a change."""
import os
import sys

# The BMP writer and the see-through colour come from the libraries' drawing
# module; no compiled copy of it is left in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "pictures"))
from canvas import GREEN, WHITE, take_no_options, write  # noqa: E402

# Run with an argument, it only answers: --help says what it draws, and
# changes nothing.
take_no_options(__doc__)

HERE = os.path.dirname(os.path.abspath(__file__))

# A 3 x 5 figure for each digit and the percent sign.
FIGURES = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "%": ["#.#", "..#", ".#.", "#..", "#.#"], " ": ["...", "...", "...", "...", "..."],
}


def rounded(width, height, radius, fill, border):
    def pixel(x, y):
        cx = min(max(x, radius), width - 1 - radius)
        cy = min(max(y, radius), height - 1 - radius)
        d = (x - cx) ** 2 + (y - cy) ** 2
        if d > radius * radius:
            return GREEN
        if d > (radius - 2) ** 2 or x < 2 or y < 2 or x >= width - 2 or y >= height - 2:
            return border
        return fill(x, y) if callable(fill) else fill
    return pixel


def figure(char, colour, scale=3):
    rows = FIGURES[char]

    def pixel(x, y):
        on = rows[y // scale][x // scale] == "#"
        return colour if on else GREEN
    return 3 * scale, 5 * scale, pixel


def skin(folder, face, border, bar, digits):
    path = lambda name: os.path.join(HERE, "..", "skins", folder, name)
    os.makedirs(os.path.dirname(path("x")), exist_ok=True)
    shade = lambda x, y: tuple(max(0, c - y // 6) for c in face)
    write(path("background.bmp"), 300, 160, rounded(300, 160, 18, shade, border))
    write(path("bar.bmp"), 200, 14, lambda x, y: bar if 1 < y < 13 else border)
    for name, colour in (("button", border), ("button_hover", bar), ("button_down", (40, 40, 40))):
        write(path(name + ".bmp"), 64, 20, rounded(64, 20, 6, colour, WHITE))
        write(path("small_" + name + ".bmp"), 14, 14, rounded(14, 14, 4, colour, WHITE))
    if digits:
        for index, char in enumerate("%123456789 0"):
            if index == 10:
                char, index = "0", 10
            w, h, pixel = figure(char, digits)
            write(path("percent%d.bmp" % (300 + index)), w, h, pixel)
        w, h, pixel = figure(" ", digits)
        write(path("percent311.bmp"), w, h, pixel)


def library():
    path = lambda name: os.path.join(HERE, name)
    write(path("button.bmp"), 72, 22, rounded(72, 22, 6, (20, 70, 150), WHITE))
    write(path("button_down.bmp"), 72, 22, rounded(72, 22, 6, (10, 35, 90), WHITE))
    write(path("help.bmp"), 22, 22, rounded(22, 22, 10, (30, 120, 60), WHITE))
    write(path("help_down.bmp"), 22, 22, rounded(22, 22, 10, (15, 70, 30), WHITE))
    for index, char in enumerate("%123456789"):
        w, h, pixel = figure(char, (20, 60, 140))
        write(path("percent%d.bmp" % (300 + index)), w, h, pixel)
    w, h, pixel = figure("0", (20, 60, 140))
    write(path("percent310.bmp"), w, h, pixel)
    w, h, pixel = figure(" ", (20, 60, 140))
    write(path("percent311.bmp"), w, h, pixel)


if __name__ == "__main__":
    library()
    skin("skin0", (225, 235, 250), (20, 60, 140), (60, 150, 230), None)
    skin("skin1", (245, 240, 225), (120, 70, 20), (230, 140, 40), (120, 70, 20))
