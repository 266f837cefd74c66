// Colour forms of the engine: the drawing module's pixels are 0x00RRGGBB,
// the driver interface's RGB colours 0x00BBGGRR. Internal to the engine.
#pragma once

#include "platform/gdi/engine/ddi.h"

#include <cstdint>

namespace platform::gdi::engine {

std::uint32_t bgrToPixel(ULONG color);
ULONG pixelToBgr(std::uint32_t pixel);

}  // namespace platform::gdi::engine
