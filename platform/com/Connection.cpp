#include "platform/com/Connection.h"

#include <malloc.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>

namespace platform::com {

namespace {

// The largest request: one block, a text beside it and the numbers.
constexpr std::uint32_t kMaxFrame = kMaxBlock + 2 * kMaxText;
// What one recv asks for ahead: a small frame whole (header and payload)
// and often the next one's start. A large payload's rest is read straight
// into its own buffer.
constexpr std::size_t kInbox = 4096;
// A large payload grows by this much at a time as its bytes arrive.
constexpr std::size_t kPiece = 256 * 1024;
// The pieces of a frame sent in one sendmsg; a frame of more is sent whole
// from one copy.
constexpr std::size_t kMaxPieces = 32;
// While a server's connection has calls, one waiting worker looks for a
// free turn this often, so that a call is served without a hand-over and
// a slow one still holds up the next frame no longer than this.
constexpr auto kStandbyLook = std::chrono::microseconds(250);
constexpr auto kBusyFor = std::chrono::milliseconds(100);

thread_local const Connection* ownThread = nullptr;

// The payload buffer of this thread's last large call, kept for its next
// frame: a fresh buffer of a print block's size would be mapped, faulted in
// and cleared at every call. Only buffers up to kMaxSpare are kept (a
// print block with its frame), and only while the budget has room for them:
// the kept buffer counts with its worker.
thread_local std::vector<BYTE> spare;
thread_local std::size_t spareHeld = 0;
// Likewise the buffer of a small call (at most kInbox, within the worker's
// own share), so that a run of small calls allocates no payload each.
thread_local std::vector<BYTE> smallSpare;
constexpr std::size_t kMaxSpare = 256 * 1024;

std::atomic<int> threadStartFailures{0};

int stallSetting() {
  const long read = std::strtol(platform::rootSetting("ComFrameStallMs", "10000").c_str(), nullptr, 10);
  return read > 0 && read < 3600000 ? static_cast<int>(read) : 10000;
}

// The process's memory budget for the calls and their workers.
struct Budget {
  std::mutex lock;
  std::condition_variable freed;
  std::size_t total = 0;
  std::size_t workers = 0;  // of `total`
};

// Never destroyed: a detached worker may still give its share back while
// the process runs its exit handlers.
Budget& budget() {
  static Budget* const instance = new Budget;
  return *instance;
}

}  // namespace

void failThreadStarts(int count) { threadStartFailures.store(count); }

std::size_t budgetInUse() {
  std::lock_guard guard(budget().lock);
  return budget().total - budget().workers;
}

bool Connection::reserve(std::size_t size, bool wait) {
  Budget& all = budget();
  std::unique_lock guard(all.lock);
  const auto fits = [&] { return held + size <= kConnectionBudget && all.total + size <= kTotalBudget; };
  if (!fits()) {
    if (!wait) return false;
    all.freed.wait(guard, [&] { return fits() || broken.load(); });
    if (!fits()) return false;
  }
  held += size;
  all.total += size;
  return true;
}

void Connection::unreserve(std::size_t size) {
  Budget& all = budget();
  {
    std::lock_guard guard(all.lock);
    held -= size;
    all.total -= size;
  }
  all.freed.notify_all();
}

std::size_t Connection::reserved() const {
  std::lock_guard guard(budget().lock);
  return held - workersHeld;
}

bool Connection::reserveWorker(std::size_t size, bool first) {
  Budget& all = budget();
  std::lock_guard guard(all.lock);
  if (!first && (held + size > kConnectionBudget || all.total + size > kTotalBudget)) return false;
  held += size;
  workersHeld += size;
  all.total += size;
  all.workers += size;
  return true;
}

void Connection::unreserveWorker(std::size_t size) {
  Budget& all = budget();
  {
    std::lock_guard guard(all.lock);
    workersHeld -= size;
    all.workers -= size;
  }
  unreserve(size);
}

void Connection::keepSpare(std::vector<BYTE>& buffer) {
  const std::size_t size = buffer.capacity();
  if (size <= kInbox) {
    if (size > smallSpare.capacity()) smallSpare.swap(buffer);
    return;
  }
  if (size > kMaxSpare || size <= spare.capacity()) return;
  if (size > spareHeld) {
    if (!reserveWorker(size - spareHeld, false)) return;
    spareHeld = size;
  }
  spare.swap(buffer);
}

thread_local Connection::Served* Connection::served = nullptr;

HRESULT holdCallMemory(std::size_t size) {
  Connection::Served* call = Connection::served;
  if (!call) return S_OK;
  if (size <= call->allowance) {
    call->allowance -= size;
    return S_OK;
  }
  const std::size_t more = size - call->allowance;
  if (call->share->bytes() + more > kConnectionBudget) return E_INVALIDARG;
  if (!call->share->grow(more)) return E_OUTOFMEMORY;
  call->allowance = 0;
  return S_OK;
}

std::shared_ptr<Connection> Connection::start(int fd, Activator* activator, pid_t peerPid) {
  if (activator) {
    // A server's blocks of a call's size are mapped for it and given back
    // to the system when freed. Left to itself the allocator keeps blocks of
    // up to 32 MiB in its heaps once one was freed, a heap for each of the
    // threads that made them: the process kept hundreds of megabytes after
    // its calls had ended, and held more at once than the budget counts.
    static std::once_flag allocator;
    std::call_once(allocator, [] { ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kSmallFrame)); });
  }
  std::shared_ptr<Connection> connection(new Connection(fd, activator, peerPid));
  if (activator) {
    std::lock_guard guard(connection->lock);
    // Without a thread to read it nobody would answer the client: it is
    // told at once that the connection failed.
    if (!connection->spawnWorker()) connection->end(kChannelFailure);
  }
  return connection;
}

