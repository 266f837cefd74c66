// The port of this process: a Unix socket in the root through which the
// other processes of the root post and send to its windows and ask about
// them. See MessagePort.h.
#include "platform/user/MessagePort.h"

#include "platform/base/localsocket.h"
#include "platform/base/scoped.h"
#include "platform/user/Driving.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/MouseInput.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>
#include <unordered_map>

namespace platform::user::port {
namespace {

// The numbers travel between processes, so both ends must agree on them. Post is the one request
// that gets no answer; the handlers of the others send back a Reply with the request's id.
enum class FrameKind : std::uint32_t {
  Post = 1,
  Send = 2,
  QueryWindow = 3,
  QueryTopLevel = 4,
  Reply = 5,
  QueryTree = 6,
  Input = 7,
  Drive = 8,
};
// Says what the bytes after a Send frame's header stand for, in place of a pointer in lParam. The
// other kinds leave it at None even when they carry bytes, because their kind alone fixes the
// layout.
enum class Payload : std::uint32_t { None = 0, CopyData = 1, TextIn = 2, TextOut = 3 };

// Every frame starts with this header; `length` counts the bytes after it.
struct FrameHeader {
  // The field does not count itself: an empty payload gives 52, and a payload of 10 bytes gives 62
  // for a frame of 66 bytes in all.
  std::uint32_t length;
  std::uint32_t kind;
  std::uint32_t id;
  std::uint32_t hwnd;
  // In a Drive frame this holds the DriveRequest, wParam its argument and lParam its timeout in
  // milliseconds.
  std::uint32_t message;
  std::uint32_t payload;
  std::uint64_t wParam;
  std::uint64_t lParam;
  // Only a Reply gives this and `error` a meaning; requests leave both zero. An error other than
  // zero makes the asker ignore the result.
  std::int64_t result;
  std::uint32_t error;
  // Names the four bytes that alignment would add at the end anyway, so that the whole header
  // consists of members that are zeroed at the start.
  std::uint32_t reserved;
};
// The header goes through the socket as it lies in memory, so its layout is the protocol: six
// fields of 4 bytes, three of 8 and two more of 4 make 56.
static_assert(sizeof(FrameHeader) == 56);

// A query answer must come quickly: the port thread answers it itself.
constexpr DWORD kQueryTimeoutMs = 3000;
// A driver request waits on the other side for as long as the driver
// allows, and this much more for the way there and back.
constexpr DWORD kDriveMarginMs = 5000;
// The key state that travels with input: one byte per virtual key, set
// when the key is down.
constexpr std::size_t kKeyCount = 256;
// Windows nest no deeper than this in a tree answer.
constexpr int kMaxTreeDepth = 256;

// Senders fill in the header except for its length, which writeFrame() works out from the payload.
struct Frame {
  FrameHeader header{};
  std::vector<std::uint8_t> payload;
};

// Numbers go out in the byte order of the machine; that is enough because a Unix socket never
// leaves it. Reader::number() takes them back the same way.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

void putU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// The size goes first and no terminator follows, so a text may hold zero bytes: "ab" takes 4 + 2
// bytes.
void putText(std::vector<std::uint8_t>& out, const std::string& text) {
  putU32(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// A reader of a payload that never reads past its end.
struct Reader {
  // Only a reference: the payload must outlive its reader.
  const std::vector<std::uint8_t>& data;
  std::size_t at = 0;
  // Once false it stays false, although a shorter number may still be read after a longer one
  // failed. A caller can therefore read a whole record and check this once at the end.
  bool ok = true;
  template <class T>
  T number() {
    T value = 0;
    if (at + sizeof value > data.size()) {
      ok = false;
      return 0;
    }
    // Copied byte by byte, because a number that follows a text may lie at an odd position.
    std::memcpy(&value, data.data() + at, sizeof value);
    at += sizeof value;
    return value;
  }
  std::uint32_t u32() { return number<std::uint32_t>(); }
  std::uint64_t u64() { return number<std::uint64_t>(); }
  std::string text() {
    const std::uint32_t size = u32();
    // The size comes from the other process, so it is held against the bytes really there before a
    // string of that size is made.
    if (!ok || at + size > data.size()) {
      ok = false;
      return {};
    }
    std::string value(reinterpret_cast<const char*>(data.data() + at), size);
    at += size;
    return value;
  }
};

// Header and payload go out in two writes. Threads that share a connection must hold its
// writeMutex around the call, or their frames would mix.
bool writeFrame(int fd, Frame& frame) {
  frame.header.length = static_cast<std::uint32_t>(sizeof(FrameHeader) - sizeof(std::uint32_t) + frame.payload.size());
  return platform::sendAll(fd, &frame.header, sizeof frame.header) &&
         (frame.payload.empty() || platform::sendAll(fd, frame.payload.data(), frame.payload.size()));
}

// The blocking way to read one frame, used by query() on its own connection. The port thread must
// not block on a slow sender and gathers its frames in readFrom() instead.
bool readFrame(int fd, Frame& frame) {
  if (!platform::receiveAll(fd, &frame.header, sizeof frame.header)) return false;
  const std::size_t rest = sizeof(FrameHeader) - sizeof(std::uint32_t);
  // A length below 52 has to be refused before the subtraction, which is unsigned and would wrap
  // to a huge number. The bound after it limits what the resize below allocates.
  if (frame.header.length < rest || frame.header.length - rest > kMaxPayload) return false;
  frame.payload.resize(frame.header.length - rest);
  return frame.payload.empty() || platform::receiveAll(fd, frame.payload.data(), frame.payload.size());
}

std::string portsFolder() { return rootPath() + "/user/ports"; }

// The file name is the plain decimal slot, which otherSlots() parses back: slot 7 listens at
// user/ports/7 under the root.
std::string portPath(std::uint32_t slot) { return portsFolder() + "/" + std::to_string(slot); }

int connectTo(std::uint32_t slot) { return platform::connectLocalSocket(portPath(slot)); }

// Parent first, since mkdir makes one level only. The results are not looked at: the folders
// usually exist already, and a real failure shows when claimLocked() cannot open its lock file.
void makeFolders() {
  const std::string user = rootPath() + "/user";
  ::mkdir(user.c_str(), 0700);
  ::mkdir(portsFolder().c_str(), 0700);
}

// Owns its descriptor and closes it when the last holder lets go. A window's thread or the driver
// thread may still hold the connection for an answer after the port thread has dropped it, so the
// number cannot be reused under them.
struct Connection {
  explicit Connection(int descriptor) : fd(descriptor) {}
  ~Connection() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
  // Answers are written by the port thread, by window threads and by the driver thread, and posts
  // by whichever thread posts.
  std::mutex writeMutex;
  // Bytes received that do not make a whole frame yet. Only the port thread touches them.
  std::vector<std::uint8_t> inbox;
  // Zero means none, which is why ids start at 1.
  std::uint32_t pendingId = 0;  // an outgoing send waiting for its answer
};

// A send of this process waiting for the other process's answer.
struct Pending {
  // The queue of the thread that waits in send(). complete() fills in the fields below under this
  // queue's mutex and then notifies it.
  std::shared_ptr<ThreadQueue> waiter;
  bool done = false;
  std::int64_t result = 0;
  std::uint32_t error = 0;
  std::vector<std::uint8_t> payload;
};

// Needs the tree lock. The fields carry no tags, so their order here and in deserialize() must be
// changed together.
void serialize(std::vector<std::uint8_t>& out, Window* window) {
  putU32(out, handleValue(window->handle));
  putU32(out, window->style);
  putU32(out, window->exStyle);
  putU32(out, GetCurrentProcessId());
  putU32(out, window->threadId);
  // Zero stands for none. A window that is no child sends no parent, only its owner if it has one.
  putU32(out, window->isChild() ? handleValue(window->parent->handle) : 0);
  putU32(out, window->owner ? handleValue(window->owner->handle) : 0);
  putU64(out, static_cast<std::uint64_t>(window->id));
  putText(out, window->windowClass->name);
  putText(out, window->text);
  const RECT rect = windowRectOnScreen(window);
  const POINT origin = clientOriginOnScreen(window);
  // Coordinates may be negative on the way: -8 is sent as 0xFFFFFFF8, and the reader's cast
  // through a signed 32-bit number makes it -8 again.
  for (LONG value :
       {rect.left, rect.top, rect.right, rect.bottom, origin.x, origin.y,
        window->clientRect.right - window->clientRect.left, window->clientRect.bottom - window->clientRect.top})
    putU32(out, static_cast<std::uint32_t>(value));
  bool messageBox = false;
  for (const auto& [name, value] : window->properties)
    if (equalsIgnoreCase(name, "PNQT.MessageBox") && value) messageBox = true;
  // Bit 0 says visible and bit 1 message box, so a message box that shows sends 3.
  putU32(out, (isVisibleLocked(window) ? 1u : 0u) | (messageBox ? 2u : 0u));
}

// The window and its descendants, each window's children after it.
void serializeTree(std::vector<std::uint8_t>& out, Window* window, std::uint32_t& count, int depth) {
  // A window that is not alive leaves out its descendants too. Top-level windows come in with
  // depth 0. `count` grows only when a window was written, because the receiver reads exactly that
  // many records.
  if (!window->alive() || depth > kMaxTreeDepth) return;
  serialize(out, window);
  ++count;
  for (Window* child : window->children) serializeTree(out, child, count, depth + 1);
}

// Reads on without checks between the fields, since a failed read gives zeros or an empty text and
// clears in.ok for good. When it returns false, `info` may be partly filled and must not be used.
bool deserialize(Reader& in, RemoteWindow& info) {
  info.hwnd = handleFromValue(in.u32());
  info.style = in.u32();
  info.exStyle = in.u32();
  info.processId = in.u32();
  info.threadId = in.u32();
  const std::uint32_t parent = in.u32();
  const std::uint32_t owner = in.u32();
  info.parent = parent ? handleFromValue(parent) : nullptr;
  info.owner = owner ? handleFromValue(owner) : nullptr;
  info.id = static_cast<LONG_PTR>(in.u64());
  info.className = in.text();
  info.text = in.text();
  auto next = [&] { return static_cast<LONG>(static_cast<std::int32_t>(in.u32())); };
  info.rect.left = next();
  info.rect.top = next();
  info.rect.right = next();
  info.rect.bottom = next();
  info.clientOrigin.x = next();
  info.clientOrigin.y = next();
  info.clientSize.cx = next();
  info.clientSize.cy = next();
  const std::uint32_t flags = in.u32();
  info.visible = (flags & 1u) != 0;
  info.messageBox = (flags & 2u) != 0;
  return in.ok;
}

// Whether a sent frame carries its message's pointer parameter as send()
// makes it: the bytes of a WM_COPYDATA, the text of a WM_SETTEXT or
// WM_SETTINGCHANGE, the room for a WM_GETTEXT's answer, and no other
// message with a payload. A pointer of another process (a marshalled
// message without its payload) is never handed on.
bool carriesItsPayload(const FrameHeader& header) {
  switch (static_cast<Payload>(header.payload)) {
    case Payload::None:
      // A WM_SETTEXT without payload passes only with an lParam of 0. A WM_GETTEXT without payload
      // is refused even then, as send() marks each one TextOut. Messages that need no marshalling
      // pass with whatever number lParam holds.
      return !needsMarshalling(header.message) || (header.message != WM_GETTEXT && header.lParam == 0);
    case Payload::CopyData:
      return header.message == WM_COPYDATA;
    case Payload::TextIn:
      return header.message == WM_SETTEXT || header.message == WM_SETTINGCHANGE;
    case Payload::TextOut:
      return header.message == WM_GETTEXT;
  }
  // Reached when the number in the frame names none of the payload kinds: the cast above does not
  // check it.
  return false;
}

// One port serves the process, with two threads. The port thread polls the listener and the
// connections, answers queries itself and hands messages to the queues of the windows' threads.
// Work that has to wait goes to the driver thread. If the port thread waited for a window, the
// queries of other processes would run into their timeout. Other threads give it connections
// through added_ and wake it through a pipe.
class Port {
 public:
  ~Port() { stop(); }

  std::uint32_t slot() {
    // The port's own thread serves the slot it has: a claim waits for that
    // thread to end, so it must not claim or wait for a claim itself.
    if (onPortThread) {
      std::lock_guard guard(mutex_);
      return slot_;
    }
    {
      std::lock_guard guard(mutex_);
      // The usual way out. A slot belongs to one root, so a changed rootGeneration() makes the
      // next call claim a slot in the new root.
      if (slot_ != 0 && generation_ == rootGeneration()) return slot_;
    }
    // One claim at a time: a claim lets go of mutex_ while the port thread
    // ends, and a second claimer would join the same thread.
    std::lock_guard claim(claimMutex_);
    std::lock_guard guard(mutex_);
    // Asked again, because another thread may have finished a claim while this one waited for
    // claimMutex_.
    if (slot_ == 0 || generation_ != rootGeneration()) claimLocked();
    return slot_;
  }

  // The entry and its connection are added under one lock, so the port thread never reads an
  // answer whose id is still unknown; complete() would drop it and the sender would wait in vain.
  // The wake is needed because a poll already under way does not include the new descriptor.
  void registerPending(std::uint32_t id, std::shared_ptr<Pending> pending, std::shared_ptr<Connection> connection) {
    std::lock_guard guard(mutex_);
    pending_[id] = std::move(pending);
    connection->pendingId = id;
    added_.push_back(std::move(connection));
    wakeLocked();
  }

  // After this, an answer that comes late finds no entry in complete() and is dropped.
  void forgetPending(std::uint32_t id) {
    std::lock_guard guard(mutex_);
    pending_.erase(id);
  }

  std::uint32_t nextId() { return nextId_.fetch_add(1); }

  // Runs a driver request on the driver thread, started on first use. The
  // requests wait (for input to be taken, for a window's thread), which
  // the port thread must never do.
  void driveLater(std::function<void()> job) {
    // Jobs run one after another in the order they came, so a long wait in one holds up those
    // behind it. Once the port is stopping, a job is dropped without word to the caller. Starting
    // the thread under the lock keeps two callers from starting it twice.
    std::lock_guard guard(driveMutex_);
    if (driveStopping_) return;
    driveJobs_.push_back(std::move(job));
    if (!driveThread_.joinable()) driveThread_ = std::thread([this] { driveLoop(); });
    driveSignal_.notify_one();
  }

  // Handed to settle() as its reason to give up, so that the end of the process need not wait for
  // a driver's whole timeout.
  bool driveStopping() {
    std::lock_guard guard(driveMutex_);
    return driveStopping_;
  }

  // Posts over a connection kept per receiving process.
  bool post(std::uint32_t slot, Frame& frame) {
    // A kept connection may lead to a process that has ended, which shows only when writing fails.
    // The entry is then dropped and the second round connects anew. True means the frame was
    // written, not that the window exists.
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::shared_ptr<Connection> connection;
      {
        // Held for the look-up only. Connecting and writing may block, and the port thread needs
        // mutex_ on each of its turns.
        std::lock_guard guard(mutex_);
        auto found = posts_.find(slot);
        if (found != posts_.end()) connection = found->second;
      }
      if (!connection) {
        const int fd = connectTo(slot);
        if (fd < 0) return false;
        connection = std::make_shared<Connection>(fd);
        std::lock_guard guard(mutex_);
        posts_[slot] = connection;
      }
      bool written = false;
      {
        std::lock_guard guard(connection->writeMutex);
        written = writeFrame(connection->fd, frame);
      }
      if (written) return true;
      std::lock_guard guard(mutex_);
      posts_.erase(slot);
    }
    return false;
  }

 private:
  void wakeLocked() {
    if (wake_[1] >= 0) {
      const char byte = 1;
      // The pipe does not block. If it is full the write fails, which does no harm: the bytes
      // already in it wake the thread just as well.
      [[maybe_unused]] const ssize_t ignored = ::write(wake_[1], &byte, 1);
    }
  }

  void driveLoop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(driveMutex_);
        driveSignal_.wait(lock, [&] { return driveStopping_ || !driveJobs_.empty(); });
        // Stopping goes before jobs that are still queued.
        if (driveStopping_) return;
        job = std::move(driveJobs_.front());
        driveJobs_.pop_front();
      }
      // Runs without driveMutex_, so that requests can be queued meanwhile and the job itself can
      // ask driveStopping(), which takes that mutex.
      job();
    }
  }

