// What the ink part's page tests share: the help topic last shown, and a
// control's command given on the host's thread as its click would be.
#pragma once

#include "platform/base/base.h"
#include "platform/user/user.h"
#include "ui/testing/HostDouble.h"

#include <fstream>
#include <string>

namespace ui::testing {

// The last help shown as "file-and-window command data" after the
// folder: "pnqtxku.hlp>status 1 998".
inline std::string lastHelpShown() {
  std::ifstream log(platform::rootPath() + "/user/help.log");
  std::string last;
  for (std::string line; std::getline(log, line);) last = line;
  const std::size_t name = last.rfind('\\');
  if (name != std::string::npos) last = last.substr(name + 1);
  for (char& c : last)
    if (c == '\t') c = ' ';
  return last;
}

// Sends the click's command of `control` to its page on the host's thread;
// returns when the command's handler has.
inline bool pressControl(HostDouble& host, HWND control) {
  return host.onHostThread([control] {
    ::SendMessageA(::GetParent(control), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), BN_CLICKED),
                   reinterpret_cast<LPARAM>(control));
    return 1;
  }) == 1;
}

}  // namespace ui::testing
