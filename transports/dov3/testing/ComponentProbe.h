// The test helpers of DOV3 layers: the recording component shared by the
// transports, and builders of wire bytes written apart from the
// transport's own.
#pragma once

#include "service/model/testing/ComponentProbe.h"

#include <initializer_list>

namespace dov3::testing {

using model_testing::Bytes;
using model_testing::bytesOf;
using model_testing::ComponentProbe;

// A stream frame: the 9-byte header and the payload.
Bytes streamFrame(const Bytes& payload, unsigned char flag = 0);
// A message header of six words and the payload; length = payload size
// unless given.
Bytes message(DWORD portId, DWORD channel, DWORD requestWord, DWORD type, const Bytes& payload,
              long statedLength = -1);
Bytes concat(std::initializer_list<Bytes> parts);

}  // namespace dov3::testing
