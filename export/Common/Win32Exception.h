// The exception every wrapper of the system raises for a failed Win32 call:
// its detail adds the system's text for the error number. Exported functions
// catch it and answer its code.
#pragma once

#include "export/Common/Exception.h"

#include <string>

class Win32Exception : public Exception {
 public:
  Win32Exception(std::string message, DWORD code = 0, std::string sourceFile = {}, int line = 0);

  // "Win32(" + code + system text, without a closing parenthesis; empty for 0.
  std::string getDetail() const override;

  // The system's English text for a Win32 error number, line breaks removed;
  // "Error getting message:" + the lookup's own error when there is none.
  static std::string formatMessage(DWORD code);
};
