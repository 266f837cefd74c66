// Log helpers of the USB transport: every line goes through the plug-in's
// own logger when it exists and never throws. A line that has to be composed
// is given as a function (the lazy form), so that nothing is built when the
// level is off. Error lines (level 1) are written whenever a logger exists.
#pragma once

#include "export/Common/FunctionTrace.h"
#include "export/Common/LogChannel.h"

#include <atomic>
#include <concepts>
#include <cstdint>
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

// The level check of a line or trace that every piece of a job passes: the
// answer is kept while the tick count stays the same, so that the pieces of
// one millisecond share one check (the settings behind it are read again
// only every few seconds anyway).
class Usb1LevelCheck {
 public:
  Usb1LevelCheck(const LogChannel& channel, unsigned level) : channel_(channel), level_(level) {}
  bool enabled();

 private:
  const LogChannel& channel_;
  const unsigned level_;
  // The tick of the last check in the high half, the answer in bit 0, bit 1
  // set once there is an answer.
  std::atomic<std::uint64_t> answer_{0};
};

// A function trace on "Usb1Transport" whose name is built only when the
// level is on.
template <class MakeName>
FunctionTrace usb1Trace(unsigned level, MakeName makeName) {
  const bool on = usb1LogEnabled(logChannelUsb1Transport, level);
  return FunctionTrace(usb1Logger(), &logChannelUsb1Transport, on ? std::string(makeName()) : std::string(), level, on);
}
