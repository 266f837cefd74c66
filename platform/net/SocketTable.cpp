#include "platform/net/SocketTable.h"

namespace platform::net {

SocketTable& SocketTable::instance() {
  static auto* table = new SocketTable;
  return *table;
}

void SocketTable::startup() {
  std::lock_guard guard(lock_);
  ++startups_;
}

bool SocketTable::cleanup() {
  std::vector<std::shared_ptr<SocketEntry>> closing;
  {
    std::lock_guard guard(lock_);
    if (startups_ == 0) return false;
    if (--startups_ == 0) {
      for (auto& [value, entry] : sockets_) closing.push_back(std::move(entry));
      sockets_.clear();
    }
  }
  // Outside the lock: waking blocked calls needs no table.
  for (auto& entry : closing) closeEntry(*entry);
  return true;
}

bool SocketTable::started() {
  std::lock_guard guard(lock_);
  return startups_ > 0;
}

SOCKET SocketTable::insert(std::shared_ptr<SocketEntry> entry) {
  std::lock_guard guard(lock_);
  // Multiples of 4, as the system's handles are; a 64-bit count never wraps.
  const SOCKET value = next_;
  next_ += 4;
  sockets_.emplace(value, std::move(entry));
  return value;
}

std::shared_ptr<SocketEntry> SocketTable::find(SOCKET socket) {
  std::lock_guard guard(lock_);
  auto found = sockets_.find(socket);
  return found == sockets_.end() ? nullptr : found->second;
}

std::shared_ptr<SocketEntry> SocketTable::remove(SOCKET socket) {
  std::lock_guard guard(lock_);
  auto found = sockets_.find(socket);
  if (found == sockets_.end()) return nullptr;
  auto entry = std::move(found->second);
  sockets_.erase(found);
  return entry;
}

void closeEntry(SocketEntry& entry) {
  entry.closed = true;
  // Linux does not end a blocked call when another thread closes the
  // descriptor, but a shutdown wakes receives, connects and polls. An
  // abortive close must not send the orderly end first: reading is shut
  // only, and the reset goes out when the descriptor is closed.
  host::shutdownSocket(entry.fd, entry.abortiveClose ? host::kShutReceive : host::kShutBoth);
}

std::shared_ptr<SocketEntry> socketOf(SOCKET socket) {
  SocketTable& table = SocketTable::instance();
  if (!table.started()) {
    SetLastError(WSANOTINITIALISED);
    return nullptr;
  }
  auto entry = table.find(socket);
  if (!entry) SetLastError(WSAENOTSOCK);
  return entry;
}

bool requireStartup() {
  if (SocketTable::instance().started()) return true;
  SetLastError(WSANOTINITIALISED);
  return false;
}

int failWith(int error) {
  SetLastError(static_cast<DWORD>(error));
  return SOCKET_ERROR;
}

}  // namespace platform::net
