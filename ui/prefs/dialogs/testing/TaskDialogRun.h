// One task dialog of the preferences for the dialogs' tests: a settings
// manager on a default record, the dialog run modally on a window thread of
// its own as the menus run it, a stand-in for the main dialog that counts
// what the dialog asks of it, and the record the manager would give back.
#pragma once

#include "driver/common/TzDevMode.h"
#include "platform/base/base.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/LocaleDefaults.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/testing/HelpLog.h"
#include "ui/prefs/core/testing/UserLocale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace prefs::testing {

class MainDialogDouble : public PPMainSheetView {
 public:
  void RepaintAll() override { ++repaints; }
  void UpdateMediaButton() override { ++updates; }
  std::atomic<int> repaints{0};
  std::atomic<int> updates{0};
};

class TaskDialogRun : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsLibrary::Instance().Init();
    // A Letter locale: the banner, borderless and plain sizes it starts on.
    SetUserLocale("00000409");
    manager.SetLocaleDefaults();
    TZDEVMODE record = DefaultDevMode("00000409");
    std::strcpy(record.dmPrinterFriendlyName, "Desk Printer");
    manager.CopyFromDevMode(&record);
    manager.SetPortType(1);
  }
  void TearDown() override {
    if (worker.joinable()) {
      if (window) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
      worker.join();
    }
    PrefsLibrary::Instance().Terminate();
  }
  // Runs `Dialog` as the menus do, after `prepare` gave it the manager, and
  // waits for its window captioned `title`.
  template <class Dialog>
  HWND open(const std::string& title, std::function<void(Dialog&)> prepare) {
    window = nullptr;
    worker = std::thread([this, prepare] {
      AfxSetResourceHandle(PrefsLibrary::Instance().ResourceLibrary());
      Dialog dialog;
      prepare(dialog);
      result = dialog.DoModal();
    });
    window = ui.waitFor(platform::user::testing::Query::ofText(title));
    return window;
  }
  // Closes with a button of the dialog and waits until its run ended.
  void close(int button) {
    ASSERT_TRUE(ui.click(ui.child(window, button)));
    ASSERT_TRUE(ui.waitUntilGone(window));
    worker.join();
    window = nullptr;
  }
  HWND control(int id) const { return ui.child(window, id); }
  bool checked(int id) const { return ui.checkState(control(id)) == BST_CHECKED; }
  // The record the manager gives back now.
  TZDEVMODE record() {
    TZDEVMODE out{};
    manager.CopyToDevMode(&out);
    return out;
  }
  // The help requests of the run, one a line: window, file, command, data.
  static std::vector<std::string> helpLines() { return HelpLogLines(); }
  // Whether the last help request asked for `command` and `topic`; the
  // failure names the last request.
  static ::testing::AssertionResult lastHelpIs(UINT command, DWORD topic) {
    const std::vector<std::string> lines = helpLines();
    const std::string tail = "\t" + std::to_string(command) + "\t" + std::to_string(topic);
    if (!lines.empty() && lines.back().size() >= tail.size() &&
        lines.back().compare(lines.back().size() - tail.size(), tail.size(), tail) == 0)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (lines.empty() ? "" : lines.back());
  }
  // F1 on each control of `topics` asks for its pop-up topic.
  void expectF1Topics(std::initializer_list<std::pair<int, DWORD>> topics) {
    for (const auto& [id, topic] : topics) {
      ASSERT_TRUE(ui.focusOn(control(id)));
      ASSERT_TRUE(ui.pressKey(control(id), VK_F1));
      EXPECT_TRUE(lastHelpIs(8, topic)) << id;
    }
  }
  static bool sameBytes(const TZDEVMODE& a, const TZDEVMODE& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

  PPDevModeManager manager;
  MainDialogDouble mainDialog;
  std::thread worker;
  platform::user::testing::UiDriver ui;
  HWND window = nullptr;
  INT_PTR result = 0;
};

}  // namespace prefs::testing
