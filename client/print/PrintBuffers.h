// Client-side print buffering: the data of a print job are collected per
// printer handle in a 128 KiB buffer and sent to the server in large
// blocks (when the buffer is full, after five seconds without a write, and
// before the end of the job), one call across processes per block instead
// of one per spooler buffer. A full buffer goes out on the buffer's sender
// thread while the writer fills a second one, so that the writer's next
// block is made while the last one crosses; at most one block is in
// flight, so that blocks reach the server one after the other, in order.
//
// Nothing accepted is lost silently, and nothing is reported written that
// the buffers did not take (at most two of them, the one in flight and the
// one filling): a send that fails is remembered, the next write of the job
// fails with that error, and the end of the job cancels the job at the
// server and answers the error, so that a job that lost data never ends as
// a success. A server that takes part of a block keeps the rest at the head
// of the data for the next send; one that answers 122 (no room for now) is
// asked again, and only data that it keeps refusing fail the job. A job
// start that finds the printer busy with another client's job is asked
// again as long as a refused buffer is (ten times the pause between sends),
// and at once when a job of this process ends.
//
// Locks: `PrintBuffers::lock` (the map) is never held while a buffer's lock
// is taken or data are sent. A buffer's own lock is held while the writer
// or the monitor sends, so that its data reach the server in the order
// written; the sender thread lets it go while its block crosses, and
// nobody else sends while a block is in flight.
#pragma once

#include "client/connection/ComClient.h"
#include "export/Common/BusyRetry.h"

#include <chrono>
#include <condition_variable>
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
  // The most a job's buffers hold unsent: the block in flight and the one
  // filling.
  static constexpr std::size_t kHeld = 2 * kSize;
  static constexpr int kFlushAttempts = 10;

  PrintBuffer(PrintServer& server, LONG clientId, LONG handle, const PrintBufferTimes& times);
  // Stops the monitor and the sender (after the block in flight); sends
  // nothing more (the owner flushes first).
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
  // With `lock` held and no block in flight: sends the held data, the
  // block that went out last first; the result of the last send.
  DWORD write(std::unique_lock<std::mutex>& guard);
  // One send of `data`'s first `held` bytes, `lock` held (let go during
  // the call when `letGo`); what the server took leaves the head of `data`.
  DWORD sendFrom(std::vector<unsigned char>& data, std::size_t& held, std::unique_lock<std::mutex>* letGo);
  std::size_t unsent() const { return count + outgoingCount; }
  // Waits for the block in flight, then sends what the server left of it:
  // the job's failure, or the result of that send (0 when nothing was left).
  DWORD sendLeftover(std::unique_lock<std::mutex>& guard);
  // Hands the full buffer to the sender once the block before it is gone;
  // 0, the job's failure, or the result of the send of a block the server
  // took only in part (it stays, and the buffer with it).
  DWORD handOver(std::unique_lock<std::mutex>& guard);
  // The block in flight, sent while the server takes some of it each time
  // (`lock` let go during each send).
  void sendInFlight(std::unique_lock<std::mutex>& guard);
  void waitSent(std::unique_lock<std::mutex>& guard);
  DWORD flushLocked(std::unique_lock<std::mutex>& guard);
  void monitor();
  void sender();

  PrintServer& server;
  const LONG clientId;
  const LONG handle;
  const PrintBufferTimes times;
  std::mutex lock;  // guards everything below but the monitor's sleep
  std::condition_variable stopped;  // a flush's pause between refused sends
  std::vector<unsigned char> buffer;  // filling
  std::size_t count = 0;
  // The block handed to the sender, or what the server left of it: always
  // older than `buffer`'s data. Only the sender touches it while
  // `inFlight`.
  std::vector<unsigned char> outgoing;
  std::size_t outgoingCount = 0;
  bool inFlight = false;
  std::condition_variable sendWanted;  // a block in flight, or stop
  std::condition_variable sent;        // the block in flight is done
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
  std::thread senderThread;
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
