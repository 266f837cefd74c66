// Arbitrary bytes through the JPEG reader.
#include "platform/gdi/fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::gdi::fuzzing::decodeAndCheck(platform::gdi::codecs::decodeJpeg, data, size);
  return 0;
}
