// The task dialogs as the preferences window offers them: each from its
// menu entry, changed as a person would and cancelled, leaves the record
// the driver gets back byte for byte as the window gives it without the
// dialog.
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/dialogs/DialogsResources.h"
#include "ui/prefs/dialogs/testing/WantToMenuRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

class TaskDialogMenusTest : public prefs::testing::WantToMenuRun {};

TEST_F(TaskDialogMenusTest, EachDialogCancelledFromItsMenuLeavesTheRecordAsItWas) {
  struct Case {
    const char* name;
    int menuButton;
    const char* menuTitle;
    int entry;
    const char* dialogTitle;
    std::function<void(const UiDriver&, HWND)> change;
  };
  const Case cases[] = {
      {"advanced colour", IDC_MENU_SIDE, "Printer Tools", IDC_SIDE_ADVANCED_COLOR, "Advanced Colour",
       [](const UiDriver& ui, HWND dialog) {
         HWND slider = ui.child(dialog, IDC_AC_SHARPENING);
         ASSERT_TRUE(ui.focusOn(slider) && ui.pressKey(slider, VK_END));
       }},
      {"booklet options", IDC_MENU_SIDE, "Printer Tools", IDC_SIDE_BOOKLET, "Booklet Options",
       [](const UiDriver& ui, HWND dialog) {
         ASSERT_TRUE(ui.select(ui.child(dialog, IDC_BOOKLET_BUNDLE), 0));
         ASSERT_TRUE(ui.click(ui.child(dialog, IDC_BOOKLET_INSTRUCTIONS)));
       }},
      {"photo printing", IDC_MENU_WANTTO, "I Want To", IDC_WANT_PHOTO, "Photo Printing",
       [](const UiDriver& ui, HWND dialog) {
         ASSERT_TRUE(ui.click(ui.child(dialog, IDC_PHOTO_MAXIMUM)));
         ASSERT_TRUE(ui.click(ui.child(dialog, IDC_PHOTO_BORDERLESS)));
       }},
      {"banner printing", IDC_MENU_WANTTO, "I Want To", IDC_WANT_BANNER, "Banner Printing",
       [](const UiDriver& ui, HWND dialog) {
         ASSERT_TRUE(ui.select(ui.child(dialog, IDC_BANNER_DLG_SIZE), 1));
         ASSERT_TRUE(ui.click(ui.child(dialog, IDC_BANNER_DLG_PORTRAIT)));
       }},
  };
  record.dmPrintQuality = -2;
  record.dmCopies = 3;
  // The window's own OK gives the record back in its settled form.
  ASSERT_NE(open(), nullptr);
  finish(IDOK);
  const TZDEVMODE settled = record;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record = settled;
    ASSERT_NE(open(), nullptr);
    HWND menu = openMenu(c.menuButton, c.menuTitle);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ui.click(ui.child(menu, c.entry)));
    dialog = ui.waitFor(Query::ofText(c.dialogTitle));
    ASSERT_NE(dialog, nullptr);
    c.change(ui, dialog);
    closeBoth(IDCANCEL);
    EXPECT_EQ(std::memcmp(&record, &settled, sizeof record), 0);
  }
}

}  // namespace
