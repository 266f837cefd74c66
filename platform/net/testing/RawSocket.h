// A plain host socket for the far end of a test or benchmark of the net
// module: written without the layer, so that it checks the layer from the
// outside. Addresses and ports in host order; waits are bounded, except
// that a wait of -1 leaves the call to block by itself (the plain host
// call, for benchmarks).
#pragma once

#include "platform/base/scoped.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform::net::testing {

inline constexpr std::uint32_t kLoopback = 0x7F000001;

class RawSocket {
 public:
  RawSocket() = default;

  // Invalid on failure (errno tells why).
  static RawSocket listenTcp(std::uint32_t address, std::uint16_t port = 0);
  static RawSocket connectTcp(std::uint32_t address, std::uint16_t port);
  static RawSocket openUdp(std::uint32_t address, std::uint16_t port = 0, bool broadcast = false);

  bool valid() const { return fd_.isValid(); }
  std::uint16_t port() const;  // the local port

  // The next connection within the wait, or an invalid socket.
  RawSocket accept(int timeoutMs);
  bool sendAll(const void* data, std::size_t size);
  // The bytes read (at most size); 0 at the peer's end; -1 on an error or
  // when nothing came within the wait.
  long receive(void* data, std::size_t size, int timeoutMs);
  // Exactly size bytes, each read within the wait.
  bool receiveAll(void* data, std::size_t size, int timeoutMs);
  long sendTo(const void* data, std::size_t size, std::uint32_t address, std::uint16_t port);
  long receiveFrom(void* data, std::size_t size, int timeoutMs, std::uint32_t* address = nullptr,
                   std::uint16_t* port = nullptr);
  void shutdownSend();
  // Closes with a reset instead of the orderly end.
  void reset();
  void close();

 private:
  explicit RawSocket(ScopedFd fd) : fd_(std::move(fd)) {}
  bool await(int timeoutMs) const;
  ScopedFd fd_;
};

}  // namespace platform::net::testing
