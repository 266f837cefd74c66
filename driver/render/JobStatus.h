// What reaches the user from the rendering library, which runs outside the
// user's desktop: progress messages to the job-status window and the help
// topic the print engine asks for, and small utilities of the device code.
#pragma once

#include "driver/common/DriverHelp.h"
#include "driver/render/Device.h"

#include <string>

namespace driver {

inline constexpr UINT kJobStatusStart = 1336;
inline constexpr UINT kJobStatusProgress = 1337;

// 1336 goes with lParam 20 whatever is given, 1337 with the given lParam;
// other messages, or no known window, post nothing.
void PostJobStatus(const DEVICE& device, UINT message, LPARAM lParam);
// 1 for 9x, 3 for 2000, 2 for XP, 4 for anything else.
int OsVersionClass();
// At most count - 1 characters, terminated, the rest of the count zeroed.
int CopyWideBounded(char16_t* destination, const char16_t* source, std::size_t count);

}  // namespace driver
