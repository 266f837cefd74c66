// What the tests of the panel tasks share: a panel request with settings
// of its own in every field the scan takes, and the task logger's records
// shown as message boxes (answered at once by the root's setting), which
// the root keeps for the test to read. Header only.
#pragma once

#include "center/testing/TaskDoubles.h"
#include "platform/registry/registry.h"
#include "scan/shared/DevmonRequestData.h"

#include <cstring>
#include <string>

namespace center::testing {

// A local device's request: 150 x 300 dots per inch, the window (1, 1) in,
// 4 x 3 in, grey, content 3.
inline DEVMON_REQUEST_DATA panelScanRequest() {
  DEVMON_REQUEST_DATA request{};
  std::strcpy(request.FriendlyName, "Nuvela K470 USB");
  request.DPI = {150, 300};
  request.Area = {150, 300, 600, 900};
  request.ColorMode = 1;
  request.Content = 3;
  request.AppIndex = 2;
  return request;
}

// Every record of a task logger made from now on shows a message box.
inline void logRecordsInMessageBoxes() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  const DWORD on = 1;
  RegSetValueExA(key, "AIO_DEBUG_MSG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  RegCloseKey(key);
}

// Whether a message box from the `from`th on held `text`.
inline bool messageBoxSaid(const std::string& text, std::size_t from = 0) {
  const std::vector<std::string> boxes = messageBoxes();
  for (std::size_t i = from; i < boxes.size(); ++i)
    if (boxes[i].find(text) != std::string::npos) return true;
  return false;
}

}  // namespace center::testing
