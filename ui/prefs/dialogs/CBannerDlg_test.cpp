// The banner printing dialog as a person uses it: opening outside banner
// printing turns the page to landscape on the locale's banner size; OK
// enters banner printing and keeps the user's copies, collation, page
// order, orientation and two-sided setting for the way back, and inside
// banner printing changes only the size and orientation; Cancel leaves the
// record as it was; the dialog from the task menu.
#include "ui/prefs/dialogs/CBannerDlg.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/dialogs/DialogsResources.h"
#include "ui/prefs/dialogs/testing/TaskDialogRun.h"
#include "ui/prefs/dialogs/testing/WantToMenuRun.h"
#include "ui/prefs/pages/PaperCategories.h"

#include <gtest/gtest.h>

#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace banner_dialog_test {

namespace {

using platform::user::testing::Query;
using namespace prefs;

constexpr const char* kTitle = "Banner Printing";

class BannerTest : public prefs::testing::TaskDialogRun {
 protected:
  HWND openDialog() {
    return open<CBannerDlg>(kTitle, [this](CBannerDlg& dialog) { dialog.SetOwner(&manager, &mainDialog); });
  }
  // A user's own settings on plain paper.
  void setPlain() {
    PPSettingGroup& quality = manager.Quality();
    quality.SetSlot(kOrientation, 1);
    quality.SetSlot(kCopies, 3);
    quality.SetSlot(kCollate, 1);
    quality.SetSlot(kPageOrder, 1);
    manager.Layout().SetSlot(10, 2);
    manager.Layout().SetSlot(3, 1);
    manager.Paper().SetSlot(0, 2);
    manager.Paper().SetSlot(1, 1);
    manager.Paper().SetSlot(17, 0);
    manager.Paper().SetSlot(13, 1);
  }
};

TEST_F(BannerTest, EnteringBannerPrintingKeepsTheUsersSettingsForTheWayBack) {
  struct Case {
    const char* name;
    int size;    // list item chosen, -1 for none
    int button;  // orientation clicked, 0 for none
    LONG wantSize, wantOrientation;
  };
  const Case cases[] = {
      {"as it opens", -1, 0, 274, 2},
      {"A4 banner", 1, 0, 275, 2},
      {"portrait radio", -1, IDC_BANNER_DLG_PORTRAIT, 274, 1},
      {"portrait picture", 1, IDC_BANNER_DLG_PORTRAIT_BUTTON, 275, 1},
      {"landscape picture after portrait", 0, IDC_BANNER_DLG_LANDSCAPE_BUTTON, 274, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPlain();
    mainDialog.updates = 0;
    ASSERT_NE(openDialog(), nullptr);
    // Opening turned the page already.
    EXPECT_EQ(record().dmOrientation, 2);
    EXPECT_EQ(ui.selection(control(IDC_BANNER_DLG_SIZE)), 0);
    EXPECT_TRUE(checked(IDC_BANNER_DLG_LANDSCAPE));
    EXPECT_FALSE(checked(IDC_BANNER_DLG_PORTRAIT));
    if (c.size >= 0) {
      ASSERT_TRUE(ui.select(control(IDC_BANNER_DLG_SIZE), c.size));
    }
    if (c.button == IDC_BANNER_DLG_LANDSCAPE_BUTTON) {
      ASSERT_TRUE(ui.click(control(IDC_BANNER_DLG_PORTRAIT)));
    }
    if (c.button) {
      ASSERT_TRUE(ui.click(control(c.button)));
    }
    const int shown = c.wantOrientation == 2 ? IDC_BANNER_DLG_LANDSCAPE : IDC_BANNER_DLG_PORTRAIT;
    EXPECT_TRUE(ui.waitUntil([&] { return checked(shown); }));
    close(IDOK);
    const TZDEVMODE after = record();
    EXPECT_EQ(after.dmPaperSize, c.wantSize);
    EXPECT_EQ(after.dmOrientation, c.wantOrientation);
    EXPECT_EQ(after.dmPaperCategory, kBannerCategory);
    EXPECT_EQ(after.dmCopies, 1);
    EXPECT_EQ(after.dmCollate, 0);
    EXPECT_EQ(after.dmPageOrder, 2);
    EXPECT_EQ(after.dmDuplex, 1);
    EXPECT_EQ(after.dmJFOption, 0);
    EXPECT_EQ(after.dmMirror, 0);
    EXPECT_EQ(after.dmDefaultSource, 1);
    // The user's own values, for leaving banner printing.
    EXPECT_EQ(after.dmSaveCopies, 3);
    EXPECT_EQ(after.dmSaveCollate, 1);
    EXPECT_EQ(after.dmSavePageOrder, 1);
    EXPECT_EQ(after.dmSaveOrientation, 1);
    EXPECT_EQ(after.dmSaveMediaType, 1);
    EXPECT_EQ(manager.Layout().GetSlot(7), 2);
    EXPECT_EQ(manager.Paper().GetSlot(5), 0);
    EXPECT_EQ(manager.Paper().GetSlot(12), 2);
    EXPECT_EQ(mainDialog.updates, 1);
  }
}

TEST_F(BannerTest, InsideBannerPrintingOkChangesOnlySizeAndOrientation) {
  setPlain();
  manager.Paper().SetSlot(1, 275);
  manager.Paper().SetSlot(17, kBannerCategory);
  manager.Quality().SetSlot(kSaveCopies, 5);
  ASSERT_NE(openDialog(), nullptr);
  EXPECT_EQ(ui.selection(control(IDC_BANNER_DLG_SIZE)), 1);
  EXPECT_TRUE(checked(IDC_BANNER_DLG_PORTRAIT));
  EXPECT_EQ(ui.text(control(IDC_BANNER_DLG_PAPER_TEXT1)), "Banner paper 210 mm wide,");
  // Its frames are its own, none speaks of envelopes.
  EXPECT_EQ(ui.text(control(IDC_BANNER_DLG_TIP2)), "How it prints");
  for (HWND child : ui.children(window))
    EXPECT_EQ(ui.text(child).find("nvelope"), std::string::npos) << ui.text(child);
  EXPECT_EQ(platform::user::testing::galleryPicture(window, "prefs-banner-printing"), std::vector<std::string>{});
  ASSERT_TRUE(ui.select(control(IDC_BANNER_DLG_SIZE), 0));
  EXPECT_TRUE(
      ui.waitUntil([&] { return ui.text(control(IDC_BANNER_DLG_PAPER_TEXT1)) == "Banner paper 8.5 in. wide,"; }));
  TZDEVMODE expected = record();
  close(IDOK);
  expected.dmPaperSize = 274;
  EXPECT_TRUE(sameBytes(record(), expected));
}

TEST_F(BannerTest, CancelLeavesTheRecordAsItWas) {
  for (LONG category : {LONG{0}, kBannerCategory}) {
    SCOPED_TRACE(category);
    setPlain();
    manager.Paper().SetSlot(17, category);
    if (category) manager.Paper().SetSlot(1, 274);
    const TZDEVMODE before = record();
    ASSERT_NE(openDialog(), nullptr);
    ASSERT_TRUE(ui.select(control(IDC_BANNER_DLG_SIZE), 1));
    ASSERT_TRUE(ui.click(control(IDC_BANNER_DLG_PORTRAIT_BUTTON)));
    close(IDCANCEL);
    EXPECT_TRUE(sameBytes(record(), before));
    EXPECT_EQ(mainDialog.updates.exchange(0), 1);
  }
}

TEST_F(BannerTest, HelpOpensTheBannerTopic) {
  ASSERT_NE(openDialog(), nullptr);
  ASSERT_TRUE(ui.click(control(IDC_BANNER_DLG_HELP)));
  EXPECT_TRUE(lastHelpIs(1, 44));
  close(IDCANCEL);
}

// The dialog as the preferences window offers it, from its task menu.
class BannerMenuTest : public prefs::testing::WantToMenuRun {};

TEST_F(BannerMenuTest, TheTaskMenuOpensTheDialogAndBannerPrintingReachesTheRecord) {
  record.dmCopies = 4;
  ASSERT_NE(open(), nullptr);
  HWND menu = openMenu(IDC_MENU_WANTTO, "I Want To");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ui.text(ui.child(menu, IDC_WANT_BANNER)), "Print a ba&nner...");
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_WANT_BANNER)));
  dialog = ui.waitFor(Query::ofText(kTitle));
  ASSERT_NE(dialog, nullptr);
  closeBoth(IDOK);
  EXPECT_EQ(record.dmPaperCategory, kBannerCategory);
  EXPECT_EQ(record.dmCopies, 1);
  EXPECT_EQ(record.dmSaveCopies, 4);
}

}  // namespace

}  // namespace banner_dialog_test
