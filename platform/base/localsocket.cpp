/*
 * Creates the two ends of a Unix-domain stream socket and identifies who is at the other end. Both
 * the connecting and the listening side build their address first, hold the descriptor in a
 * ScopedFd while later calls may still fail, and release it to the caller on success.
 */
#include "platform/base/localsocket.h"

#include "platform/base/scoped.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool localSocketAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // The terminating zero must fit too, hence >=: with a sun_path of 108 bytes, a path of 107
  // characters passes and one of 108 is refused.
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int connectLocalSocket(const std::string& path) {
  sockaddr_un address;
  if (!localSocketAddress(path, address)) return -1;
  ScopedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return -1;
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  return fd.release();
}

int listenLocalSocket(const std::string& path, int backlog) {
  sockaddr_un address;
  if (!localSocketAddress(path, address)) return -1;
  ScopedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return -1;
  // The root's folders are 0700: nobody else reaches the socket before its chmod.
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd.get(), backlog) != 0) {
    // By now bind has created the file, so it is removed again; errno is saved because unlink may
    // overwrite it. A failed bind returns earlier and leaves a file that was already there alone.
    const int error = errno;
    ::unlink(path.c_str());
    errno = error;
    return -1;
  }
  return fd.release();
}

bool localPeerIsSameUser(int fd, pid_t* peerPid) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  // Filled in before the user is judged, so the caller gets the process id even of a peer that is
  // refused; it stays untouched when getsockopt fails.
  if (peerPid) *peerPid = credentials.pid;
  return credentials.uid == ::geteuid() || credentials.uid == 0;
}

}  // namespace platform
