#!/usr/bin/env python3
"""Writes the pictures of the center's scan preview page (BMP files, pure
green see-through), each stretched to its control: 2270, the flatbed seen
from above with its glass, and 4011 the same with the memory warning's
orange rim; 168, the scanner with the document feeder's page slot, and 4012
with the warning rim; 4014, the glass with the marks of photos laid on it;
2085, the busy picture (the scan light moving down the glass); 4008 and
4009, the warning button normal and pressed. The glass of the bed pictures
lies where the page's preview control lies on them. Run again after
changing a drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import BLACK, GREEN, WHITE, Canvas, darker, lighter, take_no_options  # noqa: E402

take_no_options(__doc__)

BODY = (205, 208, 214)
GLASS = (232, 238, 246)
LINK = (0x62, 0x7A, 0xB6)  # the center's frame and link colour 0xB67A62
ORANGE = (240, 130, 20)
YELLOW = (250, 205, 40)

# The bed pictures: 200 x 206 dialog units at 1.5 x 1.625 pixels a unit.
WIDTH, HEIGHT = 300, 335
# The glass (flatbed place 1002) and the feeder's page (place 1003), in
# picture pixels.
FLATBED = (37, 16, 262, 318)
FEEDER = (55, 16, 244, 318)


def bed(glass, warn=False, feeder=False):
    picture = Canvas(WIDTH, HEIGHT, GREEN)
    picture.rounded(4, 2, WIDTH - 4, HEIGHT - 2, 10, BODY, darker(BODY, 0.25), 2)
    left, top, right, bottom = glass
    if feeder:
        # The feeder's tray above and below the page slot.
        picture.rect(left - 14, top - 8, right + 14, top - 2, darker(BODY, 0.15))
        picture.rect(left - 14, bottom + 2, right + 14, bottom + 8, darker(BODY, 0.15))
        for x in (left - 10, right + 6):
            picture.rect(x, top + 20, x + 4, bottom - 20, darker(BODY, 0.3))
    rim = ORANGE if warn else darker(BODY, 0.35)
    picture.rect(left - 4, top - 4, right + 4, bottom + 4, rim)
    picture.rect(left, top, right, bottom, GLASS)
    # The corner where an original is laid.
    picture.polygon([(left, top), (left + 16, top), (left, top + 16)], LINK)
    if warn:
        picture.frame(left - 8, top - 8, right + 8, bottom + 8, lighter(ORANGE, 0.4), 2)
    return picture


bed(FLATBED).save(os.path.join(HERE, "preview-bed-2270.bmp"))
bed(FLATBED, warn=True).save(os.path.join(HERE, "preview-bed-warn-4011.bmp"))
bed(FEEDER, feeder=True).save(os.path.join(HERE, "preview-feeder-168.bmp"))
bed(FEEDER, warn=True, feeder=True).save(os.path.join(HERE, "preview-feeder-warn-4012.bmp"))

photos = bed(FLATBED)
left, top, right, bottom = FLATBED
for x, y, w, h in ((20, 20, 80, 60), (120, 30, 70, 90), (30, 150, 90, 70), (140, 170, 60, 80)):
    photos.frame(left + x, top + y, left + x + w, top + y + h, LINK, 2)
    photos.hatch(left + x + 2, top + y + 2, left + x + w - 2, top + y + h - 2, lighter(LINK, 0.5), 6)
photos.save(os.path.join(HERE, "preview-photos-4014.bmp"))

busy = Canvas(75, 48, GREEN)
busy.rounded(0, 0, 75, 48, 6, WHITE, lighter(LINK, 0.3))
busy.rect(8, 8, 67, 40, GLASS)
for n, shade in enumerate((0.8, 0.6, 0.3, 0.0)):
    busy.rect(8, 14 + n * 4, 67, 17 + n * 4, lighter(LINK, shade))
busy.polygon([(31, 30), (44, 30), (37.5, 38)], LINK)
busy.save(os.path.join(HERE, "preview-busy-2085.bmp"))


def warning(fill, mark):
    face = Canvas(30, 29, GREEN)
    face.polygon([(15, 1), (29, 27), (1, 27)], darker(fill, 0.3))
    face.polygon([(15, 4), (26, 25), (4, 25)], fill)
    face.rect(14, 10, 17, 19, mark)
    face.rect(14, 21, 17, 24, mark)
    return face


warning(YELLOW, BLACK).save(os.path.join(HERE, "preview-warning-4008.bmp"))
warning(darker(YELLOW, 0.2), BLACK).save(os.path.join(HERE, "preview-warning-4009.bmp"))
