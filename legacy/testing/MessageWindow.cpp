/*
 * Records the messages that reach a test window so that a test on another thread can wait for
 * them. WindowThread makes the window and runs its procedure, which appends to received_ under
 * lock_ and signals changed_. The waiting and reading methods take the same lock from the caller's
 * thread. Filtering happens twice: the procedure keeps the legacy range and the drain mark, and
 * received() leaves the marks out again.
 */
#include "legacy/testing/MessageWindow.h"

#include <atomic>
#include <string>

namespace legacy::testing {

namespace {
constexpr UINT kFirstLegacyMessage = 1524;
constexpr UINT kLastLegacyMessage = 1600;
// Marks the end of the messages posted before a drain.
constexpr UINT kDrainMessage = WM_USER + 1;
const char* const kClassName = "LegacyTestWindow";
}  // namespace

MessageWindow::MessageWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &MessageWindow::procedure;
  windowClass.lpszClassName = kClassName;
  windowClass.cbWndExtra = sizeof(void*);
  RegisterClassA(&windowClass);  // a second window finds the class made
  thread_ = std::make_unique<platform::user::testing::WindowThread>([this] {
    window_ = CreateWindowExA(0, kClassName, "legacy client", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    // Messages sent while CreateWindowExA still runs find an empty slot, so the procedure checks
    // for null and gives them to DefWindowProcA.
    SetWindowLongPtrA(window_, 0, reinterpret_cast<LONG_PTR>(this));
  });
}

MessageWindow::~MessageWindow() {
  destroy();
  thread_->stop();
}

void MessageWindow::destroy() {
  // DestroyWindow works only on the window's own thread; a sent WM_CLOSE makes DefWindowProcA call
  // it there.
  if (window_ && IsWindow(window_)) SendMessageA(window_, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK MessageWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrA(window, 0));
  if (self && ((message >= kFirstLegacyMessage && message <= kLastLegacyMessage) || message == kDrainMessage)) {
    {
      std::lock_guard guard(self->lock_);
      self->received_.push_back({message, wParam, lParam});
    }
    self->changed_.notify_all();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool MessageWindow::waitFor(const std::function<bool(const std::vector<PostedMessage>&)>& condition,
                            std::chrono::milliseconds bound) {
  std::unique_lock guard(lock_);
  // The condition runs with lock_ held, so it must not call received() or drain().
  return changed_.wait_for(guard, bound, [&] { return condition(received_); });
}

std::vector<PostedMessage> MessageWindow::received() {
  std::lock_guard guard(lock_);
  std::vector<PostedMessage> legacy;
  for (const PostedMessage& m : received_)
    if (m.message != kDrainMessage) legacy.push_back(m);
  return legacy;
}

void MessageWindow::drain() {
  // The counter is shared by all windows, so a mark left from an earlier drain is not taken for
  // this one.
  static std::atomic<WPARAM> next{1};
  const WPARAM mark = next++;
  PostMessageA(window_, kDrainMessage, mark, 0);
  waitFor([&](const std::vector<PostedMessage>& all) {
    for (const PostedMessage& m : all)
      if (m.message == kDrainMessage && m.wParam == mark) return true;
    return false;
  });
}

}  // namespace legacy::testing
