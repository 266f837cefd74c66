#!/usr/bin/env python3
"""Writes the picture of the file view's folder pane (BMP file, pure green
see-through), the size of its button: 2241, the close button (a cross on
the center's round face) in every state. Run again after changing the
drawing; --help says this and changes nothing."""
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui", "pictures"))
from canvas import GREEN, WHITE, Canvas, take_no_options  # noqa: E402

take_no_options(__doc__)

LINK = (0x62, 0x7A, 0xB6)  # the center's frame and link colour 0xB67A62

# The button: 16 x 14 dialog units at 1.5 x 1.625 pixels a unit.
WIDTH, HEIGHT = 24, 23

close = Canvas(WIDTH, HEIGHT, GREEN)
close.rounded(0, 0, WIDTH, HEIGHT, 4, WHITE, LINK)
close.line(7, 7, 17, 16, LINK, 2)
close.line(17, 7, 7, 16, LINK, 2)
close.save(os.path.join(HERE, "folder-pane-close-2241.bmp"))
