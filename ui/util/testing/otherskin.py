#!/usr/bin/env python3
"""Writes the test resource library's other skin picture otherskin.bmp from
the test skin skin.bmp beside it: the same size, colour table and header,
its top right quarter see-through (pure green, the table's first colour) as
well, so that only its pixels tell the two apart. Run again after changing
skin.bmp; --help says this and changes nothing."""
import os
import struct
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "pictures"))
from canvas import take_no_options  # noqa: E402

take_no_options(__doc__)

with open(os.path.join(HERE, "skin.bmp"), "rb") as source:
    picture = bytearray(source.read())
offset = struct.unpack_from("<I", picture, 10)[0]
width, height = struct.unpack_from("<ii", picture, 18)
assert struct.unpack_from("<H", picture, 28)[0] == 8, "skin.bmp is an 8-bit picture"
stride = (width + 3) & ~3
SEE_THROUGH = 0
# Rows are stored bottom up: the top half is the last `height // 2` rows.
for row in range(height - height // 2, height):
    start = offset + row * stride + width // 2
    picture[start:start + width - width // 2] = bytes([SEE_THROUGH]) * (width - width // 2)
with open(os.path.join(HERE, "otherskin.bmp"), "wb") as out:
    out.write(picture)
