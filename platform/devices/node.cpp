// The peer's side of a published interface: DeviceNode listens on the
// interface's end-point sockets, reads the hosts' requests and hands them to
// its DevicePeerHandler, and sends the handler's answers back.
#include "platform/base/localsocket.h"
#include "platform/base/scoped.h"
#include "platform/devices/devices.h"
#include "platform/devices/store.h"
#include "platform/devices/wire.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform {

// ------------------------------------------------------ handler defaults

DWORD DevicePeerHandler::onOpen(DevicePeerConnection&, bool& acknowledgeWrites) {
  acknowledgeWrites = false;
  return ERROR_SUCCESS;
}

void DevicePeerHandler::onIoControl(DevicePeerConnection& connection, std::uint32_t request, DWORD,
                                    std::vector<BYTE>, DWORD) {
  connection.completeIoControl(request, ERROR_INVALID_FUNCTION, nullptr, 0);
}

void DevicePeerHandler::onCancel(DevicePeerConnection&, std::uint32_t) {}
void DevicePeerHandler::onClose(DevicePeerConnection&) {}

namespace {

using devices::FrameType;

// How long a peer waits for a host that does not read what it is sent
// before it gives the connection up.
constexpr int kSendStallMilliseconds = 10000;
constexpr std::size_t kReceiveChunk = 256u << 10;

class PeerConnection final : public DevicePeerConnection {
 public:
  PeerConnection(platform::ScopedFd fd, std::string endPoint, std::uint64_t serial)
      : fd_(std::move(fd)), endPoint_(std::move(endPoint)), serial_(serial) {}

  const std::string& endPoint() const override { return endPoint_; }
  DWORD access() const override { return access_; }
  DWORD flags() const override { return flags_; }
  std::uint64_t serial() const override { return serial_; }
  bool isOpen() const override { return open_.load(); }

  void completeRead(std::uint32_t request, DWORD error, const void* bytes, std::size_t size) override {
    std::uint32_t limit;
    if (!take(request, FrameType::Read, limit)) return;
    if (size > limit) size = limit;
    sendAnswer(FrameType::Data, request, error, bytes, size);
  }

  void completeWrite(std::uint32_t request, DWORD error, DWORD taken) override {
    std::uint32_t limit;
    if (!take(request, FrameType::Write, limit)) return;
    if (taken > limit) taken = limit;
    BYTE count[4];
    std::memcpy(count, &taken, 4);
    sendAnswer(FrameType::Written, request, error, count, 4);
  }

  void completeIoControl(std::uint32_t request, DWORD error, const void* bytes, std::size_t size) override {
    std::uint32_t limit;
    if (!take(request, FrameType::IoControl, limit)) return;
    if (size > limit) size = limit;
    sendAnswer(FrameType::IoControlDone, request, error, bytes, size);
  }

  void disconnect() override {
    std::lock_guard lock(sendMutex_);
    shutdownLocked();
  }

  // Service thread only.
  int fd() const { return fd_.get(); }
  bool opened() const { return opened_; }
  bool acknowledgeWrites() const { return acknowledgeWrites_; }

  void setOpened(DWORD access, DWORD flags, bool acknowledgeWrites) {
    access_ = access;
    flags_ = flags;
    acknowledgeWrites_ = acknowledgeWrites;
    opened_ = true;
  }

  // Records a request that must be answered; false for an id already waiting.
  bool expect(std::uint32_t request, FrameType type, std::uint32_t limit) {
    std::lock_guard lock(requestsMutex_);
    return outstanding_.emplace(request, Outstanding{type, limit}).second;
  }

  bool isOutstanding(std::uint32_t request) {
    std::lock_guard lock(requestsMutex_);
    return outstanding_.count(request) != 0;
  }

  // Answers a cancelled request the handler left open.
  void abort(std::uint32_t request) {
    FrameType type;
    {
      std::lock_guard lock(requestsMutex_);
      const auto found = outstanding_.find(request);
      if (found == outstanding_.end()) return;
      type = found->second.type;
    }
    switch (type) {
      case FrameType::Read: completeRead(request, ERROR_OPERATION_ABORTED, nullptr, 0); break;
      case FrameType::Write: completeWrite(request, ERROR_OPERATION_ABORTED, 0); break;
      default: completeIoControl(request, ERROR_OPERATION_ABORTED, nullptr, 0); break;
    }
  }

