// Winsock's socket calls over the host's sockets: start-up, the socket
// table's sockets, transfers, select, options, and the errors as Winsock
// names them.
#include "platform/net/SocketTable.h"
#include "platform/net/calls.h"
#include "platform/net/errors.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::net {
namespace {

// A blocking TCP connect gives up after this long, as the system's does
// (three tries); the host would go on for two minutes.
constexpr int kConnectTimeoutMs = 21000;

// What the caller was doing. One errno can have different Winsock numbers: EAGAIN and EDESTADDRREQ
// are read by whether the call sends or receives, while Connect and Other take the plain mapping.
enum class Call { Connect, Send, Receive, Other };

// The WSA number of a failed host call on `entry`, as Winsock reports the
// same condition.
int wsaError(const SocketEntry& entry, int errnoValue, Call call) {
  // Tested before the errno: a call ended by a closesocket on another thread must report WSAEINTR,
  // whatever error the host gave for it.
  if (entry.closed) return WSAEINTR;
  switch (errnoValue) {
    case EAGAIN:
      // A blocking socket only runs out of time.
      if (!entry.nonBlocking && ((call == Call::Receive && entry.receiveTimeout) ||
                                 (call == Call::Send && entry.sendTimeout)))
        return WSAETIMEDOUT;
      // Also reached by a blocking socket whose timeout is for the other direction, such as a
      // receive with only sendTimeout set.
      return WSAEWOULDBLOCK;
    case ECONNREFUSED:
      // The host refused an earlier datagram (ICMP port unreachable).
      return entry.datagram() ? WSAECONNRESET : WSAECONNREFUSED;
    // The host gives EPIPE both after our own shutdown of sending and after the connection is
    // gone; sendShut, set in shutdown, tells the two apart.
    case EPIPE:
      return entry.sendShut ? WSAESHUTDOWN : WSAECONNRESET;
    // A send without a target on a datagram socket that has no peer: Winsock calls that not
    // connected.
    case EDESTADDRREQ:
      return call == Call::Send ? WSAENOTCONN : WSAEDESTADDRREQ;
    default:
      return wsaErrorFromErrno(errnoValue);
  }
}

int failOn(const SocketEntry& entry, int errnoValue, Call call) { return failWith(wsaError(entry, errnoValue, call)); }

// An IPv4 address of a caller: false with the last error set.
bool readAddress(const sockaddr* name, int size, host::Endpoint& endpoint) {
  // A longer name is accepted, and only the first sizeof(sockaddr_in) bytes are read. The size is
  // tested before any byte is touched.
  if (!name || size < static_cast<int>(sizeof(sockaddr_in))) {
    SetLastError(WSAEFAULT);
    return false;
  }
  sockaddr_in address;
  // Copied bytewise, as the caller's pointer need not be aligned for a sockaddr_in.
  std::memcpy(&address, name, sizeof address);
  if (address.sin_family != AF_INET) {
    SetLastError(WSAEAFNOSUPPORT);
    return false;
  }
  endpoint.address = calls::ntohl(address.sin_addr.s_addr);
  endpoint.port = calls::ntohs(address.sin_port);
  return true;
}

// The reverse of readAddress. Nothing is checked here: the caller must have made sure that name
// has room for a sockaddr_in. The padding is written as zeros.
void writeAddress(const host::Endpoint& endpoint, sockaddr* name) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = calls::htons(endpoint.port);
  address.sin_addr.s_addr = calls::htonl(endpoint.address);
  std::memcpy(name, &address, sizeof address);
}

// Flags outside these two masks are refused with WSAEOPNOTSUPP before any byte moves.
constexpr int kSendFlags = MSG_OOB | MSG_DONTROUTE;
constexpr int kReceiveFlags = MSG_OOB | MSG_PEEK | MSG_WAITALL;

