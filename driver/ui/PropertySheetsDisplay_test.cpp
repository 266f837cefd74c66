// The document sheet on a real (virtual) display: the printing preferences
// it shows appear through the presenter with their texts on the screen,
// and a click at the X server on OK ends the sheet with the devmode
// written back. Its own program, since the presenter looks at DISPLAY once
// per process.
#include "driver/testing/PreferencesDouble.h"
#include "driver/ui/testing/InterfaceLibrary.h"
#include "platform/gdi/gdi.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/Screenshot.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace driver::ui {
namespace {

using namespace driver::ui::testing;
using platform::user::testing::Query;
using platform::user::testing::Screenshot;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;

TEST_F(InterfaceLibraryTest, ThePreferencesOfTheDocumentSheetShowOnTheDisplayAndTakeAClick) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();

  DriverDevmode output{};
  LONG result = 0;
  // Joined at the end, also when an assertion ends the test early.
  std::jthread owner(
      [&] { result = DocumentPropertiesW(nullptr, printer, nullptr, &output, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER); });

  UiDriver ui;
  HWND dialog = ui.waitFor(Query::ofText(driver::testing::kPreferencesTitle));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(dialog, 10000));

  const Screenshot shot = screen.screenshot();
  ASSERT_TRUE(shot.complete());
  EXPECT_TRUE(shot.keep("document-sheet.png"));
  for (HWND control : {ui.find(Query::ofText("Copies:").in(dialog)), ui.child(dialog, driver::testing::kLandscapeBox),
                       ui.child(dialog, IDOK)}) {
    ASSERT_NE(control, nullptr);
    EXPECT_GT(shot.darkPixelsIn(control), 5) << ui.text(control);
  }

  display.clickOn(ui.child(dialog, IDOK));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  owner.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(IsValidDriverDevmode(output));
}

}  // namespace
}  // namespace driver::ui
