/*
 * Implements a byte queue over one vector: readPosition marks the first unread byte, and size()
 * and getBuffer() show only what lies behind it. Consuming usually just moves that mark, and the
 * storage shrinks in front only when compacted. Copies, comparison and appending from another
 * buffer go through its virtual getters, so derived classes can present other content. The text
 * functions below are independent of the class and convert between bytes, hex digits, UTF-16 and
 * the locale's multibyte text.
 */
#include "export/Common/Data.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <stdexcept>

Data::Data(const unsigned char* source, int n) {
  if (source && n > 0) bytes.assign(source, source + n);
}

Data::Data(const std::string& text) : bytes(text.begin(), text.end()) {}

Data::Data(int n, unsigned char fill) {
  if (n > 0) bytes.assign(static_cast<std::size_t>(n), fill);
}

Data::Data(const Data& other)
    : bytes(other.getBuffer(), other.getBuffer() + other.size()),
      errorCode(other.getErrorCode()),
      transferred(other.getTransferred()) {}

Data& Data::operator=(const Data& other) {
  if (this == &other) return *this;
  // Copy first: the other may share nothing with us, but its getters are
  // virtual and may do anything.
  std::vector<unsigned char> copy(other.getBuffer(), other.getBuffer() + other.size());
  bytes.swap(copy);
  // The copy held unread bytes only, so reading starts at its front.
  readPosition = 0;
  errorCode = other.getErrorCode();
  transferred = other.getTransferred();
  return *this;
}

Data::~Data() = default;

int Data::size() const { return static_cast<int>(bytes.size() - readPosition); }

const unsigned char* Data::getBuffer() const { return bytes.data() + readPosition; }

void Data::consume(int n, bool compact) {
  // All or nothing: asking for 6 of 5 unread bytes moves nothing. This keeps readPosition within
  // the storage, on which the subtraction in size() relies.
  if (n >= 0 && n <= size()) readPosition += static_cast<std::size_t>(n);
  if (compact) {
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(readPosition));
    readPosition = 0;
  }
}

void Data::setErrorCode(DWORD code) { errorCode = code; }

DWORD Data::getErrorCode() const { return errorCode; }

void Data::setTransferred(int count) { transferred = count; }

int Data::getTransferred() const { return transferred; }

const unsigned char* Data::append(const unsigned char* source, int n) {
  if (source && n > 0) {
    // The source may lie inside our own storage: copy it before growing.
    std::vector<unsigned char> tail(source, source + n);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
  }
  // The front of all unread bytes, not of the new ones. Growth may have moved the storage, so
  // pointers taken earlier must not be used again.
  return getBuffer();
}

const unsigned char* Data::append(const Data& other) { return append(other.getBuffer(), other.size()); }

void Data::clear() {
  // Swapping with an empty vector gives the memory back; bytes.clear() would keep the capacity.
  std::vector<unsigned char>().swap(bytes);
  readPosition = 0;
  errorCode = 0;
  transferred = 0;
}

void Data::assign(const Data& other) {
  // vector::assign must not be given a range of the vector itself, so here the consumed bytes are
  // just dropped.
  if (this == &other) {
    consume(0, true);
  } else {
    // vector::assign reuses the storage when the bytes fit. The other's
    // bytes cannot lie inside our storage: that would make it this buffer.
    bytes.assign(other.getBuffer(), other.getBuffer() + other.size());
    readPosition = 0;
  }
  errorCode = 0;
  transferred = 0;
}

bool Data::putBytes(const unsigned char* source, int n) {
  if (n < 0 || size() < n || (n > 0 && !source)) return false;
  // With 5 unread bytes and n = 2 the mark moves on by 3, and the last two places take the new
  // bytes. The storage never grows.
  readPosition = bytes.size() - static_cast<std::size_t>(n);
  // memmove, since the source may overlap this buffer.
  if (n > 0) std::memmove(bytes.data() + readPosition, source, static_cast<std::size_t>(n));
  return true;
}

bool Data::operator==(const Data& other) const {
  if (this == &other) return true;
  // Not symmetric: 1 2 3 4 5 equals 1 2 3, but not the other way round. An empty other equals
  // every buffer, without memcmp seeing a possibly null pointer.
  const int n = other.size();
  // A longer other cannot be a prefix of this buffer.
  if (n > size()) return false;
  return n == 0 || std::memcmp(getBuffer(), other.getBuffer(), static_cast<std::size_t>(n)) == 0;
}

// ------------------------------------------------------------ text functions

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";
}

std::string hexDump(const unsigned char* bytes, int n, bool separated) {
  std::string text;
  if (!bytes || n <= 0) return text;
  text.reserve(static_cast<std::size_t>(n) * (separated ? 3 : 2));
  for (int i = 0; i < n; ++i) {
    text += kHexDigits[bytes[i] >> 4];
    text += kHexDigits[bytes[i] & 0x0F];
    if (separated) text += ' ';
  }
  return text;
}

std::string toHexString(const unsigned char* bytes, int n) { return hexDump(bytes, n, false); }

WideString toWideString(const char* text, int n) {
  if (n < 0) throw std::length_error("toWideString: negative length");
  WideString wide;
  if (!text || n == 0) return wide;
  std::mbstate_t state{};
  std::size_t position = 0;
  const std::size_t length = static_cast<std::size_t>(n);
  while (position < length) {
    wchar_t character = 0;
    const std::size_t used = std::mbrtowc(&character, text + position, length - position, &state);
    // -1 is an invalid sequence, -2 one cut off by the end of the text. Either gives up the whole
    // result, not just the rest.
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) return {};
    // A zero byte converts to a zero character and takes one byte.
    const std::size_t step = used == 0 ? 1 : used;
    const auto code = static_cast<std::uint32_t>(character);
    // Beyond 16 bits a surrogate pair is needed: 0x1F600 gives v = 0xF600, hence 0xD83D and
    // 0xDE00.
    if (code >= 0x10000) {
      const std::uint32_t v = code - 0x10000;
      wide += static_cast<WCHAR>(0xD800 + (v >> 10));
      wide += static_cast<WCHAR>(0xDC00 + (v & 0x3FF));
    } else {
      wide += static_cast<WCHAR>(code);
    }
    position += step;
  }
  return wide;
}

WideString toWideString(const std::string& text) {
  return toWideString(text.data(), static_cast<int>(text.size()));
}

std::string toNarrowString(const WideString& text) {
  std::string narrow;
  std::mbstate_t state{};
  char buffer[MB_LEN_MAX];
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t code = text[i];
    // Joins a pair into one character: 0xD83D 0xDE00 becomes 0x1F600 again. A surrogate without
    // its partner is passed on alone.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    const std::size_t used = std::wcrtomb(buffer, static_cast<wchar_t>(code), &state);
    if (used == static_cast<std::size_t>(-1)) return {};
    narrow.append(buffer, used);
  }
  return narrow;
}

std::string concatenate(const char* head, const std::string& tail) {
  // A std::string must not be built from a null pointer, so null counts as empty.
  std::string text = head ? head : "";
  return text + tail;
}