// Shared by send and sendto; a null `to` means the connected peer. The checks run in the order
// socket, size, buffer, flags, so the first fault found decides the error.
int sendOn(SOCKET socket, const char* buffer, int size, int flags, const host::Endpoint* to) {
  auto entry = socketOf(socket);
  if (!entry) return SOCKET_ERROR;
  if (size < 0) return failWith(WSAEINVAL);
  // A null buffer is accepted when size is 0, which lets an empty datagram through.
  if (!buffer && size > 0) return failWith(WSAEFAULT);
  if (flags & ~kSendFlags) return failWith(WSAEOPNOTSUPP);
  std::size_t sent = 0;
  if (int error = host::sendBytes(entry->fd, buffer, static_cast<std::size_t>(size), flags, to, sent))
    return failOn(*entry, error, Call::Send);
  // The shutdown of a closesocket wakes a blocked send, and the host then
  // answers the bytes it took so far: the call was ended, not done.
  if (entry->closed && !entry->nonBlocking && sent < static_cast<std::size_t>(size)) return failWith(WSAEINTR);
  return static_cast<int>(sent);
}

// Shared by recv and recvfrom; recv passes null for from and fromSize, and the sender's address is
// then dropped.
int receiveOn(SOCKET socket, char* buffer, int size, int flags, sockaddr* from, int* fromSize) {
  auto entry = socketOf(socket);
  if (!entry) return SOCKET_ERROR;
  if (size < 0) return failWith(WSAEINVAL);
  if (!buffer && size > 0) return failWith(WSAEFAULT);
  // Tested before the receive: a failure afterwards would lose a datagram already taken from the
  // host's queue.
  if (from && (!fromSize || *fromSize < static_cast<int>(sizeof(sockaddr_in)))) return failWith(WSAEFAULT);
  if (flags & ~kReceiveFlags) return failWith(WSAEOPNOTSUPP);
  std::size_t received = 0;
  bool truncated = false;
  host::Endpoint source;
  if (int error = host::receiveBytes(entry->fd, buffer, static_cast<std::size_t>(size), flags, entry->datagram(),
                                     &source, received, truncated))
    return failOn(*entry, error, Call::Receive);
  // The end that our own shutdown caused is no end of the peer's data.
  if (received == 0 && entry->closed) return failWith(WSAEINTR);
  // Written before the truncation is reported, so the caller learns the sender of a cut datagram
  // too.
  if (from) {
    writeAddress(source, from);
    *fromSize = sizeof(sockaddr_in);
  }
  // The buffer already holds the start of the datagram: 100 bytes received into 10 fill those 10
  // and still answer WSAEMSGSIZE, not a count.
  if (truncated) return failWith(WSAEMSGSIZE);
  return static_cast<int>(received);
}

// The option of (level, option) and the bytes its value takes.
bool optionOf(const SocketEntry& entry, int level, int option, host::Option& hostOption, int& size) {
  // Flags, timeouts and the pending error are a DWORD; only SO_LINGER replaces this size below.
  size = sizeof(DWORD);
  if (level == IPPROTO_TCP && option == TCP_NODELAY && entry.kind == host::Kind::Stream) {
    hostOption = host::Option::NoDelay;
    return true;
  }
  // TCP_NODELAY on a socket that is no stream also ends here, and so counts as an unknown option.
  if (level != SOL_SOCKET) return false;
  switch (option) {
    case SO_REUSEADDR: hostOption = host::Option::ReuseAddress; return true;
    case SO_BROADCAST: hostOption = host::Option::Broadcast; return true;
    case SO_RCVTIMEO: hostOption = host::Option::ReceiveTimeout; return true;
    case SO_SNDTIMEO: hostOption = host::Option::SendTimeout; return true;
    // Listed for getsockopt; setsockopt refuses it itself.
    case SO_ERROR: hostOption = host::Option::PendingError; return true;
    case SO_LINGER:
      hostOption = host::Option::Linger;
      size = sizeof(LINGER);
      return true;
    default: return false;
  }
}

// A refusal or silence of the far end, which the host may know before a
// non-blocking connect returns.
bool settlesAtOnce(int error) {
  // Other errors are left out, so connect reports them directly instead of leaving them to select.
  return error == ECONNREFUSED || error == ECONNRESET || error == ETIMEDOUT || error == EHOSTUNREACH;
}

