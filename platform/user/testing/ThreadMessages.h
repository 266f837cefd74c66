// Takes and dispatches the calling thread's messages (its windows' timers
// among them) until a condition holds, for tests whose window lives on the
// test's own thread. Waits on the queue, never sleeps.
#pragma once

#include "platform/user/user.h"

#include <functional>

namespace platform::user::testing {

// False when the condition still fails after `milliseconds`.
inline bool takeMessagesUntil(const std::function<bool()>& condition, DWORD milliseconds = 10000) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    const DWORD spent = GetTickCount() - start;
    if (spent >= milliseconds) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - spent, QS_ALLINPUT);
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return true;
}

}  // namespace platform::user::testing
