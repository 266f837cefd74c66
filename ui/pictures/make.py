#!/usr/bin/env python3
"""Draws the pictures that the user-interface libraries' bitmap libraries
share or show for the edition: the ink gauges of every series and picture
set, the cartridge pictures by cartridge kind, the alert windows' pictures,
the utility window's task icons and the preferences' summary icons, layout
pictures and previews; windows.py adds the pictures of the utility
library's pages, wizards and post-install pages, the job status prompts and
the low-ink warning. Each group goes to its own folder here; the .rc
files of the bitmap libraries list the files by id. Pure green is the
see-through colour. Run it again after changing a drawing."""
import os
import sys

# The drawing module sits beside this script; no compiled copy of it is
# left in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import BLACK, GREEN, WHITE, Canvas, darker, lighter, take_no_options  # noqa: E402

# Run with an argument, it only answers: --help says what it draws, and
# changes nothing.
if __name__ == "__main__":
    take_no_options(__doc__)

HERE = os.path.dirname(os.path.abspath(__file__))

# The edition's inks; the gauges' tests read these colours back.
INK_BLACK = (40, 40, 40)
INK_CYAN = (0, 160, 220)
INK_MAGENTA = (210, 0, 120)
INK_YELLOW = (240, 200, 0)
PHOTO_GREY = (60, 60, 60)
PHOTO_CYAN = (110, 200, 235)
PHOTO_MAGENTA = (235, 120, 180)
OTHER_GREY = (120, 120, 130)

FRAME = (70, 70, 70)
EMPTY = WHITE
TICK = (190, 190, 190)
PLASTIC = (95, 100, 110)
PLASTIC_LIGHT = (150, 155, 165)
PAPER = (250, 250, 250)
PAPER_EDGE = (150, 150, 150)
RED = (210, 30, 30)
BODY = (205, 208, 215)
BODY_DARK = (120, 124, 132)
BODY_TOP = (175, 180, 190)
BLUE = (30, 90, 170)


def out(group, name):
    folder = os.path.join(HERE, group)
    os.makedirs(folder, exist_ok=True)
    return os.path.join(folder, name)


# ---------------------------------------------------------------------------
# Ink gauges. Per picture set and ink kind a series: the no-level picture one
# id below the first, then the steps from empty to full. The standard set
# (1) is a tank with round corners; the alternate set (0) a square bar.

GAUGE_W, GAUGE_H = 18, 64

STANDARD_SERIES = [
    (134, 8, [INK_CYAN]), (151, 8, [INK_MAGENTA]), (166, 8, [INK_YELLOW]),
    (191, 12, [INK_BLACK]), (221, 12, [INK_CYAN, INK_MAGENTA, INK_YELLOW]),
    (251, 12, [OTHER_GREY]), (271, 12, [PHOTO_GREY, PHOTO_CYAN, PHOTO_MAGENTA]),
]
ALTERNATE_SERIES = [(334, 8, [INK_CYAN]), (351, 8, [INK_MAGENTA]), (366, 8, [INK_YELLOW]), (381, 8, [INK_BLACK])]


def gauge(inks, fraction, alternate=False):
    """inks None: the no-level picture."""
    c = Canvas(GAUGE_W, GAUGE_H)
    if alternate:
        c.rect(0, 0, GAUGE_W, GAUGE_H, FRAME)
        c.rect(1, 1, GAUGE_W - 1, GAUGE_H - 1, (235, 238, 242))
    else:
        c.rounded(0, 0, GAUGE_W, GAUGE_H, 3, EMPTY, FRAME)
    left, top, right, bottom = 1, 1, GAUGE_W - 1, GAUGE_H - 1
    if inks is None:
        c.rect(left, top, right, bottom, (225, 225, 225))
        c.hatch(left, top, right, bottom, (170, 170, 170))
        c.rect(4, 24, 14, 38, (225, 225, 225))
        c.text(6, 26, "?", (90, 90, 90), scale=2)
        return c
    # Ticks at a quarter, half and three quarters, on the right side.
    for q in (1, 2, 3):
        y = bottom - (bottom - top) * q // 4
        c.rect(right - 5, y, right, y + 1, TICK)
    filled = round((bottom - top) * fraction)
    if filled:
        width = right - left
        for i, ink in enumerate(inks):
            a = left + width * i // len(inks)
            b = left + width * (i + 1) // len(inks)
            c.rect(a, bottom - filled, b, bottom, ink)
        # The shine of the ink near the right wall.
        c.rect(right - 3, bottom - filled, right - 2, bottom, lighter(inks[-1], 0.45))
        # The ink's surface.
        c.rect(left, bottom - filled, right, bottom - filled + 1, darker(inks[0], 0.2) if filled > 1 else inks[0])
    return c


def gauges():
    for series, alternate in ((STANDARD_SERIES, False), (ALTERNATE_SERIES, True)):
        for first, steps, inks in series:
            gauge(None, 0, alternate).save(out("gauges", "gauge-%d.bmp" % (first - 1)))
            for step in range(steps + 1):
                gauge(inks, step / steps, alternate).save(out("gauges", "gauge-%d.bmp" % (first + step)))


# ---------------------------------------------------------------------------
# Cartridges, by kind and yield (the utility window's picture table), and
# the empty and unusable places.

CART_W, CART_H = 60, 64


def cartridge(inks, drops=None, generic=False, across=False, unusable=False):
    """A print cartridge seen from the front: grip on top, a label with its
    inks, the nozzle plate below; drops on the label tell the yield (one
    low, two standard, three high) and a question mark an unstated one."""
    c = Canvas(CART_W, CART_H)
    body = (150, 150, 150) if unusable else PLASTIC
    c.rounded(14, 2, 46, 10, 2, PLASTIC_LIGHT, darker(body))  # grip
    c.rounded(8, 8, 52, 56, 4, body, darker(body, 0.4))
    c.rect(10, 10, 12, 54, lighter(body, 0.3))  # the light side
    # Label.
    c.rect(13, 16, 47, 44, WHITE)
    c.frame(13, 16, 47, 44, darker(body, 0.3))
    if across:
        for i, ink in enumerate(inks):
            c.rect(15, 18 + 8 * i, 45, 18 + 8 * i + 7, ink)
    else:
        for i, ink in enumerate(inks):
            a = 15 + 30 * i // len(inks)
            b = 15 + 30 * (i + 1) // len(inks)
            c.rect(a, 26, b, 42, ink)
        for n in range(drops or 0):
            x = 17 + 8 * n
            c.polygon([(x + 2.5, 17.5), (x + 5, 21.5), (x, 21.5)], BLUE)
            c.ellipse(x + 2.5, 22, 2.5, 2.2, BLUE)
        if generic:
            c.text(37, 18, "?", (90, 90, 90))
    # Nozzle plate and contacts.
    c.rect(20, 56, 40, 61, (60, 60, 60))
    c.rect(22, 58, 38, 59, (200, 160, 60))
    if unusable:
        c.ellipse(30, 30, 17, 17, None, RED, thickness=3)
        c.line(18, 42, 42, 18, RED, thickness=3)
    return c


