#include "platform/devices/DeviceFile.h"

#include "platform/base/localsocket.h"
#include "platform/devices/store.h"
#include "platform/kernel/kernel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace platform::devices {
namespace {

constexpr int kOpenTimeoutMilliseconds = 5000;
// How long CancelIo waits for the peer to confirm; a peer that does not
// answer by then loses the transfer (a late answer is dropped).
constexpr auto kCancelWait = std::chrono::milliseconds(2000);
// Bytes read from the socket in one turn of the I/O thread.
constexpr std::size_t kReceiveBudget = 4u << 20;
constexpr std::size_t kReceiveChunk = 256u << 10;

HANDLE eventOf(const OVERLAPPED* overlapped) {
  // The low bit only asks the system not to post to a completion port.
  return reinterpret_cast<HANDLE>(reinterpret_cast<UINT_PTR>(overlapped->hEvent) & ~UINT_PTR{1});
}

// Records a result in the caller's OVERLAPPED without signalling its event
// again: the event was signalled when the transfer completed, and a second
// signal would wake the caller's next wait for nothing.
void recordResult(OVERLAPPED* overlapped, DWORD error, DWORD transferred) {
  HANDLE const saved = overlapped->hEvent;
  overlapped->hEvent = nullptr;
  completeOverlapped(overlapped, error, transferred);
  overlapped->hEvent = saved;
}

HANDLE fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

// ------------------------------------------------------------------ open

HANDLE DeviceFile::open(const std::string& path, DWORD access, DWORD flags) {
  std::string interfacePath, endPoint;
  StoredInterface record;
  if (!splitDevicePath(path, interfacePath, endPoint) || !findInterface(interfacePath, record))
    return fail(ERROR_FILE_NOT_FOUND);
  const std::string socketName = endPointSocketName(endPoint);
  const bool served = !socketName.empty() &&
                      std::any_of(record.endPoints.begin(), record.endPoints.end(),
                                  [&](const std::string& e) { return endPointSocketName(e) == socketName; });
  if (!served) return fail(ERROR_FILE_NOT_FOUND);

  ScopedFd socket(connectTo(nodeFolder(record.node), socketName));
  const int fd = socket.get();
  if (!socket) {
    // No listener: the device is not there (any more).
    if (errno == ENOENT || errno == ECONNREFUSED) return fail(ERROR_FILE_NOT_FOUND);
    return fail(errno == EAGAIN ? ERROR_BUSY : win32ErrorFromErrno(errno));
  }
  if (!platform::localPeerIsSameUser(fd)) return fail(ERROR_ACCESS_DENIED);
  std::vector<BYTE> hello;
  putU32(hello, kProtocolVersion);
  putU32(hello, access);
  putU32(hello, flags);
  hello.insert(hello.end(), endPoint.begin(), endPoint.end());
  const auto frame = makeFrame(FrameType::Hello, 0, hello.data(), hello.size());
  BYTE answer[kHeaderSize + 8];
  FrameHeader header{};
  if (!sendAll(fd, frame.data(), frame.size(), kOpenTimeoutMilliseconds) ||
      !receiveAll(fd, answer, sizeof answer, kOpenTimeoutMilliseconds) || !decodeHeader(answer, header) ||
      header.type != FrameType::Opened || header.length != 8)
    return fail(ERROR_GEN_FAILURE);
  const DWORD error = getU32(answer + kHeaderSize);
  const std::uint32_t options = getU32(answer + kHeaderSize + 4);
  if (error != ERROR_SUCCESS) return fail(error);
  setNonBlocking(fd);
  auto file = std::make_shared<DeviceFile>(socket.release(), (options & kOptionAcknowledgeWrites) != 0, record.hid);
  file->setOverlapped((flags & FILE_FLAG_OVERLAPPED) != 0);
  IoEngine::instance().watch(fd, file);
  HANDLE handle = insertHandle(file);
  SetLastError(ERROR_SUCCESS);
  return handle;
}

DeviceFile::DeviceFile(int fd, bool acknowledgeWrites, std::optional<HidIdentity> hid)
    : fd_(fd), acknowledgeWrites_(acknowledgeWrites), hid_(std::move(hid)) {}

DeviceFile::~DeviceFile() = default;

DWORD DeviceFile::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

// ------------------------------------------------------------- transfers

DWORD DeviceFile::read(void* buffer, DWORD size, DWORD& transferred, OVERLAPPED* overlapped) {
  transferred = 0;
  std::unique_lock lock(mutex_);
  if (failure_) return failure_;
  const OpPtr op = takeOp(FrameType::Read);
  op->buffer = buffer;
  op->size = std::min<DWORD>(size, kMaxTransfer);
  BYTE fixed[4];
  std::memcpy(fixed, &op->size, 4);
  return submit(op, fixed, sizeof fixed, nullptr, 0, transferred, lock, overlapped);
}

DWORD DeviceFile::write(const void* buffer, DWORD size, DWORD& transferred, OVERLAPPED* overlapped) {
  transferred = 0;
  if (size > kMaxTransfer || (size && !buffer)) return ERROR_INVALID_PARAMETER;
  std::unique_lock lock(mutex_);
  if (failure_) return failure_;
  const OpPtr op = takeOp(FrameType::Write);
  op->size = size;
  return submit(op, nullptr, 0, buffer, size, transferred, lock, overlapped);
}

DWORD DeviceFile::deviceIoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize,
                                  DWORD& returned, OVERLAPPED* overlapped) {
  returned = 0;
  if (inSize > kMaxTransfer || (inSize && !in) || (outSize && !out)) return ERROR_INVALID_PARAMETER;
  std::unique_lock lock(mutex_);
  if (failure_) return failure_;
  const OpPtr op = takeOp(FrameType::IoControl);
  op->buffer = out;
  op->size = std::min<DWORD>(outSize, kMaxTransfer);
  BYTE fixed[8];
  std::memcpy(fixed, &code, 4);
  std::memcpy(fixed + 4, &op->size, 4);
  return submit(op, fixed, sizeof fixed, in, inSize, returned, lock, overlapped);
}

