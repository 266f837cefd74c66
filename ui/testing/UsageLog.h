// Where the usage-data doubles write what they were asked: one line a call,
// appended to "C:\usage.log" of the root.
#pragma once

#include "platform/files/files.h"

#include <string>

namespace ui::testing {

inline void appendUsageLine(const std::string& line) {
  HANDLE file = CreateFileA("C:\\usage.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace ui::testing
