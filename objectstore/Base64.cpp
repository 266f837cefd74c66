#include "objectstore/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::uint8_t kSkip = 64;
constexpr std::uint8_t kPad = 65;
constexpr std::uint8_t kInvalid = 255;

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  table[' '] = kSkip;
  table['\t'] = kSkip;
  table['\r'] = kSkip;
  table['\n'] = kSkip;
  table['='] = kPad;
  return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = makeDecodeTable();

}  // namespace

void base64Encode(const unsigned char* bytes, std::size_t count, std::string& text) {
  if (bytes == nullptr || count == 0) return;
  const std::size_t start = text.size();
  text.resize(start + (count + 2) / 3 * 4);
  char* out = text.data() + start;
  std::size_t i = 0;
  for (; i + 3 <= count; i += 3) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    *out++ = kAlphabet[(group >> 18) & 63];
    *out++ = kAlphabet[(group >> 12) & 63];
    *out++ = kAlphabet[(group >> 6) & 63];
    *out++ = kAlphabet[group & 63];
  }
  if (const std::size_t rest = count - i; rest > 0) {
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
    *out++ = kAlphabet[(group >> 18) & 63];
    *out++ = kAlphabet[(group >> 12) & 63];
    *out++ = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    *out++ = '=';
  }
}

long base64Decode(const char* text, std::size_t length, unsigned char* output, std::size_t capacity) {
  if (length == 0) return 0;
  if (text == nullptr) return -1;
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  std::size_t written = 0;
  std::size_t i = 0;
  std::uint32_t group = 0;
  int filled = 0;  // characters of the current group, pads included
  int pads = 0;
  bool finished = false;  // a padded group ended the data
  while (i < length) {
    // The common case: four alphabet characters in a row.
    if (filled == 0 && !finished && i + 4 <= length) {
      const std::uint8_t a = kDecode[in[i]], b = kDecode[in[i + 1]], c = kDecode[in[i + 2]], d = kDecode[in[i + 3]];
      if ((a | b | c | d) < 64) {
        if (written + 3 > capacity) return -1;
        const std::uint32_t value = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
        output[written++] = static_cast<unsigned char>(value >> 16);
        output[written++] = static_cast<unsigned char>(value >> 8);
        output[written++] = static_cast<unsigned char>(value);
        i += 4;
        continue;
      }
    }
    const std::uint8_t v = kDecode[in[i++]];
    if (v == kSkip) continue;
    if (v == kInvalid || finished) return -1;
    if (v == kPad) {
      // "=" may only fill the third and fourth places of a group.
      if (filled < 2) return -1;
      ++pads;
      group <<= 6;
    } else {
      if (pads > 0) return -1;
      group = (group << 6) | v;
    }
    if (++filled == 4) {
      const int count = 3 - pads;
      if (written + static_cast<std::size_t>(count) > capacity) return -1;
      if (count > 0) output[written++] = static_cast<unsigned char>(group >> 16);
      if (count > 1) output[written++] = static_cast<unsigned char>(group >> 8);
      if (count > 2) output[written++] = static_cast<unsigned char>(group);
      finished = pads > 0;
      filled = 0;
      pads = 0;
      group = 0;
    }
  }
  if (filled != 0) return -1;
  return static_cast<long>(written);
}