DWORD DeviceFile::submit(const OpPtr& op, const BYTE* fixed, std::size_t fixedSize, const void* payload,
                         std::size_t payloadSize, DWORD& transferred, std::unique_lock<std::mutex>& lock,
                         OVERLAPPED* overlapped) {
  op->id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  op->issuer = std::this_thread::get_id();
  // An OVERLAPPED makes a transfer pending only on a handle opened for it;
  // on a plain handle it blocks, as a file transfer would.
  const bool pending = isOverlapped() && overlapped;
  if (pending) {
    op->overlapped = overlapped;
    op->event = eventOf(overlapped);
    overlapped->Internal = STATUS_PENDING;
    overlapped->InternalHigh = 0;
    // A finished transfer whose result was never asked for is overwritten by
    // the next one that uses its OVERLAPPED, as the system's would be.
    ops_.remove_if([&](const OpPtr& old) { return old->done && old->overlapped == overlapped; });
  }

  BYTE header[kHeaderSize + 8];
  encodeHeader(header, op->kind, op->id, static_cast<std::uint32_t>(fixedSize + payloadSize));
  if (fixedSize) std::memcpy(header + kHeaderSize, fixed, fixedSize);
  const bool streamedWrite = op->kind == FrameType::Write && !acknowledgeWrites_;
  const SendResult sent = sendLocked(header, kHeaderSize + fixedSize, payload, payloadSize,
                                     streamedWrite ? op->id : 0);
  if (sent == SendResult::Failed) {
    removeOp(op);
    breakLocked(ERROR_GEN_FAILURE);
    if (pending) recordResult(overlapped, ERROR_GEN_FAILURE, 0);
    return ERROR_GEN_FAILURE;
  }
  if (streamedWrite) {
    if (sent == SendResult::Sent)
      finish(*op, ERROR_SUCCESS, op->size);
    else
      op->queued = true;
  }
  // Pending even when already complete: callers decide by ERROR_IO_PENDING
  // whether to wait, and a device answers every transfer that way. A write
  // that left whole at once has its result in the OVERLAPPED already, so
  // that its caller can see it over (HasOverlappedIoCompleted) without a
  // GetOverlappedResult; one that shares its OVERLAPPED with a transfer
  // still running is left to answer after it.
  if (pending) {
    if (op->done && std::none_of(ops_.begin(), ops_.end(), [&](const OpPtr& other) {
          return other != op && other->overlapped == overlapped;
        })) {
      recordResult(overlapped, op->error, op->transferred);
      removeOp(op);
    }
    return ERROR_IO_PENDING;
  }
  changed_.wait(lock, [&] { return op->done; });
  return deliver(op, transferred);
}

