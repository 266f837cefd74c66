#include "export/Common/LogMessage.h"

#include <cstdint>
#include <cstdio>

namespace {

std::string inRadix(std::uint64_t value, int radix, bool negative = false) {
  if (radix < 2 || radix > 36) radix = 10;
  const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  char buffer[72];
  char* first = buffer + sizeof(buffer);
  do {
    *--first = digits[value % static_cast<unsigned>(radix)];
    value /= static_cast<unsigned>(radix);
  } while (value != 0);
  if (negative) *--first = '-';
  return std::string(first, buffer + sizeof(buffer));
}

std::string pointerText(const void* pointer) {
  if (!pointer) return {};
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "0x%08llX",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
  return buffer;
}

}  // namespace

LogMessage::LogMessage(const std::string& text) : std::string(text) {}

LogMessage::LogMessage(const char* text) : std::string(text ? text : "") {}

LogMessage::LogMessage(long value, int radix) {
  if (radix == 10 && value < 0) {
    assign(inRadix(static_cast<std::uint64_t>(-static_cast<long long>(value)), 10, true));
  } else if (radix == 10) {
    assign(inRadix(static_cast<std::uint64_t>(value), 10));
  } else {
    // Other radices show the 32-bit pattern, as ltoa does.
    assign(inRadix(static_cast<std::uint32_t>(value), radix));
  }
}

LogMessage::LogMessage(unsigned long value, int radix) : std::string(inRadix(value, radix)) {}

LogMessage::LogMessage(void (*function)()) : std::string(pointerText(reinterpret_cast<const void*>(function))) {}

LogMessage& LogMessage::operator<<(const std::string& text) {
  append(text);
  return *this;
}

LogMessage& LogMessage::operator<<(const char* text) {
  if (text) append(text);
  return *this;
}

LogMessage& LogMessage::operator<<(bool value) {
  append(value ? "true" : "false");
  return *this;
}

LogMessage& LogMessage::operator<<(char value) {
  append(std::to_string(static_cast<unsigned char>(value)));
  return *this;
}

LogMessage& LogMessage::operator<<(long value) {
  append(std::to_string(value));
  return *this;
}

LogMessage& LogMessage::operator<<(unsigned long value) {
  append(std::to_string(value));
  return *this;
}

LogMessage& LogMessage::operator<<(const void* pointer) {
  append(pointerText(pointer));
  return *this;
}