  bool sendFrame(FrameType type, std::uint32_t id, const void* payload, std::size_t size) {
    BYTE header[devices::kHeaderSize];
    devices::encodeHeader(header, type, id, static_cast<std::uint32_t>(size));
    devices::Piece pieces[] = {{header, sizeof header}, {payload, size}};
    std::lock_guard lock(sendMutex_);
    if (!fd_.isValid()) return false;
    if (!devices::sendPieces(fd_.get(), pieces, 2, kSendStallMilliseconds)) {
      shutdownLocked();
      return false;
    }
    return true;
  }

  // Service thread only: it alone closes descriptors, so that it never
  // polls a number that was closed and reused behind its back.
  void closeDescriptor() {
    std::lock_guard lock(sendMutex_);
    shutdownLocked();
    fd_.reset();
  }

  // Input of the service thread: [parsed, filled) of `buffer` is received
  // and not yet taken as frames; a large frame goes to its own buffer.
  struct Input {
    std::vector<BYTE> buffer;
    std::size_t parsed = 0;
    std::size_t filled = 0;
    bool large = false;
    devices::FrameHeader largeHeader{};
    std::vector<BYTE> largePayload;
    std::size_t largeFilled = 0;
  } input;

 private:
  struct Outstanding {
    FrameType type;
    std::uint32_t limit;
  };

  bool take(std::uint32_t request, FrameType type, std::uint32_t& limit) {
    std::lock_guard lock(requestsMutex_);
    const auto found = outstanding_.find(request);
    if (found == outstanding_.end() || found->second.type != type) return false;
    limit = found->second.limit;
    outstanding_.erase(found);
    return true;
  }

  void sendAnswer(FrameType type, std::uint32_t request, DWORD error, const void* bytes, std::size_t size) {
    BYTE header[devices::kHeaderSize + 4];
    devices::encodeHeader(header, type, request, static_cast<std::uint32_t>(4 + size));
    std::memcpy(header + devices::kHeaderSize, &error, 4);
    devices::Piece pieces[] = {{header, sizeof header}, {bytes, size}};
    std::lock_guard lock(sendMutex_);
    if (!fd_.isValid()) return;
    if (!devices::sendPieces(fd_.get(), pieces, 2, kSendStallMilliseconds)) shutdownLocked();
  }

  // Shutting down ends both directions; the service thread then sees the end
  // of the stream and closes the descriptor.
  void shutdownLocked() {
    if (open_.exchange(false) && fd_.isValid()) ::shutdown(fd_.get(), SHUT_RDWR);
  }

  platform::ScopedFd fd_;
  const std::string endPoint_;
  const std::uint64_t serial_;
  DWORD access_ = 0;
  DWORD flags_ = 0;
  bool opened_ = false;
  bool acknowledgeWrites_ = false;
  std::atomic<bool> open_{true};
  std::mutex sendMutex_;
  std::mutex requestsMutex_;
  std::unordered_map<std::uint32_t, Outstanding> outstanding_;
};

}  // namespace

struct DeviceNode::State {
  mutable std::mutex mutex;
  bool published = false;
  devices::StoredInterface record;
  std::vector<DeviceParameter> parameters;
  std::shared_ptr<DevicePeerHandler> handler;
  platform::ScopedFd lockFd;
  platform::ScopedFd wakeFd;
  struct Listener {
    std::string endPoint;
    platform::ScopedFd fd;
  };
  std::vector<Listener> listeners;
  std::thread thread;
  std::atomic<bool> stopping{false};
  std::atomic<std::size_t> connectionCount{0};
  std::uint64_t nextSerial = 1;

  void serve();
  void acceptFrom(const Listener& listener, std::vector<std::shared_ptr<PeerConnection>>& connections);
  // False when the connection is to be dropped.
  bool receive(PeerConnection& connection);
  // `owned`, when given, holds the payload and may be handed on.
  bool dispatch(PeerConnection& connection, const devices::FrameHeader& header, const BYTE* payload,
                std::vector<BYTE>* owned);
  void closeConnection(PeerConnection& connection);
  void release(bool forget);
};