Connection::Connection(int fd, Activator* activator, pid_t peerPid)
    : fd(fd), activator(activator), peerPid(peerPid), stallMilliseconds(stallSetting()) {}

Connection::~Connection() {
  ::shutdown(fd, SHUT_RDWR);
  if (isOwnThread()) {
    // Only reached if the reaper could not take the connection: the
    // threads end on the shut-down socket by themselves.
    for (std::thread& worker : workers)
      if (worker.joinable()) worker.detach();
  } else {
    std::lock_guard guard(joinLock);
    joinThreads();
  }
  if (watchWake >= 0) ::close(watchWake);
  ::close(fd);
}

bool Connection::isOwnThread() const { return ownThread == this; }

bool Connection::send(const FrameHeader& header, const Writer& payload) {
  if (broken.load()) return false;
  if (payload.pieceCount() + 1 > kMaxPieces) {
    Writer whole;
    payload.eachPiece([&](const BYTE* data, std::size_t size) { whole.put(data, size); });
    return send(header, whole);
  }
  iovec parts[kMaxPieces];
  std::size_t count = 0;
  parts[count++] = {const_cast<FrameHeader*>(&header), sizeof header};
  payload.eachPiece([&](const BYTE* data, std::size_t size) { parts[count++] = {const_cast<BYTE*>(data), size}; });
  std::lock_guard guard(writeLock);
  msghdr message{};
  message.msg_iov = parts;
  message.msg_iovlen = count;
  std::size_t left = sizeof header + payload.size();
  // A server's peer that stops taking its frames would keep their memory,
  // and its calls' shares of the budget, for ever: it has as long as a
  // frame's bytes have to come. A client waits for a server that reads
  // slowly (its reads wait for room in its budget).
  const int flags = MSG_NOSIGNAL | (activator ? MSG_DONTWAIT : 0);
  while (left > 0) {
    const ssize_t sent = ::sendmsg(fd, &message, flags);
    if (sent < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd wait{fd, POLLOUT, 0};
        const int ready = ::poll(&wait, 1, stallMilliseconds);
        if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
      }
      // Whoever reads next sees the end and fails what waits.
      ::shutdown(fd, SHUT_RDWR);
      return false;
    }
    left -= static_cast<std::size_t>(sent);
    auto done = static_cast<std::size_t>(sent);
    while (done > 0 && message.msg_iovlen > 0) {
      if (done >= message.msg_iov[0].iov_len) {
        done -= message.msg_iov[0].iov_len;
        ++message.msg_iov;
        --message.msg_iovlen;
      } else {
        message.msg_iov[0].iov_base = static_cast<char*>(message.msg_iov[0].iov_base) + done;
        message.msg_iov[0].iov_len -= done;
        done = 0;
      }
    }
  }
  return true;
}

