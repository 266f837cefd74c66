// The layout page on a real (virtual) display: a click at the X server on
// the third tab shows the layout page, a click on the poster choice shows
// its sub-page, a click there on 3 x 3 reaches the settings, and OK keeps
// them. Its own program, since the presenter looks at DISPLAY once per
// process.
#include "driver/common/TzDevMode.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/TextsOnScreen.h"
#include "platform/user/testing/VirtualScreen.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/pages/testing/PreferencesRun.h"

#include <gtest/gtest.h>

namespace {

using platform::user::testing::Query;
using platform::user::testing::VirtualScreen;
using platform::user::testing::waitForTextsOnScreen;

class LayoutDisplayTest : public prefs::testing::PreferencesRun {
 public:
  // A control of the layout page or its shown sub-page (the main dialog
  // uses some of the same numbers).
  HWND layoutControl(int id) const {
    HWND heading = ui.find(Query{}.in(window).withId(IDC_LAYOUT_HEADING_TWO_SIDED));
    return heading ? ui.find(Query{}.in(::GetParent(heading)).withId(id)) : nullptr;
  }
  VirtualScreen* screen = nullptr;
};

TEST_F(LayoutDisplayTest, TheThirdTabThePosterChoiceAndItsSizeTakeClicksAtTheDisplay) {
  VirtualScreen display;
  ASSERT_EQ(display.failure(), "");
  screen = &display;
  ASSERT_NE(open(), nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(window, 10000));

  const POINT layoutTab = tabPoint(3);
  const RECT selector = ui.clientScreenRect(ui.child(window, kTabSelector));
  screen->display().clickAt(POINT{selector.left + layoutTab.x, selector.top + layoutTab.y});
  ASSERT_TRUE(ui.waitUntil([&] { return layoutControl(IDC_LAYOUT_POSTER) != nullptr; }));
  HWND poster = layoutControl(IDC_LAYOUT_POSTER);
  // Clicks go where the display shows the controls.
  ASSERT_TRUE(waitForTextsOnScreen(display, window, {poster}));
  screen->display().clickOn(poster);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(poster) == BST_CHECKED; }));
  ASSERT_TRUE(ui.waitUntil([&] { return layoutControl(IDC_POSTER_3X3) != nullptr; }));
  HWND threeByThree = layoutControl(IDC_POSTER_3X3);
  ASSERT_TRUE(waitForTextsOnScreen(display, window, {threeByThree}));
  screen->display().clickOn(threeByThree);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(threeByThree) == BST_CHECKED; }));
  EXPECT_TRUE(waitForTextsOnScreen(display, window, {poster, threeByThree}, "prefs-layout-page-display.png"));
  screen->display().clickOn(ui.child(window, IDOK));
  EXPECT_TRUE(ui.waitUntilGone(window));
  worker.join();
  EXPECT_EQ(record.dmReturnState, 1);
  EXPECT_EQ(record.dmJFOption, 4);
  EXPECT_EQ(record.dmCopies, 1);
  EXPECT_EQ(record.dmDuplex, 1);
  EXPECT_EQ(record.dmPosterRows, 3);
  EXPECT_EQ(record.dmPosterColumns, 3);
}

}  // namespace