void DeviceNode::State::serve() {
  std::vector<std::shared_ptr<PeerConnection>> connections;
  std::vector<pollfd> polled;
  while (!stopping.load()) {
    polled.clear();
    polled.push_back({wakeFd.get(), POLLIN, 0});
    for (const auto& listener : listeners) polled.push_back({listener.fd.get(), POLLIN, 0});
    for (const auto& connection : connections) polled.push_back({connection->fd(), POLLIN, 0});
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (polled[0].revents) {
      std::uint64_t count;
      [[maybe_unused]] ssize_t n = ::read(wakeFd.get(), &count, sizeof count);
      continue;  // stopping, or the connection list changed: poll afresh
    }
    std::size_t index = 1;
    for (const auto& listener : listeners)
      if (polled[index++].revents) acceptFrom(listener, connections);
    // Connections accepted just now are not in `polled`; they are read next round.
    const std::size_t first = index;
    for (std::size_t i = 0; first + i < polled.size(); ++i) {
      const auto& connection = connections[i];
      const short events = polled[first + i].revents;
      if (!events) continue;
      if (!connection->isOpen() || !receive(*connection)) closeConnection(*connection);
    }
    for (auto it = connections.begin(); it != connections.end();) {
      if ((*it)->fd() < 0) {
        it = connections.erase(it);
        connectionCount.fetch_sub(1);
      } else {
        ++it;
      }
    }
  }
  for (const auto& connection : connections) closeConnection(*connection);
  connectionCount.store(0);
}

