// Closes descriptors on a thread of its own. The last close of a spool file
// that was removed frees the file's blocks, which for a large job keeps the
// kernel busy for milliseconds; a despooler that closed the file itself
// would hold its port's next job for that long.
#pragma once

#include "platform/base/scoped.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::spooler {

class DeferredCloser {
 public:
  DeferredCloser() = default;
  // Closes what was handed over and not closed yet, then ends the thread.
  ~DeferredCloser();
  DeferredCloser(const DeferredCloser&) = delete;
  DeferredCloser& operator=(const DeferredCloser&) = delete;

  // Takes the descriptor and closes it soon; at once, on the caller's
  // thread, when no thread can be made for it. The thread is made at the
  // first descriptor and waits for the next one until the end.
  void close(ScopedFd fd);

 private:
  void closeLoop();

  std::mutex lock_;  // guards the members below
  std::condition_variable changed_;
  std::vector<ScopedFd> pending_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform::spooler
