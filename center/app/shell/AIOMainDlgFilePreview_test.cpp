// The main window with the file preview page in its file view, over a
// folder of real photos in the root: the page shows the center's start
// folder, and a file deleted from the page holds the shell's notifications
// off the list only until the main window's timer puts them back.
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/testing/MainDialogDriving.h"
#include "center/testing/CenterResources.h"
#include "center/testing/Pictures.h"
#include "platform/kernel/kernel.h"
#include "platform/user/testing/HeldTimer.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

// The tests' look at the dialog's members, on the dialog's own thread.
class AIOMainDlgPeer {
 public:
  static FilePreviewPage& filePreview(AIOMainDlg& dialog) { return dialog.m_leftSheet.m_filePreviewPage; }
  static BOOL shellEventsOn(AIOMainDlg& dialog) { return dialog.m_bShellEventsOn; }
};

namespace {

using center::app::testing::DrivenMainDlg;
using platform::user::testing::HeldTimer;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr int kFileTab = 1013, kList = 1004;
constexpr UINT_PTR kShellEventsTimer = 2004;

class AIOMainDlgFilePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources_.module(), nullptr);
    GetDevModeHolder().SetScanDeviceName("Office Scanner");
    ASSERT_TRUE(CreateDirectoryA("C:\\photos", nullptr));
    for (const char* name : {"C:\\photos\\beach.png", "C:\\photos\\harbour.png"})
      ASSERT_TRUE(center::testing::writePicture(name, 160, 120, 96, platform::ImageFormat::Png));
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    const char folder[] = "C:\\photos";
    registry.Write("DefaultDir", reinterpret_cast<const BYTE*>(folder), sizeof folder, REG_SZ);
  }

  void run(const std::function<void(UiDriver&, HWND)>& drive) {
    shownWhileDriven<INT_PTR>(
        [&] {
          HHOOK held = HeldTimer::hold(kShellEventsTimer);
          const INT_PTR result = dialog_.DoModal();
          UnhookWindowsHookEx(held);
          return result;
        },
        [&](UiDriver& ui) {
          HWND window = ui.waitFor(Query::ofClass("#32770").withText("Scanner Center - <Office Scanner>"));
          ASSERT_NE(window, nullptr);
          window_ = window;
          drive(ui, window);
        });
  }
  void onDialog(const std::function<void()>& action) { center::app::testing::onDialog(window_, action); }
  template <class Result>
  Result ask(const std::function<Result()>& question) {
    return center::app::testing::ask<Result>(window_, question);
  }
  FilePreviewPage& page() { return AIOMainDlgPeer::filePreview(dialog_); }

  center::testing::CenterResources resources_;
  DrivenMainDlg dialog_;
  HWND window_ = nullptr;
};

TEST_F(AIOMainDlgFilePreviewTest, ADeleteHoldsTheShellNotificationsOffTheListUntilTheTimerPutsThemBack) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
    HWND list = nullptr;
    ASSERT_TRUE(ui.waitUntil([&] {
      return ask<bool>([&] {
        list = page().GetFileList().m_hWnd;
        return page().m_bInitialLoadPending == 0;
      });
    }));
    EXPECT_EQ(ask<std::string>([&] { return std::string(page().GetFileList().GetCurrentDir()); }), "C:\\photos\\");
    EXPECT_EQ(ask<int>([&] { return page().GetFileList().GetItemCount(); }), 2);

    // The first photo clicked (chosen, or checked on a print-kiosk
    // edition), then Delete and Yes.
    ASSERT_TRUE(ui.clickAt(list, ask<POINT>([&] {
                             CRect bounds;
                             page().GetFileList().GetItemRect(0, &bounds, LVIR_ICON);
                             return POINT(bounds.CenterPoint());
                           })));
    ASSERT_EQ(ask<int>([&] { return page().GetFileList().GetSelectedItemCount(1); }), 1);
    std::thread press([&] { ui.pressKey(list, VK_DELETE); });
    HWND question = ui.waitFor(Query::ofText("Delete"));
    if (question) ui.click(ui.child(question, 2134));
    press.join();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(ui.waitUntil([] { return GetFileAttributesA("C:\\photos\\beach.png") == INVALID_FILE_ATTRIBUTES; }));
    EXPECT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
    EXPECT_FALSE(ask<BOOL>([&] { return AIOMainDlgPeer::shellEventsOn(dialog_); }));
    // The timer runs (its ticks held here), and its tick puts the
    // notifications back, whether or not one of the deletion came.
    EXPECT_TRUE(ask<BOOL>([&] { return ::KillTimer(window, kShellEventsTimer); }));
    HeldTimer::letOneTick(window);
    EXPECT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
    EXPECT_TRUE(ask<BOOL>([&] { return AIOMainDlgPeer::shellEventsOn(dialog_); }));
  });
}

}  // namespace
