// The host side of the net module on Linux: BSD sockets, getifaddrs, the
// routing table of the calling thread's network namespace and getaddrinfo.
#include "platform/net/host.h"

#include "platform/base/scoped.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <net/route.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <netpacket/packet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace platform::net::host {
namespace {

sockaddr_in toHost(const Endpoint& endpoint) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  address.sin_addr.s_addr = htonl(endpoint.address);
  return address;
}

// The inverse of toHost. It does not look at the family, so receiveBytes checks that before
// calling it.
Endpoint fromHost(const sockaddr_in& address) {
  return Endpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// The system call is made while the argument is evaluated, so errno is read straight after it.
// Nothing else may run in between.
int errorOf(int rc) { return rc == 0 ? 0 : errno; }

// Translated bit by bit because the numbers differ: kWaitAll is 0x8, while Linux's MSG_WAITALL is
// 0x100. Bits without a counterpart here are dropped.
int hostFlags(int flags) {
  int host = 0;
  if (flags & kOutOfBand) host |= MSG_OOB;
  if (flags & kPeek) host |= MSG_PEEK;
  if (flags & kDontRoute) host |= MSG_DONTROUTE;
  if (flags & kWaitAll) host |= MSG_WAITALL;
  return host;
}

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, for poll; -1 without one. Rounded
// up, so that a wait never ends before its time.
int remaining(bool bounded, Clock::time_point deadline) {
  if (!bounded) return -1;
  // With 0.4 ms left this gives 1; cutting it down to 0 would make poll return before the
  // deadline.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // A passed deadline must become 0, because poll takes a negative time as no limit. The upper
  // bound keeps the cast to int from overflowing.
  return left > 0 ? static_cast<int>(std::min<long long>(left, 0x7FFFFFFF)) : 0;
}

// The default routes of the thread's namespace: interface name to gateway.
// /proc/self would show the namespace of the process's main thread, not
// this thread's.
std::map<std::string, std::uint32_t> defaultGateways() {
  std::map<std::string, std::uint32_t> gateways;
  // If the table cannot be opened, the reads below fail and the map stays empty, which callers see
  // as no gateways.
  std::ifstream table("/proc/thread-self/net/route");
  std::string line;
  std::getline(table, line);  // the column names
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string name;
    unsigned long destination = 0, gateway = 0, flags = 0, refs = 0, use = 0, metric = 0, mask = 0;
    // The base manipulators stick to the stream, so each change of base has to be spelled out:
    // addresses, flags and mask are hexadecimal, the three counters decimal.
    fields >> name >> std::hex >> destination >> gateway >> flags >> std::dec >> refs >> use >> metric >> std::hex >>
        mask;
    if (!fields || destination != 0 || mask != 0 || !(flags & RTF_GATEWAY)) continue;
    // The table prints each address as the number its network-order bytes
    // make in the host's order.
    if (!gateways.count(name)) gateways[name] = ntohl(static_cast<std::uint32_t>(gateway));
  }
  return gateways;
}

// Answers 0 for a null pointer or another family, so callers can pass the optional fields of an
// ifaddrs entry unchecked.
std::uint32_t addressOf(const sockaddr* address) {
  if (!address || address->sa_family != AF_INET) return 0;
  return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

}  // namespace

// On failure fd is left at -1, which closeSocket ignores. Setting close-on-exec in the same call
// leaves no moment in which another thread's fork and exec could inherit the descriptor.
int openSocket(Kind kind, int protocol, int& fd) {
  const int type = kind == Kind::Stream ? SOCK_STREAM : kind == Kind::Datagram ? SOCK_DGRAM : SOCK_RAW;
  fd = ::socket(AF_INET, type | SOCK_CLOEXEC, protocol);
  return fd < 0 ? errno : 0;
}

void closeSocket(int fd) {
  if (fd >= 0) ::close(fd);
}

int shutdownSocket(int fd, int how) {
  // A value other than receive or send shuts down both directions.
  const int host = how == kShutReceive ? SHUT_RD : how == kShutSend ? SHUT_WR : SHUT_RDWR;
  return errorOf(::shutdown(fd, host));
}

int bindSocket(int fd, const Endpoint& local) {
  const sockaddr_in address = toHost(local);
  return errorOf(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address));
}