DeviceFile::SendResult DeviceFile::sendLocked(const BYTE* header, std::size_t headerSize, const void* payload,
                                              std::size_t payloadSize, std::uint32_t writeId) {
  if (!fd_) return SendResult::Failed;
  const std::size_t total = headerSize + payloadSize;
  std::size_t sent = 0;
  if (outgoing_.empty()) {
    while (sent < total) {
      iovec vector[2];
      int count = 0;
      if (sent < headerSize) vector[count++] = {const_cast<BYTE*>(header) + sent, headerSize - sent};
      const std::size_t payloadSent = sent > headerSize ? sent - headerSize : 0;
      if (payloadSize > payloadSent)
        vector[count++] = {const_cast<BYTE*>(static_cast<const BYTE*>(payload)) + payloadSent,
                           payloadSize - payloadSent};
      msghdr message{};
      message.msg_iov = vector;
      message.msg_iovlen = static_cast<std::size_t>(count);
      const ssize_t n = ::sendmsg(fd_.get(), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        return SendResult::Failed;
      }
      sent += static_cast<std::size_t>(n);
    }
    if (sent == total) return SendResult::Sent;
  }
  // The rest waits for the I/O thread; the caller's buffer is copied, so the
  // caller may reuse it at once.
  Outgoing rest;
  rest.bytes.reserve(total - sent);
  if (sent < headerSize) rest.bytes.insert(rest.bytes.end(), header + sent, header + headerSize);
  const std::size_t payloadSent = sent > headerSize ? sent - headerSize : 0;
  const auto* bytes = static_cast<const BYTE*>(payload);
  if (payloadSize > payloadSent) rest.bytes.insert(rest.bytes.end(), bytes + payloadSent, bytes + payloadSize);
  rest.sent = 0;
  rest.writeId = writeId;
  rest.started = sent > 0;
  outgoing_.push_back(std::move(rest));
  if (!wantWrite_) {
    wantWrite_ = true;
    IoEngine::instance().setWantWrite(fd_.get(), token_, true);
  }
  return SendResult::Queued;
}

bool DeviceFile::flushLocked() {
  while (!outgoing_.empty()) {
    Outgoing& front = outgoing_.front();
    const ssize_t n = ::send(fd_.get(), front.bytes.data() + front.sent, front.bytes.size() - front.sent,
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      return false;
    }
    front.sent += static_cast<std::size_t>(n);
    front.started = true;
    if (front.sent < front.bytes.size()) continue;
    if (front.writeId) {
      if (OpPtr op = findOp(front.writeId); op && !op->done) {
        op->queued = false;
        finish(*op, ERROR_SUCCESS, op->size);
      }
    }
    outgoing_.pop_front();
  }
  if (wantWrite_) {
    wantWrite_ = false;
    IoEngine::instance().setWantWrite(fd_.get(), token_, false);
  }
  return true;
}

