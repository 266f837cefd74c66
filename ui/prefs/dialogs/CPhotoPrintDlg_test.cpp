// The photo printing dialog as a person uses it: opening moves the quality
// and the media towards photos; the quality radios and pictures, the
// borderless switch and the size list; what OK writes; Cancel giving back
// every setting, also after the custom size dialog; a cancelled custom size
// that OK does not store; the dialog from the task menu.
#include "ui/prefs/dialogs/CPhotoPrintDlg.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/dialogs/DialogsResources.h"
#include "ui/prefs/dialogs/testing/TaskDialogRun.h"
#include "ui/prefs/dialogs/testing/WantToMenuRun.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace photo_print_dialog_test {

namespace {

using platform::user::testing::Query;
using ui::testing::number;
using ui::testing::Option;
using ui::testing::OptionLibrary;
using namespace prefs;

// Both ways of opening the dialog, directly and from the task menu, find its window by this
// caption.
constexpr const char* kTitle = "Photo Printing";

// These options fix the positions the tests use as list indexes. With a4 the plain list reads
// Letter 0, A4 1, 5x7 2 and Custom 3, and position 2 of the borderless list is the 4x6 entry, so
// adding or removing a size here shifts the numbers below. Without a4 the plain list closes up to
// Letter, 5x7, Custom.
std::vector<Option> edition(bool a4 = true) {
  return {number("IDO_AUTO_QUALITY_IMPLEMENTED", 1),
          number("IDO_SUPPORT_BESTPRINTQUALITY", 1),
          number("IDO_PS_LETTER", 1),
          number("IDO_PS_A4", a4 ? 1 : 0),
          number("IDO_PS_5X7", 1),
          number("IDO_PS_CUSTOMSIZE", 1),
          number("IDO_E2ES_LETTER", 1),
          number("IDO_E2ES_A4", 1),
          number("IDO_E2ES_4X6", 1)};
}

class PhotoPrintTest : public prefs::testing::TaskDialogRun {
 protected:
  // The callback ties the dialog to the fixture's manager and main dialog, so that its writes can
  // be read back through record() and its refreshes counted in mainDialog.updates.
  HWND openDialog() {
    return open<CPhotoPrintDlg>(kTitle, [this](CPhotoPrintDlg& dialog) { dialog.SetOwner(&manager, &mainDialog); });
  }
  // Sets these four values only. The manager lives on through the rows of a test, so any other
  // slot a row depends on has to be set by that row itself.
  void setPaper(LONG size, LONG category, LONG media, LONG quality) {
    manager.Paper().SetSlot(1, size);
    manager.Paper().SetSlot(17, category);
    manager.Paper().SetSlot(13, media);
    manager.Quality().SetSlot(kPrintQuality, quality);
  }
  // Chooses an entry that runs a modal dialog: the choice is posted, so
  // that the driver does not wait for the dialog to end.
  bool chooseLater(int index) {
    HWND list = control(IDC_PHOTO_SIZE);
    // CB_SETCURSEL does not raise CBN_SELCHANGE, so the notification is posted as well. Posted
    // messages keep their order, so the handler finds the new entry already selected. A true
    // result only means that both were queued; callers still wait for the custom size dialog.
    return PostMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0) &&
           PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_PHOTO_SIZE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  std::string shownSize() {
    HWND list = control(IDC_PHOTO_SIZE);
    // No selection is -1, which must not reach at() as a huge unsigned index. The empty text
    // returned instead equals none of the sizes the tests expect.
    const int index = ui.selection(list);
    return index < 0 ? std::string() : ui.items(list).at(static_cast<std::size_t>(index));
  }
};

// Each row opens the dialog on its own starting values, makes at most one click or one list
// choice, and presses OK.
TEST_F(PhotoPrintTest, OpeningMovesTowardsPhotosAndOkKeepsTheChoice) {
  struct Case {
    const char* name;
    LONG size, category, media, quality;
    int click;          // a control clicked, 0 for none
    int choose;         // a list entry chosen by its text's position, -1 for none
    std::string shown;  // the size the list shows after the actions
    LONG wantSize, wantCategory, wantQuality;
  };
  // In the first row opening alone turns -2 into -99, and OK stores that, while a quality of -3 is
  // left as it was. The borderless switch lands on a Letter entry in both directions: 1 becomes
  // 296, and 297 becomes 1. Banner size 274 ends as Letter with category 0 without any click.
  const Case cases[] = {
      {"normal quality becomes automatic", 1, 0, 1, -2, 0, -1, "Letter", 1, 0, -99},
      {"best quality stays", 9, 0, 1, -3, 0, -1, "A4", 9, 0, -3},
      {"maximum by its picture", 1, 0, 1, -2, IDC_PHOTO_MAXIMUM_PICTURE, -1, "Letter", 1, 0, -4},
      {"normal by its picture", 1, 0, 1, -3, IDC_PHOTO_NORMAL_PICTURE, -1, "Letter", 1, 0, -2},
      {"best by its radio", 1, 0, 1, -99, IDC_PHOTO_BEST, -1, "Letter", 1, 0, -3},
      {"a size from the list", 1, 0, 1, -3, 0, 2, "5x7 in.", 307, 0, -3},
      {"borderless on", 1, 0, 1, -3, IDC_PHOTO_BORDERLESS, -1, "Borderless Letter", 296, kBorderlessCategory, -3},
      {"borderless 4x6", 296, kBorderlessCategory, 3, -3, 0, 2, "Borderless 4x6 in.", 301, kBorderlessCategory, -3},
      {"borderless off", 297, kBorderlessCategory, 3, -3, IDC_PHOTO_BORDERLESS, -1, "Letter", 1, 0, -3},
      {"banner paper becomes plain", 274, kBannerCategory, 1, -3, 0, -1, "Letter", 1, 0, -3},
  };
  OptionLibrary options("pnqtjswr.dll", edition());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPaper(c.size, c.category, c.media, c.quality);
    manager.Paper().SetSlot(7, 1);
    manager.Paper().SetSlot(0, 2);
    // Cleared for each row, so that the single update expected at the end belongs to this run of
    // the dialog and not to earlier rows.
    mainDialog.updates = 0;
    ASSERT_NE(openDialog(), nullptr);
    // Opening already wrote the photo quality and glossy media.
    EXPECT_EQ(record().dmPrintQuality, c.quality == -3 ? -3 : -99);
    EXPECT_EQ(record().dmMediaType, 3);
    EXPECT_EQ(record().dmAutoMedia, 0);
    EXPECT_EQ(ui.text(control(IDC_PHOTO_AUTOMATIC)), "Automatic");
    if (c.click) {
      ASSERT_TRUE(ui.click(control(c.click)));
    }
    // Position 0 is a real entry, which is why -1 and not 0 stands for no choice.
    if (c.choose >= 0) {
      ASSERT_TRUE(ui.select(control(IDC_PHOTO_SIZE), c.choose));
    }
    EXPECT_TRUE(ui.waitUntil([&] { return shownSize() == c.shown; })) << shownSize();
    close(IDOK);
    // Read only after the dialog has closed, so these values include what OK wrote on top of the
    // changes made by opening.
    const TZDEVMODE after = record();
    EXPECT_EQ(after.dmPaperSize, c.wantSize);
    EXPECT_EQ(after.dmPaperCategory, c.wantCategory);
    EXPECT_EQ(after.dmPrintQuality, c.wantQuality);
    // The saved quality has to follow the print quality in every row, also where nothing was
    // clicked, as with -99 in the first.
    EXPECT_EQ(after.dmSavePrintQuality, c.wantQuality);
    EXPECT_EQ(after.dmDuplex, 1);
    EXPECT_EQ(after.dmPageOrder, 2);
    EXPECT_EQ(after.dmCollate, 0);
    EXPECT_EQ(after.dmDefaultSource, 1);
    EXPECT_EQ(manager.Paper().GetSlot(12), 2);
    EXPECT_EQ(mainDialog.updates, 1);
  }
}

