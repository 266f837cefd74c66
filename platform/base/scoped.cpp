#include "platform/base/scoped.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

void ScopedFd::close() {
  if (fd_ < 0) return;
  const int error = errno;
  ::close(std::exchange(fd_, -1));
  errno = error;
}

}  // namespace platform