std::size_t Connection::receive(void* data, std::size_t size, bool stall) {
  for (;;) {
    if (stall) {
      pollfd wait{fd, POLLIN, 0};
      const int ready = ::poll(&wait, 1, stallMilliseconds);
      if (ready == 0) return 0;  // the peer stopped in the middle of a frame
      if (ready < 0 && errno != EINTR) return 0;
      if (ready < 0) continue;
    }
    const ssize_t got = ::recv(fd, data, size, 0);
    if (got > 0) return static_cast<std::size_t>(got);
    if (got == 0 || errno != EINTR) return 0;
  }
}

bool Connection::fillInbox(std::size_t wanted) {
  if (inboxEnd - inboxStart >= wanted) return true;
  if (inbox.empty()) inbox.resize(kInbox);
  std::memmove(inbox.data(), inbox.data() + inboxStart, inboxEnd - inboxStart);
  inboxEnd -= inboxStart;
  inboxStart = 0;
  while (inboxEnd < wanted) {
    // Between frames the peer may stay silent as long as it likes.
    const std::size_t got = receive(inbox.data() + inboxEnd, inbox.size() - inboxEnd, inboxEnd > 0);
    if (got == 0) return false;
    inboxEnd += got;
  }
  return true;
}

// Reads and drops the rest of a payload that has no room.
bool Connection::drain(std::size_t size) {
  const std::size_t buffered = std::min(inboxEnd - inboxStart, size);
  inboxStart += buffered;
  size -= buffered;
  BYTE scratch[kInbox];
  while (size > 0) {
    const std::size_t got = receive(scratch, std::min(size, sizeof scratch), true);
    if (got == 0) return false;
    size -= got;
  }
  return true;
}

Connection::Read Connection::readFrame(FrameHeader& header, std::vector<BYTE>& payload, Share& share) {
  if (!fillInbox(sizeof header)) return Read::Ended;
  std::memcpy(&header, inbox.data() + inboxStart, sizeof header);
  inboxStart += sizeof header;
  if (header.size > kMaxFrame) return Read::Ended;
  // A call waits for its share of the budget, and with it the peer's next
  // frames. A small reply's memory is bounded by this process's own calls
  // waiting for their replies; a large one waits for its share.
  const auto kind = static_cast<FrameKind>(header.kind);
  const std::size_t charge = kind == FrameKind::Call || kind == FrameKind::Activate ? header.size + kCallAllowance
                             : header.size > kSmallFrame                            ? header.size
                                                                                    : 0;
  if (charge > 0) {
    if (!reserve(charge, true)) return Read::Ended;
    share = Share(this, charge);
  }
  try {
    if (header.size > kInbox && spare.capacity() >= header.size) payload.swap(spare);
    if (header.size > 0 && header.size <= kInbox && smallSpare.capacity() >= header.size) payload.swap(smallSpare);
    // Address space only: the pages are touched as the bytes arrive.
    payload.reserve(header.size);
  } catch (const std::bad_alloc&) {
    share.release();
    return drain(header.size) ? Read::Refused : Read::Ended;
  }
  const std::size_t buffered = std::min<std::size_t>(inboxEnd - inboxStart, header.size);
  // Sized down, a kept buffer clears nothing; grown, only what it lacked.
  if (payload.size() < buffered) payload.resize(buffered);
  if (buffered > 0) std::memcpy(payload.data(), inbox.data() + inboxStart, buffered);
  inboxStart += buffered;
  std::size_t have = buffered;
  while (have < header.size) {
    const std::size_t piece = std::min<std::size_t>(header.size - have, kPiece);
    if (payload.size() < have + piece) payload.resize(have + piece);
    const std::size_t got = receive(payload.data() + have, piece, true);
    if (got == 0) return Read::Ended;
    have += got;
  }
  payload.resize(header.size);
  return Read::Frame;
}

