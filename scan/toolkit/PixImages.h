// Images between the scan side's DIBs and Leptonica's pictures.
#pragma once

#include "platform/gdi/gdi.h"

#include <leptonica/allheaders.h>

#include <memory>

namespace scan::toolkit {

struct PixDeleter {
  void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using Pix = std::unique_ptr<PIX, PixDeleter>;

struct BoxesDeleter {
  void operator()(BOXA* boxes) const { boxaDestroy(&boxes); }
};
using Boxes = std::unique_ptr<BOXA, BoxesDeleter>;

// 1 bit (black 1) for two-colour images of a grey table, 8 bits for grey
// images, 32 bits (RGB) for the others; the resolution kept. Null when the
// memory cannot be had.
Pix pixFromDib(const platform::DibImage& image);
// 1 bit (black, white table), 8 bits grey, 24 bits; other depths are
// converted first. The resolution kept. False when the picture cannot be
// converted or exceeds the image bound.
bool dibFromPix(PIX* pix, platform::DibImage& image);
// The picture as 8-bit grey (luminance), whatever its depth.
Pix greyOf(PIX* pix);

}  // namespace scan::toolkit
