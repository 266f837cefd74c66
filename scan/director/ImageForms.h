// Pages in the forms the writers take.
#pragma once

#include "platform/gdi/gdi.h"

namespace scan {

// The colour of pixel x of a stored row (any depth we read), 0x00RRGGBB.
DWORD pixelOf(const platform::DibImage& image, const BYTE* row, int x);
// The image at 24 bits.
platform::DibImage rgb24Of(const platform::DibImage& image);
// Whether every colour of the table is a grey (1, 4 and 8 bits).
bool hasGreyTable(const platform::DibImage& image);
// What a JPEG holds: 8-bit grey for images of a grey table, 24 bits else.
platform::DibImage jpegReady(const platform::DibImage& image);
// The image's resolution in dots per inch, `fallback` when it gives none.
double resolutionX(const platform::DibImage& image, double fallback);
double resolutionY(const platform::DibImage& image, double fallback);
// A scan without a stated resolution is taken at the scan record's default.
inline constexpr double kDefaultDpi = 150.0;

}  // namespace scan
