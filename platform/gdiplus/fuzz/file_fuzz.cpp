// Arbitrary bytes as an image file, read with colour management (its
// profile applied): a bitmap, or one of the statuses a file may answer. A
// bitmap made survives a thumbnail and device bitmaps of the thumbnail and
// of the whole picture.
#include "platform/gdiplus/objects.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Gdiplus;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Small enough that a fuzzed size cannot exhaust the fuzzer's memory,
  // large enough for real pictures of a few megapixels.
  platform::setImageByteLimit(16u << 20);
  static ULONG_PTR token = 0;
  GdiplusStartupInput input;
  if (GdiplusStartup(&token, &input, nullptr) != Ok) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GpBitmap* bitmap = nullptr;
  const Status status = internal::bitmapFromFileBytes(data, size, true, &bitmap);
  if (status != Ok) {
    if (bitmap || (status != GenericError && status != UnknownImageFormat && status != OutOfMemory)) std::abort();
    return 0;
  }
  UINT width = 0, height = 0;
  if (GdipGetImageWidth(bitmap, &width) != Ok || GdipGetImageHeight(bitmap, &height) != Ok || !width || !height)
    std::abort();
  GpImage* thumbnail = nullptr;
  if (GdipGetImageThumbnail(bitmap, 7, 5, &thumbnail, nullptr, nullptr) != Ok) std::abort();
  HBITMAP device = nullptr;
  if (GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(thumbnail), &device, 0xFFFFFFFF) != Ok) std::abort();
  DeleteObject(device);
  // The whole picture (a JPEG file was read shrunk until now).
  const Status whole = GdipCreateHBITMAPFromBitmap(bitmap, &device, 0xFFFFFFFF);
  if (whole == Ok) DeleteObject(device);
  else if (whole != GenericError && whole != OutOfMemory) std::abort();
  if (GdipDisposeImage(thumbnail) != Ok || GdipDisposeImage(bitmap) != Ok) std::abort();
  return 0;
}
