// Lines of the configuration program on the log channel "CfgUtil": level 1
// errors (always written while the system's log is on), level 8 detail.
#pragma once

#include <string>

void cfgLog(unsigned level, const std::string& text);

// A failure that ends the program before its dialog shows: the log line,
// and for the person who started it from a shell, the reason on the
// standard error stream.
void cfgFail(const std::string& logText, const std::string& reason);
