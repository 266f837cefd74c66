#include "ui/util/CPalette256.h"

#include "platform/resources/resources.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 256;

// Entries that the picture does not give (a short table, a picture of more
// than 8 bits, a missing picture) come from a uniform colour cube of six
// levels a channel, then a ramp of greys, so pictures of any depth still
// find near colours.
PALETTEENTRY fallbackEntry(int index) {
  if (index < 216) {
    const int r = index / 36, g = index / 6 % 6, b = index % 6;
    return PALETTEENTRY{BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0};
  }
  const BYTE grey = static_cast<BYTE>((index - 216) * 255 / 39);
  return PALETTEENTRY{grey, grey, grey, 0};
}

}  // namespace

void CPalette256::CreatePalette256(UINT nBitmapID) {
  // The picture may lie in a bitmap library of the chain rather than in the
  // current resource module.
  const std::string name = std::string("#").append(std::to_string(nBitmapID));
  HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(AfxFindResourceHandle(name.c_str(), RT_BITMAP),
                                                     MAKEINTRESOURCEA(static_cast<WORD>(nBitmapID)), IMAGE_BITMAP, 0, 0,
                                                     LR_CREATEDIBSECTION));
  CreatePalette256(bitmap);
  if (bitmap) ::DeleteObject(bitmap);
}

void CPalette256::CreatePalette256(HBITMAP hBitmap) {
  RGBQUAD table[kEntries] = {};
  UINT count = 0;
  if (hBitmap) {
    HDC memory = ::CreateCompatibleDC(nullptr);
    HGDIOBJ previous = ::SelectObject(memory, hBitmap);
    count = ::GetDIBColorTable(memory, 0, kEntries, table);
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
  }
  std::vector<BYTE> buffer(sizeof(LOGPALETTE) + (kEntries - 1) * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = kEntries;
  auto* entries = reinterpret_cast<PALETTEENTRY*>(buffer.data() + offsetof(LOGPALETTE, palPalEntry));
  for (int i = 0; i < kEntries; ++i)
    entries[i] = static_cast<UINT>(i) < count ? PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0}
                                              : fallbackEntry(i);
  m_palette.DeleteObject();
  m_palette.CreatePalette(palette);
}
