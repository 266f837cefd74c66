// The scan core's log lines, on the channel "SCW" of the scan side's log
// (prefix + "scan.log" beside the program). Level 1 errors, 2 entry and
// exit of an operation, 8 details. Never throws.
#pragma once

#include <string>

namespace scan {

void scwLog(unsigned level, const std::string& text);
// Whether a line of that level would be written (to spare building it).
bool scwLogEnabled(unsigned level);

}  // namespace scan
