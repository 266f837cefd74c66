// Help topics of both driver libraries.
#pragma once

#include "platform/user/user.h"

#include <string>

namespace driver {

// Shows the topic of the help file (a name in the driver folder): the help
// program is started by its path in the Windows folder, never by a bare
// name; when it cannot be started, WinHelp is asked instead.
void ShowHelpInUserSession(HWND window, const std::string& helpFile, DWORD topic);

}  // namespace driver