// Settles a non-blocking connect that the host reports as ended: true when
// it failed (the error is kept for SO_ERROR).
bool connectFailed(SocketEntry& entry) {
  // Cleared for success and failure alike, so that the next select treats the socket as an
  // ordinary one.
  entry.connecting = false;
  if (entry.connectError) return true;  // failed in connect itself
  int error = 0, unused = 0;
  // Reading the pending error clears it on the host, so it is kept in connectError for a later
  // getsockopt.
  if (host::getOption(entry.fd, host::Option::PendingError, error, unused) != 0) return false;
  if (error == 0) return false;
  entry.connectError = wsaError(entry, error, Call::Connect);
  return true;
}

}  // namespace

namespace calls {

// Answers the error number itself and leaves the last error alone, unlike the calls that go
// through failWith.
int WSAAPI WSAStartup(WORD version, LPWSADATA data) {
  if (!data) return WSAEFAULT;
  // The low byte is the major version and the high byte the minor: 0x0002 is 2.0, while 0x0200 has
  // major 0 and is refused.
  const BYTE major = version & 0xFF;
  const BYTE minor = version >> 8;
  if (major == 0) return WSAVERNOTSUPPORTED;
  std::memset(data, 0, sizeof *data);
  // A version above 2.2 is lowered to 2.2, others are answered as asked: 0x0003 (3.0) gives
  // 0x0202, 0x0101 stays 0x0101.
  data->wVersion = (major > 2 || (major == 2 && minor > 2)) ? 0x0202 : version;
  data->wHighVersion = 0x0202;
  std::strcpy(data->szDescription, "WinSock 2.0");
  std::strcpy(data->szSystemStatus, "Running");
  // Counted only after the checks have passed, so a refused start needs no WSACleanup.
  SocketTable::instance().startup();
  return 0;
}

int WSAAPI WSACleanup() {
  if (!SocketTable::instance().cleanup()) return failWith(WSANOTINITIALISED);
  return 0;
}

// The number lives in the thread's Win32 last error, so another call made in between may replace
// it.
int WSAAPI WSAGetLastError() { return static_cast<int>(GetLastError()); }

void WSAAPI WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

SOCKET WSAAPI socket(int af, int type, int protocol) {
  if (!requireStartup()) return INVALID_SOCKET;
  // failWith serves the calls that answer an int; this one has to answer INVALID_SOCKET.
  auto fail = [](int error) {
    SetLastError(static_cast<DWORD>(error));
    return INVALID_SOCKET;
  };
  if (af != AF_INET) return fail(WSAEAFNOSUPPORT);
  host::Kind kind;
  switch (type) {
    case SOCK_STREAM:
      // Protocol 0 asks for the type's own protocol; a stream otherwise accepts only TCP, and a
      // datagram socket only UDP.
      if (protocol != 0 && protocol != IPPROTO_TCP) return fail(WSAEPROTONOSUPPORT);
      kind = host::Kind::Stream;
      break;
    case SOCK_DGRAM:
      if (protocol != 0 && protocol != IPPROTO_UDP) return fail(WSAEPROTONOSUPPORT);
      kind = host::Kind::Datagram;
      break;
    case SOCK_RAW:
      // The protocol of a raw socket goes to the host unchecked.
      kind = host::Kind::Raw;
      break;
    default:
      return fail(WSAESOCKTNOSUPPORT);
  }
  int fd = -1;
  if (int error = host::openSocket(kind, protocol, fd)) return fail(wsaErrorFromErrno(error));
  // Entries are shared: a call still running on another thread keeps its entry alive after
  // closesocket has taken it out of the table.
  return SocketTable::instance().insert(std::make_shared<SocketEntry>(fd, kind));
}

int WSAAPI closesocket(SOCKET socket) {
  if (!requireStartup()) return SOCKET_ERROR;
  // Removed before it is closed, so the value names no socket for later calls while the calls
  // already under way are being ended.
  auto entry = SocketTable::instance().remove(socket);
  if (!entry) return failWith(WSAENOTSOCK);
  closeEntry(*entry);
  return 0;
}

int WSAAPI bind(SOCKET socket, const sockaddr* name, int nameSize) {
  auto entry = socketOf(socket);
  if (!entry) return SOCKET_ERROR;
  host::Endpoint local;
  if (!readAddress(name, nameSize, local)) return SOCKET_ERROR;
  if (int error = host::bindSocket(entry->fd, local)) return failOn(*entry, error, Call::Other);
  return 0;
}

int WSAAPI connect(SOCKET socket, const sockaddr* name, int nameSize) {
  auto entry = socketOf(socket);
  if (!entry) return SOCKET_ERROR;
  host::Endpoint remote;
  if (!readAddress(name, nameSize, remote)) return SOCKET_ERROR;
  // Only a blocking stream connect waits for an answer of the far end, so only that one gets the
  // time limit; -1 sets none.
  const bool bounded = entry->kind == host::Kind::Stream && !entry->nonBlocking;
  const int error = host::connectSocket(entry->fd, remote, bounded ? kConnectTimeoutMs : -1);
  // Marks the connect for select and for the next connect, then falls through to failOn, which
  // reports it.
  if (error == EINPROGRESS && entry->nonBlocking) {
    entry->connecting = true;
    entry->connectStarted = true;
  }
  // The host may settle a non-blocking connect at once (a refusal on
  // loopback); Winsock always answers WSAEWOULDBLOCK and lets select tell.
  if (entry->nonBlocking && entry->kind == host::Kind::Stream && settlesAtOnce(error)) {
    // The connect is over already, but connecting is set all the same: it makes select run
    // connectFailed, which finds the error kept here.
    entry->connectError = wsaError(*entry, error, Call::Connect);
    entry->connecting = true;
    entry->connectStarted = true;
    return failWith(WSAEWOULDBLOCK);
  }
  if (error == 0 || error == EISCONN) entry->connecting = false;
  // The host can answer 0 to a connect repeated after a non-blocking one has succeeded, where
  // Winsock says WSAEISCONN. The exchange clears the mark, so it is used up once.
  if (error == 0 && entry->connectStarted.exchange(false) && entry->kind == host::Kind::Stream)
    return failWith(WSAEISCONN);
  if (error) return failOn(*entry, error, Call::Connect);
  return 0;
}

int WSAAPI send(SOCKET socket, const char* buffer, int size, int flags) {
  return sendOn(socket, buffer, size, flags, nullptr);
}

int WSAAPI sendto(SOCKET socket, const char* buffer, int size, int flags, const sockaddr* to, int toSize) {
  if (!to) return sendOn(socket, buffer, size, flags, nullptr);
  // Needed here because the address is read before sendOn looks at the socket; a missing start
  // would otherwise show as an address error.
  if (!requireStartup()) return SOCKET_ERROR;
  host::Endpoint target;
  if (!readAddress(to, toSize, target)) return SOCKET_ERROR;
  return sendOn(socket, buffer, size, flags, &target);
}

int WSAAPI recv(SOCKET socket, char* buffer, int size, int flags) {
  return receiveOn(socket, buffer, size, flags, nullptr, nullptr);
}

int WSAAPI recvfrom(SOCKET socket, char* buffer, int size, int flags, sockaddr* from, int* fromSize) {
  return receiveOn(socket, buffer, size, flags, from, fromSize);
}

// Works in three passes: gather the sockets, poll them once, rebuild the sets. The sets are
// written only in the last pass, after every check, so a failed call leaves them as they were.
int WSAAPI select(int, LPFD_SET readSet, LPFD_SET writeSet, LPFD_SET exceptSet, const TIMEVAL* timeout) {
  if (!requireStartup()) return SOCKET_ERROR;
  LPFD_SET sets[3] = {readSet, writeSet, exceptSet};
  // One poll item per socket, whichever sets name it.
  std::vector<SOCKET> order;
  std::vector<std::shared_ptr<SocketEntry>> entries;
  std::vector<host::PollItem> items;
  for (int which = 0; which < 3; ++which) {
    if (!sets[which]) continue;
    // The count comes from the caller and must be bounded before fd_array is walked.
    if (sets[which]->fd_count > winsock::kFdSetCapacity) return failWith(WSAEINVAL);
    for (UINT i = 0; i < sets[which]->fd_count; ++i) {
      const SOCKET value = sets[which]->fd_array[i];
      // The index `at` names the same socket in order, entries, items, failedConnect and writable.
      // A socket in both the read and the write set gets one item with both wishes.
      std::size_t at = 0;
      while (at < order.size() && order[at] != value) ++at;
      if (at == order.size()) {
        auto entry = SocketTable::instance().find(value);
        if (!entry) return failWith(WSAENOTSOCK);
        order.push_back(value);
        host::PollItem item;
        item.fd = entry->fd;
        items.push_back(item);
        entries.push_back(std::move(entry));
      }
      // Taken after the push_back, which may move the items.
      host::PollItem& item = items[at];
      if (which == 0) item.wantRead = true;
      if (which == 1) item.wantWrite = true;
      if (which == 2) {
        item.wantUrgent = true;
        // A failed non-blocking connect shows as the end of the connect.
        if (entries[at]->connecting) item.wantWrite = true;
      }
    }
  }
  // Without any socket the call fails at once, even with a timeout: select cannot serve as a
  // sleep.
  if (order.empty()) return failWith(WSAEINVAL);
  int waitMs = -1;
  if (timeout) {
    if (timeout->tv_sec < 0 || timeout->tv_usec < 0) return failWith(WSAEINVAL);
    // Rounded up, so a short wait does not turn into none: 1 microsecond gives 1 ms, 50000 give
    // 50, and 0 stays 0. Seconds are widened first, and the sum is capped to fit an int.
    const long long ms = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    waitMs = static_cast<int>(ms > 0x7FFFFFFF ? 0x7FFFFFFF : ms);
  }
  int ready = 0;
  if (int error = host::pollSockets(items, waitMs, ready)) return failWith(wsaErrorFromErrno(error));
  // One socket closed during the wait fails the whole call, even when others are ready.
  for (const auto& entry : entries)
    if (entry->closed) return failWith(WSAEINTR);

  std::vector<bool> failedConnect(order.size(), false), writable(order.size(), false);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const host::PollItem& item = items[i];
    writable[i] = item.writable;
    // Done once per socket, before the sets are rebuilt: connectFailed clears connecting and takes
    // the host's error, so asking again for the next set would give another answer.
    if (entries[i]->connecting && (item.writable || item.error || item.hangup)) {
      failedConnect[i] = connectFailed(*entries[i]);
      if (failedConnect[i]) writable[i] = false;
    }
  }
  int total = 0;
  for (int which = 0; which < 3; ++which) {
    if (!sets[which]) continue;
    FD_SET kept;
    winsock::fdZero(kept);
    for (UINT i = 0; i < sets[which]->fd_count; ++i) {
      const SOCKET value = sets[which]->fd_array[i];
      std::size_t at = 0;
      while (order[at] != value) ++at;
      const host::PollItem& item = items[at];
      bool isReady = false;
      // A hangup or an error counts as readable because a receive would return at once; the error
      // flag of a failed connect does not.
      if (which == 0) isReady = item.readable || item.hangup || (item.error && !failedConnect[at]);
      if (which == 1) isReady = writable[at];
      if (which == 2) isReady = item.urgent || failedConnect[at];
      // A socket listed twice in one set is kept and counted once.
      if (isReady && !winsock::fdIsSet(value, kept)) {
        winsock::fdSet(value, kept);
        ++total;
      }
    }
    *sets[which] = kept;
  }
  // Counts places in the sets, not sockets: one that is both readable and writable adds 2.
  return total;
}