HRESULT Connection::call(FrameKind kind, DWORD object, DWORD slot, Writer& request, Reader& reply) {
  if (request.size() > kMaxFrame) return E_INVALIDARG;
  Pending waiting;
  FrameHeader header{};
  header.size = static_cast<std::uint32_t>(request.size());
  header.kind = static_cast<std::uint8_t>(kind);
  header.object = object;
  header.code = static_cast<std::int32_t>(slot);
  std::unique_lock guard(lock);
  if (ended) return failure;
  header.callId = nextCallId++;
  if (nextCallId == 0) nextCallId = 1;
  pending.emplace_back(header.callId, &waiting);
  guard.unlock();
  send(header, request);
  guard.lock();
  while (!waiting.complete) {
    if (!reading && !ended) {
      Work unused;
      readTurn(guard, false, unused);
      continue;
    }
    turnWaiters.push_back(&waiting);
    waiting.wake.wait(guard);
    turnWaiters.erase(std::find(turnWaiters.begin(), turnWaiters.end(), &waiting));
  }
  auto mine = std::find_if(pending.begin(), pending.end(), [&](const auto& entry) { return entry.second == &waiting; });
  *mine = pending.back();
  pending.pop_back();
  // A turn handed to us while our reply came goes on to the next.
  if (!reading) passTurn();
  guard.unlock();
  reply = Reader(std::move(waiting.reply));
  return waiting.hr;
}

void Connection::sendRelease(DWORD object, LONG count) {
  FrameHeader header{};
  header.kind = static_cast<std::uint8_t>(FrameKind::Release);
  header.object = object;
  header.code = count;
  send(header, Writer{});
}

// Under `lock`: wakes one that may read next, callers first (they read
// their own replies without a hand-over).
void Connection::passTurn() {
  if (passTurnLater()) workerWake.notify_one();
}

// Under `lock`: as passTurn, but a waiting worker is not woken here: true
// when the caller owes it the wake once it has let go of `lock` (woken
// under the lock, it would only block on the lock at once and be woken a
// second time by the unlock).
bool Connection::passTurnLater() {
  if (ended) return false;
  if (!turnWaiters.empty()) {
    turnWaiters.front()->wake.notify_one();
    return false;
  }
  if (watching) {
    // The watcher hears what comes; frames read ahead are no news to the
    // socket, and waking another worker for nothing would cost the caller.
    if (inboxEnd != inboxStart) wakeWatcher();
    return false;
  }
  return workersWaiting > 0;
}

// Under `lock`.
bool Connection::spawnWorker() {
  if (workers.size() >= kMaxWorkers) return false;
  if (!reserveWorker(kWorkerMemory, workers.empty())) return false;
  try {
    if (threadStartFailures.load() > 0 && threadStartFailures.fetch_sub(1) > 0)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    workers.emplace_back([this] { workerLoop(); });
    return true;
  } catch (const std::exception&) {
    // No thread now (std::system_error, or no memory for one): the calls
    // wait for the workers there are, or are answered with the failure.
    unreserveWorker(kWorkerMemory);
    return false;
  }
}

// A call answered with a failure, without being run.
void Connection::answer(const FrameHeader& call, HRESULT hr) {
  FrameHeader reply{};
  reply.kind = static_cast<std::uint8_t>(FrameKind::Reply);
  reply.callId = call.callId;
  reply.code = hr;
  send(reply, Writer{});
}

