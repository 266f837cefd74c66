// The preferences window on a real (virtual) display: PPStart of the
// library loaded by name shows the main dialog through the presenter with
// its texts on the screen, the task menu opens the two-sided printing
// dialog there, and clicks at the X server on the OK buttons end the run
// with the settings accepted. Its own program, since the presenter looks at
// DISPLAY once per process.
#include "driver/common/TzDevMode.h"
#include "platform/modules/modules.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/TextsOnScreen.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/core/PrefsStart.h"
#include "ui/prefs/core/testing/LibraryExports.h"
#include "ui/prefs/dialogs/LayoutDialogsResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;
using platform::user::testing::waitForTextsOnScreen;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

using prefs::testing::exportOf;
using prefs::testing::PPDefaultGenDevModeFunction;
using prefs::testing::PPStartFunction;
using prefs::testing::PPVoidFunction;

TEST(PreferencesDisplayTest, ThePreferencesWindowAndATaskDialogShowOnTheDisplayAndTakeClicksOnOk) {
  VirtualScreen screen(kWidth, kHeight);
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();
  HMODULE library = LoadLibraryA("pnqtprp.dll");
  ASSERT_NE(library, nullptr);
  auto init = exportOf<PPVoidFunction>(library, "PPInit");
  auto terminate = exportOf<PPVoidFunction>(library, "PPTerminate");
  auto start = exportOf<PPStartFunction>(library, "PPStart");
  auto defaults = exportOf<PPDefaultGenDevModeFunction>(library, "PPDefaultGenDevMode");
  ASSERT_TRUE(init && terminate && start && defaults);
  init();
  TZDEVMODE record{};
  defaults(&record);
  std::strcpy(record.dmPrinterFriendlyName, "Screen Printer");
  record.dmDuplex = 1;
  PORTINFO port{};
  port.iPortType = 1;
  const PPDriverContext context{0, 0, 1};
  {
    // Joined at the end, also when an assertion ends the test early.
    std::jthread owner([&] { start(&record, &context, &port, nullptr); });
    UiDriver ui;
    HWND dialog = ui.waitFor(Query::ofText("Screen Printer"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(platform::user::presenter::running());
    ASSERT_TRUE(platform::user::presenter::waitUntilShown(dialog, 10000));

    // The tab selector paints the tab captions itself.
    HWND saved = ui.child(dialog, IDC_MENU_SAVED);
    HWND tabs = ui.child(dialog, IDC_MAIN_TABS);
    HWND okButton = ui.child(dialog, IDOK);
    ASSERT_TRUE(saved && tabs && okButton);
    EXPECT_TRUE(waitForTextsOnScreen(screen, dialog, {saved, tabs, okButton}, "prefs-main.png"));

    // The task menu, which the demo edition opens at start, offers the
    // two-sided dialog; it shows on the display. A failure on the way still
    // lets the run end below.
    HWND menu = ui.waitFor(Query::ofText("I Want To"));
    HWND twoSided = nullptr;
    if (menu && ui.waitUntil([&] { return ui.isVisible(menu); }) && ui.click(ui.child(menu, IDC_WANT_TWO_SIDED)))
      twoSided = ui.waitFor(Query::ofText("Two-sided Printing"));
    if (!twoSided) {
      ADD_FAILURE() << "the task menu did not open the two-sided dialog";
    } else {
      HWND box = ui.child(twoSided, IDC_TS_TWO_SIDED);
      HWND twoSidedOk = ui.child(twoSided, IDOK);
      EXPECT_TRUE(waitForTextsOnScreen(screen, twoSided, {box, twoSidedOk}, "prefs-two-sided.png"));
      display.clickOn(twoSidedOk);
      if (!ui.waitUntilGone(twoSided)) {
        ADD_FAILURE() << "the click on OK did not end the two-sided dialog";
        PostMessageA(twoSided, WM_COMMAND, IDCANCEL, 0);
        ui.waitUntilGone(twoSided);
      }
    }
    RECT ok{};
    GetWindowRect(ui.child(dialog, IDOK), &ok);
    display.clickAt(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    if (!ui.waitUntilGone(dialog)) {
      ADD_FAILURE() << "the click on OK did not end the window";
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  }
  EXPECT_EQ(record.dmReturnState, 1);
  EXPECT_EQ(record.dmDuplex, 2);
  terminate();
  FreeLibrary(library);
}

}  // namespace
