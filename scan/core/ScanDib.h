// The scan's rows as images: a part of the scan (rows and columns) as an
// image of the scan's depth, and as a packed DIB in a global memory block
// (scan/director/PackedDib.h). The device's rows come top first: red,
// green, blue bytes, grey bytes, or one bit a pixel with a set bit black;
// the images hold the scan's resolution.
#pragma once

#include "platform/gdi/gdi.h"
#include "scan/core/DeviceScan.h"

namespace scan {

// Rows [top, top + rows) and columns [left, left + columns) of the scan:
// SC_OK, or SC_ERROR_IMAGE_BOUND when the image cannot be had.
int scanImage(const DeviceScan& scan, long long top, long long rows, long long left, long long columns,
              platform::DibImage& image);

// Rows [first, first + count) of the whole width as a new movable block,
// or null (`code` the failure).
HGLOBAL makeScanDib(const DeviceScan& scan, long long first, long long count, int& code);

}  // namespace scan
