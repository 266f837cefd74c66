// GetConfigData: the edition's numbered items, read from this library's own
// resources. Texts come from the string table; a raw data resource of the
// item's number is a number list (a 16-bit count and the values) or one of
// the usage-data items with layouts of their own.
//
// Callers pass their buffers and sizes as they please; every read of the
// resources is bounded by the resource's size and every index by the count,
// so a wrong index answers ERROR_CONFIG_OUT_OF_RANGE instead of reading past
// the data, and every write by the size the caller gave, so a buffer too
// small for even one value answers ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE with
// the size needed. Item numbers are whole: one past 16 bits names no
// resource and is undefined.
#include "config/GetConfigData.h"

#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

HMODULE ownModule() {
  static HMODULE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &found);
    return found;
  }();
  return module;
}

// The bytes of the raw data resource `item`, or none.
struct RawData {
  const BYTE* bytes = nullptr;
  std::size_t size = 0;
  explicit operator bool() const { return bytes != nullptr; }
  // The 16-bit value at position `at` (0 is the first), when inside.
  bool word(std::size_t at, WORD& value) const {
    if ((at + 1) * 2 > size) return false;
    value = static_cast<WORD>(bytes[at * 2] | (bytes[at * 2 + 1] << 8));
    return true;
  }
};

RawData rawData(DWORD item) {
  RawData data;
  HMODULE module = ownModule();
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(item), RT_RCDATA);
  if (!found) return data;
  HGLOBAL loaded = LoadResource(module, found);
  data.bytes = static_cast<const BYTE*>(LockResource(loaded));
  data.size = data.bytes ? SizeofResource(module, found) : 0;
  return data;
}

void storeDword(LPVOID buffer, DWORD value) { std::memcpy(buffer, &value, sizeof value); }

// One 32-bit value into the caller's buffer when its size holds it; else the
// size needed.
LONG storeOne(DWORD value, LPVOID buffer, LPDWORD size) {
  if (!buffer || !size || *size < sizeof value) {
    if (size) *size = sizeof value;
    return ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE;
  }
  storeDword(buffer, value);
  return ERROR_CONFIG_SUCCESS;
}

LONG textItem(DWORD item, LPVOID buffer, LPDWORD size) {
  // A text is answered whole (or its whole size asked for), never cut: one
  // that may have been cut by the small buffer (a double-byte page cuts
  // before a character, a byte short) is read again with room for the
  // longest string a table holds.
  static constexpr int kLongestString = 65535;
  char small[256];
  int length = LoadStringA(ownModule(), item, small, static_cast<int>(sizeof small));
  std::string text;
  if (length + 2 < static_cast<int>(sizeof small)) {
    text.assign(small, static_cast<std::size_t>(std::max(length, 0)));
  } else {
    text.assign(kLongestString + 1, '\0');
    length = LoadStringA(ownModule(), item, text.data(), kLongestString + 1);
  }
  if (length <= 0) return ERROR_CONFIG_UNDEFINED_ITEM;
  const DWORD needed = static_cast<DWORD>(length) + 1;
  if (buffer && size && *size >= needed) {
    std::memcpy(buffer, text.data(), needed);
    return ERROR_CONFIG_SUCCESS;
  }
  if (size) *size = needed;
  return ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE;
}

LONG numberList(const RawData& data, DWORD index, LPVOID buffer, LPDWORD size) {
  WORD count = 0;
  if (!data.word(0, count) || data.size < (count + 1u) * 2u) return ERROR_CONFIG_UNDEFINED_ITEM;
  const DWORD whole = 4u * count;
  if (!buffer) {
    if (size) *size = index == 0 ? whole : 4;
    return ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE;
  }
  WORD value = 0;
  if (count == 1) {
    data.word(1, value);
    return storeOne(value, buffer, size);
  }
  if (size && *size >= whole) {
    for (WORD i = 0; i < count; ++i) {
      data.word(1u + i, value);
      storeDword(static_cast<BYTE*>(buffer) + 4u * i, value);
    }
    return ERROR_CONFIG_SUCCESS;
  }
  if (index != 0) {
    if (index > count) return ERROR_CONFIG_OUT_OF_RANGE;
    data.word(index, value);
    return storeOne(value, buffer, size);
  }
  if (size) *size = whole;
  return ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE;
}

LONG fieldIds(const RawData& data, DWORD index, LPVOID buffer, LPDWORD size) {
  WORD count = 0;
  if (!data.word(0, count) || data.size < (count + 1u) * 2u) return ERROR_CONFIG_UNDEFINED_ITEM;
  const DWORD whole = 4u * count;
  if (buffer && size && *size != 0) {
    WORD value = 0;
    if (index != 0) {
      if (index >= count) return ERROR_CONFIG_OUT_OF_RANGE;
      data.word(1u + index, value);
      return storeOne(value, buffer, size);
    }
    if (*size >= whole) {
      for (WORD i = 0; i < count; ++i) {
        data.word(1u + i, value);
        storeDword(static_cast<BYTE*>(buffer) + 4u * i, value);
      }
      return ERROR_CONFIG_SUCCESS;
    }
  }
  if (size) *size = whole;
  return ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE;
}

LONG textList(const RawData& data, DWORD index, LPVOID buffer, LPDWORD size) {
  std::size_t at = 0;
  for (DWORD skipped = 0; skipped < index; ++skipped) {
    const void* end = std::memchr(data.bytes + at, 0, data.size - at);
    if (!end) return ERROR_CONFIG_OUT_OF_RANGE;
    at = static_cast<std::size_t>(static_cast<const BYTE*>(end) - data.bytes) + 1;
  }
  const void* end = at < data.size ? std::memchr(data.bytes + at, 0, data.size - at) : nullptr;
  if (!end) return ERROR_CONFIG_OUT_OF_RANGE;
  const DWORD needed = static_cast<DWORD>(static_cast<const BYTE*>(end) - (data.bytes + at)) + 1;
  if (!size || *size < needed || !buffer) {
    if (size) *size = needed;
    return ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE;
  }
  std::memcpy(buffer, data.bytes + at, needed);
  return ERROR_CONFIG_SUCCESS;
}

LONG fieldGroup(const RawData& data, DWORD index, LPVOID buffer, LPDWORD size) {
  WORD value = 0;
  if (!data.word(index, value)) return ERROR_CONFIG_OUT_OF_RANGE;
  return storeOne(static_cast<DWORD>(static_cast<LONG>(static_cast<SHORT>(value))), buffer, size);
}

}  // namespace

extern "C" LONG WINAPI GetConfigData(DWORD /*reserved*/, DWORD item, DWORD index, LPVOID buffer, LPDWORD size) {
  if (item > 0xFFFF) return ERROR_CONFIG_UNDEFINED_ITEM;
  const RawData data = rawData(item);
  if (!data) return textItem(item, buffer, size);
  switch (item) {
    case CONFIG_USAGE_FIELD_IDS: return fieldIds(data, index, buffer, size);
    case CONFIG_USAGE_FIELD_NAMES:
    case CONFIG_USAGE_GROUP_NAMES: return textList(data, index, buffer, size);
    case CONFIG_USAGE_FIELD_GROUPS: return fieldGroup(data, index, buffer, size);
    default: return numberList(data, index, buffer, size);
  }
}
