// Lines of the configuration program on the log channel "CfgUtil": level 1
// errors (always written while the system's log is on), level 8 detail.
#pragma once

#include <string>

void cfgLog(unsigned level, const std::string& text);