TEST_F(PhotoPrintTest, CancelGivesBackEverySettingTheDialogChanged) {
  struct Case {
    const char* name;
    LONG size, category;
    std::vector<int> clicks;
    bool customSizeOk;
  };
  // The row without clicks is a real case, because opening already changes settings that Cancel
  // has to put back.
  const Case cases[] = {
      {"only opened", 1, 0, {}, false},
      {"quality and borderless", 1, 0, {IDC_PHOTO_NORMAL, IDC_PHOTO_BORDERLESS}, false},
      {"borderless off", 297, kBorderlessCategory, {IDC_PHOTO_BORDERLESS, IDC_PHOTO_MAXIMUM}, false},
      {"banner paper", 275, kBannerCategory, {IDC_PHOTO_AUTOMATIC_PICTURE}, false},
      {"a custom size confirmed", 9, 0, {}, true},
  };
  OptionLibrary options("pnqtjswr.dll", edition());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPaper(c.size, c.category, 1, -2);
    // Automatic media on, media 1 and quality -2 are values that opening moves away from, so a
    // setting Cancel forgets cannot pass unnoticed.
    manager.Quality().SetSlot(kAutoMedia, 1);
    manager.Layout().SetSlot(3, 1);
    // The snapshot comes after all the setup and before opening, since opening is the first step
    // that writes.
    const TZDEVMODE before = record();
    ASSERT_NE(openDialog(), nullptr);
    for (int id : c.clicks) ASSERT_TRUE(ui.click(control(id)));
    if (c.customSizeOk) {
      // Entry 3 is Custom. Its dialog is confirmed here, so Cancel must also undo what that nested
      // dialog stored.
      ASSERT_TRUE(chooseLater(3));
      HWND custom = ui.waitFor(Query::ofText("Custom Paper Size"));
      ASSERT_NE(custom, nullptr);
      ASSERT_TRUE(ui.click(ui.child(custom, IDOK)));
      // The photo dialog can take Cancel normally only once the nested modal dialog has ended.
      ASSERT_TRUE(ui.waitUntilGone(custom));
    }
    close(IDCANCEL);
    // Comparing the whole record also catches a changed field that no single check names.
    EXPECT_TRUE(sameBytes(record(), before));
  }
}

