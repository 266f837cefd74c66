#include "scan/toolkit/JpegStructure.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace scan::toolkit {
namespace {

// The decoder's limits: the largest side it takes, the blocks of one MCU.
constexpr unsigned kMaxSide = 65500;
constexpr int kMaxBlocksInMcu = 10;
constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

struct HuffmanTable {
  bool defined = false;
  std::array<BYTE, 17> bits{};  // codes of each length, 1 to 16
  std::array<BYTE, 256> values{};
  int count = 0;
};

struct Component {
  int id = 0;
  int h = 0;
  int v = 0;
  int quant = 0;
  bool scanned = false;
};

struct Markers {
  bool framed = false;
  int components = 0;
  std::array<Component, 4> component{};
  std::array<bool, 4> quant{};
  std::array<HuffmanTable, 4> dc{};
  std::array<HuffmanTable, 4> ac{};
};

unsigned be16(const BYTE* p) { return static_cast<unsigned>(p[0] << 8 | p[1]); }

// SOF0 or SOF1: 8-bit samples, one grey or three or four colour components
// whose sampling factors divide the largest ones.
bool readFrame(const BYTE* p, std::size_t n, Markers& m) {
  if (n < 6) return false;
  const unsigned height = be16(p + 1), width = be16(p + 3);
  const int count = p[5];
  if (p[0] != 8 || height == 0 || width == 0 || height > kMaxSide || width > kMaxSide) return false;
  if ((count != 1 && count != 3 && count != 4) || n != 6 + 3 * static_cast<std::size_t>(count)) return false;
  int maxH = 0, maxV = 0, blocks = 0;
  for (int i = 0; i < count; ++i) {
    Component& c = m.component[i];
    c.id = p[6 + 3 * i];
    c.h = p[7 + 3 * i] >> 4;
    c.v = p[7 + 3 * i] & 15;
    c.quant = p[8 + 3 * i];
    if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quant > 3) return false;
    for (int j = 0; j < i; ++j)
      if (m.component[j].id == c.id) return false;
    maxH = std::max(maxH, c.h);
    maxV = std::max(maxV, c.v);
    blocks += c.h * c.v;
  }
  if (count > 1 && blocks > kMaxBlocksInMcu) return false;
  for (int i = 0; i < count; ++i)
    if (maxH % m.component[i].h != 0 || maxV % m.component[i].v != 0) return false;
  m.framed = true;
  m.components = count;
  return true;
}

bool readQuantTables(const BYTE* p, std::size_t n, Markers& m) {
  std::size_t i = 0;
  while (i < n) {
    const int precision = p[i] >> 4, table = p[i] & 15;
    if (precision > 1 || table > 3) return false;
    const std::size_t bytes = 64 * static_cast<std::size_t>(precision + 1);
    if (i + 1 + bytes > n) return false;
    m.quant[table] = true;
    i += 1 + bytes;
  }
  return true;
}

bool readHuffmanTables(const BYTE* p, std::size_t n, Markers& m) {
  std::size_t i = 0;
  while (i < n) {
    if (i + 17 > n) return false;
    const int index = p[i];
    if ((index & ~0x13) != 0) return false;  // class 0 or 1, table 0 to 3
    HuffmanTable& table = index & 0x10 ? m.ac[index & 3] : m.dc[index & 3];
    int count = 0;
    for (int length = 1; length <= 16; ++length) count += table.bits[length] = p[i + length];
    if (count > 256 || i + 17 + count > n) return false;
    std::memcpy(table.values.data(), p + i + 17, static_cast<std::size_t>(count));
    table.count = count;
    table.defined = true;
    i += 17 + static_cast<std::size_t>(count);
  }
  return true;
}

// A table the decoder can build: no length holds more codes than it has
// room for, and a DC table's symbols are bit counts up to 15. Tables 0 and 1
// that the file leaves out are the standard ones.
bool usable(const HuffmanTable& table, int number, bool dc) {
  if (!table.defined) return number < 2;
  unsigned code = 0;
  for (int length = 1; length <= 16; ++length) {
    code += table.bits[length];
    if (code >= (1u << length)) return false;
    code <<= 1;
  }
  if (dc)
    for (int i = 0; i < table.count; ++i)
      if (table.values[i] > 15) return false;
  return true;
}

