"""The pictures of the utility library's windows (its pages, wizards and
post-install pages), of the job status prompts and of the low-ink warning,
drawn with the shapes of make.py. make.py runs the drawing; this module
only holds it. Each picture is drawn at about the size its control takes on
the dialog (the controls stretch a picture to their own size)."""
import math

from canvas import BLACK, GREEN, WHITE, Canvas, darker, lighter
from make import (BLUE, BODY, BODY_DARK, BODY_TOP, INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW,
                  PAPER, PAPER_EDGE, PHOTO_CYAN, PHOTO_GREY, PHOTO_MAGENTA, PLASTIC, PLASTIC_LIGHT, RED,
                  ICON_SIZE, alert_align_page, arrow_down, cartridge, device, draw_help, icon_base, lines, mark, out,
                  page, photo, sheet)

NAVY = (20, 50, 120)
ORANGE = (235, 140, 20)
GREEN_OK = (40, 160, 60)
SCREEN = (120, 170, 220)
DARK = (60, 64, 70)
COLOUR = [INK_CYAN, INK_MAGENTA, INK_YELLOW]
PHOTO = [PHOTO_GREY, PHOTO_CYAN, PHOTO_MAGENTA]


def paste(target, picture, left, top, width=None, height=None):
    """Copies picture (made width x height first) onto target; its
    see-through pixels leave the target as it is."""
    if width and height and (width, height) != (picture.width, picture.height):
        picture = picture.resized(width, height)
    for y in range(picture.height):
        for x in range(picture.width):
            p = picture.get(x, y)
            if p != GREEN:
                target.put(left + x, top + y, p)


def drops(c, left, top, size, inks=(INK_CYAN, INK_MAGENTA, INK_YELLOW)):
    """The edition's mark: three ink drops side by side, overlapping."""
    r = size / 4
    for n, ink in enumerate(inks):
        x = left + r + n * r * 1.4
        c.polygon([(x, top), (x + r * 0.9, top + size * 0.55), (x - r * 0.9, top + size * 0.55)], ink)
        c.ellipse(x, top + size * 0.62, r, r, ink)


# ---------------------------------------------------------------------------
# Bands: the headers at the top of the wizard pages and prompts, the step
# bar of the post-install pages, the thin bands above their buttons.

