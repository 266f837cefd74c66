// What the tests of the application list dialogs share: a dialog run on
// the test's thread while a person acts on it, found by its title; the
// file-type chooser answered with rows; the help topics opened; the
// center's "ShowGUIOnButtonPress" value. Header only.
#pragma once

#include "platform/base/base.h"
#include "platform/classlib/classlib.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace center::app::testing {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// `dialog` runs modal; `drive` gets its window once it shows with `title`.
inline INT_PTR runDriven(CDialog& dialog, const std::string& title,
                         const std::function<void(UiDriver&, HWND)>& drive) {
  return platform::user::testing::shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                                                            [&](UiDriver& ui) {
                                                              HWND window =
                                                                  ui.waitFor(Query::ofClass("#32770").withText(title));
                                                              ASSERT_NE(window, nullptr) << title;
                                                              drive(ui, window);
                                                            });
}

// Waits until the dialog that `owner` ran modal has ended and `owner` has
// handled what its ending led to: the owner is enabled again when the
// modal loop is left, and a message sent to it is taken only once the
// handler that ran the dialog has returned.
inline void waitForOwner(UiDriver& ui, HWND owner) {
  ASSERT_TRUE(ui.waitUntil([&] { return IsWindowEnabled(owner) != FALSE; }));
  SendMessageA(owner, WM_NULL, 0, 0);
}

// The chooser that `opener` brings up, answered with the rows (the first
// clicked, the others added as Control adds them) and OK; an empty list
// cancels it. The chooser's window, gone by the time this returns.
inline void chooseTypes(UiDriver& ui, const std::function<void()>& opener, const std::vector<int>& rows) {
  opener();
  HWND chooser = ui.waitFor(Query::ofClass("#32770").withText("File Types"));
  ASSERT_NE(chooser, nullptr);
  HWND owner = GetWindow(chooser, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  HWND list = ui.child(chooser, 2038);
  if (rows.empty()) {
    ASSERT_TRUE(ui.click(ui.child(chooser, IDCANCEL)));
  } else {
    ASSERT_TRUE(ui.select(list, rows[0]));
    for (std::size_t i = 1; i < rows.size(); ++i) {
      LVITEMA item{};
      item.stateMask = LVIS_SELECTED;
      item.state = LVIS_SELECTED;
      SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(rows[i]), reinterpret_cast<LPARAM>(&item));
    }
    ASSERT_TRUE(ui.focusOn(list));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(ui.child(chooser, IDOK)); }));
    ASSERT_TRUE(ui.click(ui.child(chooser, IDOK)));
  }
  ASSERT_TRUE(ui.waitUntilGone(chooser));
  waitForOwner(ui, owner);
}

// The topics of the center's help file opened so far.
inline std::vector<std::string> helpTopicsOpened(const char* file = "pnqtsccp.hlp") {
  std::vector<std::string> topics;
  std::ifstream log(platform::rootPath() + "/user/help.log");
  for (std::string line; std::getline(log, line);) {
    const size_t name = line.find('\t');
    const size_t topic = line.rfind('\t');
    if (name == std::string::npos || line.substr(0, name).find(file) == std::string::npos) continue;
    topics.push_back(line.substr(topic + 1));
  }
  return topics;
}

inline std::vector<std::string> helpFilesOpened() {
  std::vector<std::string> files;
  std::ifstream log(platform::rootPath() + "/user/help.log");
  for (std::string line; std::getline(log, line);) files.push_back(line.substr(0, line.find('\t')));
  return files;
}

inline std::optional<DWORD> showGuiValue() {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  if (!key.Open(nullptr, "AIO", 0, KEY_READ)) return std::nullopt;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = REG_DWORD;
  try {
    key.Read(reinterpret_cast<BYTE*>(&value), &size, &type, "ShowGUIOnButtonPress");
  } catch (CRegistryException* e) {
    e->Delete();
    return std::nullopt;
  }
  return value;
}

}  // namespace center::app::testing
