// The multi-page dialog as a person reaches and uses it: from its entry of
// the task menu, the poster, pages-per-sheet and neither choices with their
// pages, what OK stores, Cancel putting back what the pages wrote while it
// ran, and the keys: the choices' letters reach the dialog from inside the
// pages, Tab walks the dialog's controls and Ctrl+Tab turns no page.
#include "ui/prefs/dialogs/CMultiPageDlg.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/dialogs/LayoutDialogsResources.h"
#include "ui/prefs/dialogs/testing/WantToMenuRun.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/testing/Surface.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::user::testing::Query;

constexpr const char* kTitle = "Multi-page Printing";
using prefs::kBannerCategory;

class MultiPageTest : public prefs::testing::WantToMenuRun {
 public:
  HWND openIt() { return openDialog(IDC_WANT_MULTI_PAGE, kTitle); }
  // The page that shows: each page's title is its window text.
  bool showing(const char* page) const {
    HWND found = ui.find(Query::ofText(page).in(dialog).includingHidden());
    return found && ui.isVisible(found);
  }
  static void selection(TZDEVMODE& r, std::initializer_list<int> sheets) {
    for (LONG& each : r.dmPosterPages) each = 0;
    for (LONG& each : r.dmPosterPagesDisplay) each = 0;
    for (int sheet : sheets) r.dmPosterPages[sheet - 1] = r.dmPosterPagesDisplay[sheet - 1] = 1;
  }
};

TEST_F(MultiPageTest, OkStoresTheChoiceShown) {
  const LONG plain = record.dmPaperSize;
  const auto plainRecord = [](TZDEVMODE& r) {
    r.dmJFOption = 0;
    r.dmPosterRows = r.dmPosterColumns = 3;
    r.dmPosterCropMarks = 1;
    r.dmCopies = 3;
    r.dmSaveCopies = 9;
    r.dmCollate = 1;
    r.dmSaveCollate = 9;
    r.dmPageOrder = 2;
    r.dmSavePageOrder = 9;
    r.dmDuplex = 2;
    r.dmMirror = 0;
  };
  const prefs::testing::OkRow rows[] = {
      {"OK at once prints the poster the page shows",
       plainRecord,
       {},
       {},
       {{"layout", &TZDEVMODE::dmJFOption, 4},
        {"rows", &TZDEVMODE::dmPosterRows, 3},
        {"columns", &TZDEVMODE::dmPosterColumns, 3},
        {"crop marks", &TZDEVMODE::dmPosterCropMarks, 1},
        {"copies", &TZDEVMODE::dmCopies, 1},
        {"kept copies", &TZDEVMODE::dmSaveCopies, 3},
        {"collate", &TZDEVMODE::dmCollate, 0},
        {"kept collate", &TZDEVMODE::dmSaveCollate, 1},
        {"page order", &TZDEVMODE::dmPageOrder, 2},
        {"kept page order", &TZDEVMODE::dmSavePageOrder, 2},
        {"duplex", &TZDEVMODE::dmDuplex, 1}}},
      {"four by four without crop marks",
       plainRecord,
       {IDC_MPP_4X4, IDC_MPP_CROP_MARKS},
       {},
       {{"layout", &TZDEVMODE::dmJFOption, 4},
        {"rows", &TZDEVMODE::dmPosterRows, 4},
        {"columns", &TZDEVMODE::dmPosterColumns, 4},
        {"crop marks", &TZDEVMODE::dmPosterCropMarks, 0}}},
      {"rows and columns apart: a size radio makes them one size",
       [](TZDEVMODE& r) {
         r.dmPosterRows = 3;
         r.dmPosterColumns = 4;
       },
       {IDC_MPP_3X3},
       {},
       {{"rows", &TZDEVMODE::dmPosterRows, 3}, {"columns", &TZDEVMODE::dmPosterColumns, 3}}},
      {"a poster in force keeps the kept copies, collation and page order",
       [](TZDEVMODE& r) {
         r.dmJFOption = 4;
         r.dmPosterRows = r.dmPosterColumns = 2;
         r.dmCopies = 1;
         r.dmSaveCopies = 5;
         r.dmCollate = 0;
         r.dmSaveCollate = 1;
         r.dmPageOrder = 2;
         r.dmSavePageOrder = 1;
       },
       {},
       {},
       {{"layout", &TZDEVMODE::dmJFOption, 4},
        {"kept copies", &TZDEVMODE::dmSaveCopies, 5},
        {"kept collate", &TZDEVMODE::dmSaveCollate, 1},
        {"kept page order", &TZDEVMODE::dmSavePageOrder, 1}}},
      {"crop marks stored as 2 are stored as none",
       [](TZDEVMODE& r) { r.dmPosterCropMarks = 2; },
       {},
       {},
       {{"crop marks", &TZDEVMODE::dmPosterCropMarks, 0}}},
      {"four pages per sheet, landscape, with borders",
       [](TZDEVMODE& r) {
         r.dmNupPages = 2;
         r.dmNupPageBorders = 0;
         r.dmOrientation = 1;
         r.dmSaveOrientation = 1;
       },
       {IDC_MP_NUP, IDC_MPN_4, IDC_MPN_BORDERS, IDC_MPN_LANDSCAPE},
       {},
       {{"layout", &TZDEVMODE::dmJFOption, 1},
        {"pages", &TZDEVMODE::dmNupPages, 4},
        {"borders", &TZDEVMODE::dmNupPageBorders, 1},
        {"orientation", &TZDEVMODE::dmOrientation, 2},
        {"kept orientation", &TZDEVMODE::dmSaveOrientation, 1}}},
      {"a count of 6 and borders of 5 are stored as 2 and 1",
       [](TZDEVMODE& r) {
         r.dmNupPages = 6;
         r.dmNupPageBorders = 5;
       },
       {IDC_MP_NUP},
       {},
       {{"pages", &TZDEVMODE::dmNupPages, 2}, {"borders", &TZDEVMODE::dmNupPageBorders, 1}}},
      {"pages per sheet on a custom size takes the plain size",
       [](TZDEVMODE& r) { r.dmPaperSize = 256; },
       {IDC_MP_NUP_PICTURE},
       {},
       {{"layout", &TZDEVMODE::dmJFOption, 1}, {"size", &TZDEVMODE::dmPaperSize, plain}}},
      {"neither on banner paper goes back to plain paper in portrait",
       [](TZDEVMODE& r) {
         r.dmPaperCategory = kBannerCategory;
         r.dmPaperSize = 274;
         r.dmMediaType = r.dmMediaType1 = 260;
         r.dmOrientation = 2;
       },
       {IDC_MP_NEITHER},
       {},
       {{"layout", &TZDEVMODE::dmJFOption, 0},
        {"category", &TZDEVMODE::dmPaperCategory, 0},
        {"media", &TZDEVMODE::dmMediaType, 1},
        {"tray media", &TZDEVMODE::dmMediaType1, 1},
        {"orientation", &TZDEVMODE::dmOrientation, 1},
        {"size", &TZDEVMODE::dmPaperSize, plain}}},
      {"neither on plain paper ends only the layout and mirroring",
       [](TZDEVMODE& r) {
         r.dmJFOption = 0;
         r.dmMirror = 1;
         r.dmOrientation = 2;
       },
       {IDC_MP_NEITHER},
       {},
       {{"layout", &TZDEVMODE::dmJFOption, 0},
        {"mirror", &TZDEVMODE::dmMirror, 0},
        {"orientation", &TZDEVMODE::dmOrientation, 2}}},
  };
  expectOkRows(rows, [&] { return openIt(); }, {IDC_MP_POSTER});
}

