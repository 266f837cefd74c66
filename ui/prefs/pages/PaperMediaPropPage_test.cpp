// The media paper page as a person uses it: the media types chosen by
// radio, letter or arrow, the settings they save and restore around
// envelopes and banners, the size list, and what OK leaves in the record.
// The tab selector never brings the page forward; the tests turn the
// container to it as the preferences window would.
#include "ui/prefs/pages/PaperMediaPropPage.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/testing/PreferencesRun.h"
#include "ui/testing/MeantFlat.h"
#include "ui/testing/OptionLibrary.h"

#include <functional>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace paper_media_page_test {

namespace {

using platform::user::testing::Query;

// The top bit does not fit a positive LONG, so the constant is written unsigned and cast; the
// record field holds it as a negative number.
constexpr LONG kEnvelope = static_cast<LONG>(0x80000000u);
constexpr LONG kBanner = 0x40000000;

class MediaPageTest : public prefs::testing::PreferencesRun {
 public:
  // The quality radio lies on the first page, so its parent is that page and its grandparent the
  // sheet. A false result means the window or the radio did not appear, and callers must assert on
  // it.
  bool openOnMedia() {
    if (!open()) return false;
    HWND radio = control(IDC_QUALITY_AUTO);
    return radio && showMedia(::GetParent(::GetParent(radio)), ::GetParent(radio));
  }
  // Turns the container to the media page and lays it where the first page
  // lies, as the tab selector does with the pages it shows.
  bool showMedia(HWND sheet, HWND firstPage) {
    // Measured before the turn, while the first page still lies in its place.
    const RECT area = ui.clientScreenRect(firstPage);
    // Page index 3, with no page handle in the last argument. The message is posted, so the page
    // may not exist yet when the call returns; hence the wait for one of its radios.
    PostMessageA(sheet, PSM_SETCURSEL, 3, 0);
    HWND radio = ui.waitFor(Query{}.in(window).withId(IDC_MEDIA_PAGE_PLAIN));
    if (!radio || !MoveWindow(::GetParent(radio), 0, 0, area.right - area.left, area.bottom - area.top, TRUE))
      return false;
    return ui.waitUntil([&] { return ui.clientScreenRect(::GetParent(radio)).left == area.left; });
  }
  // A failed ASSERT leaves only this function, so the calling row goes on and its later checks
  // report as well.
  void click(int id) { ASSERT_TRUE(ui.click(control(id))); }
};

// One case of the table: before edits the record ahead of opening, act works the open page, and
// check reads the record after OK.
struct Row {
  const char* action;
  std::function<void(TZDEVMODE&)> before;
  std::function<void(MediaPageTest&)> act;
  std::function<void(const TZDEVMODE&)> check;
};

// Each row opens the preferences afresh on a known record, acts, closes with OK and compares the
// fields written back.
TEST_F(MediaPageTest, EachMediaChoiceWritesItsRecordFieldsAndRestoresWhatEnvelopesAndBannersSetAside) {
  const auto nothing = [](TZDEVMODE&) {};
  const auto click = [](int id) { return [id](MediaPageTest& t) { t.click(id); }; };
  const Row rows[] = {
      {"glossy", nothing, click(IDC_MEDIA_PAGE_GLOSSY),
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType, 3);
         EXPECT_EQ(r.dmAutoMedia, 0);
         // LeaveMedia puts the saved size back, which the loop set to 9 as well, so A4 survives
         // the change.
         EXPECT_EQ(r.dmPaperSize, 9);
       }},
      {"card stock by its letter", nothing,
       [](MediaPageTest& t) {
         // Alt makes this a WM_SYSKEYDOWN, which reaches the page through HandleKey and its
         // default case.
         ASSERT_TRUE(t.ui.pressKey(t.control(IDC_MEDIA_PAGE_PLAIN), 'S', {VK_MENU}));
         ASSERT_TRUE(
             t.ui.waitUntil([&] { return t.ui.checkState(t.control(IDC_MEDIA_PAGE_CARD_STOCK)) == BST_CHECKED; }));
       },
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmMediaType, 262); }},
      {"envelope", nothing, click(IDC_PAPER_ENVELOPE),
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType, 259);
         EXPECT_EQ(r.dmPaperCategory, kEnvelope);
         // Both common defaults are accepted, 20 (DMPAPER_ENV_10) and 27 (DMPAPER_ENV_DL).
         EXPECT_TRUE(r.dmPaperSize == 20 || r.dmPaperSize == 27) << r.dmPaperSize;
         EXPECT_EQ(r.dmOrientation, 2);
       }},
      {"envelope then glossy", nothing,
       [](MediaPageTest& t) {
         t.click(IDC_PAPER_ENVELOPE);
         t.click(IDC_MEDIA_PAGE_GLOSSY);
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType, 3);
         // Leaving the envelope clears the category and brings back portrait. The default plain
         // size goes into both size fields, which is why they must be equal.
         EXPECT_EQ(r.dmPaperCategory, 0);
         EXPECT_EQ(r.dmOrientation, 1);
         EXPECT_TRUE(r.dmPaperSize == 1 || r.dmPaperSize == 9) << r.dmPaperSize;
         EXPECT_EQ(r.dmSavePaperSize1, r.dmPaperSize);
       }},
      {"a Japanese envelope by key", nothing,
       [](MediaPageTest& t) {
         t.click(IDC_PAPER_ENVELOPE);
         HWND list = t.control(IDC_PAPER_SIZES);
         ASSERT_TRUE(t.ui.focusOn(list));
         // Page down moves the selection to another envelope. Its orientation goes from 2 to 1, so
         // the portrait radio shows when the choice has arrived.
         ASSERT_TRUE(t.ui.pressKey(list, VK_NEXT));
         ASSERT_TRUE(t.ui.waitUntil([&] { return t.ui.checkState(t.control(IDC_PORTRAIT)) == BST_CHECKED; }));
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmPaperSize, 290);
         EXPECT_EQ(r.dmOrientation, 1);
       }},
      {"banner", nothing, click(IDC_PAPER_BANNER),
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType, 260);
         EXPECT_EQ(r.dmPaperCategory, kBanner);
         EXPECT_TRUE(r.dmPaperSize == 274 || r.dmPaperSize == 275) << r.dmPaperSize;
         // The record started with 3 copies; the banner cuts them to 1.
         EXPECT_EQ(r.dmCopies, 1);
         EXPECT_EQ(r.dmOrientation, 2);
       }},
      {"banner then coated", nothing,
       [](MediaPageTest& t) {
         t.click(IDC_PAPER_BANNER);
         t.click(IDC_MEDIA_PAGE_COATED);
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType, 261);
         EXPECT_EQ(r.dmPaperCategory, 0);
         // The 3 copies come back from the saved slot, not from the 1 that the banner left in
         // force.
         EXPECT_EQ(r.dmCopies, 3);
         EXPECT_EQ(r.dmCollate, 1);
         EXPECT_EQ(r.dmPageOrder, 1);
         EXPECT_EQ(r.dmOrientation, 1);
       }},
      {"iron-on in a booklet", [](TZDEVMODE& r) { r.dmJFOption = 2, r.dmDuplex = 2; }, click(IDC_MEDIA_PAGE_IRON_ON),
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType, 258);
         EXPECT_EQ(r.dmMirror, 1);
         // The row started as a booklet with duplex 2. Iron-on takes the layout to 0 and duplex to
         // 1 before it turns the mirror on.
         EXPECT_EQ(r.dmJFOption, 0);
         EXPECT_EQ(r.dmDuplex, 1);
       }},
      {"leaving iron-on by the arrow", [](TZDEVMODE& r) { r.dmMediaType = 258, r.dmMirror = 1; },
       [](MediaPageTest& t) {
         HWND radio = t.control(IDC_MEDIA_PAGE_IRON_ON);
         ASSERT_TRUE(t.ui.focusOn(radio));
         // Up from iron-on is one of the arrow pairs in PreTranslateMessage and leads to
         // transparency, media type 2.
         ASSERT_TRUE(t.ui.pressKey(radio, VK_UP));
         ASSERT_TRUE(
             t.ui.waitUntil([&] { return t.ui.checkState(t.control(IDC_MEDIA_PAGE_TRANSPARENCY)) == BST_CHECKED; }));
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType, 2);
         // The mirror set in the row's record is cleared because iron-on is the type being left.
         EXPECT_EQ(r.dmMirror, 0);
       }},
      {"photo cards while A4", nothing, click(IDC_MEDIA_PAGE_PHOTO_CARDS),
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType, 263);
         // Size 9 lies outside 291 to 293, so the first photo card size takes its place.
         EXPECT_EQ(r.dmPaperSize, 291);
       }},
      {"plain after glossy", [](TZDEVMODE& r) { r.dmMediaType = 3; }, click(IDC_MEDIA_PAGE_PLAIN),
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmMediaType, 1); }},
      {"landscape picture", nothing, click(IDC_LANDSCAPE_PICTURE),
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmOrientation, 2);
         EXPECT_EQ(r.dmSaveOrientation, 1);
       }},
  };
  // OK writes into the record, so each row starts from this copy instead of the results of the row
  // before.
  const TZDEVMODE start = record;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    record = start;
    record.dmMediaType = 1;
    record.dmAutoMedia = 0;
    // Copies and saved copies agree at 3, a value that differs from the banner's 1, so a lost
    // restore would show.
    record.dmCopies = record.dmSaveCopies = 3;
    record.dmCollate = 1;
    record.dmPageOrder = 1;
    record.dmOrientation = 1;
    record.dmPaperSize = record.dmSavePaperSize1 = 9;
    // Runs after the common values so that a row can override them, as iron-on does with the media
    // type.
    row.before(record);
    ASSERT_TRUE(openOnMedia());
    row.act(*this);
    // An ASSERT that fails inside act returns only from its lambda, so the window is still closed
    // here before the next row opens one.
    finish(IDOK);
    EXPECT_EQ(record.dmReturnState, 1);
    row.check(record);
  }
}

