// The uninstaller as a person starts it: pnqtun5c as a process of the
// test's root, its windows driven by the window system's test driver.
#pragma once

#include "platform/kernel/kernel.h"
#include "platform/user/testing/UiDriver.h"

#include <string>

namespace uninstall::testing {

inline constexpr DWORD kBound = 20000;

class UninstallerProcess {
 public:
  explicit UninstallerProcess(const std::string& arguments);
  ~UninstallerProcess();
  UninstallerProcess(const UninstallerProcess&) = delete;
  UninstallerProcess& operator=(const UninstallerProcess&) = delete;

  // The exit code once it ended (STILL_ACTIVE when it did not in time).
  DWORD exitCode(DWORD bound = kBound);

 private:
  PROCESS_INFORMATION process_{};
};

// The restart offer once it shows (the progress window has the same
// title), or null when it does not come in time.
HWND RestartDialog(const platform::user::testing::UiDriver& ui);

}  // namespace uninstall::testing
