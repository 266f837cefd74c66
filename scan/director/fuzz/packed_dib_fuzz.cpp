// Arbitrary bytes as a packed DIB in a global block, as a device or a
// caller may hand one to the scan side: read, or refused with one of the
// documented errors; what was read makes a block that reads back the same.
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "scan/director/PackedDib.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Small enough that a fuzzed size cannot exhaust the fuzzer's memory.
  platform::setImageByteLimit(16u << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  if (!block) return 0;
  if (size) std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  platform::DibImage image;
  const DWORD error = scan::readPackedDib(block, image);
  GlobalFree(block);
  if (error != 0) {
    if (error != ERROR_INVALID_DATA && error != ERROR_NOT_SUPPORTED && error != ERROR_NOT_ENOUGH_MEMORY) std::abort();
    return 0;
  }
  HGLOBAL again = scan::makePackedDib(image);
  if (!again) std::abort();
  platform::DibImage back;
  if (scan::readPackedDib(again, back) != 0 || back.bits != image.bits || back.colors.size() != image.colors.size())
    std::abort();
  GlobalFree(again);
  return 0;
}
