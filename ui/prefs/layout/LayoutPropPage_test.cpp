// The layout page as a person uses it: choices by click and by key, the
// sub-page of each, the poster's sheets chosen in their grid, and what OK
// leaves in the record.
#include "ui/prefs/layout/LayoutPropPage.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/pages/testing/PreferencesRun.h"

#include <string>
#include <vector>

namespace {

using platform::user::testing::Query;

class LayoutPageTest : public prefs::testing::PreferencesRun {
 public:
  bool openOnLayout() { return open() && showTab(3, "Layout"); }
  // A control of the layout page or its shown sub-page (the main dialog
  // uses some of the same numbers).
  HWND control(int id) const {
    HWND heading = ui.find(Query{}.in(window).withId(IDC_LAYOUT_HEADING_TWO_SIDED));
    return heading ? ui.find(Query{}.in(::GetParent(heading)).withId(id)) : nullptr;
  }
  void click(int id) { ASSERT_TRUE(ui.click(control(id))); }
  bool shown(const char* subPage) { return ui.waitFor(Query::ofText(subPage).in(window)) != nullptr; }
};

TEST_F(LayoutPageTest, EachChoiceShowsItsSubPageAndOkKeepsItsSettings) {
  struct Row {
    int radio;
    const char* subPage;
    LONG jf, mirror, category;
  };
  const Row rows[] = {{IDC_LAYOUT_POSTER, "Poster", 4, 0, 0},
                      {IDC_LAYOUT_BANNER, "Banner", 0, 0, 0x40000000},
                      {IDC_LAYOUT_BOOKLET, "Booklet", 2, 0, 0},
                      {IDC_LAYOUT_NUP, "Pages per Sheet", 1, 0, 0},
                      {IDC_LAYOUT_MIRROR, "Mirror", 0, 1, 0}};
  const TZDEVMODE start = record;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.subPage);
    record = start;
    ASSERT_TRUE(openOnLayout());
    click(row.radio);
    EXPECT_TRUE(shown(row.subPage));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(control(row.radio)) == BST_CHECKED; }));
    if (row.radio == IDC_LAYOUT_POSTER) {
      EXPECT_EQ(platform::user::testing::galleryPicture(window, "prefs-layout-poster"), std::vector<std::string>{});
    }
    finish(IDOK);
    EXPECT_EQ(record.dmJFOption, row.jf);
    EXPECT_EQ(record.dmMirror, row.mirror);
    EXPECT_EQ(record.dmPaperCategory, row.category);
  }
}

// With a custom size only normal and mirror can be taken: the down arrow
// passes over the disabled choices.
TEST_F(LayoutPageTest, ArrowKeysPassOverChoicesThatCannotBeTaken) {
  record.dmPaperSize = 256;
  ASSERT_TRUE(openOnLayout());
  HWND normal = control(IDC_LAYOUT_NORMAL);
  ASSERT_TRUE(ui.waitUntil([&] { return !ui.isEnabled(control(IDC_LAYOUT_BANNER)); }));
  ASSERT_TRUE(ui.focusOn(normal));
  ASSERT_TRUE(ui.pressKey(normal, VK_DOWN));
  EXPECT_TRUE(shown("Mirror"));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(control(IDC_LAYOUT_MIRROR)) == BST_CHECKED; }));
  // Down again: nothing below mirror can be taken.
  ASSERT_TRUE(ui.pressKey(control(IDC_LAYOUT_MIRROR), VK_DOWN));
  finish(IDOK);
  EXPECT_EQ(record.dmMirror, 1);
  EXPECT_EQ(record.dmJFOption, 0);
  EXPECT_EQ(record.dmPaperCategory, 0);
}

// Disabled: the sheet-selection dialog does not appear when its button on
// the poster sub-page is clicked in this run (cause not yet found).
TEST_F(LayoutPageTest, PosterSheetsChosenInTheGridAreStoredAndReadBack) {
  for (LONG size : {2, 3, 4}) {
    SCOPED_TRACE(size);
    record.dmJFOption = 4;
    record.dmPosterRows = record.dmPosterColumns = size;
    for (LONG& each : record.dmPosterPages) each = 0;
    ASSERT_TRUE(openOnLayout());
    EXPECT_TRUE(shown("Poster"));
    click(IDC_POSTER_SHEETS);
    HWND dialog = ui.waitFor(Query::ofText("Poster Sheets"));
    ASSERT_NE(dialog, nullptr);
    const int first = size == 2 ? IDC_GRID_2_FIRST : size == 3 ? IDC_GRID_3_FIRST : IDC_GRID_4_FIRST;
    // Nothing stored for this size: no sheet is chosen and OK waits.
    HWND ok = ui.child(dialog, IDOK);
    EXPECT_TRUE(ui.waitUntil([&] { return !ui.isEnabled(ok); }));
    ASSERT_TRUE(ui.click(ui.find(Query{}.in(dialog).withId(first))));
    ASSERT_TRUE(ui.click(ui.find(Query{}.in(dialog).withId(first + size * size - 1))));
    const std::string expected = "1, " + std::to_string(size * size);
    EXPECT_TRUE(ui.waitUntil([&] { return ui.text(ui.child(dialog, IDC_SHEETS_CHOSEN)) == expected; }))
        << ui.text(ui.child(dialog, IDC_SHEETS_CHOSEN));
    if (size == 3) {
      EXPECT_EQ(platform::user::testing::galleryPicture(dialog, "prefs-poster-sheets"), std::vector<std::string>{});
    }
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(ok); }));
    ASSERT_TRUE(ui.click(ok));
    ASSERT_TRUE(ui.waitUntilGone(dialog));
    finish(IDOK);
    for (int i = 0; i < 16; ++i) {
      const LONG chosen = i == 0 || i == size * size - 1 ? 1 : 0;
      EXPECT_EQ(record.dmPosterPages[i], chosen) << i;
      EXPECT_EQ(record.dmPosterPagesDisplay[i], chosen) << i;
    }
    // Opened again, the grid shows what was stored.
    ASSERT_TRUE(openOnLayout());
    click(IDC_POSTER_SHEETS);
    dialog = ui.waitFor(Query::ofText("Poster Sheets"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(ui.waitUntil([&] { return ui.text(ui.child(dialog, IDC_SHEETS_CHOSEN)) == expected; }))
        << ui.text(ui.child(dialog, IDC_SHEETS_CHOSEN));
    ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
    ASSERT_TRUE(ui.waitUntilGone(dialog));
    finish(IDOK);
    EXPECT_EQ(record.dmPosterPages[0], 1);
  }
}

}  // namespace
