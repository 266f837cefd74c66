// One connection between a client object's process and its server: the
// socket, the frames on it in both directions, the objects each side
// exports on it and the calls waiting for their replies.
//
// Threads: no thread reads the socket for good. Whoever needs a frame
// takes the reading turn when it is free: a caller waiting for its reply
// reads, and when the frame is its own reply it goes on at once, so that a
// lone caller meets the peer's answer with no hand-over between threads.
// Other replies are handed to their callers, calls (and activations) to the
// connection's workers. A worker that reads a call serves it itself and,
// when nobody else is ready to read, first starts another worker, so that
// a slow call never holds up the next frame (on a server busy with calls,
// a waiting worker looks for the free turn by itself every 250 µs instead
// of being woken for each call). A server's connection always
// has a worker; a client's gets one once it exports an object (a sink),
// to hear the server's calls between its own. That worker waits for the
// socket without the turn (one at a time, `watching`) and takes it only
// once a frame has come, so that the client's callers still read their
// own replies. When the socket ends every
// waiting call fails at once and the objects that the peer held are
// released (rundown).
//
// Locks, never nested: `writeLock` (one frame at a time on the socket),
// `lock` (the turn, the waiting calls, the workers and their queue),
// `exportLock` (the exported objects). No lock is held while an object's
// method runs or an object is released. The memory budget's lock is taken
// alone, or after `lock`.
//
// Bounds (a peer is not trusted, and one client must not starve the
// others): at most kMaxWorkers calls of one connection run at once and
// kMaxQueued more wait. Every byte that the process holds for a call counts
// against its memory budget (kConnectionBudget per connection, kTotalBudget
// in all). A worker holds kWorkerMemory while it lives: a worker beyond a
// connection's first starts only when the budget has room for it (else the
// calls wait for the workers there are). A call frame takes a share for its payload and kCallAllowance
// from its header on, and its reader waits for the share before reading it
// (the peer's next frames wait with it); what the call makes beyond that
// (out-blocks, copies: holdCallMemory) grows the share without waiting, or
// fails the call with E_OUTOFMEMORY, or E_INVALIDARG when the call alone
// would pass its connection's bound. The payload's part goes back once the
// method has run, the rest once the answer has been sent. A reply payload
// larger than kSmallFrame waits for its share likewise, until its caller
// has taken it. A payload is stored as its bytes arrive; a frame whose
// bytes stop coming, or, in a server, whose peer stops taking them, for the
// root setting "ComFrameStallMs" (default 10000) ends its connection.
#pragma once

#include "platform/com/marshal.h"

#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::com {

class Connection;

enum class FrameKind : std::uint8_t { Call = 1, Reply = 2, Release = 3, Activate = 4 };

struct FrameHeader {
  std::uint32_t size;  // payload bytes after the header
  std::uint8_t kind;
  std::uint8_t reserved[3];
  std::uint32_t callId;
  std::uint32_t object;
  std::int32_t code;  // the slot of a call, the HRESULT of a reply, the count of a release
};
static_assert(sizeof(FrameHeader) == 20);

inline constexpr std::size_t kMaxWorkers = 32;
inline constexpr std::size_t kMaxQueued = 32;
inline constexpr std::size_t kSmallFrame = 64 * 1024;
// What a call may hold beside its payload without growing its share: the
// small blocks and copies that most calls make, and its answer.
inline constexpr std::size_t kCallAllowance = 64 * 1024;
// What a worker thread holds while it lives: its stack, as deep as its
// calls went, and the allocator's (and a sanitizer's) memory for the thread.
inline constexpr std::size_t kWorkerMemory = 128 * 1024;
inline constexpr std::size_t kConnectionBudget = 80u * 1024u * 1024u;
inline constexpr std::size_t kTotalBudget = 160u * 1024u * 1024u;

// What a server does with an activation frame (class id, interface id),
// and with a connection that has ended (its threads are done with the
// activator once this returns; it may close the connection from here).
class Activator {
 public:
  virtual HRESULT activate(const CLSID& clsid, const IID& iid, IUnknown** object) = 0;
  virtual void ended(Connection& connection) = 0;

 protected:
  ~Activator() = default;
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // Takes the connected socket; a server's side (with an activator) starts
  // its first worker. `activator` is null on the client's side.
  static std::shared_ptr<Connection> start(int fd, Activator* activator, pid_t peerPid);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // A call (or an activation, object 0) and its reply.
  HRESULT call(FrameKind kind, DWORD object, DWORD slot, Writer& request, Reader& reply);
  void sendRelease(DWORD object, LONG count);

