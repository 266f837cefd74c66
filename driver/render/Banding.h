// The banding surface and its band memory: the band layout for an amount of
// memory, the search for the largest band the machine allows, and the work
// buffers of the band conversion, each sized from its format.
#pragma once

#include "driver/render/Device.h"

#include <string>

namespace driver {

// Bytes of one bitmap line of n pixels: one bit a pixel rounded up to 32
// pixels, or three bytes a pixel rounded up to groups of four pixels.
DWORD LineSize(DWORD pixels, bool oneBit);

struct BandLayout {
  LONG width = 0;   // of the band bitmap
  LONG height = 0;
  WORD cyBand = 0;  // rows (portrait) or columns (landscape) of a band
  WORD cBands = 0;
  bool valid = false;  // the memory holds at least one line (one column)
};
BandLayout LayoutForMemory(const DEVICE& device, unsigned long long memory);

// The memory budget's search: the largest amount whose band bitmap can be
// made; 0 when none can.
unsigned long long DetermineBandMemory(const DEVICE& device, DWORD& failure);

// The failure codes of the surface set-up.
inline constexpr DWORD kFailResultBuffer = 0xE0010001;
inline constexpr DWORD kFailErrorDiffusionBuffer = 0xE0010002;
inline constexpr DWORD kFailLandscapeBuffer = 0xE0010003;
inline constexpr DWORD kFailHighResBuffer = 0xE0010004;
inline constexpr DWORD kFailNoMemory = 0xE0010005;
inline constexpr DWORD kFailDetermination = 0xE00101FF;
inline constexpr DWORD kFailCreateBitmap = 0xE0010200;
inline constexpr DWORD kFailAssociate = 0xE0010201;
inline constexpr DWORD kFailLock = 0xE0010202;
inline constexpr DWORD kFailDeviceSurface = 0xE0010204;

// The text of the last surface set-up failure of the process.
std::string LastSurfaceFailure();

HSURF DrvEnableSurfaceImpl(DEVICE& device);
void DrvDisableSurfaceImpl(DEVICE& device);

// The size of the 24-bit line the band conversion builds for one page line
// (the band bitmap's width in portrait, its height in landscape).
DWORD PageLinePixels(const DEVICE& device);

}  // namespace driver
