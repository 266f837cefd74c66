// Reassembles the device-to-host byte stream of a DOV3 TCP channel into
// stream frames: a 9-byte header ("DOV3", one byte not examined, a 32-bit
// big-endian length N) and N payload bytes. A frame of length 0 is the
// tickle (acknowledgement of the open, keep-alive). Bytes before a magic are
// dropped one at a time; a frame split over reads is given once complete.
//
// Input limit: a length above kMaxPayload cannot be a real frame (the
// device sends frames of a few kilobytes); its magic is taken for garbage
// and skipped, so that a lying length cannot make the reader buffer without
// bound.
#pragma once

#include "export/Common/Data.h"

#include <cstddef>
#include <memory>
#include <vector>

class Dov3StreamReader {
 public:
  static constexpr std::size_t kMaxPayload = 16 * 1024 * 1024;

  enum class Item { None, Tickle, Frame };

  void append(const unsigned char* bytes, int n);
  // The next complete item; for Frame, payload receives its bytes. None:
  // wait for more data.
  Item next(std::unique_ptr<Data>& payload);
  void clear();
  std::size_t buffered() const { return bytes.size() - start; }

 private:
  void drop(std::size_t n);

  std::vector<unsigned char> bytes;
  std::size_t start = 0;  // bytes before it are consumed
};
