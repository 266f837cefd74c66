// Test helpers: packets written as hexadecimal text ("1B 53 53 07"), and
// back, so that test tables read like the packets on the wire.
#pragma once

#include "export/Common/Data.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace protocols_testing {

inline std::vector<unsigned char> bytesOf(const std::string& hex) {
  std::vector<unsigned char> bytes;
  int high = -1;
  for (const char c : hex) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) throw std::invalid_argument("not hex: " + hex);
    const int nibble = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    if (high < 0) {
      high = nibble;
    } else {
      bytes.push_back(static_cast<unsigned char>(high * 16 + nibble));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd number of digits: " + hex);
  return bytes;
}

inline Data hex(const std::string& text) {
  const std::vector<unsigned char> bytes = bytesOf(text);
  return Data(bytes.data(), static_cast<int>(bytes.size()));
}

// Upper-case pairs separated by blanks, as the tables write them.
inline std::string hexOf(const unsigned char* bytes, int n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i) text += ' ';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
  }
  return text;
}

inline std::string hexOf(const Data& data) { return hexOf(data.getBuffer(), data.size()); }

inline std::string hexOf(const std::vector<unsigned char>& bytes) {
  return hexOf(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace protocols_testing