void DeviceNode::State::acceptFrom(const Listener& listener, std::vector<std::shared_ptr<PeerConnection>>& connections) {
  for (int i = 0; i < 16; ++i) {
    platform::ScopedFd fd(::accept4(listener.fd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!fd.isValid()) return;
    if (!platform::localPeerIsSameUser(fd.get())) continue;
    connections.push_back(std::make_shared<PeerConnection>(std::move(fd), listener.endPoint, nextSerial++));
    connectionCount.fetch_add(1);
  }
}

bool DeviceNode::State::receive(PeerConnection& connection) {
  auto& in = connection.input;
  // Read what is there, a bounded amount per round so that one busy
  // connection does not starve the others.
  std::size_t budget = 4u << 20;
  while (budget > 0) {
    ssize_t n;
    if (in.large) {
      // A large write is received straight into its own buffer, which then
      // goes to the handler whole: no copy of it is made on the way.
      n = ::recv(connection.fd(), in.largePayload.data() + in.largeFilled,
                 in.largePayload.size() - in.largeFilled, MSG_DONTWAIT);
      if (n > 0) {
        in.largeFilled += static_cast<std::size_t>(n);
        if (in.largeFilled == in.largePayload.size()) {
          in.large = false;
          if (!dispatch(connection, in.largeHeader, in.largePayload.data(), &in.largePayload)) return false;
          in.largePayload = {};
          if (!connection.isOpen()) return false;
        }
      }
    } else {
      if (in.buffer.size() - in.filled < kReceiveChunk / 16) {
        if (in.parsed > 0) {
          std::memmove(in.buffer.data(), in.buffer.data() + in.parsed, in.filled - in.parsed);
          in.filled -= in.parsed;
          in.parsed = 0;
        }
        // The buffer grows with the traffic, up to a chunk of room.
        if (in.buffer.size() - in.filled < kReceiveChunk / 16)
          in.buffer.resize(in.filled + std::min(kReceiveChunk, std::max<std::size_t>(16384, in.buffer.size())));
      }
      n = ::recv(connection.fd(), in.buffer.data() + in.filled, in.buffer.size() - in.filled, MSG_DONTWAIT);
      if (n > 0) {
        in.filled += static_cast<std::size_t>(n);
        while (in.filled - in.parsed >= devices::kHeaderSize) {
          devices::FrameHeader header;
          if (!devices::decodeHeader(in.buffer.data() + in.parsed, header)) return false;
          const std::size_t available = in.filled - in.parsed - devices::kHeaderSize;
          const BYTE* payload = in.buffer.data() + in.parsed + devices::kHeaderSize;
          if (available >= header.length) {
            in.parsed += devices::kHeaderSize + header.length;
            if (!dispatch(connection, header, payload, nullptr)) return false;
            if (!connection.isOpen()) return false;
            continue;
          }
          if (header.length > kReceiveChunk / 4) {
            in.large = true;
            in.largeHeader = header;
            in.largePayload.resize(header.length);
            std::memcpy(in.largePayload.data(), payload, available);
            in.largeFilled = available;
            in.parsed = in.filled;
          }
          break;
        }
        if (in.parsed == in.filled) in.parsed = in.filled = 0;
      }
    }
    if (n == 0) return false;  // the host closed its handle
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    budget -= std::min<std::size_t>(budget, static_cast<std::size_t>(n));
  }
  return true;
}

bool DeviceNode::State::dispatch(PeerConnection& connection, const devices::FrameHeader& header,
                                 const BYTE* payload, std::vector<BYTE>* owned) {
  if (!connection.opened()) {
    if (header.type != FrameType::Hello || header.length < 12) return false;
    const std::uint32_t version = devices::getU32(payload);
    const DWORD access = devices::getU32(payload + 4);
    const DWORD flags = devices::getU32(payload + 8);
    bool acknowledgeWrites = false;
    DWORD error = version == devices::kProtocolVersion ? handler->onOpen(connection, acknowledgeWrites)
                                                       : ERROR_NOT_SUPPORTED;
    BYTE answer[8];
    const std::uint32_t options = acknowledgeWrites ? devices::kOptionAcknowledgeWrites : 0;
    std::memcpy(answer, &error, 4);
    std::memcpy(answer + 4, &options, 4);
    if (error == ERROR_SUCCESS) connection.setOpened(access, flags, acknowledgeWrites);
    connection.sendFrame(FrameType::Opened, header.id, answer, sizeof answer);
    return error == ERROR_SUCCESS;
  }
  switch (header.type) {
    case FrameType::Read: {
      if (header.length != 4) return false;
      std::uint32_t size = devices::getU32(payload);
      if (size > devices::kMaxTransfer) size = devices::kMaxTransfer;
      if (!connection.expect(header.id, FrameType::Read, size)) return false;
      handler->onRead(connection, header.id, size);
      return true;
    }
    case FrameType::Write: {
      if (connection.acknowledgeWrites() && !connection.expect(header.id, FrameType::Write, header.length))
        return false;
      handler->onWrite(connection, header.id,
                       owned ? std::move(*owned) : std::vector<BYTE>(payload, payload + header.length));
      return true;
    }
    case FrameType::IoControl: {
      if (header.length < 8) return false;
      const DWORD code = devices::getU32(payload);
      std::uint32_t outputSize = devices::getU32(payload + 4);
      if (outputSize > devices::kMaxTransfer) outputSize = devices::kMaxTransfer;
      if (!connection.expect(header.id, FrameType::IoControl, outputSize)) return false;
      handler->onIoControl(connection, header.id, code, std::vector<BYTE>(payload + 8, payload + header.length),
                           outputSize);
      return true;
    }
    case FrameType::Cancel:
      if (header.length != 0) return false;
      if (connection.isOutstanding(header.id)) {
        handler->onCancel(connection, header.id);
        connection.abort(header.id);
      }
      return true;
    default:
      return false;
  }
}

void DeviceNode::State::closeConnection(PeerConnection& connection) {
  if (connection.fd() < 0) return;
  const bool wasOpened = connection.opened();
  connection.closeDescriptor();
  if (wasOpened) handler->onClose(connection);
}

void DeviceNode::State::release(bool forget) {
  for (auto& listener : listeners) {
    listener.fd.reset();
    ::unlink((devices::nodeFolder(record.node) + "/" + devices::endPointSocketName(listener.endPoint)).c_str());
  }
  listeners.clear();
  if (forget) {
    devices::removeRegistryKey(record.interfaceClass, record.path);
    devices::removeRecord(record.node);
  }
  lockFd.reset();  // the interface leaves the enumeration
  wakeFd.reset();
}

// ---------------------------------------------------------- DeviceNode

DeviceNode::DeviceNode() : state_(std::make_unique<State>()) {}

DeviceNode::~DeviceNode() { withdraw(false); }

DWORD DeviceNode::publish(const DeviceInterfaceRecord& given, std::shared_ptr<DevicePeerHandler> handler) {
  std::lock_guard lock(state_->mutex);
  State& s = *state_;
  if (s.published) return ERROR_BUSY;
  DeviceInterfaceRecord record = given;
  if (!handler || !devices::normaliseRecord(record)) return ERROR_INVALID_PARAMETER;

  devices::StoredInterface stored;
  stored.interfaceClass = record.interfaceClass;
  stored.instanceId = record.instanceId;
  stored.path = record.path;
  stored.node = devices::nodeName(record.path);
  stored.endPoints = record.endPoints;
  stored.hid = record.hid;

  devices::makeDevicesFolder();
  s.lockFd.reset(devices::takePresenceLock(stored.node));
  if (!s.lockFd.isValid()) return errno == EAGAIN ? ERROR_ALREADY_EXISTS : win32ErrorFromErrno(errno);
  s.record = stored;
  s.parameters = record.parameters;
  s.handler = std::move(handler);

  // Sockets of an earlier publication under this path go first.
  const std::string folder = devices::nodeFolder(stored.node);
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != ".." && name != "lock" && name != "interface") ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
  }
  DWORD error = ERROR_SUCCESS;
  for (const auto& endPoint : stored.endPoints) {
    platform::ScopedFd fd(devices::listenAt(folder, devices::endPointSocketName(endPoint)));
    if (!fd.isValid()) {
      error = win32ErrorFromErrno(errno);
      break;
    }
    devices::setNonBlocking(fd.get());
    s.listeners.push_back({endPoint, std::move(fd)});
  }
  if (error == ERROR_SUCCESS)
    error = devices::writeRegistryKey(stored.interfaceClass, stored.path, stored.instanceId, s.parameters);
  if (error == ERROR_SUCCESS) error = devices::writeRecord(stored);
  if (error == ERROR_SUCCESS) {
    s.wakeFd.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!s.wakeFd.isValid()) error = win32ErrorFromErrno(errno);
  }
  if (error != ERROR_SUCCESS) {
    s.release(false);
    s.handler.reset();
    return error;
  }
  s.stopping.store(false);
  s.thread = std::thread([state = state_.get()] { state->serve(); });
  s.published = true;
  return ERROR_SUCCESS;
}

