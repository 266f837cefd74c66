// Log helpers of the DAZ1 transport: every line goes to the "Daz1Transport"
// channel through the process's logger when one exists, never throws, and
// nothing is built when the level is off.
#pragma once

#include "export/Common/FunctionTrace.h"
#include "export/Common/LogChannel.h"

#include <string>

class BasicLogger;

BasicLogger* daz1Logger();
bool daz1LogEnabled(unsigned level);
void daz1Log(unsigned level, const std::string& text);

// A function trace whose name is built only when the level is on.
template <class MakeName>
FunctionTrace daz1Trace(unsigned level, MakeName makeName) {
  const bool on = daz1LogEnabled(level);
  return FunctionTrace(daz1Logger(), &logChannelDaz1Transport, on ? std::string(makeName()) : std::string(), level, on);
}