// The page of each choice shows, and neither hides both.
TEST_F(MultiPageTest, TheChoicesShowTheirPages) {
  ASSERT_NE(open(), nullptr);
  ASSERT_NE(openIt(), nullptr);
  EXPECT_TRUE(ui.waitUntil([&] { return showing("Poster") && !showing("Pages per Sheet"); }));
  EXPECT_EQ(platform::user::testing::galleryPicture(dialog, "prefs-multi-page-poster"), std::vector<std::string>{});
  ASSERT_TRUE(clickItem(IDC_MP_NUP));
  EXPECT_TRUE(ui.waitUntil([&] { return showing("Pages per Sheet") && !showing("Poster"); }));
  EXPECT_TRUE(checked(IDC_MP_NUP));
  EXPECT_FALSE(checked(IDC_MP_POSTER));
  EXPECT_EQ(platform::user::testing::galleryPicture(dialog, "prefs-multi-page-nup"), std::vector<std::string>{});
  // A click on a preview takes its count.
  HWND page = ::GetParent(item(IDC_MPN_BORDERS));
  ASSERT_TRUE(clickDrawn(page, IDC_MPN_PREVIEW_8));
  EXPECT_TRUE(ui.waitUntil([&] { return checked(IDC_MPN_8); }));
  ASSERT_TRUE(clickItem(IDC_MP_NEITHER));
  EXPECT_TRUE(ui.waitUntil([&] { return !showing("Pages per Sheet") && !showing("Poster"); }));
  ASSERT_TRUE(clickItem(IDC_MP_POSTER_PICTURE));
  EXPECT_TRUE(ui.waitUntil([&] { return showing("Poster"); }));
  EXPECT_TRUE(checked(IDC_MP_POSTER));
  closeBoth(IDCANCEL);
}

