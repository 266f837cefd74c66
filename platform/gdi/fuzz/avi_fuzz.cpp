// Arbitrary bytes through the animation clip reader: a clip read has
// consistent frames of one size and a frame time; a refused one says why.
#include "platform/gdi/clips.h"
#include "platform/gdi/fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::AviClip clip;
  std::string message;
  const DWORD error = platform::decodeAviClip(data, size, &clip, &message);
  if (error != ERROR_SUCCESS) {
    if (!clip.frames.empty() || message.empty()) std::abort();
    if (error != ERROR_INVALID_DATA && error != ERROR_NOT_SUPPORTED && error != ERROR_NOT_ENOUGH_MEMORY) std::abort();
    return 0;
  }
  if (clip.frames.empty() || clip.frameMicroseconds == 0) std::abort();
  for (const auto& frame : clip.frames) {
    if (!platform::gdi::codecs::consistent(frame)) std::abort();
    if (frame.width() != clip.frames[0].width() || frame.height() != clip.frames[0].height()) std::abort();
  }
  return 0;
}
