/*
 * Runs the uninstaller as a separate process and clears up after a test that stops early. The
 * constructor starts the program, exitCode waits for its end, and the destructor answers the
 * windows still open before it gives back the handles. RestartDialog finds the restart offer among
 * the windows on screen.
 */
#include "driver/uninstall/testing/UninstallerProcess.h"

#include "driver/uninstall/resource.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

namespace uninstall::testing {

UninstallerProcess::UninstallerProcess(const std::string& arguments) {
  std::string line = "pnqtun5c.exe" + (arguments.empty() ? std::string() : " " + arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessA("C:\\Program Files\\PNQT\\pnqtun5c.exe", line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process_))
    process_ = {};
  // A constructor cannot leave through ASSERT, so a failed start is only reported; the empty
  // process_ then makes exitCode return STILL_ACTIVE and the destructor do nothing.
  EXPECT_NE(process_.hProcess, nullptr) << line << ": " << GetLastError();
}

UninstallerProcess::~UninstallerProcess() {
  if (!process_.hProcess) return;
  if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
    // A failed test leaves a window open: each of the program's windows is
    // told to close (a message box, a dialog) until the program ends.
    for (int round = 0; round < 10 && WaitForSingleObject(process_.hProcess, 500) != WAIT_OBJECT_0; ++round) {
      // The windows are listed anew in each round, because answering one can bring up the next.
      for (HWND window : platform::user::testing::UiDriver(1000).topLevelWindows()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != process_.dwProcessId) continue;
        // Cancel, No, and the restart offer's "later": whichever the window has.
        for (WPARAM answer : {WPARAM{IDCANCEL}, WPARAM{IDNO}, WPARAM{IDC_RESTART_LATER}})
          PostMessageA(window, WM_COMMAND, answer, 0);
      }
    }
    WaitForSingleObject(process_.hProcess, kBound);
  }
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
}

DWORD UninstallerProcess::exitCode(DWORD bound) {
  DWORD code = STILL_ACTIVE;
  if (!process_.hProcess || WaitForSingleObject(process_.hProcess, bound) != WAIT_OBJECT_0) return STILL_ACTIVE;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

HWND RestartDialog(const platform::user::testing::UiDriver& ui) {
  HWND found = nullptr;
  ui.waitUntil([&] {
    // The IDC_RESTART_LATER control marks the offer; the title would not do, as the progress
    // window shares it.
    for (HWND window : ui.topLevelWindows())
      if (ui.isVisible(window) && ui.child(window, IDC_RESTART_LATER)) found = window;
    return found != nullptr;
  });
  return found;
}

}  // namespace uninstall::testing
