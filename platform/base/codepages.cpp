/*
 * Converts text between 8-bit code pages and UTF-16, and steps through strings whose characters
 * may take two bytes. The two conversion calls first settle which page is meant, then take one of
 * two routes: the iconv wrapper for pages whose characters vary in length, or a 128-entry table
 * for single-byte pages. Both routes share the argument checks and the failure result, 0 with the
 * last error set. The stepping calls rest on the lead-byte ranges of the current ANSI page, so
 * their answers change when that page does.
 */
#include "platform/base/base.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The upper halves (0x80 to 0xFF) of the pages; the lower half is ASCII.
// 1252's five unassigned places map to the C1 control of their number, as
// the system's own table does.
constexpr std::array<char16_t, 128> kWestern = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

// Indexed by byte minus 0x80: byte 0x82 reads entry 2, U+00E9.
constexpr std::array<char16_t, 128> kOem = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

constexpr std::array<char16_t, 128> latin1() {
  std::array<char16_t, 128> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<char16_t>(0x80 + i);
  return table;
}
constexpr std::array<char16_t, 128> kLatin1 = latin1();

// Null means the page has no table, which the callers turn into a refusal. CP_OEMCP is always 437,
// whatever the ANSI page is.
const std::array<char16_t, 128>* upperHalf(UINT codePage) {
  if (codePage == CP_ACP) codePage = GetACP();
  if (codePage == CP_OEMCP) codePage = 437;
  switch (codePage) {
    case 1252:
      return &kWestern;
    case 437:
      return &kOem;
    case 28591:
      return &kLatin1;
    default:
      return nullptr;
  }
}

int failWith(DWORD error) {
  SetLastError(error);
  return 0;
}

// The number of units to convert: up to and with the NUL for -1.
template <class Char>
bool unitsOf(const Char* text, int length, std::size_t& units) {
  // A refusal leaves `units` untouched. With -1, "abc" gives 4; with an explicit length the text
  // needs no NUL, and none is added to the output.
  if (!text || length < -1 || length == 0) return false;
  units = length == -1 ? std::basic_string_view<Char>(text).size() + 1 : static_cast<std::size_t>(length);
  return true;
}

// The double-byte pages of Simplified Chinese (936) and Japanese (932) and
// UTF-8, through the C library's converter. Converted a character at a time where the
// converter stops, so that a byte that starts no character of the page, or
// a character the page lacks, becomes the default character and the rest
// of the text still converts.
const char* converterName(UINT codePage) {
  switch (codePage == CP_ACP ? GetACP() : codePage) {
    case 936:
      return "CP936";
    case 932:
      return "CP932";
    case CP_UTF8:
      return "UTF-8";
    default:
      return nullptr;
  }
}
// CP_OEMCP passes through unchanged; upperHalf() resolves it.
UINT actualPage(UINT codePage) { return codePage == CP_ACP ? GetACP() : codePage; }

// Owns one iconv descriptor. Copying is deleted because two owners would close it twice. ok() must
// hold before run() is called.
class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(descriptor_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  // iconv_open reports failure as -1 cast to the descriptor type, not as null.
  bool ok() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }
  // Converts as far as it can; false where a sequence cannot be converted
  // (`in` then points at it), true at the end of the input.
  bool run(const char*& in, std::size_t& inLeft, std::string& out) {
    char buffer[256];
    for (;;) {
      char* at = buffer;
      std::size_t room = sizeof buffer;
      const std::size_t done = ::iconv(descriptor_, const_cast<char**>(&in), &inLeft, &at, &room);
      // Appended before the result is looked at, since iconv may have converted a good part before
      // it stopped.
      out.append(buffer, static_cast<std::size_t>(at - buffer));
      if (done != static_cast<std::size_t>(-1)) return true;
      // E2BIG only means the 256-byte buffer filled up. `in` and `inLeft` have already advanced,
      // so the next round carries on with an empty buffer.
      if (errno != E2BIG) return false;
    }
  }

 private:
  iconv_t descriptor_;
};