// Three sizes are in play: A4 (9) in the record, 5x7 (307) chosen in the list, and Custom tried
// and cancelled. The list must fall back to 5x7, not to A4.
TEST_F(PhotoPrintTest, ACancelledCustomSizeLeavesTheSizeChosenBefore) {
  OptionLibrary options("pnqtjswr.dll", edition());
  setPaper(9, 0, 1, -3);
  ASSERT_NE(openDialog(), nullptr);
  EXPECT_EQ(platform::user::testing::galleryPicture(window, "prefs-photo-printing"), std::vector<std::string>{});
  ASSERT_TRUE(ui.select(control(IDC_PHOTO_SIZE), 2));
  ASSERT_TRUE(chooseLater(3));
  HWND custom = ui.waitFor(Query::ofText("Custom Paper Size"));
  ASSERT_NE(custom, nullptr);
  ASSERT_TRUE(ui.click(ui.child(custom, IDCANCEL)));
  ASSERT_TRUE(ui.waitUntilGone(custom));
  EXPECT_TRUE(ui.waitUntil([&] { return shownSize() == "5x7 in."; })) << shownSize();
  // The list choice is still pending here: the record holds 9 until OK writes 307.
  EXPECT_EQ(record().dmPaperSize, 9);
  close(IDOK);
  EXPECT_EQ(record().dmPaperSize, 307);

  // Confirmed, the custom size is what OK stores.
  ASSERT_NE(openDialog(), nullptr);
  ASSERT_TRUE(chooseLater(3));
  custom = ui.waitFor(Query::ofText("Custom Paper Size"));
  ASSERT_NE(custom, nullptr);
  ASSERT_TRUE(ui.click(ui.child(custom, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(custom));
  close(IDOK);
  EXPECT_EQ(record().dmPaperSize, 256);
}

TEST_F(PhotoPrintTest, ASizeTheListLacksShowsNoEntryAndIsKept) {
  OptionLibrary options("pnqtjswr.dll", edition(false));
  setPaper(9, 0, 1, -3);
  ASSERT_NE(openDialog(), nullptr);
  EXPECT_EQ(ui.items(control(IDC_PHOTO_SIZE)), (std::vector<std::string>{"Letter", "5x7 in.", "Custom"}));
  // With A4 missing from the list nothing is selected, and OK must not mistake that for a choice:
  // size 9 stays.
  EXPECT_EQ(ui.selection(control(IDC_PHOTO_SIZE)), -1);
  close(IDOK);
  EXPECT_EQ(record().dmPaperSize, 9);
}

TEST_F(PhotoPrintTest, WithoutTheBestQualityTheChoiceIsPhotoOrAutomatic) {
  // Neither automatic nor best quality is offered here, so opening has only the photo quality to
  // move to: -2 becomes -3, and Cancel brings -2 back.
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_BESTPRINTQUALITY", 0),
                                         number("IDO_SUPPORT_PHOTOPRINTQUALITY", 1), number("IDO_PS_LETTER", 1)});
  setPaper(1, 0, 1, -2);
  ASSERT_NE(openDialog(), nullptr);
  // Without automatic quality the photo quality is chosen at once.
  EXPECT_TRUE(checked(IDC_PHOTO_BEST));
  EXPECT_EQ(record().dmPrintQuality, -3);
  EXPECT_EQ(ui.text(control(IDC_PHOTO_BEST)), "&Photo");
  for (int id : {IDC_PHOTO_MAXIMUM, IDC_PHOTO_MAXIMUM_PICTURE, IDC_PHOTO_NORMAL, IDC_PHOTO_NORMAL_PICTURE})
    EXPECT_FALSE(ui.isVisible(control(id))) << id;
  close(IDCANCEL);
  EXPECT_EQ(record().dmPrintQuality, -2);
}

