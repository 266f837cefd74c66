// The main dialog as the tests drive it: a function sent to its window with
// a private message runs on the dialog's own thread, where its state may be
// read and changed.
#pragma once

#include "center/app/shell/AIOMainDlg.h"
#include "platform/user/user.h"

#include <functional>

namespace center::app::testing {

// A private message of the dialog: a registered one could share its number
// with one the program registers later in the test's root.
inline constexpr UINT kOnDialog = WM_APP + 0x3A0;

// The dialog, running what it is sent with kOnDialog. Tests that note more
// of its messages derive from it.
class DrivenMainDlg : public AIOMainDlg {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kOnDialog) {
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      return 0;
    }
    return AIOMainDlg::WindowProc(message, wParam, lParam);
  }
};

// Runs `action` on the thread of the dialog of `window`, and returns once it ran.
inline void onDialog(HWND window, const std::function<void()>& action) {
  ::SendMessageA(window, kOnDialog, 0, reinterpret_cast<LPARAM>(&action));
}

// The answer to `question`, asked on the dialog's thread.
template <class Result>
Result ask(HWND window, const std::function<Result()>& question) {
  Result result{};
  onDialog(window, [&] { result = question(); });
  return result;
}

}  // namespace center::app::testing