// Under `lock`: every waiting call fails, every thread hears of it.
void Connection::end(HRESULT hr) {
  if (ended) return;
  ended = true;
  broken.store(true);
  failure = hr;
  ::shutdown(fd, SHUT_RDWR);
  for (auto& [id, waiting] : pending) {
    if (waiting->complete) continue;
    waiting->complete = true;
    waiting->hr = hr;
    waiting->reply.clear();
    waiting->wake.notify_one();
  }
  workerWake.notify_all();
  queueRoom.notify_all();
  // A reader waiting for its share of the budget gives up.
  { std::lock_guard guard(budget().lock); }
  budget().freed.notify_all();
}

bool Connection::readTurn(std::unique_lock<std::mutex>& guard, bool worker, Work& mine, bool* wakeOwed) {
  reading = true;
  guard.unlock();
  FrameHeader header{};
  std::vector<BYTE> payload;
  Share share;
  const Read read = readFrame(header, payload, share);
  bool ok = read != Read::Ended;
  const HRESULT refused = read == Read::Refused ? E_OUTOFMEMORY : S_OK;
  const auto kind = static_cast<FrameKind>(header.kind);
  if (ok && kind == FrameKind::Release) {
    IUnknown* dropped = nullptr;
    {
      std::lock_guard exportGuard(exportLock);
      auto found = exports.find(header.object);
      if (found != exports.end() && header.code > 0) {
        found->second.references -= header.code;
        if (found->second.references <= 0) {
          dropped = found->second.object;
          exports.erase(found);
        }
      }
    }
    if (dropped) dropped->Release();
  }
  guard.lock();
  reading = false;
  bool served = false;
  HRESULT endCode = kChannelFailure;
  if (ok && kind == FrameKind::Reply) {
    // A reply to no call of ours is the server's refusal of the whole
    // connection (call id 0) or garbage: either ends the connection.
    auto found =
        std::find_if(pending.begin(), pending.end(), [&](const auto& entry) { return entry.first == header.callId; });
    if (found == pending.end()) {
      if (header.callId == 0 && FAILED(header.code)) endCode = header.code;
      ok = false;
    } else {
      Pending* waiting = found->second;
      waiting->complete = true;
      waiting->hr = FAILED(refused) ? refused : header.code;
      waiting->reply = std::move(payload);
      waiting->share = std::move(share);
      waiting->wake.notify_one();
    }
  } else if (ok && (kind == FrameKind::Call || (kind == FrameKind::Activate && activator))) {
    if (worker) {
      mine = {header, std::move(payload), std::move(share), refused};
      served = true;
      // Somebody must read while this call is served: without another
      // worker, reading waits until this call is done.
      if (turnWaiters.empty() && workersWaiting == 0) spawnWorker();
    } else {
      // Calls beyond the workers' reach wait in a bounded queue: the
      // reader waits for room rather than store a peer's flood.
      queueRoom.wait(guard, [&] { return ended || work.size() < kMaxQueued; });
      if (!ended) {
        work.push_back({header, std::move(payload), std::move(share), refused});
        if (workersWaiting > 0) {
          workerWake.notify_one();
        } else if (watching) {
          wakeWatcher();
        } else if (!spawnWorker() && workers.empty()) {
          // Nobody will ever take it: it is answered now.
          Work dropped = std::move(work.back());
          work.pop_back();
          guard.unlock();
          answer(dropped.header, E_OUTOFMEMORY);
          guard.lock();
        }
      }
    }
  } else if (ok && kind != FrameKind::Release) {
    ok = false;
  }
  if (!ok) {
    share.release();
    end(endCode);
    guard.unlock();
    rundown();
    finished.store(true);
    tellLost();
    if (activator) activator->ended(*this);
    guard.lock();
    return false;
  }
  if (served && wakeOwed) {
    *wakeOwed = passTurnLater();
  } else {
    passTurn();
  }
  return served;
}