int connectSocket(int fd, const Endpoint& remote, int timeoutMs) {
  const sockaddr_in address = toHost(remote);
  if (timeoutMs < 0) return errorOf(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address));
  // These flags are put back at the end, whatever the outcome of the connect.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return errno;
  // In non-blocking mode connect returns at once with EINPROGRESS, and poll can then supply the
  // time limit.
  if (::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return errno;
  int error = errorOf(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address));
  // An interrupted connect carries on in the kernel, so it is waited for like one in progress
  // rather than called again. Immediate success or refusal skips the wait.
  if (error == EINPROGRESS || error == EINTR) {
    // Fixed once, before the loop, so signals cannot stretch the wait: with 5000 ms and a signal
    // after 2000, the next poll gets about 3000.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      pollfd item{fd, POLLOUT, 0};
      const int rc = ::poll(&item, 1, remaining(true, deadline));
      if (rc < 0 && errno == EINTR) continue;
      if (rc < 0) {
        error = errno;
      } else if (rc == 0) {
        error = ETIMEDOUT;
      } else {
        // Being writable only says that the attempt has ended. SO_ERROR tells how: 0 when
        // connected, otherwise an errno value such as ECONNREFUSED.
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
      }
      break;
    }
  }
  ::fcntl(fd, F_SETFL, flags);
  // The outcome was saved in a variable because restoring the flags may overwrite errno.
  return error;
}

// The current flags are read first so that only O_NONBLOCK changes and the others survive.
int setNonBlocking(int fd, bool nonBlocking) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return errno;
  return errorOf(::fcntl(fd, F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK));
}

int sendBytes(int fd, const void* data, std::size_t size, int flags, const Endpoint* to, std::size_t& sent) {
  sent = 0;
  sockaddr_in address{};
  if (to) address = toHost(*to);
  ssize_t rc;
  do {
    // MSG_NOSIGNAL turns a write to a closed stream into EPIPE instead of a signal that would end
    // the process by default. EINTR means nothing was taken yet, so repeating the call sends no
    // byte twice.
    rc = ::sendto(fd, data, size, hostFlags(flags) | MSG_NOSIGNAL, to ? reinterpret_cast<sockaddr*>(&address) : nullptr,
                  to ? sizeof address : 0);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return errno;
  // May be less than size on a stream while the call still answers 0; the caller has to look at
  // sent.
  sent = static_cast<std::size_t>(rc);
  return 0;
}

// Success with received at 0 means the peer ended the stream, or an empty datagram arrived.
int receiveBytes(int fd, void* data, std::size_t size, int flags, bool datagram, Endpoint* from,
                 std::size_t& received, bool& truncated) {
  received = 0;
  truncated = false;
  sockaddr_in address{};
  socklen_t addressSize = sizeof address;
  // On a datagram socket MSG_TRUNC answers the datagram's whole length; on a
  // stream it would throw the bytes away.
  const int hostFlagSet = hostFlags(flags) | (datagram ? MSG_TRUNC : 0);
  ssize_t rc;
  do {
    // The kernel overwrites the size, so it is set anew for each try.
    addressSize = sizeof address;
    rc = ::recvfrom(fd, data, size, hostFlagSet, reinterpret_cast<sockaddr*>(&address), &addressSize);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return errno;
  // With MSG_TRUNC the result can exceed the buffer: a 1500-byte datagram read into 512 bytes
  // gives rc 1500, received 512 and truncated true.
  received = std::min(static_cast<std::size_t>(rc), size);
  truncated = datagram && static_cast<std::size_t>(rc) > size;
  // The host need not supply a sender, for instance on a connected stream; the caller then gets
  // address 0 and port 0 rather than leftovers.
  if (from) *from = addressSize >= sizeof address && address.sin_family == AF_INET ? fromHost(address) : Endpoint{};
  return 0;
}

int localEndpoint(int fd, Endpoint& local) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return errno;
  local = fromHost(address);
  return 0;
}

// Only Linger uses extra; the other options ignore it.
int setOption(int fd, Option option, int value, int extra) {
  switch (option) {
    case Option::ReuseAddress:
      return errorOf(::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &value, sizeof value));
    case Option::Broadcast:
      return errorOf(::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &value, sizeof value));
    case Option::NoDelay:
      return errorOf(::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value));
    case Option::Linger: {
      const ::linger hostLinger{value ? 1 : 0, extra};
      return errorOf(::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hostLinger, sizeof hostLinger));
    }
    case Option::ReceiveTimeout:
    case Option::SendTimeout: {
      // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000. Zero in both
      // means no time limit to the kernel.
      const ::timeval time{value / 1000, (value % 1000) * 1000};
      return errorOf(::setsockopt(fd, SOL_SOCKET, option == Option::ReceiveTimeout ? SO_RCVTIMEO : SO_SNDTIMEO,
                                  &time, sizeof time));
    }
    case Option::PendingError:
      return ENOPROTOOPT;
  }
  return ENOPROTOOPT;
}

