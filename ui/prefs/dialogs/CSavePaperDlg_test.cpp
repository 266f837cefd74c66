// The paper-saving dialog as a person reaches and uses it: the task menu's
// command opens it over the preferences, the choices made in it reach the
// record only through OK, and Cancel leaves the record as it was.
#include "ui/prefs/dialogs/CSavePaperDlg.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/dialogs/LayoutDialogsResources.h"
#include "ui/prefs/dialogs/testing/WantToMenuRun.h"
#include "ui/prefs/pages/PaperCategories.h"

#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace save_paper_dialog_test {

namespace {

constexpr const char* kTitle = "Save Paper";
using prefs::kBannerCategory;

class SavePaperTest : public prefs::testing::WantToMenuRun {
 public:
  // Expects the preferences to be open already, so each test calls open() first.
  HWND openIt() { return openDialog(0, kTitle, IDC_WANT_SAVE_PAPER); }
};

// Each row gives a name, a change to the record, the items clicked, the boxes that must be checked
// as the dialog opens, and the fields expected after OK. The boxes are read before the clicks: the
// row that turns pages per sheet off lists IDC_SP_NUP as checked although its only click clears
// it.
TEST_F(SavePaperTest, OkWritesWhatTheDialogShows) {
  // Taken before a row changes the record, so that the rows with banner paper or a custom size can
  // expect exactly this size back.
  const LONG plain = record.dmPaperSize;
  const prefs::testing::OkRow rows[] = {
      {"an automatic quality shows and becomes normal",
       [](TZDEVMODE& r) { r.dmPrintQuality = -99; },
       {},
       {IDC_SP_NORMAL},
       {{"quality", &TZDEVMODE::dmPrintQuality, -2},
        {"kept quality", &TZDEVMODE::dmSavePrintQuality, -2},
        {"layout", &TZDEVMODE::dmJFOption, 0}}},
      {"draft by its picture, four pages with borders",
       [](TZDEVMODE& r) { r.dmNupPageBorders = 0; },
       {IDC_SP_DRAFT_PICTURE, IDC_SP_NUP, IDC_SP_NUP_4, IDC_SP_BORDERS},
       {},
       {{"quality", &TZDEVMODE::dmPrintQuality, -1},
        {"layout", &TZDEVMODE::dmJFOption, 1},
        {"pages", &TZDEVMODE::dmNupPages, 4},
        {"borders", &TZDEVMODE::dmNupPageBorders, 1},
        {"mirror", &TZDEVMODE::dmMirror, 0}}},
      {"pages per sheet turned off keeps the stored count",
       [](TZDEVMODE& r) {
         // Layout 1 with 4 pages opens with both boxes checked. After the click the layout must be
         // 0 while the count is still 4.
         r.dmJFOption = 1;
         r.dmNupPages = 4;
       },
       {IDC_SP_NUP},
       {IDC_SP_NUP, IDC_SP_NUP_4},
       {{"layout", &TZDEVMODE::dmJFOption, 0}, {"pages", &TZDEVMODE::dmNupPages, 4}}},
      {"a booklet opens without pages per sheet and OK ends it",
       [](TZDEVMODE& r) {
         // Layout 2 must not show as pages per sheet, and its count of 3 must survive OK although
         // the layout falls to 0.
         r.dmJFOption = 2;
         r.dmNupPages = 3;
       },
       {},
       {},
       {{"layout", &TZDEVMODE::dmJFOption, 0}, {"pages", &TZDEVMODE::dmNupPages, 3}}},
      {"the stored count shows and is written back",
       [](TZDEVMODE& r) {
         r.dmJFOption = 1;
         r.dmNupPages = 3;
       },
       {},
       {IDC_SP_NUP, IDC_SP_NUP_3},
       {{"layout", &TZDEVMODE::dmJFOption, 1}, {"pages", &TZDEVMODE::dmNupPages, 3}}},
      {"pages per sheet off and on again takes two pages",
       [](TZDEVMODE& r) {
         // Starts at 8 so that the expected 2 proves a restart at two pages; a dialog that brought
         // the stored count back would give 8.
         r.dmJFOption = 1;
         r.dmNupPages = 8;
       },
       {IDC_SP_NUP, IDC_SP_NUP},
       {IDC_SP_NUP_8},
       {{"layout", &TZDEVMODE::dmJFOption, 1}, {"pages", &TZDEVMODE::dmNupPages, 2}}},
      {"two-sided on the short edge by its picture",
       [](TZDEVMODE& r) { r.dmDuplex = 1; },
       {IDC_SP_TWO_SIDED, IDC_SP_SHORT_EDGE_PICTURE},
       {},
       {{"duplex", &TZDEVMODE::dmDuplex, 3}}},
      {"two-sided off again",
       [](TZDEVMODE& r) { r.dmDuplex = 3; },
       {IDC_SP_TWO_SIDED},
       {IDC_SP_TWO_SIDED, IDC_SP_SHORT_EDGE},
       {{"duplex", &TZDEVMODE::dmDuplex, 1}}},
      {"two-sided on banner paper goes back to plain paper",
       [](TZDEVMODE& r) {
         // The orientation in force (2) and the kept one (1) differ on purpose: a result of 1
         // shows that the orientation changed along with the paper.
         r.dmPaperCategory = kBannerCategory;
         r.dmPaperSize = 274;
         r.dmMediaType = 260;
         r.dmOrientation = 2;
         r.dmSaveOrientation = 1;
       },
       {IDC_SP_TWO_SIDED},
       {},
       {{"duplex", &TZDEVMODE::dmDuplex, 2},
        {"category", &TZDEVMODE::dmPaperCategory, 0},
        {"media", &TZDEVMODE::dmMediaType, 1},
        {"orientation", &TZDEVMODE::dmOrientation, 1},
        {"size", &TZDEVMODE::dmPaperSize, plain}}},
      {"pages per sheet with a custom size takes the plain size",
       [](TZDEVMODE& r) { r.dmPaperSize = 256; },
       {IDC_SP_NUP},
       {},
       {{"layout", &TZDEVMODE::dmJFOption, 1},
        {"pages", &TZDEVMODE::dmNupPages, 2},
        {"size", &TZDEVMODE::dmPaperSize, plain}}},
  };
  expectOkRows(rows, [&] { return openIt(); });
}

TEST_F(SavePaperTest, APreviewChoosesItsCountOnlyWhilePagesPerSheetIsOn) {
  // The layout starts off with a count of 2, so neither the 8 nor the 3 clicked below can come
  // from the record.
  record.dmJFOption = 0;
  record.dmNupPages = 2;
  ASSERT_NE(open(), nullptr);
  ASSERT_NE(openIt(), nullptr);
  // Off: the picture of eight pages changes nothing.
  ASSERT_TRUE(clickDrawn(dialog, IDC_SP_PREVIEW_8));
  EXPECT_FALSE(ui.isEnabled(item(IDC_SP_NUP_8)));
  EXPECT_FALSE(checked(IDC_SP_NUP_8));
  ASSERT_TRUE(clickItem(IDC_SP_NUP));
  EXPECT_TRUE(checked(IDC_SP_NUP_2));
  ASSERT_TRUE(clickDrawn(dialog, IDC_SP_PREVIEW_3));
  // Waits for the radio button, since the effect of a click on a drawn preview may show only a
  // moment later.
  EXPECT_TRUE(ui.waitUntil([&] { return checked(IDC_SP_NUP_3); }));
  EXPECT_FALSE(checked(IDC_SP_NUP_2));
  EXPECT_EQ(platform::user::testing::galleryPicture(dialog, "prefs-save-paper-dialog"), std::vector<std::string>{});
  // The record is read only after both dialogs have closed with OK.
  closeBoth(IDOK);
  EXPECT_EQ(record.dmJFOption, 1);
  EXPECT_EQ(record.dmNupPages, 3);
}

// Ports that print on one side only offer no two-sided choice: OK prints
// on one side whatever the record held.
TEST_F(SavePaperTest, APortThatPrintsOnOneSideOffersNoTwoSidedPrinting) {
  // Starts two-sided, so the 1 expected at the end can only come from OK writing it.
  record.dmDuplex = 2;
  ASSERT_NE(open(6), nullptr);
  ASSERT_NE(openIt(), nullptr);
  for (int id :
       {IDC_SP_TWO_SIDED, IDC_SP_LONG_EDGE, IDC_SP_SHORT_EDGE, IDC_SP_LONG_EDGE_PICTURE, IDC_SP_SHORT_EDGE_PICTURE})
    EXPECT_FALSE(ui.isEnabled(item(id))) << id;
  EXPECT_FALSE(checked(IDC_SP_TWO_SIDED));
  closeBoth(IDOK);
  EXPECT_EQ(record.dmDuplex, 1);
}

TEST_F(SavePaperTest, CancelLeavesTheRecordAsItWas) {
  // These values differ from what the clicks below choose, so a choice that leaked through Cancel
  // would show.
  TZDEVMODE start = record;
  start.dmJFOption = 1;
  start.dmNupPages = 4;
  start.dmPrintQuality = -3;
  // Pages per sheet starts on, so its two clicks turn it off and on again; that leaves the button
  // for eight pages enabled for the next click.
  const auto [cancelled, untouched] = cancelledBeside(
      start, 0, kTitle,
      {IDC_SP_DRAFT, IDC_SP_NUP, IDC_SP_NUP, IDC_SP_NUP_8, IDC_SP_BORDERS, IDC_SP_TWO_SIDED, IDC_SP_SHORT_EDGE}, 1,
      IDC_WANT_SAVE_PAPER);
  // Compares whole records, which also catches a change in a field that is not named here.
  EXPECT_TRUE(sameBytes(cancelled, untouched));
  // Equal records alone would not show that the starting values survived, as both could have
  // changed alike; these two checks do.
  EXPECT_EQ(cancelled.dmNupPages, 4);
  EXPECT_EQ(cancelled.dmPrintQuality, -3);
}

}  // namespace

}  // namespace save_paper_dialog_test
