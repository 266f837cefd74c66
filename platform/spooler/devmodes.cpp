// The narrow and the wide device mode records differ only in their two
// names (32 bytes or 32 wide characters each): the fields between and after
// them are the same bytes. The wide layout is the drivers' (DEVMODEW); its
// offsets are stated here so that the spooler needs no drawing header.
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t kNameChars = 32;
// Narrow offsets, from the record itself.
constexpr std::size_t kNarrowNumbersAt = offsetof(DEVMODEA, dmSpecVersion);
constexpr std::size_t kNarrowFormNameAt = offsetof(DEVMODEA, dmFormName);
constexpr std::size_t kNarrowTailAt = offsetof(DEVMODEA, dmLogPixels);
// Wide offsets: each name is twice as long.
constexpr std::size_t kWideNumbersAt = 2 * kNameChars;
constexpr std::size_t kWideFormNameAt = kNarrowFormNameAt + kNameChars;
constexpr std::size_t kWideTailAt = kNarrowTailAt + 2 * kNameChars;
constexpr std::size_t kNumbersBytes = kNarrowFormNameAt - kNarrowNumbersAt;
constexpr std::size_t kTailBytes = sizeof(DEVMODEA) - kNarrowTailAt;
static_assert(kWideTailAt + kTailBytes == platform::spooler::kWideDevmodeSize);
// Up to dmFields: a record shorter than that cannot say what it holds.
constexpr std::size_t kNarrowSmallest = offsetof(DEVMODEA, dmFields) + sizeof(DWORD);
constexpr std::size_t kWideSmallest = kNarrowSmallest + kNameChars;
constexpr std::size_t kSizeAt = offsetof(DEVMODEA, dmSize) - kNarrowNumbersAt;
constexpr std::size_t kExtraAt = offsetof(DEVMODEA, dmDriverExtra) - kNarrowNumbersAt;

WORD wordAt(const BYTE* bytes) {
  WORD value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void putWord(BYTE* bytes, WORD value) { std::memcpy(bytes, &value, sizeof value); }

// Copies `count` bytes of `from` that lie within its first `limit` bytes;
// what lies past them stays zero in the target.
void copyWithin(BYTE* to, const BYTE* from, std::size_t at, std::size_t count, std::size_t limit) {
  if (at >= limit) return;
  std::memcpy(to, from + at, std::min(count, limit - at));
}

void widenName(BYTE* to, const BYTE* from, std::size_t at, std::size_t limit) {
  for (std::size_t i = 0; i < kNameChars && at + i < limit; ++i) putWord(to + 2 * i, from[at + i]);
}

void narrowName(BYTE* to, const BYTE* from, std::size_t at, std::size_t limit) {
  for (std::size_t i = 0; i < kNameChars && at + 2 * i + 2 <= limit; ++i) {
    const WORD c = wordAt(from + at + 2 * i);
    to[i] = c <= 0xFF ? static_cast<BYTE>(c) : '?';
  }
}

}  // namespace

std::size_t platform::spooler::narrowDevmodeBytes(const DEVMODEA* narrow) {
  return narrow ? static_cast<std::size_t>(narrow->dmSize) + narrow->dmDriverExtra : 0;
}

std::vector<BYTE> platform::spooler::wideDevmode(const DEVMODEA* narrow) {
  if (!narrow || narrow->dmSize < kNarrowSmallest) return {};
  const auto* from = reinterpret_cast<const BYTE*>(narrow);
  const std::size_t limit = std::min<std::size_t>(narrow->dmSize, sizeof(DEVMODEA));
  std::vector<BYTE> wide(kWideDevmodeSize + narrow->dmDriverExtra, 0);
  widenName(wide.data(), from, 0, limit);
  copyWithin(wide.data() + kWideNumbersAt, from, kNarrowNumbersAt, kNumbersBytes, limit);
  widenName(wide.data() + kWideFormNameAt, from, kNarrowFormNameAt, limit);
  copyWithin(wide.data() + kWideTailAt, from, kNarrowTailAt, kTailBytes, limit);
  putWord(wide.data() + kWideNumbersAt + kSizeAt, kWideDevmodeSize);
  // The private part starts where the caller's record says its public one ends.
  std::memcpy(wide.data() + kWideDevmodeSize, from + narrow->dmSize, narrow->dmDriverExtra);
  return wide;
}

std::vector<BYTE> platform::spooler::narrowDevmode(const void* wide) {
  if (!wide) return {};
  const auto* from = static_cast<const BYTE*>(wide);
  const WORD size = wordAt(from + kWideNumbersAt + kSizeAt);
  const WORD extra = wordAt(from + kWideNumbersAt + kExtraAt);
  if (size < kWideSmallest) return {};
  const std::size_t limit = std::min<std::size_t>(size, kWideDevmodeSize);
  std::vector<BYTE> narrow(sizeof(DEVMODEA) + extra, 0);
  narrowName(narrow.data(), from, 0, limit);
  copyWithin(narrow.data() + kNarrowNumbersAt, from, kWideNumbersAt, kNumbersBytes, limit);
  narrowName(narrow.data() + kNarrowFormNameAt, from, kWideFormNameAt, limit);
  copyWithin(narrow.data() + kNarrowTailAt, from, kWideTailAt, kTailBytes, limit);
  putWord(narrow.data() + offsetof(DEVMODEA, dmSize), sizeof(DEVMODEA));
  std::memcpy(narrow.data() + sizeof(DEVMODEA), from + size, extra);
  return narrow;
}
