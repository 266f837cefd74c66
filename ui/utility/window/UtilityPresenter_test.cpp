// The utility window on a real (virtual) display: it shows through the
// presenter with its home page's status, and a real click on a tab button
// turns the page. Its own program, since the presenter looks at DISPLAY
// once per process.
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/TextsOnScreen.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "ui/testing/HostDouble.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/window/testing/UtilityHostRecords.h"

#include <gtest/gtest.h>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;
using platform::user::testing::waitForTextsOnScreen;
using ui::testing::HostDouble;
using utility_testing::UtilityHostRecords;

TEST(UtilityPresenterTest, TheWindowShowsOnTheDisplayAndATabTakesARealClick) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();

  HostDouble host("pnqtxku.dll", "XKUFilterDllMsg");
  ASSERT_TRUE(host.loaded());
  UtilityHostRecords records(48, 80);
  ASSERT_EQ(records.open(host, "Office Printer", 100), 1);

  UiDriver ui;
  HWND window = ui.waitFor(Query::ofText("Printer Utility - Office Printer"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(window, 10000));
  HWND statusLine = ui.find(Query::ofClass("Static").in(window).withId(6011));
  ASSERT_NE(statusLine, nullptr);
  EXPECT_TRUE(waitForTextsOnScreen(screen, window, {statusLine}, "utility-home.png"));

  RECT tab{};
  GetWindowRect(ui.child(window, 6047), &tab);
  display.clickAt(POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
  HWND advanced = ui.find(Query::ofClass("Static").withText("Advanced").in(window).includingHidden());
  ASSERT_NE(advanced, nullptr);
  EXPECT_TRUE(ui.waitUntil([&] { return IsWindowVisible(advanced) != FALSE; }));
  host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
}

}  // namespace
