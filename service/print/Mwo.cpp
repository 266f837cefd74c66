#include "service/print/Mwo.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/Thread.h"
#include "export/Common/Win32Exception.h"
#include "platform/base/base.h"
#include "service/model/frame/Printer.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/settings/ServiceSettings.h"
#include "service/model/tasks/ThreadRunnable.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

// The least time a caller is given per buffer between the marks: the
// measured write time of a fast device is 0 ms.
constexpr DWORD kLeastWaitPerBufferMs = 10;

std::atomic<DWORD> highWaterMark{10};
std::atomic<DWORD> lowWaterMark{5};

std::chrono::milliseconds ms(DWORD milliseconds) { return std::chrono::milliseconds(milliseconds); }

// A written buffer larger than this is not kept as a spare: the writer's
// copies keep their storage when refilled (Data::assign), so that the pieces
// of a job do not each cost an allocation and fresh pages, but one huge
// piece should not pin its memory for the rest of the job.
constexpr std::size_t kLargestSpare = 1024 * 1024;

// Spare buffers outlive the writer that filled them, for the next job of any
// printer: a job's first buffers would otherwise come from fresh pages (the
// allocator hands freed memory back to the system, and the printer object
// with its writer lives from open to close), and faulting them in costs the
// caller more than the device's writing of them. Bounded, so that the
// process keeps about one queue's worth between jobs. Its lock is taken
// under a writer's lock, never the other way round; it is reached from
// print and stop only, never from a destructor.
class SparePool {
 public:
  static constexpr std::size_t kMaximumBytes = 2 * 1024 * 1024;

  std::unique_ptr<Data> take() {
    std::lock_guard<std::mutex> guard(lock);
    if (buffers.empty()) return nullptr;
    std::unique_ptr<Data> buffer = std::move(buffers.back());
    buffers.pop_back();
    bytes -= buffer->capacity();
    return buffer;
  }

  // Keeps what fits; the rest is freed.
  void give(std::vector<std::unique_ptr<Data>>& spares) {
    std::lock_guard<std::mutex> guard(lock);
    for (std::unique_ptr<Data>& buffer : spares) {
      if (!buffer || bytes + buffer->capacity() > kMaximumBytes) continue;
      bytes += buffer->capacity();
      buffers.push_back(std::move(buffer));
    }
    spares.clear();
  }

  std::size_t size() {
    std::lock_guard<std::mutex> guard(lock);
    return bytes;
  }

 private:
  std::mutex lock;
  std::vector<std::unique_ptr<Data>> buffers;
  std::size_t bytes = 0;
};

SparePool& sparePool() {
  static SparePool pool;
  return pool;
}

}  // namespace

Mwo::Mwo() {
  DWORD high = highWaterMark.load();
  DWORD low = lowWaterMark.load();
  const bool haveHigh = service_settings::readLong("MwoBufferHwm", high, high);
  const bool haveLow = service_settings::readLong("MwoBufferLwm", low, low);
  if (haveHigh && haveLow && high > low && high > 0) {
    highWaterMark.store(high);
    lowWaterMark.store(low);
  }
}

Mwo::~Mwo() { shutdown(); }

void Mwo::getWaterMarks(DWORD& high, DWORD& low) {
  high = highWaterMark.load();
  low = lowWaterMark.load();
}

void Mwo::setLimits(int attempts, DWORD pauseMs, DWORD stallMs) {
  std::lock_guard<std::mutex> guard(mutex);
  maxAttempts = attempts > 0 ? attempts : 1;
  retryPauseMs = pauseMs;
  stallTimeoutMs = stallMs;
}

bool Mwo::waitIdle(DWORD milliseconds) {
  std::unique_lock<std::mutex> guard(mutex);
  return progress.wait_for(guard, ms(milliseconds), [&] { return buffers.empty() && !writing; });
}

bool Mwo::isRunning() {
  std::lock_guard<std::mutex> guard(mutex);
  return running;
}

int Mwo::getQueueSize() {
  std::lock_guard<std::mutex> guard(mutex);
  return static_cast<int>(buffers.size());
}

int Mwo::getRoomWaiters() {
  std::lock_guard<std::mutex> guard(mutex);
  return fullWaiters;
}

DWORD Mwo::getHandle() { return printer ? printer->getHandle() : 0; }

DWORD Mwo::waitTime() const {
  const DWORD high = highWaterMark.load();
  const DWORD low = lowWaterMark.load();
  const DWORD perBuffer = std::max(lastWriteMs, kLeastWaitPerBufferMs);
  const unsigned long long wait = static_cast<unsigned long long>(high > low ? high - low : 1) * perBuffer;
  return static_cast<DWORD>(std::min<unsigned long long>(wait, kMaximumWaitMs));
}

DWORD Mwo::reportLostData(Data& data) {
  if (failure == 0 || failureReported) return 0;
  // Data queued earlier did not reach the device: the caller hears of it
  // now rather than at the end of the job only.
  failureReported = true;
  data.setTransferred(0);
  if (serviceLogEnabled(logChannelServer, 8)) {
    serviceLog(logChannelServer, 8,
               "Mwo::print() handle=" + std::to_string(getHandle()) + " queued data was lost, rc=" +
                   std::to_string(failure));
  }
  return failure;
}

