// The engine's surfaces and palettes. Internal to the engine module.
#pragma once

#include "platform/gdi/engine/ddi.h"

#include <memory>
#include <vector>

namespace platform::gdi::engine {

struct Surface {
  SURFOBJ object{};
  std::vector<BYTE> memory;  // the bits the engine owns
  FLONG hooks = 0;
  bool banding = false;
  int locks = 0;
};

// The surface of a handle, or null.
Surface* findSurface(HSURF handle);
// Bytes of one row of `width` pixels in `format`, padded to 4 bytes; 0 for
// an unknown format.
std::size_t formatRowBytes(ULONG format, LONG width);

}  // namespace platform::gdi::engine
