// Collects the byte blocks written to it in one fixed buffer and hands them
// on in one piece through doFlush, which a derived class supplies: before a
// block that would not fit, and from a monitor thread once no block has come
// for the monitor interval. The Cpd scanner's image data travels up this way
// (Usb1ScanDataBuffer): many small bulk-in packets become a few large blocks
// while a slow trickle still arrives within a fraction of a second.
//
// The monitor thread is never killed: stopping sets the stop flag and the
// stop event that its pause waits on, and joins it with a bounded wait.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "export/Common/CriticalSection.h"
#include "export/Common/Event.h"
#include "platform/base/base.h"

class Data;
class Runnable;
class Thread;

class AccumulatingBufferTarget {
 public:
  AccumulatingBufferTarget(int maxAllowedSize, bool useMonitorThread, DWORD monitorInterval);
  // Stops the monitor; does not flush (a derived class flushes in its own
  // destructor, while it still exists).
  virtual ~AccumulatingBufferTarget();
  AccumulatingBufferTarget(const AccumulatingBufferTarget&) = delete;
  AccumulatingBufferTarget& operator=(const AccumulatingBufferTarget&) = delete;

  // Holds the data's unread bytes (flushing first when they do not fit) and
  // sets its transferred count: 0; 122 for a block larger than the buffer,
  // which is left as it was.
  virtual DWORD doWrite(Data& data);
  // Hands the held bytes on and empties the buffer; runs under the lock.
  // 0, or the Win32 code of a flush that could not hand the bytes on. Here:
  // nothing, ERROR_INVALID_FUNCTION.
  virtual DWORD doFlush();
  // doFlush under the lock: the way every other caller flushes.
  DWORD flush();

  void startMonitorThread();
  // 0: no thread or the thread ended; 1: it did not end in time (it stays
  // joinable and the destructor waits for it).
  int stopMonitorThread();
  // Stops the monitor and, when it does not end in time, waits for it
  // without limit: for destructors, which must not leave it running on the
  // object.
  void endMonitorThread();
  // The monitor thread's body; 0.
  DWORD monitorBuffer();

  // The lock under which the buffer is appended to and flushed; a caller
  // that must keep a flush from running between two steps holds it.
  CriticalSection& getLock() { return lock; }
  bool isMonitoring() const { return useMonitorThread_; }
  DWORD getMonitorInterval() const { return monitorInterval; }
  int getMaxAllowedSize() const { return maxAllowedSize; }

 protected:
  // For doFlush, which runs under the lock.
  const unsigned char* getBuffer() const { return buffer.data(); }
  DWORD getByteCount() const { return byteCount; }
  void clear() { byteCount = 0; }

 private:
  std::unique_ptr<Runnable> monitorRunnable;
  std::unique_ptr<Thread> monitorThread;
  std::atomic<bool> stopFlag{true};
  // Ends the monitor's pause at once when it is told to stop.
  Event stopEvent;
  CriticalSection lock;
  std::vector<unsigned char> buffer;
  DWORD byteCount = 0;
  const int maxAllowedSize;
  const DWORD monitorInterval;
  std::atomic<bool> useMonitorThread_;
  DWORD lastWriteTime = 0;
};
