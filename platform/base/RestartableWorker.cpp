#include "platform/base/RestartableWorker.h"

#include <utility>

namespace platform {

RestartableWorker::~RestartableWorker() { finish(); }

RestartableWorker::RestartableWorker(RestartableWorker&& other) noexcept {
  std::lock_guard guard(other.lock);
  thread = std::move(other.thread);
}

RestartableWorker& RestartableWorker::operator=(RestartableWorker&& other) noexcept {
  if (this != &other) {
    finish();
    std::scoped_lock guard(lock, other.lock);
    thread = std::move(other.thread);
  }
  return *this;
}

void RestartableWorker::start(std::function<void()> body) {
  finish();
  std::lock_guard guard(lock);
  thread = std::thread([this, body = std::move(body)] {
    // The body starts once the thread's handle is stored, so that it may
    // ask whether it runs on it.
    { std::lock_guard published(lock); }
    body();
  });
}

void RestartableWorker::finish() {
  std::thread ending;
  {
    std::lock_guard guard(lock);
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
      return;
    }
    ending = std::move(thread);
  }
  ending.join();
}

bool RestartableWorker::join() {
  std::thread ending;
  {
    std::lock_guard guard(lock);
    if (!thread.joinable()) return true;
    if (thread.get_id() == std::this_thread::get_id()) return false;
    ending = std::move(thread);
  }
  ending.join();
  return true;
}

bool RestartableWorker::onWorkerThread() const {
  std::lock_guard guard(lock);
  return thread.joinable() && thread.get_id() == std::this_thread::get_id();
}

bool RestartableWorker::joinable() const {
  std::lock_guard guard(lock);
  return thread.joinable();
}

}  // namespace platform
