// What a Thread runs: tasks, the print writer, the managers' workers.
//
// Stopping is cooperative: nothing can kill a thread, so an owner that must
// stop one calls requestStop() (Thread::stop does) and the runnable's run()
// is expected to notice isStopRequested() at its next wake-up, and to make
// its blocking waits end (an Event it waits on, a socket closed under it) by
// overriding requestStop().
#pragma once

#include "platform/base/base.h"

#include <atomic>

class Runnable {
 public:
  virtual ~Runnable();
  // The thread's exit code.
  virtual DWORD run() = 0;
  // Asks run() to return soon. Overrides wake what run() blocks on and call
  // this base version.
  virtual void requestStop();

  bool isStopRequested() const { return stopRequested.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> stopRequested{false};
};