void Mwo::recordFailure(DWORD code) {
  if (failure == 0) {
    failure = code;
    failureReported = false;
  }
}

std::size_t Mwo::getPooledBytes() { return sparePool().size(); }

std::unique_ptr<Data> Mwo::takeBuffer() {
  if (spares.empty()) {
    if (std::unique_ptr<Data> pooled = sparePool().take()) return pooled;
    return std::make_unique<Data>();
  }
  std::unique_ptr<Data> spare = std::move(spares.back());
  spares.pop_back();
  return spare;
}

void Mwo::recycle(std::unique_ptr<Data> buffer) {
  if (!buffer || spares.size() > highWaterMark.load()) return;
  if (buffer->capacity() > kLargestSpare) return;
  spares.push_back(std::move(buffer));
}

bool Mwo::startThread() {
  stopRequested = false;
  try {
    runnable = std::make_unique<MethodRunnable<Mwo>>(this, &Mwo::write);
    thread = std::make_unique<Thread>(runnable.get());
    thread->start();
    running = true;
  } catch (const Win32Exception&) {
    thread.reset();
    runnable.reset();
    running = false;
  }
  return running;
}

bool Mwo::reapStoppedThread(std::unique_lock<std::mutex>& guard, DWORD milliseconds) {
  Thread* ending = thread.get();
  if (!ending) {
    running = false;
    return true;
  }
  guard.unlock();
  const bool ended = ending->wait(milliseconds);
  guard.lock();
  if (!ended || thread.get() != ending) return ended;
  thread.reset();
  runnable.reset();
  running = false;
  stopRequested = false;
  purgeMode = false;
  return true;
}

DWORD Mwo::print(Data& data) {
  std::unique_lock<std::mutex> guard(mutex);
  if (directNextWrite) {
    directNextWrite = false;
    guard.unlock();
    return printer->writePrintData(data);
  }
  if (const DWORD lost = reportLostData(data)) return lost;
  if (running && stopRequested && !reapStoppedThread(guard, stallTimeoutMs)) {
    // The writer of an earlier job is still inside a write that never ended.
    data.setTransferred(0);
    return ERROR_TIMEOUT;
  }
  if (!running && !startThread()) {
    guard.unlock();
    serviceLog(logChannelServer, 8, "Mwo::print() thread is not running");
    return printer->writePrintData(data);
  }
  const DWORD high = highWaterMark.load();
  if (buffers.size() > high) {
    ++fullWaiters;
    progress.wait_for(guard, ms(waitTime()), [&] { return buffers.size() <= high; });
    --fullWaiters;
    // The device may have failed meanwhile (and the queue gone with it): the
    // caller hears of it, as a caller coming now would.
    if (const DWORD lost = reportLostData(data)) return lost;
    if (buffers.size() > high) {
      data.setTransferred(0);
      if (serviceLogEnabled(logChannelServer, 8))
        serviceLog(logChannelServer, 8, "Mwo::print() buffers are full, buffers=" + std::to_string(buffers.size()));
      return ERROR_INSUFFICIENT_BUFFER;
    }
  }
  std::unique_ptr<Data> copy = takeBuffer();
  guard.unlock();
  copy->assign(data);
  guard.lock();
  // The device may have failed while the copy was made: these data would
  // follow the lost ones (on a channel opened again, after a hole), so the
  // caller is told of the failure instead.
  if (const DWORD lost = reportLostData(data)) {
    recycle(std::move(copy));
    return lost;
  }
  buffers.push_back(std::move(copy));
  const std::size_t size = buffers.size();
  if (writerIdle && size <= high) {
    // The queue was empty, so there is no room to wait for. The writer is
    // woken once the lock is let go: woken under it, it would block on it at
    // once and be woken a second time by the unlock.
    writerIdle = false;
    guard.unlock();
    wake.notify_one();
    data.setTransferred(data.size());
    return 0;
  }
  wake.notify_one();
  if (size > high) {
    const DWORD wait = waitTime();
    if (serviceLogEnabled(logChannelServer, 8)) {
      serviceLog(logChannelServer, 8,
                 "Mwo::print() wait(mS)=" + std::to_string(wait) + " queueSize=" + std::to_string(size));
    }
    // Held back until the writer is down to the low-water mark.
    const DWORD low = lowWaterMark.load();
    progress.wait_for(guard, ms(wait), [&] { return buffers.size() <= low; });
  }
  data.setTransferred(data.size());
  return 0;
}

