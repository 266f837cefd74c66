// The center's application list as the application controls' tests set it
// up: records of programs that lie on the root's drives, stored in the
// center key through the list manager, and the default e-mail program
// that Windows names.
#pragma once

#include "center/controls/ControlsModule.h"
#include "center/testing/ControlsHost.h"
#include "center/util/AppInfo.h"
#include "center/util/AppMgr.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace center::testing {

inline tagVIEWAPPINFO appRecord(const char* name, const char* panelName, const char* path, const char* types) {
  tagVIEWAPPINFO record{};
  std::strncpy(record.szDisplayName, name, sizeof record.szDisplayName - 1);
  std::strncpy(record.szShortName, panelName, sizeof record.szShortName - 1);
  std::strncpy(record.szAppPath, path, sizeof record.szAppPath - 1);
  std::strncpy(record.szFileTypes, types, sizeof record.szFileTypes - 1);
  return record;
}

// A program file on the root's drives, with its folders.
inline bool makeProgram(const std::string& path) {
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  return platform::testing::writeText(path, "MZ");
}

// The programs made on the drives, the list and its default stored.
inline void storeAppList(std::vector<tagVIEWAPPINFO> records, int defaultIndex) {
  for (const tagVIEWAPPINFO& record : records) makeProgram(record.szAppPath);
  CAppMgr manager;
  CList<tagVIEWAPPINFO*> list;
  for (tagVIEWAPPINFO& record : records) list.AddTail(&record);
  manager.UpdateAppList(list, 0);
  if (defaultIndex >= 0) manager.SetDefaultAppInfo(&records[static_cast<std::size_t>(defaultIndex)]);
}

// The list as the manager reads it back from the center key.
inline std::vector<tagVIEWAPPINFO> storedAppList() {
  CAppMgr manager;
  std::vector<tagVIEWAPPINFO> records(static_cast<std::size_t>(manager.GetAppListCount(0)));
  const int read = manager.GetAppList(records.data(), static_cast<int>(records.size()), nullptr);
  records.resize(static_cast<std::size_t>(read));
  return records;
}

inline tagVIEWAPPINFO storedDefaultApp() {
  tagVIEWAPPINFO record{};
  CAppMgr manager;
  manager.GetDefaultAppInfo(&record);
  return record;
}

// Windows' default e-mail program.
inline void setDefaultMailProgram(const std::string& name) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                 static_cast<DWORD>(name.size() + 1));
  RegCloseKey(key);
}

// One application control of the applications page, taken over by
// `Control` when the page opens, with the controls' resources linked and
// the center's code page.
template <class Control>
class AppControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    platform::setRootSetting("codepage", "936");
  }
  void TearDown() override { page.reset(); }
  void open(int id) {
    page = std::make_unique<HostedPage>(
        kApplicationsPage, [this, id](ControlsHost& host) { control.SubclassDlgItem(static_cast<UINT>(id), &host); });
    window = page->control(id);
  }
  // What `work` answers on the page's thread.
  int act(const std::function<int()>& work) {
    int result = 0;
    page->onPage([&] { result = work(); });
    return result;
  }

  platform::user::testing::UiDriver ui;
  Control control;
  std::unique_ptr<HostedPage> page;
  HWND window = nullptr;
};

}  // namespace center::testing