// The one scan of a sequential picture: all its components, interleaved,
// with the quantisation and usable code tables they name.
bool readScan(const BYTE* p, std::size_t n, Markers& m) {
  if (!m.framed || n < 1) return false;
  const int count = p[0];
  if (count != m.components || n != 4 + 2 * static_cast<std::size_t>(count)) return false;
  for (int k = 0; k < count; ++k) {
    const int id = p[1 + 2 * k], dc = p[2 + 2 * k] >> 4, ac = p[2 + 2 * k] & 15;
    Component* found = nullptr;
    for (int i = 0; i < m.components; ++i)
      if (m.component[i].id == id) found = &m.component[i];
    if (!found || found->scanned || dc > 3 || ac > 3) return false;
    if (!m.quant[found->quant] || !usable(m.dc[dc], dc, true) || !usable(m.ac[ac], ac, false)) return false;
    found->scanned = true;
  }
  const BYTE* spectral = p + 1 + 2 * count;
  return spectral[0] == 0 && spectral[1] == 63 && spectral[2] == 0;
}

// Where the marker after the scan's coded data starts (restart markers and
// stuffed bytes belong to the data); kNowhere when the file ends first.
std::size_t afterCodedData(const BYTE* data, std::size_t size, std::size_t at) {
  while (at < size) {
    const void* mark = std::memchr(data + at, 0xFF, size - at);
    if (!mark) return kNowhere;
    const std::size_t marker = static_cast<std::size_t>(static_cast<const BYTE*>(mark) - data);
    std::size_t code = marker + 1;
    while (code < size && data[code] == 0xFF) ++code;
    if (code >= size) return kNowhere;
    if (data[code] != 0x00 && (data[code] < 0xD0 || data[code] > 0xD7)) return marker;
    at = code + 1;
  }
  return kNowhere;
}

}  // namespace

JpegStructure jpegStructure(const BYTE* data, std::size_t size) {
  using enum JpegStructure;
  if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return Unsure;
  Markers markers;
  bool scanned = false;
  std::size_t at = 2;
  // Running out of the file anywhere before the end marker is what the
  // decoder refuses as a file cut short.
  while (true) {
    if (at >= size) return Broken;
    if (data[at] != 0xFF) return Unsure;  // stray bytes between segments
    while (at < size && data[at] == 0xFF) ++at;
    if (at >= size) return Broken;
    const BYTE code = data[at++];
    if (code == 0xD9) return scanned ? Sound : Unsure;
    const bool segment = code >= 0xC0 && code != 0xD8 && (code < 0xD0 || code > 0xD7);
    if (!segment) return Unsure;
    if (at + 2 > size) return Broken;
    const std::size_t length = be16(data + at);
    if (length < 2) return Unsure;
    if (at + length > size) return Broken;
    const BYTE* body = data + at + 2;
    const std::size_t bytes = length - 2;
    at += length;
    switch (code) {
      case 0xC0:  // baseline
      case 0xC1:  // extended, Huffman coded
        if (markers.framed || !readFrame(body, bytes, markers)) return Unsure;
        {
          const DWORD bits = markers.components == 1 ? 8 : 24;
          const unsigned long long decoded =
              static_cast<unsigned long long>(dibRowBytes(static_cast<LONG>(be16(body + 3)), static_cast<WORD>(bits))) *
              be16(body + 1);
          if (decoded > platform::ImageByteLimit() || decoded > 0xFFFFFFFFull) return Broken;
        }
        break;
      case 0xC4:
        if (!readHuffmanTables(body, bytes, markers)) return Unsure;
        break;
      case 0xDB:
        if (!readQuantTables(body, bytes, markers)) return Unsure;
        break;
      case 0xDD:  // restart interval
        if (bytes != 2) return Unsure;
        break;
      case 0xDA:
        if (scanned || !readScan(body, bytes, markers)) return Unsure;
        at = afterCodedData(data, size, at);
        if (at == kNowhere) return Broken;
        scanned = true;
        break;
      default:
        if (code == 0xFE || (code >= 0xE0 && code <= 0xEF)) break;  // comments, application data
        return Unsure;
    }
  }
}

}  // namespace scan::toolkit
