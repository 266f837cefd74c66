// The print writer of a Cpd printer: takes job data off the caller's
// thread. print() copies the buffer into a queue and returns; a writer
// thread hands the queued buffers, oldest first, to the printer's
// writePrintData. The very first buffer of the object is written at once on
// the caller's thread. Above the high-water mark of queued buffers the
// caller is held back until the writer has made room, and refused (122,
// nothing accepted) when no room comes in time. The printer calls stop() at
// the end of each job (the queue is delivered, the thread ends) and its
// cancelled state calls purge() (queued data is dropped).
//
// What was written is told by the printer's print connection alone: it
// consumes from the buffer the bytes that went to the device. The writer
// never consumes; a buffer the device took in part stays at the head and
// its unread rest goes in the next pass.
//
// Nothing queued is lost silently: a buffer the device keeps refusing is
// retried a bounded number of times, and not at all once the device is
// gone (Printer::isDeviceGone); then it and the rest of the queue are
// dropped and the failure is answered by the next print() and by stop(), so
// that the job cannot end as a success. A print() whose data were being
// queued when the failure came is that next one: its data would follow the
// lost ones, and are refused. stop() gives up waiting when the
// writer has made no progress for the stall time (the failure is then
// 1460), instead of waiting for ever.
//
// Water marks (process-wide, defaults 10 and 5 buffers): the settings
// "MwoBufferHwm" and "MwoBufferLwm", read at every construction and taken
// only as a pair with high > low and high > 0.
#pragma once

#include "platform/base/base.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class Data;
class Printer;
class Thread;
template <class Object>
class MethodRunnable;

class Mwo {
 public:
  static constexpr int kDefaultMaxAttempts = 10;
  static constexpr DWORD kDefaultRetryPauseMs = 1000;
  static constexpr DWORD kDefaultStallTimeoutMs = 60000;
  // The longest the caller is held back per call.
  static constexpr DWORD kMaximumWaitMs = 5000;

  Mwo();
  // Ends the writer thread; what is still queued is dropped.
  ~Mwo();
  Mwo(const Mwo&) = delete;
  Mwo& operator=(const Mwo&) = delete;

  // The printer whose writePrintData takes the data (set once, before use).
  void setPrinter(Printer* target) { printer = target; }

  // 0 queued (transferred count = size), 122 queue full (transferred 0),
  // the failure of an earlier queued buffer (transferred 0), or the
  // printer's result of a synchronous write.
  DWORD print(Data& data);
  // Delivers the queue and ends the thread; 0, or the first failure of the
  // job's queued writes (which is then forgotten).
  DWORD stop();
  // Queued and later buffers are dropped until the next stop: 0.
  DWORD purge();
  // The writer thread's body: 0.
  DWORD write();
  // Ends the writer thread at once, dropping the queue (the owner's
  // destruction).
  void shutdown();

  // Retry and stall limits (the defaults above).
  void setLimits(int maxAttempts, DWORD retryPauseMs, DWORD stallTimeoutMs);
  static void getWaterMarks(DWORD& high, DWORD& low);
  // True when the queue is empty and no write is in progress within the
  // time.
  bool waitIdle(DWORD milliseconds);
  bool isRunning();
  int getQueueSize();
  // Callers waiting for room in a full queue.
  int getRoomWaiters();
  // The capacity of the spare buffers the process keeps between jobs for
  // its writers (at most 2 MiB).
  static std::size_t getPooledBytes();

 private:
  // How long a caller is held back: the device's last write time for each
  // buffer between the marks (at least 10 ms each), at most kMaximumWaitMs.
  DWORD waitTime() const;
  bool startThread();
  // Ends a thread left by a stop that timed out, once it has ended (the
  // lock is held).
  bool reapStoppedThread(std::unique_lock<std::mutex>& guard, DWORD milliseconds);
  void recordFailure(DWORD code);
  // The job's failure, once, to the caller whose data is then refused
  // (transferred 0); 0 when there is none to tell (the lock is held).
  DWORD reportLostData(Data& data);
  DWORD getHandle();

  // A buffer to fill with the caller's bytes: a spare one when there is.
  std::unique_ptr<Data> takeBuffer();
  // A written buffer goes back to the spares (the lock is held).
  void recycle(std::unique_ptr<Data> buffer);

  Printer* printer = nullptr;
  std::deque<std::unique_ptr<Data>> buffers;
  // Written buffers kept for reuse, so that a job's pieces are copied into
  // memory that is already there; at the end of a job they go to the
  // process's bounded pool, from which the next job's first buffers come.
  std::vector<std::unique_ptr<Data>> spares;
  std::mutex mutex;
  // The writer waits on wake (data, stop, purge); callers and stop wait on
  // progress (a buffer taken or an attempt made).
  std::condition_variable wake;
  std::condition_variable progress;
  bool purgeMode = false;
  bool stopRequested = false;
  // stop() watches every attempt of the writer.
  int stopWaiters = 0;
  // Callers waiting for the queue to come down to the high-water mark.
  int fullWaiters = 0;
  bool running = false;
  bool writing = false;
  // The writer waits on `wake` for data: only then does print() wake it,
  // and after letting go of the lock.
  bool writerIdle = false;
  bool directNextWrite = true;
  DWORD lastWriteMs = 1000;
  std::uint64_t attemptsMade = 0;
  DWORD failure = 0;
  bool failureReported = false;
  int maxAttempts = kDefaultMaxAttempts;
  DWORD retryPauseMs = kDefaultRetryPauseMs;
  DWORD stallTimeoutMs = kDefaultStallTimeoutMs;
  std::unique_ptr<MethodRunnable<Mwo>> runnable;
  std::unique_ptr<Thread> thread;
};