DWORD Mwo::write() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "Mwo::write()", 2, true);
  std::unique_lock<std::mutex> guard(mutex);
  int attempts = 0;
  for (;;) {
    if (buffers.empty() && !stopRequested) {
      writerIdle = true;
      wake.wait(guard, [&] { return !buffers.empty() || stopRequested; });
      writerIdle = false;
    }
    if (buffers.empty()) break;
    if (purgeMode) {
      recycle(std::move(buffers.front()));
      buffers.pop_front();
      attempts = 0;
      ++attemptsMade;
      progress.notify_all();
      serviceLog(logChannelServer, 8, "Mwo::write() purged a buffer");
      continue;
    }
    Data* head = buffers.front().get();
    writing = true;
    guard.unlock();

    head->setErrorCode(0);
    head->setTransferred(0);
    const int before = head->size();
    const DWORD started = GetTickCount();
    const DWORD result = printer->writePrintData(*head);
    const DWORD elapsed = GetTickCount() - started;
    // The print connection has consumed what went out (its transferred
    // count says the same); what it left is written in the next pass.
    const int sent = std::max(before - head->size(), 0);

    guard.lock();
    writing = false;
    ++attemptsMade;
    const bool done = head->size() == 0;
    if (done) {
      recycle(std::move(buffers.front()));
      buffers.pop_front();
    }
    if (result == 0 && (sent > 0 || done)) {
      lastWriteMs = elapsed;
      attempts = 0;
      // Only who can go on is woken: a held caller once the queue is down
      // to the low mark, a caller refused room once it is down to the high
      // mark, stop() at every step, waitIdle() at the empty queue. A caller
      // woken early would only wait again, and every wake costs this thread
      // the processor for a while. The wake is given outside the lock, so
      // that the woken thread does not block on it at once.
      const std::size_t left = buffers.size();
      if (left <= lowWaterMark.load() || (left == highWaterMark.load() && fullWaiters > 0) || stopWaiters > 0) {
        guard.unlock();
        progress.notify_all();
        guard.lock();
      }
      continue;
    }
    ++attempts;
    if (serviceLogEnabled(logChannelServer, 8)) {
      serviceLog(
          logChannelServer, 8,
          std::string("Mwo::writeData() Printer::writePrintData() failed") + " errorCode=" + std::to_string(result));
    }
    // A device that went away has lost the job with it: nothing is retried.
    if (attempts >= maxAttempts || Printer::isDeviceGone(result)) {
      // The device keeps refusing: what follows the lost data is of no use
      // to it either. The failure is answered by the next print and by stop.
      // A write that reports success but takes no byte is a write fault.
      recordFailure(result != 0 ? result : ERROR_WRITE_FAULT);
      serviceLog(logChannelServer, 1,
                 "Mwo::write() handle=" + std::to_string(getHandle()) + " gave up after " + std::to_string(attempts) +
                     " attempts, rc=" + std::to_string(result) + ", buffers dropped=" + std::to_string(buffers.size()));
      buffers.clear();
      attempts = 0;
      progress.notify_all();
      continue;
    }
    progress.notify_all();
    if (!done) wake.wait_for(guard, ms(retryPauseMs), [&] { return purgeMode; });
  }
  return 0;
}

DWORD Mwo::stop() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "Mwo::stop() handle=" + std::to_string(getHandle()), 2, true);
  std::unique_lock<std::mutex> guard(mutex);
  if (trace.isEnabled()) trace.log(" list size=" + std::to_string(buffers.size()));
  if (running) {
    wake.notify_all();
    std::uint64_t seen = attemptsMade;
    ++stopWaiters;
    while (!(buffers.empty() && !writing)) {
      const bool moved = progress.wait_for(guard, ms(stallTimeoutMs),
                                           [&] { return (buffers.empty() && !writing) || attemptsMade != seen; });
      if (!moved) {
        serviceLog(logChannelServer, 1,
                   "Mwo::stop() handle=" + std::to_string(getHandle()) + " no write came back within " +
                       std::to_string(stallTimeoutMs) + " ms; " + std::to_string(buffers.size()) +
                       " queued buffers dropped");
        recordFailure(ERROR_TIMEOUT);
        purgeMode = true;
        wake.notify_all();
        break;
      }
      seen = attemptsMade;
    }
    --stopWaiters;
    stopRequested = true;
    wake.notify_all();
    if (!reapStoppedThread(guard, stallTimeoutMs)) {
      serviceLog(logChannelServer, 1,
                 "Mwo::stop() handle=" + std::to_string(getHandle()) + " the writer thread has not ended");
      recordFailure(ERROR_TIMEOUT);
    }
  }
  const DWORD result = failure;
  failure = 0;
  failureReported = false;
  if (!running) purgeMode = false;
  // Between jobs the writer holds no memory; the process keeps a bounded
  // pool for the next job.
  if (!running) sparePool().give(spares);
  trace.setResult(result);
  return result;
}

DWORD Mwo::purge() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "Mwo::purge()", 2, true);
  {
    std::lock_guard<std::mutex> guard(mutex);
    purgeMode = true;
  }
  wake.notify_all();
  trace.setResult(0);
  return 0;
}

void Mwo::shutdown() {
  std::unique_lock<std::mutex> guard(mutex);
  purgeMode = true;
  stopRequested = true;
  wake.notify_all();
  Thread* ending = thread.get();
  if (!ending) return;
  guard.unlock();
  // The writer leaves at its next look at the queue; a write in progress
  // ends with the transport's own time limit.
  ending->wait(INFINITE);
  guard.lock();
  thread.reset();
  runnable.reset();
  running = false;
  buffers.clear();
}