void DeviceNode::withdraw(bool forget) {
  std::lock_guard lock(state_->mutex);
  State& s = *state_;
  if (!s.published) {
    // A node withdrawn earlier may still be forgotten.
    if (forget && !s.record.node.empty() && !devices::isPresent(s.record.node)) {
      devices::removeRegistryKey(s.record.interfaceClass, s.record.path);
      devices::removeRecord(s.record.node);
    }
    return;
  }
  s.stopping.store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(s.wakeFd.get(), &one, sizeof one);
  if (s.thread.joinable()) s.thread.join();
  s.release(forget);
  s.handler.reset();
  s.published = false;
}

bool DeviceNode::isPublished() const {
  std::lock_guard lock(state_->mutex);
  return state_->published;
}

std::string DeviceNode::path() const {
  std::lock_guard lock(state_->mutex);
  return state_->record.path;
}

std::size_t DeviceNode::connectionCount() const { return state_->connectionCount.load(); }

DWORD forgetDeviceInterface(const std::string& path) {
  devices::StoredInterface record;
  if (!devices::findInterface(path, record)) return ERROR_FILE_NOT_FOUND;
  if (devices::isPresent(record.node)) return ERROR_BUSY;
  devices::removeRegistryKey(record.interfaceClass, record.path);
  devices::removeRecord(record.node);
  return ERROR_SUCCESS;
}

}  // namespace platform
