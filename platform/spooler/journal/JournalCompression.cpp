/*
 * Packs and unpacks pixel data with two run-length codes, in which a control byte gives a token's
 * kind and count. Each encoder scans forward, appends one token at a time and gives up as soon as
 * the output passes its limit. Each decoder checks a token against the input and output left
 * before it copies anything, and succeeds only when the output is filled exactly. The functions
 * share no state but must agree on the token layout, so a change to an encoder's bytes needs the
 * same change in its decoder.
 */
#include "platform/spooler/journal/JournalCompression.h"

#include <cstring>

namespace platform::spooler::qemf {

namespace {

bool samePixel(const BYTE* a, const BYTE* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
bool whitePixel(const BYTE* p) { return p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF; }

}  // namespace

bool EncodeRle24(const BYTE* raw, std::size_t stride, std::size_t rows, std::vector<BYTE>& out) {
  out.clear();
  const std::size_t rawSize = stride * rows;
  // Below 4 bytes the unsigned subtraction for the limit would wrap to a huge number.
  if (rawSize < 4) return false;
  const std::size_t limit = rawSize - 4;
  const std::size_t pixels = stride / 3;
  for (std::size_t row = 0; row < rows; ++row) {
    const BYTE* line = raw + row * stride;
    std::size_t i = 0;
    while (i < pixels) {
      const BYTE* p = line + i * 3;
      if (pixels - i >= 2 && samePixel(p, p + 3)) {
        std::size_t run = 2;
        // White needs no pixel bytes: two bytes hold a 14-bit count, high part first, so 300 white
        // pixels give 0x81 0x2C. Any other colour has a 6-bit count and one copy of the pixel, so
        // 5 equal pixels give 0xC5 and three bytes.
        if (whitePixel(p)) {
          while (i + run < pixels && run < 16383 && whitePixel(line + (i + run) * 3)) ++run;
          out.push_back(static_cast<BYTE>(0x80 | (run >> 8)));
          out.push_back(static_cast<BYTE>(run & 0xFF));
        } else {
          while (i + run < pixels && run < 63 && samePixel(p, line + (i + run) * 3)) ++run;
          out.push_back(static_cast<BYTE>(0xC0 | run));
          out.insert(out.end(), p, p + 3);
        }
        i += run;
      } else {
        // A literal grows while each pixel differs from the next; the
        // row's last pixel joins it.
        std::size_t run = 1;
        while (i + run < pixels && run < 127 &&
               (i + run + 1 == pixels || !samePixel(line + (i + run) * 3, line + (i + run + 1) * 3)))
          ++run;
        out.push_back(static_cast<BYTE>(run));
        out.insert(out.end(), p, p + run * 3);
        i += run;
      }
      if (out.size() > limit) return false;
    }
  }
  return true;
}

bool EncodePackBits(const BYTE* raw, std::size_t size, std::vector<BYTE>& out) {
  out.clear();
  if (size < 3) return false;
  const std::size_t limit = size - 2;
  std::size_t i = 0;
  while (i < size) {
    std::size_t run = 1;
    while (i + run < size && run < 128 && raw[i + run] == raw[i]) ++run;
    if (run >= 2) {
      // Counts 2 to 128 become 255 down to 129, so 128, which the decoder skips, is never written.
      // Five equal bytes give 252, read back as -4, and 1 - (-4) is 5 again.
      out.push_back(static_cast<BYTE>(257 - run));
      out.push_back(raw[i]);
      i += run;
    } else {
      std::size_t literal = 1;
      // The literal stops before two equal bytes, which the next turn codes as a run.
      while (i + literal < size && literal < 128 &&
             !(i + literal + 1 < size && raw[i + literal] == raw[i + literal + 1]))
        ++literal;
      out.push_back(static_cast<BYTE>(literal - 1));
      out.insert(out.end(), raw + i, raw + i + literal);
      i += literal;
    }
    if (out.size() > limit) return false;
  }
  return true;
}

bool DecodeRle24(const BYTE* code, std::size_t size, std::size_t stride, std::size_t rows, std::vector<BYTE>& out) {
  // The loop writes whole pixels only, so this fill is what leaves the row padding zero.
  out.assign(stride * rows, 0);
  const std::size_t pixels = stride / 3;
  std::size_t in = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    BYTE* line = out.data() + row * stride;
    std::size_t x = 0;
    while (x < pixels) {
      if (in >= size) return false;
      const BYTE c = code[in++];
      std::size_t count = 0;
      if (c == 0) return false;
      if (c < 0x80) {
        count = c;
        // Neither subtraction can wrap: x never passes pixels and in never passes size.
        if (count > pixels - x || size - in < count * 3) return false;
        std::memcpy(line + x * 3, code + in, count * 3);
        in += count * 3;
      } else if (c < 0xC0) {
        if (in >= size) return false;
        count = (static_cast<std::size_t>(c & 0x3F) << 8) | code[in++];
        // A count of zero would not advance x; a run may not cross into the next row.
        if (count == 0 || count > pixels - x) return false;
        std::memset(line + x * 3, 0xFF, count * 3);
      } else {
        count = c & 0x3F;
        if (count == 0 || count > pixels - x || size - in < 3) return false;
        for (std::size_t k = 0; k < count; ++k) std::memcpy(line + (x + k) * 3, code + in, 3);
        in += 3;
      }
      x += count;
    }
  }
  // Code left over after the last row is refused as well.
  return in == size;
}

bool DecodePackBits(const BYTE* code, std::size_t size, std::size_t rawSize, std::vector<BYTE>& out) {
  out.clear();
  out.reserve(rawSize);
  std::size_t in = 0;
  while (in < size) {
    const auto n = static_cast<signed char>(code[in++]);
    if (n >= 0) {
      const std::size_t count = static_cast<std::size_t>(n) + 1;
      if (size - in < count || rawSize - out.size() < count) return false;
      out.insert(out.end(), code + in, code + in + count);
      in += count;
    } else if (n != -128) {
      const std::size_t count = static_cast<std::size_t>(1 - n);
      if (in >= size || rawSize - out.size() < count) return false;
      out.insert(out.end(), count, code[in++]);
    }
  }
  return out.size() == rawSize;
}

}  // namespace platform::spooler::qemf
