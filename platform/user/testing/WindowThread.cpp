/*
 * Runs a message loop on its own thread; the constructor returns only after setup has finished
 * there, so threadId_ is already valid when stop() posts WM_QUIT to it.
 */
#include "platform/user/testing/WindowThread.h"

namespace platform::user::testing {

WindowThread::WindowThread(std::function<void()> setup) {
  thread_ = std::thread([this, setup = std::move(setup)] {
    MSG message{};
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists from here on
    if (setup) setup();
    {
      std::lock_guard guard(mutex_);
      threadId_ = GetCurrentThreadId();
      started_ = true;
    }
    ready_.notify_all();
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    exitCode_ = static_cast<int>(message.wParam);
  });
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [this] { return started_; });
}

WindowThread::~WindowThread() { stop(); }

void WindowThread::stop() {
  if (!thread_.joinable()) return;
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  // After the join, exitCode_ is final and can be read without the mutex.
  thread_.join();
}

}  // namespace platform::user::testing