bool convertedToWide(const char* page, const char* text, std::size_t units, std::u16string& wide) {
  // Naming the byte order keeps iconv from putting a byte order mark before the text.
  Converter converter("UTF-16LE", page);
  if (!converter.ok()) return false;
  std::string bytes;
  const char* in = text;
  std::size_t left = units;
  // After a stop only one byte is skipped, so the byte behind a bad lead byte is read afresh: B4
  // 01 42 in page 936 becomes '?', U+0001, 'B'.
  while (!converter.run(in, left, bytes)) {
    // The explicit length is needed, as the second byte is a NUL.
    bytes.append("?\0", 2);  // U+003F, little-endian
    ++in;
    --left;
  }
  wide.resize(bytes.size() / 2);
  // Bytes 53 62 join to 0x6253. The casts to unsigned char prevent sign extension from spoiling
  // the other half.
  for (std::size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return true;
}

// Appends to `narrow` and only ever raises `usedDefault`, so the caller starts with an empty
// string and false.
bool convertedFromWide(const char* page, const WCHAR* text, std::size_t units, char defaultChar, std::string& narrow,
                       bool& usedDefault) {
  Converter converter(page, "UTF-16LE");
  if (!converter.ok()) return false;
  std::string bytes(units * 2, '\0');
  for (std::size_t i = 0; i < units; ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  const char* in = bytes.data();
  std::size_t left = bytes.size();
  while (!converter.run(in, left, narrow)) {
    narrow += defaultChar;
    usedDefault = true;
    // A surrogate pair is one character the page lacks.
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>(in[0]) | static_cast<unsigned char>(in[1]) << 8);
    std::size_t skip = 2;
    // The check for four bytes comes before the second unit is read. A pair such as D83D DE00
    // gives one default character; a lone D800 is skipped by itself and also gives one.
    if (unit >= 0xD800 && unit < 0xDC00 && left >= 4) {
      const auto next = static_cast<char16_t>(static_cast<unsigned char>(in[2]) | static_cast<unsigned char>(in[3]) << 8);
      if (next >= 0xDC00 && next < 0xE000) skip = 4;
    }
    in += std::min(skip, left);
    left -= std::min(skip, left);
  }
  return true;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int length, WCHAR* out, int outSize) {
  codePage = actualPage(codePage);  // the root's page asked once
  const auto* table = upperHalf(codePage);
  std::size_t units = 0;
  // The conversion stands last in the condition, so it runs only on arguments that passed the
  // checks.
  if (const char* page = converterName(codePage)) {
    std::u16string wide;
    if (!unitsOf(text, length, units) || outSize < 0 || (outSize > 0 && !out) ||
        !convertedToWide(page, text, units, wide))
      return failWith(ERROR_INVALID_PARAMETER);
    // The size is known only after converting: four two-byte characters, a letter and the NUL are
    // 10 bytes but 6 units.
    if (outSize == 0) return static_cast<int>(wide.size());
    if (wide.size() > static_cast<std::size_t>(outSize)) return failWith(ERROR_INSUFFICIENT_BUFFER);
    std::copy(wide.begin(), wide.end(), out);
    return static_cast<int>(wide.size());
  }
  if (!table || !unitsOf(text, length, units) || outSize < 0 || (outSize > 0 && !out))
    return failWith(ERROR_INVALID_PARAMETER);
  // One byte makes one unit here, so the size needs no conversion.
  if (outSize == 0) return static_cast<int>(units);
  if (units > static_cast<std::size_t>(outSize)) return failWith(ERROR_INSUFFICIENT_BUFFER);
  for (std::size_t i = 0; i < units; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    out[i] = byte < 0x80 ? byte : (*table)[byte - 0x80];
  }
  return static_cast<int>(units);
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* text, int length, LPSTR out, int outSize, LPCSTR defaultChar,
                        BOOL* usedDefault) {
  codePage = actualPage(codePage);  // the root's page asked once
  const auto* table = upperHalf(codePage);
  std::size_t units = 0;
  if (const char* page = converterName(codePage)) {
    std::string narrow;
    bool defaulted = false;
    if (!unitsOf(text, length, units) || outSize < 0 || (outSize > 0 && !out) ||
        !convertedFromWide(page, text, units, defaultChar ? *defaultChar : '?', narrow, defaulted))
      return failWith(ERROR_INVALID_PARAMETER);
    // Set ahead of the size checks, so a size query or a refused short buffer reports it too.
    if (usedDefault) *usedDefault = defaulted ? TRUE : FALSE;
    if (outSize == 0) return static_cast<int>(narrow.size());
    // Measured in bytes made: U+6253, 'A' and the NUL need 4, so room for 3 is refused with `out`
    // unwritten.
    if (narrow.size() > static_cast<std::size_t>(outSize)) return failWith(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(out, narrow.data(), narrow.size());
    return static_cast<int>(narrow.size());
  }
  if (!table || !unitsOf(text, length, units) || outSize < 0 || (outSize > 0 && !out))
    return failWith(ERROR_INVALID_PARAMETER);
  // Cleared first, because the loop below only raises it.
  if (usedDefault) *usedDefault = FALSE;
  if (outSize == 0) return static_cast<int>(units);
  if (units > static_cast<std::size_t>(outSize)) return failWith(ERROR_INSUFFICIENT_BUFFER);
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      out[i] = static_cast<char>(unit);
      continue;
    }
    // The table is searched backwards, from character to byte: U+0398 sits at entry 105 of page
    // 437, so it becomes 0x80 + 105 = 0xE9. Reaching the table's size means the page lacks it.
    std::size_t at = 0;
    while (at < table->size() && (*table)[at] != unit) ++at;
    if (at < table->size()) {
      out[i] = static_cast<char>(0x80 + at);
    } else {
      out[i] = defaultChar ? *defaultChar : '?';
      if (usedDefault) *usedDefault = TRUE;
    }
  }
  return static_cast<int>(units);
}

