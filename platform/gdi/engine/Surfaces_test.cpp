// The engine's surfaces as a driver uses them: bitmaps in their formats and
// row layouts, device surfaces, locking, and handles that are not surfaces.
#include "platform/gdi/engine/ddi.h"

#include <gtest/gtest.h>

namespace {

// Exercises the surface and palette calls in the order a driver makes them: create, lock, inspect
// the SURFOBJ, unlock, delete. The cases check row padding and direction, the refusal of bad
// sizes, formats and handles, and the state of device surfaces. Each test deletes what it creates,
// because the live tables are shared by the whole process.
TEST(EngineSurfaces, BitmapsKeepTheirFormatsRowsAndDirection) {
  const struct {
    ULONG format;
    LONG width;
    LONG lineBytes;
    // Also gives the expected cjBits, as each case has 4 rows.
    LONG expectedDelta;
  } cases[] = {
      {BMF_24BPP, 10, 0, 32},    // three bytes a pixel, padded to four
      {BMF_24BPP, 10, 36, 36},   // rows of the caller's size
      {BMF_1BPP, 33, 0, 8},      // one bit a pixel
      {BMF_32BPP, 3, 0, 12},
  };
  for (const auto& each : cases) {
    HBITMAP bitmap = EngCreateBitmap(SIZEL{each.width, 4}, each.lineBytes, each.format, BMF_TOPDOWN | BMF_USERMEM,
                                     nullptr);
    ASSERT_NE(bitmap, nullptr);
    SURFOBJ* surface = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->lDelta, each.expectedDelta);
    EXPECT_EQ(surface->pvScan0, surface->pvBits);
    EXPECT_EQ(surface->cjBits, static_cast<ULONG>(each.expectedDelta * 4));
    EXPECT_EQ(static_cast<BYTE*>(surface->pvBits)[surface->cjBits - 1], 0) << "zeroed memory";
    EngUnlockSurface(surface);
    EXPECT_TRUE(EngDeleteSurface(reinterpret_cast<HSURF>(bitmap)));
  }
  // Two pixels take 6 bytes, padded to 8; three rows make 24 bytes, so the top row starts at
  // offset 16.
  HBITMAP bottomUp = EngCreateBitmap(SIZEL{2, 3}, 0, BMF_24BPP, 0, nullptr);
  SURFOBJ* surface = EngLockSurface(reinterpret_cast<HSURF>(bottomUp));
  EXPECT_EQ(surface->lDelta, -8);
  EXPECT_EQ(static_cast<BYTE*>(surface->pvScan0), static_cast<BYTE*>(surface->pvBits) + 16);
  EngUnlockSurface(surface);
  EngDeleteSurface(reinterpret_cast<HSURF>(bottomUp));
}

TEST(EngineSurfaces, BadSizesFormatsAndHandlesAreRefused) {
  EXPECT_EQ(EngCreateBitmap(SIZEL{0, 4}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Ten pixels need 30 bytes, 32 with padding, so 29 cannot hold a row.
  EXPECT_EQ(EngCreateBitmap(SIZEL{10, 4}, 29, BMF_24BPP, BMF_TOPDOWN, nullptr), nullptr) << "rows too short";
  EXPECT_EQ(EngCreateBitmap(SIZEL{10, 4}, 0, 99, BMF_TOPDOWN, nullptr), nullptr);
  // With 64-bit sizes one row alone is about 6 GB, so the total exceeds the 32-bit limit and is
  // refused before any allocation.
  EXPECT_EQ(EngCreateBitmap(SIZEL{0x7FFFFFFF, 0x7FFFFFFF}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // A readable address that never entered the table shows that the lookup itself does the
  // refusing.
  int notASurface = 0;
  EXPECT_EQ(EngLockSurface(reinterpret_cast<HSURF>(&notASurface)), nullptr);
  EXPECT_FALSE(EngDeleteSurface(reinterpret_cast<HSURF>(&notASurface)));
  EXPECT_FALSE(EngAssociateSurface(nullptr, nullptr, HOOK_TEXTOUT));
  EXPECT_FALSE(EngCheckAbort(nullptr));
}

TEST(EngineSurfaces, DeviceSurfacesAndPalettes) {
  int device = 0;
  HSURF surface = EngCreateDeviceSurface(&device, SIZEL{100, 200}, BMF_32BPP);
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(EngAssociateSurface(surface, nullptr, 0x24EB));
  SURFOBJ* object = EngLockSurface(surface);
  EXPECT_EQ(object->dhsurf, &device);
  EXPECT_EQ(object->iType, STYPE_DEVICE);
  EXPECT_EQ(object->pvBits, nullptr);
  EngUnlockSurface(object);
  EXPECT_TRUE(EngDeleteSurface(surface));
  ULONG colors[2] = {0, 0xFFFFFF};
  HPALETTE palette = EngCreatePalette(PAL_INDEXED, 2, colors, 0, 0, 0);
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(EngDeletePalette(palette));
  // The first delete removed the entry, so the old handle is compared with the table but not
  // followed.
  EXPECT_FALSE(EngDeletePalette(palette));
}

}  // namespace
