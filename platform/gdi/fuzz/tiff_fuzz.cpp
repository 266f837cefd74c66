// Arbitrary bytes through the TIFF reader: the page count and the first two
// pages.
#include "platform/gdi/fuzz/image_fuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::gdi::fuzzing::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int pages = 0;
  platform::gdi::codecs::countTiffPages(data, size, &pages);
  for (int page = 0; page < 2; ++page) {
    platform::DibImage image;
    std::string message;
    const DWORD error = platform::gdi::codecs::decodeTiff(data, size, page, &image, &message);
    platform::gdi::fuzzing::check(error, image, message);
  }
  return 0;
}
