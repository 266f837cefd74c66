#include "platform/spooler/DeferredCloser.h"

#include <system_error>
#include <utility>

namespace platform::spooler {

DeferredCloser::~DeferredCloser() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DeferredCloser::close(ScopedFd fd) {
  if (!fd) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!stopping_) {
      try {
        if (!thread_.joinable()) thread_ = std::thread(&DeferredCloser::closeLoop, this);
        pending_.push_back(std::move(fd));
      } catch (const std::system_error&) {
        // No thread: the descriptor is closed below, on this thread.
      }
    }
  }
  changed_.notify_one();
  // Still held when it was not taken.
  fd.reset();
}

void DeferredCloser::closeLoop() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    changed_.wait(guard, [this] { return stopping_ || !pending_.empty(); });
    std::vector<ScopedFd> closing;
    closing.swap(pending_);
    if (closing.empty() && stopping_) return;
    guard.unlock();
    closing.clear();
    guard.lock();
  }
}

}  // namespace platform::spooler
