// The sockets of the process: SOCKET values to host descriptors, and the
// count of WSAStartup calls. Internal to platform/net.
//
// A SOCKET value is issued once and never again, and a call holds its
// socket's entry while it runs: the descriptor is closed when closesocket
// has removed the entry and the last call using it has returned. So a call
// racing a closesocket never reaches a descriptor that the host has handed
// out anew.
#pragma once

#include "platform/net/host.h"
#include "platform/net/net.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::net {

struct SocketEntry {
  SocketEntry(int descriptor, host::Kind socketKind) : fd(descriptor), kind(socketKind) {}
  ~SocketEntry() { host::closeSocket(fd); }
  SocketEntry(const SocketEntry&) = delete;
  SocketEntry& operator=(const SocketEntry&) = delete;

  bool datagram() const { return kind != host::Kind::Stream; }

  const int fd;
  const host::Kind kind;
  // Set by closesocket: a call that wakes up afterwards ends with WSAEINTR.
  std::atomic<bool> closed{false};
  std::atomic<bool> nonBlocking{false};
  // A non-blocking connect under way, until select or a connect sees it end.
  std::atomic<bool> connecting{false};
  // A non-blocking connect was started: the host answers a later connect
  // with success once it is through, where Winsock says WSAEISCONN.
  std::atomic<bool> connectStarted{false};
  // The WSA number of a non-blocking connect that select saw fail, for SO_ERROR.
  std::atomic<int> connectError{0};
  std::atomic<bool> sendShut{false};
  std::atomic<bool> receiveTimeout{false};
  std::atomic<bool> sendTimeout{false};
  // SO_LINGER on with no time: closesocket resets the connection.
  std::atomic<bool> abortiveClose{false};
};

class SocketTable {
 public:
  // The process's table; never destroyed, since threads may still close
  // sockets while the process ends.
  static SocketTable& instance();

  // WSAStartup and WSACleanup. cleanup answers false when nothing was
  // started; the last cleanup closes every socket.
  void startup();
  bool cleanup();
  bool started();

  SOCKET insert(std::shared_ptr<SocketEntry> entry);
  std::shared_ptr<SocketEntry> find(SOCKET socket);
  std::shared_ptr<SocketEntry> remove(SOCKET socket);

 private:
  std::mutex lock_;
  int startups_ = 0;
  SOCKET next_ = 0x100;
  std::unordered_map<SOCKET, std::shared_ptr<SocketEntry>> sockets_;
};

// Marks the entry closed and wakes every call blocked on it; the
// descriptor itself goes with the entry's last holder.
void closeEntry(SocketEntry& entry);

// For a call on a socket: the entry, or null with the last error set
// (WSANOTINITIALISED, WSAENOTSOCK).
std::shared_ptr<SocketEntry> socketOf(SOCKET socket);
// For a call without a socket: false with WSANOTINITIALISED when Winsock
// was not started.
bool requireStartup();

// SetLastError(error) and SOCKET_ERROR.
int failWith(int error);

}  // namespace platform::net
