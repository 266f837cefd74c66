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
// a slow call never holds up the next frame. A server's connection always
// has a worker; a client's gets one once it exports an object (a sink),
// to hear the server's calls between its own. When the socket ends every
// waiting call fails at once and the objects that the peer held are
// released (rundown).
//
// Locks, never nested: `writeLock` (one frame at a time on the socket),
// `lock` (the turn, the waiting calls, the workers and their queue),
// `exportLock` (the exported objects). No lock is held while an object's
// method runs or an object is released.
#pragma once

#include "platform/com/marshal.h"

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::com {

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

// The HRESULT of every call on a connection that failed.
inline constexpr HRESULT kChannelFailure = HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE);

// What a server does with an activation frame (class id, interface id).
class Activator {
 public:
  virtual HRESULT activate(const CLSID& clsid, const IID& iid, IUnknown** object) = 0;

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
  bool isBroken() const { return broken.load(); }
  bool isFinished() const { return finished.load(); }
  pid_t peerProcessId() const { return peerPid; }
  // Whether the calling thread is one of this connection's.
  bool isOwnThread() const;

 private:
  struct Pending {
    std::condition_variable wake;  // its reply came, or the turn is free
    bool complete = false;
    HRESULT hr = S_OK;
    std::vector<BYTE> reply;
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
  };

  Connection(int fd, Activator* activator, pid_t peerPid);
  // The frame's header and payload in one gathered write (a borrowed block
  // goes from where it is).
  bool send(const FrameHeader& header, const Writer& payload);
  // One whole frame, in the reading turn. A small frame comes with one
  // recv; the bytes read past it stay in `inbox` for the next turn.
  bool readFrame(FrameHeader& header, std::vector<BYTE>& payload);
  bool fillInbox(std::size_t wanted);
  // Reads one frame in the caller's turn (taken here, `lock` held on entry
  // and exit). A call is returned when `worker`, else queued for a worker.
  // A worker's call passes the turn on to a waiting worker only after
  // `lock` is let go: `wakeOwed` then tells it to wake one.
  bool readTurn(std::unique_lock<std::mutex>& guard, bool worker, Work& mine, bool* wakeOwed = nullptr);
  void passTurn();
  bool passTurnLater();
  void spawnWorker();
  void end(HRESULT hr);
  void workerLoop();
  void serve(Work& work);
  void serveCall(Work& work, FrameHeader& reply, Writer& out);
  void rundown();
  void joinThreads();

  int fd;
  Activator* activator;
  pid_t peerPid;
  std::atomic<bool> broken{false};
  std::atomic<bool> finished{false};
  std::mutex joinLock;  // one closer joins at a time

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
  std::map<std::uint32_t, Pending*> pending;
  std::uint32_t nextCallId = 1;
  std::deque<Pending*> turnWaiters;  // callers waiting, in arrival order
  std::condition_variable workerWake;
  int workersWaiting = 0;
  std::deque<Work> work;
  std::vector<std::thread> workers;

  std::mutex exportLock;
  std::map<DWORD, Export> exports;
  DWORD nextExportId = 1;

  std::atomic<int> liveRemotes{0};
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

// Joins the threads of connections that ended on one of their own threads.
void reap(std::shared_ptr<Connection> connection);

}  // namespace platform::com