void Connection::workerLoop() {
  ownThread = this;
  // The worker's share, its kept buffer's with it, goes back as it ends,
  // after `lock` was let go.
  struct WorkerShare {
    Connection* owner;
    ~WorkerShare() {
      owner->unreserveWorker(kWorkerMemory + spareHeld);
      spareHeld = 0;
    }
  } workerShare{this};
  std::unique_lock guard(lock);
  for (;;) {
    if (!work.empty()) {
      Work item = std::move(work.front());
      work.pop_front();
      queueRoom.notify_one();
      guard.unlock();
      serve(item);
      guard.lock();
      continue;
    }
    if (ended) return;
    if (!reading && turnWaiters.empty() && !watching && watchWorthy()) {
      // Read only once something came: meanwhile the turn stays free for
      // this process's callers, who read their own replies.
      if (!watch(guard)) continue;
      if (!work.empty() || ended) continue;
    }
    if (!reading && turnWaiters.empty() && !watching) {
      Work item;
      bool wakeOwed = false;
      if (readTurn(guard, true, item, &wakeOwed)) {
        // A standby that looks again by itself soon takes the free turn
        // if this call is slow; a quick call is served without waking it,
        // and this worker reads on.
        if (activator) lastCall = std::chrono::steady_clock::now();
        if (standbyLooking && inboxEnd == inboxStart) wakeOwed = false;
        guard.unlock();
        // A spare wake is harmless: a worker looks again and waits.
        if (wakeOwed) workerWake.notify_one();
        serve(item);
        guard.lock();
      }
      continue;
    }
    ++workersWaiting;
    if (activator && !standbyLooking && std::chrono::steady_clock::now() - lastCall < kBusyFor) {
      standbyLooking = true;
      // The turn is taken from a call's own worker only once the call read
      // last has run kStandbyLook: a quicker call's worker comes back to
      // read on, its thread and caches warm, and is left to it.
      auto until = std::chrono::steady_clock::now() + kStandbyLook;
      while (workerWake.wait_until(guard, until) == std::cv_status::timeout && !ended) {
        const auto now = std::chrono::steady_clock::now();
        const auto due = lastCall + kStandbyLook;
        if ((!reading && now >= due) || now - lastCall >= kBusyFor) break;
        until = reading ? now + kStandbyLook : due;
      }
      standbyLooking = false;
    } else {
      workerWake.wait(guard);
    }
    --workersWaiting;
  }
}

// Under `lock`.
bool Connection::watchWorthy() {
  if (activator || inboxEnd != inboxStart) return false;
  if (watchWake < 0) watchWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return watchWake >= 0;
}

bool Connection::watch(std::unique_lock<std::mutex>& guard) {
  watching = true;
  guard.unlock();
  bool socket = true;
  for (;;) {
    pollfd ready[2] = {{fd, POLLIN, 0}, {watchWake, POLLIN, 0}};
    if (::poll(ready, 2, -1) < 0) {
      if (errno == EINTR) continue;
      // A failed poll leaves the socket to a read, which tells what it is.
      break;
    }
    if (ready[1].revents & POLLIN) {
      std::uint64_t count = 0;
      (void)!::read(watchWake, &count, sizeof count);
      socket = ready[0].revents != 0;
      break;
    }
    // Most often a caller's reply, taken by the caller by now: watching
    // goes on without a look at `lock`, which the caller may want.
    pollfd still{fd, POLLIN, 0};
    if (::poll(&still, 1, 0) != 0) break;
  }
  guard.lock();
  watching = false;
  return socket;
}

// Under `lock`.
void Connection::wakeWatcher() {
  if (!watching) return;
  const std::uint64_t one = 1;
  (void)!::write(watchWake, &one, sizeof one);
}

