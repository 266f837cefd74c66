// The two owners of everything the layer and its users close: ScopedHandle
// for a HANDLE (CloseHandle) and ScopedFd for a Linux file descriptor
// (close(2), inside platform/ and the test peers only). Each closes exactly
// once, keeps the caller's error (last error, errno) across its own close,
// and moves but never copies.
#pragma once

#include <cstddef>

#include "platform/base/base.h"
#include "platform/base/handles.h"

#include <utility>

namespace platform {

class ScopedHandle {
 public:
  ScopedHandle() = default;
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ~ScopedHandle() { close(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  // Calls that make handles fail with null or with INVALID_HANDLE_VALUE,
  // depending on the call: neither is owned.
  bool isValid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  explicit operator bool() const { return isValid(); }
  HANDLE get() const { return handle_; }

  // Gives up ownership without closing.
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  // Closes the owned handle (if any) and owns `handle` instead.
  void reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    close();
    handle_ = handle;
  }
  void close() {
    if (!isValid()) return;
    const DWORD error = GetLastError();
    CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    SetLastError(error);
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

class ScopedFd {
 public:
  ScopedFd() = default;
  explicit ScopedFd(int fd) : fd_(fd) {}
  ~ScopedFd() { close(); }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  ScopedFd(ScopedFd&& other) noexcept : fd_(other.release()) {}
  ScopedFd& operator=(ScopedFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  bool isValid() const { return fd_ >= 0; }
  explicit operator bool() const { return isValid(); }
  int get() const { return fd_; }

  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    close();
    fd_ = fd;
  }
  // Never retried: Linux frees the descriptor even when close reports EINTR.
  void close();

 private:
  int fd_ = -1;
};

// Sends or receives all `size` bytes on a socket, across short transfers
// and interruptions; false when the peer is gone, an error ends it or a
// receive bound set on the socket expires (errno tells which). Sending
// never raises SIGPIPE.
bool sendAll(int fd, const void* bytes, std::size_t size);
bool receiveAll(int fd, void* bytes, std::size_t size);

}  // namespace platform
