// Feeds arbitrary datagrams and stream bytes to the readers of the
// simulated network devices (DOV3 open frames, messages and registrations,
// host-configuration queries and HCP1 requests, DAZ1 frames and Configure):
// no read past the input, and what they take is what they were given.
#include "sim/NetPackets.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sim::Bytes bytes(data, data + size);

  std::uint32_t channel = 0;
  if (sim::dov3::parseOpenFrame(bytes, channel) && size < 9) __builtin_trap();
  sim::dov3::Message message;
  if (sim::dov3::parseMessage(bytes, message)) {
    if (message.bytes.size() != size || size < 24) __builtin_trap();
    sim::dov3::Registration registration;
    if (sim::dov3::parseRegistration(message, registration) &&
        (registration.uniqueId.size() != 6 || registration.pin.size() != 4 || 42 + registration.pcName.size() > size))
      __builtin_trap();
  }

  sim::hcp::isQuery(bytes);
  sim::hcp::SetAddress request;
  if (sim::hcp::parseSetAddress(bytes, request)) {
    if (34 + request.text.size() > size) __builtin_trap();
    if (sim::hcp::setAddressReply(bytes, 1).size() != 34) __builtin_trap();
  }

  sim::daz1::Frame frame;
  if (sim::daz1::parseFrame(bytes, frame)) {
    if (14 + frame.payload.size() > size) __builtin_trap();
    sim::daz1::Configure configure;
    if (sim::daz1::parseConfigure(frame, configure) && configure.nickname.size() > 16) __builtin_trap();
  }
  return 0;
}