// ------------------------------------------------------------- receiving

bool DeviceFile::receiveLocked() {
  std::size_t budget = kReceiveBudget;
  for (;;) {
    // Room for what the current frame still lacks, or for a chunk; the
    // buffer grows with the traffic, so a handle that only ever gets short
    // answers keeps a small one.
    std::size_t want = std::min(kReceiveChunk, std::max<std::size_t>(4096, input_.size()));
    if (filled_ - parsed_ >= kHeaderSize) {
      FrameHeader header;
      if (!decodeHeader(input_.data() + parsed_, header) || !frameIsAcceptable(header)) return false;
      const std::size_t frame = kHeaderSize + header.length;
      if (frame > filled_ - parsed_) want = std::max(want, frame - (filled_ - parsed_));
    }
    if (input_.size() - filled_ < want) {
      if (parsed_ > 0) {
        std::memmove(input_.data(), input_.data() + parsed_, filled_ - parsed_);
        filled_ -= parsed_;
        parsed_ = 0;
      }
      if (input_.size() - filled_ < want) input_.resize(filled_ + want);
    }
    const ssize_t n = ::recv(fd_.get(), input_.data() + filled_, input_.size() - filled_, MSG_DONTWAIT);
    if (n == 0) return false;  // the peer went away
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    filled_ += static_cast<std::size_t>(n);
    while (filled_ - parsed_ >= kHeaderSize) {
      FrameHeader header;
      if (!decodeHeader(input_.data() + parsed_, header) || !frameIsAcceptable(header)) return false;
      if (filled_ - parsed_ < kHeaderSize + header.length) break;
      const BYTE* payload = input_.data() + parsed_ + kHeaderSize;
      parsed_ += kHeaderSize + header.length;
      if (!handleFrame(header, payload)) return false;
    }
    if (parsed_ == filled_) parsed_ = filled_ = 0;
    // A large buffer left from one big transfer is given back.
    if (filled_ == 0 && input_.size() > 4 * kReceiveChunk) {
      input_.clear();
      input_.shrink_to_fit();
    }
    if (static_cast<std::size_t>(n) >= budget) return true;
    budget -= static_cast<std::size_t>(n);
  }
}

// Lengths are checked before anything is buffered: a peer gets no more
// memory than the transfer it answers asked for.
bool DeviceFile::frameIsAcceptable(const FrameHeader& header) const {
  const OpPtr op = findOp(header.id);
  const bool waiting = op && !op->done;
  switch (header.type) {
    case FrameType::Data:
      if (header.length < 4) return false;
      if (!waiting) return true;  // a late answer to a forgotten transfer
      return op->kind == FrameType::Read && header.length - 4 <= op->size;
    case FrameType::IoControlDone:
      if (header.length < 4) return false;
      if (!waiting) return true;
      return op->kind == FrameType::IoControl && header.length - 4 <= op->size;
    case FrameType::Written:
      if (header.length != 8) return false;
      if (!waiting) return true;
      return op->kind == FrameType::Write && acknowledgeWrites_;
    default:
      return false;
  }
}

bool DeviceFile::handleFrame(const FrameHeader& header, const BYTE* payload) {
  const OpPtr op = findOp(header.id);
  if (!op || op->done) return true;
  DWORD error = getU32(payload);
  // Win32 numbers fit 16 bits; anything else from a peer is no answer.
  if (error > 0xFFFF) error = ERROR_GEN_FAILURE;
  if (header.type == FrameType::Written) {
    const DWORD count = getU32(payload + 4);
    if (count > op->size) return false;
    finish(*op, error, count);
    return true;
  }
  op->data.assign(payload + 4, payload + header.length);
  finish(*op, error, header.length - 4);
  return true;
}

// ------------------------------------------------------------ completion

DeviceFile::OpPtr DeviceFile::findOp(std::uint32_t id) const {
  for (const auto& op : ops_)
    if (op->id == id) return op;
  return nullptr;
}

