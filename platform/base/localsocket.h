// Unix-domain sockets that live in the root's folders: their address, the
// connect of a client, and the peer check every local channel makes.
#pragma once

#include <sys/types.h>
#include <sys/un.h>

#include <string>

namespace platform {

// Fills `address` for the socket file at `path`; false (errno ENAMETOOLONG)
// when the path does not fit the address.
bool localSocketAddress(const std::string& path, sockaddr_un& address);

// A blocking stream socket (close-on-exec) connected to the socket file at
// `path`, or -1 with errno of the call that failed (ENOENT or ECONNREFUSED
// when nobody listens there).
int connectLocalSocket(const std::string& path);

// A stream socket (close-on-exec) bound at `path`, open to this user only
// (0600) and listening with `backlog`; -1 with errno of the call that
// failed. A file already at `path` makes it fail (EADDRINUSE): callers
// remove a stale socket first, or listen under a name of their own and
// rename it into place so that no caller connects before the listen.
int listenLocalSocket(const std::string& path, int backlog);

// Whether the peer of a connected local socket runs as this process's user
// or as root (SO_PEERCRED); `peerPid`, when given, receives its process id.
bool localPeerIsSameUser(int fd, pid_t* peerPid = nullptr);

}  // namespace platform
