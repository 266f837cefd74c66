// The layout page as a person uses it: choices by click and by key, the
// sub-page of each, the poster's sheets chosen in their grid, and what OK
// leaves in the record.
#include "ui/prefs/layout/LayoutPropPage.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/core/testing/Pictures.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/pages/testing/PreferencesRun.h"
#include "ui/testing/MeantFlat.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/testing/Surface.h"

#include <array>
#include <cctype>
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
  HWND layoutPage() const { return ::GetParent(ui.find(Query{}.in(window).withId(IDC_LAYOUT_HEADING_TWO_SIDED))); }
  // The shown sub-page that holds control `id`.
  HWND subPageOf(int id) const { return ::GetParent(control(id)); }
  HWND focused() const { return ui.focus(window); }
  // Opens the sheet-selection dialog of the poster sub-page.
  HWND openSheets() {
    if (!ui.click(control(IDC_POSTER_SHEETS))) return nullptr;
    return ui.waitFor(Query::ofText("Poster Sheets"));
  }
  std::string chosenText(HWND dialog) const { return ui.text(ui.child(dialog, IDC_SHEETS_CHOSEN)); }
  static std::string noneChosen() {
    char text[128] = {};
    HMODULE resources = LoadLibraryA("pnqtprpr.dll");
    LoadStringA(resources, IDS_SHEETS_NONE_CHOSEN, text, sizeof text);
    FreeLibrary(resources);
    return text;
  }
};

TEST_F(LayoutPageTest, EachChoiceShowsItsSubPageAndOkKeepsItsSettings) {
  struct Row {
    int radio;
    const char* subPage;
    LONG jf, mirror, category;
  };
  const Row rows[] = {{IDC_LAYOUT_NORMAL, "Normal", 0, 0, 0},          {IDC_LAYOUT_POSTER, "Poster", 4, 0, 0},
                      {IDC_LAYOUT_BANNER, "Banner", 0, 0, 0x40000000}, {IDC_LAYOUT_BOOKLET, "Booklet", 2, 0, 0},
                      {IDC_LAYOUT_NUP, "Pages per Sheet", 1, 0, 0},    {IDC_LAYOUT_MIRROR, "Mirror", 0, 1, 0}};
  TZDEVMODE start = record;
  start.dmMirror = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.subPage);
    record = start;
    ASSERT_TRUE(openOnLayout());
    click(row.radio);
    EXPECT_TRUE(shown(row.subPage));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(control(row.radio)) == BST_CHECKED; }));
    std::string picture = std::string("prefs-layout-") + row.subPage;
    for (char& each : picture)
      each = each == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
    EXPECT_EQ(platform::user::testing::galleryPicture(window, picture, ui::testing::kPreferencesMenuButtons),
              std::vector<std::string>{});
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
  record.dmCustomPaperWidth = 600;
  record.dmCustomPaperLength = 3000;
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
    // A sheet to print shows its part of the poster in colour; one left
    // out shows it washed out.
    HWND grid = GetParent(ui.find(Query{}.in(dialog).withId(first)));
    EXPECT_FALSE(prefs::testing::greyOnly(grid, ui.find(Query{}.in(dialog).withId(first))));
    EXPECT_TRUE(prefs::testing::greyOnly(grid, ui.find(Query{}.in(dialog).withId(first + 1))));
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

