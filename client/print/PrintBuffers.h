// Client-side print buffering: the data of a print job are collected per
// printer handle in a 128 KiB buffer and sent to the server in large
// blocks (when the buffer is full, after five seconds without a write, and
// before the end of the job), one call across processes per block instead
// of one per spooler buffer.
//
// Nothing accepted is lost silently: a send that fails is remembered, the
// next write of the job fails with that error, and the end of the job
// cancels the job at the server and answers the error, so that a job that
// lost data never ends as a success.
//
// Locks: `PrintBuffers::lock` (the map) is never held while a buffer's lock
// is taken or data are sent; a buffer's own lock is held while it sends, so
// that its data reach the server in the order written.
#pragma once

#include "client/connection/ComClient.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace client {

class PrintBuffer {
 public:
  static constexpr std::size_t kSize = 0x20000;
  static constexpr std::chrono::milliseconds kIdleFlush{5000};

  PrintBuffer(ComClient& com, LONG clientId, LONG handle);
  // Stops the monitor thread; sends nothing (the owner flushes first).
  ~PrintBuffer();
  PrintBuffer(const PrintBuffer&) = delete;
  PrintBuffer& operator=(const PrintBuffer&) = delete;

  DWORD append(const unsigned char* data, DWORD size, DWORD* written);
  // Sends everything buffered; the first failure of the job, 0 when none.
  DWORD flush();

 private:
  DWORD write();  // with `lock` held
  DWORD flushLocked();
  void monitor();

  ComClient& com;
  const LONG clientId;
  const LONG handle;
  std::mutex lock;  // guards everything below
  std::condition_variable stopped;
  std::vector<unsigned char> buffer;
  std::size_t count = 0;
  std::chrono::steady_clock::time_point lastAppend;
  DWORD failure = 0;  // the first failed send of the job, kept to its end
  bool stop = false;
  std::thread monitorThread;  // started last, joined first
};

class PrintBuffers {
 public:
  // Reads "ClientBufferPrintData" and "ClientDiscardPrintData".
  explicit PrintBuffers(ComClient& com);
  ~PrintBuffers();

  DWORD startJobPrinter(LONG clientId, LONG handle, LONG spoolerJobId, const char* job1, const char* job2,
                        const char* job3, const char* job4);
  DWORD writePrinter(LONG clientId, LONG handle, const unsigned char* data, DWORD size, DWORD* written);
  DWORD endJobPrinter(LONG clientId, LONG handle);
  // Drops the job's buffer (its data are not wanted any more) and cancels.
  DWORD cancelJobPrinter(LONG clientId, LONG handle);

 private:
  std::unique_ptr<PrintBuffer> take(LONG handle);
  PrintBuffer* find(LONG handle);

  ComClient& com;
  bool buffering = true;
  bool discarding = false;
  std::mutex lock;  // guards the map
  std::map<LONG, std::unique_ptr<PrintBuffer>> buffers;
  // Buffers in use by a write: a buffer leaves the map only when no write
  // holds it.
  std::map<LONG, int> inUse;
  std::condition_variable released;
};

}  // namespace client
