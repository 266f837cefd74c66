// Reads any bytes as a library's file and looks for its resources section.
// Nothing may crash or read outside the input, and a section found lies
// inside it.
#include "platform/modules/modules.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::ReadAt read = [data, size](std::uint64_t offset, void* buffer, std::size_t length) {
    if (offset > size || length > size - offset) return false;
    if (length) std::memcpy(buffer, data + offset, length);
    return true;
  };
  std::vector<BYTE> bytes;
  if (platform::readElfSection(read, platform::kResourceSection, bytes) && bytes.size() > size) __builtin_trap();
  return 0;
}
