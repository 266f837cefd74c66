/*
 * Chooses where a test runs and fills in its addresses and ports. The constructor tries a
 * NetNamespace with fixed addresses first and turns to loopback only when namespaces are
 * unavailable and the test needs no broadcast; otherwise it sets skip or failure and returns
 * early. On loopback the ports come from freePort().
 */
#include "platform/net/testing/NetStage.h"

#include "platform/base/scoped.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net::testing {
namespace {

sockaddr_in endpoint(std::uint32_t address, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(port);
  return a;
}

}  // namespace

std::uint32_t ipv4(const char* dotted) {
  in_addr a{};
  ::inet_pton(AF_INET, dotted, &a);
  return ntohl(a.s_addr);
}

std::string dotted(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
         std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

// Binding UDP to port 0 lets the kernel pick a number, which is then tried for TCP; a clash starts
// another of up to 20 rounds. Both probes are closed on return, so the port is found but not
// reserved.
std::uint16_t freePort(std::uint32_t address) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::uint16_t port = 0;
    {
      const ScopedFd udp(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
      sockaddr_in a = endpoint(address, 0);
      socklen_t length = sizeof a;
      if (::bind(udp.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
          ::getsockname(udp.get(), reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    }
    const ScopedFd tcp(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in b = endpoint(address, port);
    if (port && ::bind(tcp.get(), reinterpret_cast<const sockaddr*>(&b), sizeof b) == 0) return port;
  }
  return 0;
}

NetStage::NetStage(bool broadcast) {
  network = std::make_unique<NetNamespace>(std::vector<TestSubnet>{{"t0", "10.9.0.1/24", {"10.9.0.20", "10.9.0.21"}}});
  if (network->ok()) {
    inNamespace = true;
    host = ipv4("10.9.0.1");
    device = ipv4("10.9.0.20");
    otherDevice = ipv4("10.9.0.21");
    spare = ipv4("10.9.0.30");
    broadcastAddress = ipv4("10.9.0.255");
    return;
  }
  // The machine could make a namespace but setting it up went wrong, so this is a failure and not
  // a skip.
  if (!network->unavailable()) {
    failure = network->reason();
    return;
  }
  if (broadcast) {
    skip = network->reason();
    return;
  }
  network.reset();
  // Loopback answers every 127/8 address: addresses of this process's own
  // keep clear of other tests' fixed ones.
  const std::uint32_t base = 0x7F000000 | (static_cast<std::uint32_t>(::getpid()) % 250 + 2) << 16;
  host = 0x7F000001;
  // For pid 1234, 1234 % 250 + 2 is 236, giving 127.236.0.20. The second octet stays within 2 to
  // 251, away from 127.0.0.1.
  device = base | 20;
  otherDevice = base | 21;
  spare = base | 30;
  tcpPort = freePort(device);
  udpPort = freePort(device);
  probePort = freePort(device);
  hcpPort = freePort(device);
  hcp1Port = freePort(device);
  daz1Port = freePort(device);
}

}  // namespace platform::net::testing
