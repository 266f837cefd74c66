// Animation clips: the frames of a RIFF AVI file with one video stream,
// uncompressed (BI_RGB, any depth the BMP reader takes) or BI_RLE8, as the
// animation control plays them.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct AviClip {
  // Time of one frame (the main header's, else the stream's rate); never 0.
  DWORD frameMicroseconds = 0;
  // At least one; all of the stream's size and depth. A run-length frame is
  // drawn over the one before it, an empty chunk repeats the one before.
  std::vector<DibImage> frames;
};

// Reads a whole clip from untrusted bytes. ERROR_INVALID_DATA for a damaged
// one (cut short, a chunk or frame past the file, headers that claim more
// frames than it has, no frame rate), ERROR_NOT_SUPPORTED for a valid clip
// of a kind not played (sound, another compression), ERROR_NOT_ENOUGH_MEMORY
// when its frames together pass ImageByteLimit(); `message` says what.
DWORD decodeAviClip(const void* data, std::size_t size, AviClip* clip, std::string* message = nullptr);

}  // namespace platform
