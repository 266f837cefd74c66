#include "platform/spooler/SpoolerChannel.h"

#include "platform/base/localsocket.h"
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/services/services.h"
#include "platform/spooler/SpoolerState.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>

namespace platform::spooler {

namespace {

std::atomic<Host*> processHost{nullptr};

// A transceive command (and a port added through a monitor) may run a
// network discovery in the monitor; the other requests are the spooler's
// own short work. Each bounds one attempt from its connect to the end of
// the answer, so that a spooler that hangs (stops accepting, or never
// answers) costs its caller a bounded wait and ERROR_TIMEOUT.
constexpr DWORD kTransceiveLimit = 180000;
constexpr DWORD kRequestLimit = 60000;
constexpr DWORD kStartWait = 15000;
constexpr int kStartTries = 3;
// No message of the spooler is near this; a longer length is a broken peer.
constexpr DWORD kMaxMessage = 64u << 20;

std::atomic<DWORD> limitForAllCalls{0};

DWORD callLimit(const Message& request) {
  if (const DWORD limit = limitForAllCalls.load()) return limit;
  Message copy(request.bytes());
  switch (static_cast<Request>(copy.number())) {
    case Request::XcvOpen:
    case Request::XcvData:
    case Request::XcvClose:
    case Request::AddPort:
      return kTransceiveLimit;
    default:
      return kRequestLimit;
  }
}

enum class Outcome { Done, Gone, TimedOut };

class Deadline {
 public:
  explicit Deadline(DWORD milliseconds)
      : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds)) {}
  // Whole milliseconds left, rounded up; 0 once passed.
  int left() const {
    const auto rest = end_ - std::chrono::steady_clock::now();
    if (rest <= rest.zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(rest).count());
  }

 private:
  std::chrono::steady_clock::time_point end_;
};

// Connects to the spooler's socket. A listener whose backlog is full (a
// spooler that no longer accepts) would hold a blocking connect for good:
// the send bound, set first, bounds that wait too.
Outcome connectToSpooler(ScopedFd& connected, const Deadline& deadline) {
  const std::string path = socketPath();
  sockaddr_un address;
  if (!platform::localSocketAddress(path, address)) return Outcome::Gone;
  ScopedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return Outcome::Gone;
  for (;;) {
    // A zero bound would mean no bound at all.
    const int left = deadline.left();
    if (left == 0) return Outcome::TimedOut;
    timeval bound{left / 1000, (left % 1000) * 1000};
    ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
    if (errno == EINTR) continue;
    // Refused or absent: no spooler listens.
    return errno == EAGAIN ? Outcome::TimedOut : Outcome::Gone;
  }
  connected = std::move(fd);
  return Outcome::Done;
}

// Waits until the socket is ready for `events`, or the deadline passes.
Outcome waitFor(int fd, short events, const Deadline& deadline) {
  for (;;) {
    const int left = deadline.left();
    if (left == 0) return Outcome::TimedOut;
    pollfd ready{fd, events, 0};
    const int count = ::poll(&ready, 1, left);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return Outcome::Gone;
    // An error or hang-up shows in the transfer that follows.
    if (count > 0) return Outcome::Done;
  }
}

