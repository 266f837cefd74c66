// Log helpers of the USB transport's print, connection and visitor classes:
// every line goes through the plug-in's own logger when it exists, never
// throws, and nothing is built when the level is off (callers test
// usb1LogEnabled before composing a line). Error lines (level 1) are written
// whenever a logger exists.
#pragma once

#include "export/Common/FunctionTrace.h"
#include "export/Common/LogChannel.h"

#include <string>

class BasicLogger;

// The plug-in's logger, or null before the transport made one.
BasicLogger* usb1Logger();
bool usb1LogEnabled(const LogChannel& channel, unsigned level);
void usb1Log(const LogChannel& channel, unsigned level, const std::string& text);

// A function trace on "Usb1Transport" whose name is built only when the
// level is on.
template <class MakeName>
FunctionTrace usb1Trace(unsigned level, MakeName makeName) {
  const bool on = usb1LogEnabled(logChannelUsb1Transport, level);
  return FunctionTrace(usb1Logger(), &logChannelUsb1Transport, on ? std::string(makeName()) : std::string(), level, on);
}