int WSAAPI ioctlsocket(SOCKET socket, LONG command, ULONG* argument) {
  auto entry = socketOf(socket);
  if (!entry) return SOCKET_ERROR;
  if (command != FIONBIO) return failWith(WSAEINVAL);
  if (!argument) return failWith(WSAEFAULT);
  if (int error = host::setNonBlocking(entry->fd, *argument != 0)) return failOn(*entry, error, Call::Other);
  // Recorded only once the host has changed mode, since connect, sendOn and wsaError decide by
  // this flag.
  entry->nonBlocking = *argument != 0;
  return 0;
}

int WSAAPI getsockname(SOCKET socket, sockaddr* name, int* nameSize) {
  auto entry = socketOf(socket);
  if (!entry) return SOCKET_ERROR;
  if (!name || !nameSize || *nameSize < static_cast<int>(sizeof(sockaddr_in))) return failWith(WSAEFAULT);
  host::Endpoint local;
  if (int error = host::localEndpoint(entry->fd, local)) return failOn(*entry, error, Call::Other);
  // The host answers 0.0.0.0:0 for a socket that has no address yet.
  if (local.address == 0 && local.port == 0) return failWith(WSAEINVAL);
  writeAddress(local, name);
  *nameSize = sizeof(sockaddr_in);
  return 0;
}

