// The checks every image reader's fuzz target makes: a decoded image is
// consistent and survives a BMP round trip; a refused one says why with one
// of the documented errors and leaves nothing behind.
#pragma once

#include "platform/gdi/codecs.h"

#include <cstdlib>
#include <cstring>

namespace platform::gdi::fuzzing {

inline void setUp() {
  // Small enough that a fuzzed size cannot exhaust the fuzzer's memory,
  // large enough for real pictures of a few megapixels.
  platform::setImageByteLimit(16u << 20);
}

inline void check(DWORD error, const DibImage& image, const std::string& message) {
  if (error == ERROR_SUCCESS) {
    if (!codecs::consistent(image)) std::abort();
    std::vector<BYTE> bytes;
    if (platform::encodeImage(ImageFormat::Bmp, image, &bytes) != ERROR_SUCCESS) std::abort();
    DibImage again;
    if (platform::decodeImage(bytes.data(), bytes.size(), &again) != ERROR_SUCCESS) std::abort();
    if (again.bits.size() < image.bits.size() ||
        std::memcmp(again.bits.data(), image.bits.data(), image.bits.size()) != 0)
      std::abort();
    return;
  }
  if (error != ERROR_INVALID_DATA && error != ERROR_NOT_SUPPORTED && error != ERROR_NOT_ENOUGH_MEMORY &&
      error != ERROR_NO_MORE_ITEMS)
    std::abort();
  if (error != ERROR_NO_MORE_ITEMS && message.empty()) std::abort();
}

}  // namespace platform::gdi::fuzzing