  // Exporting an object gives the peer one reference to it.
  HRESULT exportObject(IUnknown* object, REFIID iid, DWORD& id);
  // A proxy of the peer's object `id` (one reference, the caller's).
  HRESULT importObject(DWORD id, REFIID iid, IUnknown** proxy);
  void remoteGone(RemoteObject* remote);

  // Ends the connection: the socket is shut down, waiting calls fail, the
  // threads are joined (handed to a reaper when called on one of them).
  void close();
  // `lost` runs once when the peer breaks the connection (see com.h);
  // false when it has ended already.
  bool whenLost(std::function<void()> lost);
  bool isBroken() const { return broken.load(); }
  bool isFinished() const { return finished.load(); }
  pid_t peerProcessId() const { return peerPid; }
  // Whether the calling thread is one of this connection's.
  bool isOwnThread() const;

  // A share of the memory budget for `size` bytes of this connection:
  // waits for it when `wait` (false when the connection ends meanwhile),
  // else answers at once.
  bool reserve(std::size_t size, bool wait);
  void unreserve(std::size_t size);
  // Bytes of the budget that this connection's calls hold, its workers'
  // aside (for tests).
  std::size_t reserved() const;

 private:
  // A payload's share of the budget, given back when it goes.
  class Share {
   public:
    Share() = default;
    Share(Connection* owner, std::size_t size) : owner(owner), size(size) {}
    Share(Share&& other) noexcept : owner(other.owner), size(other.size) { other.size = 0; }
    Share& operator=(Share&& other) noexcept {
      if (this != &other) {
        release();
        owner = other.owner;
        size = other.size;
        other.size = 0;
      }
      return *this;
    }
    ~Share() { release(); }
    void release() {
      if (size > 0) owner->unreserve(size);
      size = 0;
    }
    // More bytes, when the budget has room for them now.
    bool grow(std::size_t more) {
      if (!owner || !owner->reserve(more, false)) return false;
      size += more;
      return true;
    }
    void shrink(std::size_t less) {
      less = std::min(less, size);
      if (less > 0) owner->unreserve(less);
      size -= less;
    }
    std::size_t bytes() const { return size; }

   private:
    Connection* owner = nullptr;
    std::size_t size = 0;
  };
  // The call that a thread serves: its share, and what is left of its
  // allowance (holdCallMemory).
  struct Served {
    Share* share;
    std::size_t allowance;
  };
  static thread_local Served* served;
  friend HRESULT holdCallMemory(std::size_t size);

  struct Pending {
    std::condition_variable wake;  // its reply came, or the turn is free
    bool complete = false;
    HRESULT hr = S_OK;
    std::vector<BYTE> reply;
    Share share;
  };
  struct Export {
    IUnknown* object;  // the interface pointer of `iid`, one reference held
    IUnknown* identity;
    GUID iid;
    InterfaceMarshaller* marshaller;
    LONG references;
  };
  struct Work {
    FrameHeader header;
    std::vector<BYTE> payload;
    Share share;
    // The payload could not be stored (no memory): the call is answered
    // with this failure without being run.
    HRESULT refused = S_OK;
  };
  enum class Read { Frame, Refused, Ended };

