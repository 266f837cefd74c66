// The launch permission of the server's application id: a self-relative
// security descriptor in the value "LaunchPermission" of HKCR
// "APPID\{appid}". Recorded as the system writes it; the channel to the
// server lets only the same user in whatever it says.
//
// Accounts are the well-known ones by name ("Everyone", "SYSTEM",
// "INTERACTIVE"); the process's own user is S-1-5-21-0-0-0-<uid>. Any
// other name is unknown (ERROR_NONE_MAPPED) and changes nothing.
#pragma once

#include "platform/base/base.h"

#include <string>
#include <vector>

// Removes every entry of the account from the descriptor's access list
// and, with `grant`, appends one allowing COM execution (mask 1). A missing
// or unreadable descriptor is made new first: owner and group the
// process's user, entries allowing the user, "SYSTEM" and "INTERACTIVE".
// 0 or the registry's error.
DWORD setLaunchPermission(const std::string& applicationId, const std::string& account, bool grant);

// The descriptor's access list, for tests: each entry's type, mask and
// identifier text ("S-1-1-0"); false when the bytes are no descriptor.
struct LaunchEntry {
  BYTE type;
  DWORD mask;
  std::string sid;
};
bool readLaunchEntries(const std::vector<BYTE>& descriptor, std::vector<LaunchEntry>& entries);