// Both results are cleared first, so extra reads 0 for options that have no second value.
int getOption(int fd, Option option, int& value, int& extra) {
  value = 0;
  extra = 0;
  socklen_t size = sizeof value;
  switch (option) {
    case Option::ReuseAddress:
      return errorOf(::getsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &value, &size));
    case Option::Broadcast:
      return errorOf(::getsockopt(fd, SOL_SOCKET, SO_BROADCAST, &value, &size));
    case Option::NoDelay:
      return errorOf(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &size));
    case Option::PendingError:
      // Reading SO_ERROR also clears it, so a second read does not report the same error again.
      return errorOf(::getsockopt(fd, SOL_SOCKET, SO_ERROR, &value, &size));
    case Option::Linger: {
      ::linger hostLinger{};
      socklen_t lingerSize = sizeof hostLinger;
      if (::getsockopt(fd, SOL_SOCKET, SO_LINGER, &hostLinger, &lingerSize) != 0) return errno;
      value = hostLinger.l_onoff;
      extra = hostLinger.l_linger;
      return 0;
    }
    case Option::ReceiveTimeout:
    case Option::SendTimeout: {
      ::timeval time{};
      socklen_t timeSize = sizeof time;
      if (::getsockopt(fd, SOL_SOCKET, option == Option::ReceiveTimeout ? SO_RCVTIMEO : SO_SNDTIMEO, &time,
                       &timeSize) != 0)
        return errno;
      // The way back from setOption: 2 s and 250000 µs give 2250.
      value = static_cast<int>(time.tv_sec * 1000 + time.tv_usec / 1000);
      return 0;
    }
  }
  return ENOPROTOOPT;
}

int pollSockets(std::vector<PollItem>& items, int timeoutMs, int& ready) {
  ready = 0;
  // Entry i here belongs to items[i]; the results are copied back by that index.
  std::vector<pollfd> fds(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    fds[i].fd = items[i].fd;
    // An item that wants nothing still takes part, since poll reports errors and hang-ups unasked.
    fds[i].events = static_cast<short>((items[i].wantRead ? POLLIN : 0) | (items[i].wantWrite ? POLLOUT : 0) |
                                       (items[i].wantUrgent ? POLLPRI : 0));
  }
  const bool bounded = timeoutMs >= 0;
  // As in connectSocket, one deadline serves all retries after signals.
  const auto deadline = Clock::now() + std::chrono::milliseconds(bounded ? timeoutMs : 0);
  int rc;
  do {
    rc = ::poll(fds.data(), fds.size(), remaining(bounded, deadline));
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return errno;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const short events = fds[i].revents;
    // Each result is assigned, not added, so a list can be used again without clearing. When poll
    // fails, the items keep their former results.
    items[i].readable = events & POLLIN;
    items[i].writable = events & POLLOUT;
    items[i].urgent = events & POLLPRI;
    // A descriptor that is not open shows up as an error on its own item, while the call as a
    // whole succeeds and counts it in ready.
    items[i].error = events & (POLLERR | POLLNVAL);
    items[i].hangup = events & POLLHUP;
  }
  ready = rc;
  return 0;
}