// Pages per sheet cannot print a custom size: its entry goes, and only it.
// Photo cards keep the list as it was; the next activation empties it.
TEST_F(MediaPageTest, TheListLosesOnlyTheCustomEntryForPagesPerSheetAndPhotoCardsKeepItUntilShownAgain) {
  // Set up before the window opens and kept alive through the test. Letter, A4 and the custom size
  // are switched on, so exactly one entry should be missing below.
  ui::testing::OptionLibrary options(
      "pnqtjswr.dll",
      {ui::testing::number("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1), ui::testing::number("IDO_PS_LETTER", 1),
       ui::testing::number("IDO_PS_A4", 1), ui::testing::number("IDO_PS_CUSTOMSIZE", 1)});
  record.dmMediaType = 1;
  // Layout 1 takes the branch of Refresh that removes the custom entry.
  record.dmJFOption = 1;
  ASSERT_TRUE(openOnMedia());
  HWND list = control(IDC_PAPER_SIZES);
  EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Letter", "A4"}));
  EXPECT_EQ(
      platform::user::testing::galleryPicture(window, "prefs-media-paper-page", ui::testing::kPreferencesMenuButtons),
      std::vector<std::string>{});
  click(IDC_MEDIA_PAGE_PHOTO_CARDS);
  // OnPhotoCards changes settings and forgets the shown list, but leaves the entries in the
  // control.
  EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Letter", "A4"}));
  HWND page = ::GetParent(list);
  HWND sheet = ::GetParent(page);
  // Turning to the first page and back activates the media page again. Waiting until the list is
  // gone keeps showMedia from finding the page before it was left.
  PostMessageA(sheet, PSM_SETCURSEL, 0, 0);
  ASSERT_TRUE(ui.waitUntilGone(list, true));
  ASSERT_TRUE(showMedia(sheet, page));
  // Refresh now asks for no list because the media type is photo cards, so the control is visible
  // and empty.
  ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(list) && ui.items(list).empty(); }));
  finish(IDOK);
  EXPECT_EQ(record.dmMediaType, 263);
  EXPECT_EQ(record.dmPaperSize, 291);
}

// F1 on a control shows its pop-up topic; photo cards have a topic only in
// the context menu.
TEST_F(MediaPageTest, HelpOnEachChoiceShowsItsTopic) {
  record.dmMediaType = 1;
  ASSERT_TRUE(openOnMedia());
  // The expected topics stand in the order of the controls. The 0 belongs to photo cards, which
  // have no row in kPopupTopics.
  EXPECT_EQ(popupTopics({IDC_MEDIA_PAGE_PLAIN, IDC_MEDIA_PAGE_GLOSSY, IDC_MEDIA_PAGE_COATED,
                         IDC_MEDIA_PAGE_TRANSPARENCY, IDC_MEDIA_PAGE_IRON_ON, IDC_MEDIA_PAGE_CARD_STOCK,
                         IDC_MEDIA_PAGE_PHOTO_CARDS, IDC_PORTRAIT, IDC_LANDSCAPE, IDC_PAPER_SIZES}),
            (std::vector<DWORD>{9, 105, 104, 106, 107, 108, 0, 13, 14, 15}));
  finish(IDCANCEL);
}

}  // namespace

}  // namespace paper_media_page_test
