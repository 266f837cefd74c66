// Where a network test runs: a private network namespace with one subnet
// (10.9.0.0/24: the host 10.9.0.1, peers on 10.9.0.20 and 10.9.0.21), or,
// for tests without broadcast where namespaces cannot be made, loopback
// addresses of the process's own and free ports for the peers' settings.
// Shared by the transports' tests and the simulator's own tests; it holds
// no protocol.
#pragma once

#include "platform/net/testing/NetNamespace.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::net::testing {

// Host order.
std::uint32_t ipv4(const char* dotted);
std::string dotted(std::uint32_t address);

struct NetStage {
  // broadcast: the test needs a subnet (skips where namespaces cannot be made).
  explicit NetStage(bool broadcast);
  bool skipped() const { return !skip.empty(); }
  std::unique_ptr<NetNamespace> network;
  std::string skip;     // why the test cannot run here
  std::string failure;  // why the stage could not be set up
  bool inNamespace = false;
  std::uint32_t host = 0, device = 0, otherDevice = 0, spare = 0, broadcastAddress = 0;
  // Free ports for the test's own settings (loopback) or the network's
  // defaults where the namespace has them to itself.
  std::uint16_t tcpPort = 9100, udpPort = 9100, probePort = 38184, hcpPort = 5353, hcp1Port = 9580,
                daz1Port = 38184;
};

// A port that nothing on `address` uses now, for TCP and UDP alike; 0 when
// none was found.
std::uint16_t freePort(std::uint32_t address);

}  // namespace platform::net::testing

// Skips the test where the stage cannot run, fails it where it could not be
// set up.
#define PNQT_REQUIRE_STAGE(stage)                                  \
  do {                                                             \
    if ((stage).skipped()) GTEST_SKIP() << (stage).skip;           \
    ASSERT_TRUE((stage).failure.empty()) << (stage).failure;       \
  } while (false)
