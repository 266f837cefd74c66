// Log helpers of the USB transport: every line goes through the plug-in's
// own logger when it exists and never throws. A line that has to be composed
// is given as a function (the lazy form), so that nothing is built when the
// level is off. Error lines (level 1) are written whenever a logger exists.
#pragma once

#include "export/Common/FunctionTrace.h"
#include "export/Common/LogChannel.h"

#include <concepts>
#include <string>
#include <utility>

class BasicLogger;

// The plug-in's logger, or null before the transport made one.
BasicLogger* usb1Logger();
bool usb1LogEnabled(const LogChannel& channel, unsigned level);
void usb1Log(const LogChannel& channel, unsigned level, const std::string& text);
// The line is made only when it would be written.
template <std::invocable MakeText>
void usb1Log(const LogChannel& channel, unsigned level, MakeText&& makeText) {
  if (usb1LogEnabled(channel, level)) usb1Log(channel, level, std::string(std::forward<MakeText>(makeText)()));
}

// A function trace on "Usb1Transport" whose name is built only when the
// level is on.
template <class MakeName>
FunctionTrace usb1Trace(unsigned level, MakeName makeName) {
  const bool on = usb1LogEnabled(logChannelUsb1Transport, level);
  return FunctionTrace(usb1Logger(), &logChannelUsb1Transport, on ? std::string(makeName()) : std::string(), level, on);
}
