// The WSA numbers of host errno values. Internal to platform/net.
#pragma once

namespace platform::net {

// The plain mapping; the calls adjust it where Winsock reports a host
// condition otherwise (a refused datagram, a receive time-out ...).
int wsaErrorFromErrno(int errnoValue);

}  // namespace platform::net
