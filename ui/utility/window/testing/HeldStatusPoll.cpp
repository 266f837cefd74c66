#include "ui/utility/window/testing/HeldStatusPoll.h"

#include <atomic>

namespace utility_testing {
namespace {

// Polls let through: one for each fallDue not yet taken.
std::atomic<int> released{0};

LRESULT holdPoll(int code, WPARAM wParam, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && message->message == WM_TIMER && message->wParam == HeldStatusPoll::kTimer) {
    const bool taken = (wParam & PM_REMOVE) != 0;
    int left = released.load();
    if (left == 0) {
      message->message = WM_NULL;
    } else if (taken) {
      while (left > 0 && !released.compare_exchange_weak(left, left - 1)) {
      }
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

HeldStatusPoll::HeldStatusPoll(ui::testing::HostDouble& host) : host_(host) {
  released = 0;
  host_.onHostThread([this] {
    hook_ = SetWindowsHookExA(WH_GETMESSAGE, &holdPoll, nullptr, GetCurrentThreadId());
    return 0;
  });
}

HeldStatusPoll::~HeldStatusPoll() {
  if (hook_) host_.onHostThread([this] { return UnhookWindowsHookEx(hook_); });
}

void HeldStatusPoll::fallDue(HWND window) {
  ++released;
  PostMessageA(window, WM_TIMER, kTimer, 0);
}

}  // namespace utility_testing
