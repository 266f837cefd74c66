// The scan settings page on a real (virtual) display: the size list's
// Chinese text shows on the screen, and real clicks at the X server drop
// the list and choose a size, whose area the page then reads. Its own
// program, since the presenter looks at DISPLAY once per process.
#include "center/controls/ControlsModule.h"
#include "center/controls/OriginalSizeComboBox.h"
#include "center/testing/ControlsHost.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/TextsOnScreen.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "ui/prefs/core/testing/UserLocale.h"

#include <gtest/gtest.h>

namespace {

using center::testing::ControlsHost;
using center::testing::HostedPage;
using namespace center::testing;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;
using platform::user::testing::waitForTextsOnScreen;

POINT middleOf(const RECT& rect, int y) { return POINT{(rect.left + rect.right) / 2, rect.top + y}; }

TEST(ScanSettingsPresenterTest, TheSizeListShowsOnTheDisplayAndTakesARealClick) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  ASSERT_NE(InitControlsDLL(), 0);
  platform::setRootSetting("codepage", "936");
  prefs::testing::SetUserLocale("00000804");
  COriginalSizeComboBox size;
  HostedPage page(kSettingsPage, [&](ControlsHost& host) {
    size.SubclassDlgItem(kSizeCombo, &host);
    size.SetScanSizes();
  });
  HWND combo = page.control(kSizeCombo);
  ASSERT_TRUE(platform::user::presenter::running());
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(page.window(), 10000));
  EXPECT_TRUE(waitForTextsOnScreen(screen, page.window(), {combo}, "controls-scan-size-screen.png"));

  UiDriver ui;
  RECT field{};
  GetWindowRect(combo, &field);
  screen.display().clickAt(middleOf(field, (field.bottom - field.top) / 2));
  HWND list = ui.waitFor(Query::ofClass("ComboLBox"));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(list, 10000));
  // The fifth size of the list (the edition's own decides whether Legal
  // leads it).
  int wanted = -1;
  page.onPage([&] { wanted = static_cast<int>(size.GetItemData(4)); });
  RECT item{};
  ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&item)), LB_ERR);
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
  screen.display().clickAt(middleOf(item, (item.bottom - item.top) / 2));
  ASSERT_TRUE(ui.waitUntilGone(list, true));
  int row = -1;
  page.onPage([&] { row = size.GetCurSelScanSize(); });
  EXPECT_EQ(row, wanted);
  EXPECT_NE(row, 4);  // not the locale's A4 it started at
  EXPECT_EQ(page.host().commands(kSizeCombo, CBN_SELCHANGE), 1);
}

}  // namespace
