// The simulated DAZ1 device of the transport's tests: one that serves DAZ1
// alone (its DOV3 ports closed), and the printer discovery lists.
#pragma once

#include "sim/NetDevice.h"

#include <cstdint>

namespace daz1::testing {

// A DAZ1 device at `address` answering on `daz1Port`, with no DOV3 port open.
sim::NetConfig simConfig(std::uint32_t address, std::uint16_t daz1Port);

// A printer of a supported model (vendor 0x0ABC, product 0x0005) named
// "SIMPRN" with the MAC 00:00:AA:11:BB:<macEnd>, at `address` on the
// network's DAZ1 port.
sim::NetConfig simPrinter(std::uint32_t address, std::uint8_t macEnd);

}  // namespace daz1::testing
