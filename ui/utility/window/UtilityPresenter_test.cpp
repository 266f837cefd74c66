// The utility window on a real (virtual) display: it shows through the
// presenter with its home page's status, and a real click on a tab button
// turns the page. Its own program, since the presenter looks at DISPLAY
// once per process.
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/Screenshot.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "ui/testing/HostDouble.h"
#include "ui/util/HostRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using platform::user::testing::Query;
using platform::user::testing::Screenshot;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;
using ui::testing::HostDouble;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

TEST(UtilityPresenterTest, TheWindowShowsOnTheDisplayAndATabTakesARealClick) {
  VirtualScreen screen(kWidth, kHeight);
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();

  HostDouble host("pnqtxku.dll", "XKUFilterDllMsg");
  ASSERT_TRUE(host.loaded());
  PORTINFO port{};
  port.iPortType = 3;
  std::strcpy(port.SerialNumber, "SN-0042");
  INKINFO ink{};
  ink.InkStyle = 2;
  ink.iLogCartID1 = 48;
  ink.iLogCartID2 = 80;
  ALIGNINFO align{};
  STATUSERROR error{};
  STATUSINFO status{};
  status.iStatus = 1;
  status.lpInk = &ink;
  status.lpAlign = &align;
  status.lpStatusError = &error;
  ASSERT_EQ(host.onHostThread([&] {
    return host.entry<InitFunction>("XKUInit")("Office Printer", 100, &status, &port, &HostDouble::callback);
  }),
            1);

  UiDriver ui;
  HWND window = ui.waitFor(Query::ofText("Printer Utility - Office Printer"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(window, 10000));
  HWND statusLine = ui.find(Query::ofClass("Static").in(window).withId(6011));
  ASSERT_NE(statusLine, nullptr);
  bool shown = false;
  for (int frame = 0; frame < 10 && !shown; ++frame) {
    ASSERT_TRUE(platform::user::presenter::waitUntilShown(window, 10000));
    const Screenshot shot{kWidth, kHeight, display.screenshot()};
    ASSERT_TRUE(shot.complete());
    shown = shot.darkPixelsIn(statusLine) > 5;
    if (shown) {
      EXPECT_TRUE(shot.keep("utility-home.png"));
    }
  }
  EXPECT_TRUE(shown);

  RECT tab{};
  GetWindowRect(ui.child(window, 6047), &tab);
  display.clickAt(POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
  HWND advanced = ui.find(Query::ofClass("Static").withText("Advanced").in(window).includingHidden());
  ASSERT_NE(advanced, nullptr);
  EXPECT_TRUE(ui.waitUntil([&] { return IsWindowVisible(advanced) != FALSE; }));
  host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
}

}  // namespace