int WSAAPI setsockopt(SOCKET socket, int level, int option, const char* value, int size) {
  auto entry = socketOf(socket);
  if (!entry) return SOCKET_ERROR;
  host::Option hostOption;
  int needed = 0;
  if (!optionOf(*entry, level, option, hostOption, needed) || hostOption == host::Option::PendingError)
    return failWith(WSAENOPROTOOPT);
  // A longer value is accepted and its first bytes are used.
  if (!value || size < needed) return failWith(WSAEFAULT);
  int first = 0, extra = 0;
  if (hostOption == host::Option::Linger) {
    LINGER linger;
    std::memcpy(&linger, value, sizeof linger);
    first = linger.l_onoff;
    extra = linger.l_linger;
  } else {
    DWORD number;
    std::memcpy(&number, value, sizeof number);
    // A flag becomes 0 or 1. Timeouts keep their milliseconds, capped so that 0xFFFFFFFF becomes
    // 0x7FFFFFFF and not -1.
    const bool flag = hostOption != host::Option::ReceiveTimeout && hostOption != host::Option::SendTimeout;
    first = flag ? (number != 0) : static_cast<int>(number > 0x7FFFFFFF ? 0x7FFFFFFF : number);
  }
  if (int error = host::setOption(entry->fd, hostOption, first, extra)) return failOn(*entry, error, Call::Other);
  // Linger on with zero time: {1, 0} sets it, {1, 5} and {0, 0} clear it.
  if (hostOption == host::Option::Linger) entry->abortiveClose = first != 0 && extra == 0;
  // Zero means no limit. wsaError needs these two marks to tell a timeout from WSAEWOULDBLOCK.
  if (hostOption == host::Option::ReceiveTimeout) entry->receiveTimeout = first != 0;
  if (hostOption == host::Option::SendTimeout) entry->sendTimeout = first != 0;
  return 0;
}

