// Surfaces, palettes and modules of the engine's services. Handles are the
// addresses of the engine's records, checked against the table of live ones
// so that a stale or made-up handle is refused instead of followed.
#include "platform/gdi/engine/Surfaces.h"

#include "platform/modules/modules.h"
#include "platform/resources/resources.h"

#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <string>

namespace platform::gdi::engine {
namespace {

// Creates, looks up and destroys the surfaces and palettes a printer driver asks for, and loads
// modules on its behalf. A new surface enters the set of live ones through add, which turns the
// record's own address into its handle; later calls by handle check that set before they touch the
// record. Deletion takes the entry out of the set first and frees the record afterwards. One mutex
// guards both sets, but only while they are searched or changed, not while a record's fields are
// used.
std::mutex tableLock;
// The set is allocated on first use and never freed, so it still exists if static destructors
// delete surfaces at exit.
std::set<Surface*>& surfaces() {
  static auto* table = new std::set<Surface*>;
  return *table;
}

struct EnginePalette {
  ULONG mode = 0;
  std::vector<ULONG> entries;
};
std::set<EnginePalette*>& palettes() {
  static auto* table = new std::set<EnginePalette*>;
  return *table;
}

// 0 stands for an unknown format; both functions that create surfaces refuse on it.
ULONG bitsOf(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
  }
}

Surface* add(std::unique_ptr<Surface> surface) {
  Surface* raw = surface.release();
  // EngUnlockSurface finds the surface again through this field, so it must be set before the
  // object is handed out.
  raw->object.hsurf = reinterpret_cast<HSURF>(raw);
  std::lock_guard<std::mutex> guard(tableLock);
  surfaces().insert(raw);
  return raw;
}

}  // namespace

Surface* findSurface(HSURF handle) {
  // The cast pointer serves only as a search key; nothing is read through it here.
  auto* surface = reinterpret_cast<Surface*>(handle);
  std::lock_guard<std::mutex> guard(tableLock);
  return surfaces().count(surface) ? surface : nullptr;
}

std::size_t formatRowBytes(ULONG format, LONG width) {
  const ULONG bits = bitsOf(format);
  if (!bits || width <= 0) return 0;
  // Rounds up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 units,
  // 32 bytes.
  return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

}  // namespace platform::gdi::engine

using namespace platform::gdi::engine;

HBITMAP EngCreateBitmap(SIZEL size, LONG lineBytes, ULONG format, FLONG flags, PVOID bits) {
  const std::size_t row = formatRowBytes(format, size.cx);
  if (size.cx <= 0 || size.cy <= 0 || row == 0 || (lineBytes != 0 && static_cast<std::size_t>(std::abs(lineBytes)) < row)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only the magnitude of lineBytes counts; the row direction comes from BMF_TOPDOWN alone.
  const std::size_t stride = lineBytes ? static_cast<std::size_t>(std::abs(lineBytes)) : row;
  // Dividing first keeps the product in the second test from wrapping; that test keeps the size
  // within the 32-bit cjBits.
  if (stride > std::numeric_limits<std::size_t>::max() / static_cast<std::size_t>(size.cy) ||
      stride * static_cast<std::size_t>(size.cy) > 0xFFFFFFFFu) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto surface = std::make_unique<Surface>();
  const std::size_t bytes = stride * static_cast<std::size_t>(size.cy);
  BYTE* memory = static_cast<BYTE*>(bits);
  // A caller's buffer is used in place and leaves surface->memory empty, so deleting the surface
  // does not free it.
  if (!memory) {
    try {
      surface->memory.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    memory = surface->memory.data();
  }
  SURFOBJ& object = surface->object;
  object.sizlBitmap = size;
  object.cjBits = static_cast<ULONG>(bytes);
  object.pvBits = memory;
  object.iBitmapFormat = format;
  object.iType = STYPE_BITMAP;
  object.fjBitmap = static_cast<USHORT>(flags & BMF_TOPDOWN);
  if (flags & BMF_TOPDOWN) {
    object.pvScan0 = memory;
    object.lDelta = static_cast<LONG>(stride);
  } else {
    // Bottom-up bitmaps keep their top row last in memory and step backwards: with 4 rows of 32
    // bytes pvScan0 lies at offset 96 and lDelta is -32.
    object.pvScan0 = memory + bytes - stride;
    object.lDelta = -static_cast<LONG>(stride);
  }
  return reinterpret_cast<HBITMAP>(add(std::move(surface)));
}

HSURF EngCreateDeviceSurface(DHSURF device, SIZEL size, ULONG compatibleFormat) {
  if (size.cx <= 0 || size.cy <= 0 || !bitsOf(compatibleFormat)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // pvBits, pvScan0 and lDelta keep their zeros, since the engine holds no pixels for a device
  // surface.
  auto surface = std::make_unique<Surface>();
  surface->object.dhsurf = device;
  surface->object.sizlBitmap = size;
  surface->object.iBitmapFormat = compatibleFormat;
  surface->object.iType = STYPE_DEVICE;
  return add(std::move(surface))->object.hsurf;
}

BOOL EngAssociateSurface(HSURF handle, HDEV device, FLONG hooks) {
  Surface* surface = findSurface(handle);
  if (!surface) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  surface->object.hdev = device;
  surface->hooks = hooks;
  return TRUE;
}

SURFOBJ* EngLockSurface(HSURF handle) {
  Surface* surface = findSurface(handle);
  if (!surface) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++surface->locks;
  return &surface->object;
}

void EngUnlockSurface(SURFOBJ* object) {
  if (!object) return;
  if (Surface* surface = findSurface(object->hsurf)) --surface->locks;
}

BOOL EngDeleteSurface(HSURF handle) {
  auto* surface = reinterpret_cast<Surface*>(handle);
  {
    std::lock_guard<std::mutex> guard(tableLock);
    // Erasing under the lock lets exactly one of several competing deletes succeed, and only that
    // one goes on to free the record.
    if (!surfaces().erase(surface)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  delete surface;
  return TRUE;
}

BOOL EngMarkBandingSurface(HSURF handle) {
  Surface* surface = findSurface(handle);
  if (!surface) return FALSE;
  surface->banding = true;
  return TRUE;
}

HPALETTE EngCreatePalette(ULONG mode, ULONG colors, ULONG* entries, FLONG, FLONG, FLONG) {
  if (mode != PAL_INDEXED && mode != PAL_RGB && mode != 2 /* bitfields */ && mode != 0x10 /* BGR */) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* palette = new EnginePalette;
  palette->mode = mode;
  // Only an indexed palette copies its colours; the other modes record nothing but the mode.
  if (mode == PAL_INDEXED && entries) palette->entries.assign(entries, entries + colors);
  std::lock_guard<std::mutex> guard(tableLock);
  palettes().insert(palette);
  return reinterpret_cast<HPALETTE>(palette);
}

BOOL EngDeletePalette(HPALETTE handle) {
  auto* palette = reinterpret_cast<EnginePalette*>(handle);
  {
    std::lock_guard<std::mutex> guard(tableLock);
    if (!palettes().erase(palette)) return FALSE;
  }
  delete palette;
  return TRUE;
}

HANDLE EngLoadModule(LPWSTR path) {
  if (!path) return nullptr;
  return LoadLibraryA(platform::resources::toAnsi(path).c_str());
}

void EngFreeModule(HANDLE module) {
  if (module) FreeLibrary(static_cast<HMODULE>(module));
}
