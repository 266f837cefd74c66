// The template renderer beside the imaging toolkit's double, which hands a
// BMP file's DIB on as the file holds it: a picture whose rows follow a
// short colour table or BITFIELDS masks is drawn from its rows.
#include "center/util/templates/QZVTemplateDIB.h"

#include "center/testing/Pictures.h"
#include "center/util/templates/testing/TemplateTesting.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using center::util::testing::nearColour;
using center::util::testing::newTemplate;
using center::util::testing::setPicture;
using center::util::testing::TemplateGuard;

// A BMP file of 8 x 4 pixels: header, `extra` (colour table or masks),
// then the rows, the bottom two `bottom`, the top two `top`.
std::vector<char> bmp(WORD bits, DWORD compression, DWORD colours, const std::vector<BYTE>& extra,
                      const std::vector<BYTE>& top, const std::vector<BYTE>& bottom) {
  const DWORD rowBytes = dibRowBytes(8, bits);
  std::vector<char> bytes(14 + 40 + extra.size() + rowBytes * 4);
  const BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(bytes.size()), 0, 0, static_cast<DWORD>(54 + extra.size())};
  const BITMAPINFOHEADER info{40, 8, 4, 1, bits, compression, rowBytes * 4, 3780, 3780, colours, 0};
  std::memcpy(bytes.data(), &file, 14);
  std::memcpy(bytes.data() + 14, &info, 40);
  std::memcpy(bytes.data() + 54, extra.data(), extra.size());
  char* rows = bytes.data() + 54 + extra.size();
  for (int y = 0; y < 4; ++y) std::memcpy(rows + rowBytes * y, (y < 2 ? bottom : top).data(), rowBytes);
  return bytes;
}

std::vector<BYTE> repeated(std::vector<BYTE> unit, std::size_t times) {
  std::vector<BYTE> out;
  for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

TEST(QZVTemplateDIBToolkitDoubleTest, PicturesWithAShortColourTableOrMasksAreDrawnFromTheirRows) {
  // Blue and red: a two-colour table, and the 5-6-5 and 8-8-8 masks.
  const std::vector<BYTE> blueAndRed = {255, 0, 0, 0, 0, 0, 255, 0};
  const std::vector<BYTE> masks565 = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0x00, 0, 0};
  const std::vector<BYTE> masks888 = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
  const struct {
    const char* what;
    std::vector<char> file;
  } cases[] = {
      {"8 bits, two colours", bmp(8, BI_RGB, 2, blueAndRed, repeated({0}, 8), repeated({1}, 8))},
      {"4 bits, two colours", bmp(4, BI_RGB, 2, blueAndRed, repeated({0x00}, 4), repeated({0x11}, 4))},
      {"16 bits, 5-6-5 masks", bmp(16, BI_BITFIELDS, 0, masks565, repeated({0x1F, 0x00}, 8), repeated({0x00, 0xF8}, 8))},
      {"32 bits, masks", bmp(32, BI_BITFIELDS, 0, masks888, repeated({255, 0, 0, 0}, 8), repeated({0, 0, 255, 0}, 8))},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(center::util::testing::writeBytes("C:\\picture.bmp", c.file)) << c.what;
    TemplateGuard t{newTemplate(100, 100, 1)};
    setPicture(t.t->lpTemplateItemArray[0], "C:\\picture.bmp", 1, FRECT{0, 0, 8, 4}, FRECT{20, 20, 60, 60});
    CQZVTemplateDIB renderer;
    HGLOBAL page = renderer.CreateTemplateDIB(t.t);
    ASSERT_NE(page, nullptr) << c.what;
    // 100 dots per inch: (40, 25) and (40, 55) mm are in the top and the bottom half.
    const DWORD top = center::testing::dibPixel(page, 157, 98);
    const DWORD bottom = center::testing::dibPixel(page, 157, 216);
    EXPECT_TRUE(nearColour(top, 0x0000FF, 16)) << c.what << std::hex << ": " << top;
    EXPECT_TRUE(nearColour(bottom, 0xFF0000, 16)) << c.what << std::hex << ": " << bottom;
    GlobalFree(page);
  }
}

}  // namespace