// Tab goes from the layout page's choices into the sub-page and on to the
// two-sided box, Shift+Tab back; Alt and a letter reaches the sub-page's
// letters from the layout page and the layout page's from the sub-page.
TEST_F(LayoutPageTest, TabAndLettersCrossBetweenTheLayoutPageAndItsSubPages) {
  record.dmJFOption = 1;
  record.dmNupPages = 4;
  record.dmNupPageBorders = 0;
  record.dmDuplex = 1;
  ASSERT_TRUE(openOnLayout());
  ASSERT_TRUE(shown("Pages per Sheet"));
  HWND nup = subPageOf(IDC_NUP_4);
  ASSERT_NE(nup, nullptr);
  HWND borders = ui.child(nup, IDC_NUP_BORDERS);
  HWND twoSided = ui.child(layoutPage(), IDC_LAYOUT_TWO_SIDED);
  HWND nupRadio = control(IDC_LAYOUT_NUP);
  ASSERT_TRUE(ui.focusOn(nupRadio));
  ASSERT_TRUE(ui.pressKey(nupRadio, VK_TAB));
  EXPECT_EQ(focused(), ui.child(nup, IDC_NUP_4));
  ASSERT_TRUE(ui.pressKey(focused(), VK_TAB));
  EXPECT_EQ(focused(), borders);
  ASSERT_TRUE(ui.pressKey(focused(), VK_TAB));
  EXPECT_EQ(focused(), twoSided);
  ASSERT_TRUE(ui.pressKey(focused(), VK_TAB, {VK_SHIFT}));
  EXPECT_EQ(focused(), borders);
  // The sub-page's letter typed on the layout page, then on the sub-page.
  ASSERT_TRUE(ui.focusOn(nupRadio));
  ASSERT_TRUE(ui.pressKey(nupRadio, 'D', {VK_MENU}));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(borders) == BST_CHECKED; }));
  ASSERT_TRUE(ui.focusOn(borders));
  ASSERT_TRUE(ui.pressKey(borders, 'D', {VK_MENU}));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(borders) == BST_UNCHECKED; }));
  ASSERT_TRUE(ui.pressKey(borders, 'D', {VK_MENU}));
  // The layout page's letter typed on the sub-page: booklet.
  ASSERT_TRUE(ui.pressKey(borders, 'K', {VK_MENU}));
  EXPECT_TRUE(shown("Booklet"));
  finish(IDOK);
  EXPECT_EQ(record.dmJFOption, 2);
  EXPECT_EQ(record.dmNupPageBorders, 1);
  EXPECT_EQ(record.dmDuplex, 2);
}

// Stored counts and borders the page does not know become 2 and 1; a click
// on a preview takes its count.
TEST_F(LayoutPageTest, PagesPerSheetTakeKnownValuesAndAPreviewClickChoosesItsCount) {
  record.dmJFOption = 1;
  record.dmNupPages = 6;
  record.dmNupPageBorders = 5;
  ASSERT_TRUE(openOnLayout());
  ASSERT_TRUE(shown("Pages per Sheet"));
  HWND nup = subPageOf(IDC_NUP_2);
  EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(ui.child(nup, IDC_NUP_2)) == BST_CHECKED; }));
  EXPECT_EQ(ui.checkState(ui.child(nup, IDC_NUP_BORDERS)), static_cast<UINT>(BST_CHECKED));
  const RECT preview = ui.screenRect(ui.child(nup, IDC_NUP_PREVIEW_8));
  const RECT page = ui.clientScreenRect(nup);
  ASSERT_TRUE(ui.clickAt(
      nup, POINT{(preview.left + preview.right) / 2 - page.left, (preview.top + preview.bottom) / 2 - page.top}));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(ui.child(nup, IDC_NUP_8)) == BST_CHECKED; }));
  finish(IDOK);
  EXPECT_EQ(record.dmNupPages, 8);
  EXPECT_EQ(record.dmNupPageBorders, 1);
}