void DeviceFile::finish(Op& op, DWORD error, DWORD transferred) {
  op.done = true;
  op.error = error;
  op.transferred = transferred;
  // Signalled under the lock, so that it can never reach an event the
  // caller has already reused for its next transfer.
  if (op.event) SetEvent(op.event);
  changed_.notify_all();
}

DeviceFile::OpPtr DeviceFile::takeOp(FrameType kind) {
  // Every other reference to a record is taken and dropped under the lock,
  // so a count of one means that nobody can look at the spare any more.
  if (!spare_.empty() && spare_.front().use_count() == 1) {
    ops_.splice(ops_.end(), spare_, spare_.begin());
    Op& op = *ops_.back();
    std::vector<BYTE> storage = std::move(op.data);
    storage.clear();
    op = Op{};
    op.data = std::move(storage);
  } else {
    spare_.clear();
    ops_.push_back(std::make_shared<Op>());
  }
  ops_.back()->kind = kind;
  return ops_.back();
}

void DeviceFile::removeOp(const OpPtr& op) {
  const auto found = std::find(ops_.begin(), ops_.end(), op);
  if (found == ops_.end()) return;
  if (spare_.empty())
    spare_.splice(spare_.end(), ops_, found);
  else
    ops_.erase(found);
}

DWORD DeviceFile::deliver(const OpPtr& op, DWORD& transferred) {
  if (op->buffer && !op->data.empty()) std::memcpy(op->buffer, op->data.data(), op->data.size());
  transferred = op->transferred;
  if (op->overlapped) recordResult(op->overlapped, op->error, op->transferred);
  removeOp(op);
  return op->error;
}

void DeviceFile::breakLocked(DWORD error) {
  if (fd_) {
    IoEngine::instance().unwatch(fd_.get(), token_);
    ::shutdown(fd_.get(), SHUT_RDWR);
    fd_.close();
  }
  if (!failure_) failure_ = error;
  outgoing_.clear();
  wantWrite_ = false;
  parsed_ = filled_ = 0;
  for (const auto& op : ops_)
    if (!op->done) finish(*op, error, 0);
}

void DeviceFile::onEvents(std::uint32_t events) {
  std::lock_guard lock(mutex_);
  if (!fd_) return;
  bool ok = true;
  if (events & EPOLLOUT) ok = flushLocked();
  if (ok && (events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP))) ok = receiveLocked();
  if (!ok) breakLocked(ERROR_GEN_FAILURE);
}

DWORD DeviceFile::cancel() {
  std::unique_lock lock(mutex_);
  const auto me = std::this_thread::get_id();
  std::vector<OpPtr> mine;
  for (const auto& op : ops_)
    if (op->overlapped && !op->done && op->issuer == me) mine.push_back(op);
  for (const auto& op : mine) {
    if (op->done) continue;
    if (op->kind == FrameType::Write && !acknowledgeWrites_) {
      // An unacknowledged write still queued: what has not started is taken
      // back; a frame that started must finish to keep the stream whole, so
      // the device gets all of its bytes and the count says so (a caller
      // writes again what a count leaves out).
      for (auto it = outgoing_.begin(); it != outgoing_.end(); ++it) {
        if (it->writeId != op->id) continue;
        if (!it->started) {
          outgoing_.erase(it);
          finish(*op, ERROR_OPERATION_ABORTED, 0);
        } else {
          it->writeId = 0;
          finish(*op, ERROR_OPERATION_ABORTED, op->size);
        }
        break;
      }
      if (!op->done) finish(*op, ERROR_OPERATION_ABORTED, 0);
      continue;
    }
    if (op->cancelSent || !fd_) continue;
    op->cancelSent = true;
    BYTE header[kHeaderSize];
    encodeHeader(header, FrameType::Cancel, op->id, 0);
    if (sendLocked(header, sizeof header, nullptr, 0, 0) == SendResult::Failed) breakLocked(ERROR_GEN_FAILURE);
  }
  const auto allDone = [&] {
    return std::all_of(mine.begin(), mine.end(), [](const OpPtr& op) { return op->done; });
  };
  changed_.wait_until(lock, std::chrono::steady_clock::now() + kCancelWait, allDone);
  // Ended before CancelIo returns: the caller may free its buffers now.
  for (const auto& op : mine) {
    if (!op->done) finish(*op, ERROR_OPERATION_ABORTED, 0);
    DWORD transferred;
    deliver(op, transferred);
  }
  return ERROR_SUCCESS;
}