def header_band(width, height, ink_stripe=True, mark_at_right=True):
    """A band in the edition's blue, lighter towards its foot, the mark at
    one end and a stripe of the inks along the bottom edge; the title of
    the page is written over its left part."""
    c = Canvas(width, height)
    for y in range(height):
        t = y / max(1, height - 1)
        c.rect(0, y, width, y + 1, (int(20 + 30 * t), int(50 + 50 * t), int(120 + 60 * t)))
    size = height * 0.7
    if mark_at_right:
        c.ellipse(width - size * 1.1, height / 2, size * 0.85, size * 0.55, (235, 240, 250))
        drops(c, width - size * 1.1 - size * 0.62, height * 0.12, size)
    if ink_stripe:
        stripe = max(1, height // 10)
        for n, ink in enumerate((INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW)):
            c.rect(width * n // 4, height - stripe, width * (n + 1) // 4, height, ink)
    return c


def ink_band(width, height):
    """The four inks side by side: the alignment pages' foot band and the
    cleaning pages' corner mark show the same picture."""
    c = Canvas(width, height)
    for n, ink in enumerate((INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW)):
        c.rect(width * n // 4, 0, width * (n + 1) // 4, height, ink)
        c.rect(width * n // 4, 0, width * (n + 1) // 4, max(1, height // 4), lighter(ink, 0.35))
    return c


def rule_band(width=480, height=6):
    """The thin band above the buttons of the post-install pages."""
    c = Canvas(width, height)
    c.rect(0, 0, width, height, (200, 206, 218))
    c.rect(0, height // 2, width, height // 2 + 1, ORANGE)
    return c


# Slots of the step bar as the post-install templates place their captions:
# a lead label, then five steps of equal width, over a bar of 316 units.
STEP_LEAD, STEP_SLOT, STEP_UNITS = 54, 52, 316


def step_bar(current, width=474, height=22):
    """The post-install step graphic: a dark band under the step names with
    the current step lit; None for the band alone (the registration
    reminder hides the names)."""
    c = Canvas(width, height)
    c.rect(0, 0, width, height, NAVY)
    c.rect(0, height - 2, width, height, ORANGE)
    unit = width / STEP_UNITS
    if current is not None:
        for slot in range(5):
            x = (STEP_LEAD + slot * STEP_SLOT) * unit
            if slot == current:
                c.rounded(x - 2, 2, x + STEP_SLOT * unit - 2, height - 3, 4, (60, 110, 200), lighter(ORANGE, 0.2))
            elif slot:
                c.rect(x, 5, x + 1, height - 6, (70, 100, 160))
    return c


def skin_colours():
    """The colours the skinned pages build their palette from: the skin's
    blues and oranges, the inks, greys and the see-through green, each in
    four steps towards white."""
    colours = [GREEN, WHITE, BLACK, NAVY, BLUE, ORANGE, GREEN_OK, SCREEN, DARK, BODY, BODY_DARK, BODY_TOP, PAPER,
               PAPER_EDGE, PLASTIC, PLASTIC_LIGHT, RED, INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW, PHOTO_GREY,
               PHOTO_CYAN, PHOTO_MAGENTA]
    return colours[:3] + [lighter(colour, n / 4) for colour in colours[3:] for n in range(4)]


# ---------------------------------------------------------------------------
# Faces of the skinned buttons. Each is drawn at about its control's size;
# the buttons stretch it to theirs.

def blend(a, b, t):
    return tuple(int(x + (y - x) * t) for x, y in zip(a, b))


# The utility window's tabs, on the frame's navy band, their captions
# white: raised in the skin's blue, lit under the pointer, and lowered, in
# orange, for the page shown.
TAB_LOOKS = {
    "raised": ((80, 120, 200), (35, 65, 140), (150, 180, 230)),
    "lit": ((110, 155, 235), (50, 90, 175), (255, 190, 90)),
    "lowered": ((215, 120, 20), (170, 85, 5), (120, 60, 0)),
}


def tab_face(width, state, height=26):
    """A tab with round top corners. The lowered tab sits two pixels lower,
    its rim dark at the top and left as a sunk face's is."""
    top_colour, foot_colour, rim = TAB_LOOKS[state]
    c = Canvas(width, height)
    drop = 2 if state == "lowered" else 0
    shade = lambda x, y: blend(top_colour, foot_colour, (y - drop) / max(1, height - drop - 1))
    c.rounded(0, drop, width, height + 6, 5, shade, NAVY)
    if state == "lowered":
        c.rect(2, drop + 1, width - 2, drop + 2, rim)
        c.rect(1, drop + 3, 2, height, rim)
    else:
        c.rect(4, 1, width - 4, 2, rim)
        c.rect(1, 4, 2, height, lighter(top_colour, 0.3))
        c.rect(width - 2, 4, width - 1, height, darker(foot_colour, 0.3))
    return c


# Push buttons with dark captions: the pages' footer and the dialogs'
# buttons in a light blue; forward and finishing steps in orange; the way
# back in grey blue; a step that cannot be taken flat grey.
PUSH_LOOKS = {
    "plain": ((205, 225, 250), (140, 180, 235)),
    "forward": ((255, 205, 130), (235, 140, 20)),
    "back": ((220, 225, 235), (160, 170, 190)),
}


def push_face(kind, down, width=84, height=24):
    """Raised: light above, a highlight under the top rim and a shadow at
    the foot; lowered: darker, the light from below, the shadow inside the
    top rim."""
    c = Canvas(width, height)
    if kind == "greyed":
        c.rounded(0, 0, width, height, 5, (215, 215, 215), (160, 160, 160))
        return c
    light, deep = PUSH_LOOKS[kind]
    if down:
        light, deep = darker(deep, 0.1), darker(light, 0.05)
    shade = lambda x, y: blend(light, deep, y / (height - 1))
    c.rounded(0, 0, width, height, 5, shade, darker(PUSH_LOOKS[kind][1], 0.45))
    if down:
        c.rect(4, 1, width - 4, 3, darker(deep, 0.3))
    else:
        c.rect(4, 1, width - 4, 2, lighter(light, 0.6))
        c.rect(4, height - 3, width - 4, height - 1, darker(deep, 0.2))
    return c


# ---------------------------------------------------------------------------
# Small marks and icons: the edition's mark in corners, the link icons of
# the pages, the help button's faces, section and feature icons.

def mark_icon(width, height):
    c = Canvas(width, height)
    # The three drops take 1.2 times their height across.
    size = min(width / 1.25, height * 0.95)
    drops(c, (width - size * 1.2) / 2, (height - size * 0.9) / 2, size)
    return c


def link_icon(draw, lit):
    """A task link's picture as the task icons are drawn (make.tasks)."""
    c = icon_base(lit)
    draw(c)
    return c.resized(*ICON_SIZE)


def draw_shortcut(c):
    """The links to a web page or a program: an arrow leaving a box."""
    c.rect(9, 13, 27, 31, WHITE)
    c.frame(9, 13, 27, 31, BLUE, 2)
    c.line(16, 24, 30, 10, BLUE, 3)
    c.polygon([(22, 7), (33, 7), (33, 18)], BLUE)


def draw_drop(c, ink):
    c.polygon([(20, 5), (29, 21), (11, 21)], ink)
    c.ellipse(20, 24, 10, 10, ink, darker(ink, 0.3))
    c.ellipse(16, 22, 3, 4, lighter(ink, 0.5))


def draw_progress(c):
    """The job status window: a sheet and its progress bar."""
    c.rect(10, 5, 28, 27, PAPER)
    c.frame(10, 5, 28, 27, PAPER_EDGE)
    lines(c, 13, 9, 25, 22, (150, 150, 150))
    c.rect(6, 29, 34, 35, WHITE)
    c.frame(6, 29, 34, 35, (90, 90, 90))
    c.rect(7, 30, 24, 34, GREEN_OK)


def help_face(down):
    """The face of the round help buttons, which the cartridge check's
    Order and Back buttons take too (stretched wide under their text): a
    light blue face with a darker rim, darker and lower while pressed."""
    c = Canvas(24, 26)
    d = 1 if down else 0
    fill = (120, 165, 225) if down else (160, 200, 240)
    c.ellipse(12, 13, 11.5, 12.5, fill, (40, 80, 150), thickness=1.2)
    if not down:
        c.ellipse(12, 8, 7, 3, lighter(fill, 0.5))
    else:
        c.ellipse(12, 18 + d, 7, 3, darker(fill, 0.1))
    return c


def supplies_order():
    """The supplies picture beside the ways to buy: a shopping cart
    carrying an ink cartridge, small enough to sit before a link's text
    (which starts 40 pixels in) and to fill the pages' picture places."""
    c = Canvas(36, 26)
    # The cartridge in the basket: its inks on the label.
    c.rounded(12, 2, 26, 15, 2, BODY, BODY_DARK)
    for n, ink in enumerate(COLOUR):
        c.rect(14 + n * 4, 5, 17 + n * 4, 10, ink)
    # The basket, wider at its top, and its handle.
    c.polygon([(6, 9), (33, 9), (29, 20), (10, 20)], lighter(SCREEN, 0.5))
    for x in (13, 19, 25):
        c.line(x, 10, x - 1, 19, BLUE)
    c.line(11, 14, 31, 14, BLUE)
    c.line(0, 4, 5, 4, DARK, 2)
    c.line(5, 4, 10, 20, DARK, 2)
    c.line(10, 20, 29, 20, DARK, 2)
    c.line(6, 9, 33, 9, DARK, 2)
    c.line(33, 9, 29, 20, DARK, 2)
    # The wheels.
    c.ellipse(13, 23, 2.5, 2.5, BLACK)
    c.ellipse(27, 23, 2.5, 2.5, BLACK)
    return c


def globe():
    c = Canvas(36, 38)
    c.ellipse(18, 19, 15, 15, SCREEN, BLUE, thickness=2)
    c.polygon([(10, 10), (18, 9), (20, 16), (14, 22), (9, 18)], GREEN_OK)
    c.polygon([(22, 20), (28, 18), (30, 26), (24, 31)], GREEN_OK)
    c.ellipse(18, 19, 6, 15, None, BLUE)
    c.rect(4, 19, 32, 20, BLUE)
    return c


def feature_print():
    c = Canvas(36, 38)
    c.rounded(3, 14, 33, 30, 3, BODY, BODY_DARK)
    c.rect(9, 4, 27, 15, PAPER)
    c.frame(9, 4, 27, 15, PAPER_EDGE)
    c.rect(8, 22, 28, 24, DARK)
    sheet(c, 10, 24, 16, 10)
    c.rect(12, 27, 24, 29, INK_CYAN)
    c.rect(12, 30, 20, 32, INK_MAGENTA)
    return c


def feature_scan():
    c = Canvas(36, 38)
    c.polygon([(4, 16), (32, 16), (28, 4), (8, 4)], BODY_TOP)
    c.line(4, 16, 8, 4, BODY_DARK)
    c.line(32, 16, 28, 4, BODY_DARK)
    c.rounded(2, 16, 34, 32, 3, BODY, BODY_DARK)
    c.rect(5, 18, 31, 22, SCREEN)
    c.rect(6, 19, 30, 21, (200, 230, 250))
    sheet(c, 9, 24, 18, 6)
    return c


def feature_software():
    c = Canvas(36, 38)
    c.rect(3, 4, 33, 26, DARK)
    c.rect(5, 6, 31, 24, SCREEN)
    c.rect(7, 8, 29, 11, NAVY)
    for n, ink in enumerate((INK_CYAN, INK_MAGENTA, INK_YELLOW)):
        c.rect(8 + n * 7, 14, 13 + n * 7, 21, ink)
    c.rect(15, 26, 21, 30, DARK)
    c.rect(9, 30, 27, 33, DARK)
    return c


def warning_sign(width=36, height=38, colour=RED):
    c = Canvas(width, height)
    c.polygon([(width / 2, 2), (width - 2, height - 3), (2, height - 3)], colour)
    c.polygon([(width / 2, 7), (width - 7, height - 6), (7, height - 6)], lighter(colour, 0.15))
    s = max(1, width // 14)
    c.rect(width / 2 - s, height * 0.34, width / 2 + s, height * 0.66, WHITE)
    c.rect(width / 2 - s, height * 0.72, width / 2 + s, height * 0.72 + 2 * s, WHITE)
    return c


def new_mark():
    """The new-cartridge mark: a yellow star with a white centre."""
    c = Canvas(36, 38)
    points = []

    for n in range(16):
        r = 16 if n % 2 == 0 else 10
        a = math.pi * n / 8
        points.append((18 + r * math.sin(a), 19 - r * math.cos(a)))
    c.polygon(points, (245, 190, 20))
    c.ellipse(18, 19, 7, 7, WHITE)
    c.text(16, 16, "+", ORANGE)
    return c


def cancel_picture():
    """The job status window's cancel panel: the printing sheet stopped."""
    c = Canvas(36, 38)
    c.rect(6, 4, 26, 30, PAPER)
    c.frame(6, 4, 26, 30, PAPER_EDGE)
    lines(c, 9, 8, 23, 20, (150, 150, 150))
    c.ellipse(25, 27, 9, 9, RED, darker(RED))
    c.line(21, 23, 29, 31, WHITE, 2)
    c.line(29, 23, 21, 31, WHITE, 2)
    return c


def low_ink_alert():
    """The low-ink warning's sign in its alert mode: a red mark over a
    drop."""
    c = Canvas(24, 26)
    c.polygon([(12, 1), (20, 13), (4, 13)], INK_BLACK)
    c.ellipse(12, 15, 8, 8, INK_BLACK)
    c.ellipse(16, 17, 7, 7, RED, darker(RED))
    c.rect(15, 12, 17, 19, WHITE)
    c.rect(15, 20, 17, 22, WHITE)
    return c


# ---------------------------------------------------------------------------
# Cartridges in their carriage: the alignment and cleaning pictures by the
# cartridges that are in (holder 1 takes the colour cartridge, holder 2 the
# black or photo one; a single-head carriage has one holder).

KINDS = {"black": [INK_BLACK], "colour": COLOUR, "photo": PHOTO}


def carrier(first, second, single=False, clean=False, tanks=False):
    c = Canvas(76, 64)
    c.rect(0, 50, 76, 54, (150, 150, 160))  # the rail
    c.rounded(2, 26, 74, 52, 3, BODY, BODY_DARK)
    places = [(24, first)] if single else [(4, first), (40, second)]
    for left, kind in places:
        c.rect(left, 28, left + 32, 50, (90, 95, 100))
        if tanks:
            # Four ink tanks on the print head.
            for n, ink in enumerate((INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW)):
                c.rect(left + 2 + n * 7, 8, left + 8 + n * 7, 34, ink)
                c.rect(left + 2 + n * 7, 8, left + 8 + n * 7, 10, lighter(ink, 0.4))
            c.rect(left + 1, 34, left + 31, 46, PLASTIC)
        elif kind:
            paste(c, cartridge(KINDS[kind], 0), left, 4, 32, 44)
        else:
            # The empty holder: a dashed outline where the cartridge goes.
            for x in range(left + 3, left + 29):
                if (x // 2) % 2 == 0:
                    c.put(x, 30, WHITE)
                    c.put(x, 47, WHITE)
            for y in range(30, 48):
                if (y // 2) % 2 == 0:
                    c.put(left + 3, y, WHITE)
                    c.put(left + 28, y, WHITE)
        if not single:
            c.text(left + 14, 57, "1" if left == 4 else "2", (60, 60, 60))
        if clean and (kind or tanks):
            for n in range(3):
                x = left + 9 + n * 7
                c.ellipse(x, 58, 1.6, 2.2, (KINDS[kind][n % len(KINDS[kind])] if kind else INK_CYAN))
    return c


def cleaning_intro():
    """The cleaning wizard's first picture: both cartridges, drops from
    their nozzles onto a sheet."""
    c = carrier("colour", "black", clean=True)
    c.rect(8, 60, 68, 64, PAPER)
    c.frame(8, 60, 68, 64, PAPER_EDGE)
    return c


# ---------------------------------------------------------------------------
# The device in a scene: alignment pages coming out, the paper-feed
# rollers, the not-ready device, the troubleshooting and registration
# pictures.

def alignment_printing():
    """The device printing the alignment page."""
    c = Canvas(76, 64)
    slot = device(c, panel_light=(60, 190, 60))
    pattern = alert_align_page().resized(24, 26)
    c.polygon([(16, slot + 2), (46, slot + 2), (50, slot + 30), (12, slot + 30)], PAPER)
    paste(c, pattern, 19, slot + 3)
    return c


def alignment_values(vertical=False):
    """The printed alignment page with the straightest line of a set ringed:
    its number is the value to type."""
    c = Canvas(64, 64)
    page(c, 6, 2, 58, 62, fold=False)
    for group in range(2):
        top = 8 + group * 27
        for n in range(5):
            x = 12 + n * 9
            offset = abs(n - 2) - 1 if group else (n - 2)
            ink = INK_BLACK if group == 0 else INK_CYAN
            if vertical:
                c.rect(x, top, x + 2, top + 18, ink)
                c.rect(x + 3, top + offset + 1, x + 5, top + 18 + offset, INK_MAGENTA)
            else:
                c.rect(x, top + 2, x + 6, top + 4, ink)
                c.rect(x, top + 7 + offset, x + 6, top + 9 + offset, INK_MAGENTA)
            c.text(x + 1, top + 20 - (2 if vertical else 8) + (8 if not vertical else 0), str(n + 1), (90, 90, 90))
        ring = 12 + (2 if group == 0 else 1) * 9
        c.ellipse(ring + 3, top + 10, 7, 12, None, RED, thickness=1.5)
    return c


def alignment_page():
    """The printed alignment page beside the value fields: five groups of
    numbered line pairs (one group a field), the straightest pair of each
    ringed."""
    c = Canvas(60, 88)
    page(c, 3, 2, 56, 85, fold=False)
    for group in range(5):
        top = 6 + group * 16
        c.rect(6, top, 9, top + 12, (40, 60, 140))  # the group's mark
        for n in range(5):
            x = 12 + n * 8
            offset = n - (1 + group % 3)
            c.rect(x, top + 1, x + 5, top + 3, INK_BLACK)
            ink = (INK_CYAN, INK_MAGENTA, INK_YELLOW)[group % 3]
            c.rect(x, top + 5 + offset // 2, x + 5, top + 7 + offset // 2, ink)
            c.text(x + 1, top + 9, str(n + 1), (110, 110, 110))
        ring = 12 + (1 + group % 3) * 8
        c.ellipse(ring + 2.5, top + 5, 5, 6, None, RED, thickness=1.2)
    return c


def disabled_face():
    """The Next button's face while it is unavailable: the page buttons'
    shape in greys."""
    c = Canvas(80, 24)
    c.rounded(0, 0, 80, 24, 4, (222, 224, 228), (160, 164, 172))
    return c


def paper_rollers(power=False):
    """The paper-feed rollers: the paper taken out, a damp cloth wiping the
    rollers; with the power button held down (power-resume editions)."""
    c = Canvas(76, 64)
    device(c, button="power" if power else None)
    c.rect(12, 44, 50, 48, (90, 95, 100))
    for x in (20, 32, 44):
        c.ellipse(x, 46, 4, 4, (60, 60, 65), (30, 30, 30))
    # The cloth.
    c.polygon([(20, 54), (44, 52), (48, 62), (18, 63)], (120, 190, 230))
    c.line(24, 57, 42, 56, (80, 150, 200))
    c.line(30, 52, 34, 48, BLUE, 2)
    c.polygon([(30, 48), (38, 46), (34, 52)], BLUE)
    if power:
        c.line(66, 62, 62, 52, BLUE, 2)
        c.polygon([(58, 52), (66, 52), (62, 48)], BLUE)
    return c


def device_with_mark(colour, char, light):
    c = Canvas(76, 64)
    device(c, panel_light=light)
    mark(c, 64, 8, colour, char)
    return c


def verification_side():
    """The cartridge check's side picture: the lid open, a cartridge above
    its holder and a magnifier over its label."""
    c = Canvas(56, 76)
    c.rounded(2, 44, 54, 74, 3, BODY, BODY_DARK)
    c.rect(6, 46, 50, 54, (60, 80, 110))
    c.rect(10, 47, 26, 54, (90, 95, 100))
    c.rect(30, 47, 46, 54, (90, 95, 100))
    paste(c, cartridge(COLOUR, 2), 8, 4, 36, 40)
    arrow_down(c, 48, 18, 44)
    c.ellipse(22, 26, 9, 9, None, (40, 40, 40), thickness=2)
    c.line(28, 32, 36, 40, (40, 40, 40), 3)
    return c


def holder_instruction():
    """The holder's instruction: the cartridge goes into holder 1 nozzles
    first, its contacts to the back."""
    c = Canvas(76, 58)
    c.rounded(2, 32, 74, 56, 3, BODY, BODY_DARK)
    c.rect(8, 34, 36, 54, (90, 95, 100))
    c.text(18, 40, "1", WHITE, scale=2)
    c.rect(42, 34, 70, 54, (90, 95, 100))
    c.text(52, 40, "2", WHITE, scale=2)
    paste(c, cartridge(COLOUR, 2), 8, 0, 28, 30)
    arrow_down(c, 44, 4, 30)
    return c


def verification_picture():
    """The cartridge check's first page: the two cartridges with a tick on
    the one that was found."""
    c = carrier("colour", "black")
    c.ellipse(66, 10, 8, 8, GREEN_OK, darker(GREEN_OK))
    c.line(62, 10, 65, 14, WHITE, 2)
    c.line(65, 14, 71, 6, WHITE, 2)
    return c


def congratulations():
    """The post-install's last page: the device with its first page out and
    a green tick."""
    c = Canvas(76, 64)
    slot = device(c, panel_light=(60, 190, 60))
    c.polygon([(18, slot + 2), (44, slot + 2), (46, slot + 28), (16, slot + 28)], PAPER)
    photo(c, 22, slot + 6, 40, slot + 18)
    c.ellipse(64, 10, 9, 9, GREEN_OK, darker(GREEN_OK))
    c.line(59, 10, 63, 15, WHITE, 2)
    c.line(63, 15, 70, 5, WHITE, 2)
    return c


def form(c, left, top, right, ticked):
    """A registration form: its title band and five lines with their boxes,
    the first ones ticked."""
    page(c, left - 4, top - 4, right + 4, top + 52, fold=False)
    c.rect(left, top, right, top + 5, NAVY)
    for n in range(5):
        y = top + 10 + n * 8
        c.rect(left, y, left + 6, y + 5, WHITE)
        c.frame(left, y, left + 6, y + 5, (90, 90, 90))
        c.rect(left + 9, y + 2, right, y + 3, (150, 150, 150))
        if n < ticked:
            c.line(left + 1, y + 2, left + 3, y + 4, GREEN_OK)
            c.line(left + 3, y + 4, left + 6, y, GREEN_OK)


def registration(online=False, corner_free=False):
    """Registering the device: a form with a pen beside it, or sent from
    the computer over the network. corner_free keeps the top left quarter
    for the mark that the reminder draws at the same origin."""
    c = Canvas(76, 64)
    if online:
        c.rect(2, 8, 40, 36, DARK)
        c.rect(4, 10, 38, 34, SCREEN)
        c.rect(16, 36, 26, 40, DARK)
        c.rect(10, 40, 32, 43, DARK)
        c.rect(8, 14, 34, 30, PAPER)
        lines(c, 10, 17, 30, 29, (120, 120, 120), 4)
        paste(c, globe(), 44, 18)
        c.line(36, 48, 48, 44, BLUE, 2)
        return c
    left = 36 if corner_free else 18
    form(c, left, 10 if corner_free else 8, left + 20 if corner_free else 46, 0 if corner_free else 3)
    pen = 1 if corner_free else 0
    c.polygon([(56 + pen, 58), (70 + pen, 20), (74 + pen, 22), (60 + pen, 60)], BLUE)
    c.polygon([(56 + pen, 58), (60 + pen, 60), (56 + pen, 63)], (240, 220, 180))
    return c


def desktop(icons):
    """The desktop previews of the icon choice: a screen, with the icons
    that the setup would put there (none, the all-in-one's centre, or the
    utility's and the photo program's)."""
    c = Canvas(64, 52)
    c.rect(0, 0, 64, 44, DARK)
    c.rect(2, 2, 62, 42, SCREEN)
    c.rect(2, 38, 62, 42, NAVY)
    c.rect(26, 44, 38, 48, DARK)
    c.rect(18, 48, 46, 51, DARK)
    for n, icon in enumerate(icons):
        paste(c, icon, 6 + n * 22, 6, 16, 16)
    return c


def centre_icon():
    c = Canvas(32, 32)
    c.rounded(2, 2, 30, 30, 5, WHITE, NAVY, 2)
    drops(c, 6, 6, 20)
    return c


def utility_icon():
    c = Canvas(32, 32)
    c.rounded(2, 2, 30, 30, 5, WHITE, NAVY, 2)
    c.rounded(5, 12, 27, 25, 2, BODY, BODY_DARK)
    c.rect(9, 7, 23, 13, PAPER)
    c.rect(8, 17, 22, 19, DARK)
    return c


def photo_icon():
    c = Canvas(32, 32)
    c.rounded(2, 2, 30, 30, 5, WHITE, NAVY, 2)
    photo(c, 6, 8, 26, 24)
    return c


def icon_preview(icon):
    """One desktop icon alone, as the previews beside the box show it."""
    c = Canvas(40, 44)
    c.rect(0, 0, 40, 44, SCREEN)
    paste(c, icon, 6, 4, 28, 28)
    c.rect(4, 34, 36, 38, WHITE)
    return c


def ink_tanks_picture():
    """The ink-tank page's own picture: the four tanks side by side."""
    c = Canvas(60, 48)
    for n, ink in enumerate((INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW)):
        x = 6 + n * 13
        c.rounded(x, 6, x + 11, 44, 2, lighter(ink, 0.15), darker(ink, 0.4))
        c.rect(x + 2, 8, x + 9, 12, lighter(ink, 0.5))
        c.rect(x + 3, 40, x + 8, 46, PLASTIC)
    return c


def print_head():
    """An ink-tank printer's print head: the head with its nozzle plate and
    the tanks' places."""
    c = Canvas(60, 48)
    c.rounded(6, 14, 54, 40, 3, PLASTIC, darker(PLASTIC))
    for n, ink in enumerate((INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW)):
        c.rect(10 + n * 11, 8, 18 + n * 11, 16, ink)
    c.rect(14, 40, 46, 44, (60, 60, 60))
    c.rect(16, 41, 44, 42, (200, 160, 60))
    return c


def tank(inks):
    c = Canvas(60, 48)
    width = 40 // len(inks)
    for n, ink in enumerate(inks):
        x = 10 + n * (width + 1)
        c.rounded(x, 4, x + width, 42, 2, ink, darker(ink, 0.4))
        c.rect(x + 2, 6, x + width - 2, 9, lighter(ink, 0.5))
    c.rect(8, 42, 52, 46, PLASTIC)
    return c


def troubleshooting_picture():
    """The troubleshooting page: the device with a spanner over it."""
    c = Canvas(76, 64)
    device(c, panel_light=(240, 170, 0))
    c.line(50, 16, 66, 2, (110, 110, 120), 4)
    c.ellipse(48, 18, 6, 6, (110, 110, 120))
    c.ellipse(48, 18, 2.5, 2.5, GREEN)
    c.rect(46, 12, 50, 18, GREEN)
    return c


# ---------------------------------------------------------------------------
# The job status prompts: the banner paper and the sheets turned over for
# their second side.

def banner_feed():
    """The banner prompt's first picture: the joined banner sheets going
    into the device, folded where they join."""
    c = Canvas(76, 64)
    device(c, panel_light=(60, 190, 60))
    c.polygon([(14, 0), (46, 0), (44, 18), (16, 18)], PAPER)
    c.line(14, 0, 16, 18, PAPER_EDGE)
    c.line(46, 0, 44, 18, PAPER_EDGE)
    for y in (5, 11):
        for x in range(16, 45, 3):
            c.put(x, y, (110, 110, 110))
            c.put(x + 1, y, (110, 110, 110))
    c.rect(20, 13, 40, 16, (230, 110, 40))
    arrow_down(c, 56, 2, 18)
    return c


def banner_stack():
    """The banner prompt's second picture: the stack of joined sheets, the
    perforation between each, the free edge lifted off the top."""
    c = Canvas(76, 64)
    for n in range(5):
        y = 54 - n * 7
        c.polygon([(8, y), (58, y), (66, y + 7), (16, y + 7)], PAPER)
        c.line(8, y, 16, y + 7, PAPER_EDGE)
        c.line(58, y, 66, y + 7, PAPER_EDGE)
        c.line(16, y + 7, 66, y + 7, PAPER_EDGE)
        for x in range(10, 60, 3):
            c.put(x, y, (110, 110, 110))
    # The free edge, lifted.
    c.polygon([(8, 26), (58, 26), (50, 6), (14, 6)], PAPER)
    c.line(8, 26, 14, 6, PAPER_EDGE)
    c.line(58, 26, 50, 6, PAPER_EDGE)
    c.line(14, 6, 50, 6, PAPER_EDGE)
    c.rect(20, 12, 46, 16, (230, 110, 40))
    c.line(66, 22, 66, 8, BLUE, 2)
    c.polygon([(62, 9), (70, 9), (66, 3)], BLUE)
    return c


def flip(step, edge):
    """The manual two-sided prompts. Step 1: take the printed sheets from
    the output tray; step 2: put them back into the tray turned over the
    side ("long") or the top ("short") edge, printed side up."""
    c = Canvas(76, 64)
    if step == 1:
        slot = device(c)
        for n in range(3):
            sheet(c, 20 - n, slot + 4 + n * 2, 26, 10, slant=3)
        top = slot + 8
        c.rect(26, top + 2, 36, top + 7, INK_BLACK)
        # The edge they will turn over, orange.
        if edge == "long":
            c.line(44, top, 47, top + 10, (230, 110, 40), 2)
        else:
            c.line(18, top, 44, top, (230, 110, 40), 2)
        c.line(40, 58, 62, 58, BLUE, 2)
        c.polygon([(62, 54), (69, 58), (62, 62)], BLUE)
        return c
    # The sheets turned over their edge (marked orange), printed side up,
    # then down into the input tray.
    c.rounded(4, 48, 72, 62, 3, BODY, BODY_DARK)
    c.rect(12, 50, 52, 54, (150, 155, 165))
    c.frame(12, 50, 52, 54, BODY_DARK)
    c.rect(12, 6, 40, 40, PAPER)
    c.frame(12, 6, 40, 40, PAPER_EDGE)
    lines(c, 16, 11, 36, 30, (110, 110, 110), 4)
    c.rect(16, 32, 26, 37, INK_CYAN)
    if edge == "long":
        c.rect(38, 6, 41, 40, (230, 110, 40))
        centre, radius = (50, 23), (10, 15)
        arc = [(centre[0] + radius[0] * math.sin(math.pi * n / 12), centre[1] - radius[1] * math.cos(math.pi * n / 12))
               for n in range(13)]
    else:
        c.rect(12, 4, 40, 7, (230, 110, 40))
        centre, radius = (50, 22), (12, 14)
        arc = [(centre[0] + 6 - radius[0] * math.cos(math.pi * n / 12),
                centre[1] - radius[1] * math.sin(math.pi * n / 12)) for n in range(13)]
    for (x1, y1), (x2, y2) in zip(arc, arc[1:]):
        c.line(x1, y1, x2, y2, BLUE, 3)
    x, y = arc[-1]
    c.polygon([(x - 5, y - 2), (x + 5, y - 2), (x, y + 6)], BLUE)
    arrow_down(c, 62, 36, 52)
    return c


def low_ink_banner():
    """The low-ink warning's banner: the edition's band with the cartridges
    at the left, the colour one low."""
    c = header_band(420, 39, mark_at_right=False)
    paste(c, cartridge([INK_BLACK], 2), 8, 4, 26, 28)
    low = cartridge(COLOUR, 2)
    low.rect(15, 26, 45, 38, WHITE)
    paste(c, low, 36, 4, 26, 28)
    mark(c, 66, 10, (240, 150, 0))
    return c


# ---------------------------------------------------------------------------

def utility():
    """pnqtxkub: the utility window's pages, its wizards and the
    post-install pages."""
    save = lambda picture, number, group="utility": picture.save(out(group, "%s-%d.bmp" % (group, number)))
    # The tabs: normal, hover and pressed by page (home, features,
    # troubleshooting, ink, contact, advanced), each at its tab's width.
    # The pressed Home face is also the picture the skinned windows take
    # their palette from: its colour table carries the skin's colours.
    tabs = ((75, (6008, 6007, 6025)), (75, (6011, 6010, 6009)), (81, (6016, 6013, 6012)), (60, (6019, 6018, 6017)),
            (75, (6022, 6021, 6020)), (75, (6006, 6024, 6023)))
    for width, faces in tabs:
        for number, state in zip(faces, ("raised", "lit", "lowered")):
            path = out("utility", "utility-%d.bmp" % number)
            tab_face(width, state).save(path, skin_colours() if number == 6025 else ())
    # Push buttons, normal and pressed: the pages' footers (6331), the
    # dialogs' (6067) and the cancel buttons (6159) plain; the post-install
    # pages' forward (6119), finish (6116) and offer (8026) steps, the way
    # back (6114) and the test page (6123); the greyed steps (6117, 6121).
    for kind, normal, pressed in (("plain", 6331, 6332), ("plain", 6067, 6068), ("plain", 6159, 6160),
                                  ("forward", 6119, 6118), ("forward", 6116, 6115), ("forward", 8026, 8027),
                                  ("back", 6114, 6113), ("plain", 6123, 6122)):
        save(push_face(kind, False), normal)
        save(push_face(kind, True), pressed)
    for number in (6117, 6121):
        save(push_face("greyed", False), number)
    # Headers of the wizard pages, the reorder dialog and the post-install.
    # 6345 heads the cartridge check's pages and also fills a square corner
    # of the paper-feed help and the utility sheets: only bands, which
    # stretch to either.
    save(header_band(450, 36, mark_at_right=False), 6345)
    save(header_band(450, 36), 6074)
    save(header_band(450, 36), 6188)
    # The post-install pages write their step names across their header.
    save(header_band(480, 33, mark_at_right=False), 6103)
    # Step bars by the step lit; the band alone for the reminder.
    for number, current in ((6107, 0), (6106, 1), (6104, 2), (6111, 3), (8047, 4), (8037, None)):
        save(step_bar(current), number, "postinstall")
    save(rule_band(), 6225, "postinstall")
    save(ink_band(66, 24), 6344)
    # The edition's mark in the corners.
    for number, (w, h) in {6155: (60, 48), 6187: (24, 24), 8021: (48, 26), 8056: (45, 48)}.items():
        save(mark_icon(w, h), number)
    # Link icons: the web and program links, the ink-tank page's task links,
    # the help links and the job status options' link.
    save(link_icon(draw_shortcut, False), 6069)
    # The ink-tank page's links share their pictures two by two (install and
    # the ink system, test page and help, align and order): a drop of one
    # ink each rather than one task's picture.
    for normal, lit, ink in ((6049, 6043, INK_BLACK), (6044, 6045, INK_CYAN), (6046, 6047, INK_MAGENTA),
                             (6048, 6040, INK_YELLOW)):
        save(link_icon(lambda c, ink=ink: draw_drop(c, ink), False), normal)
        save(link_icon(lambda c, ink=ink: draw_drop(c, ink), True), lit)
    save(link_icon(draw_help, False), 8044)
    save(link_icon(draw_help, True), 8043)
    save(link_icon(draw_progress, False), 8036)
    save(help_face(False), 6030)
    save(help_face(True), 6029)
    # Section and feature icons, the problem sign and the new-cartridge mark.
    save(supplies_order(), 6027)
    save(globe(), 6026)
    save(feature_print(), 8039)
    save(feature_scan(), 8040)
    save(feature_software(), 8041)
    save(warning_sign(), 6410, "wizards")
    save(new_mark(), 6263, "wizards")
    # The ink-tank page's pictures.
    save(ink_tanks_picture(), 6015)
    save(device_with_mark((60, 130, 230), "+", (60, 190, 60)), 6041)
    save(print_head(), 6042)
    save(tank([INK_BLACK]), 6073)
    save(tank(COLOUR), 6072)
    save(tank([INK_BLACK, INK_CYAN, INK_MAGENTA, INK_YELLOW]), 6071)
    save(troubleshooting_picture(), 8042)
    save(device_with_mark((240, 150, 0), "!", (240, 170, 0)), 6411)
    # Alignment and cleaning by the cartridges in the carriage.
    save(alignment_printing(), 6083, "wizards")
    save(alignment_values(), 6087, "wizards")
    save(alignment_values(vertical=True), 6161, "wizards")
    save(alignment_page(), 6234, "wizards")
    save(disabled_face(), 6364, "wizards")
    carriers = {6387: ("colour", "black"), 8035: ("colour", "photo"), 6388: (None, "black"), 6389: ("colour", None),
                6366: ("colour", "photo"), 6368: (None, "black"), 6367: ("colour", None), 6244: ("colour", "photo"),
                6381: ("colour", "black")}
    for number, (first, second) in carriers.items():
        save(carrier(first, second), number, "wizards")
    cleaning = {6359: ("colour", "black", False), 6415: ("colour", "photo", False), 6356: (None, "black", False),
                6358: ("colour", None, False), 6357: ("black", None, True), 6360: ("colour", None, True)}
    for number, (first, second, single) in cleaning.items():
        save(carrier(first, second, single=single, clean=True), number, "wizards")
    save(cleaning_intro(), 6075, "wizards")
    save(carrier(None, None, tanks=True, single=True), 6105, "postinstall")
    save(paper_rollers(), 6157, "wizards")
    save(paper_rollers(power=True), 8045, "wizards")
    save(verification_side(), 6414, "wizards")
    save(verification_picture(), 8022, "wizards")
    save(holder_instruction(), 6277, "wizards")
    # Post-install: the last page, registration, the desktop previews.
    save(congratulations(), 6186, "postinstall")
    save(registration(), 8038, "postinstall")
    save(registration(online=True), 8103, "postinstall")
    save(registration(corner_free=True), 8055)
    save(desktop([]), 6108, "postinstall")
    save(desktop([centre_icon()]), 8048, "postinstall")
    save(icon_preview(utility_icon()), 6224, "postinstall")
    save(icon_preview(photo_icon()), 6223, "postinstall")


def jobstatus():
    """pnqtjswb: the prompts' banners and pictures, the cancel panel's."""
    save = lambda picture, number: picture.save(out("jobstatus", "jobstatus-%d.bmp" % number))
    save(header_band(390, 45), 2055)
    save(header_band(390, 45), 2104)
    save(banner_feed(), 2061)
    save(banner_stack(), 2062)
    save(flip(1, "long"), 2060)
    save(flip(2, "long"), 2058)
    save(flip(1, "short"), 2059)
    save(flip(2, "short"), 2057)
    save(cancel_picture(), 2080)


def alert_frame():
    """pnqtpswb: the frame the alert windows share. The banner (5001) heads
    each window with the edition's band and mark; most windows build their
    palette from it, so its colour table carries the skin's colours. The
    corner (5002) is the mark alone, for the banner's top right. The band
    at the foot tells the kind of alert: 5009 a step for the person to take
    (paper, covers, the connection) in orange, 5010 the inks, 5011 an error
    of the device in red. The buttons: the closing or cancelling one
    (5013, pressed 5000; one window takes its palette from 5013 too) plain,
    the answer that goes on (5015, pressed 5014) orange."""
    save = lambda picture, number, palette=(): picture.save(out("alerts", "alert-%d.bmp" % number), palette)
    save(header_band(420, 39), 5001, skin_colours())
    corner = Canvas(24, 26)
    corner.rounded(0, 0, 24, 26, 4, NAVY)
    paste(corner, mark_icon(20, 18), 2, 4)
    save(corner, 5002)
    for number, colour in ((5009, ORANGE), (5011, RED)):
        foot = Canvas(420, 7)
        foot.rect(0, 0, 420, 7, colour)
        foot.rect(0, 0, 420, 2, lighter(colour, 0.45))
        foot.rect(0, 6, 420, 7, darker(colour, 0.3))
        save(foot, number)
    save(ink_band(420, 7), 5010)
    save(push_face("plain", False), 5013, skin_colours())
    save(push_face("plain", True), 5000)
    save(push_face("forward", False), 5015)
    save(push_face("forward", True), 5014)


def round_face(fill, symbol, down, size=24):
    """A round button of the alert windows: a lit face with a darker rim
    and a white symbol; pressed, darker, lit from below and the symbol a
    pixel lower."""
    c = Canvas(size, size)
    if down:
        fill = darker(fill, 0.18)
    middle = size / 2
    c.ellipse(middle, middle, middle - 0.5, middle - 0.5, fill, darker(fill, 0.45), thickness=1.2)
    shine = (middle + 5) if down else (middle - 5)
    c.ellipse(middle, shine, middle - 6, 3, lighter(fill, 0.35))
    symbol(c, 1 if down else 0)
    return c


def question_symbol(c, d):
    """Help: a question mark."""
    c.text(9, 6 + d, "?", WHITE, scale=2)


def onward_symbol(c, d):
    """A further topic or a page to go to: an arrow pointing on."""
    c.rect(6, 11 + d, 13, 14 + d, WHITE)
    c.polygon([(12, 6 + d), (19, 12.5 + d), (12, 19 + d)], WHITE)


def both_ways_symbol(c, d):
    """Two-way communication: one arrow out over one coming back."""
    c.rect(6, 7 + d, 14, 9 + d, WHITE)
    c.polygon([(13, 4 + d), (18, 8 + d), (13, 12 + d)], WHITE)
    c.rect(10, 15 + d, 18, 17 + d, WHITE)
    c.polygon([(11, 12 + d), (6, 16 + d), (11, 20 + d)], WHITE)


def alert_round_buttons():
    """pnqtpswb: the alert windows' round buttons, up and pressed. Help
    (5004, pressed 5003) in blue with a question mark; the second help or
    link (5017, pressed 5018: banner paper, the cable, ordering ink) in
    teal with an arrow pointing on; the offer to change the two-way
    communication (5019, pressed 5016) in the skin's navy with an arrow
    each way."""
    faces = ((5004, 5003, (60, 130, 215), question_symbol), (5017, 5018, (20, 150, 140), onward_symbol),
             (5019, 5016, (60, 80, 160), both_ways_symbol))
    for up, pressed, fill, symbol in faces:
        round_face(fill, symbol, False).save(out("alerts", "alert-%d.bmp" % up))
        round_face(fill, symbol, True).save(out("alerts", "alert-%d.bmp" % pressed))


def low_ink():
    """pnqtpswb: the low-ink warning's banner and its alert sign."""
    low_ink_banner().save(out("alerts", "alert-5093.bmp"))
    low_ink_alert().save(out("alerts", "alert-5098.bmp"))
