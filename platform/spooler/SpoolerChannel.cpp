#include "platform/spooler/SpoolerChannel.h"

#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/SpoolerState.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform::spooler {

namespace {

std::atomic<Host*> processHost{nullptr};

// A transceive command may run a network discovery in the monitor.
constexpr int kAnswerSeconds = 180;
constexpr DWORD kStartWait = 15000;
constexpr int kStartTries = 3;
// No message of the spooler is near this; a longer length is a broken peer.
constexpr DWORD kMaxMessage = 64u << 20;

int connectToSpooler() {
  const std::string path = socketPath();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ScopedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return -1;
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  timeval bound{kAnswerSeconds, 0};
  ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  return fd.release();
}

// Starts the spooler process and waits until it listens, or until it ended
// (another one won the start), bounded.
void startSpooler() {
  ScopedHandle ready(CreateEventA(nullptr, TRUE, FALSE, kReadyEventName));
  if (ready) ResetEvent(ready.get());
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  char commandLine[] = "spoolsv";
  if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                      &process))
    return;
  ScopedHandle processHandle(process.hProcess);
  ScopedHandle threadHandle(process.hThread);
  if (ready) {
    const HANDLE handles[2] = {ready.get(), processHandle.get()};
    WaitForMultipleObjects(2, handles, FALSE, kStartWait);
  } else {
    WaitForSingleObject(processHandle.get(), kStartWait);
  }
}

}  // namespace

Message& Message::put(DWORD value) {
  for (int i = 0; i < 4; ++i) data_.push_back(static_cast<BYTE>(value >> (8 * i)));
  return *this;
}

Message& Message::put(const std::string& bytes) { return put(bytes.data(), bytes.size()); }

Message& Message::put(const void* bytes, std::size_t size) {
  put(static_cast<DWORD>(size));
  const BYTE* from = static_cast<const BYTE*>(bytes);
  if (size > 0) data_.insert(data_.end(), from, from + size);
  return *this;
}

DWORD Message::number() {
  if (bad_ || data_.size() - at_ < 4) {
    bad_ = true;
    return 0;
  }
  DWORD value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<DWORD>(data_[at_ + i]) << (8 * i);
  at_ += 4;
  return value;
}

std::string Message::text() {
  const DWORD size = number();
  if (bad_ || data_.size() - at_ < size) {
    bad_ = true;
    return {};
  }
  std::string bytes(reinterpret_cast<const char*>(data_.data() + at_), size);
  at_ += size;
  return bytes;
}

void setHost(Host* host) { processHost.store(host); }

bool inSpoolerProcess() { return processHost.load() != nullptr; }

std::string socketPath() { return processFolder() + "/spoolsv.sock"; }

bool sendMessage(int fd, const Message& message) {
  const DWORD size = static_cast<DWORD>(message.bytes().size());
  const BYTE header[4] = {static_cast<BYTE>(size), static_cast<BYTE>(size >> 8), static_cast<BYTE>(size >> 16),
                          static_cast<BYTE>(size >> 24)};
  return platform::sendAll(fd, header, 4) && platform::sendAll(fd, message.bytes().data(), size);
}

bool receiveMessage(int fd, Message& message) {
  BYTE header[4];
  if (!platform::receiveAll(fd, header, 4)) return false;
  const DWORD size = header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<DWORD>(header[3]) << 24);
  if (size > kMaxMessage) return false;
  std::vector<BYTE> bytes(size);
  if (size > 0 && !platform::receiveAll(fd, bytes.data(), size)) return false;
  message = Message(std::move(bytes));
  return true;
}

DWORD call(const Message& request, Message& reply, bool start) {
  if (Host* host = processHost.load()) {
    Message copy(request.bytes());
    host->handle(copy, reply);
    return ERROR_SUCCESS;
  }
  for (int attempt = 0; attempt < kStartTries; ++attempt) {
    ScopedFd fd(connectToSpooler());
    if (!fd) {
      if (!start) return RPC_S_SERVER_UNAVAILABLE;
      startSpooler();
      continue;
    }
    if (!sendMessage(fd.get(), request) || !receiveMessage(fd.get(), reply)) return RPC_S_SERVER_UNAVAILABLE;
    return ERROR_SUCCESS;
  }
  return RPC_S_SERVER_UNAVAILABLE;
}

}  // namespace platform::spooler