DWORD DeviceFile::flush() { return ERROR_SUCCESS; }

DWORD DeviceFile::overlappedResult(OVERLAPPED* overlapped, DWORD& transferred, bool wait) {
  std::unique_lock lock(mutex_);
  OpPtr op;
  for (const auto& candidate : ops_)
    if (candidate->overlapped == overlapped) {
      op = candidate;  // the oldest transfer of that OVERLAPPED answers first
      break;
    }
  if (!op) {
    lock.unlock();
    return IoObject::overlappedResult(overlapped, transferred, wait);
  }
  if (!op->done) {
    if (!wait) {
      transferred = 0;
      return ERROR_IO_INCOMPLETE;
    }
    changed_.wait(lock, [&] { return op->done; });
  }
  return deliver(op, transferred);
}

void DeviceFile::onLastHandleClosed() {
  std::lock_guard lock(mutex_);
  breakLocked(ERROR_OPERATION_ABORTED);
  failure_ = ERROR_INVALID_HANDLE;
  // Nobody can ask for these results any more (the handle is gone): they are
  // forgotten without touching their callers' buffers or OVERLAPPEDs.
  // Blocking transfers still waiting hold their own reference and return
  // ERROR_OPERATION_ABORTED.
  ops_.remove_if([](const OpPtr& op) { return op->overlapped != nullptr; });
}

// ------------------------------------------------------------- I/O thread

IoEngine& IoEngine::instance() {
  // Never destroyed: its thread serves handles until the process ends.
  static auto* engine = new IoEngine;
  return *engine;
}

IoEngine::IoEngine() : epoll_(::epoll_create1(EPOLL_CLOEXEC)) {
  thread_ = std::thread([this] { run(); });
}

std::uint64_t IoEngine::watch(int fd, std::shared_ptr<DeviceFile> file) {
  std::lock_guard lock(mutex_);
  const std::uint64_t token = nextToken_++;
  file->setToken(token);
  files_.emplace(token, std::move(file));
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP;
  event.data.u64 = token;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
  return token;
}

void IoEngine::setWantWrite(int fd, std::uint64_t token, bool wantWrite) {
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP | (wantWrite ? EPOLLOUT : 0u);
  event.data.u64 = token;
  ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
}

void IoEngine::unwatch(int fd, std::uint64_t token) {
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
  std::shared_ptr<DeviceFile> file;
  {
    std::lock_guard lock(mutex_);
    const auto found = files_.find(token);
    if (found == files_.end()) return;
    file = std::move(found->second);
    files_.erase(found);
  }
  // `file` is released here; its caller holds another reference.
}

void IoEngine::run() {
  epoll_event events[64];
  for (;;) {
    const int count = ::epoll_wait(epoll_, events, 64, -1);
    if (count < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < count; ++i) {
      // epoll_event is packed: its key is copied out before a reference to
      // it is taken.
      const std::uint64_t key = events[i].data.u64;
      std::shared_ptr<DeviceFile> file;
      {
        std::lock_guard lock(mutex_);
        const auto found = files_.find(key);
        if (found != files_.end()) file = found->second;
      }
      if (file) file->onEvents(events[i].events);
    }
  }
}

}  // namespace platform::devices
