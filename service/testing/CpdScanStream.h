// The image of a Cpd scan as a client of the service library got it:
// scan-data packets (1B 73 64, 16-bit little-endian length, 8-byte header)
// and status packets (1B 53 53) in the blocks of the scanner's data
// callback. The end-to-end tests of every transport read their scans with
// it. Header only.
#pragma once

#include "service/testing/CallbackRecorder.h"

#include <cstddef>
#include <vector>

namespace service_testing {

struct CpdStream {
  std::vector<unsigned char> image;
  int statusPackets = 0;
  bool wellFormed = true;
};

// The "data" events in order, read as one stream of whole packets.
inline CpdStream readCpdStream(const std::vector<Event>& events) {
  std::vector<unsigned char> all;
  for (const Event& e : events)
    if (e.kind == "data") all.insert(all.end(), e.bytes.begin(), e.bytes.end());
  CpdStream stream;
  std::size_t at = 0;
  while (at + 8 <= all.size()) {
    if (all[at] != 0x1B) {
      stream.wellFormed = false;
      break;
    }
    if (all[at + 1] == 0x73 && all[at + 2] == 0x64) {
      const std::size_t length = all[at + 3] | (all[at + 4] << 8);
      if (at + 8 + length > all.size()) {
        stream.wellFormed = false;
        break;
      }
      stream.image.insert(stream.image.end(), all.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          all.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
      at += 8 + length;
    } else {
      if (all[at + 1] == 0x53 && all[at + 2] == 0x53) ++stream.statusPackets;
      at += 8;
    }
  }
  if (at != all.size()) stream.wellFormed = false;
  return stream;
}

}  // namespace service_testing
