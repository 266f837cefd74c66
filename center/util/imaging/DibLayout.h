// Where the rows of a packed DIB start and whether the block holds them:
// after biSize bytes of header, the colour table (biClrUsed entries, or
// all of the depth's when 0) and, for BI_BITFIELDS with a 40-byte header,
// the three masks. Shared by everything here that draws a packed DIB.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

#include <cstddef>
#include <cstring>
#include <limits>

struct DibLayout {
  std::size_t bitsOffset = 0;  // from the header's first byte
  std::size_t imageBytes = 0;  // the rows, |biHeight| x row bytes
};

// False for a header that no drawing call can take (short header, width or
// height 0 or negative width, unknown depth) or a block of `blockBytes`
// (0: not known) too small for the header, table and rows.
bool readDibLayout(const BITMAPINFOHEADER& header, std::size_t blockBytes, DibLayout& layout);

// A bitmap compatible with the screen holding the whole of a packed DIB;
// null for a null DIB or one whose block does not hold what its header
// promises. The caller deletes it.
HBITMAP screenBitmapFromDib(HGLOBAL dib);

// A locked packed DIB and where its rows are; nothing when the block does
// not hold what its header promises.
class LockedDib {
 public:
  explicit LockedDib(HGLOBAL dib) : m_dib(dib) {
    auto* bytes = static_cast<BYTE*>(::GlobalLock(dib));
    if (bytes == nullptr) return;
    m_bytes = bytes;
    const SIZE_T size = ::GlobalSize(dib);
    if (size < sizeof(BITMAPINFOHEADER)) return;
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    if (readDibLayout(header, size, m_layout)) m_valid = true;
  }
  ~LockedDib() {
    if (m_bytes != nullptr) ::GlobalUnlock(m_dib);
  }
  LockedDib(const LockedDib&) = delete;
  LockedDib& operator=(const LockedDib&) = delete;

  bool valid() const { return m_valid; }
  BITMAPINFOHEADER* header() const { return reinterpret_cast<BITMAPINFOHEADER*>(m_bytes); }
  BYTE* bits() const { return m_bytes + m_layout.bitsOffset; }

 private:
  HGLOBAL m_dib;
  BYTE* m_bytes = nullptr;
  DibLayout m_layout;
  bool m_valid = false;
};
