// Arbitrary bytes through the PNG reader.
#include "platform/gdi/fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::gdi::fuzzing::decodeAndCheck(platform::gdi::codecs::decodePng, data, size);
  return 0;
}