void Connection::serve(Work& item) {
  FrameHeader reply{};
  reply.kind = static_cast<std::uint8_t>(FrameKind::Reply);
  reply.callId = item.header.callId;
  Writer out;
  Served call{&item.share, kCallAllowance};
  served = &call;
  // The edge of every call: whatever a stub or object throws (a buffer
  // sized by the peer, a thread or text it could not make) fails this call
  // alone, answered as COM answers a server fault, and the connection goes
  // on serving.
  try {
    if (FAILED(item.refused)) {
      reply.code = item.refused;
    } else if (static_cast<FrameKind>(item.header.kind) == FrameKind::Activate) {
      Reader in(std::move(item.payload));
      CLSID clsid{};
      IID iid{};
      in.get(&clsid, sizeof clsid);
      in.get(&iid, sizeof iid);
      HRESULT hr = RPC_X_BAD_STUB_DATA;
      if (!in.isBad()) {
        IUnknown* object = nullptr;
        hr = activator->activate(clsid, iid, &object);
        if (SUCCEEDED(hr)) {
          hr = marshalInterface(*this, out, object, iid);
          object->Release();
        }
      }
      reply.code = hr;
    } else {
      serveCall(item, reply, out);
    }
  } catch (const CallMemoryRefused& refused) {
    reply.code = refused.hr;
    out = Writer{};
  } catch (const std::bad_alloc&) {
    reply.code = E_OUTOFMEMORY;
    out = Writer{};
  } catch (...) {
    reply.code = RPC_E_SERVERFAULT;
    out = Writer{};
  }
  served = nullptr;
  // The request's bytes are gone by now: their part of the share, and the
  // allowance the call did not use, go back before the caller hears the
  // answer; what the call made goes back once its answer has been sent.
  item.payload = {};
  item.share.shrink(item.header.size + call.allowance);
  reply.size = static_cast<std::uint32_t>(out.size());
  send(reply, out);
  out = Writer{};
  item.share.release();
}

void Connection::serveCall(Work& item, FrameHeader& reply, Writer& out) {
  IUnknown* object = nullptr;
  InterfaceMarshaller* marshaller = nullptr;
  {
    std::lock_guard guard(exportLock);
    auto found = exports.find(item.header.object);
    if (found != exports.end()) {
      object = found->second.object;
      marshaller = found->second.marshaller;
      object->AddRef();
    }
  }
  if (!object) {
    reply.code = RPC_E_DISCONNECTED;
    return;
  }
  // Held by a guard: a throwing stub still gives the object back.
  std::unique_ptr<IUnknown, void (*)(IUnknown*)> held(object, [](IUnknown* o) { o->Release(); });
  Reader in(std::move(item.payload));
  reply.code = marshaller->invoke(object, static_cast<DWORD>(item.header.code), *this, in, out);
  keepSpare(in.bytes());
}

HRESULT Connection::exportObject(IUnknown* object, REFIID iid, DWORD& id) {
  InterfaceMarshaller* marshaller = marshallerFor(iid);
  if (!marshaller) return E_NOINTERFACE;
  IUnknown* identity = nullptr;
  if (FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) || !identity)
    return E_NOINTERFACE;
  IUnknown* typed = nullptr;
  if (FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&typed))) || !typed) {
    identity->Release();
    return E_NOINTERFACE;
  }
  IUnknown* extra = nullptr;
  {
    std::lock_guard guard(exportLock);
    if (broken.load()) {
      extra = typed;
      id = 0;
    } else {
      for (auto& [key, entry] : exports) {
        if (entry.identity == identity && entry.iid == iid) {
          ++entry.references;
          id = key;
          extra = typed;
          break;
        }
      }
      if (!extra) {
        id = nextExportId++;
        exports[id] = Export{typed, identity, iid, marshaller, 1};
      }
    }
  }
  // The identity is only compared, never called, while the export lives.
  identity->Release();
  if (extra) extra->Release();
  if (id != 0 && !activator) {
    // Someone must hear the server's calls on it between our own calls.
    std::lock_guard guard(lock);
    if (workers.empty() && !ended) (void)spawnWorker();
  }
  return id == 0 ? kChannelFailure : S_OK;
}

HRESULT Connection::importObject(DWORD id, REFIID iid, IUnknown** proxy) {
  *proxy = nullptr;
  InterfaceMarshaller* marshaller = marshallerFor(iid);
  if (!marshaller) {
    sendRelease(id, 1);
    return E_NOINTERFACE;
  }
  auto* remote = new RemoteObject(shared_from_this(), id, iid);
  *proxy = marshaller->createProxy(remote);
  return S_OK;
}

