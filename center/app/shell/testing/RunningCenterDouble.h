// The window of a center that already runs for the device, for the tests
// of a second start: it bears the center's title and keeps every
// WM_COPYDATA it is sent (the bytes as sent, their count included).
#pragma once

#include "platform/user/user.h"

#include <string>
#include <vector>

namespace center::app::testing {

inline std::vector<std::string>& forwardedLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline LRESULT CALLBACK runningCenterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    forwardedLines().emplace_back(static_cast<const char*>(data->lpData), data->cbData);
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A top-level window titled `title`; what it was sent starts empty.
inline HWND makeRunningCenter(const char* title) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = runningCenterProc;
  windowClass.lpszClassName = "RunningCenterDouble";
  RegisterClassA(&windowClass);
  forwardedLines().clear();
  return CreateWindowExA(0, "RunningCenterDouble", title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                         nullptr, nullptr);
}

}  // namespace center::app::testing
