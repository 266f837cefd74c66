/*
 * Builds the exception from its parts and formats its detail: code 10048 gives "WINSOCK(10048) "
 * followed by the system's text.
 */
#include "transports/iplib/WinSockException.h"

#include "export/Common/Win32Exception.h"

WinSockException::WinSockException(std::string message, DWORD code, std::string sourceFile, int line)
    : Exception(std::move(message), code, std::move(sourceFile), line) {}

std::string WinSockException::getDetail() const {
  return "WINSOCK(" + std::to_string(code) + ") " + Win32Exception::formatMessage(code);
}
