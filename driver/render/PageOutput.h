// Page and band output of the direct rendering: the document, page and
// band calls of the engine, and the conversion of each finished band of the
// banding bitmap into 24-bit printer lines for the print-engine gate.
#pragma once

#include "driver/render/Device.h"

namespace driver {

BOOL DirectStartDoc(DEVICE& device, SURFOBJ* surface, LPWSTR documentName, DWORD jobId);
BOOL DirectStartPage(DEVICE& device, SURFOBJ* surface);
BOOL DirectSendPage(DEVICE& device, SURFOBJ* surface);
BOOL DirectEndDoc(DEVICE& device, SURFOBJ* surface, FLONG flags);
BOOL DirectStartBanding(DEVICE& device, SURFOBJ* surface, POINTL* origin);
BOOL DirectNextBand(DEVICE& device, SURFOBJ* surface, POINTL* origin);

// Converts the band just drawn; false when the job was cancelled meanwhile.
bool ProcessBand(DEVICE& device, SURFOBJ* surface);
bool dump(DEVICE& device, SURFOBJ* surface);
bool landump(DEVICE& device, SURFOBJ* surface);

}  // namespace driver