TEST_F(PhotoPrintTest, TheHelpButtonsOpenTheQualityAndPhotoTopics) {
  OptionLibrary options("pnqtjswr.dll", edition());
  ASSERT_NE(openDialog(), nullptr);
  ASSERT_TRUE(ui.click(control(IDC_PHOTO_QUALITY_HELP)));
  // Each check looks at the latest help request, so the second one proves that the other button
  // replaced topic 42 with 154.
  EXPECT_TRUE(lastHelpIs(1, 42));
  ASSERT_TRUE(ui.click(control(IDC_PHOTO_HELP)));
  EXPECT_TRUE(lastHelpIs(1, 154));
  close(IDCANCEL);
}

// The dialog as the preferences window offers it, from its task menu.
class PhotoPrintMenuTest : public prefs::testing::WantToMenuRun {};

TEST_F(PhotoPrintMenuTest, TheTaskMenuOpensTheDialogAndItsChoiceReachesTheRecord) {
  // The start differs from the wanted -3, so an untouched record would fail the check at the end.
  record.dmPrintQuality = -2;
  record.dmPaperSize = 1;
  ASSERT_NE(open(), nullptr);
  HWND menu = openMenu(IDC_MENU_WANTTO, "I Want To");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ui.text(ui.child(menu, IDC_WANT_PHOTO)), "Print &photos...");
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_WANT_PHOTO)));
  dialog = ui.waitFor(Query::ofText(kTitle));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.click(ui.child(dialog, IDC_PHOTO_BEST)));
  closeBoth(IDOK);
  EXPECT_EQ(record.dmPrintQuality, -3);
  EXPECT_EQ(record.dmSavePrintQuality, -3);
  // The edition senses the media: automatic media stays.
  EXPECT_EQ(record.dmMediaType, 257);
}

}  // namespace

}  // namespace photo_print_dialog_test