// A selection made for 3 x 3 is dropped for 4 x 4, where every sheet
// prints, and comes back with 3 x 3; the radio of the size in force
// changes nothing.
TEST_F(MultiPageTest, ASelectionMadeForOneSizeComesBackWithIt) {
  record.dmJFOption = 0;
  record.dmPosterRows = record.dmPosterColumns = 3;
  selection(record, {1, 5});
  ASSERT_NE(open(), nullptr);
  ASSERT_NE(openIt(), nullptr);
  ASSERT_TRUE(clickItem(IDC_MPP_3X3));
  ASSERT_TRUE(clickItem(IDC_MPP_4X4));
  ASSERT_TRUE(clickItem(IDC_MPP_3X3));
  closeBoth(IDOK);
  EXPECT_EQ(record.dmPosterRows, 3);
  const LONG expected[16] = {1, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(record.dmPosterPages[i], expected[i]) << i;

  record.dmJFOption = 0;
  ASSERT_NE(open(), nullptr);
  ASSERT_NE(openIt(), nullptr);
  ASSERT_TRUE(clickItem(IDC_MPP_4X4));
  closeBoth(IDOK);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(record.dmPosterPages[i], 1) << i;
}

// Taking the poster choice prints every sheet, though a smaller selection
// was stored; opening on it does not.
TEST_F(MultiPageTest, TakingThePosterChoiceSelectsEverySheet) {
  record.dmJFOption = 0;
  record.dmPosterRows = record.dmPosterColumns = 2;
  selection(record, {3});
  const TZDEVMODE start = record;
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken);
    record = start;
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(openIt(), nullptr);
    if (taken) {
      ASSERT_TRUE(clickItem(IDC_MP_NUP));
      ASSERT_TRUE(clickItem(IDC_MP_POSTER));
    }
    closeBoth(IDOK);
    EXPECT_EQ(record.dmJFOption, 4);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(record.dmPosterPages[i], taken || i == 2 ? 1 : 0) << i;
  }
}

// The poster page's sheet-selection dialog stores its sheets; Cancel of
// the multi-page dialog gives back the former ones.
TEST_F(MultiPageTest, SheetsChosenForThePosterAreStoredByOkAndGivenBackByCancel) {
  record.dmJFOption = 0;
  record.dmPosterRows = record.dmPosterColumns = 2;
  selection(record, {1, 2, 3, 4});
  const TZDEVMODE start = record;
  for (int button : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(button);
    record = start;
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(openIt(), nullptr);
    ASSERT_TRUE(clickItem(IDC_MPP_SHEETS));
    HWND sheets = ui.waitFor(Query::ofText("Poster Sheets"));
    ASSERT_NE(sheets, nullptr);
    // Ctrl+Tab turns no page of the grid's sheet.
    HWND first = ui.find(Query{}.in(sheets).withId(IDC_GRID_2_FIRST));
    ASSERT_TRUE(ui.focusOn(first));
    ASSERT_TRUE(ui.pressKey(first, VK_TAB, {VK_CONTROL}));
    EXPECT_TRUE(ui.isVisible(first));
    ASSERT_TRUE(ui.click(ui.child(sheets, IDC_SHEETS_NONE)));
    ASSERT_TRUE(ui.click(ui.find(Query{}.in(sheets).withId(IDC_GRID_2_FIRST + 3))));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.text(ui.child(sheets, IDC_SHEETS_CHOSEN)) == "4"; }));
    ASSERT_TRUE(ui.click(ui.child(sheets, IDOK)));
    ASSERT_TRUE(ui.waitUntilGone(sheets));
    closeBoth(button);
    const LONG chosen[16] = {0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(record.dmPosterPages[i], button == IDOK ? chosen[i] : start.dmPosterPages[i]) << i;
      EXPECT_EQ(record.dmPosterPagesDisplay[i], button == IDOK ? chosen[i] : start.dmPosterPagesDisplay[i]) << i;
    }
  }
}

// Pages per sheet, then the poster again (which selects every sheet), a
// new size on the way: Cancel leaves the record byte for byte.
TEST_F(MultiPageTest, CancelLeavesTheRecordAsItWas) {
  TZDEVMODE start = record;
  start.dmJFOption = 4;
  start.dmPosterRows = start.dmPosterColumns = 3;
  selection(start, {2, 9});
  const auto [cancelled, untouched] = cancelledBeside(
      start, IDC_WANT_MULTI_PAGE, kTitle,
      {IDC_MPP_4X4, IDC_MPP_CROP_MARKS, IDC_MP_NUP, IDC_MPN_8, IDC_MPN_LANDSCAPE, IDC_MP_POSTER, IDC_MPP_2X2});
  EXPECT_TRUE(sameBytes(cancelled, untouched));
  EXPECT_EQ(cancelled.dmPosterRows, 3);
  EXPECT_EQ(cancelled.dmPosterPages[1], 1);
  EXPECT_EQ(cancelled.dmPosterPages[0], 0);
}

