#include "export/Common/Win32Exception.h"

#include "platform/base/base.h"

#include <utility>

Win32Exception::Win32Exception(std::string message, DWORD code, std::string sourceFile, int line)
    : Exception(std::move(message), code, std::move(sourceFile), line) {}

std::string Win32Exception::getDetail() const {
  if (code == 0) return {};
  return "Win32(" + std::to_string(code) + formatMessage(code);
}

std::string Win32Exception::formatMessage(DWORD code) {
  char buffer[256];
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                     MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), buffer, sizeof buffer, nullptr);
  if (length == 0) return "Error getting message:" + std::to_string(GetLastError());
  std::string text;
  text.reserve(length);
  for (DWORD i = 0; i < length && buffer[i] != '\0'; ++i) {
    if (buffer[i] != '\r' && buffer[i] != '\n') text += buffer[i];
  }
  return text;
}
