// The host side of the net module: BSD sockets, interfaces and name lookup
// in neutral terms, so that the Windows side (net.h's records and numbers)
// and the host's socket headers never meet in one file. Internal to
// platform/net.
//
// Every call answers an errno value (0 = done); the Windows side turns it
// into its WSA number, which depends on what was asked (a refused datagram
// is WSAECONNRESET, a refused connect WSAECONNREFUSED). Addresses and ports
// are in host byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::net::host {

struct Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
};

enum class Kind { Stream, Datagram, Raw };

// The flags of send and receive; the values are the Windows ones.
inline constexpr int kOutOfBand = 0x1;
inline constexpr int kPeek = 0x2;
inline constexpr int kDontRoute = 0x4;
inline constexpr int kWaitAll = 0x8;

// The directions of shutdown; the values are the Windows and the host ones.
inline constexpr int kShutReceive = 0;
inline constexpr int kShutSend = 1;
inline constexpr int kShutBoth = 2;

// A new IPv4 socket, blocking, close-on-exec.
int openSocket(Kind kind, int protocol, int& fd);
void closeSocket(int fd);
int shutdownSocket(int fd, int how);
int bindSocket(int fd, const Endpoint& local);
// A connect that gives up after timeoutMs (ETIMEDOUT), returning with the
// socket blocking again; -1: the host's own connect, as the socket's mode
// makes it (EINPROGRESS when non-blocking).
int connectSocket(int fd, const Endpoint& remote, int timeoutMs);
int setNonBlocking(int fd, bool nonBlocking);
// sent: the bytes taken; `to` null for a connected socket. Never raises
// SIGPIPE.
int sendBytes(int fd, const void* data, std::size_t size, int flags, const Endpoint* to, std::size_t& sent);
// received: the bytes written into data. A datagram (datagram: the socket
// is no stream) longer than size is cut, and `truncated` tells so.
int receiveBytes(int fd, void* data, std::size_t size, int flags, bool datagram, Endpoint* from,
                 std::size_t& received, bool& truncated);
int localEndpoint(int fd, Endpoint& local);

enum class Option { ReuseAddress, Broadcast, Linger, ReceiveTimeout, SendTimeout, NoDelay, PendingError };
// Values: flags 0/1; Linger: value = on, extra = seconds; timeouts in
// milliseconds (0 = none); PendingError (get only): an errno value.
int setOption(int fd, Option option, int value, int extra);
int getOption(int fd, Option option, int& value, int& extra);

struct PollItem {
  int fd = -1;
  bool wantRead = false;
  bool wantWrite = false;
  bool wantUrgent = false;
  // Out: what the host reported.
  bool readable = false;
  bool writable = false;
  bool urgent = false;
  bool error = false;
  bool hangup = false;
};
// ready: the items with anything to report; 0 when the time ran out.
// timeoutMs -1: without limit. A signal does not shorten the wait.
int pollSockets(std::vector<PollItem>& items, int timeoutMs, int& ready);

struct InterfaceAddress {
  std::uint32_t address = 0;
  std::uint32_t mask = 0;
  std::uint32_t broadcast = 0;  // 0 when the interface has none
};

struct Interface {
  std::string name;
  unsigned index = 0;
  bool up = false;       // administratively up
  bool running = false;  // and connected (carrier)
  bool loopback = false;
  bool broadcast = false;
  bool pointToPoint = false;
  bool multicast = false;
  bool ethernet = false;
  std::vector<std::uint8_t> hardwareAddress;
  std::vector<InterfaceAddress> addresses;  // IPv4 only, in the host's order
  std::uint32_t gateway = 0;               // the default route's gateway through it, 0 when none
};

// The interfaces of the calling thread's network namespace, by index.
int listInterfaces(std::vector<Interface>& interfaces);
// The local address a datagram to `destination` would leave from. Nothing is
// sent.
int routeSource(const Endpoint& destination, std::uint32_t& source);

int hostName(std::string& name);

enum class Lookup { Found, NotFound, TryAgain, Failed };
// The host's resolver (hosts file, DNS ...), IPv4 only.
Lookup resolveName(const std::string& name, std::vector<std::uint32_t>& addresses);
Lookup resolveAddress(std::uint32_t address, std::string& name);

}  // namespace platform::net::host