Outcome sendWithin(int fd, const BYTE* at, std::size_t size, const Deadline& deadline) {
  while (size > 0) {
    const Outcome ready = waitFor(fd, POLLOUT, deadline);
    if (ready != Outcome::Done) return ready;
    const ssize_t sent = ::send(fd, at, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (sent <= 0) return Outcome::Gone;
    at += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return Outcome::Done;
}

Outcome receiveWithin(int fd, BYTE* at, std::size_t size, const Deadline& deadline) {
  while (size > 0) {
    const Outcome ready = waitFor(fd, POLLIN, deadline);
    if (ready != Outcome::Done) return ready;
    const ssize_t received = ::recv(fd, at, size, MSG_DONTWAIT);
    if (received < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (received <= 0) return Outcome::Gone;
    at += received;
    size -= static_cast<std::size_t>(received);
  }
  return Outcome::Done;
}

BYTE* lengthHeader(DWORD size, BYTE (&header)[4]) {
  for (int i = 0; i < 4; ++i) header[i] = static_cast<BYTE>(size >> (8 * i));
  return header;
}

DWORD headerLength(const BYTE (&header)[4]) {
  return header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<DWORD>(header[3]) << 24);
}

// One request and its answer on a connected socket, within the deadline.
Outcome exchange(int fd, const Message& request, Message& reply, const Deadline& deadline) {
  BYTE header[4];
  const DWORD size = static_cast<DWORD>(request.bytes().size());
  Outcome outcome = sendWithin(fd, lengthHeader(size, header), 4, deadline);
  if (outcome == Outcome::Done) outcome = sendWithin(fd, request.bytes().data(), size, deadline);
  if (outcome == Outcome::Done) outcome = receiveWithin(fd, header, 4, deadline);
  if (outcome != Outcome::Done) return outcome;
  const DWORD answerSize = headerLength(header);
  if (answerSize > kMaxMessage) return Outcome::Gone;
  std::vector<BYTE> bytes(answerSize);
  outcome = receiveWithin(fd, bytes.data(), answerSize, deadline);
  if (outcome == Outcome::Done) reply = Message(std::move(bytes));
  return outcome;
}

struct ServiceHandleCloser {
  void operator()(SC_HANDLE__* handle) const { platform::services::CloseServiceHandle(handle); }
};
using ServiceHandle = std::unique_ptr<SC_HANDLE__, ServiceHandleCloser>;

// Starts the spooler's service, made at its first start: the program
// "spoolsv", started again by the manager when it dies (after half a
// second, then after five; a third death in a day waits for the next
// call). The actions are set before every start, so that a start racing
// the service's creation in another process has them too.
DWORD startSpoolerService() {
  namespace svc = platform::services;
  const ServiceHandle manager(svc::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  if (!manager) return GetLastError();
  ServiceHandle service(svc::OpenServiceA(manager.get(), kSpoolerServiceName, SERVICE_ALL_ACCESS));
  if (!service)
    service.reset(svc::CreateServiceA(manager.get(), kSpoolerServiceName, "Print Spooler", SERVICE_ALL_ACCESS,
                                      SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL, "spoolsv",
                                      nullptr, nullptr, nullptr, nullptr, nullptr));
  if (!service && GetLastError() == ERROR_SERVICE_EXISTS)
    service.reset(svc::OpenServiceA(manager.get(), kSpoolerServiceName, SERVICE_ALL_ACCESS));
  if (!service) return GetLastError();
  SC_ACTION actions[] = {{SC_ACTION_RESTART, 500}, {SC_ACTION_RESTART, 5000}, {SC_ACTION_NONE, 0}};
  SERVICE_FAILURE_ACTIONSA failure{24 * 3600, nullptr, nullptr, 3, actions};
  svc::ChangeServiceConfig2A(service.get(), SERVICE_CONFIG_FAILURE_ACTIONS, &failure);
  return svc::StartServiceA(service.get(), 0, nullptr) ? ERROR_SUCCESS : GetLastError();
}

bool spoolerListens() {
  ScopedFd fd;
  return connectToSpooler(fd, Deadline(kStartWait)) == Outcome::Done;
}

// Starts the spooler process and returns once it listens (the service's
// start returns then), or, when another caller or the manager starts it
// meanwhile, once its socket is put in place, bounded.
void startSpooler() {
  // Watched before the start, so that the socket put in place is not missed.
  ScopedFd watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  if (watch && ::inotify_add_watch(watch.get(), processFolder().c_str(), IN_MOVED_TO | IN_CREATE) < 0) watch.reset();
  if (startSpoolerService() != ERROR_SERVICE_ALREADY_RUNNING) return;
  const Deadline deadline(kStartWait);
  while (!spoolerListens()) {
    const int left = deadline.left();
    if (left == 0 || !watch) return;
    pollfd ready{watch.get(), POLLIN, 0};
    if (::poll(&ready, 1, left) > 0) {
      char events[4096];
      while (::read(watch.get(), events, sizeof events) > 0) {
      }
    }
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
  BYTE header[4];
  return platform::sendAll(fd, lengthHeader(size, header), 4) && platform::sendAll(fd, message.bytes().data(), size);
}

bool receiveMessage(int fd, Message& message) {
  BYTE header[4];
  if (!platform::receiveAll(fd, header, 4)) return false;
  const DWORD size = headerLength(header);
  if (size > kMaxMessage) return false;
  std::vector<BYTE> bytes(size);
  if (size > 0 && !platform::receiveAll(fd, bytes.data(), size)) return false;
  message = Message(std::move(bytes));
  return true;
}

void setCallLimit(DWORD milliseconds) { limitForAllCalls.store(milliseconds); }

DWORD call(const Message& request, Message& reply, bool start) {
  if (Host* host = processHost.load()) {
    Message copy(request.bytes());
    host->handle(copy, reply);
    return ERROR_SUCCESS;
  }
  const DWORD limit = callLimit(request);
  for (int attempt = 0; attempt < kStartTries; ++attempt) {
    const Deadline deadline(limit);
    ScopedFd fd;
    const Outcome connected = connectToSpooler(fd, deadline);
    if (connected == Outcome::TimedOut) return ERROR_TIMEOUT;
    if (connected == Outcome::Gone) {
      if (!start) return RPC_S_SERVER_UNAVAILABLE;
      startSpooler();
      continue;
    }
    switch (exchange(fd.get(), request, reply, deadline)) {
      case Outcome::Done:
        return ERROR_SUCCESS;
      case Outcome::TimedOut:
        return ERROR_TIMEOUT;
      case Outcome::Gone:
        return RPC_S_SERVER_UNAVAILABLE;
    }
  }
  return RPC_S_SERVER_UNAVAILABLE;
}

}  // namespace platform::spooler
