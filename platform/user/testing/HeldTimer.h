// A window timer's ticks held on the thread that takes them: a
// WH_GETMESSAGE hook turns the timer's WM_TIMER messages into WM_NULL until
// the test lets one through, so that each tick is seen whatever the real
// clock does. One held timer at a time in a test process.
#pragma once

#include "platform/user/user.h"

#include <atomic>

namespace platform::user::testing {

class HeldTimer {
 public:
  // Holds the ticks of timer `id` on the calling thread (the thread of the
  // timer's window); answers the hook, which that thread unhooks.
  static HHOOK hold(UINT_PTR id) {
    heldId() = id;
    ticksLet() = 0;
    return SetWindowsHookExA(WH_GETMESSAGE, &filter, nullptr, GetCurrentThreadId());
  }
  // Lets one tick of the timer of `window` through, posted at once.
  static void letOneTick(HWND window) {
    ++ticksLet();
    PostMessageA(window, WM_TIMER, heldId().load(), 0);
  }

 private:
  static std::atomic<UINT_PTR>& heldId() {
    static std::atomic<UINT_PTR> id{0};
    return id;
  }
  static std::atomic<int>& ticksLet() {
    static std::atomic<int> count{0};
    return count;
  }
  static LRESULT CALLBACK filter(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && message->message == WM_TIMER && message->wParam == heldId().load()) {
      // A tick let through is taken once: by the call that removes it.
      int left = ticksLet().load();
      if (left == 0) message->message = WM_NULL;
      else if (wParam & PM_REMOVE)
        while (left > 0 && !ticksLet().compare_exchange_weak(left, left - 1)) {
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
};

}  // namespace platform::user::testing
