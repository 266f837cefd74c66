// The post-install wizard on a real (virtual) display: opened through the
// utility library as its host loads it, it shows through the presenter
// with its buttons, and a real click on its Close button ends the wizard
// and the session. Its own program, since the presenter looks at DISPLAY
// once per process.
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/TextsOnScreen.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/testing/UtilityHostRecords.h"

#include <gtest/gtest.h>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;
using platform::user::testing::waitForTextsOnScreen;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::text;
using utility_testing::UtilityHostRecords;

TEST(PostInstallPresenterTest, TheWizardShowsOnTheDisplayAndItsCloseButtonTakesARealClick) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();

  OptionLibrary options("pnqtjswr.dll",
                        {number("IDO_SUPPORT_AUTOALIGNMENT", 1), text("IDO_INSTALL_MUTEX", "PnqtInstallMutex"),
                         text("IDO_PLC_FILENAME", "pnqtplc.ini"), text("IDO_PLC_SECTION_NAME", "Preload"),
                         text("IDO_DEFAULTSTRING", "Default")});
  HostDouble host("pnqtxku.dll", "XKUFilterDllMsg");
  ASSERT_TRUE(host.loaded());
  UtilityHostRecords records(80, 48);
  ASSERT_EQ(records.open(host, "Office Printer", 416), 1);

  UiDriver ui;
  HWND wizard = ui.waitFor(Query::ofText("Printer software setup"));
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(wizard, 10000));
  // Topic 416 opens on the alignment page, whose Exit button reads Close.
  HWND close = ui.waitFor(Query().withId(6001).withText("Close").in(wizard));
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(waitForTextsOnScreen(screen, wizard, {close}, "postinstall-wizard.png"));

  RECT button{};
  GetWindowRect(close, &button);
  display.clickAt(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
  EXPECT_TRUE(ui.waitUntilGone(wizard));
  EXPECT_TRUE(host.waitForCall(CBNotifyXKUClosed));
  host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
}

}  // namespace
