// The trace of one legacy export or callback on the channel "LegacyClient":
// "+" and its text on entry, "-", the text and " rc=" + its result on
// return, notes between. Inert while no logger exists (no registration in
// force) or the channel is off at level 2; the text is built only when on.
#pragma once

#include "export/Common/FunctionTrace.h"
#include "platform/base/base.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace legacy {

class LegacyTrace {
 public:
  explicit LegacyTrace(const std::function<std::string()>& text);
  LegacyTrace(const LegacyTrace&) = delete;
  LegacyTrace& operator=(const LegacyTrace&) = delete;

  bool on() const { return trace_.has_value(); }
  void note(const std::string& text);
  void result(const std::string& text);
  void result(LONG value);
  // The legacy result's name as the trace result; returns the result.
  LONG named(LONG result);

 private:
  std::optional<FunctionTrace> trace_;
};

// A line on "LegacyClient" at `level` (level 1 is written whenever a logger
// exists).
void legacyLog(unsigned level, const std::string& text);
bool legacyLogEnabled(unsigned level);

// Two lower-case hexadecimal digits a byte, no separators.
std::string hexText(const unsigned char* bytes, std::size_t count);
// A window handle as the trace shows it: "0x" and at least eight digits.
std::string windowText(const void* window);

}  // namespace legacy
