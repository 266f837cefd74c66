/*
 * Runs posted jobs one at a time on a single thread, in the order they came. The posted and done
 * counters, both guarded by the mutex, let callers wait for one job or for all of them. Jobs run
 * with the mutex released, so a job may itself post more.
 */
#include "service/testing/FakeReader.h"

#include <chrono>

FakeReader::FakeReader() : thread([this] { run(); }) {}

FakeReader::~FakeReader() {
  {
    std::lock_guard<std::mutex> guard(mutex);
    stopping = true;
  }
  changed.notify_all();
  thread.join();
}

void FakeReader::post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> guard(mutex);
    jobs.push_back(std::move(job));
    ++posted;
  }
  changed.notify_all();
}

bool FakeReader::postAndWait(std::function<void()> job, DWORD milliseconds) {
  unsigned long long ticket = 0;
  {
    std::lock_guard<std::mutex> guard(mutex);
    jobs.push_back(std::move(job));
    ticket = ++posted;
  }
  changed.notify_all();
  std::unique_lock<std::mutex> guard(mutex);
  // Jobs end in order, so ticket 5 is finished once done reaches 5. After a time-out the job stays
  // queued and still runs later.
  return changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return done >= ticket; });
}

bool FakeReader::waitIdle(DWORD milliseconds) {
  std::unique_lock<std::mutex> guard(mutex);
  return changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return done == posted; });
}

void FakeReader::run() {
  std::unique_lock<std::mutex> guard(mutex);
  for (;;) {
    changed.wait(guard, [&] { return stopping || !jobs.empty(); });
    if (jobs.empty()) return;
    std::function<void()> job = std::move(jobs.front());
    jobs.pop_front();
    running = true;
    guard.unlock();
    try {
      job();
    } catch (...) {
      // A device that throws must not end the reader.
    }
    guard.lock();
    running = false;
    // Counted after a throw too, or waiters would time out.
    ++done;
    changed.notify_all();
  }
}
