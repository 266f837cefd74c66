// Address texts through inet_addr: never a read beyond the text, and every
// address it accepts reads back the same from its dotted form.
#include "platform/net/calls.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace calls = platform::net::calls;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ULONG address = calls::inet_addr(text.c_str());
  if (address == INADDR_NONE) return 0;
  const char* dotted = calls::inet_ntoa(in_addr{address});
  if (calls::inet_addr(dotted) != address) std::abort();
  // A blank ends the text that is read.
  const auto blank = text.find(' ');
  if (blank != std::string::npos && calls::inet_addr(text.substr(0, blank).c_str()) != address) std::abort();
  return 0;
}
