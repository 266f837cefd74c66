// Logging of the command classes: their traces and detail lines go to the
// "Server" channel, beside those of the tasks that send the commands. Nothing
// is composed while the level is off, and nothing here throws.
#pragma once

#include "export/Common/FunctionTrace.h"

#include <string>

// A level-2 trace of functionName, inert unless that level is on.
FunctionTrace protocolTrace(const char* functionName);
// Whether a line of the level would be written.
bool protocolLogEnabled(unsigned level);
// One line at the level (the caller has asked protocolLogEnabled).
void protocolLog(unsigned level, const std::string& text);
