// Small helpers of the files tests: whole files written and read through the
// layer's own calls, and the host place of a Windows path.
#pragma once

#include "platform/files/files.h"

#include <string>

namespace platform::testing {

// Writes (replacing) a whole file; false when the layer refused.
inline bool writeText(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == text.size();
}

// The whole file, or "<error N>" when it cannot be opened.
inline std::string readText(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<error " + std::to_string(GetLastError()) + ">";
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

// The host path of a Windows path, relative to the root ("drive_c/x"), or
// "<error N>".
inline std::string hostBelowRoot(const std::string& windowsPath) {
  std::string host;
  if (DWORD error = toHostPath(windowsPath, host)) return "<error " + std::to_string(error) + ">";
  const std::string root = rootPath() + "/";
  return host.compare(0, root.size(), root) == 0 ? host.substr(root.size()) : host;
}

}  // namespace platform::testing
