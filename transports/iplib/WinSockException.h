// The exception of a failed Winsock call in the network transports' socket
// and address classes. Its code is the Winsock number, which catchers use
// as their Win32 result.
#pragma once

#include "export/Common/Exception.h"

#include <string>

class WinSockException : public Exception {
 public:
  WinSockException(std::string message, DWORD code, std::string sourceFile = {}, int line = 0);
  // "WINSOCK(" code ") " and the system's text for the code.
  std::string getDetail() const override;
};

#define THROW_WINSOCK(message, code) \
  throw WinSockException((message), static_cast<DWORD>(code), sourceBaseName(__FILE__), __LINE__)
