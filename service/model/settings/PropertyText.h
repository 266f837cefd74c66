// Typed reads and writes of a device's property text (its transport
// string: a flat sequence of "<name>value</name>" elements) by property key
// descriptor. Values are stored as texts: a Long as the unsigned decimal of
// its 32 bits, a ByteArray as two upper-case hex digits per byte. Every write
// rebuilds the whole text in name order, with the tag characters of values
// written as entities, so that no value can forge another element (a stored
// "Handle" or "Transport" above all); reads give the plain value back.
//
// Results: 0 done; 122 the caller's buffer is too small (the needed length
// is given); 1168 no element of the descriptor's name; 1629 the descriptor's
// type does not match (or, for the IfWriteable forms, it is not
// "Writeable"). Nothing throws for a malformed text.
#pragma once

#include "platform/base/base.h"

#include <string>

bool isByteArrayKey(const std::string& descriptor);
bool isLongKey(const std::string& descriptor);
bool isStringKey(const std::string& descriptor);
// A descriptor without an Access element is not writeable.
bool isWriteableKey(const std::string& descriptor);
// The descriptor's Name text (empty when there is none).
std::string propertyKeyName(const std::string& descriptor);

DWORD getLongProperty(const std::string& transportString, const std::string& descriptor, LONG& value);
DWORD getStringProperty(const std::string& transportString, const std::string& descriptor, std::string& value);
// A trailing odd digit is ignored; a pair that is not hexadecimal reads as
// far as it is (a pair without digits gives 0).
DWORD getByteArrayProperty(const std::string& transportString, const std::string& descriptor, unsigned char* buffer,
                           DWORD bufferSize, DWORD& length);

// A descriptor without a Name writes nothing: 87.
DWORD setLongProperty(std::string& transportString, const std::string& descriptor, LONG value);
DWORD setStringProperty(std::string& transportString, const std::string& descriptor, const std::string& value);
DWORD setByteArrayProperty(std::string& transportString, const std::string& descriptor, const unsigned char* bytes,
                           DWORD count);

DWORD setLongPropertyIfWriteable(std::string& transportString, const std::string& descriptor, LONG value);
DWORD setStringPropertyIfWriteable(std::string& transportString, const std::string& descriptor,
                                   const std::string& value);
DWORD setByteArrayPropertyIfWriteable(std::string& transportString, const std::string& descriptor,
                                      const unsigned char* bytes, DWORD count);
