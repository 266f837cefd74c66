// Pictures cross the scan side's libraries as packed DIBs in global memory
// blocks: the 40-byte header, the colour table, the rows. These helpers
// read such a block into an image and make one from an image; the scan
// core, the data director and the imaging toolkit share them.
//
// A block comes from a caller or a device: every size in its header is
// checked against the block's own size and against the image bound
// (platform::ImageByteLimit(), width x height x depth) before anything is
// allocated, in 64-bit arithmetic.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

namespace scan {

// 0, or: ERROR_INVALID_HANDLE for a null or unknown block;
// ERROR_INVALID_DATA for a header that is no DIB of ours (biSize < 40,
// width < 1, height 0, planes other than 1, a depth other than 1, 4, 8, 24
// or 32, more colours than the depth holds) or rows that do not fit in the
// block; ERROR_NOT_SUPPORTED for compressed rows; ERROR_NOT_ENOUGH_MEMORY
// past the bound. A top-down DIB comes back bottom-up.
DWORD readPackedDib(HGLOBAL block, platform::DibImage& image);

// A new movable block holding the image (bottom-up, biSizeImage set), or
// null with ERROR_INVALID_PARAMETER for an inconsistent image and
// ERROR_NOT_ENOUGH_MEMORY when the block cannot be had.
HGLOBAL makePackedDib(const platform::DibImage& image);

// Whether an image of that size fits the bound (ERROR_NOT_ENOUGH_MEMORY
// when not, ERROR_INVALID_DATA for a size below one pixel).
DWORD checkImageSize(long long width, long long height, int bitCount);

// A fresh bottom-up image with zeroed rows: 1, 4 or 8 bits get a grey
// ramp (1 bit: black, white), 24 and 32 none. Fails as checkImageSize.
DWORD makeImage(long long width, long long height, int bitCount, platform::DibImage& image);

// Dots per inch of the header's pixels per metre (0 when not given).
int dotsPerInch(LONG pixelsPerMeter);
LONG pixelsPerMeter(int dotsPerInch);

}  // namespace scan
