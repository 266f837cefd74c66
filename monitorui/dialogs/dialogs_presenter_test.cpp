// The add-port dialog on a real (virtual) display: it shows through the
// presenter with its texts on the screen, keys typed at the X server reach
// its port name field, and a click at the X server on Cancel ends it. Its
// own program, since the presenter looks at DISPLAY once per process.
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/dialogs/AddPortDlg.h"
#include "monitorui/dialogs/resource.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/Screenshot.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using platform::user::testing::Query;
using platform::user::testing::Screenshot;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;

namespace {

TEST(PortMonitorDialogsPresenterTest, TheAddPortDialogShowsOnTheDisplayAndTakesRealInput) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();

  pmui::uiState().addPortTemplateId = pmui::kAddPortTemplate;
  INT_PTR result = 0;
  // Joined at the end, also when an assertion ends the test early.
  std::jthread owner([&] {
    pmui::AddPortDlg dialog;
    result = dialog.DoModal();
  });

  UiDriver ui;
  HWND dialog = ui.waitFor(Query::ofText("Add Port"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(dialog, 10000));
  // The port name field has the focus: keys typed at the server land there.
  HWND name = ui.child(dialog, IDC_EDIT_PORTNAME);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.focus(dialog) == name; }));
  for (char c : std::string("office1")) ASSERT_TRUE(display.type(c));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.text(name) == "office1"; })) << ui.text(name);

  const Screenshot shot = screen.screenshot();
  ASSERT_TRUE(shot.complete());
  EXPECT_TRUE(shot.keep("add-port.png"));
  for (HWND control : {ui.find(Query::ofText("&Port Name:").in(dialog)), ui.child(dialog, IDC_RADIO_SINGLE),
                       ui.child(dialog, IDCANCEL), name}) {
    ASSERT_NE(control, nullptr);
    EXPECT_GT(shot.darkPixelsIn(control), 5) << ui.text(control);
  }

  display.clickOn(ui.child(dialog, IDCANCEL));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  owner.join();
  EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
