// Traces a function's entry and exit: "+" and the name when built, "-", the
// name and " rc=" + result when destroyed, with the lines between them
// indented one blank deeper on the calling thread. Inert unless its channel
// is enabled at its level.
#pragma once

#include "export/Common/BasicLogger.h"

#include <string>

class FunctionTrace {
 public:
  FunctionTrace(BasicLogger* logger, const LogChannel* channel, std::string functionName, unsigned level,
                bool active);
  ~FunctionTrace();
  FunctionTrace(const FunctionTrace&) = delete;
  FunctionTrace& operator=(const FunctionTrace&) = delete;

  void setResult(const std::string& result);
  void setResult(int result);
  void setResult(DWORD result);
  // The name and the message at the trace's level, when level 8 is enabled.
  void log(const std::string& message);
  bool isEnabled() const { return enabled; }

 private:
  std::string functionName;
  const LogChannel* channel;
  std::string result;
  bool resultSet = false;
  bool enabled = false;
  BasicLogger* logger;
  unsigned level;
};
