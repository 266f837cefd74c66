/*
 * Fills in settings for simulated DAZ1 devices, simPrinter building on the result of simConfig.
 */
#include "transports/daz1/testing/SimDevices.h"

namespace daz1::testing {

sim::NetConfig simConfig(std::uint32_t address, std::uint16_t daz1Port) {
  sim::NetConfig config;
  config.protocol = sim::NetProtocol::Daz1;
  config.address = address;
  config.tcpPort = config.udpPort = config.probePort = config.hcpPort = config.hcp1Port = 0;
  config.daz1Port = daz1Port;
  return config;
}

sim::NetConfig simPrinter(std::uint32_t address, std::uint8_t macEnd) {
  // The port comes from a default-constructed config, so the printer follows the simulator's
  // default instead of a number repeated here.
  sim::NetConfig config = simConfig(address, sim::NetConfig().daz1Port);
  config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, macEnd};
  config.name = "SIMPRN";
  config.device.identity.vendorId = 0x0ABC;
  config.device.identity.productId = 0x0005;
  return config;
}

}  // namespace daz1::testing
