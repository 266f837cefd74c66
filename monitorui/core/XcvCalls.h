// One transceive call to the print monitor: through the spooler's XcvDataW
// on NT 5 and later, through the monitor library's own transceive exports
// on older systems. Made on the stack for one call and destroyed after it.
#pragma once

#include "platform/base/base.h"

#include <cstddef>
#include <string>
#include <vector>

class XcvCalls {
 public:
  XcvCalls();
  ~XcvCalls();
  XcvCalls(const XcvCalls&) = delete;
  XcvCalls& operator=(const XcvCalls&) = delete;

  // Sends `command` with `data` (UTF-16 with its terminator) and answers the
  // monitor's status. A command that asks for room for its answer is sent
  // once more with a buffer of the size it named; an answer larger than
  // kMaxOutput is refused with ERROR_INSUFFICIENT_BUFFER, not cut.
  DWORD doXcv(HANDLE xcv, const std::string& data, const std::string& command);
  DWORD doXcvDataCall(HANDLE xcv, const std::string& data, const std::string& command);
  DWORD doXcvDataPortCall(HANDLE xcv, const std::string& data, const std::string& command);
  BOOL doXcvOpenPortCall(HANDLE monitor, const std::string& object, DWORD access, HANDLE* xcv);
  BOOL doXcvClosePortCall(HANDLE xcv);

  // The answer of the last command, exactly as long as the monitor sent it.
  const std::vector<BYTE>& output() const { return output_; }

  // The largest answer accepted: no command this library sends answers
  // more than a few bytes.
  static constexpr std::size_t kMaxOutput = 4096;

 private:
  DWORD finishCall(DWORD status, DWORD needed, const std::vector<BYTE>& answer);

  std::vector<BYTE> output_;
  HMODULE library_ = nullptr;
  DWORD osMajorVersion_ = 0;
};