TEST_F(LayoutPageTest, BannerAndBorderlessSizesComeFromTheirTables) {
  ui::testing::OptionLibrary options(
      "pnqtjswr.dll",
      {ui::testing::number("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1), ui::testing::number("IDO_SUPPORT_E2E", 1),
       ui::testing::number("IDO_PS_LETTER", 1), ui::testing::number("IDO_E2ES_LETTER", 1),
       ui::testing::number("IDO_E2ES_A4", 1), ui::testing::number("IDO_E2ES_L", 1)});
  record.dmPaperCategory = 0x40000000;
  record.dmPaperSize = 274;
  ASSERT_TRUE(open());
  ASSERT_TRUE(showTab(3, "Layout"));
  ASSERT_TRUE(shown("Banner"));
  HWND banner = control(IDC_BANNER_SIZES);
  EXPECT_EQ(ui.items(banner), (std::vector<std::string>{"Banner Letter", "Banner A4"}));
  EXPECT_EQ(ui.selection(banner), 0);
  ASSERT_TRUE(ui.select(banner, 1));
  finish(IDOK);
  EXPECT_EQ(record.dmPaperSize, 275);

  // "Borderless L" is its own item, not the first one that starts so.
  record.dmPaperCategory = 0x10000000;
  record.dmPaperSize = 304;
  ASSERT_TRUE(openOnLayout());
  ASSERT_TRUE(shown("Borderless"));
  HWND borderless = control(IDC_BORDERLESS_SIZES);
  EXPECT_EQ(ui.items(borderless), (std::vector<std::string>{"Borderless Letter", "Borderless A4", "Borderless L"}));
  EXPECT_EQ(ui.selection(borderless), 2);
  ASSERT_TRUE(ui.select(borderless, 1));
  finish(IDOK);
  EXPECT_EQ(record.dmPaperSize, 297);

  // A size the edition does not offer selects nothing and stays.
  record.dmPaperSize = 299;
  ASSERT_TRUE(openOnLayout());
  ASSERT_TRUE(shown("Borderless"));
  EXPECT_EQ(ui.selection(control(IDC_BORDERLESS_SIZES)), -1);
  finish(IDOK);
  EXPECT_EQ(record.dmPaperSize, 299);
}

// Rows and columns that form no grid: no cell counts, nothing is written,
// and Cancel leaves the stored sheets.
TEST_F(LayoutPageTest, APosterOfNoSquareGridWritesNoSheets) {
  record.dmJFOption = 4;
  record.dmPosterRows = 3;
  record.dmPosterColumns = 4;
  for (int i = 0; i < 16; ++i) record.dmPosterPages[i] = record.dmPosterPagesDisplay[i] = i % 2;
  const TZDEVMODE start = record;
  ASSERT_TRUE(openOnLayout());
  ASSERT_TRUE(shown("Poster"));
  HWND dialog = openSheets();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.click(ui.child(dialog, IDC_SHEETS_ALL)));
  ASSERT_TRUE(ui.click(ui.find(Query{}.in(dialog).withId(IDC_GRID_2_FIRST))));
  EXPECT_EQ(chosenText(dialog), noneChosen());
  EXPECT_FALSE(ui.isEnabled(ui.child(dialog, IDOK)));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  finish(IDOK);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(record.dmPosterPages[i], start.dmPosterPages[i]) << i;
    EXPECT_EQ(record.dmPosterPagesDisplay[i], start.dmPosterPagesDisplay[i]) << i;
  }
}

// Clear all turns OK off until a sheet is chosen; Cancel brings back the
// stored selection, and an empty one as every sheet.
TEST_F(LayoutPageTest, ClearAllWaitsForASheetAndCancelBringsBackTheStoredSheets) {
  struct Row {
    std::array<LONG, 4> stored;
    std::array<LONG, 4> afterCancel;
  };
  for (const Row& row : {Row{{1, 1, 0, 0}, {1, 1, 0, 0}}, Row{{0, 0, 0, 0}, {1, 1, 1, 1}}}) {
    record.dmJFOption = 4;
    record.dmPosterRows = record.dmPosterColumns = 2;
    for (int i = 0; i < 16; ++i) record.dmPosterPages[i] = record.dmPosterPagesDisplay[i] = i < 4 ? row.stored[i] : 0;
    ASSERT_TRUE(openOnLayout());
    ASSERT_TRUE(shown("Poster"));
    HWND dialog = openSheets();
    ASSERT_NE(dialog, nullptr);
    HWND ok = ui.child(dialog, IDOK);
    ASSERT_TRUE(ui.click(ui.child(dialog, IDC_SHEETS_NONE)));
    EXPECT_TRUE(ui.waitUntil([&] { return !ui.isEnabled(ok) && chosenText(dialog) == noneChosen(); }));
    ASSERT_TRUE(ui.click(ui.find(Query{}.in(dialog).withId(IDC_GRID_2_FIRST + 3))));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.isEnabled(ok) && chosenText(dialog) == "4"; }));
    ASSERT_TRUE(ui.pressKey(ui.child(dialog, IDC_SHEETS_NONE), 'A', {VK_MENU}));
    EXPECT_TRUE(ui.waitUntil([&] { return chosenText(dialog) == "1, 2, 3, 4"; })) << chosenText(dialog);
    ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
    ASSERT_TRUE(ui.waitUntilGone(dialog));
    finish(IDOK);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(record.dmPosterPages[i], row.afterCancel[i]) << i;
  }
}

