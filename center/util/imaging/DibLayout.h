// Where the rows of a packed DIB start and whether the block holds them:
// after biSize bytes of header, the colour table (biClrUsed entries, or
// all of the depth's when 0) and, for BI_BITFIELDS with a 40-byte header,
// the three masks. Shared by everything here that draws a packed DIB.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstddef>
#include <limits>

struct DibLayout {
  std::size_t bitsOffset = 0;  // from the header's first byte
  std::size_t imageBytes = 0;  // the rows, |biHeight| x row bytes
};

// False for a header that no drawing call can take (short header, width or
// height 0 or negative width, unknown depth) or a block of `blockBytes`
// (0: not known) too small for the header, table and rows.
bool readDibLayout(const BITMAPINFOHEADER& header, std::size_t blockBytes, DibLayout& layout);
