// The booklet options dialog as a person uses it: the bundle list and the
// instruction sheet box, what OK writes and Cancel keeps, the ports that
// cannot print the instruction sheet, and the dialog from the side menu.
#include "ui/prefs/dialogs/CBookletDlg.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/dialogs/DialogsResources.h"
#include "ui/prefs/dialogs/testing/TaskDialogRun.h"
#include "ui/prefs/dialogs/testing/WantToMenuRun.h"

#include <gtest/gtest.h>

#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace booklet_dialog_test {

namespace {

using platform::user::testing::Query;

// Also the text by which the side menu test finds the dialog's window.
constexpr const char* kTitle = "Booklet Options";

class BookletTest : public prefs::testing::TaskDialogRun {
 protected:
  // Gives the dialog the fixture's manager, which the tests seed first: the dialog reads its slots
  // only while it opens. The tests take a null result as a failed opening.
  HWND openDialog() {
    return open<CBookletDlg>(kTitle, [this](CBookletDlg& dialog) { dialog.SetManager(&manager); });
  }
};

TEST_F(BookletTest, TheListAndTheBoxReachTheRecordOnOk) {
  struct Case {
    const char* name;
    LONG bundle, sheet;
    int shownItem;
    int chooseItem;  // -1 for none
    int boxClicks;
    LONG wantBundle, wantSheet;
  };
  // Row two traced: 16 shows as item 1, choosing item 4 makes the bundle 2, and one click takes
  // the sheet from 2 to 1.
  const Case cases[] = {
      {"the default bundle", 8, 2, 2, -1, 0, 8, 2},    {"32 chosen", 8, 2, 2, 0, 0, 32, 2},
      {"2 chosen, sheet off", 16, 2, 1, 4, 1, 2, 1},   {"a number the list lacks is kept", 3, 1, 0, -1, 0, 3, 1},
      {"the box toggled twice", 4, 1, 3, -1, 2, 4, 1}, {"sheet on", 32, 1, 0, 3, 1, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The numbers address the same slots the dialog uses: 11 in the layout group reaches
    // dmBookletSheetsPerBundle, and 5 in the quality group reaches dmPrintInstructionSheet.
    manager.Layout().SetSlot(11, c.bundle);
    manager.Quality().SetSlot(5, c.sheet);
    ASSERT_NE(openDialog(), nullptr);
    HWND list = control(IDC_BOOKLET_BUNDLE);
    EXPECT_EQ(ui.items(list), (std::vector<std::string>{"32 sheets", "16 sheets", "8 sheets", "4 sheets", "2 sheets"}));
    EXPECT_EQ(ui.selection(list), c.shownItem);
    EXPECT_EQ(checked(IDC_BOOKLET_INSTRUCTIONS), c.sheet == 2);
    // With -1 the list is left alone, so no selection change reaches the dialog. That is how the
    // unlisted 3 survives OK although the list shows "32 sheets".
    if (c.chooseItem >= 0) {
      ASSERT_TRUE(ui.select(list, c.chooseItem));
    }
    // Two clicks go from 1 to 2 and back to 1, which shows that the box toggles and does not only
    // switch on.
    for (int i = 0; i < c.boxClicks; ++i) ASSERT_TRUE(ui.click(control(IDC_BOOKLET_INSTRUCTIONS)));
    close(IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(record().dmBookletSheetsPerBundle, c.wantBundle);
    EXPECT_EQ(record().dmPrintInstructionSheet, c.wantSheet);
  }
}

TEST_F(BookletTest, CancelKeepsTheRecordUnlessThePortCannotPrintTheSheet) {
  manager.Layout().SetSlot(11, 8);
  manager.Quality().SetSlot(5, 2);
  // A copy taken after the seeding, so the byte comparison below catches a change to any field,
  // not just the two this dialog edits.
  const TZDEVMODE before = record();
  ASSERT_NE(openDialog(), nullptr);
  EXPECT_EQ(platform::user::testing::galleryPicture(window, "prefs-booklet-options"), std::vector<std::string>{});
  // Both controls are changed before Cancel; otherwise the comparison would pass even if the
  // handlers wrote to the record directly.
  ASSERT_TRUE(ui.select(control(IDC_BOOKLET_BUNDLE), 0));
  ASSERT_TRUE(ui.click(control(IDC_BOOKLET_INSTRUCTIONS)));
  close(IDCANCEL);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(sameBytes(record(), before));

  // The same four port types for which the dialog forces the sheet off.
  for (LONG port : {5, 6, 7, 10}) {
    SCOPED_TRACE(port);
    manager.SetPortType(port);
    // Seeded again for each port, because the pass before left the slot at 1 and the last check
    // would then hold without the dialog doing anything.
    manager.Quality().SetSlot(5, 2);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_FALSE(checked(IDC_BOOKLET_INSTRUCTIONS));
    EXPECT_FALSE(ui.isEnabled(control(IDC_BOOKLET_INSTRUCTIONS)));
    close(IDCANCEL);
    // Closed with Cancel, yet the slot went from 2 to 1: this write happens at opening.
    EXPECT_EQ(record().dmPrintInstructionSheet, 1);
  }
}

TEST_F(BookletTest, HelpOpensTheBookletTopicAndF1TheControlsOwn) {
  ASSERT_NE(openDialog(), nullptr);
  ASSERT_TRUE(ui.click(control(IDC_BOOKLET_HELP)));
  // The command 1 and topic 115 that OnHelpButton passes on.
  EXPECT_TRUE(lastHelpIs(1, 115));
  expectF1Topics({{IDC_BOOKLET_INSTRUCTIONS, 710}, {IDC_BOOKLET_BUNDLE, 70}});
  close(IDCANCEL);
}

// The dialog as the preferences window offers it, from its side menu; the
// ports that cannot print the instruction sheet do not offer it.
class BookletMenuTest : public prefs::testing::WantToMenuRun {};

TEST_F(BookletMenuTest, TheSideMenuOpensTheDialogAndItsChoiceReachesTheRecord) {
  // Set before the preferences window opens, so that the 16 read at the end can only come from the
  // choice made in the dialog.
  record.dmBookletSheetsPerBundle = 8;
  ASSERT_NE(open(), nullptr);
  HWND menu = openMenu(IDC_MENU_SIDE, "Printer Tools");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_SIDE_BOOKLET)));
  dialog = ui.waitFor(Query::ofText(kTitle));
  ASSERT_NE(dialog, nullptr);
  // Item 1 is the "16 sheets" entry.
  ASSERT_TRUE(ui.select(ui.child(dialog, IDC_BOOKLET_BUNDLE), 1));
  closeBoth(IDOK);
  EXPECT_EQ(record.dmBookletSheetsPerBundle, 16);
}

TEST_F(BookletMenuTest, PortsWithoutTheInstructionSheetDisableTheEntry) {
  // Port type 7 is one of the four without an instruction sheet.
  ASSERT_NE(open(7), nullptr);
  HWND menu = openMenu(IDC_MENU_SIDE, "Printer Tools");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(ui.isEnabled(ui.child(menu, IDC_SIDE_BOOKLET)));
  // A neighbouring entry is still enabled, so the check above is about the booklet entry and not
  // about a menu disabled as a whole.
  EXPECT_TRUE(ui.isEnabled(ui.child(menu, IDC_SIDE_ADVANCED_COLOR)));
  finish(IDCANCEL);
}

}  // namespace

}  // namespace booklet_dialog_test
