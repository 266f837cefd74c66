/*
 * Collects appended bytes behind a read offset and parses items from that offset. Each next()
 * consumes at most one item, plus garbage before it, so callers repeat it until None.
 */
#include "transports/dov3/core/Dov3StreamReader.h"

#include "transports/dov3/core/Dov3Frames.h"

#include <cstring>

void Dov3StreamReader::append(const unsigned char* source, int n) {
  if (!source || n <= 0) return;
  bytes.insert(bytes.end(), source, source + n);
}

void Dov3StreamReader::drop(std::size_t n) {
  start += n;
  // Consumed bytes leave the storage once they are the larger part, so a
  // long run of garbage costs linear time.
  if (start == bytes.size()) {
    bytes.clear();
    start = 0;
  } else if (start > 4096 && start * 2 > bytes.size()) {
    // Erasing moves the remaining bytes to the front, so pointers into the storage end here. With
    // 10000 bytes held, this runs once start passes 5000.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
    start = 0;
  }
}

Dov3StreamReader::Item Dov3StreamReader::next(std::unique_ptr<Data>& payload) {
  while (buffered() >= static_cast<std::size_t>(dov3::kStreamHeaderSize)) {
    const unsigned char* at = bytes.data() + start;
    if (std::memcmp(at, dov3::kMagic, sizeof dov3::kMagic) != 0) {
      drop(1);
      continue;
    }
    const std::size_t length = dov3::readWord(at, 5);
    if (length > kMaxPayload) {
      drop(1);
      continue;
    }
    // The header stays unconsumed, so the next call parses it again with more data.
    if (buffered() < dov3::kStreamHeaderSize + length) return Item::None;
    drop(dov3::kStreamHeaderSize);
    if (length == 0) return Item::Tickle;
    // Built before drop(), which may clear or shift the bytes it reads from.
    payload = std::make_unique<Data>(bytes.data() + start, static_cast<int>(length));
    drop(length);
    return Item::Frame;
  }
  return Item::None;
}

void Dov3StreamReader::clear() {
  bytes.clear();
  start = 0;
}
