// One task dialog of the preferences for the dialogs' tests: a settings
// manager on a default record, the dialog run modally on a window thread of
// its own as the menus run it, a stand-in for the main dialog that counts
// what the dialog asks of it, and the record the manager would give back.
#pragma once

#include "driver/common/TzDevMode.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/LocaleDefaults.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/testing/UserLocale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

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
  static bool sameBytes(const TZDEVMODE& a, const TZDEVMODE& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

  PPDevModeManager manager;
  MainDialogDouble mainDialog;
  std::thread worker;
  platform::user::testing::UiDriver ui;
  HWND window = nullptr;
  INT_PTR result = 0;
};

}  // namespace prefs::testing
