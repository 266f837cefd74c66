// The entry and exit trace of the exported functions, on the "Server"
// channel at level 2: "+" and the call's text on entry, "-", the text and
// " rc=" with the result on exit. Nothing is built (neither text nor result)
// unless the channel is enabled at that level, so that cheap calls stay
// cheap.
#pragma once

#include "export/Common/FunctionTrace.h"
#include "platform/base/base.h"

#include <optional>
#include <string>

class ExportTrace {
 public:
  // text() is called only when the trace is written.
  template <class Text>
  explicit ExportTrace(Text text) {
    if (traceEnabled()) open(text());
  }

  // "Name(handle) clientId=id", the text of the device functions.
  static std::string deviceText(const char* name, DWORD handle, DWORD clientId);
  // "Name() clientId=id", the text of the functions without a handle.
  static std::string clientText(const char* name, DWORD clientId);

  bool isEnabled() const { return trace.has_value() && trace->isEnabled(); }
  // The result as its decimal code.
  void setResult(int code) {
    if (isEnabled()) trace->setResult(code);
  }
  void setResult(DWORD code) {
    if (isEnabled()) trace->setResult(code);
  }
  // A result with named values: text() is called only when it is written.
  template <class Text>
  void setResultText(Text text) {
    if (isEnabled()) trace->setResult(text());
  }
  // A line inside the trace (its text and the message), at level 8.
  void log(const std::string& message);

 private:
  static bool traceEnabled();
  void open(std::string text);

  std::optional<FunctionTrace> trace;
};
