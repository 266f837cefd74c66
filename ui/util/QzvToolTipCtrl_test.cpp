#include "ui/util/QzvToolTipCtrl.h"

#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::user::runOnWindowThread;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

constexpr UINT kTipText = 960;  // "Prints a test page", testing/util_test.rc

TEST(TranslatedToolTipTest, ATextFromTheResourceLibraryShowsOnHoverAndGoesOnLeave) {
  CWnd window;
  QzvToolTipCtrl tip;
  BOOL missing = TRUE, added = FALSE;
  auto thread = std::make_unique<WindowThread>([&] {
    window.CreateEx(0, "#32770", "Tools", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0);
    tip.Create(&window);
    const CRect area(10, 10, 110, 60);
    missing = tip.AddTool(&window, 4242u, &area, 1);
    added = tip.AddTool(&window, kTipText, &area, 2);
  });
  EXPECT_FALSE(missing);
  EXPECT_TRUE(added);
  EXPECT_EQ(tip.SendMessage(TTM_GETTOOLCOUNT), 1);

  UiDriver ui;
  ASSERT_TRUE(ui.hover(window.m_hWnd, POINT{50, 30}));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(tip.m_hWnd); }));
  EXPECT_EQ(ui.text(tip.m_hWnd), "Prints a test page");
  ASSERT_TRUE(ui.moveTo(window.m_hWnd, POINT{200, 150}));
  EXPECT_TRUE(ui.waitUntil([&] { return !ui.isVisible(tip.m_hWnd); }));

  runOnWindowThread(
      window.m_hWnd,
      [&] {
        tip.DestroyWindow();
        window.DestroyWindow();
      },
      10000);
  thread->stop();
}

}  // namespace
