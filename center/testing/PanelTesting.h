// What the tests of the panel tasks share: a panel request with settings
// of its own in every field the scan takes, the task logger's records
// shown as message boxes (answered at once by the root's setting), which
// the root keeps for the test to read, and the center's language and the
// user's locale. Header only.
#pragma once

#include "center/testing/TaskDoubles.h"
#include "platform/classlib/classlib.h"
#include "platform/registry/registry.h"
#include "scan/shared/DevmonRequestData.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"

#include <cstring>
#include <string>
#include <vector>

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

// An application of the saved list: its short name, program and types.
inline tagVIEWAPPINFO savedApplication(const char* shortName, const char* program, const char* types) {
  tagVIEWAPPINFO record = applicationRecord(program, types);
  std::strncpy(record.szShortName, shortName, sizeof record.szShortName - 1);
  return record;
}

// The saved list under the center key ("AppInfo0" on), with the size it
// claims.
inline void saveApplicationList(const std::vector<tagVIEWAPPINFO>& list, DWORD claimed) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  for (std::size_t i = 0; i < list.size(); ++i)
    registry.Write(("AppInfo" + std::to_string(i)).c_str(), reinterpret_cast<const BYTE*>(&list[i]), sizeof list[i],
                   REG_BINARY);
  registry.Write("AppListSize", reinterpret_cast<const BYTE*>(&claimed), sizeof claimed, REG_DWORD);
}

// The user's locale ("00000409": English, "00000411": Japanese).
inline void setUserLocale(const char* locale) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                 static_cast<DWORD>(std::strlen(locale) + 1));
  RegCloseKey(key);
}

// The center's strings: the fixed entries of the panel's list and the
// language it was installed in.
inline std::vector<ui::testing::StringEntry> centerStrings(const char* language = "english") {
  return {{4037, "File"}, {4038, "Clipboard"}, {4039, "E-mail"}, {4040, "Fax"}, {8003, language}};
}

// While it lives, the module's resources are these strings, and the
// user's locale is English.
class CenterResources {
 public:
  explicit CenterResources(const std::vector<ui::testing::StringEntry>& strings = centerStrings())
      : options_("pnqtjswr.dll", {}, strings), previous_(AfxGetResourceHandle()) {
    AfxSetResourceHandle(options_.module());
    setUserLocale("00000409");
  }
  ~CenterResources() { AfxSetResourceHandle(previous_); }
  CenterResources(const CenterResources&) = delete;
  CenterResources& operator=(const CenterResources&) = delete;

 private:
  ui::testing::OptionLibrary options_;
  HINSTANCE previous_;
};

}  // namespace center::testing
