// The rendering library's own log: one line per call, appended to
// "<prefix>print.log" in the driver's log folder of the root (the driver
// directory's "\3\Log\" folder), written when the line's level is at most
// the level "DriverLog" of HKLM "SOFTWARE\Corvexa". Every area of the
// library writes through DriverLog.
#pragma once

#include "platform/base/base.h"

#include <string>

namespace driver {

// Line levels.
inline constexpr DWORD LOG_FAILURE = 1;
inline constexpr DWORD LOG_STEP = 16;
inline constexpr DWORD LOG_ENTRY = 256;

// Tags: 1 "dr" the rendering library, 2 "pp", 3 "ui"; others write nothing.
inline constexpr int LOG_TAG_RENDER = 1;

// The rendering library's module (the library itself, or for its tests the
// program), from which the module prefix and the driver folder come.
void SetDriverModule(HMODULE module);
HMODULE DriverModule();
// The first four characters of the module's file name.
std::string ModulePrefix();

// Reads the level again (each DrvEnablePDEV does); 0 when absent.
void ReadDriverLogLevel();
DWORD DriverLogLevel();
// The log file's Windows path.
std::string DriverLogPath();

// Writes "<tag> - hh:mm:ss:ms - <text>\n" when the level allows it; a file
// that cannot be opened loses the line.
void DriverLog(int tag, DWORD level, const std::string& text);
inline void Log(DWORD level, const std::string& text) { DriverLog(LOG_TAG_RENDER, level, text); }

}  // namespace driver
