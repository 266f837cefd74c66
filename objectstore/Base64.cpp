/*
 * Turns byte blocks into padded base64 text and back through two lookup tables, the alphabet for
 * writing and its 256-entry inverse, built at compile time, for reading. The appending encoder
 * sizes the string first and lets the pointer-based encoder fill it. Decoding alternates between a
 * fast loop over whole groups of four and a character-by-character path, which takes over at
 * blanks, pads, bad characters or a full output and hands back at the next group boundary. No
 * state outlives a call.
 */
#include "objectstore/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The marks lie above the 6-bit values 0 to 63, so one comparison can tell them from alphabet
// characters.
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

char* base64EncodeTo(const unsigned char* bytes, std::size_t count, char* out) {
  if (bytes == nullptr) return out;
  std::size_t i = 0;
  for (; i + 3 <= count; i += 3) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out[0] = kAlphabet[(group >> 18) & 63];
    out[1] = kAlphabet[(group >> 12) & 63];
    out[2] = kAlphabet[(group >> 6) & 63];
    out[3] = kAlphabet[group & 63];
    out += 4;
  }
  // One or two bytes remain. The single byte 0x4D gives group 0x4D0000, whose first two sextets
  // are 19 and 16, hence "TQ==".
  if (const std::size_t rest = count - i; rest > 0) {
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
    out[0] = kAlphabet[(group >> 18) & 63];
    out[1] = kAlphabet[(group >> 12) & 63];
    out[2] = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out[3] = '=';
    out += 4;
  }
  return out;
}

void base64Encode(const unsigned char* bytes, std::size_t count, std::string& text) {
  if (bytes == nullptr || count == 0) return;
  const std::size_t start = text.size();
  // The encoder writes through a raw pointer and cannot grow the string, so the room must exist
  // first; text already there is kept.
  text.resize(start + base64EncodedLength(count));
  base64EncodeTo(bytes, count, text.data() + start);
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
    // The common case: runs of four alphabet characters.
    if (filled == 0 && !finished) {
      std::size_t groups = (length - i) / 4;
      // written never exceeds capacity, so the subtraction cannot wrap; the cap spares the loop
      // below a bounds check per group.
      if (const std::size_t room = (capacity - written) / 3; room < groups) groups = room;
      const unsigned char* group4 = in + i;
      unsigned char* out = output + written;
      std::size_t done = 0;
      for (; done < groups; ++done, group4 += 4, out += 3) {
        const std::uint32_t a = kDecode[group4[0]], b = kDecode[group4[1]], c = kDecode[group4[2]],
                            d = kDecode[group4[3]];
        // Values below 64 OR to a value below 64, while any of the three marks sets bit 6 or
        // higher.
        if ((a | b | c | d) >= 64) break;
        const std::uint32_t value = (a << 18) | (b << 12) | (c << 6) | d;
        out[0] = static_cast<unsigned char>(value >> 16);
        out[1] = static_cast<unsigned char>(value >> 8);
        out[2] = static_cast<unsigned char>(value);
      }
      i += done * 4;
      written += done * 3;
      if (i >= length) break;
    }
    const std::uint8_t v = kDecode[in[i++]];
    if (v == kSkip) continue;
    // After a padded group only blanks may follow.
    if (v == kInvalid || finished) return -1;
    if (v == kPad) {
      // "=" may only fill the third and fourth places of a group.
      if (filled < 2) return -1;
      ++pads;
      // Six zero bits keep the real bits in place: "TQ==" ends as 0x4D0000 with two pads, so one
      // byte, 0x4D, is written.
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