def empty_place(number):
    """The holder without its cartridge: the empty well with the holder's
    number, a dashed outline where the cartridge goes and an arrow down
    into it."""
    c = Canvas(CART_W, CART_H)
    c.rounded(4, 14, 56, 62, 4, BODY, BODY_DARK)
    c.rect(10, 20, 50, 56, (90, 95, 100))
    for x in range(12, 48):
        if (x // 3) % 2 == 0:
            c.put(x, 22, WHITE)
            c.put(x, 53, WHITE)
    for y in range(22, 54):
        if (y // 3) % 2 == 0:
            c.put(12, y, WHITE)
            c.put(47, y, WHITE)
    c.text(24, 32, number, WHITE, scale=3)
    c.rect(28, 0, 32, 10, BLUE)
    c.polygon([(22, 9), (38, 9), (30, 18)], BLUE)
    return c


def holder(number):
    """The carriage place a cartridge sits in, with its number."""
    c = Canvas(44, 64)
    c.rounded(2, 10, 42, 60, 3, BODY, BODY_DARK)
    c.rect(6, 14, 38, 50, (90, 95, 100))
    c.rect(8, 16, 36, 48, (60, 62, 66))
    c.rect(14, 52, 30, 57, (200, 160, 60))
    c.text(16, 24, number, WHITE, scale=3)
    return c


CARTRIDGES = {
    # black: standard, low, high, unstated yield
    6276: ([INK_BLACK], 2, False, False), 8028: ([INK_BLACK], 1, False, False),
    6407: ([INK_BLACK], 3, False, False), 8049: ([INK_BLACK], 0, True, False),
    # three colour
    6374: ([INK_CYAN, INK_MAGENTA, INK_YELLOW], 2, False, False),
    8029: ([INK_CYAN, INK_MAGENTA, INK_YELLOW], 1, False, False),
    6409: ([INK_CYAN, INK_MAGENTA, INK_YELLOW], 3, False, False),
    8050: ([INK_CYAN, INK_MAGENTA, INK_YELLOW], 0, True, False),
    # photo
    6408: ([PHOTO_GREY, PHOTO_CYAN, PHOTO_MAGENTA], 2, False, False),
    6412: ([PHOTO_GREY, PHOTO_CYAN, PHOTO_MAGENTA], 1, False, False),
    6413: ([PHOTO_GREY, PHOTO_CYAN, PHOTO_MAGENTA], 3, False, False),
    8051: ([PHOTO_GREY, PHOTO_CYAN, PHOTO_MAGENTA], 0, True, False),
    # the alternative colour cartridge: its inks lie across the label
    300: ([INK_CYAN, INK_MAGENTA, INK_YELLOW], 0, False, True),
    8052: ([INK_CYAN, INK_MAGENTA, INK_YELLOW], 0, True, True),
}


def device_picture():
    """The home page's picture of the device."""
    c = Canvas(ALERT_W, ALERT_H)
    device(c, panel_light=(60, 190, 60))
    return c


def cartridge_pair():
    """The home page's cartridges picture: the two cartridges side by side."""
    c = Canvas(120, 64)
    black = cartridge([INK_BLACK], 2)
    colour = cartridge([INK_CYAN, INK_MAGENTA, INK_YELLOW], 2)
    for picture, left in ((black, 0), (colour, 60)):
        for y in range(CART_H):
            for x in range(CART_W):
                c.put(left + x, y, picture.get(x, y))
    return c


def ink_prompt():
    """The job status window's ink prompt: a cartridge running low."""
    c = cartridge([INK_CYAN, INK_MAGENTA, INK_YELLOW], 2)
    c.rect(15, 26, 45, 38, WHITE)
    mark(c, 50, 10, (240, 150, 0))
    return c


def cartridges():
    for number, (inks, drops, generic, across) in CARTRIDGES.items():
        cartridge(inks, drops, generic, across).save(out("cartridges", "cartridge-%d.bmp" % number))
    cartridge([(170, 170, 170)], 0, unusable=True).save(out("cartridges", "cartridge-6377.bmp"))
    empty_place("1").save(out("cartridges", "cartridge-6375.bmp"))
    empty_place("2").save(out("cartridges", "cartridge-6378.bmp"))
    holder("1").save(out("cartridges", "holder-6376.bmp"))
    holder("2").save(out("cartridges", "holder-6372.bmp"))
    ink_prompt().save(out("cartridges", "prompt-2105.bmp"))
    device_picture().save(out("cartridges", "device-6338.bmp"))
    cartridge_pair().save(out("cartridges", "pair-6031.bmp"))


# ---------------------------------------------------------------------------
# The alert windows' pictures: the device seen from the front at a slant,
# with what the alert is about.

ALERT_W, ALERT_H = 76, 64


def device(c, lid_open=False, trays=1, panel_light=None, button=None, sheet_out=None):
    """The all-in-one: scanner lid on top, the printer below with its output
    slot and input tray(s), the panel at the right. Returns the output
    slot's y."""
    left, right = 6, 70
    # Scanner lid and body.
    if lid_open:
        c.polygon([(left + 2, 18), (right - 2, 18), (right - 10, 2), (left + 10, 2)], BODY_TOP)
        c.line(left + 2, 18, left + 10, 2, BODY_DARK)
        c.line(right - 2, 18, right - 10, 2, BODY_DARK)
        c.line(left + 10, 2, right - 10, 2, BODY_DARK)
        c.rect(left + 4, 18, right - 4, 22, (60, 80, 110))  # the inside
        c.rect(left + 24, 19, left + 34, 22, (200, 160, 60))  # the carriage
    else:
        c.rounded(left, 14, right, 22, 2, BODY_TOP, BODY_DARK)
    c.rounded(left, 21, right, 52 + 5 * (trays - 1), 3, BODY, BODY_DARK)
    # Output slot.
    slot = 32
    c.rect(left + 8, slot, right - 20, slot + 3, (40, 40, 45))
    # Panel.
    c.rect(right - 15, 26, right - 4, 38, (60, 70, 80))
    c.rect(right - 14, 27, right - 5, 31, (140, 200, 150))
    if panel_light:
        c.ellipse(right - 9.5, 34.5, 2, 2, panel_light)
    if button == "power":
        c.ellipse(right - 9.5, 44.5, 5, 5, (60, 190, 60), (20, 90, 20))
        c.line(right - 9.5, 41, right - 9.5, 45, WHITE)
    elif button == "stop":
        c.ellipse(right - 9.5, 44.5, 5, 5, RED, darker(RED))
        c.text(right - 11, 42, "x", WHITE)
    # Input tray(s) at the bottom.
    for t in range(trays):
        y = 44 + 5 * t
        c.rect(left + 6, y, right - 20, y + 4, (150, 155, 165))
        c.frame(left + 6, y, right - 20, y + 4, BODY_DARK)
    if sheet_out:
        sheet_out(c, slot)
    return slot


def sheet(c, left, top, width, height, slant=0):
    c.polygon([(left, top), (left + width, top), (left + width + slant, top + height), (left + slant, top + height)],
              PAPER)
    c.line(left, top, left + width, top, PAPER_EDGE)
    c.line(left + slant, top + height, left + width + slant, top + height, PAPER_EDGE)
    c.line(left, top, left + slant, top + height, PAPER_EDGE)
    c.line(left + width, top, left + width + slant, top + height, PAPER_EDGE)


def arrow_down(c, x, top, bottom, colour=BLUE):
    c.rect(x - 2, top, x + 2, bottom - 5, colour)
    c.polygon([(x - 6, bottom - 6), (x + 6, bottom - 6), (x, bottom)], colour)


def mark(c, x, y, colour=RED, char="!"):
    c.ellipse(x, y, 7, 7, colour, darker(colour))
    c.text(int(x) - 2, int(y) - 5, char, WHITE, scale=2)


def crumple(c, x, y):
    points = [(x, y), (x + 5, y - 6), (x + 10, y), (x + 15, y - 7), (x + 20, y), (x + 24, y - 4),
              (x + 24, y + 6), (x + 20, y + 10), (x + 14, y + 4), (x + 8, y + 10), (x + 2, y + 5)]
    c.polygon(points, PAPER)
    for a, b in zip(points, points[1:] + points[:1]):
        c.line(a[0], a[1], b[0], b[1], PAPER_EDGE)


def alert_paper_out(tray3=False):
    c = Canvas(ALERT_W, ALERT_H)
    device(c, trays=3 if tray3 else 1, panel_light=(240, 170, 0))
    # The empty tray, and a sheet going into it.
    ty = 54 if tray3 else 44
    if tray3:
        # The lowest tray, and the select button lit to press once it is
        # filled (the same picture tells to press it to clear a jam).
        c.rect(12, ty, 50, ty + 4, (235, 200, 120))
        c.ellipse(60.5, 44.5, 5, 5, (60, 130, 230), (20, 50, 120))
        c.line(58, 44.5, 60, 47, WHITE)
        c.line(60, 47, 63.5, 41.5, WHITE)
        c.line(44, 62, 54, 52, BLUE, thickness=2)
        c.polygon([(52, 48), (58, 49), (54, 55)], BLUE)
        mark(c, 9, 8, (240, 150, 0))
        return c
    c.rect(12, ty, 50, ty + 4, (235, 200, 120))
    sheet(c, 20, 52, 24, 8)
    arrow_down(c, 32, 40, 55)
    mark(c, 9, 8, (240, 150, 0))
    return c


def alert_paper_jam(trays=1, rear=False):
    c = Canvas(ALERT_W, ALERT_H)
    device(c, trays=trays, panel_light=RED)
    if rear:
        # The rear door open, the sheet stuck in it.
        c.rect(2, 24, 8, 50, (90, 95, 100))
        crumple(c, 0, 36)
    else:
        crumple(c, 22, 34)
    mark(c, 64, 8)
    return c


def alert_rear_door():
    c = Canvas(ALERT_W, ALERT_H)
    device(c, panel_light=(240, 170, 0))
    # The rear door swung down at the left, an arrow to close it.
    c.polygon([(6, 48), (10, 48), (0, 60), (-4, 60)], (90, 95, 100))
    c.rect(6, 24, 10, 48, (40, 40, 45))
    c.line(2, 40, 2, 30, BLUE, 2)
    c.polygon([(-2, 31), (6, 31), (2, 25)], BLUE)
    mark(c, 64, 8, (240, 150, 0))
    return c


def alert_manual_feed():
    c = Canvas(ALERT_W, ALERT_H)
    device(c, panel_light=(240, 170, 0))
    # One sheet into the manual slot at the front, face down.
    sheet(c, 20, 4, 26, 22, slant=4)
    arrow_down(c, 34, 14, 34)
    return c


def alert_exit_tray():
    c = Canvas(ALERT_W, ALERT_H)
    slot = device(c)
    # The exit tray pulled out, with an arrow along it.
    c.polygon([(14, slot + 3), (50, slot + 3), (56, slot + 10), (8, slot + 10)], (150, 155, 165))
    c.line(8, slot + 10, 56, slot + 10, BODY_DARK)
    c.rect(24, 58, 44, 61, BLUE)
    c.polygon([(44, 55), (44, 64), (50, 59.5)], BLUE)
    return c


def alert_power(stop=False):
    c = Canvas(ALERT_W, ALERT_H)
    device(c, button="stop" if stop else "power")
    # A finger's arrow to the button.
    c.line(38, 62, 50, 52, BLUE, thickness=2)
    c.polygon([(48, 48), (55, 49), (51, 55)], BLUE)
    return c


def alert_cover_open():
    c = Canvas(ALERT_W, ALERT_H)
    device(c, lid_open=True, panel_light=RED)
    mark(c, 64, 8)
    return c


def alert_no_communication():
    c = Canvas(ALERT_W, ALERT_H)
    # The computer at the left, the device at the right, the cable broken.
    c.rect(2, 10, 28, 32, (60, 64, 70))
    c.rect(4, 12, 26, 30, (120, 170, 220))
    c.rect(12, 32, 18, 36, (60, 64, 70))
    c.rect(6, 36, 24, 39, (60, 64, 70))
    c.rounded(44, 22, 74, 44, 2, BODY, BODY_DARK)
    c.rounded(44, 16, 74, 23, 2, BODY_TOP, BODY_DARK)
    c.rect(50, 30, 66, 32, (40, 40, 45))
    c.line(15, 39, 15, 52, (40, 40, 40), 2)
    c.line(15, 52, 30, 52, (40, 40, 40), 2)
    c.line(42, 52, 58, 52, (40, 40, 40), 2)
    c.line(58, 52, 58, 44, (40, 40, 40), 2)
    c.line(33, 46, 39, 58, RED, 2)
    c.line(39, 46, 33, 58, RED, 2)
    return c


def alert_align_page():
    """The alignment page: a sheet with the pattern of coloured bars."""
    c = Canvas(60, 64)
    c.rect(10, 2, 50, 62, PAPER)
    c.frame(10, 2, 50, 62, PAPER_EDGE)
    for row, ink in enumerate((INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW)):
        y = 8 + row * 13
        for n in range(7):
            x = 14 + n * 5
            c.rect(x, y + (n % 3 - 1), x + 2, y + 8 + (n % 3 - 1), ink)
    return c


def alert_align_glass():
    """The page face down on the scanner glass, the lid raised."""
    c = Canvas(60, 64)
    c.polygon([(4, 30), (56, 30), (50, 6), (10, 6)], BODY_TOP)
    c.line(4, 30, 10, 6, BODY_DARK)
    c.line(56, 30, 50, 6, BODY_DARK)
    c.rect(2, 30, 58, 50, BODY)
    c.frame(2, 30, 58, 50, BODY_DARK)
    c.rect(6, 33, 54, 40, (120, 170, 220))
    c.rect(8, 33, 30, 39, PAPER)
    c.frame(8, 33, 30, 39, PAPER_EDGE)
    arrow_down(c, 19, 10, 32)
    return c


def print_quality_footer():
    """The bottom band of the print quality window: a test strip of the
    inks in steps from full to light."""
    c = Canvas(420, 8, (230, 232, 236))
    x = 0
    for ink in (INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW) * 3:
        for step in range(5):
            c.rect(x, 1, x + 6, 7, lighter(ink, step * 0.18))
            x += 7
    c.rect(0, 0, 420, 1, BODY_DARK)
    return c


def corner_banner():
    """The corner notice's banner: a band in the edition's blue with a
    printer and an attention mark at the left."""
    c = Canvas(420, 40)
    for y in range(40):
        c.rect(0, y, 420, y + 1, (20, 60 + y, 140 + y))
    c.rounded(10, 12, 44, 32, 2, BODY, BODY_DARK)
    c.rounded(10, 8, 44, 14, 2, BODY_TOP, BODY_DARK)
    c.rect(16, 19, 36, 21, (40, 40, 45))
    mark(c, 50, 12, (240, 150, 0))
    for x in range(70, 400, 12):
        c.rect(x, 30, x + 6, 32, lighter((20, 80, 170), 0.35))
    return c


def alerts():
    pictures = {
        5092: alert_paper_out(), 5008: alert_paper_out(tray3=True), 5100: alert_paper_jam(),
        5101: alert_paper_jam(trays=2), 5097: alert_paper_jam(rear=True), 5103: alert_manual_feed(),
        5095: alert_exit_tray(), 5007: alert_power(), 5147: alert_power(stop=True), 5064: alert_cover_open(), 5094: alert_rear_door(),
        5005: alert_no_communication(), 5054: alert_align_glass(), 5055: alert_align_page(),
        5099: print_quality_footer(), 5091: corner_banner(),
    }
    for number, picture in pictures.items():
        picture.save(out("alerts", "alert-%d.bmp" % number))


# ---------------------------------------------------------------------------
# The utility window's task icons: each task's picture, normal and lit
# (hover and pressed), and greyed where a task can be unavailable. Drawn
# large, then made the size of the links' row.

ICON = 40
ICON_SIZE = (24, 22)


def icon_base(lit):
    c = Canvas(ICON, ICON)
    c.rounded(1, 1, ICON - 1, ICON - 1, 7, (255, 246, 214) if lit else (232, 238, 246),
              (230, 150, 30) if lit else (120, 140, 170), thickness=2 if lit else 1)
    return c


def draw_install(c):
    c.rounded(12, 12, 28, 34, 2, PLASTIC, darker(PLASTIC))
    c.rect(14, 18, 26, 26, INK_CYAN)
    c.rect(16, 6, 24, 12, BLUE)
    c.polygon([(12, 10), (28, 10), (20, 16)], BLUE)


def draw_align(c):
    for n, ink in enumerate((INK_BLACK, INK_CYAN, INK_MAGENTA)):
        c.rect(8 + n * 9, 8 + (n % 2) * 3, 12 + n * 9, 30 + (n % 2) * 3, ink)
    c.rect(6, 19, 34, 21, RED)


def draw_clean(c):
    c.rect(8, 26, 32, 32, (60, 60, 60))
    for n in range(5):
        c.rect(10 + n * 5, 28, 12 + n * 5, 30, (200, 160, 60))
    for x, y in ((12, 10), (20, 6), (28, 12)):
        c.polygon([(x, y), (x + 3, y + 7), (x - 3, y + 7)], INK_CYAN)
        c.ellipse(x, y + 8, 3, 3, INK_CYAN)


def draw_test_page(c):
    c.rect(10, 5, 30, 35, PAPER)
    c.frame(10, 5, 30, 35, PAPER_EDGE)
    for n, ink in enumerate((INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW)):
        c.rect(13, 9 + n * 6, 27, 13 + n * 6, ink)


def draw_rollers(c):
    for x in (12, 28):
        c.ellipse(x, 22, 7, 7, (70, 70, 75), (30, 30, 30))
        c.ellipse(x, 22, 2, 2, (180, 180, 180))
    c.rect(6, 10, 34, 13, PAPER_EDGE)
    c.polygon([(30, 6), (36, 11.5), (30, 17)], BLUE)


def draw_help(c):
    c.ellipse(20, 20, 13, 13, BLUE, darker(BLUE))
    c.text(15, 11, "?", WHITE, scale=3)


def draw_order(c):
    # A cart with a cartridge in it.
    c.line(4, 8, 9, 8, (60, 60, 60), 2)
    c.line(9, 8, 13, 26, (60, 60, 60), 2)
    c.rect(12, 14, 34, 26, (60, 60, 60))
    c.rect(14, 16, 32, 24, WHITE)
    c.rect(18, 10, 26, 22, PLASTIC)
    c.rect(19, 14, 25, 19, INK_MAGENTA)
    c.ellipse(16, 31, 3, 3, (60, 60, 60))
    c.ellipse(30, 31, 3, 3, (60, 60, 60))


def greyed(c):
    for y in range(c.height):
        for x in range(c.width):
            p = c.get(x, y)
            if p != GREEN:
                v = (p[0] * 3 + p[1] * 6 + p[2]) // 10
                c.put(x, y, (160 + v // 4,) * 3)
    return c


TASKS = {
    # normal, lit, greyed
    "install": (6399, 6398, 8024, draw_install), "align": (6392, 6391, 6390, draw_align),
    "clean": (6395, 6394, 6393, draw_clean), "testpage": (6406, 6405, None, draw_test_page),
    "rollers": (6397, 6396, 8025, draw_rollers), "help": (6403, 6402, None, draw_help),
    "order": (6401, 6400, 6231, draw_order),
}


def tasks():
    for normal, lit, grey, draw in TASKS.values():
        for number, on in ((normal, False), (lit, True)):
            c = icon_base(on)
            draw(c)
            c.resized(*ICON_SIZE).save(out("tasks", "task-%d.bmp" % number))
        if grey:
            c = icon_base(False)
            draw(c)
            greyed(c).resized(*ICON_SIZE).save(out("tasks", "task-%d.bmp" % grey))


def installing():
    """The post-install window's picture beside its progress: the computer
    receiving the programs from the installation disc."""
    c = Canvas(120, 90)
    c.rect(30, 10, 100, 58, (60, 64, 70))
    c.rect(34, 14, 96, 54, (120, 170, 220))
    c.rect(58, 58, 72, 64, (60, 64, 70))
    c.rect(44, 64, 86, 68, (60, 64, 70))
    # A bar of progress on the screen.
    c.rect(40, 40, 90, 46, WHITE)
    c.rect(41, 41, 70, 45, (60, 170, 80))
    # The disc.
    c.ellipse(22, 66, 18, 18, (215, 220, 230), (150, 150, 160))
    c.ellipse(22, 66, 5, 5, GREEN, (150, 150, 160))
    c.rect(26, 54, 34, 58, (230, 150, 30))
    # Programs going in.
    for n, ink in enumerate((INK_CYAN, INK_MAGENTA, INK_YELLOW)):
        c.rect(46 + n * 14, 20, 56 + n * 14, 30, ink)
    return c


# ---------------------------------------------------------------------------
# The preferences: the summary's icons (quality, paper by size and
# orientation, layout), the layout pictures and the previews of pages per
# sheet and posters, the conflict picture.

FACE = (236, 233, 216)
SHADOW = (128, 128, 128)
PHOTO_SKY = (120, 180, 235)
PHOTO_HILL = (70, 150, 70)
PHOTO_SUN = (250, 200, 40)


def page(c, left, top, right, bottom, fold=True, fill=PAPER, edge=SHADOW):
    """A sheet with its shadow and a folded corner."""
    c.rect(left + 2, top + 2, right + 2, bottom + 2, (170, 170, 170))
    c.rect(left, top, right, bottom, fill)
    c.frame(left, top, right, bottom, edge)
    if fold:
        f = max(3, min(right - left, bottom - top) // 5)
        c.polygon([(right - f, top), (right, top + f), (right - f, top + f)], (215, 215, 215))
        c.line(right - f, top, right - f, top + f, edge)
        c.line(right - f, top + f, right - 1, top + f, edge)


def photo(c, left, top, right, bottom, colour=True):
    """A small landscape photograph: sky, sun, hills."""
    def tone(p):
        if colour:
            return p
        v = (p[0] * 3 + p[1] * 6 + p[2]) // 10
        return (v, v, v)
    c.rect(left, top, right, bottom, tone(PHOTO_SKY))
    w, h = right - left, bottom - top
    c.ellipse(left + w * 0.72, top + h * 0.3, max(1.5, w * 0.12), max(1.5, w * 0.12), tone(PHOTO_SUN))
    c.polygon([(left, bottom), (left, top + h * 0.65), (left + w * 0.35, top + h * 0.4),
               (left + w * 0.7, top + h * 0.7), (right, top + h * 0.55), (right, bottom)], tone(PHOTO_HILL))


def lines(c, left, top, right, bottom, colour=(120, 120, 120), gap=3):
    for y in range(int(top), int(bottom), gap):
        c.rect(left, y, right, y + 1, colour)


SUMMARY = 32


def quality_icon(level, colour=True, custom=False, automatic=False):
    """A printed photograph with a meter under it: one, two or three bars
    for normal, high and best; sliders for a custom quality; a sparkle for
    the automatic one."""
    c = Canvas(SUMMARY, SUMMARY)
    page(c, 4, 2, 28, 30, fold=False)
    photo(c, 7, 5, 25, 18, colour)
    if custom:
        for n, x in enumerate((11, 20)):
            c.rect(8, 21 + n * 4, 24, 22 + n * 4, (90, 90, 90))
            c.rect(x - 1, 19 + n * 4, x + 2, 24 + n * 4, BLUE)
    elif automatic:
        c.line(16, 19, 16, 28, (230, 150, 30))
        c.line(11, 23.5, 21, 23.5, (230, 150, 30))
        c.line(13, 21, 19, 26, (230, 150, 30))
        c.line(19, 21, 13, 26, (230, 150, 30))
    else:
        for n in range(3):
            on = n < level
            c.rect(8 + n * 6, 26 - n * 2, 13 + n * 6, 28, (40, 140, 60) if on else (210, 210, 210))
    return c


# Paper sizes in tenths of a millimetre, (width, height) standing up, and
# what kind of sheet each is.
SIZES = {
    "letter": (2159, 2794, "sheet"), "legal": (2159, 3556, "sheet"), "statement": (1397, 2159, "sheet"),
    "executive": (1842, 2667, "sheet"), "a4": (2100, 2970, "sheet"), "a5": (1480, 2100, "sheet"),
    "b5": (1820, 2570, "sheet"), "custom": (2000, 2500, "custom"),
    "env9": (984, 2254, "envelope"), "env10": (1048, 2413, "envelope"), "dl": (1100, 2200, "envelope"),
    "c5": (1620, 2290, "envelope"), "c6": (1140, 1620, "envelope"), "envb5": (1760, 2500, "envelope"),
    "monarch": (984, 1905, "envelope"), "env634": (921, 1651, "envelope"), "a2": (1111, 1461, "envelope"),
    "chokei3": (1200, 2350, "envelope"), "chokei4": (900, 2050, "envelope"), "chokei40": (900, 2250, "envelope"),
    "kaku3": (2160, 2770, "envelope"), "kaku4": (1970, 2670, "envelope"), "kaku5": (1900, 2400, "envelope"),
    "kaku6": (1620, 2290, "envelope"),
    "photo4x6": (1016, 1524, "photo"), "photo5x7": (1270, 1778, "photo"), "photo10x15": (1000, 1500, "photo"),
    "hagaki": (1000, 1480, "card"), "index3x5": (762, 1270, "card"), "index4x6": (1016, 1524, "card"),
    "transparency": (2159, 2794, "film"), "transparency-a4": (2100, 2970, "film"),
}

# Summary picture ids: (portrait, landscape) per paper.
PAPER_IDS = {
    "letter": (5173, 5172), "legal": (5171, 5168), "statement": (5299, 5300), "executive": (5175, 5177),
    "a4": (5179, 5180), "a5": (5183, 5185), "b5": (5182, 5184), "custom": (5186, 5188),
    "env9": (5169, 5170), "env10": (5206, 5207), "dl": (5194, 5204), "c5": (5201, 5200), "c6": (5203, 5202),
    "envb5": (5197, 5196), "monarch": (5195, 5205), "env634": (5192, 5193), "a2": (5199, 5198),
    "chokei3": (5337, 5349), "chokei4": (5339, 5338), "chokei40": (5341, 5340), "kaku3": (5343, 5342),
    "kaku4": (5345, 5344), "kaku5": (5347, 5346), "kaku6": (5336, 5348),
    "photo4x6": (5174, 5176), "photo5x7": (5181, 5178), "hagaki": (5187, 5189), "photo10x15": (5191, 5190),
    "index3x5": (5375, 5374), "index4x6": (5372, 5371),
    "transparency": (5361, None), "transparency-a4": (5358, None),
}
# Banners: a strip of sheets joined at their folds.
BANNER_IDS = {5362: 3, 5359: 3, 5360: 4}


def paper_icon(name, landscape):
    w, h, kind = SIZES[name]
    if landscape:
        w, h = h, w
    c = Canvas(SUMMARY, SUMMARY)
    # The largest sheet (legal) fills the icon; the others in proportion.
    scale = 28 / 3556
    pw, ph = max(6, round(w * scale)), max(6, round(h * scale))
    left, top = (SUMMARY - pw) // 2 - 1, (SUMMARY - ph) // 2 - 1
    right, bottom = left + pw, top + ph
    if kind == "envelope":
        page(c, left, top, right, bottom, fold=False, fill=(250, 240, 205))
        # The flap along the long side's top, its point in the middle.
        if landscape:
            c.line(left, top, (left + right) / 2, top + ph * 0.45, (170, 150, 110))
            c.line(right - 1, top, (left + right) / 2, top + ph * 0.45, (170, 150, 110))
        else:
            c.line(left, top, left + pw * 0.45, (top + bottom) / 2, (170, 150, 110))
            c.line(left, bottom - 1, left + pw * 0.45, (top + bottom) / 2, (170, 150, 110))
    elif kind == "photo":
        page(c, left, top, right, bottom, fold=False)
        photo(c, left + 1, top + 1, right - 1, bottom - 1)
    elif kind == "card":
        page(c, left, top, right, bottom, fold=False, fill=(255, 252, 235))
        c.rect(left + 2, top + 2, right - 2, top + 3, RED)
        lines(c, left + 2, top + 5, right - 2, bottom - 1, (150, 180, 220))
    elif kind == "film":
        page(c, left, top, right, bottom, fill=(215, 235, 250), edge=(90, 130, 170))
        c.line(left + 3, bottom - 4, right - 4, top + 3, WHITE)
        c.line(left + 6, bottom - 3, right - 3, top + 6, WHITE)
    elif kind == "custom":
        page(c, left, top, right, bottom)
        # Arrows along both sides: a size of one's own.
        c.line(left + 3, bottom - 3, right - 4, bottom - 3, BLUE)
        c.line(left + 3, top + 5, left + 3, bottom - 3, BLUE)
        c.polygon([(right - 6, bottom - 6), (right - 6, bottom), (right - 3, bottom - 3)], BLUE)
        c.polygon([(left, top + 7), (left + 6, top + 7), (left + 3, top + 4)], BLUE)
    else:
        page(c, left, top, right, bottom)
        lines(c, left + 3, top + 4, right - 4, bottom - 2)
    return c


def banner_icon(sheets):
    c = Canvas(SUMMARY, SUMMARY)
    height = 28 // sheets
    for n in range(sheets):
        top = 2 + n * height
        c.rect(7, top, 25, top + height, PAPER)
        c.frame(7, top, 25, top + height + 1, SHADOW)
        # The perforation of the fold.
        if n:
            for x in range(8, 24, 2):
                c.put(x, top, (200, 200, 200))
        # Holes along both edges of the continuous sheet.
        for y in range(top + 2, top + height, 3):
            c.put(8, y, (180, 180, 180))
            c.put(23, y, (180, 180, 180))
    c.rect(10, 5, 22, 2 + sheets * height - 3, (230, 110, 40))
    return c


def small_page(c, left, top, right, bottom, content=None, border=False, number=None):
    c.rect(left, top, right, bottom, PAPER)
    if border:
        c.frame(left, top, right, bottom, (60, 60, 60))
    if content == "photo":
        photo(c, left + 2, top + 2, right - 2, bottom - 2)
    elif content == "text":
        lines(c, left + 2, top + 2, right - 2, bottom - 1, (120, 120, 120), gap=3)
    if number is not None:
        w = 3 * len(number) + len(number) - 1
        c.rect((left + right) // 2 - w // 2 - 1, (top + bottom) // 2 - 3, (left + right) // 2 - w // 2 + w + 1,
               (top + bottom) // 2 + 4, PAPER)
        c.text((left + right) // 2 - w // 2, (top + bottom) // 2 - 2, number, (40, 60, 140))


def nup(count, landscape, borders, width, height):
    """A sheet with count pages on it, numbered in reading order; the
    sheet lies as the orientation says."""
    c = Canvas(width, height)
    if landscape:
        sw, sh = width - 6, round((width - 6) * 0.72)
    else:
        sh = height - 6
        sw = round(sh * 0.72)
    left, top = (width - sw) // 2 - 1, (height - sh) // 2 - 1
    page(c, left, top, left + sw, top + sh, fold=False)
    cols, rows = {2: (1, 2), 3: (1, 3), 4: (2, 2), 8: (2, 4)}[count]
    if landscape:
        cols, rows = rows, cols
    gap = 2
    cw = (sw - gap * (cols + 1)) / cols
    ch = (sh - gap * (rows + 1)) / rows
    n = 0
    for r in range(rows):
        for k in range(cols):
            n += 1
            x = left + gap + k * (cw + gap)
            y = top + gap + r * (ch + gap)
            small_page(c, round(x), round(y), round(x + cw), round(y + ch), "text", borders, str(n))
    return c


def nup_small(count, landscape, borders, width=16, height=20):
    """The small previews beside the pages-per-sheet choices: the sheet
    with its pages as blocks, framed when the pages get borders."""
    c = Canvas(width, height)
    if landscape:
        left, top, right, bottom = 0, 3, width - 1, height - 4
    else:
        left, top, right, bottom = 1, 0, width - 2, height - 1
    c.rect(left + 1, top + 1, right + 1, bottom + 1, (170, 170, 170))
    c.rect(left, top, right, bottom, PAPER)
    c.frame(left, top, right, bottom, SHADOW)
    cols, rows = {2: (1, 2), 3: (1, 3), 4: (2, 2), 8: (2, 4)}[count]
    if landscape:
        cols, rows = rows, cols
    cw, ch = (right - left - 2) / cols, (bottom - top - 2) / rows
    for r in range(rows):
        for k in range(cols):
            x0, y0 = round(left + 1 + k * cw), round(top + 1 + r * ch)
            x1, y1 = round(left + 1 + (k + 1) * cw), round(top + 1 + (r + 1) * ch)
            if borders:
                c.frame(x0, y0, x1, y1, (40, 60, 140))
                c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, (200, 215, 240))
            else:
                c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, (120, 150, 210))
    return c


def nup_overall(landscape):
    """The pages-per-sheet picture: two document pages going onto one sheet."""
    c = Canvas(64, 64)
    for n, x in enumerate((4, 14)):
        page(c, x, 4 + n * 4, x + 18, 28 + n * 4)
        c.text(x + 6, 12 + n * 4, str(n + 1), (40, 60, 140), scale=2)
    c.polygon([(36, 16), (44, 22), (36, 28)], BLUE)
    c.rect(30, 20, 36, 24, BLUE)
    if landscape:
        page(c, 20, 38, 60, 62, fold=False)
        small_page(c, 22, 40, 39, 60, "text", number="1")
        small_page(c, 41, 40, 58, 60, "text", number="2")
    else:
        page(c, 44, 4, 62, 30, fold=False)
        small_page(c, 46, 6, 60, 16, "text", number="1")
        small_page(c, 46, 18, 60, 28, "text", number="2")
    return c


def poster(size, crop_marks, width=64, height=64):
    """The poster: one picture cut over size x size sheets, with the sheets'
    joins; crop marks at the joins when they are on."""
    c = Canvas(width, height)
    left, top, right, bottom = 6, 4, width - 6, height - 4
    c.rect(left + 2, top + 2, right + 2, bottom + 2, (170, 170, 170))
    photo(c, left, top, right, bottom)
    for n in range(1, size):
        x = left + (right - left) * n // size
        y = top + (bottom - top) * n // size
        c.rect(x, top, x + 1, bottom, WHITE)
        c.rect(left, y, right, y + 1, WHITE)
        if crop_marks:
            for m in range(size + 1):
                mx = left + (right - left) * m // size
                my = top + (bottom - top) * m // size
                c.rect(x, top - 4, x + 1, top - 1, BLACK)
                c.rect(x, bottom + 1, x + 1, bottom + 4, BLACK)
                c.rect(left - 4, y, left - 1, y + 1, BLACK)
                c.rect(right + 1, y, right + 4, y + 1, BLACK)
                c.rect(mx - 1, y, mx + 2, y + 1, BLACK)
                c.rect(x, my - 1, x + 1, my + 2, BLACK)
    c.frame(left, top, right, bottom, SHADOW)
    return c


def layout_picture(kind, width=64, height=48, landscape=False):
    """The layout choices: banner, mirror, pages per sheet, poster, booklet,
    borderless, two-sided and the binding edges."""
    c = Canvas(width, height)
    if kind == "banner":
        n = 4
        if landscape:
            sheet_w = (width - 8) // n
            for i in range(n):
                x = 4 + i * sheet_w
                c.rect(x, 10, x + sheet_w, height - 10, PAPER)
                c.frame(x, 10, x + sheet_w + 1, height - 10, SHADOW)
            c.rect(8, 16, width - 8, height - 16, (230, 110, 40))
        else:
            sheet_h = (height - 4) // n
            for i in range(n):
                y = 2 + i * sheet_h
                c.rect(width // 2 - 12, y, width // 2 + 12, y + sheet_h, PAPER)
                c.frame(width // 2 - 12, y, width // 2 + 12, y + sheet_h + 1, SHADOW)
            c.rect(width // 2 - 7, 5, width // 2 + 7, height - 5, (230, 110, 40))
    elif kind == "mirror":
        # One sheet: the page as written at the left, mirrored at the right
        # of the dashed mirror line.
        page(c, 4, 4, width - 4, height - 4, fold=False)
        scale = max(1, min((height - 10) // 7, (width - 12) // 10))
        mid = width // 2
        figure = ["###", "..#", "###", "#..", "###"]
        for row, bits in enumerate(figure):
            for col in range(3):
                y = height // 2 - 5 * scale // 2 + row * scale
                if bits[col] == "#":
                    x = mid - 4 * scale + col * scale
                    c.rect(x, y, x + scale, y + scale, (40, 60, 140))
                if bits[2 - col] == "#":
                    x = mid + 2 * scale + col * scale
                    c.rect(x, y, x + scale, y + scale, (40, 60, 140))
        for y in range(6, height - 6):
            if (y // 3) % 2 == 0:
                c.rect(mid, y, mid + 1, y + 1, (230, 110, 40))
    elif kind == "nup":
        return nup(4, False, True, width, height)
    elif kind == "poster":
        return poster(3, False, width, height)
    elif kind == "booklet":
        # An open booklet: two pages meeting at the fold, stapled.
        c.polygon([(4, 8), (width // 2, 4), (width // 2, height - 4), (4, height - 8)], PAPER)
        c.polygon([(width // 2, 4), (width - 4, 8), (width - 4, height - 8), (width // 2, height - 4)], (244, 244, 244))
        c.line(4, 8, width // 2, 4, SHADOW)
        c.line(width // 2, 4, width - 4, 8, SHADOW)
        c.line(4, height - 8, width // 2, height - 4, SHADOW)
        c.line(width // 2, height - 4, width - 4, height - 8, SHADOW)
        c.line(4, 8, 4, height - 8, SHADOW)
        c.line(width - 5, 8, width - 5, height - 8, SHADOW)
        c.rect(width // 2, 4, width // 2 + 1, height - 4, (90, 90, 90))
        lines(c, 9, 12, width // 2 - 4, height - 10)
        lines(c, width // 2 + 4, 12, width - 9, height - 10)
        for y in (height // 3, 2 * height // 3):
            c.rect(width // 2 - 1, y - 2, width // 2 + 2, y + 3, (150, 150, 160))
    elif kind == "borderless":
        if landscape:
            sw, sh = width - 8, height - 12
        else:
            sh = height - 6
            sw = round(sh * 0.7)
        left, top = (width - sw) // 2, (height - sh) // 2
        c.rect(left + 2, top + 2, left + sw + 2, top + sh + 2, (170, 170, 170))
        photo(c, left, top, left + sw, top + sh)
        # The photograph running off every edge.
        for x in (left, left + sw - 1):
            c.rect(x, top, x + 1, top + sh, darker(PHOTO_SKY, 0.2))
    elif kind in ("long-edge", "short-edge"):
        # Two sheets of a two-sided job, the second behind the first, bound
        # along the edge the pages turn over (orange); the middle is solid,
        # so a click anywhere on the picture lands on it.
        dx, dy = width // 6, height // 6
        page(c, 4 + dx, 4, width - 4, height - 4 - dy, fold=False, fill=(235, 235, 235))
        page(c, 4, 4 + dy, width - 4 - dx, height - 4, fold=False)
        left, top, right, bottom = 4, 4 + dy, width - 4 - dx, height - 4
        scale = max(1, min(width, height) // 24)
        c.text((left + right) // 2 - 2 * scale, (top + bottom) // 2 - 3 * scale, "1", (40, 60, 140), scale=scale)
        edge = (230, 110, 40)
        t = max(2, scale + 1)
        if kind == "long-edge":
            c.rect(left, top, left + t, bottom, edge)
            c.rect(4 + dx, 4, 4 + dx + t, top, edge)
        else:
            c.rect(left, top, right, top + t, edge)
            c.rect(right, 4, width - 4, 4 + t, edge)
    return c


def two_sided_nup(count, binding):
    """The summary's pages-per-sheet icon: several pages on a sheet, and a
    second sheet behind it when both sides are printed."""
    c = Canvas(SUMMARY, SUMMARY)
    if binding:
        page(c, 9, 2, 29, 28, fold=False)
        edge = (230, 110, 40)
        if binding == "long":
            c.rect(27, 2, 29, 28, edge)
        else:
            c.rect(9, 2, 29, 4, edge)
    left, top, right, bottom = 3, 5, 24, 30
    page(c, left, top, right, bottom, fold=False)
    cols, rows = {2: (1, 2), 3: (1, 3), 4: (2, 2)}.get(count, (2, 4))
    cw, ch = (right - left - 1) / cols, (bottom - top - 1) / rows
    for r in range(rows):
        for k in range(cols):
            x, y = left + 1 + k * cw, top + 1 + r * ch
            c.rect(round(x) + 1, round(y) + 1, round(x + cw) - 1, round(y + ch) - 1, (200, 215, 240))
    return c


def conflict():
    """Two settings that do not go together: two sheets crossing, a warning
    sign over them."""
    c = Canvas(48, 48)
    page(c, 4, 8, 24, 36)
    photo(c, 7, 12, 21, 22)
    page(c, 20, 4, 42, 30, fill=(250, 240, 205))
    c.line(22, 6, 31, 17, (170, 150, 110))
    c.line(40, 6, 31, 17, (170, 150, 110))
    c.polygon([(30, 24), (44, 46), (16, 46)], (240, 190, 0))
    c.line(30, 24, 44, 46, (120, 90, 0))
    c.line(30, 24, 16, 46, (120, 90, 0))
    c.line(16, 45, 44, 45, (120, 90, 0))
    c.text(28, 31, "!", BLACK, scale=2)
    return c


def logo():
    """The edition's mark: three drops of the inks, overlapping, on white."""
    c = Canvas(120, 40, WHITE)
    for n, ink in enumerate((INK_CYAN, INK_MAGENTA, INK_YELLOW)):
        x = 20 + n * 14
        c.polygon([(x, 4), (x + 9, 20), (x - 9, 20)], ink)
        c.ellipse(x, 24, 10, 10, ink)
    c.rect(56, 14, 112, 18, (40, 60, 140))
    c.rect(56, 22, 100, 25, (120, 140, 190))
    c.rect(56, 29, 106, 31, (170, 180, 210))
    return c


def envelope_feed():
    """The envelope window's picture: an envelope going into the tray,
    flap up and to the left."""
    c = Canvas(64, 64)
    c.rounded(4, 34, 60, 58, 3, BODY, BODY_DARK)
    c.rect(12, 40, 52, 43, (40, 40, 45))
    c.polygon([(16, 6), (48, 6), (48, 34), (16, 34)], (250, 240, 205))
    c.frame(16, 6, 48, 34, (170, 150, 110))
    c.line(16, 6, 30, 20, (170, 150, 110))
    c.line(16, 33, 30, 20, (170, 150, 110))
    arrow_down(c, 40, 14, 40)
    return c


def orientation_button(landscape):
    """The banner dialog's orientation buttons: a sheet with a figure
    standing or lying."""
    c = Canvas(40, 40)
    if landscape:
        page(c, 4, 10, 34, 32)
        c.text(13, 15, "2", (40, 60, 140), scale=2)
    else:
        page(c, 9, 4, 31, 34)
        c.text(15, 12, "2", (40, 60, 140), scale=2)
    return c


# The preferences' menus: the task menu's icons beside its entries, the
# saved-settings panel's save and delete icons, and the task menu's corner
# picture, whose see-through part rounds the menu's lower left corner.
MENU_FACE = (255, 255, 225)
MENU_ICON = 16
ORANGE = (230, 110, 40)


def icon_sheet(c, left, top, right, bottom, fill=PAPER):
    c.rect(left + 1, top + 1, right + 1, bottom + 1, (175, 175, 175))
    c.rect(left, top, right, bottom, fill)
    c.frame(left, top, right, bottom, (110, 110, 110))


def want_icon(kind, disabled=False):
    c = Canvas(MENU_ICON, MENU_ICON)
    if kind == "quality":
        icon_sheet(c, 2, 1, 14, 15)
        photo(c, 3, 2, 13, 9)
        for n in range(3):
            c.rect(4 + n * 3, 13 - n, 6 + n * 3, 14, (40, 140, 60))
    elif kind == "photo":
        icon_sheet(c, 1, 3, 15, 13)
        photo(c, 2, 4, 14, 12)
    elif kind == "envelope":
        c.rect(2, 5, 16, 15, (175, 175, 175))
        c.rect(1, 4, 15, 14, (250, 240, 205))
        c.frame(1, 4, 15, 14, (150, 125, 80))
        c.line(1, 4, 8, 9.5, (150, 125, 80))
        c.line(14, 4, 8, 9.5, (150, 125, 80))
    elif kind == "banner":
        for n in range(3):
            icon_sheet(c, 1 + n * 5, 4, 6 + n * 5, 12)
        c.rect(2, 6, 15, 10, ORANGE)
    elif kind == "two-sided":
        icon_sheet(c, 5, 1, 15, 12, (235, 235, 235))
        icon_sheet(c, 1, 4, 11, 15)
        c.rect(1, 4, 3, 15, ORANGE)
        c.text(5, 7, "2", (40, 60, 140))
    elif kind == "multi-page":
        icon_sheet(c, 2, 1, 14, 15)
        for row in range(2):
            for col in range(2):
                x, y = 3 + col * 5, 2 + row * 6
                c.rect(x, y, x + 5, y + 6, (200, 215, 240))
                c.frame(x, y, x + 5, y + 6, (40, 60, 140))
    elif kind == "help":
        c.ellipse(8, 8, 7, 7, (40, 90, 190), (20, 50, 120))
        # A question mark of its own, rounder than the figure.
        for x, y in ((6, 4), (7, 3), (8, 3), (9, 3), (10, 4), (10, 5), (9, 6), (8, 7), (8, 8), (8, 11)):
            c.rect(x, y, x + 1, y + 1, WHITE)
        c.rect(7, 4, 8, 5, WHITE)
        c.rect(9, 4, 10, 5, WHITE)
        c.rect(8, 10, 9, 12, WHITE)
    elif kind == "save":
        icon_sheet(c, 1, 1, 11, 13)
        lines(c, 3, 3, 9, 11, (150, 150, 150), gap=2)
        # Into the store: an arrow down onto a tray.
        c.rect(11, 4, 13, 10, BLUE)
        c.polygon([(9, 9), (15, 9), (12, 13)], BLUE)
        c.rect(6, 13, 16, 15, (90, 95, 100))
    elif kind == "delete":
        icon_sheet(c, 1, 1, 11, 13)
        lines(c, 3, 3, 9, 11, (150, 150, 150), gap=2)
        c.line(8, 7, 14, 13, RED, thickness=2)
        c.line(14, 7, 8, 13, RED, thickness=2)
    if disabled:
        for y in range(MENU_ICON):
            for x in range(MENU_ICON):
                p = c.get(x, y)
                if p != GREEN:
                    v = (p[0] * 3 + p[1] * 6 + p[2]) // 10
                    c.put(x, y, (160 + v // 4, 160 + v // 4, 160 + v // 4))
    return c


def want_corner(width=90, height=32, radius=20):
    """The task menu's lower left corner: the menu's face rounded off, its
    rim drawn along the curve, and the edition's three ink drops."""
    c = Canvas(width, height)
    c.rounded(0, -radius, width + radius, height, radius, MENU_FACE)
    # The rim: black on the curve, the shaded line inside it, as the
    # menu's straight edges are drawn.
    for y in range(height):
        for x in range(radius + 1):
            if c.get(x, y) == GREEN:
                continue
            d = ((x + 0.5 - radius) ** 2 + (y + 0.5 - (height - radius)) ** 2) ** 0.5
            if y + 0.5 > height - radius and x + 0.5 < radius:
                if d > radius - 1:
                    c.put(x, y, BLACK)
                elif d > radius - 3:
                    c.put(x, y, SHADOW)
    for n, ink in enumerate((INK_CYAN, INK_MAGENTA, INK_YELLOW)):
        x = 24 + n * 9
        c.polygon([(x, 8), (x + 4.5, 16), (x - 4.5, 16)], ink)
        c.ellipse(x, 18, 4.6, 4.6, ink)
    return c


# The poster's sheet grid: each cell is its sheet's part of the poster,
# raised while the sheet is printed and lowered, in grey, when it is left
# out. Cell sizes in pixels per grid; ids (raised, lowered) by cell.
GRID_CELLS = {2: (81, 68), 3: (52, 44), 4: (39, 32)}


def grid_ids(size, cell):
    if size == 2:
        return 5224 + cell, 5228 + cell
    if size == 3:
        if cell == 0:
            return 5240, 5241
        if cell == 8:
            return 5232, 5249
        return 5233 + cell - 1, 5242 + cell - 1
    last = [(5267, 5268), (5269, 5270), (5272, 5273), (5274, 5275), (5276, 5271), (5282, 5279), (5280, 5281),
            (5250, 5278)]
    if cell == 0:
        return 5277, 5251
    if cell <= 7:
        return 5252 + 2 * (cell - 1), 5253 + 2 * (cell - 1)
    return last[cell - 8]


def poster_scene(w, h):
    """The poster's picture: a landscape with clouds, the sun, hills, a
    tree and a house, so that every sheet holds a part worth seeing."""
    c = Canvas(w, h)
    for y in range(h):
        c.rect(0, y, w, y + 1, lighter(PHOTO_SKY, 0.5 * y / h))
    c.ellipse(w * 0.74, h * 0.24, w * 0.1, w * 0.1, PHOTO_SUN)
    for cx, cy, r in ((0.2, 0.16, 0.07), (0.28, 0.13, 0.08), (0.36, 0.17, 0.06), (0.55, 0.33, 0.05),
                      (0.61, 0.3, 0.06)):
        c.ellipse(w * cx, h * cy, w * r, h * r * 0.8, WHITE)
    c.polygon([(0, h), (0, h * 0.55), (w * 0.3, h * 0.42), (w * 0.6, h * 0.6), (w, h * 0.5), (w, h)],
              (110, 175, 90))
    c.polygon([(0, h), (0, h * 0.75), (w * 0.45, h * 0.62), (w, h * 0.8), (w, h)], PHOTO_HILL)
    # The tree on the left, the house on the right.
    c.rect(w * 0.17, h * 0.55, w * 0.2, h * 0.75, (110, 70, 40))
    c.ellipse(w * 0.185, h * 0.5, w * 0.07, h * 0.1, (40, 120, 50))
    c.rect(w * 0.66, h * 0.62, w * 0.82, h * 0.8, (235, 225, 200))
    c.polygon([(w * 0.64, h * 0.63), (w * 0.74, h * 0.52), (w * 0.84, h * 0.63)], RED)
    c.rect(w * 0.72, h * 0.7, w * 0.76, h * 0.8, (110, 70, 40))
    return c


def grid_cell(size, cell, raised):
    w, h = GRID_CELLS[size]
    whole = poster_scene(w * size, h * size)
    row, col = divmod(cell, size)
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            p = whole.get(col * w + x, row * h + y)
            if not raised:
                v = 120 + (p[0] * 3 + p[1] * 6 + p[2]) // 30
                p = (v, v, v)
            c.put(x, y, p)
    light, dark = (WHITE, (90, 90, 90)) if raised else ((90, 90, 90), WHITE)
    c.rect(0, 0, w, 1, light)
    c.rect(0, 0, 1, h, light)
    c.rect(0, h - 1, w, h, dark)
    c.rect(w - 1, 0, w, h, dark)
    if raised:
        c.rect(1, h - 2, w - 1, h - 1, SHADOW)
        c.rect(w - 2, 1, w - 1, h - 1, SHADOW)
    number = str(cell + 1)
    nw = 4 * len(number) + 1
    c.rect(3, 3, 3 + nw, 10, WHITE if raised else (225, 225, 225))
    c.text(4, 4, number, (40, 60, 140) if raised else (130, 130, 130))
    return c


def main_mark():
    """The main dialog's mark at its top right: the edition's three ink drops
    and its name as bars, in the greys that follow the system's colours."""
    c = Canvas(120, 24)
    for n, ink in enumerate((INK_CYAN, INK_MAGENTA, INK_YELLOW)):
        x = 8 + n * 10
        c.polygon([(x, 2), (x + 5, 11), (x - 5, 11)], ink)
        c.ellipse(x, 14, 5.4, 5.4, ink)
    c.rect(38, 6, 114, 10, (128, 128, 128))
    c.rect(38, 14, 96, 17, (128, 128, 128))
    return c


def main_printer():
    """Beside the summary: the device printing a photograph, the job these
    settings make."""
    c = Canvas(ALERT_W, ALERT_H)

    def printed(c, slot):
        sheet(c, 15, slot + 2, 32, 20, slant=-3)
        photo(c, 16, slot + 4, 42, slot + 19)
    device(c, sheet_out=printed)
    return c


def prefs():
    folder = "prefs"
    save = lambda c, number: c.save(out(folder, "prefs-%d.bmp" % number))
    save(main_mark(), 5010)
    save(main_printer(), 5011)
    for number, kind in {5052: "quality", 5051: "photo", 5050: "envelope", 5047: "banner", 5048: "two-sided",
                         5296: "multi-page", 5046: "help", 5055: "save", 5054: "delete"}.items():
        save(want_icon(kind), number)
    save(want_icon("two-sided", disabled=True), 5325)
    save(want_corner(), 5376)
    for size in (2, 3, 4):
        for cell in range(size * size):
            up, down = grid_ids(size, cell)
            save(grid_cell(size, cell, True), up)
            save(grid_cell(size, cell, False), down)
    for number, args in {5074: (3, True), 5078: (3, False), 5321: (2, True), 5322: (2, False),
                         5073: (1, True), 5077: (1, False)}.items():
        save(quality_icon(*args), number)
    save(quality_icon(0, True, custom=True), 5076)
    save(quality_icon(0, False, custom=True), 5075)
    save(quality_icon(0, True, automatic=True), 5386)
    for name, (portrait, landscape) in PAPER_IDS.items():
        save(paper_icon(name, False), portrait)
        if landscape:
            save(paper_icon(name, True), landscape)
    for number, sheets in BANNER_IDS.items():
        save(banner_icon(sheets), number)
    # Summary layout icons.
    small = dict(width=SUMMARY, height=SUMMARY)
    for number, size in ((5161, 2), (5162, 3), (5147, 4)):
        save(poster(size, False, **small), number)
    save(layout_picture("banner", landscape=True, **small), 5159)
    save(layout_picture("banner", **small), 5160)
    save(layout_picture("borderless", landscape=True, **small), 5390)
    save(layout_picture("borderless", **small), 5391)
    save(layout_picture("mirror", **small), 5164)
    save(layout_picture("booklet", **small), 5165)
    for binding, ids in (("short", (5151, 5152, 5153, 5154)), ("long", (5163, 5148, 5149, 5150)),
                         (None, (5155, 5156, 5157, 5158))):
        for count, number in zip((2, 3, 4, 8), ids):
            save(two_sided_nup(count, binding), number)
    save(layout_picture("short-edge", **small), 5072)
    save(layout_picture("long-edge", **small), 5071)
    # The layout overview's six pictures and the layout sub-pages' own.
    # The overview's buttons are wide and low: drawn large, made their size.
    overview = {5119: layout_picture("banner", 100, 40, landscape=True), 5118: layout_picture("mirror", 100, 40),
                5116: nup(4, True, True, 100, 40), 5120: poster(3, False, 100, 40),
                5117: layout_picture("booklet", 100, 40), 5381: layout_picture("borderless", 100, 40, landscape=True)}
    for number, picture in overview.items():
        save(picture.resized(50, 20), number)

    save(layout_picture("long-edge", 48, 48).resized(24, 24), 5167)
    save(layout_picture("short-edge", 48, 48).resized(24, 24), 5166)
    save(layout_picture("booklet"), 5067)
    save(layout_picture("mirror"), 5144)
    save(layout_picture("banner"), 5145)
    save(layout_picture("banner", landscape=True), 5068)
    save(layout_picture("borderless", landscape=True), 5389)
    save(layout_picture("long-edge", 48, 48), 5294)
    save(layout_picture("short-edge", 48, 48), 5295)
    # Pages per sheet: the previews by count, orientation and borders, and
    # the overall pictures.
    previews = {
        (False, False): (5135, 5137, 5139, 5140), (False, True): (5136, 5138, 5141, 5143),
        (True, True): (5127, 5129, 5131, 5133), (True, False): (5142, 5128, 5130, 5132),
    }
    for (landscape, borders), ids in previews.items():
        for count, number in zip((2, 3, 4, 8), ids):
            save(nup_small(count, landscape, borders), number)
    save(nup_overall(False), 5126)
    save(nup_overall(True), 5134)
    save(nup_overall(False), 5293)
    save(nup_overall(True), 5292)
    # Posters: the layout sub-page's and the multi-page dialog's previews.
    for number, size, marks in ((5125, 2, False), (5122, 2, True), (5123, 3, False), (5124, 3, True),
                                (5058, 4, False), (5121, 4, True), (5302, 2, False), (5306, 2, True),
                                (5304, 3, False), (5303, 3, True), (5301, 4, False), (5305, 4, True)):
        save(poster(size, marks), number)
    # The banner dialog's buttons and pictures, the photo dialog's previews.
    save(orientation_button(False), 5288)
    save(orientation_button(True), 5289)
    save(layout_picture("banner", landscape=True), 5290)
    save(layout_picture("banner"), 5291)
    save(layout_picture("borderless", landscape=True), 5387)
    c = Canvas(64, 48)
    page(c, 6, 4, 58, 44, fold=False)
    photo(c, 10, 8, 54, 40)
    save(c, 5388)
    save(conflict(), 5307)
    save(logo(), 5393)
    save(envelope_feed(), 5311)


if __name__ == "__main__":
    gauges()
    cartridges()
    alerts()
    tasks()
    installing().save(out("utility", "install-8046.bmp"))
    prefs()
    # The utility library's, job status' and low-ink warning's own
    # pictures (windows.py, beside this script).
    import windows
    windows.utility()
    windows.jobstatus()
    windows.low_ink()
    windows.alert_frame()
    windows.alert_round_buttons()
