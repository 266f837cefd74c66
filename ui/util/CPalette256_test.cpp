/*
 * Builds palettes from a bitmap resource, from a caller's bitmap and from sources without a colour
 * table, then reads the entries back and compares them with the picture's colours or with the
 * computed fallback.
 */
#include "ui/util/CPalette256.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kSkin = 900;  // 8 bits, a 16-entry table (testing/util_test.rc)

std::vector<PALETTEENTRY> entries(CPalette* palette) {
  std::vector<PALETTEENTRY> all(palette->GetEntryCount());
  palette->GetPaletteEntries(0, static_cast<UINT>(all.size()), all.data());
  return all;
}

TEST(CPalette256Test, TheFirstEntriesAreThePicturesColourTable) {
  CPalette256 palette;
  palette.CreatePalette256(kSkin);
  const std::vector<PALETTEENTRY> built = entries(palette.GetPalette());
  ASSERT_EQ(built.size(), 256u);
  EXPECT_EQ(palette.GetSafeHandle(), nullptr);  // the object's own base holds no palette
  // Entries 1 and 2 are pure red and pure blue, so a mix-up of the two channels, which RGBQUAD and
  // PALETTEENTRY store in opposite order, would show. Index 15 is the last of the picture's own 16
  // entries.
  struct {
    int index;
    BYTE red, green, blue;
  } const cases[] = {
      {0, 0, 255, 0},
      {1, 255, 0, 0},
      {2, 0, 0, 255},
      {15, 240, 240, 240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(built[c.index].peRed, c.red);
    EXPECT_EQ(built[c.index].peGreen, c.green);
    EXPECT_EQ(built[c.index].peBlue, c.blue);
    EXPECT_EQ(built[c.index].peFlags, 0);
  }
}

TEST(CPalette256Test, ACallersBitmapGivesTheSamePaletteAndIsKept) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kSkin), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(bitmap, nullptr);
  CPalette256 fromHandle, fromResource;
  fromHandle.CreatePalette256(bitmap);
  fromResource.CreatePalette256(kSkin);
  const auto a = entries(fromHandle.GetPalette()), b = entries(fromResource.GetPalette());
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].peRed, b[i].peRed) << i;
    EXPECT_EQ(a[i].peBlue, b[i].peBlue) << i;
  }
  EXPECT_TRUE(::DeleteObject(bitmap));  // still the caller's, not selected anywhere
}

TEST(CPalette256Test, WithoutAColourTableThePaletteIsAColourCubeAndGreys) {
  CPalette256 missing;
  missing.CreatePalette256(4321u);
  BITMAPINFO info{};
  // A 24-bit picture has no colour table, so it must end in the same palette as a missing one.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP trueColour = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  CPalette256 deep;
  deep.CreatePalette256(trueColour);
  ::DeleteObject(trueColour);
  for (CPalette256* palette : {&missing, &deep}) {
    const auto built = entries(palette->GetPalette());
    ASSERT_EQ(built.size(), 256u);
    // Index 16 in the cube is red 0, green 16 / 6 = 2 and blue 16 % 6 = 4, in steps of 51: 0, 102,
    // 204. Index 215 is the cube's last colour, white; 236 is grey 20 * 255 / 39 = 130, and 255
    // ends the ramp at 255.
    EXPECT_EQ(built[16].peGreen, 102);
    EXPECT_EQ(built[16].peBlue, 204);
    EXPECT_EQ(built[215].peRed, 255);
    EXPECT_EQ(built[255].peGreen, 255);
    EXPECT_EQ(built[236].peRed, built[236].peBlue);  // a grey
  }
}

}  // namespace