int WSAAPI getsockopt(SOCKET socket, int level, int option, char* value, int* size) {
  auto entry = socketOf(socket);
  if (!entry) return SOCKET_ERROR;
  host::Option hostOption;
  int needed = 0;
  if (!optionOf(*entry, level, option, hostOption, needed)) return failWith(WSAENOPROTOOPT);
  if (!value || !size || *size < needed) return failWith(WSAEFAULT);
  int first = 0, extra = 0;
  // A failed connect's error is asked for first, as select may have taken it from the host. The
  // exchange clears it, so the next read goes to the host.
  if (hostOption == host::Option::PendingError && entry->connectError) {
    first = entry->connectError.exchange(0);
  } else {
    if (int error = host::getOption(entry->fd, hostOption, first, extra)) return failOn(*entry, error, Call::Other);
    // The host's value is an errno and needs translating; connectError already holds a WSA number.
    if (hostOption == host::Option::PendingError) first = wsaError(*entry, first, Call::Connect);
  }
  if (hostOption == host::Option::Linger) {
    // l_onoff comes back as 0 or 1, whichever nonzero value the host gave.
    const LINGER linger{static_cast<USHORT>(first != 0), static_cast<USHORT>(extra)};
    std::memcpy(value, &linger, sizeof linger);
  } else {
    const DWORD number = static_cast<DWORD>(first);
    std::memcpy(value, &number, sizeof number);
  }
  *size = needed;
  return 0;
}

int WSAAPI shutdown(SOCKET socket, int how) {
  auto entry = socketOf(socket);
  if (!entry) return SOCKET_ERROR;
  if (how != SD_RECEIVE && how != SD_SEND && how != SD_BOTH) return failWith(WSAEINVAL);
  const int error = host::shutdownSocket(entry->fd, how);
  // The system shuts a datagram socket whether it has a peer or not.
  if (error && !(error == ENOTCONN && entry->datagram())) return failOn(*entry, error, Call::Other);
  // SD_SEND and SD_BOTH both end sending; a later EPIPE then reads as WSAESHUTDOWN.
  if (how != SD_RECEIVE) entry->sendShut = true;
  return 0;
}

}  // namespace calls
}  // namespace platform::net
