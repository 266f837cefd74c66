#include "platform/base/scoped.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

void ScopedFd::close() {
  if (fd_ < 0) return;
  const int error = errno;
  ::close(std::exchange(fd_, -1));
  errno = error;
}

bool sendAll(int fd, const void* bytes, std::size_t size) {
  auto at = static_cast<const unsigned char*>(bytes);
  while (size > 0) {
    const ssize_t sent = ::send(fd, at, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    at += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool receiveAll(int fd, void* bytes, std::size_t size) {
  auto at = static_cast<unsigned char*>(bytes);
  while (size > 0) {
    const ssize_t received = ::recv(fd, at, size, 0);
    if (received < 0 && errno == EINTR) continue;
    if (received <= 0) return false;
    at += received;
    size -= static_cast<std::size_t>(received);
  }
  return true;
}

}  // namespace platform
