// Small pictures for the center's tests: 24-bit packed DIBs in global
// memory blocks (as the imaging toolkit hands them), and BMP files of them.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

#include <string>
#include <vector>

namespace center::testing {

// A bottom-up 24-bit DIB whose pixel (x, y from the top) has the colour
// x * 16, y * 16, 128 (blue, green, red), `dpi` dots per inch (0: none), in
// a movable global block for the caller to free.
HGLOBAL makeDib(int width, int height, int dpi);
// The bytes of a DIB block.
std::vector<BYTE> dibBytes(HGLOBAL dib);
int dibWidth(HGLOBAL dib);
int dibHeight(HGLOBAL dib);
// The pixel (x, y from the top) as 0xRRGGBB.
DWORD dibPixel(HGLOBAL dib, int x, int y);

// A BMP file: the file header and the DIB's bytes.
bool writeBmp(const std::string& path, HGLOBAL dib);
// The DIB of a BMP file in a new movable block, or null.
HGLOBAL readBmp(const std::string& path);

}  // namespace center::testing
