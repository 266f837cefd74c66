// pnqtdemo --show: one window of the user-interface libraries on the
// display, opened as its host program opens it (the host's part played by
// the host double) for the printer that "--install" added, with the
// device's state (ink levels, error status, the last alert) read from the
// simulated device through the client library. It stays until the person
// closes it.
#pragma once

#include <string>

namespace demo {

// "prefs|alerts|jobstatus|utility|wizard|postinstall|uninstall".
extern const char* const kShowModes;
bool isShowMode(const std::string& mode);

// Shows the window of `mode` for `printer` and waits until it is closed:
// the exit code (0 when it showed and closed, 1 when it did not show).
int showWindow(const std::string& mode, const char* printer);

}  // namespace demo
