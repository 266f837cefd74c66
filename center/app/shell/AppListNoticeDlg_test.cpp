// The application list notice as a person meets it at the start: its
// bold text over white and its clip, in front of every other window,
// deaf to Enter and Escape; its timer builds the list in the center's key
// and ends it with 1. With the no-timer flag it only shows.
#include "center/app/shell/AppListNoticeDlg.h"

#include "center/testing/CenterResources.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app_list_notice_dlg_test {
namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// The list size under the center's key, or nullopt when the key cannot be opened or the value
// cannot be read. A stored 0 therefore still counts as a list that was built.
std::optional<DWORD> storedListSize() {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  if (!key.Open(nullptr, "AIO", 0, KEY_READ)) return std::nullopt;
  DWORD value = 0, size = sizeof value, type = REG_DWORD;
  try {
    key.Read(reinterpret_cast<BYTE*>(&value), &size, &type, "AppListSize");
  } catch (CRegistryException* e) {
    // The exception is caught by pointer, so the handler has to dispose of it.
    e->Delete();
    return std::nullopt;
  }
  return value;
}

// Keeps the resources and the option library in place for the whole of a test, and drives a notice
// that the test has made itself.
class AppListNoticeDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(resources.module(), nullptr); }
  // Takes the notice by reference so that a test can set its flag before DoModal creates the
  // window. The result is DoModal's own, which tells a finished build (1) from a cancelled notice
  // (IDCANCEL, 2).
  INT_PTR Run(CAppListNoticeDlg& notice, const std::function<void(UiDriver&, HWND)>& drive) {
    return platform::user::testing::shownWhileDriven<INT_PTR>([&] { return notice.DoModal(); },
                                                              [&](UiDriver& ui) {
                                                                HWND window = ui.waitFor(
                                                                    Query::ofClass("#32770").withText("Application List"));
                                                                ASSERT_NE(window, nullptr);
                                                                drive(ui, window);
                                                              });
  }

  center::testing::CenterResources resources;
  ui::testing::OptionLibrary edition{"pnqtjswr.dll", {ui::testing::text("IDO_OEM_INKJET_IDENT", "Sablequist"),
                                                      ui::testing::text("IDO_MODEL", "R7430")}};
};

TEST_F(AppListNoticeDlgTest, TheNoticeBuildsTheListAndEndsWithOne) {
  // Without this check, a size stored earlier would satisfy the last expectation even if the
  // notice built nothing.
  ASSERT_FALSE(storedListSize().has_value());
  // Nobody touches it: it ends by itself.
  CAppListNoticeDlg notice;
  EXPECT_EQ(notice.DoModal(), 1);
  EXPECT_TRUE(storedListSize().has_value());
}

TEST_F(AppListNoticeDlgTest, WithoutTheTimerItStaysInFrontDeafToEnterAndEscapeAndBuildsNothing) {
  CAppListNoticeDlg notice;
  notice.m_bNoTimer = 1;
  EXPECT_EQ(Run(notice,
                [&](UiDriver& ui, HWND window) {
                  EXPECT_EQ(ui.text(ui.child(window, CAppListNoticeDlg::kMessage)),
                            "Building the list of applications...");
                  HWND clip = ui.child(window, CAppListNoticeDlg::kClip);
                  ASSERT_NE(clip, nullptr);
                  EXPECT_EQ(ui.className(clip), "SysAnimate32");
                  // Waited for, not read once: the notice becomes topmost in its background erase,
                  // which may come after the window has been found.
                  EXPECT_TRUE(ui.waitUntil(
                      [&] { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }));
                  for (UINT key : {VK_RETURN, VK_ESCAPE}) ASSERT_TRUE(ui.pressKey(window, key));
                  // The keys must have been handled before visibility means anything; a window
                  // checked too early would still be visible even if Enter or Escape closed it.
                  EXPECT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
                  EXPECT_TRUE(ui.isVisible(window));
                  EXPECT_EQ(platform::user::testing::galleryPicture(window, "center-app-list-notice"),
                            std::vector<std::string>{});
                  // A command is no key press, so PreTranslateMessage lets it through and
                  // CDialog's cancel handling ends the notice with IDCANCEL.
                  PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                  ASSERT_TRUE(ui.waitUntilGone(window));
                }),
            IDCANCEL);
  // The list is built only in OnTimer, so with no timer started nothing may have been stored.
  EXPECT_FALSE(storedListSize().has_value());
}

}  // namespace
}  // namespace app_list_notice_dlg_test
