/*
 * Wraps IPv4 sockets for tests, taking addresses and ports in host order and converting them in
 * endpoint(). The factories hand a ScopedFd over to the RawSocket they return, or return one
 * without a descriptor when opening, binding, listening or connecting fails. Accepting and
 * receiving go through await() first, which gives the blocking calls their timeout.
 */
#include "platform/net/testing/RawSocket.h"

#include "platform/base/scoped.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform::net::testing {
namespace {

sockaddr_in endpoint(std::uint32_t address, std::uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_addr.s_addr = htonl(address);
  result.sin_port = htons(port);
  return result;
}

ScopedFd bound(int type, std::uint32_t address, std::uint16_t port) {
  ScopedFd fd(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
  if (!fd) return fd;
  // Has to be set before bind, which is the call that honours it; a listener can then take a port
  // whose earlier connections are still in TIME_WAIT.
  const int on = 1;
  ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in local = endpoint(address, port);
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return ScopedFd();
  return fd;
}

}  // namespace

RawSocket RawSocket::listenTcp(std::uint32_t address, std::uint16_t port) {
  ScopedFd fd = bound(SOCK_STREAM, address, port);
  if (!fd || ::listen(fd.get(), 16) != 0) return RawSocket();
  return RawSocket(std::move(fd));
}

RawSocket RawSocket::connectTcp(std::uint32_t address, std::uint16_t port) {
  ScopedFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return RawSocket();
  const sockaddr_in remote = endpoint(address, port);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) return RawSocket();
  return RawSocket(std::move(fd));
}

RawSocket RawSocket::openUdp(std::uint32_t address, std::uint16_t port, bool broadcast) {
  ScopedFd fd = bound(SOCK_DGRAM, address, port);
  // Without SO_BROADCAST the kernel refuses sends to a broadcast address. A failed bind passes
  // through as an empty descriptor.
  if (fd && broadcast) {
    const int on = 1;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  }
  return RawSocket(std::move(fd));
}

// Tells the number the kernel picked when the socket was opened with port 0; 0 also stands for
// failure.
std::uint16_t RawSocket::port() const {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  if (::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
  return ntohs(local.sin_port);
}

bool RawSocket::await(int timeoutMs) const {
  if (timeoutMs < 0) return true;  // the call itself blocks
  pollfd item{fd_.get(), POLLIN, 0};
  int rc;
  do {
    rc = ::poll(&item, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  // Poll also reports hang-ups and errors as ready, so true means only that the next call will
  // have something to return, perhaps an error.
  return rc > 0;
}

RawSocket RawSocket::accept(int timeoutMs) {
  if (!await(timeoutMs)) return RawSocket();
  return RawSocket(ScopedFd(::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC)));
}

bool RawSocket::sendAll(const void* data, std::size_t size) { return platform::sendAll(fd_.get(), data, size); }

// -1 covers both a timeout and a recv error; on TCP, 0 means the peer has finished sending.
long RawSocket::receive(void* data, std::size_t size, int timeoutMs) {
  if (!await(timeoutMs)) return -1;
  return ::recv(fd_.get(), data, size, 0);
}

// The timeout applies to each piece, not the total. Ten bytes arriving as 4 and 6 take two rounds,
// with size going 10, 6, 0. On false, part of the buffer may already be filled.
bool RawSocket::receiveAll(void* data, std::size_t size, int timeoutMs) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const long got = receive(bytes, size, timeoutMs);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

long RawSocket::sendTo(const void* data, std::size_t size, std::uint32_t address, std::uint16_t port) {
  const sockaddr_in remote = endpoint(address, port);
  return ::sendto(fd_.get(), data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
}

long RawSocket::receiveFrom(void* data, std::size_t size, int timeoutMs, std::uint32_t* address,
                            std::uint16_t* port) {
  if (!await(timeoutMs)) return -1;
  sockaddr_in remote{};
  socklen_t remoteSize = sizeof remote;
  const long got = ::recvfrom(fd_.get(), data, size, 0, reinterpret_cast<sockaddr*>(&remote), &remoteSize);
  // The sender is written only after a successful receive, and a null pointer means the caller
  // does not want it.
  if (got >= 0 && address) *address = ntohl(remote.sin_addr.s_addr);
  if (got >= 0 && port) *port = ntohs(remote.sin_port);
  return got;
}

// Closes one direction only: the peer reads end of stream while this side can still receive its
// answer.
void RawSocket::shutdownSend() { ::shutdown(fd_.get(), SHUT_WR); }

// Lingering with zero seconds makes the close of a TCP connection send a reset and drop unsent
// data, so the option must be set before close().
void RawSocket::reset() {
  const linger abortive{1, 0};
  ::setsockopt(fd_.get(), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
  close();
}

void RawSocket::close() { fd_.reset(); }

}  // namespace platform::net::testing
