// The center's main dialog against the simulated all-in-one on USB, for the
// tests that meet it as a person does: the dialog modal on the test's
// thread as the program's main window, the driver acting on it from
// another, the framework's tasks running the real scan core against the
// rig. Header only: a test that includes it links the main dialog, the scan
// rig's and the center's testing libraries.
#pragma once

#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/CenterResources.h"
#include "center/testing/TaskDialogsDouble.h"
#include "center/testing/TaskDoubles.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace center::app::testing {

// The settings holder is the process's one: a test's preview, file preview,
// device and printer record would meet the next test of the same run.
// Back to a new holder's values (those a holder just made has).
inline void resetSettingsHolder() {
  const CDevModeHolder fresh;
  CAIOReturn none;
  none.SetAutoCropRect(fresh.GetPreviewArea());
  none.SetPreviewResolution(fresh.GetPreviewResolution());
  float width = 0, height = 0;
  fresh.GetPreviewSize(width, height);
  none.SetImageDimensions(width, height);
  CDevModeHolder& holder = GetDevModeHolder();
  // Without an image nothing is copied: the last one is freed and none kept.
  holder.SetPreviewResult(none);
  holder.SetFilePreviewImage(nullptr);
  holder.SetScanDeviceInfo(fresh.GetScanDeviceInfo());
  holder.LoadPrinterDevMode("");
}

// The debug log into its file: the tasks and the dialog log there.
inline void logGuiToFile() {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD toFile = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&toFile), sizeof toFile);
  RegCloseKey(key);
}

// The dialog, counting the commands it runs (as they come and once their
// handling returned) and the messages asked for whose handling returned,
// and running a test's work on its own thread.
class DrivenMainDlg : public AIOMainDlg {
 public:
  // The message that runs a `const std::function<void()>*` in lParam.
  static UINT onThreadMessage() {
    static const UINT message = RegisterWindowMessageA("CenterMainDlgTest.OnDialog");
    return message;
  }
  // Counts `message` under its own number in finished(); before the dialog runs.
  void alsoCount(UINT message) {
    std::lock_guard lock(mutex_);
    counted_.insert(message);
  }
  int commands(UINT id) {
    std::lock_guard lock(mutex_);
    return commands_[id];
  }
  int finished(UINT id) {
    std::lock_guard lock(mutex_);
    return finished_[id];
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == onThreadMessage()) {
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      return 0;
    }
    UINT key = 0;
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
      key = LOWORD(wParam);
      std::lock_guard lock(mutex_);
      ++commands_[key];
    } else {
      std::lock_guard lock(mutex_);
      if (counted_.count(message)) key = message;
    }
    const LRESULT result = AIOMainDlg::WindowProc(message, wParam, lParam);
    if (key) {
      std::lock_guard lock(mutex_);
      ++finished_[key];
    }
    return result;
  }

 private:
  std::mutex mutex_;
  std::set<UINT> counted_;
  std::map<UINT, int> commands_;
  std::map<UINT, int> finished_;
};

// Runs `action` on the thread of `dialog`'s window, a DrivenMainDlg.
inline void onDialogThread(HWND dialog, const std::function<void()>& action) {
  ::SendMessageA(dialog, DrivenMainDlg::onThreadMessage(), 0, reinterpret_cast<LPARAM>(&action));
}

// The dialog modal as the program's main window, which its pages tell.
inline INT_PTR runAsMainWindow(AIOMainDlg& dialog) {
  CWinThread program;
  program.m_pMainWnd = &dialog;
  const INT_PTR result = dialog.DoModal();
  program.m_pMainWnd = nullptr;
  return result;
}

// The main dialog over the rig's device, the task dialogs' double answering.
class MainDlgOnRigTest : public ::testing::Test {
 protected:
  static constexpr int kPreviewButton = 1020;

  void SetUp() override {
    resetSettingsHolder();
    platform::setRootSetting("messagebox", "ok");
    ASSERT_NE(resources_.module(), nullptr);
    ASSERT_EQ(rig_.start(), "");
    GetDevModeHolder().SetScanDeviceName(rig_.deviceName().c_str());
    dialogs_ = center::testing::taskDialogsScript();
    ASSERT_NE(dialogs_, nullptr);
  }
  void TearDown() override { resetSettingsHolder(); }

  INT_PTR runModal() { return runAsMainWindow(dialog_); }
  // Runs the dialog while `drive` acts on it, and closes it after.
  void run(const std::function<void(platform::user::testing::UiDriver&, HWND)>& drive) {
    using platform::user::testing::Query;
    using platform::user::testing::UiDriver;
    platform::user::testing::shownWhileDriven<INT_PTR>([&] { return runModal(); },
                                                       [&](UiDriver& ui) {
                                                         window_ = ui.waitFor(Query::ofClass("#32770").withText(title()));
                                                         ASSERT_NE(window_, nullptr);
                                                         drive(ui, window_);
                                                         ::PostMessageA(window_, WM_CLOSE, 0, 0);
                                                       });
  }
  virtual std::string title() const { return "Scanner Center - <" + rig_.deviceName() + ">"; }

  void onDialog(const std::function<void()>& action) { onDialogThread(window_, action); }
  // Clicks the preview button and waits until its handling returned.
  bool clickPreview(platform::user::testing::UiDriver& ui) {
    HWND button = ui.child(window_, kPreviewButton);
    const int before = dialog_.finished(kPreviewButton);
    if (!ui.click(button)) return false;
    return ui.waitUntil([&] { return dialog_.finished(kPreviewButton) == before + 1; });
  }

  center::testing::CenterResources resources_;
  scan::testing::ScanRig rig_{scan::testing::Road::Usb};
  center::testing::TaskDialogsScript* dialogs_ = nullptr;
  DrivenMainDlg dialog_;
  HWND window_ = nullptr;
};

}  // namespace center::app::testing
