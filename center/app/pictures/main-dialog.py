#!/usr/bin/env python3
"""Writes the pictures of the center's main window (24-bit BMP files, pure
green see-through): the link mark 142, the logo 143, the banner 2263, the
view tabs (2264-2269: file and scan tab, chosen, not chosen and pressed;
3777 the tab of an edition without scanning), the preview button 2103 and
its pressed face 2102, and the window's icon 128. Tabs and buttons are
stretched to their controls; the link mark is drawn at its own size. Run
again after changing a drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import GREEN, WHITE, Canvas, darker, lighter, take_no_options, write  # noqa: E402

take_no_options(__doc__)

# The window's text blue (0xB67A62 as the window gives it).
BLUE = (0x62, 0x7A, 0xB6)
CYAN = (0, 160, 220)
MAGENTA = (210, 40, 140)
YELLOW = (250, 210, 30)
GREY = (150, 150, 150)


def save(canvas, name):
    write(os.path.join(HERE, name), canvas.width, canvas.height, lambda x, y: canvas.get(x, y))


# The link mark: a blue arrow pointing right.
mark = Canvas(12, 12, GREEN)
mark.polygon([(3, 1), (10, 6), (3, 11)], BLUE)
save(mark, "link-142.bmp")

# The logo: a scanner with its light bar and the three inks beside it.
logo = Canvas(136, 36, GREEN)
logo.rounded(2, 8, 62, 32, 5, lighter(BLUE, 0.2), darker(BLUE))
logo.rect(6, 4, 58, 9, darker(BLUE))
logo.rect(8, 18, 56, 21, WHITE)
for n, colour in enumerate((CYAN, MAGENTA, YELLOW)):
    logo.ellipse(78 + n * 18, 20, 7, 7, colour, darker(colour))
save(logo, "logo-143.bmp")

# The banner: a band from the window's blue to white, with a row of
# photo frames at its right.
banner = Canvas(560, 36, GREEN)
for x in range(560):
    shade = lighter(BLUE, 0.35 + 0.65 * x / 559)
    banner.rect(x, 4, x + 1, 32, shade)
for n in range(4):
    left = 400 + n * 38
    banner.rect(left, 9, left + 30, 28, WHITE)
    banner.rect(left + 3, 12, left + 27, 25, (CYAN, MAGENTA, YELLOW, BLUE)[n])
save(banner, "banner-2263.bmp")


def tab(fill, rim):
    """A tab with slanted sides, open at the bottom."""
    face = Canvas(114, 39, GREEN)
    for y in range(39):
        inset = 14 * (38 - y) // 38
        face.rect(inset, y, 114 - inset, y + 1, rim)
        if y > 0:
            face.rect(inset + 1, y, 113 - inset, y + 1, fill)
    return face


CHOSEN = tab(WHITE, BLUE)
CHOSEN.rect(1, 38, 113, 39, WHITE)
NOT_CHOSEN = tab((222, 230, 244), BLUE)
PRESSED = tab((190, 205, 236), darker(BLUE))
ALONE = tab((228, 228, 228), GREY)
for number, face in ((2264, PRESSED), (2265, NOT_CHOSEN), (2266, CHOSEN), (2267, PRESSED), (2268, NOT_CHOSEN),
                     (2269, CHOSEN), (3777, ALONE)):
    save(face, "tab-%d.bmp" % number)


def button(top, bottom):
    face = Canvas(90, 24, GREEN)
    face.rounded(0, 0, 90, 24, 6, lambda x, y: tuple(int(t + (b - t) * y / 23) for t, b in zip(top, bottom)),
                 darker(bottom))
    return face


save(button(lighter(BLUE, 0.3), BLUE), "preview-2103.bmp")
save(button(darker(BLUE, 0.1), darker(BLUE, 0.45)), "preview-2102.bmp")

# The icon: the logo's scanner alone.
icon = Canvas(32, 32, WHITE)
icon.rounded(1, 8, 31, 28, 4, lighter(BLUE, 0.2), darker(BLUE))
icon.rect(3, 4, 29, 9, darker(BLUE))
icon.rect(5, 16, 27, 19, WHITE)
save(icon, "icon-128.bmp")