int listInterfaces(std::vector<Interface>& interfaces) {
  interfaces.clear();
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return errno;
  std::map<std::string, Interface> byName;
  std::vector<std::string> order;
  // Finds or creates the record for a name. The returned reference stays good while more are
  // added, because std::map does not move its elements.
  auto entry = [&](const char* label) -> Interface& {
    // An address label "eth0:1" belongs to the interface "eth0".
    std::string name(label);
    name = name.substr(0, name.find(':'));
    auto found = byName.find(name);
    if (found == byName.end()) {
      found = byName.emplace(name, Interface{}).first;
      found->second.name = name;
      found->second.index = ::if_nametoindex(name.c_str());
    }
    return found->second;
  };
  // getifaddrs lists one entry per address: an interface with a link address and two IPv4
  // addresses comes three times and is merged into one record.
  for (ifaddrs* item = list; item; item = item->ifa_next) {
    if (!item->ifa_name) continue;
    Interface& interface = entry(item->ifa_name);
    const unsigned flags = item->ifa_flags;
    interface.up = flags & IFF_UP;
    interface.running = flags & IFF_RUNNING;
    interface.loopback = flags & IFF_LOOPBACK;
    interface.broadcast = flags & IFF_BROADCAST;
    interface.pointToPoint = flags & IFF_POINTOPOINT;
    interface.multicast = flags & IFF_MULTICAST;
    // An interface without an address still counts: its record and flags are already set by now.
    if (!item->ifa_addr) continue;
    if (item->ifa_addr->sa_family == AF_PACKET) {
      const auto* link = reinterpret_cast<const sockaddr_ll*>(item->ifa_addr);
      interface.index = static_cast<unsigned>(link->sll_ifindex);
      interface.ethernet = link->sll_hatype == ARPHRD_ETHER;
      // sll_addr holds 8 bytes, yet sll_halen can be larger (20 for InfiniBand), so the length is
      // capped to stay within the field.
      interface.hardwareAddress.assign(link->sll_addr, link->sll_addr + std::min<std::size_t>(link->sll_halen, 8));
    } else if (item->ifa_addr->sa_family == AF_INET) {
      InterfaceAddress address;
      address.address = addressOf(item->ifa_addr);
      address.mask = addressOf(item->ifa_netmask);
      // On Linux this field shares its storage with the peer address of a point-to-point link, so
      // it is a broadcast address only when the flag says so.
      if (flags & IFF_BROADCAST) address.broadcast = addressOf(item->ifa_broadaddr);
      interface.addresses.push_back(address);
    }
  }
  ::freeifaddrs(list);
  // Read once for all interfaces. The list may already be freed, as the records hold copies.
  const auto gateways = defaultGateways();
  for (auto& [name, interface] : byName) {
    auto gateway = gateways.find(name);
    if (gateway != gateways.end()) interface.gateway = gateway->second;
    interfaces.push_back(std::move(interface));
  }
  // The map yields name order, in which eth10 comes before eth2; callers are promised index order.
  std::sort(interfaces.begin(), interfaces.end(),
            [](const Interface& a, const Interface& b) { return a.index < b.index; });
  return 0;
}

int routeSource(const Endpoint& destination, std::uint32_t& source) {
  source = 0;
  int opened = -1;
  if (int error = openSocket(Kind::Datagram, 0, opened)) return error;
  const platform::ScopedFd fd(opened);
  // Connecting a datagram socket only picks the route; nothing leaves.
  Endpoint target = destination;
  // The port is just a filler for the connect, as no datagram is sent. The change is made on a
  // copy, leaving the caller's endpoint alone.
  if (target.port == 0) target.port = 9;
  // A datagram connect does not wait for a peer, so the plain form without a time limit is enough.
  // The kernel binds the socket to the source address, which localEndpoint then reads.
  int error = connectSocket(fd.get(), target, -1);
  Endpoint local;
  if (!error) error = localEndpoint(fd.get(), local);
  if (!error) source = local.address;
  return error;
}

int hostName(std::string& name) {
  char buffer[256] = {};
  // One byte is held back so that the zeroed buffer stays terminated even if the host cuts a long
  // name without ending it.
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return errno;
  name = buffer;
  return 0;
}

namespace {

// Separates a definite "no such name" from a temporary failure, which may be worth another try;
// other codes count as Failed.
Lookup lookupResult(int rc) {
  switch (rc) {
    case 0: return Lookup::Found;
    case EAI_NONAME:
    case EAI_NODATA:
    case EAI_ADDRFAMILY: return Lookup::NotFound;
    case EAI_AGAIN: return Lookup::TryAgain;
    default: return Lookup::Failed;
  }
}

}  // namespace

Lookup resolveName(const std::string& name, std::vector<std::uint32_t>& addresses) {
  addresses.clear();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type getaddrinfo repeats each address for stream, datagram and raw.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const Lookup result = lookupResult(::getaddrinfo(name.c_str(), nullptr, &hints, &found));
  // On failure there is no list to free.
  if (result != Lookup::Found) return result;
  for (addrinfo* item = found; item; item = item->ai_next) {
    const std::uint32_t address = addressOf(item->ai_addr);
    // Drops repeats but keeps the resolver's order, so the first address stays its preferred one.
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) addresses.push_back(address);
  }
  ::freeaddrinfo(found);
  return addresses.empty() ? Lookup::NotFound : Lookup::Found;
}

Lookup resolveAddress(std::uint32_t address, std::string& name) {
  const sockaddr_in host = toHost(Endpoint{address, 0});
  char buffer[NI_MAXHOST] = {};
  // NI_NAMEREQD makes a missing name an error; otherwise the dotted address would come back as if
  // it were a name.
  const Lookup result = lookupResult(::getnameinfo(reinterpret_cast<const sockaddr*>(&host), sizeof host, buffer,
                                                   sizeof buffer, nullptr, 0, NI_NAMEREQD));
  // The caller's string is left as it was unless a name was found.
  if (result == Lookup::Found) name = buffer;
  return result;
}

}  // namespace platform::net::host
