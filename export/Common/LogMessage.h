// Composes log text: a string with stream-like appenders for texts, flags,
// bytes, numbers and pointers.
#pragma once

#include <string>

class LogMessage : public std::string {
 public:
  LogMessage() = default;
  LogMessage(const std::string& text);  // NOLINT: converts like a string
  LogMessage(const char* text);         // NOLINT; null gives an empty text
  // The number in the radix, as the C runtime's ltoa writes it: radix 10
  // signed, any other radix the 32-bit pattern unsigned, lower-case digits.
  LogMessage(long value, int radix);
  LogMessage(unsigned long value, int radix);
  LogMessage(int value, int radix) : LogMessage(static_cast<long>(value), radix) {}
  LogMessage(unsigned value, int radix) : LogMessage(static_cast<unsigned long>(value), radix) {}
  // A function's address as "0x" and eight or more upper-case hex digits;
  // null gives an empty text.
  explicit LogMessage(void (*function)());

  LogMessage& operator<<(const std::string& text);
  LogMessage& operator<<(const char* text);  // null appends nothing
  LogMessage& operator<<(bool value);
  LogMessage& operator<<(char value);  // the byte's value 0 to 255
  LogMessage& operator<<(long value);
  LogMessage& operator<<(unsigned long value);
  LogMessage& operator<<(int value) { return *this << static_cast<long>(value); }
  LogMessage& operator<<(unsigned value) { return *this << static_cast<unsigned long>(value); }
  LogMessage& operator<<(const void* pointer);  // null appends nothing

  std::string str() const { return *this; }
};
