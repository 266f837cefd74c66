/*
 * Turns a test's stage into the settings of a simulated device and the property text of a channel
 * to it.
 */
#include "transports/dov3/testing/SimDevices.h"

#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"

namespace dov3::testing {

sim::NetConfig simConfig(const platform::net::testing::NetStage& stage, std::chrono::milliseconds tickle,
                         std::uint32_t address) {
  sim::NetConfig config;
  // Address 0 stands for the stage's own device; another value places a second device on the same
  // ports.
  config.address = address ? address : stage.device;
  config.tcpPort = stage.tcpPort;
  config.udpPort = stage.udpPort;
  config.probePort = stage.probePort;
  config.hcpPort = stage.hcpPort;
  config.hcp1Port = stage.hcp1Port;
  config.daz1Port = stage.daz1Port;
  config.tickleInterval = tickle;
  return config;
}

std::string channelText(LONG channelId, std::uint32_t address, std::uint16_t port) {
  std::string text;
  setLongProperty(text, PropertyKey::ChannelId, channelId);
  // A zero address or port is left out of the text altogether, not written as 0, so a plain
  // channel text holds the channel id only.
  if (address) setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(address));
  if (port) setLongProperty(text, PropertyKey::IpPort, port);
  return text;
}

}  // namespace dov3::testing