// Alt and the letter of a choice takes it from inside a page; Ctrl+Tab
// turns no page; Tab walks the controls of the dialog and its page and
// never leaves the dialog.
TEST_F(MultiPageTest, KeysInsideThePagesActAsInAnyDialog) {
  ASSERT_NE(open(), nullptr);
  ASSERT_NE(openIt(), nullptr);
  HWND size = item(IDC_MPP_2X2);
  ASSERT_TRUE(ui.focusOn(size));
  ASSERT_TRUE(ui.pressKey(size, VK_TAB, {VK_CONTROL}));
  EXPECT_TRUE(showing("Poster"));
  EXPECT_FALSE(showing("Pages per Sheet"));
  std::vector<HWND> visited;
  for (int i = 0; i < 12; ++i) {
    HWND focus = ui.focus(dialog);
    ASSERT_TRUE(focus && (focus == dialog || ::IsChild(dialog, focus))) << i;
    visited.push_back(focus);
    ASSERT_TRUE(ui.pressKey(focus, VK_TAB));
  }
  // The walk reaches the dialog's own buttons and the page's controls.
  const auto reached = [&](HWND control) {
    return std::find(visited.begin(), visited.end(), control) != visited.end();
  };
  EXPECT_TRUE(reached(item(IDOK)));
  EXPECT_TRUE(reached(item(IDC_MPP_SHEETS)));
  // Alt+S is the letter of the pages-per-sheet choice.
  HWND sheets = item(IDC_MPP_SHEETS);
  ASSERT_TRUE(ui.focusOn(sheets));
  ASSERT_TRUE(ui.pressKey(sheets, 'S', {VK_MENU}));
  EXPECT_TRUE(ui.waitUntil([&] { return checked(IDC_MP_NUP) && showing("Pages per Sheet"); }));
  // Alt+D is the borders' letter on that page; Alt+P takes the poster back.
  HWND count = item(IDC_MPN_2);
  ASSERT_TRUE(ui.focusOn(count));
  ASSERT_TRUE(ui.pressKey(count, 'D', {VK_MENU}));
  EXPECT_TRUE(ui.waitUntil([&] { return checked(IDC_MPN_BORDERS) != (record.dmNupPageBorders != 0); }));
  ASSERT_TRUE(ui.pressKey(count, 'P', {VK_MENU}));
  EXPECT_TRUE(ui.waitUntil([&] { return checked(IDC_MP_POSTER) && showing("Poster"); }));
  // Enter inside a page is the dialog's OK.
  HWND crop = item(IDC_MPP_CROP_MARKS);
  ASSERT_TRUE(ui.focusOn(crop));
  ASSERT_TRUE(ui.pressKey(crop, VK_RETURN));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  finish(IDOK);
  EXPECT_EQ(record.dmJFOption, 4);
}

// At most one explaining box of the dialog and its pages is highlighted:
// the pointer moving from the dialog's box onto the poster page's leaves
// only the page's lit.
TEST_F(MultiPageTest, OnlyTheExplainingBoxUnderThePointerIsHighlighted) {
  ASSERT_NE(open(), nullptr);
  ASSERT_NE(openIt(), nullptr);
  HWND own = item(IDC_MP_PANEL);
  HWND page = ::GetParent(item(IDC_MPP_SHEETS));
  HWND pageBox = ui.find(Query{}.in(page).withId(IDC_MPP_PANEL));
  ASSERT_TRUE(own && pageBox);
  const auto lit = [&](HWND box) {
    const RECT place = ui.clientScreenRect(box);
    return ui::util::testing::windowPixel(box, place.right - place.left - 10, 3) == ::GetSysColor(COLOR_HIGHLIGHT);
  };
  const auto pointAt = [&](HWND parent, HWND box, bool top = true) {
    const RECT place = ui.clientScreenRect(box);
    const RECT client = ui.clientScreenRect(parent);
    const LONG y = top ? place.top + 4 : place.bottom - 4;
    return ui.moveTo(parent, POINT{(place.left + place.right) / 2 - client.left, y - client.top});
  };
  ASSERT_TRUE(pointAt(dialog, own));
  EXPECT_TRUE(ui.waitUntil([&] { return lit(own) && !lit(pageBox); }));
  // (Below the bubble that the dialog's box opened at its right edge.)
  ASSERT_TRUE(pointAt(page, pageBox, false));
  EXPECT_TRUE(ui.waitUntil([&] { return lit(pageBox) && !lit(own); }));
  ASSERT_TRUE(ui.moveTo(dialog, POINT{4, 4}));
  EXPECT_TRUE(ui.waitUntil([&] { return !lit(pageBox) && !lit(own); }));
  closeBoth(IDCANCEL);
}

}  // namespace
