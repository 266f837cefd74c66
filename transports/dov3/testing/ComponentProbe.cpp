/*
 * Builds wire bytes for tests, so that expected frames do not depend on the code under test.
 */
#include "transports/dov3/testing/ComponentProbe.h"

#include "transports/dov3/core/Dov3Frames.h"

#include <algorithm>
#include <iterator>

namespace dov3::testing {

Bytes streamFrame(const Bytes& payload, unsigned char flag) {
  Bytes frame = {'D', 'O', 'V', '3', flag, 0, 0, 0, 0};
  // The length follows the four magic bytes and the flag, at offset 5: a 3-byte payload gives a
  // 12-byte frame that states 3.
  writeWord(frame.data(), 5, static_cast<DWORD>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

Bytes message(DWORD portId, DWORD channel, DWORD requestWord, DWORD type, const Bytes& payload, long statedLength) {
  Bytes bytes(kMessageHeaderSize, 0);
  std::copy(std::begin(kMagic), std::end(kMagic), bytes.begin());
  writeWord(bytes.data(), 4, portId);
  writeWord(bytes.data(), 8, channel);
  writeWord(bytes.data(), 12, requestWord);
  writeWord(bytes.data(), 16, type);
  // Any negative length means the payload's real size; zero or more is written as given, so a test
  // can state a length that does not fit.
  writeWord(bytes.data(), 20, statedLength < 0 ? static_cast<DWORD>(payload.size()) : static_cast<DWORD>(statedLength));
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace dov3::testing