  // The port thread ends first, because it is the one that queues driver jobs; then the driver
  // thread can be stopped for good. mutex_ is let go before the join, or the port thread could
  // never take it to see stopping_. The pipe is closed last, when nobody polls it any more.
  void stop() {
    {
      std::lock_guard guard(mutex_);
      stopping_ = true;
      wakeLocked();
    }
    if (thread_.joinable()) thread_.join();
    {
      // A request under way ends within the time its driver gave it.
      std::lock_guard guard(driveMutex_);
      driveStopping_ = true;
      driveJobs_.clear();
    }
    driveSignal_.notify_all();
    if (driveThread_.joinable()) driveThread_.join();
    closeListenerLocked();
    for (int& fd : wake_)
      if (fd >= 0) {
        ::close(fd);
        fd = -1;
      }
  }

  // Removing the file takes the slot out of the folder that otherSlots() lists. The check of
  // listen_ keeps a second call from removing a file that another process has bound there since.
  void closeListenerLocked() {
    if (listen_ >= 0) {
      ::close(listen_);
      listen_ = -1;
      ::unlink(path_.c_str());
    }
  }

  // Claims a free slot of the root under the ports folder's lock.
  void claimLocked() {
    // The old thread still polls the listener of the former root and reads listen_ without a lock,
    // so it must have ended before that is replaced.
    if (thread_.joinable()) {
      stopping_ = true;
      wakeLocked();
      // Lets go of the lock that the caller's guard holds, since the port thread needs it to see
      // stopping_, and takes it back before returning to that guard. claimMutex_ keeps other
      // claimers out in between.
      mutex_.unlock();
      thread_.join();
      mutex_.lock();
      // Without this the new thread would leave its loop on the first turn.
      stopping_ = false;
    }
    closeListenerLocked();
    generation_ = rootGeneration();
    // A number to go on with if no socket can be had below: the process can still tell its own
    // handles, but others cannot reach it. The result lies between 1 and kMaxSlot; a pid equal to
    // kMaxSlot gives 1. As it is not zero, slot() does not try again until the root changes.
    slot_ = (static_cast<std::uint32_t>(GetCurrentProcessId()) % kMaxSlot) + 1;
    makeFolders();
    const std::string lockPath = portsFolder() + "/.lock";
    // Looking for a dead socket, removing it and binding in its place must be one step among
    // processes. Without the lock two of them could find the same dead socket, and one would
    // remove what the other had just bound.
    const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) return;
    ::flock(lockFd, LOCK_EX);
    const std::string nextPath = portsFolder() + "/.next";
    // The file is only a hint where to begin. If it is missing, unreadable or out of range, the
    // search starts at slot 1.
    std::uint32_t next = 1;
    if (FILE* file = std::fopen(nextPath.c_str(), "r")) {
      unsigned value = 0;
      if (std::fscanf(file, "%u", &value) == 1 && value >= 1 && value <= kMaxSlot) next = value;
      std::fclose(file);
    }
    for (std::uint32_t i = 0; i < kMaxSlot; ++i) {
      // Tries each slot once, going round at the end: a start at kMaxSlot goes on with 1, 2 and so
      // on. Starting behind the last claim means that a slot just given up is not normally taken
      // again at once, while others may still hold handles that carry it.
      const std::uint32_t candidate = ((next - 1 + i) % kMaxSlot) + 1;
      const std::string path = portPath(candidate);
      struct stat info {};
      if (::lstat(path.c_str(), &info) == 0) {
        // A file alone does not show that the slot is in use. If something accepts, the slot is
        // taken; otherwise the process that bound it is gone, and the file has to go too, as
        // binding to an existing path fails.
        const int probe = connectTo(candidate);
        if (probe >= 0) {
          ::close(probe);
          continue;
        }
        ::unlink(path.c_str());
      }
      const int fd = platform::listenLocalSocket(path, 64);
      if (fd < 0) {
        // A socket address has little room for its path. When the root's path is too long, the few
        // digits of another slot hardly change that, so the search ends.
        if (errno == ENAMETOOLONG) break;
        continue;
      }
      listen_ = fd;
      path_ = path;
      slot_ = candidate;
      if (FILE* file = std::fopen(nextPath.c_str(), "w")) {
        std::fprintf(file, "%u\n", candidate % kMaxSlot + 1);
        std::fclose(file);
      }
      break;
    }
    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    if (listen_ < 0) return;
    // Made once and kept over later claims. It must not block, because the port thread reads it
    // until it is empty.
    if (wake_[0] < 0 && ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
      closeListenerLocked();
      return;
    }
    thread_ = std::thread([this] { run(); });
  }

  void run() {
    // Set before anything else, so that a call of slot() from this thread takes the short way and
    // does not wait for a claim that is itself waiting for this thread.
    onPortThread = true;
    std::vector<std::shared_ptr<Connection>> connections;
    for (;;) {
      {
        std::lock_guard guard(mutex_);
        // No wake is lost between this check and the poll: stopping_ and added_ change under the
        // mutex together with a byte in the pipe, which stays there until it is read below.
        if (stopping_) break;
        for (auto& connection : added_) connections.push_back(std::move(connection));
        added_.clear();
      }
      std::vector<pollfd> polls;
      // The order matters: entry 0 is the pipe, entry 1 the listener, and connection i has entry i
      // + 2. `connections` stays unchanged until the swap, so the numbers fit.
      polls.push_back(pollfd{wake_[0], POLLIN, 0});
      polls.push_back(pollfd{listen_, POLLIN, 0});
      for (auto& connection : connections) polls.push_back(pollfd{connection->fd, POLLIN, 0});
      if (::poll(polls.data(), polls.size(), -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (polls[0].revents) {
        char buffer[64];
        while (::read(wake_[0], buffer, sizeof buffer) > 0) {
        }
      }
      // A newly accepted connection goes here and not into `connections`, because it has no poll
      // entry in this turn.
      std::vector<std::shared_ptr<Connection>> keep;
      if (polls[1].revents & POLLIN) {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) keep.push_back(std::make_shared<Connection>(fd));
      }
      for (std::size_t i = 0; i < connections.size(); ++i) {
        auto& connection = connections[i];
        const short events = polls[i + 2].revents;
        bool open = true;
        // A hang-up is read as well, since frames may have arrived before it; the end shows when a
        // read returns nothing.
        if (events & (POLLIN | POLLHUP | POLLERR)) open = readFrom(connection);
        if (open) keep.push_back(connection);
        else endConnection(connection);
      }
      connections.swap(keep);
    }
    // Threads that wait in send() get an error here instead of waiting for an answer nobody will
    // read.
    for (auto& connection : connections) endConnection(connection);
  }

  // Reads what arrived; handles every whole frame. False at the end.
  bool readFrom(const std::shared_ptr<Connection>& connection) {
    std::uint8_t buffer[65536];
    // One read a turn, so that a busy connection does not keep the others waiting; what is left
    // makes the next poll return at once. MSG_DONTWAIT keeps the thread from blocking if there is
    // nothing after all.
    const ssize_t got = ::recv(connection->fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (got == 0) return false;
    auto& inbox = connection->inbox;
    inbox.insert(inbox.end(), buffer, buffer + got);
    std::size_t at = 0;
    const std::size_t rest = sizeof(FrameHeader) - sizeof(std::uint32_t);
    // Takes as many whole frames as there are and keeps the rest. Of 150 bytes that begin with two
    // frames without payload, 112 are used up and 38 stay in the inbox for the next read.
    while (inbox.size() - at >= sizeof(FrameHeader)) {
      Frame frame;
      std::memcpy(&frame.header, inbox.data() + at, sizeof frame.header);
      if (frame.header.length < rest || frame.header.length - rest > kMaxPayload) return false;
      const std::size_t total = sizeof(std::uint32_t) + frame.header.length;
      // The header is here but not all of its payload: nothing is taken, and the header is read
      // again when more has come.
      if (inbox.size() - at < total) break;
      frame.payload.assign(inbox.begin() + static_cast<std::ptrdiff_t>(at + sizeof frame.header),
                           inbox.begin() + static_cast<std::ptrdiff_t>(at + total));
      at += total;
      if (!handle(connection, frame)) return false;
    }
    inbox.erase(inbox.begin(), inbox.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
  }

  void endConnection(const std::shared_ptr<Connection>& connection) {
    // For a send whose process ended or hung up before answering. After a Reply pendingId is zero,
    // so an answered send is not completed again.
    if (connection->pendingId) complete(connection->pendingId, 0, ERROR_INVALID_WINDOW_HANDLE, {});
    ::shutdown(connection->fd, SHUT_RDWR);
  }

  void complete(std::uint32_t id, std::int64_t result, std::uint32_t error, std::vector<std::uint8_t> payload) {
    std::shared_ptr<Pending> pending;
    {
      std::lock_guard guard(mutex_);
      auto found = pending_.find(id);
      if (found == pending_.end()) return;
      // The entry is taken out first and mutex_ released before the waiter's mutex is locked, so
      // the two are never held together. Taking it out also means that one send is completed once
      // at most.
      pending = found->second;
      pending_.erase(found);
    }
    std::lock_guard guard(pending->waiter->mutex);
    pending->done = true;
    pending->result = result;
    pending->error = error;
    pending->payload = std::move(payload);
    pending->waiter->notifyLocked();
  }

  static void answer(const std::shared_ptr<Connection>& connection, std::uint32_t id, std::int64_t result,
                     std::uint32_t error, std::vector<std::uint8_t> payload) {
    // Called from several threads and touches nothing of the port but the connection. Whether the
    // write succeeded is not looked at: if the asker has gone, nobody is left to tell.
    Frame reply;
    reply.header.kind = static_cast<std::uint32_t>(FrameKind::Reply);
    reply.header.id = id;
    reply.header.result = result;
    reply.header.error = error;
    reply.payload = std::move(payload);
    std::lock_guard guard(connection->writeMutex);
    writeFrame(connection->fd, reply);
  }

  // False ends the connection (a frame that makes no sense).
  bool handle(const std::shared_ptr<Connection>& connection, Frame& frame) {
    const HWND window = handleFromValue(frame.header.hwnd);
    switch (static_cast<FrameKind>(frame.header.kind)) {
      case FrameKind::Post: {
        // A message whose parameter is a pointer cannot be posted: the
        // pointer would be another process's.
        if (needsMarshalling(frame.header.message) && frame.header.lParam != 0) return true;
        if (auto queue = queueOf(window)) {
          POINT cursor{};
          GetCursorPos(&cursor);
          // Time and cursor position are those of this process at arrival; the frame does not
          // carry them. If the window is gone the post is dropped without a word, as its sender
          // has already returned.
          queue->post(MSG{window, frame.header.message, static_cast<WPARAM>(frame.header.wParam),
                          static_cast<LPARAM>(frame.header.lParam), GetTickCount(), cursor});
        }
        return true;
      }
      case FrameKind::Send:
        receiveSend(connection, frame, window);
        return true;
      case FrameKind::QueryWindow: {
        std::vector<std::uint8_t> out;
        {
          auto lock = lockTree();
          if (Window* found = findWindowLocked(window)) serialize(out, found);
        }
        // A serialized window is never empty, so no bytes means there was no such window.
        const bool found = !out.empty();
        answer(connection, frame.header.id, found ? 1 : 0, found ? 0 : ERROR_INVALID_WINDOW_HANDLE, std::move(out));
        return true;
      }
      case FrameKind::QueryTopLevel: {
        std::vector<std::uint8_t> out;
        {
          auto lock = lockTree();
          std::uint32_t count = 0;
          // Counted and written under the same lock, so the number in front matches the records
          // behind it.
          for (Window* each : topLevelWindows())
            if (each->alive()) ++count;
          putU32(out, count);
          for (Window* each : topLevelWindows())
            if (each->alive()) serialize(out, each);
        }
        answer(connection, frame.header.id, 1, 0, std::move(out));
        return true;
      }
      case FrameKind::QueryTree: {
        // The number of windows is known only after the walk, so four bytes are kept free for it
        // and filled in afterwards.
        std::vector<std::uint8_t> out(sizeof(std::uint32_t), 0);
        std::uint32_t count = 0;
        {
          auto lock = lockTree();
          for (Window* each : topLevelWindows()) serializeTree(out, each, count, 0);
        }
        std::memcpy(out.data(), &count, sizeof count);
        answer(connection, frame.header.id, 1, 0, std::move(out));
        return true;
      }
      case FrameKind::Input:
        receiveInput(connection, frame, window);
        return true;
      case FrameKind::Drive:
        receiveDrive(connection, frame, window);
        return true;
      case FrameKind::Reply:
        complete(frame.header.id, frame.header.result, frame.header.error, std::move(frame.payload));
        // Returning false makes the loop end this connection, and endConnection() must then find
        // nothing left to complete.
        connection->pendingId = 0;
        return false;  // one send per connection
      default:
        return false;
    }
  }

  // Input from a driver in another process: its key state becomes this
  // process's, as if the keys were pressed here, and the input is queued.
  void receiveInput(const std::shared_ptr<Connection>& connection, const Frame& frame, HWND window) {
    Reader in{frame.payload};
    // The layout postInput() makes: 256 key bytes, then x and y with 4 bytes each, 264 in all. The
    // reader is set past the keys by hand further down.
    if (frame.payload.size() != kKeyCount + 2 * sizeof(std::uint32_t)) {
      answer(connection, frame.header.id, 0, ERROR_INVALID_PARAMETER, {});
      return;
    }
    // As with a post: a pointer parameter would be the other process's.
    if (needsMarshalling(frame.header.message) && frame.header.lParam != 0) {
      answer(connection, frame.header.id, 0, ERROR_MESSAGE_SYNC_ONLY, {});
      return;
    }
    in.at = kKeyCount;
    POINT point{};
    point.x = static_cast<std::int32_t>(in.u32());
    point.y = static_cast<std::int32_t>(in.u32());
    // Done before the input is queued, so that a click made with Shift held finds Shift down. Only
    // keys that differ are set, and byte 0 is skipped, as no virtual key has that number.
    for (std::size_t key = 1; key < kKeyCount; ++key) {
      const bool down = frame.payload[key] != 0;
      if (((GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0) != down)
        setAsyncKeyState(static_cast<int>(key), down);
    }
    const auto wParam = static_cast<WPARAM>(frame.header.wParam);
    const auto lParam = static_cast<LPARAM>(frame.header.lParam);
    const UINT message = frame.header.message;
    if (message == kRoutedMouse || message == kRoutedWheel) {
      // Checked before the number is cast to an action, so that one beyond MiddleUp never reaches
      // the routing.
      if (message == kRoutedMouse && wParam > static_cast<WPARAM>(MouseAction::MiddleUp)) {
        answer(connection, frame.header.id, 0, ERROR_INVALID_PARAMETER, {});
        return;
      }
      routeLater(connection, frame.header.id, window, [message, point, wParam, lParam] {
        // A mouse event has its action in wParam, a wheel event its signed distance: -120 arrives
        // as a huge unsigned number, and the cast through a signed 64-bit one makes it -120 again.
        if (message == kRoutedMouse)
          routeMouseInput(point, static_cast<MouseAction>(wParam), static_cast<WPARAM>(lParam));
        else routeMouseWheel(point, static_cast<int>(static_cast<std::int64_t>(wParam)), static_cast<WPARAM>(lParam));
      });
      return;
    }
    // This only queues, so the port thread can do it and answer at once; routed mouse input above
    // is answered later by another thread.
    const bool queued = postInputMessage(window, frame.header.message, wParam, lParam, point) != FALSE;
    answer(connection, frame.header.id, queued ? 1 : 0, queued ? 0 : ERROR_INVALID_WINDOW_HANDLE, {});
  }

  // Routes a mouse event on the thread of the window it was aimed at, as
  // that window's messages are handled: the hit test waits on the threads
  // of the windows under the point, and a busy window then holds up its own
  // input only, never this port or the other windows of the process. The
  // event is answered once routed (wherever it landed, or nowhere), so the
  // driver's next event comes after it. A window already gone leaves the
  // routing to the driver thread.
  void routeLater(const std::shared_ptr<Connection>& connection, std::uint32_t id, HWND window,
                  std::function<void()> route) {
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = window;
    // Copies `route` and does not move it, because the driver thread needs it below if the queue
    // refuses the message.
    sent->work = [route]() -> LRESULT {
      route();
      return 1;
    };
    sent->remoteReply = [connection, id](LRESULT) { answer(connection, id, 1, 0, {}); };
    auto queue = queueOf(window);
    if (queue && queue->enqueueSent(sent)) return;
    driveLater([connection, id, route = std::move(route)] {
      route();
      answer(connection, id, 1, 0, {});
    });
  }

  // A driver request from another process, carried out on the driver thread.
  void receiveDrive(const std::shared_ptr<Connection>& connection, const Frame& frame, HWND window) {
    const std::uint32_t id = frame.header.id;
    const auto request = static_cast<DriveRequest>(frame.header.message);
    const std::uint64_t argument = frame.header.wParam;
    const auto timeout = static_cast<DWORD>(frame.header.lParam);
    // Everything is taken out of the frame now, since the frame is gone by the time the job runs.
    // The captured connection stays open until the job has answered.
    std::string text(frame.payload.begin(), frame.payload.end());
    driveLater([this, connection, id, request, argument, timeout, window, text = std::move(text)] {
      std::int64_t result = 0;
      std::uint32_t error = 0;
      std::vector<std::uint8_t> out;
      // Settling answers for a window that is gone too: the input closed it.
      if (request != DriveRequest::Settle && !findWindow(window)) {
        answer(connection, id, 0, ERROR_INVALID_WINDOW_HANDLE, {});
        return;
      }
      switch (request) {
        case DriveRequest::Settle:
          result = driving::settle(window, argument != 0, timeout, [this] { return driveStopping(); }) ? 1 : 0;
          break;
        case DriveRequest::Focus:
          result = handleValue(driving::focusOf(window, timeout));
          break;
        case DriveRequest::FocusOn:
          result = driving::focusOn(window, timeout) ? 1 : 0;
          break;
        case DriveRequest::Items: {
          const auto texts = driving::itemTexts(window);
          putU32(out, static_cast<std::uint32_t>(texts.size()));
          for (const auto& each : texts) putText(out, each);
          result = 1;
          break;
        }
        case DriveRequest::SavePng:
          result = driving::saveAsPng(window, text) ? 1 : 0;
          // The saving may fail without leaving an error code. An error of 0 would make drive()
          // report success, so another code takes its place.
          if (!result) error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
          break;
        case DriveRequest::ClippedLabels: {
          const auto texts = driving::clippedLabels(window);
          putU32(out, static_cast<std::uint32_t>(texts.size()));
          for (const auto& each : texts) putText(out, each);
          result = 1;
          break;
        }
        default:
          error = ERROR_INVALID_PARAMETER;
          break;
      }
      answer(connection, id, result, error, std::move(out));
    });
  }

  // A message sent from another process: handled by the window's thread,
  // which writes the answer back.
  void receiveSend(const std::shared_ptr<Connection>& connection, Frame& frame, HWND window) {
    // The port thread only checks and queues here; the window procedure runs later, on the thread
    // of its window.
    const std::uint32_t id = frame.header.id;
    if (!carriesItsPayload(frame.header)) {
      answer(connection, id, 0, ERROR_INVALID_PARAMETER, {});
      return;
    }
    auto queue = queueOf(window);
    if (!queue) {
      answer(connection, id, 0, ERROR_INVALID_WINDOW_HANDLE, {});
      return;
    }
    // Both are shared because the two functions stored in `sent` outlive this call: `work` reads
    // `data` and fills `out`, and remoteReply sends `out` back.
    auto data = std::make_shared<std::vector<std::uint8_t>>(std::move(frame.payload));
    auto out = std::make_shared<std::vector<std::uint8_t>>();
    const auto payload = static_cast<Payload>(frame.header.payload);
    const UINT message = frame.header.message;
    const auto wParam = static_cast<WPARAM>(frame.header.wParam);
    const auto lParam = static_cast<LPARAM>(frame.header.lParam);
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = window;
    sent->message = message;
    sent->work = [window, message, wParam, lParam, payload, data, out]() -> LRESULT {
      WNDPROC proc = nullptr;
      {
        auto lock = lockTree();
        Window* found = findWindowLocked(window);
        // Asked again on the window's own thread, as the window may have been destroyed since the
        // message was queued. The sender then gets a result of 0. The tree lock covers this
        // look-up only, not the call of the procedure.
        if (!found || found->threadId != GetCurrentThreadId()) return 0;
        proc = found->proc;
      }
      switch (payload) {
        case Payload::CopyData: {
          Reader in{*data};
          const std::uint64_t dwData = in.u64();
          COPYDATASTRUCT copy{};
          copy.dwData = static_cast<ULONG_PTR>(dwData);
          // The first 8 bytes are dwData and the rest is the data: a payload of 20 bytes gives a
          // cbData of 12. The pointer leads into `data` and holds only during the call.
          copy.cbData = static_cast<DWORD>(data->size() - in.at);
          copy.lpData = copy.cbData ? data->data() + in.at : nullptr;
          return callProc(proc, window, message, wParam, reinterpret_cast<LPARAM>(&copy));
        }
        case Payload::TextIn: {
          // The payload has no terminator; the string adds the one that the procedure expects.
          const std::string text(data->begin(), data->end());
          return callProc(proc, window, message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
        }
        case Payload::TextOut: {
          // wParam is the room that the sender has, and it is cut to kMaxPayload before anything
          // is allocated. The extra byte stays zero, so that strlen() finds an end even if the
          // procedure fills all of its room.
          const std::size_t size = std::min<std::size_t>(wParam, kMaxPayload);
          std::vector<char> buffer(size + 1, '\0');
          const LRESULT result = callProc(proc, window, message, size, reinterpret_cast<LPARAM>(buffer.data()));
          // Room for 10 characters sends back 9 at most, leaving one for the terminator at the
          // other end; no room sends none.
          const std::size_t count = std::min<std::size_t>(std::strlen(buffer.data()), size ? size - 1 : 0);
          out->assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
          return result;
        }
        case Payload::None:
        default:
          return callProc(proc, window, message, wParam, lParam);
      }
    };
    sent->remoteReply = [connection, id, out](LRESULT result) { answer(connection, id, result, 0, *out); };
    // The queue was found but takes no more messages. Without this answer the sender would wait
    // for nothing.
    if (!queue->enqueueSent(sent)) answer(connection, id, 0, ERROR_INVALID_WINDOW_HANDLE, {});
  }

  static thread_local bool onPortThread;
  // Lock order: claimMutex_ before mutex_.
  std::mutex claimMutex_;
  // Guards the slot, the maps, added_ and stopping_. The port thread reads listen_ and wake_
  // without it, so these may be replaced only while that thread is not running.
  std::mutex mutex_;
  std::uint32_t slot_ = 0;
  unsigned generation_ = 0;
  // Kept from the time of binding, because the root may be another one when the file is removed.
  std::string path_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  bool stopping_ = false;
  std::thread thread_;
  std::vector<std::shared_ptr<Connection>> added_;
  std::unordered_map<std::uint32_t, std::shared_ptr<Pending>> pending_;
  // The connection kept for posts to each slot. The port thread does not poll these, so a receiver
  // that has ended is noticed at the next failed write.
  std::unordered_map<std::uint32_t, std::shared_ptr<Connection>> posts_;
  std::atomic<std::uint32_t> nextId_{1};
  // The driver thread. Lock order: mutex_ and driveMutex_ are never held together.
  std::mutex driveMutex_;
  std::condition_variable driveSignal_;
  std::deque<std::function<void()>> driveJobs_;
  bool driveStopping_ = false;
  std::thread driveThread_;
};

thread_local bool Port::onPortThread = false;

Port& thePort() {
  static Port port;  // stopped and joined at the end of the process
  return port;
}

// A query answered by the other process's port thread, on a connection of
// its own: no window thread is involved, so it may block briefly.
bool query(std::uint32_t slot, Frame& request, Frame& reply, DWORD milliseconds = kQueryTimeoutMs) {
  const int fd = connectTo(slot);
  if (fd < 0) return false;
  if (milliseconds != INFINITE) {
    // The time limits each single receive, not the whole answer: 3500 ms become 3 seconds and
    // 500000 microseconds. INFINITE leaves the socket without a limit.
    timeval timeout{static_cast<time_t>(milliseconds / 1000), static_cast<suseconds_t>(milliseconds % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  }
  const bool ok = writeFrame(fd, request) && readFrame(fd, reply) &&
                  reply.header.kind == static_cast<std::uint32_t>(FrameKind::Reply);
  ::close(fd);
  return ok;
}

// Lists the socket files, not the living processes: a file left by a process that ended counts as
// well, and the query to it then fails. The order is sorted because readdir() promises none.
std::vector<std::uint32_t> otherSlots() {
  std::vector<std::uint32_t> slots;
  const std::uint32_t self = thePort().slot();
  DIR* folder = ::opendir(portsFolder().c_str());
  if (!folder) return slots;
  while (dirent* entry = ::readdir(folder)) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(entry->d_name, &end, 10);
    // Leaves out the folder's own entries, the lock and the hint file, which begin with a dot, and
    // names that are not a number from end to end.
    if (entry->d_name[0] == '.' || !end || *end || value == 0 || value > kMaxSlot) continue;
    if (value != self) slots.push_back(static_cast<std::uint32_t>(value));
  }
  ::closedir(folder);
  std::sort(slots.begin(), slots.end());
  return slots;
}

// Handles travel as 32 bits, so a larger value can be no window of another process. The slot
// within the handle says which process to ask.
bool isRemoteHandle(HWND window) {
  const auto value = reinterpret_cast<ULONG_PTR>(window);
  if (value == 0 || value > 0xFFFFFFFFu) return false;
  const std::uint32_t slot = processSlotOf(window);
  return slot != 0 && slot != thePort().slot();
}

}  // namespace

std::uint32_t localSlot() { return thePort().slot(); }

// Both ends go by this list: send() packs these messages, and the receiving port refuses them with
// a bare pointer. A message added here also needs its packing in send() and its case in
// carriesItsPayload().
bool needsMarshalling(UINT message) {
  switch (message) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_COPYDATA:
    case WM_SETTINGCHANGE:
      return true;
    default:
      return false;
  }
}

// False for a window of this process, for one that is gone and for a process that does not answer
// alike.
bool queryWindow(HWND window, RemoteWindow& info) {
  if (!isRemoteHandle(window)) return false;
  Frame request;
  request.header.kind = static_cast<std::uint32_t>(FrameKind::QueryWindow);
  request.header.hwnd = handleValue(window);
  Frame reply;
  if (!query(processSlotOf(window), request, reply) || reply.header.error) return false;
  Reader in{reply.payload};
  return deserialize(in, info);
}

std::vector<RemoteWindow> remoteTopLevelWindows() {
  std::vector<RemoteWindow> windows;
  for (std::uint32_t slot : otherSlots()) {
    Frame request;
    request.header.kind = static_cast<std::uint32_t>(FrameKind::QueryTopLevel);
    Frame reply;
    // A process that has ended or does not answer in time is left out, and the others are still
    // asked.
    if (!query(slot, request, reply)) continue;
    Reader in{reply.payload};
    const std::uint32_t count = in.u32();
    // The count comes from the other process; in.ok ends the loop when the payload holds fewer
    // records than it says.
    for (std::uint32_t i = 0; i < count && in.ok; ++i) {
      RemoteWindow info;
      if (deserialize(in, info)) windows.push_back(std::move(info));
    }
  }
  return windows;
}

std::vector<std::uint32_t> otherProcessSlots() { return otherSlots(); }

bool isOtherProcessHandle(HWND window) { return !isDesktop(window) && isRemoteHandle(window); }

// A parent always comes before its children. An empty list may mean a bad slot, this process's own
// slot, no answer or no windows.
std::vector<RemoteWindow> windowsOfProcess(std::uint32_t slot) {
  std::vector<RemoteWindow> windows;
  if (slot == 0 || slot > kMaxSlot || slot == thePort().slot()) return windows;
  Frame request;
  request.header.kind = static_cast<std::uint32_t>(FrameKind::QueryTree);
  Frame reply;
  if (!query(slot, request, reply)) return windows;
  Reader in{reply.payload};
  const std::uint32_t count = in.u32();
  for (std::uint32_t i = 0; i < count && in.ok; ++i) {
    RemoteWindow info;
    if (deserialize(in, info)) windows.push_back(std::move(info));
  }
  return windows;
}

bool postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screenPoint, DWORD routeBound) {
  if (!isOtherProcessHandle(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  Frame request;
  request.header.kind = static_cast<std::uint32_t>(FrameKind::Input);
  request.header.hwnd = handleValue(window);
  request.header.message = message;
  request.header.wParam = wParam;
  request.header.lParam = static_cast<std::uint64_t>(lParam);
  request.payload.assign(kKeyCount, 0);
  for (std::size_t key = 1; key < kKeyCount; ++key)
    request.payload[key] = (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) ? 1 : 0;
  putU32(request.payload, static_cast<std::uint32_t>(screenPoint.x));
  putU32(request.payload, static_cast<std::uint32_t>(screenPoint.y));
  // Mouse input is answered once routed, and routing waits for the thread
  // of the window it aims at and on the hit tests of the windows under the
  // point, whose threads may be busy (a dialog inside a long call): the
  // click is still made there, later, as a hand's would be. The caller
  // bounds that wait (never below a hit test's), so that a click on a
  // dialog inside a long call is answered once the call returned.
  const bool routed = message == kRoutedMouse || message == kRoutedWheel;
  // The upper limit leaves room for the 3000 ms added below, so that the sum does not pass
  // 0x7FFFFFFF. INFINITE is cut to it as well, so there is always an end to the wait.
  routeBound = std::clamp(routeBound, kHitTestAnswerMs, 0x7FFFFFFFu - kQueryTimeoutMs);
  Frame reply;
  if (!query(processSlotOf(window), request, reply, routed ? routeBound + kQueryTimeoutMs : kQueryTimeoutMs)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (reply.header.error) {
    SetLastError(reply.header.error);
    return false;
  }
  return true;
}

bool drive(HWND window, DriveRequest kind, std::uint64_t argument, DWORD timeout, const std::string& text,
           std::int64_t& answer, std::vector<std::string>* texts) {
  answer = 0;
  if (!isOtherProcessHandle(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // Even INFINITE becomes a bounded wait, of nearly 25 days, and the margin added below cannot
  // overflow.
  if (timeout == INFINITE || timeout > 0x7FFFFFFFu - kDriveMarginMs) timeout = 0x7FFFFFFFu - kDriveMarginMs;
  Frame request;
  request.header.kind = static_cast<std::uint32_t>(FrameKind::Drive);
  request.header.hwnd = handleValue(window);
  request.header.message = static_cast<std::uint32_t>(kind);
  request.header.wParam = argument;
  request.header.lParam = timeout;
  request.payload.assign(text.begin(), text.end());
  Frame reply;
  // Waits longer than the other side does: with a timeout of 10000 the answer may take 15000, so a
  // "not in time" found over there still arrives as an answer. Each failure here, a refused
  // connection too, is reported as ERROR_TIMEOUT.
  if (!query(processSlotOf(window), request, reply, timeout + kDriveMarginMs)) {
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  if (reply.header.error) {
    SetLastError(reply.header.error);
    return false;
  }
  answer = reply.header.result;
  if (texts) {
    texts->clear();
    Reader in{reply.payload};
    // Requests that answer with no list send no payload, which gives an empty list.
    const std::uint32_t count = reply.payload.empty() ? 0 : in.u32();
    for (std::uint32_t i = 0; i < count && in.ok; ++i) {
      std::string each = in.text();
      if (in.ok) texts->push_back(std::move(each));
    }
  }
  return true;
}

bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!isRemoteHandle(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  Frame frame;
  frame.header.kind = static_cast<std::uint32_t>(FrameKind::Post);
  frame.header.hwnd = handleValue(window);
  frame.header.message = message;
  frame.header.wParam = wParam;
  frame.header.lParam = static_cast<std::uint64_t>(lParam);
  if (!thePort().post(processSlotOf(window), frame)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

// Each send has a connection of its own, which ends with its answer. While it waits, the thread
// goes on handling messages sent to it, so two processes that send to each other do not block one
// another.
bool send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout, LRESULT& result) {
  result = 0;
  if (!isRemoteHandle(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  Frame frame;
  frame.header.kind = static_cast<std::uint32_t>(FrameKind::Send);
  frame.header.hwnd = handleValue(window);
  frame.header.message = message;
  frame.header.wParam = wParam;
  frame.header.lParam = static_cast<std::uint64_t>(lParam);
  Payload payload = Payload::None;
  if (message == WM_COPYDATA && lParam) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The 8 bytes of dwData go in front of the data and count towards the limit that the receiver
    // checks.
    if (copy->cbData > kMaxPayload - sizeof(std::uint64_t) || (copy->cbData && !copy->lpData)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    payload = Payload::CopyData;
    putU64(frame.payload, copy->dwData);
    const auto* bytes = static_cast<const std::uint8_t*>(copy->lpData);
    if (copy->cbData) frame.payload.insert(frame.payload.end(), bytes, bytes + copy->cbData);
  } else if ((message == WM_SETTEXT || message == WM_SETTINGCHANGE) && lParam) {
    payload = Payload::TextIn;
    const char* text = reinterpret_cast<const char*>(lParam);
    const std::size_t size = std::strlen(text);
    if (size > kMaxPayload) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    frame.payload.assign(text, text + size);
  } else if (message == WM_GETTEXT) {
    // Carries no bytes: it tells the other side to make a buffer of wParam characters there and
    // send back what was written into it.
    payload = Payload::TextOut;
  }
  frame.header.payload = static_cast<std::uint32_t>(payload);

  const int fd = connectTo(processSlotOf(window));
  if (fd < 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  auto waiter = currentQueueShared();
  auto pending = std::make_shared<Pending>();
  pending->waiter = waiter;
  auto connection = std::make_shared<Connection>(fd);
  const std::uint32_t id = thePort().nextId();
  frame.header.id = id;
  // Registered before the frame is written, because the answer may come as soon as it is out. From
  // here on the port thread reads this connection, while this thread only writes to it.
  thePort().registerPending(id, pending, connection);
  bool written = false;
  {
    std::lock_guard guard(connection->writeMutex);
    written = writeFrame(connection->fd, frame);
  }
  if (!written) {
    // Forgotten first, so that the port thread finds nothing to complete when the shutdown makes
    // it drop the connection. The descriptor is not closed here; that is left to the last holder
    // of `connection`.
    thePort().forgetPending(id);
    ::shutdown(fd, SHUT_RDWR);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  const bool forever = timeout == INFINITE;
  const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : timeout);
  if (!waitHandlingSends(
          *waiter, [&] { return pending->done; }, deadline, forever)) {
    // Only the answer is given up: the other process may still handle the message later.
    thePort().forgetPending(id);
    ::shutdown(fd, SHUT_RDWR);
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  // Either the other port refused the message, or the connection ended before the answer and
  // endConnection() filled this in.
  if (pending->error) {
    SetLastError(pending->error);
    return false;
  }
  result = static_cast<LRESULT>(pending->result);
  if (payload == Payload::TextOut && lParam && wParam > 0) {
    const std::string text(pending->payload.begin(), pending->payload.end());
    // The text is put into the caller's buffer only here, on the caller's side, and the result
    // becomes what copyText() returns for that buffer instead of the number the other window gave.
    result = copyText(text, reinterpret_cast<LPSTR>(lParam), wParam);
  }
  return true;
}

}  // namespace platform::user::port