  Connection(int fd, Activator* activator, pid_t peerPid);
  // The frame's header and payload in one gathered write (a borrowed block
  // goes from where it is).
  bool send(const FrameHeader& header, const Writer& payload);
  // One whole frame, in the reading turn. A small frame comes with one
  // recv; the bytes read past it stay in `inbox` for the next turn.
  // Refused: the payload was read and dropped (no memory for it).
  Read readFrame(FrameHeader& header, std::vector<BYTE>& payload, Share& share);
  bool fillInbox(std::size_t wanted);
  // Receives into `data` what comes, at most `size` bytes; 0 when the
  // socket ended or stalled past the bound (`stall`: a frame is under way).
  std::size_t receive(void* data, std::size_t size, bool stall);
  bool drain(std::size_t size);
  // Reads one frame in the caller's turn (taken here, `lock` held on entry
  // and exit). A call is returned when `worker`, else queued for a worker.
  // A worker's call passes the turn on to a waiting worker only after
  // `lock` is let go: `wakeOwed` then tells it to wake one.
  bool readTurn(std::unique_lock<std::mutex>& guard, bool worker, Work& mine, bool* wakeOwed = nullptr);
  void passTurn();
  bool passTurnLater();
  // False when no thread could be started (or a bound is reached).
  bool spawnWorker();
  // A worker's share of the budget (`size`: kWorkerMemory, or what its
  // kept buffer adds): taken whatever the budget holds for a connection's
  // first worker, else only when it has room; given back as the worker
  // ends.
  bool reserveWorker(std::size_t size, bool first);
  void unreserveWorker(std::size_t size);
  // Keeps a worker's payload buffer for its next frame (see `spare`).
  void keepSpare(std::vector<BYTE>& buffer);
  // A client's worker between frames: waits for the socket without the
  // reading turn (`lock` held on entry and exit); true when a frame may
  // be there to read. watchWorthy tells whether to wait so.
  bool watchWorthy();
  bool watch(std::unique_lock<std::mutex>& guard);
  void wakeWatcher();
  void answer(const FrameHeader& call, HRESULT hr);
  void end(HRESULT hr);
  void workerLoop();
  void serve(Work& work);
  void serveCall(Work& work, FrameHeader& reply, Writer& out);
  void rundown();
  void joinThreads();
  // After the end: the listeners of a loss the peer caused, once.
  void tellLost();

  int fd;
  Activator* activator;
  pid_t peerPid;
  const int stallMilliseconds;
  std::atomic<bool> broken{false};
  std::atomic<bool> finished{false};
  std::atomic<bool> closing{false};                  // this process ends it
  std::vector<std::function<void()>> lostListeners;  // under `lock`
  std::mutex joinLock;                               // one closer joins at a time

  std::mutex writeLock;

  // Read ahead of the frames taken so far; only the reading turn's holder
  // touches it.
  std::vector<BYTE> inbox;
  std::size_t inboxStart = 0;
  std::size_t inboxEnd = 0;

  std::mutex lock;
  bool reading = false;
  bool ended = false;
  HRESULT failure = kChannelFailure;
  // The calls waiting for their replies, by call id: few at a time, so a
  // look through them costs less than a tree node made for every call.
  std::vector<std::pair<std::uint32_t, Pending*>> pending;
  std::uint32_t nextCallId = 1;
  std::deque<Pending*> turnWaiters;  // callers waiting, in arrival order
  std::condition_variable workerWake;
  std::condition_variable queueRoom;
  int workersWaiting = 0;
  bool watching = false;
  // A server's: a waiting worker looks again by itself; the last call read.
  bool standbyLooking = false;
  std::chrono::steady_clock::time_point lastCall{};
  int watchWake = -1;  // wakes the watching worker: work queued, frames read ahead
  std::deque<Work> work;
  std::vector<std::thread> workers;

  std::mutex exportLock;
  std::map<DWORD, Export> exports;
  DWORD nextExportId = 1;

  std::atomic<int> liveRemotes{0};
  std::size_t held = 0;         // budget bytes, its workers' included; guarded by the budget's lock
  std::size_t workersHeld = 0;  // guarded by the budget's lock
  friend class RemoteObject;
};

class RemoteObject {
 public:
  RemoteObject(std::shared_ptr<Connection> connection, DWORD id, const IID& iid);
  Connection& connection() { return *owner; }
  DWORD id() const { return objectId; }
  const IID& iid() const { return interfaceId; }
  std::shared_ptr<Connection> shared() const { return owner; }

 private:
  std::shared_ptr<Connection> owner;
  DWORD objectId;
  IID interfaceId;
};

// The marshaller of an interface, from its proxy library (cached for the
// process); null when none is registered.
InterfaceMarshaller* marshallerFor(REFIID iid);
// Serves an interface with a marshaller of the program's own instead of a
// proxy library's (tests of the layer).
void useMarshaller(REFIID iid, InterfaceMarshaller* marshaller);

// Joins the threads of connections that ended on one of their own threads.
void reap(std::shared_ptr<Connection> connection);

// Fault injection for tests: the next `count` thread starts of connections
// fail as a start fails when the system has no threads left.
void failThreadStarts(int count);

// The memory budget held by the calls of every connection of the process,
// their workers' shares aside (for tests).
std::size_t budgetInUse();

}  // namespace platform::com