void Connection::remoteGone(RemoteObject* remote) {
  sendRelease(remote->id(), 1);
  // A client's connection lives while its proxies do; the server's
  // connections live while their clients do.
  if (--liveRemotes == 0 && !activator) close();
}

void Connection::rundown() {
  std::map<DWORD, Export> held;
  {
    std::lock_guard guard(exportLock);
    held.swap(exports);
  }
  for (auto& [id, entry] : held) entry.object->Release();
}

bool Connection::whenLost(std::function<void()> lost) {
  std::lock_guard guard(lock);
  if (ended) return false;
  lostListeners.push_back(std::move(lost));
  return true;
}

void Connection::tellLost() {
  std::vector<std::function<void()>> listeners;
  {
    std::lock_guard guard(lock);
    listeners.swap(lostListeners);
  }
  if (closing.load()) return;
  for (auto& listener : listeners) listener();
}

void Connection::close() {
  closing.store(true);
  ::shutdown(fd, SHUT_RDWR);
  if (isOwnThread()) {
    // Joined by the reaper, which holds the connection meanwhile.
    reap(shared_from_this());
    return;
  }
  std::lock_guard guard(joinLock);
  joinThreads();
}

void Connection::joinThreads() {
  {
    std::lock_guard guard(lock);
    end(kChannelFailure);
  }
  // Workers end once their calls are served; none starts after the end.
  for (std::size_t i = 0;; ++i) {
    std::thread worker;
    {
      std::lock_guard guard(lock);
      if (i >= workers.size()) break;
      worker = std::move(workers[i]);
    }
    if (worker.joinable()) worker.join();
  }
  // Nobody may have been reading when the end came.
  if (!finished.load()) {
    rundown();
    finished.store(true);
  }
}

RemoteObject::RemoteObject(std::shared_ptr<Connection> connection, DWORD id, const IID& iid)
    : owner(std::move(connection)), objectId(id), interfaceId(iid) {
  ++owner->liveRemotes;
}

// {6E0A3C61-9B1F-4E0E-9A8C-3D7C51A0F001}: private to this layer.
const IID IID_IRemoteObject = {0x6E0A3C61, 0x9B1F, 0x4E0E, {0x9A, 0x8C, 0x3D, 0x7C, 0x51, 0xA0, 0xF0, 0x01}};

HRESULT proxyQueryInterface(IUnknown* self, RemoteObject* remote, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid == IID_IRemoteObject) {
    *object = remote;
    return S_OK;
  }
  if (riid == IID_IUnknown || riid == remote->iid()) {
    self->AddRef();
    *object = self;
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT invokeRemote(RemoteObject& remote, DWORD slot, Writer& request, Reader& reply) {
  return remote.connection().call(FrameKind::Call, remote.id(), slot, request, reply);
}

Connection& connectionOf(RemoteObject& remote) { return remote.connection(); }

void releaseRemote(RemoteObject* remote) {
  if (!remote) return;
  std::shared_ptr<Connection> connection = remote->shared();
  connection->remoteGone(remote);
  delete remote;
}

HRESULT marshalInterface(Connection& connection, Writer& writer, IUnknown* object, REFIID iid) {
  if (!object) {
    writer.putByte(0);
    return S_OK;
  }
  DWORD id = 0;
  const HRESULT hr = connection.exportObject(object, iid, id);
  if (FAILED(hr)) return hr;
  writer.putByte(1);
  writer.putLong(static_cast<LONG>(id));
  return S_OK;
}

HRESULT unmarshalInterface(Connection& connection, Reader& reader, REFIID iid, IUnknown** object) {
  *object = nullptr;
  if (reader.getByte() == 0) return S_OK;
  const auto id = static_cast<DWORD>(reader.getLong());
  if (reader.isBad()) return RPC_X_BAD_STUB_DATA;
  return connection.importObject(id, iid, object);
}

}  // namespace platform::com
