// Client-side print buffering: the data of a print job are collected per
// printer handle in a 128 KiB buffer and sent to the server in large
// blocks (when the buffer is full, after five seconds without a write, and
// before the end of the job), one call across processes per block instead
// of one per spooler buffer.
//
// Nothing accepted is lost silently, and nothing is reported written that
// the buffer did not take: a send that fails is remembered, the next write
// of the job fails with that error, and the end of the job cancels the job
// at the server and answers the error, so that a job that lost data never
// ends as a success. A server that takes part of a block keeps the rest at
// the head of the buffer for the next send; one that answers 122 (no room
// for now) is asked again, and only a buffer that it keeps refusing fails
// the job. A job start that finds the printer busy with another client's
// job is asked again as long as a refused buffer is (ten times the pause
// between sends), and at once when a job of this process ends.
//
// Locks: `PrintBuffers::lock` (the map) is never held while a buffer's lock
// is taken or data are sent; a buffer's own lock is held while it sends, so
// that its data reach the server in the order written.
#pragma once

#include "client/connection/ComClient.h"
#include "export/Common/BusyRetry.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace client {

// The server calls of a print job (the communication server behind a
// client id; a double in tests).
class PrintServer {
 public:
  virtual ~PrintServer() = default;
  virtual DWORD startJobPrinter(LONG clientId, LONG handle, LONG spoolerJobId, const char* job1, const char* job2,
                                const char* job3, const char* job4, const Worker& worker) = 0;
  // `taken`: the bytes the server took, also when it answers an error.
  virtual DWORD writePrinter(LONG clientId, LONG handle, const unsigned char* data, LONG size, LONG* taken,
                             const Worker& worker) = 0;
  virtual DWORD endJobPrinter(LONG clientId, LONG handle, const Worker& worker) = 0;
  virtual DWORD cancelJobPrinter(LONG clientId, LONG handle, const Worker& worker) = 0;
};

// The server of the client id, through the connection layer.
class ComPrintServer final : public PrintServer {
 public:
  explicit ComPrintServer(ComClient& com) : com(com) {}
  DWORD startJobPrinter(LONG clientId, LONG handle, LONG spoolerJobId, const char* job1, const char* job2,
                        const char* job3, const char* job4, const Worker& worker) override;
  DWORD writePrinter(LONG clientId, LONG handle, const unsigned char* data, LONG size, LONG* taken,
                     const Worker& worker) override;
  DWORD endJobPrinter(LONG clientId, LONG handle, const Worker& worker) override;
  DWORD cancelJobPrinter(LONG clientId, LONG handle, const Worker& worker) override;

 private:
  ComClient& com;
};

// Copies a caller's bytes into a buffer. memcpy moves a large block with
// the processor's string move, which on some processors crawls (at a
// seventeenth of its speed) when the target lies a few bytes past the
// source modulo a page, as a buffer 16 bytes into its page does behind one
// that starts on a page; such a copy goes in pieces small enough for
// memcpy's vector loop instead.
void copyPrintBytes(unsigned char* target, const unsigned char* source, std::size_t size);

// How a buffer waits: the pause between sends the server refused for now,
// the idle time after which the monitor sends, and the monitor's tick.
struct PrintBufferTimes {
  std::chrono::milliseconds retryWait{2000};
  std::chrono::milliseconds idleFlush{5000};
  std::chrono::milliseconds monitorTick{1000};
};

class PrintBuffer {
 public:
  static constexpr std::size_t kSize = 0x20000;
  static constexpr int kFlushAttempts = 10;

  PrintBuffer(PrintServer& server, LONG clientId, LONG handle, const PrintBufferTimes& times);
  // Stops the monitor thread; sends nothing (the owner flushes first).
  ~PrintBuffer();
  PrintBuffer(const PrintBuffer&) = delete;
  PrintBuffer& operator=(const PrintBuffer&) = delete;

  // Takes the bytes that fit after sending what is buffered; `written` is
  // what was taken. 122 with part or nothing taken: the server has no room
  // for now, write the rest again.
  DWORD append(const unsigned char* data, DWORD size, DWORD* written);
  // Sends everything buffered; the first failure of the job, 0 when none.
  DWORD flush();

 private:
  DWORD write();  // with `lock` held
  DWORD flushLocked(std::unique_lock<std::mutex>& guard);
  void monitor();

  PrintServer& server;
  const LONG clientId;
  const LONG handle;
  const PrintBufferTimes times;
  std::mutex lock;  // guards everything below but the monitor's sleep
  std::condition_variable stopped;  // a flush's pause between refused sends
  std::vector<unsigned char> buffer;
  std::size_t count = 0;
  std::chrono::steady_clock::time_point lastAppend;
  DWORD failure = 0;  // the first failed send of the job, kept to its end
  // Set under both locks, so that either wait sees it.
  bool stop = false;
  // The monitor sleeps between its looks under a lock of its own: waiting
  // for the buffer's lock instead, which a writer holds while it sends, it
  // would be woken by every one of the writer's releases at the start of
  // a job.
  std::mutex sleepLock;
  std::condition_variable woken;
  std::thread monitorThread;  // started last, joined first
};

class PrintBuffers {
 public:
  // Reads "ClientBufferPrintData" and "ClientDiscardPrintData".
  explicit PrintBuffers(PrintServer& server, const PrintBufferTimes& times = {});
  // Sends what is left of every job (no job is ended here).
  ~PrintBuffers();

  DWORD startJobPrinter(LONG clientId, LONG handle, LONG spoolerJobId, const char* job1, const char* job2,
                        const char* job3, const char* job4);
  DWORD writePrinter(LONG clientId, LONG handle, const unsigned char* data, DWORD size, DWORD* written);
  DWORD endJobPrinter(LONG clientId, LONG handle);
  // Drops the job's buffer (its data are not wanted any more) and cancels.
  DWORD cancelJobPrinter(LONG clientId, LONG handle, const Worker& worker);

 private:
  std::unique_ptr<PrintBuffer> take(LONG handle);
  PrintBuffer* find(LONG handle);

  PrintServer& server;
  const PrintBufferTimes times;
  bool buffering = true;
  bool discarding = false;
  std::mutex lock;  // guards the map
  std::map<LONG, std::unique_ptr<PrintBuffer>> buffers;
  // Buffers in use by a write: a buffer leaves the map only when no write
  // holds it.
  std::map<LONG, int> inUse;
  std::condition_variable released;
  BusyRetry busy;
};

}  // namespace client
