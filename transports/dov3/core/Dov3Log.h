// Log helpers of the DOV3 transport: every line goes to the "Dov3Transport"
// channel through the process's logger when one exists, never throws, and
// nothing is built when the level is off.
#pragma once

#include "export/Common/FunctionTrace.h"
#include "export/Common/LogChannel.h"

#include <string>

class BasicLogger;

BasicLogger* dov3Logger();
bool dov3LogEnabled(unsigned level);
void dov3Log(unsigned level, const std::string& text);

// A function trace whose name is built only when the level is on.
template <class MakeName>
FunctionTrace dov3Trace(unsigned level, MakeName makeName) {
  const bool on = dov3LogEnabled(level);
  return FunctionTrace(dov3Logger(), &logChannelDov3Transport, on ? std::string(makeName()) : std::string(), level, on);
}