// F1 on the layout choices and the two-sided box shows their topics; in
// the poster's sheet-selection dialog the two selection buttons have theirs.
TEST_F(LayoutPageTest, HelpOnTheChoicesAndThePosterSheetButtonsShowsTheirTopics) {
  ASSERT_TRUE(openOnLayout());
  std::vector<DWORD> topics;
  for (int id : {IDC_LAYOUT_TWO_SIDED, IDC_LAYOUT_NORMAL, IDC_LAYOUT_BANNER, IDC_LAYOUT_MIRROR, IDC_LAYOUT_NUP,
                 IDC_LAYOUT_POSTER, IDC_LAYOUT_BOOKLET})
    topics.push_back(popupTopic(control(id)));
  EXPECT_EQ(topics, (std::vector<DWORD>{27, 21, 24, 26, 22, 25, 23}));
  click(IDC_LAYOUT_POSTER);
  ASSERT_TRUE(shown("Poster"));
  HWND dialog = openSheets();
  ASSERT_NE(dialog, nullptr);
  // Beside the explanations, the pictures of a raised and a lowered sheet.
  const auto middleOf = [&](int id) {
    RECT outer{}, place{};
    ::GetWindowRect(dialog, &outer);
    ::GetWindowRect(::GetDlgItem(dialog, id), &place);
    return POINT{(place.left + place.right) / 2 - outer.left, (place.top + place.bottom) / 2 - outer.top};
  };
  const POINT raised = middleOf(IDC_SHEETS_PICTURE1), lowered = middleOf(IDC_SHEETS_PICTURE2);
  EXPECT_TRUE(
      ui.waitUntil([&] { return ui::util::testing::windowPixel(dialog, raised.x, raised.y) == RGB(255, 255, 255); }));
  EXPECT_EQ(ui::util::testing::windowPixel(dialog, lowered.x, lowered.y), RGB(200, 200, 200));
  topics.clear();
  for (int id : {IDC_SHEETS_ALL, IDC_SHEETS_NONE, IDC_SHEETS_HELP}) topics.push_back(popupTopic(ui.child(dialog, id)));
  EXPECT_EQ(topics, (std::vector<DWORD>{38, 39, 0}));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  finish(IDCANCEL);
}

// A grid cell looks raised or lowered by its sheet alone: pressing the
// mouse on it shows no press of its own, and the click then lowers it.
TEST_F(LayoutPageTest, AGridCellShowsOnlyWhetherItsSheetIsChosen) {
  record.dmJFOption = 4;
  record.dmPosterRows = record.dmPosterColumns = 2;
  for (int i = 0; i < 16; ++i) record.dmPosterPages[i] = record.dmPosterPagesDisplay[i] = i == 0 ? 1 : 0;
  ASSERT_TRUE(openOnLayout());
  ASSERT_TRUE(shown("Poster"));
  HWND dialog = openSheets();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return chosenText(dialog) == "1"; }));
  HWND raised = ui.find(Query{}.in(dialog).withId(IDC_GRID_2_FIRST));
  HWND lowered = ui.find(Query{}.in(dialog).withId(IDC_GRID_2_FIRST + 1));
  RECT place{};
  ::GetClientRect(raised, &place);
  const POINT middle{place.right / 2, place.bottom / 2};
  // A chosen sheet shows its part of the poster in colour, one left out in
  // grey; pressing alone changes nothing.
  const auto grey = [&](HWND cell) { return prefs::testing::greyOnly(GetParent(cell), cell); };
  ASSERT_FALSE(grey(raised));
  ASSERT_TRUE(grey(lowered));
  ASSERT_TRUE(ui.press(raised, middle));
  EXPECT_FALSE(grey(raised));
  ASSERT_TRUE(ui.release(raised, middle));
  EXPECT_TRUE(ui.waitUntil([&] { return chosenText(dialog) == noneChosen(); }));
  EXPECT_TRUE(ui.waitUntil([&] { return grey(raised); }));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  finish(IDCANCEL);
}

}  // namespace
