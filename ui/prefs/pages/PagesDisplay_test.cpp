// The pages on a real (virtual) display: a click at the X server on the
// second tab shows the paper page, a click there on the envelope choice
// reaches the settings, and OK keeps them. Its own program, since the
// presenter looks at DISPLAY once per process.
#include "driver/common/TzDevMode.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/TextsOnScreen.h"
#include "platform/user/testing/VirtualScreen.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/testing/PreferencesRun.h"

#include <gtest/gtest.h>

namespace {

using platform::user::testing::Query;
using platform::user::testing::VirtualScreen;
using platform::user::testing::waitForTextsOnScreen;

class PagesDisplayTest : public prefs::testing::PreferencesRun {
 public:
  VirtualScreen* screen = nullptr;
};

TEST_F(PagesDisplayTest, TheSecondTabAndTheEnvelopeChoiceTakeClicksAtTheDisplay) {
  VirtualScreen display;
  ASSERT_EQ(display.failure(), "");
  screen = &display;
  ASSERT_NE(open(), nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(window, 10000));

  const POINT paperTab = tabPoint(2);
  const RECT selector = ui.clientScreenRect(ui.child(window, kTabSelector));
  screen->display().clickAt(POINT{selector.left + paperTab.x, selector.top + paperTab.y});
  ASSERT_NE(ui.waitFor(Query::ofText("Paper").in(window)), nullptr);
  HWND envelope = control(IDC_PAPER_ENVELOPE);
  ASSERT_NE(envelope, nullptr);
  screen->display().clickOn(envelope);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(envelope) == BST_CHECKED; }));
  EXPECT_TRUE(waitForTextsOnScreen(display, window, {envelope}, "prefs-paper-page-display.png"));
  screen->display().clickOn(ui.child(window, IDOK));
  EXPECT_TRUE(ui.waitUntilGone(window));
  worker.join();
  EXPECT_EQ(record.dmReturnState, 1);
  EXPECT_EQ(record.dmPaperCategory, static_cast<LONG>(0x80000000u));
}

}  // namespace
