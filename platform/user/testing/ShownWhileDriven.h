// Runs a modal window on the test's thread while a driver acts on it from
// another thread, as a person would. Whatever the driving leaves shown in
// this process is cancelled afterwards (WM_COMMAND IDCANCEL; a menu
// WM_CANCELMODE, as its loop takes no command and would keep the modal
// loop under it waiting), so that a failed expectation ends the test
// instead of leaving the modal loop waiting.
#pragma once

#include "platform/user/testing/UiDriver.h"

#include <functional>
#include <string_view>
#include <thread>

namespace platform::user::testing {

// `show` runs the modal loop and answers what it ended with.
template <class Result>
Result shownWhileDriven(const std::function<Result()>& show, const std::function<void(UiDriver&)>& drive) {
  // Joined however the window ends, a thrown exception included.
  std::jthread driver([&drive] {
    UiDriver ui;
    drive(ui);
    for (HWND window : ui.topLevelWindows()) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      if (process != GetCurrentProcessId() || !IsWindowVisible(window)) continue;
      char name[16] = {};
      GetClassNameA(window, name, sizeof name);
      if (std::string_view(name) == "#32768") PostMessageA(window, WM_CANCELMODE, 0, 0);
      else PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    }
  });
  return show();
}

}  // namespace platform::user::testing
