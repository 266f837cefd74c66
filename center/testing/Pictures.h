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
// A photo of width x height pixels at `dpi` for pictures a person looks
// at: red to blue from left to right, dark to light from top to bottom, in
// a black frame of two pixels.
HGLOBAL makePhotoDib(int width, int height, int dpi);
// The glass as a preview shows it, 8.5 x 11.7 inches at `dpi`: white, with
// makePhotoDib's photo of 4 x 3 inches at (1, 1) inches.
HGLOBAL makeGlassDib(int dpi);
// The bytes of a DIB block.
std::vector<BYTE> dibBytes(HGLOBAL dib);
int dibWidth(HGLOBAL dib);
int dibHeight(HGLOBAL dib);
// The pixel (x, y from the top) as 0xRRGGBB.
DWORD dibPixel(HGLOBAL dib, int x, int y);

// With PNQT_GALLERY set, keeps the bitmap there as "<name>.png" for a
// person to look at; false when it was to be kept and could not be.
bool keepForGallery(HBITMAP bitmap, const std::string& name);

// A photo-like picture for pictures a person looks at: sky over hills
// with a sun, and a red mark in its top-left corner so that a turn shows;
// `dpi` 0 gives no resolution.
platform::DibImage scenePicture(int width, int height, int dpi);
// Writes it to a file of the root in `format` (its folder made first).
bool writePicture(const std::string& path, int width, int height, int dpi,
                  platform::ImageFormat format = platform::ImageFormat::Bmp);

// A BMP file: the file header and the DIB's bytes.
bool writeBmp(const std::string& path, HGLOBAL dib);
// The DIB of a BMP file in a new movable block, or null.
HGLOBAL readBmp(const std::string& path);

}  // namespace center::testing
