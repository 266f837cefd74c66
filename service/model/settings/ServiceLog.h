// Log helpers of the device model: every line goes through the process's
// registry logger when it exists, never throws, and builds nothing when the
// level is off. Error lines (level 1) are written whenever a logger exists.
#pragma once

#include "export/Common/LogChannel.h"

#include <concepts>
#include <string>
#include <utility>

class BasicLogger;

// The process's logger, or null before the service made one.
BasicLogger* serviceLogger();
// Whether a line of this level on the channel would be written.
bool serviceLogEnabled(const LogChannel& channel, unsigned level);
void serviceLog(const LogChannel& channel, unsigned level, const std::string& text);
// The line is made only when it would be written.
template <std::invocable MakeText>
void serviceLog(const LogChannel& channel, unsigned level, MakeText&& makeText) {
  if (serviceLogEnabled(channel, level)) serviceLog(channel, level, std::string(std::forward<MakeText>(makeText)()));
}
