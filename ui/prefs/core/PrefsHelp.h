// Help of the printing preferences: the system's help program started on a
// topic of the driver's help file, with the WinHelp call as its fallback.
// Every request records the usage event of a shown help topic with the
// port's serial number.
#pragma once

#include "platform/user/user.h"

#include <string>

// Starts "<Windows>\winhlp32.exe -n<topic> -wmain2 <help file>" detached,
// the program named apart from its command line and the file quoted when it
// needs quotes. A command line beyond 260 characters is not started. When
// the program does not start, PPWinHelp asks WinHelp. `window` is not used:
// the help program always opens the "main2" window.
void PPLaunchHelp(HWND owner, const char* helpFile, UINT command, DWORD topic, const char* window,
                  const char* usageText);
// WinHelp on the help file, which is refused beyond 259 characters.
// `data` is a topic, or for the context menu the address of its table of
// control and topic pairs.
void PPWinHelp(HWND owner, const std::string& helpFile, UINT command, ULONG_PTR data, const char* usageText);

// The command line PPLaunchHelp starts, or an empty text when it would not
// fit the 260 characters of the help program's command line.
std::string HelpCommandLine(const std::string& windowsFolder, const char* helpFile, DWORD topic);
