// The fake transport's reader thread: runs what is posted to it, in order,
// the way a real transport's reader thread hands the device its packets.
#pragma once

#include "platform/base/base.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class FakeReader {
 public:
  FakeReader();
  // Runs what is queued, then ends the thread.
  ~FakeReader();

  void post(std::function<void()> job);
  // Posts and waits until the job has run; false on time-out.
  bool postAndWait(std::function<void()> job, DWORD milliseconds);
  // True when the queue is empty and nothing runs.
  bool waitIdle(DWORD milliseconds);

 private:
  void run();

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> jobs;
  bool running = false;
  bool stopping = false;
  unsigned long long posted = 0;
  unsigned long long done = 0;
  std::thread thread;
};
