// The simulated DOV3 device on a test's stage: its settings from the
// stage's addresses and ports, and a DOV3 channel chain (protocol over TCP
// adapter) to it with a recording component above.
#pragma once

#include "platform/base/base.h"
#include "platform/net/testing/NetStage.h"
#include "sim/NetDevice.h"

#include <chrono>
#include <string>

namespace dov3::testing {

// A DOV3 device at the stage's device address (or `address`, when not 0)
// with the stage's ports.
sim::NetConfig simConfig(const platform::net::testing::NetStage& stage, std::chrono::milliseconds tickle,
                         std::uint32_t address = 0);

// "ChannelId" and, for the HID and report layers, the device's "IpAddress"
// and "IpPort".
std::string channelText(LONG channelId, std::uint32_t address = 0, std::uint16_t port = 0);

}  // namespace dov3::testing
