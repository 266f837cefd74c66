#include "platform/devices/wire.h"

#include "platform/base/scoped.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::devices {

void encodeHeader(BYTE out[kHeaderSize], FrameType type, std::uint32_t id, std::uint32_t length) {
  out[0] = static_cast<BYTE>(type);
  out[1] = out[2] = out[3] = 0;
  std::memcpy(out + 4, &id, 4);
  std::memcpy(out + 8, &length, 4);
}

bool decodeHeader(const BYTE in[kHeaderSize], FrameHeader& header) {
  if (in[1] != 0 || in[2] != 0 || in[3] != 0) return false;
  header.type = static_cast<FrameType>(in[0]);
  std::memcpy(&header.id, in + 4, 4);
  std::memcpy(&header.length, in + 8, 4);
  return header.length <= kMaxPayload;
}

void putU32(std::vector<BYTE>& out, std::uint32_t value) {
  BYTE bytes[4];
  std::memcpy(bytes, &value, 4);
  out.insert(out.end(), bytes, bytes + 4);
}

std::uint32_t getU32(const BYTE* in) {
  std::uint32_t value;
  std::memcpy(&value, in, 4);
  return value;
}

std::vector<BYTE> makeFrame(FrameType type, std::uint32_t id, const void* payload, std::size_t size) {
  std::vector<BYTE> frame(kHeaderSize + size);
  encodeHeader(frame.data(), type, id, static_cast<std::uint32_t>(size));
  if (size) std::memcpy(frame.data() + kHeaderSize, payload, size);
  return frame;
}

// ------------------------------------------------------------- sockets

namespace {

// Fills the address; when the path does not fit, opens the folder and names
// the socket through /proc/self/fd/<n>/ (`folderFd` then holds n, which must
// stay open until bind or connect).
bool makeAddress(const std::string& folder, const std::string& name, sockaddr_un& address, ScopedFd& folderFd) {
  folderFd.reset();
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::string path = folder + "/" + name;
  if (path.size() >= sizeof address.sun_path) {
    folderFd.reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd) return false;
    path = "/proc/self/fd/" + std::to_string(folderFd.get()) + "/" + name;
    if (path.size() >= sizeof address.sun_path) {
      folderFd.reset();
      errno = ENAMETOOLONG;
      return false;
    }
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

int listenAt(const std::string& folder, const std::string& name) {
  sockaddr_un address;
  ScopedFd folderFd;
  if (!makeAddress(folder, name, address, folderFd)) return -1;
  ScopedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return -1;
  ::unlink(address.sun_path);  // a socket left by a peer that ended
  int result = ::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  // The folder is private already; the socket itself is made private too,
  // before anyone can learn that it listens.
  if (result == 0) result = ::chmod(address.sun_path, 0600);
  if (result == 0) result = ::listen(fd.get(), 64);
  if (result != 0) return -1;
  return fd.release();
}

int connectTo(const std::string& folder, const std::string& name) {
  sockaddr_un address;
  ScopedFd folderFd;
  if (!makeAddress(folder, name, address, folderFd)) return -1;
  ScopedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return -1;
  // A full backlog answers EAGAIN at once; the peer's thread drains it
  // quickly, so a few short retries ride it out.
  for (int attempt = 0;; ++attempt) {
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd.release();
    if (errno != EAGAIN || attempt == 50) return -1;
    ::poll(nullptr, 0, 10);
  }
}

bool sendAll(int fd, const void* bytes, std::size_t size, int stallMilliseconds) {
  auto* p = static_cast<const BYTE*>(bytes);
  while (size > 0) {
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      p += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd waiting{fd, POLLOUT, 0};
      const int ready = ::poll(&waiting, 1, stallMilliseconds);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || (waiting.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
      continue;
    }
    return false;
  }
  return true;
}

bool sendPieces(int fd, Piece* pieces, std::size_t count, int stallMilliseconds) {
  constexpr std::size_t kMaxPieces = 8;
  while (count > 0) {
    iovec vector[kMaxPieces];
    const std::size_t used = count < kMaxPieces ? count : kMaxPieces;
    for (std::size_t i = 0; i < used; ++i) vector[i] = iovec{const_cast<void*>(pieces[i].bytes), pieces[i].size};
    msghdr message{};
    message.msg_iov = vector;
    message.msg_iovlen = used;
    ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      pollfd waiting{fd, POLLOUT, 0};
      const int ready = ::poll(&waiting, 1, stallMilliseconds);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || (waiting.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
      continue;
    }
    // Drop what went out: whole pieces, then the front of the next one.
    while (count > 0 && static_cast<std::size_t>(n) >= pieces->size) {
      n -= static_cast<ssize_t>(pieces->size);
      ++pieces;
      --count;
    }
    if (count > 0 && n > 0) {
      pieces->bytes = static_cast<const BYTE*>(pieces->bytes) + n;
      pieces->size -= static_cast<std::size_t>(n);
    }
  }
  return true;
}

bool receiveAll(int fd, void* bytes, std::size_t size, int milliseconds) {
  auto* p = static_cast<BYTE*>(bytes);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (size > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd waiting{fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = ::recv(fd, p, size, MSG_DONTWAIT);
    if (n > 0) {
      p += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    return false;
  }
  return true;
}

void setNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// ----------------------------------------------------------- the store

std::string devicesFolder() { return rootPath() + "/devices"; }

std::string makeDevicesFolder() {
  const std::string folder = devicesFolder();
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

std::string nodeName(const std::string& interfacePath) {
  // FNV-1a: stable across processes and builds, which is all a folder name needs.
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : toLowerAscii(interfacePath)) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  static const char digits[] = "0123456789abcdef";
  std::string name(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) name[static_cast<std::size_t>(i)] = digits[hash & 0xF];
  return name;
}

std::string endPointSocketName(const std::string& endPoint) {
  if (endPoint.empty()) return "@";
  if (endPoint[0] != '\\' || endPoint.size() < 2 || endPoint.size() > 33) return {};
  std::string name = endPoint.substr(1);
  for (char& c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return {};
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace platform::devices
