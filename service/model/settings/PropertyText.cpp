/*
 * Reads and writes typed values in a device's property text, addressed by descriptors. Each getter
 * and setter first compares the descriptor's type with its own, then takes the element name from
 * the descriptor and looks up or replaces that element. Values are kept as text: numbers as
 * unsigned decimal, bytes as hexadecimal pairs. The access mark is checked only by the IfWriteable
 * setters, which then pass on to the plain ones. No state is kept between calls; the caller owns
 * the text.
 */
#include "service/model/settings/PropertyText.h"

#include "export/Common/XmlTagMap.h"
#include "platform/base/base.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr DWORD kDone = ERROR_SUCCESS;

// A missing element counts as a mismatch, so a malformed descriptor fails every type and access
// test.
bool descriptorElementIs(const std::string& descriptor, const char* element, const char* expected) {
  std::string text;
  return XmlTagMap::lookup(descriptor, element, text) && text == expected;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One byte of a pair of characters, read as far as the pair is hexadecimal.
unsigned char pairValue(char high, char low) {
  // "1F" gives 1 * 16 + 15 = 31, "4G" stops after the first digit and gives 4, and "G4" gives 0.
  const int first = hexDigit(high);
  if (first < 0) return 0;
  const int second = hexDigit(low);
  if (second < 0) return static_cast<unsigned char>(first);
  return static_cast<unsigned char>(first * 16 + second);
}

DWORD writeValue(std::string& transportString, const std::string& descriptor, const std::string& value) {
  const std::string name = propertyKeyName(descriptor);
  // Checked before the text is parsed, so a descriptor without a name leaves it unchanged.
  if (name.empty()) return ERROR_INVALID_PARAMETER;
  XmlTagMap map(transportString);
  map.put(name, value);
  // The whole text is written anew from the map, so pointers or positions taken in the old text no
  // longer hold.
  transportString = map.toXml();
  return kDone;
}

bool readValue(const std::string& transportString, const std::string& descriptor, std::string& value) {
  const std::string name = propertyKeyName(descriptor);
  return !name.empty() && XmlTagMap::lookup(transportString, name, value);
}

}  // namespace

bool isByteArrayKey(const std::string& descriptor) { return descriptorElementIs(descriptor, "Type", "ByteArray"); }

bool isLongKey(const std::string& descriptor) { return descriptorElementIs(descriptor, "Type", "Long"); }

bool isStringKey(const std::string& descriptor) { return descriptorElementIs(descriptor, "Type", "String"); }

bool isWriteableKey(const std::string& descriptor) { return descriptorElementIs(descriptor, "Access", "Writeable"); }

// Empty when the descriptor has no name; writeValue() reports that as an invalid parameter and
// readValue() as not found.
std::string propertyKeyName(const std::string& descriptor) {
  std::string name;
  XmlTagMap::lookup(descriptor, "Name", name);
  return name;
}

DWORD getLongProperty(const std::string& transportString, const std::string& descriptor, LONG& value) {
  if (!isLongKey(descriptor)) return ERROR_DATATYPE_MISMATCH;
  std::string text;
  if (!readValue(transportString, descriptor, text)) return ERROR_NOT_FOUND;
  // Only the low 32 bits count, so "4294967295" reads back as -1.
  const long long number = std::strtoll(text.c_str(), nullptr, 10);
  // A text without leading digits gives 0 and still counts as success. One too large for 64 bits
  // is capped by strtoll at the highest value, whose low 32 bits are all ones, so it reads as -1.
  value = static_cast<LONG>(static_cast<DWORD>(number));
  return kDone;
}

DWORD getStringProperty(const std::string& transportString, const std::string& descriptor, std::string& value) {
  if (!isStringKey(descriptor)) return ERROR_DATATYPE_MISMATCH;
  if (!readValue(transportString, descriptor, value)) return ERROR_NOT_FOUND;
  return kDone;
}

DWORD getByteArrayProperty(const std::string& transportString, const std::string& descriptor, unsigned char* buffer,
                           DWORD bufferSize, DWORD& length) {
  if (!isByteArrayKey(descriptor)) {
    length = 0;
    return ERROR_DATATYPE_MISMATCH;
  }
  std::string text;
  if (!readValue(transportString, descriptor, text)) return ERROR_NOT_FOUND;
  // An odd last digit is dropped: "ABC" has length 1 and gives the byte AB.
  length = static_cast<DWORD>(text.size() / 2);
  // A null buffer counts as no room, so the caller gets the needed length with
  // ERROR_INSUFFICIENT_BUFFER, or success when the value is empty.
  if (!buffer) bufferSize = 0;
  // The length is already set here, and no byte is copied unless all of them fit.
  if (bufferSize < length) return ERROR_INSUFFICIENT_BUFFER;
  for (DWORD i = 0; i < length; ++i) buffer[i] = pairValue(text[2 * i], text[2 * i + 1]);
  return kDone;
}

DWORD setLongProperty(std::string& transportString, const std::string& descriptor, LONG value) {
  if (!isLongKey(descriptor)) return ERROR_DATATYPE_MISMATCH;
  // The cast keeps the bits, so -1 is stored as "4294967295", which getLongProperty() turns back
  // into -1.
  return writeValue(transportString, descriptor, std::to_string(static_cast<DWORD>(value)));
}

DWORD setStringProperty(std::string& transportString, const std::string& descriptor, const std::string& value) {
  if (!isStringKey(descriptor)) return ERROR_DATATYPE_MISMATCH;
  return writeValue(transportString, descriptor, value);
}

DWORD setByteArrayProperty(std::string& transportString, const std::string& descriptor, const unsigned char* bytes,
                           DWORD count) {
  if (!isByteArrayKey(descriptor)) return ERROR_DATATYPE_MISMATCH;
  std::string text;
  // Null bytes store an empty value, whatever the count says.
  if (bytes) {
    text.reserve(count * 2);
    // Two digits and the terminating zero that snprintf writes.
    char pair[3];
    for (DWORD i = 0; i < count; ++i) {
      std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
      text += pair;
    }
  }
  return writeValue(transportString, descriptor, text);
}

// Access is tested before type, and both failures give ERROR_DATATYPE_MISMATCH, so the caller
// cannot tell a read-only property from a wrong type.
DWORD setLongPropertyIfWriteable(std::string& transportString, const std::string& descriptor, LONG value) {
  if (!isWriteableKey(descriptor)) return ERROR_DATATYPE_MISMATCH;
  return setLongProperty(transportString, descriptor, value);
}

DWORD setStringPropertyIfWriteable(std::string& transportString, const std::string& descriptor,
                                   const std::string& value) {
  if (!isWriteableKey(descriptor)) return ERROR_DATATYPE_MISMATCH;
  return setStringProperty(transportString, descriptor, value);
}

DWORD setByteArrayPropertyIfWriteable(std::string& transportString, const std::string& descriptor,
                                      const unsigned char* bytes, DWORD count) {
  // A refusal comes before any change, so the property text stays as it was.
  if (!isWriteableKey(descriptor)) return ERROR_DATATYPE_MISMATCH;
  return setByteArrayProperty(transportString, descriptor, bytes, count);
}
