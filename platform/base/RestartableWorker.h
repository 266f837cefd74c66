// A worker thread that its owner starts again and stops from any thread,
// the worker's own included: a loss that a worker reports may lead its
// owner to close or reopen on that very thread (the network protocols'
// monitors and keep-alives, a session's recovery). A thread cannot wait
// for itself; there the earlier thread is let go, which is sound because a
// worker touches nothing of its owner once its body has returned into the
// call that ends it.
#pragma once

#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class RestartableWorker {
 public:
  RestartableWorker() = default;
  // finish().
  ~RestartableWorker();
  RestartableWorker(const RestartableWorker&) = delete;
  RestartableWorker& operator=(const RestartableWorker&) = delete;
  // Takes the other's thread (a thread of this one is finished first), so
  // that a wait for it can be moved out of a lock.
  RestartableWorker(RestartableWorker&& other) noexcept;
  RestartableWorker& operator=(RestartableWorker&& other) noexcept;

  // Finishes the earlier thread and runs `body` on a new one; throws
  // std::system_error when the system gives no thread.
  void start(std::function<void()> body);
  // Waits for the thread's end; on the thread itself, lets it go instead.
  void finish();
  // Waits for the thread's end, but not on the thread itself: there it is
  // left to the next start or finish. True when no thread is left.
  bool join();

  bool onWorkerThread() const;
  // A thread was started and is not finished yet (it may have returned).
  bool joinable() const;

 private:
  // Guards `thread`, never held while a thread is joined: the worker itself
  // looks at it (onWorkerThread) as soon as it runs.
  mutable std::mutex lock;
  std::thread thread;
};

}  // namespace platform
