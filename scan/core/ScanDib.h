// The scan's rows as a packed DIB in a global memory block: the 40-byte
// header with the scan's resolution, the colour table (1 bit: black,
// white; 8 bits: the grey ramp), the rows bottom-up, padded to four bytes.
// The device's rows come top first: red, green, blue bytes, grey bytes, or
// one bit a pixel with a set bit black.
#pragma once

#include "scan/core/DeviceScan.h"

namespace scan {

// Rows [first, first + count) of the scan as a new movable block, or null
// (`code` SC_ERROR_PHYSICAL_MEMORY) when the block cannot be had.
HGLOBAL makeScanDib(const DeviceScan& scan, long long first, long long count, int& code);

}  // namespace scan
