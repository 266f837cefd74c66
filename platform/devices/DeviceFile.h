// DeviceFile: the object behind a handle that CreateFileA opened on a device
// path. It speaks the end-point conversation of wire.h with the interface's
// peer; ReadFile, WriteFile, DeviceIoControl, CancelIo and
// GetOverlappedResult (platform/files) reach it as an IoObject. The HID calls
// read its identity. Internal to the devices module.
#pragma once

#include "platform/base/scoped.h"
#include "platform/devices/devices.h"
#include "platform/devices/wire.h"
#include "platform/files/io.h"

#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform::devices {

class DeviceFile final : public IoObject {
 public:
  // CreateFileA's opener for device paths: the new handle, or
  // INVALID_HANDLE_VALUE with the last error set.
  static HANDLE open(const std::string& path, DWORD access, DWORD flags);

  DeviceFile(int fd, bool acknowledgeWrites, std::optional<HidIdentity> hid);
  ~DeviceFile() override;

  DWORD read(void* buffer, DWORD size, DWORD& transferred, OVERLAPPED* overlapped) override;
  DWORD write(const void* buffer, DWORD size, DWORD& transferred, OVERLAPPED* overlapped) override;
  DWORD deviceIoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD& returned,
                        OVERLAPPED* overlapped) override;
  DWORD cancel() override;
  DWORD flush() override;
  DWORD overlappedResult(OVERLAPPED* overlapped, DWORD& transferred, bool wait) override;
  void onLastHandleClosed() override;

  const std::optional<HidIdentity>& hid() const { return hid_; }
  // 0 while the peer serves the handle, else the error its transfers get.
  DWORD failure() const;

  // The I/O thread: the socket is readable, writable or has failed.
  void onEvents(std::uint32_t events);
  void setToken(std::uint64_t token) { token_ = token; }

 private:
  struct Op {
    std::uint32_t id = 0;
    FrameType kind = FrameType::Read;
    std::thread::id issuer;
    OVERLAPPED* overlapped = nullptr;  // null: a blocking transfer
    HANDLE event = nullptr;
    void* buffer = nullptr;  // where a read or control request's bytes go
    DWORD size = 0;          // bytes asked for, or written
    bool done = false;
    bool cancelSent = false;
    bool queued = false;  // an unacknowledged write still in the send queue
    DWORD error = ERROR_SUCCESS;
    DWORD transferred = 0;
    std::vector<BYTE> data;
  };
  using OpPtr = std::shared_ptr<Op>;

  // Bytes waiting for room in the socket.
  struct Outgoing {
    std::vector<BYTE> bytes;
    std::size_t sent = 0;
    std::uint32_t writeId = 0;  // the unacknowledged write this frame carries
    bool started = false;       // some of the frame has left
  };

  enum class SendResult { Sent, Queued, Failed };

  DWORD submit(const OpPtr& op, const BYTE* fixed, std::size_t fixedSize, const void* payload,
                std::size_t payloadSize, DWORD& transferred, std::unique_lock<std::mutex>& lock,
                OVERLAPPED* overlapped);
  SendResult sendLocked(const BYTE* header, std::size_t headerSize, const void* payload, std::size_t payloadSize,
                        std::uint32_t writeId);
  bool flushLocked();
  bool receiveLocked();
  bool handleFrame(const FrameHeader& header, const BYTE* payload);
  bool frameIsAcceptable(const FrameHeader& header) const;
  OpPtr findOp(std::uint32_t id) const;
  void finish(Op& op, DWORD error, DWORD transferred);
  void breakLocked(DWORD error);
  // A new transfer record at the end of ops_: the spare one when nobody
  // holds it any more, so that a stream of transfers costs no allocation.
  OpPtr takeOp(FrameType kind);
  // Forgets the record; it becomes the spare when there is none.
  void removeOp(const OpPtr& op);
  // Copies the result into the caller's buffer and OVERLAPPED (never from the
  // I/O thread) and forgets the transfer; answers its error.
  DWORD deliver(const OpPtr& op, DWORD& transferred);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  ScopedFd fd_;
  std::uint64_t token_ = 0;
  const bool acknowledgeWrites_;
  const std::optional<HidIdentity> hid_;
  DWORD failure_ = ERROR_SUCCESS;
  std::uint32_t nextId_ = 1;
  std::list<OpPtr> ops_;
  // At most one finished record (with its list node) kept for reuse.
  std::list<OpPtr> spare_;
  std::deque<Outgoing> outgoing_;
  bool wantWrite_ = false;
  // Received bytes: [parsed_, filled_) not yet taken as frames.
  std::vector<BYTE> input_;
  std::size_t parsed_ = 0;
  std::size_t filled_ = 0;
};

// The one I/O thread of the process: waits on every open device socket and
// hands readiness to its DeviceFile.
class IoEngine {
 public:
  static IoEngine& instance();
  std::uint64_t watch(int fd, std::shared_ptr<DeviceFile> file);
  void setWantWrite(int fd, std::uint64_t token, bool wantWrite);
  void unwatch(int fd, std::uint64_t token);

 private:
  IoEngine();
  void run();

  int epoll_;
  std::mutex mutex_;
  std::uint64_t nextToken_ = 1;
  std::unordered_map<std::uint64_t, std::shared_ptr<DeviceFile>> files_;
  std::thread thread_;
};

}  // namespace platform::devices
