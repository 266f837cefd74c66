// Arbitrary bytes through the BMP reader.
#include "platform/gdi/fuzz/image_fuzz.h"

#include <cstddef>
#include <cstdint>

// Runs once before the first input, capping decoded images at 16 MiB.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::gdi::fuzzing::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::DibImage image;
  std::string message;
  const DWORD error = platform::gdi::codecs::decodeBmp(data, size, &image, &message);
  // Refusing damaged input is a normal outcome; an inconsistent result aborts, which the fuzzer
  // reports as a crash.
  platform::gdi::fuzzing::check(error, image, message);
  return 0;
}