// In 932 the gap from 0xA0 to 0xDF matters: half-width katakana such as 0xB1 are whole characters
// of one byte.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte) {
  switch (actualPage(codePage)) {
    case 936:
      return byte >= 0x81 && byte <= 0xFE;
    case 932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    default:
      return FALSE;
  }
}

BOOL IsDBCSLeadByte(BYTE byte) { return IsDBCSLeadByteEx(CP_ACP, byte); }

LPSTR CharNextA(LPCSTR current) {
  if (!current) return nullptr;
  // The end answers itself, so repeated stepping cannot pass the NUL.
  if (*current == '\0') return const_cast<LPSTR>(current);
  // A lead byte right before the NUL counts as one byte; stepping two would jump over the
  // terminator.
  if (IsDBCSLeadByte(static_cast<BYTE>(*current)) && current[1] != '\0') return const_cast<LPSTR>(current + 2);
  return const_cast<LPSTR>(current + 1);
}

// With CB CE CC E5 41 in page 936 and `current` at offset 3, the steps go 0, 2, 4; 4 is past 3, so
// offset 2 is returned. The cost grows with the distance from `start`.
LPSTR CharPrevA(LPCSTR start, LPCSTR current) {
  if (!start || !current) return nullptr;
  if (current <= start) return const_cast<LPSTR>(start);
  // Lead and trail bytes share values: the characters are counted from the
  // start up to the last one that begins before `current`.
  LPCSTR at = start;
  for (;;) {
    LPCSTR next = CharNextA(at);
    // `next == at` happens at a NUL before `current`; without that test the loop would never end.
    if (next >= current || next == at) return const_cast<LPSTR>(at);
    at = next;
  }
}
