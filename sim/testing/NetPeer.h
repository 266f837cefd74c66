// The host's end of the simulator's conversation tests: plain sockets and
// the frames a host sends and reads, written here from the wire formats
// alone (nothing of the simulator's own frame code), so that a fault on
// either side shows.
//
// The stage (a private network, or loopback with free ports) is the shared
// test helper platform::net::testing::NetStage.
#pragma once

#include "platform/base/scoped.h"
#include "platform/net/testing/NetStage.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sim::testing {

using Bytes = std::vector<std::uint8_t>;

using platform::net::testing::ipv4;
void put32(Bytes& bytes, std::uint32_t value);
void put16(Bytes& bytes, std::uint16_t value);
std::uint32_t get32(const Bytes& bytes, std::size_t at);
std::uint16_t get16(const Bytes& bytes, std::size_t at);
Bytes text(const std::string& s);

// ---------------------------------------------------------- host frames

// "DOV3", 0, the channel id.
Bytes openFrame(std::uint32_t channel);
// A message: "DOV3", port id, channel, request word, type, length of `rest`, rest.
Bytes dov3Message(std::uint32_t portId, std::uint32_t channel, std::uint32_t request, std::uint32_t type,
                  const Bytes& rest = {});
// Scan-host registration (type 4).
Bytes registration(bool registering, const std::string& pin, const Bytes& uniqueId, std::uint16_t codePage,
                   const std::string& pcName);
// The 41-byte host-configuration query.
Bytes hostConfigQuery();
// HCP1 set-address with the MAC as sent (already mapped) and the text.
Bytes setAddress(const Bytes& wireMac, std::uint32_t current, const std::string& text);
// A DAZ1 frame: "DAZ1", 0, command, sequence, 0, four zero bytes, length, payload.
Bytes daz1(std::uint8_t command, std::uint8_t sequence, const Bytes& payload = {});
// The TXT strings of a host-configuration answer; empty when it is none.
std::vector<std::string> txtStrings(const Bytes& answer);
// The device cache record `id` (16 bits) of an NPA-framed cache; empty when absent.
Bytes cacheRecord(const Bytes& npaCache, std::uint16_t id);

// --------------------------------------------------------------- sockets

class Udp {
 public:
  // Bound to address:port (port 0: any).
  Udp(std::uint32_t address, std::uint16_t port);
  bool valid() const { return fd_.isValid(); }
  std::uint16_t port() const;
  bool send(std::uint32_t address, std::uint16_t port, const Bytes& bytes);
  // The next datagram within `timeout`; false when none came.
  bool receive(Bytes& bytes, std::chrono::milliseconds timeout, std::uint32_t* from = nullptr,
               std::uint16_t* fromPort = nullptr);
  // A datagram already waiting, without waiting.
  bool pending();

 private:
  platform::ScopedFd fd_;
};

class Tcp {
 public:
  Tcp() = default;
  // 0 or the connect's errno.
  int connect(std::uint32_t address, std::uint16_t port);
  bool send(const Bytes& bytes);
  // Exactly n bytes within `timeout`; false on time-out or end (errorCode()
  // then tells: 0 for an orderly end, ECONNRESET ...).
  bool read(std::size_t n, Bytes& bytes, std::chrono::milliseconds timeout);
  // One stream frame's payload ("DOV3", byte, length, payload).
  bool readFrame(Bytes& payload, std::chrono::milliseconds timeout);
  // Bytes already waiting, without waiting.
  bool pending();
  int errorCode() const { return error_; }
  std::uint16_t localPort() const;

 private:
  platform::ScopedFd fd_;
  int error_ = 0;
};

using Stage = platform::net::testing::NetStage;

}  // namespace sim::testing
