// A thread with a message loop, for tests that talk to windows of another
// thread: it runs `setup` (which makes its windows), then GetMessageA,
// TranslateMessage and DispatchMessageA until WM_QUIT. stop() posts the
// quit and joins; the destructor stops too.
#pragma once

#include "platform/user/user.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::user::testing {

class WindowThread {
 public:
  explicit WindowThread(std::function<void()> setup);
  ~WindowThread();
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  DWORD threadId() const { return threadId_; }
  void stop();
  // The exit code of the loop (WM_QUIT's wParam) once stopped.
  int exitCode() const { return exitCode_; }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ready_;
  bool started_ = false;
  DWORD threadId_ = 0;
  int exitCode_ = 0;
};

}  // namespace platform::user::testing
