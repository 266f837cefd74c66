// The quality and copies page as a person uses it: each control is clicked,
// chosen or typed in, OK closes the window, and the record the driver keeps
// shows what the control wrote.
#include "ui/prefs/pages/QualityPropPage.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "ui/prefs/core/testing/Pictures.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/testing/PreferencesRun.h"
#include "ui/testing/MeantFlat.h"
#include "ui/testing/OptionLibrary.h"

#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace quality_page_test {

namespace {

using ui::testing::number;
using ui::testing::OptionLibrary;

// Drives the sensing page through the inherited window and UI driver. The window thread works on
// `record` by pointer, so a test sets the record before opening and reads it only after `finish`
// has joined that thread.
class QualityPageTest : public prefs::testing::PreferencesRun {
 public:
  // The automatic quality radio exists only on the sensing page, so waiting for it also proves
  // that this variant came up. On a null result the window may still be open; the base TearDown
  // cancels it.
  HWND openOnPage(LONG portType = 1) {
    if (!open(portType)) return nullptr;
    return ui.waitFor(platform::user::testing::Query{}.in(window).withId(IDC_QUALITY_AUTO)) ? window : nullptr;
  }
  // Replaces the copies text as typed.
  void typeCopies(const std::string& text) {
    // ASSERT in a void helper ends only the helper: the calling test runs on, with the failure
    // recorded.
    HWND edit = control(IDC_COPIES);
    ASSERT_TRUE(ui.focusOn(edit));
    ASSERT_TRUE(ui.pressKey(edit, VK_END));
    // Two backspaces clear at most two characters, so the edit must hold no more: "12" is emptied,
    // and after "1" the second press finds nothing to delete.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(ui.pressKey(edit, VK_BACK));
    // An empty text types nothing and leaves the edit empty, which is a case of its own for the
    // page.
    if (!text.empty()) {
      ASSERT_TRUE(ui.type(edit, text));
    }
  }
  void chooseMedia(const std::string& name) { ASSERT_TRUE(ui.selectText(control(IDC_MEDIA_LIST), name)); }
  // The selected paper type of the drop-down list or the list box.
  std::string chosenMedia() {
    HWND list = control(IDC_MEDIA_LIST);
    const std::vector<std::string> items = ui.items(list);
    const int at = ui.selection(list);
    // An index outside the items, such as a negative one for no selection, gives an empty string
    // instead of a read outside the vector.
    return at >= 0 && at < static_cast<int>(items.size()) ? items[at] : std::string();
  }
};

// What one person's action on the page leaves in the record after OK.
struct Row {
  // Names the row in the trace of a failed check.
  const char* action;
  // Changes the record before the window opens. It is called for every row, so a row without
  // changes needs a lambda that does nothing: an empty function would throw.
  std::function<void(TZDEVMODE&)> before;
  // Runs on the test's thread while the window is open, with the fixture passed in to reach its
  // controls.
  std::function<void(QualityPageTest&)> act;
  // Sees the record after OK, when the window thread has ended.
  std::function<void(const TZDEVMODE&)> check;
};

// Each row from the same record: its changes, the page opened, its action,
// OK, and its fields checked.
void runRows(QualityPageTest& test, std::span<const Row> rows, const std::function<HWND()>& open) {
  // Restoring this copy before each row keeps one row's writes out of the next, so rows may be
  // added or reordered freely.
  const TZDEVMODE start = test.record;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    test.record = start;
    row.before(test.record);
    // A page that does not open ends the whole run here, so the rows after it are not tried.
    ASSERT_NE(open(), nullptr);
    row.act(test);
    // Joining the window thread comes before the checks, which read the record it wrote, and
    // before the next `open`, which assigns a new thread to `worker`; assigning over a thread not
    // yet joined would end the process.
    test.finish(IDOK);
    EXPECT_EQ(test.record.dmReturnState, 1);
    row.check(test.record);
  }
}

// Each row pairs one action with the fields it must leave behind, starting from the library's
// default record plus the row's own changes.
TEST_F(QualityPageTest, EachControlWritesItsRecordFields) {
  // Only the id is captured, by value. The control is looked up when the row acts, because no
  // window exists while the table is built.
  const auto click = [](int id) { return [id](QualityPageTest& t) { ASSERT_TRUE(t.ui.click(t.control(id))); }; };
  const auto nothing = [](TZDEVMODE&) {};
  const Row rows[] = {
      {"draft radio", nothing, click(IDC_QUALITY_DRAFT),
       [](const TZDEVMODE& r) {
         // On this page a chosen quality goes into both the current and the saved field; the list
         // page leaves the saved one alone.
         EXPECT_EQ(r.dmPrintQuality, -1);
         EXPECT_EQ(r.dmSavePrintQuality, -1);
       }},
      {"best picture", nothing, click(IDC_QUALITY_BEST_PICTURE),
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmPrintQuality, -3); }},
      {"maximum radio", nothing, click(IDC_QUALITY_MAXIMUM),
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmPrintQuality, -4); }},
      {"automatic after normal", [](TZDEVMODE& r) { r.dmPrintQuality = r.dmSavePrintQuality = -2; },
       click(IDC_QUALITY_AUTO), [](const TZDEVMODE& r) { EXPECT_EQ(r.dmPrintQuality, -99); }},
      {"grayscale on", nothing, click(IDC_GRAYSCALE),
       [](const TZDEVMODE& r) {
         // dmColor is not a plain flag: grayscale is 1 and colour is 2, while dmExtraPaperValue2
         // follows as 1 and 0.
         EXPECT_EQ(r.dmColor, 1);
         EXPECT_EQ(r.dmExtraPaperValue2, 1);
       }},
      {"grayscale off by its picture", [](TZDEVMODE& r) { r.dmColor = 1; }, click(IDC_GRAYSCALE_PICTURE),
       [](const TZDEVMODE& r) {
         // The record starts in grayscale, so a click on the picture has to switch it off just as
         // the check box would.
         EXPECT_EQ(r.dmColor, 2);
         EXPECT_EQ(r.dmExtraPaperValue2, 0);
       }},
      {"copies typed", nothing, [](QualityPageTest& t) { t.typeCopies("12"); },
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmCopies, 12); }},
      {"collate off with three copies", [](TZDEVMODE& r) { r.dmCopies = 3; }, click(IDC_COLLATE),
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmCollate, 0); }},
      {"page order first page first", nothing, click(IDC_PAGE_ORDER),
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmPageOrder, 1); }},
      {"sharpening off", nothing, click(IDC_SHARPENING),
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmAutoImageSharpening, 0); }},
      {"paper type chosen by the user", nothing, click(IDC_MEDIA_CHOSEN),
       [](const TZDEVMODE& r) {
         // Nothing is picked from the list here: choosing the radio alone moves the record from
         // the sensed type to plain paper, media type 1, and clears dmAutoMedia.
         EXPECT_EQ(r.dmMediaType, 1);
         EXPECT_EQ(r.dmAutoMedia, 0);
       }},
      {"transparency from the list", [](TZDEVMODE& r) { r.dmMediaType = 1, r.dmAutoMedia = 0; },
       [](QualityPageTest& t) { t.chooseMedia("Transparency"); },
       [](const TZDEVMODE& r) {
         // With neither tray field changed by the row, the chosen type reaches dmMediaType1 as
         // well as dmMediaType.
         EXPECT_EQ(r.dmMediaType, 2);
         EXPECT_EQ(r.dmMediaType1, 2);
       }},
      {"tray two takes the media type",
       [](TZDEVMODE& r) { r.dmMediaType = 1, r.dmAutoMedia = 0, r.dmDefaultSource = 2; },
       [](QualityPageTest& t) { t.chooseMedia("Card Stock"); },
       [](const TZDEVMODE& r) {
         // dmDefaultSource 2 sends the type to the second tray's field. The first keeps its
         // default, whatever that is, so it is only checked not to have become 262.
         EXPECT_EQ(r.dmMediaType2, 262);
         EXPECT_NE(r.dmMediaType1, 262);
       }},
      {"both trays take it", [](TZDEVMODE& r) { r.dmMediaType = 1, r.dmAutoMedia = 0, r.dmExtraPaperValue1 = 1; },
       [](QualityPageTest& t) { t.chooseMedia("Coated Paper"); },
       [](const TZDEVMODE& r) {
         // dmExtraPaperValue1 set to 1 makes one choice fill both tray fields.
         EXPECT_EQ(r.dmMediaType1, 261);
         EXPECT_EQ(r.dmMediaType2, 261);
       }},
      {"iron-on mirrors", [](TZDEVMODE& r) { r.dmMediaType = 1, r.dmAutoMedia = 0; },
       [](QualityPageTest& t) { t.chooseMedia("Iron-on Transfer"); },
       [](const TZDEVMODE& r) {
         // Iron-on transfer, 258, is the type that turns mirroring on; other choices must turn it
         // off again.
         EXPECT_EQ(r.dmMediaType, 258);
         EXPECT_EQ(r.dmMirror, 1);
         EXPECT_EQ(r.dmJFOption, 0);
       }},
      {"leaving iron-on clears the mirror",
       [](TZDEVMODE& r) { r.dmMediaType = 258, r.dmMirror = 1, r.dmAutoMedia = 0; },
       [](QualityPageTest& t) { t.chooseMedia("Glossy Photo Paper"); },
       [](const TZDEVMODE& r) {
         // The row begins as an iron-on choice leaves the record, with type 258 and mirror 1, so a
         // mirror still set here would show that the old type's rule outlived it.
         EXPECT_EQ(r.dmMediaType, 3);
         EXPECT_EQ(r.dmMirror, 0);
       }},
      {"sensed paper type again", [](TZDEVMODE& r) { r.dmMediaType = 2, r.dmAutoMedia = 0; }, click(IDC_MEDIA_AUTO),
       [](const TZDEVMODE& r) {
         // Sensing is held in two fields that must agree: media type 257 goes with dmAutoMedia 1,
         // a type chosen by the user with 0.
         EXPECT_EQ(r.dmMediaType, 257);
         EXPECT_EQ(r.dmAutoMedia, 1);
         EXPECT_EQ(r.dmMirror, 0);
       }},
  };
  // The opener is passed in so that the list page's table can use the same runner.
  runRows(*this, rows, [this] { return openOnPage(); });
}

// Covers the two ways to an unusable count, a typed zero and an emptied edit, and the collate box
// that depends on the count.
TEST_F(QualityPageTest, ACopyCountOfZeroOrNothingBecomesOneAndOneCopyCannotCollate) {
  ASSERT_NE(openOnPage(), nullptr);
  HWND edit = control(IDC_COPIES);
  // The default record has one copy, so collate starts disabled.
  EXPECT_FALSE(ui.isEnabled(control(IDC_COLLATE)));
  typeCopies("0");
  // The zero is replaced while the edit still has the focus. The page does this on its own thread,
  // hence the wait.
  EXPECT_TRUE(ui.waitUntil([&] { return ui.text(edit) == "1"; }));
  typeCopies("7");
  // Any count above one can be collated; 7 stands for them.
  EXPECT_TRUE(ui.waitUntil([&] { return ui.isEnabled(control(IDC_COLLATE)); }));
  // Typing 0 after 0 cannot make "00": the first one became 1 already.
  typeCopies("");
  // Moving the focus away is what makes the page settle the empty edit, so the text is checked
  // only after this step.
  ASSERT_TRUE(ui.focusOn(control(IDC_COLLATE)));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.text(edit) == "1"; }));
  finish(IDOK);
  // The record must hold the corrected count, not the 7 that was typed before it.
  EXPECT_EQ(record.dmCopies, 1);
}

// Sends Alt with a letter and checks both the controls and the record, including a letter whose
// control is disabled.
TEST_F(QualityPageTest, TheLettersChooseTheirControlsAndCollateIgnoresItsLetterForOneCopy) {
  ASSERT_NE(openOnPage(), nullptr);
  // All the keys are sent to this one radio; the letter decides which control acts, not the
  // control that receives it.
  HWND radio = control(IDC_QUALITY_AUTO);
  // "&Draft", "&Reverse order", "Co&llate" (one copy: used up, no effect).
  ASSERT_TRUE(ui.pressKey(radio, 'D', {VK_MENU}));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(control(IDC_QUALITY_DRAFT)) == BST_CHECKED; }));
  // The letter moves the focus to its radio as well as checking it.
  EXPECT_EQ(ui.focus(window), control(IDC_QUALITY_DRAFT));
  ASSERT_TRUE(ui.pressKey(radio, 'R', {VK_MENU}));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(control(IDC_PAGE_ORDER)) == BST_CHECKED; }));
  ASSERT_TRUE(ui.pressKey(radio, 'L', {VK_MENU}));
  // Keys are taken in turn: once grayscale shows, the collate letter was used.
  ASSERT_TRUE(ui.pressKey(radio, 'G', {VK_MENU}));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(control(IDC_GRAYSCALE)) == BST_CHECKED; }));
  finish(IDOK);
  EXPECT_EQ(record.dmPrintQuality, -1);
  EXPECT_EQ(record.dmPageOrder, 1);
  // Still the default 1. Had the letter worked the box, this would be 0, as in the row that clicks
  // collate with three copies.
  EXPECT_EQ(record.dmCollate, 1);
}

// Port type 6 is one without sensing. No control is touched between opening and OK, so the paper
// fields checked at the end come from the page itself.
TEST_F(QualityPageTest, PortsWithoutSensingForcePlainPaperChosenByTheUser) {
  ASSERT_NE(openOnPage(6), nullptr);
  // The sensed choice cannot be taken on such a port, while the list stays usable for another
  // type.
  EXPECT_FALSE(ui.isEnabled(control(IDC_MEDIA_AUTO)));
  EXPECT_EQ(ui.checkState(control(IDC_MEDIA_CHOSEN)), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(ui.isEnabled(control(IDC_MEDIA_LIST)));
  EXPECT_EQ(ui.text(control(IDC_MEDIA_LIST)), "Plain Paper");
  finish(IDOK);
  // These are the same two values that a click on the user's own choice writes.
  EXPECT_EQ(record.dmMediaType, 1);
  EXPECT_EQ(record.dmAutoMedia, 0);
}

// The regional photo media stand wherever the edition's list puts them: a
// list without coated and glossy paper still shows the record's medium.
TEST_F(QualityPageTest, RegionalPhotoMediaAreFoundByTheirMediaTypeWhateverTheListHolds) {
  // One edition and record: whether the list offers coated and glossy paper, the region, the
  // record's media type, and the entry that must show.
  struct Case {
    DWORD coatedAndGlossy;
    LONG region;
    LONG media;
    const char* shown;
  };
  // The first two cases differ only in coated and glossy paper: without them the later entries
  // move up, yet 267 must show the same name. In the last, 268 has no entry in region 4, so plain
  // paper shows, though region 1 lists it as photo cards.
  for (const Case& c :
       {Case{1, 2, 267, "Matte Photo Paper (Region 2)"}, Case{0, 2, 267, "Matte Photo Paper (Region 2)"},
        Case{0, 1, 265, "Photo Paper (Region 1)"}, Case{0, 4, 268, "Plain Paper"}}) {
    SCOPED_TRACE(c.shown);
    // Made before the window opens and kept until the end of this pass, so the page reads these
    // options for its whole life.
    OptionLibrary options("pnqtjswr.dll",
                          {number("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1), number("IDO_PLAIN_PAPER", 1),
                           number("IDO_COATED_PAPER", c.coatedAndGlossy), number("IDO_GLOSSY_PAPER", c.coatedAndGlossy),
                           number("IDO_REGION_PHOTO_MEDIA", 1)});
    record.dmRegion = c.region;
    record.dmMediaType = c.media;
    // Marks the medium as the user's choice, so that the list has the record's type to show.
    record.dmAutoMedia = 0;
    ASSERT_NE(openOnPage(), nullptr);
    EXPECT_EQ(ui.text(control(IDC_MEDIA_LIST)), c.shown);
    // Ends the window thread before the next pass opens another; the record's three fields are set
    // afresh there.
    finish(IDCANCEL);
  }
}

// The page with the paper-type list, on an edition that senses no paper:
// every paper type offered, regional photo media for region 1, sharpening
// and the maximum quality.
class QualityListPageTest : public QualityPageTest {
 public:
  // Passes 0 for the driver's media sensing, which together with the sensing option at 0 brings up
  // the list page. The page is then found by its name.
  HWND openListPage(LONG portType = 1) {
    if (!open(portType, 0)) return nullptr;
    if (!ui.waitFor(platform::user::testing::Query::ofText("Paper Type").in(window))) return nullptr;
    // The quality radios follow the record from the page's first paint on,
    // which also lets the copies edit take typing.
    const LONG quality = record.dmPrintQuality;
    // Mirrors the page's own mapping: -1, -3 and -4 have their radios, and anything else shows as
    // normal, so -99, the automatic quality, waits for the normal radio.
    const int radio = quality == -1   ? IDC_QUALITY_DRAFT
                      : quality == -3 ? IDC_QUALITY_BEST
                      : quality == -4 ? IDC_QUALITY_MAXIMUM
                                      : IDC_QUALITY_NORMAL;
    return ui.waitUntil([&] { return ui.checkState(control(radio)) == BST_CHECKED; }) ? window : nullptr;
  }
  // A member, so it is in place before SetUp loads the preferences library and outlasts TearDown,
  // which frees it.
  OptionLibrary options{
      "pnqtjswr.dll",
      {number("IDO_AUTOMEDIASENSE_AUTOQUALITY", 0), number("IDO_PLAIN_PAPER", 1), number("IDO_COATED_PAPER", 1),
       number("IDO_GLOSSY_PAPER", 1), number("IDO_REGION_PHOTO_MEDIA", 1), number("IDO_TRANSPARENCY", 1),
       number("IDO_CARD_STOCK", 1), number("IDO_IRONON_TRANSFER", 1), number("IDO_IMAGE_SHARPENING", 1),
       number("IDO_SUPPORT_BESTPRINTQUALITY", 1), number("IDO_SUPPORT_E2E", 1)}};
};

// The counterpart of the sensing page's table. Its own concerns are the saved quality, the
// automatic value that has no radio here, and the rules for iron-on transfers.
TEST_F(QualityListPageTest, EachControlWritesItsRecordFieldsAndTheSavedQualityStaysAsItWas) {
  const auto click = [](int id) { return [id](QualityPageTest& t) { ASSERT_TRUE(t.ui.click(t.control(id))); }; };
  const auto nothing = [](TZDEVMODE&) {};
  // The sensing page, made beside this one, settles the saved quality at start.
  const auto plainChosen = [](TZDEVMODE& r) {
    // Current and saved quality start out equal at -3, so a later difference between them can only
    // come from the row's action. Region 1 brings in the regional photo cards that one row
    // chooses.
    r.dmMediaType = 1, r.dmAutoMedia = 0, r.dmPrintQuality = -3, r.dmSavePrintQuality = -3, r.dmRegion = 1;
  };
  const Row rows[] = {
      {"automatic quality shows as normal and stays", [](TZDEVMODE& r) { r.dmPrintQuality = -99; },
       [](QualityPageTest& t) { EXPECT_EQ(t.ui.checkState(t.control(IDC_QUALITY_NORMAL)), BST_CHECKED); },
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmPrintQuality, -99); }},
      {"draft radio", plainChosen, click(IDC_QUALITY_DRAFT),
       [](const TZDEVMODE& r) {
         // The two fields part here: the current quality goes from -3 to -1 while the saved one
         // keeps -3.
         EXPECT_EQ(r.dmPrintQuality, -1);
         EXPECT_EQ(r.dmSavePrintQuality, -3);
       }},
      {"best picture", nothing, click(IDC_QUALITY_BEST_PICTURE),
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmPrintQuality, -3); }},
      {"maximum radio", nothing, click(IDC_QUALITY_MAXIMUM),
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmPrintQuality, -4); }},
      {"normal after draft", [](TZDEVMODE& r) { r.dmPrintQuality = -1; }, click(IDC_QUALITY_NORMAL_PICTURE),
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmPrintQuality, -2); }},
      {"grayscale on", nothing, click(IDC_GRAYSCALE),
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmColor, 1);
         EXPECT_EQ(r.dmExtraPaperValue2, 1);
       }},
      {"copies typed", nothing, [](QualityPageTest& t) { t.typeCopies("5"); },
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmCopies, 5); }},
      {"page order", nothing, click(IDC_PAGE_ORDER), [](const TZDEVMODE& r) { EXPECT_EQ(r.dmPageOrder, 1); }},
      {"sharpening off", nothing, click(IDC_SHARPENING),
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmAutoImageSharpening, 0); }},
      {"transparency", plainChosen, [](QualityPageTest& t) { t.chooseMedia("Transparency"); },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType, 2);
         EXPECT_EQ(r.dmMediaType1, 2);
         // Choosing a paper type must not disturb the saved quality either.
         EXPECT_EQ(r.dmSavePrintQuality, -3);
       }},
      {"regional photo paper", plainChosen, [](QualityPageTest& t) { t.chooseMedia("Photo Cards (Region 1)"); },
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmMediaType, 268); }},
      {"tray two takes card stock", [](TZDEVMODE& r) { r.dmMediaType = 1, r.dmDefaultSource = 2; },
       [](QualityPageTest& t) { t.chooseMedia("Card Stock"); },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType2, 262);
         EXPECT_NE(r.dmMediaType1, 262);
       }},
      {"iron-on mirrors and ends the booklet", [](TZDEVMODE& r) { r.dmMediaType = 1, r.dmJFOption = 2; },
       [](QualityPageTest& t) { t.chooseMedia("Iron-on Transfer"); },
       [](const TZDEVMODE& r) {
         // One choice changes four fields: the type, the mirror, dmJFOption from 2 to 0 to end the
         // booklet, and dmDuplex to 1, which is single-sided.
         EXPECT_EQ(r.dmMediaType, 258);
         EXPECT_EQ(r.dmMirror, 1);
         EXPECT_EQ(r.dmJFOption, 0);
         EXPECT_EQ(r.dmDuplex, 1);
       }},
      {"iron-on on borderless paper falls back to plain",
       [](TZDEVMODE& r) { r.dmMediaType = 3, r.dmPaperCategory = 0x10000000, r.dmPaperSize = 296; },
       [](QualityPageTest& t) {
         // The chosen entry does not stay: the page moves the selection to plain paper itself.
         // Waiting for that keeps OK from closing the window before the correction shows.
         t.chooseMedia("Iron-on Transfer");
         EXPECT_TRUE(t.ui.waitUntil([&] { return t.chosenMedia() == "Plain Paper"; }));
       },
       [](const TZDEVMODE& r) {
         // The record began with glossy paper, 3, so the 1 shows that the fallback is plain paper
         // and not the type used before.
         EXPECT_EQ(r.dmMediaType, 1);
         EXPECT_EQ(r.dmMirror, 0);
       }},
      {"leaving iron-on clears the mirror", [](TZDEVMODE& r) { r.dmMediaType = 258, r.dmMirror = 1; },
       [](QualityPageTest& t) { t.chooseMedia("Glossy Photo Paper"); },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType, 3);
         EXPECT_EQ(r.dmMirror, 0);
       }},
  };
  // This opener also waits for the radio that matches the record, so a row acts only on a page
  // that has painted.
  runRows(*this, rows, [this] { return openListPage(); });
}

// With every paper type and regional media the list holds ten entries,
// iron-on last; it is filled once, however often the page comes back.
TEST_F(QualityListPageTest, TheListIsFilledOnceWithIronOnTenthAndShowsTheRecordsMedium) {
  // Region and medium go together: 267 is named after the record's region, here "(Region 1)", and
  // after region 2 in the test above.
  record.dmRegion = 1;
  record.dmMediaType = 267;
  ASSERT_NE(openListPage(), nullptr);
  HWND list = control(IDC_MEDIA_LIST);
  ASSERT_NE(list, nullptr);
  // The sensing page has a drop-down list under the same id, so the class name tells which of the
  // two controls was made.
  EXPECT_EQ(ui.className(list), "ListBox");
  std::vector<std::string> items = ui.items(list);
  ASSERT_EQ(items.size(), 10u);
  // Index 9 is the tenth place, after the regional media.
  EXPECT_EQ(items[9], "Iron-on Transfer");
  EXPECT_EQ(chosenMedia(), "Matte Photo Paper (Region 1)");
  // The automatic controls and the links are not on this page.
  for (int id : {IDC_QUALITY_AUTO, IDC_MEDIA_AUTO, IDC_MEDIA_CHOSEN, IDC_SENSED_LINK, IDC_QUALITY_HELP_LINK})
    EXPECT_EQ(control(id), nullptr) << id;
  EXPECT_EQ(
      platform::user::testing::galleryPicture(window, "prefs-quality-list-page", ui::testing::kPreferencesMenuButtons),
      std::vector<std::string>{});
  // Going to another tab and back makes the page active a second time; filling the list again
  // would leave more than ten entries.
  ASSERT_TRUE(showTab(2, "Paper"));
  ASSERT_TRUE(showTab(1, "Paper Type"));
  EXPECT_EQ(ui.items(control(IDC_MEDIA_LIST)).size(), 10u);
  finish(IDCANCEL);
}

TEST_F(QualityListPageTest, TheLettersChooseQualitiesAndPortsWithoutSensingTakePlainPaper) {
  // Glossy paper and sensing are both set on purpose, since a port of type 6 has to override the
  // two of them.
  record.dmMediaType = 3;
  record.dmAutoMedia = 1;
  ASSERT_NE(openListPage(6), nullptr);
  HWND radio = control(IDC_QUALITY_NORMAL);
  ASSERT_TRUE(ui.pressKey(radio, 'M', {VK_MENU}));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(control(IDC_QUALITY_MAXIMUM)) == BST_CHECKED; }));
  // As on the sensing page, the letter brings the focus along.
  EXPECT_EQ(ui.focus(window), control(IDC_QUALITY_MAXIMUM));
  // "Automatic &image sharpening".
  ASSERT_TRUE(ui.pressKey(radio, 'I', {VK_MENU}));
  // Sharpening is on in the default record, so its letter switches it off.
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(control(IDC_SHARPENING)) == BST_UNCHECKED; }));
  finish(IDOK);
  EXPECT_EQ(record.dmPrintQuality, -4);
  EXPECT_EQ(record.dmAutoImageSharpening, 0);
  // No paper was chosen in this test: opening on this port replaced the 3 and the 1 set above.
  EXPECT_EQ(record.dmMediaType, 1);
  EXPECT_EQ(record.dmAutoMedia, 0);
}

// F1 shows the quality topics; the sharpening box has none on this page.
TEST_F(QualityListPageTest, HelpOnTheQualitiesShowsTheirTopicsAndSharpeningHasNone) {
  ASSERT_NE(openListPage(), nullptr);
  // Topics match controls by position: the four qualities give 3, 2, 1 and 73, and the two zeros
  // belong to sharpening and the paper-type list.
  EXPECT_EQ(popupTopics({IDC_QUALITY_DRAFT, IDC_QUALITY_NORMAL, IDC_QUALITY_BEST, IDC_QUALITY_MAXIMUM, IDC_GRAYSCALE,
                         IDC_COLLATE, IDC_PAGE_ORDER, IDC_SHARPENING, IDC_MEDIA_LIST, IDC_COPIES}),
            (std::vector<DWORD>{3, 2, 1, 73, 4, 6, 7, 0, 0, 5}));
  finish(IDCANCEL);
}

using prefs::testing::firstFreeSystemColour;

// On a display of 256 palette colours the page realises its palette as it
// paints; in true colour the system palette is left alone. (The system
// palette is the process's: a test before this one on a palette display,
// as in a gallery run of 256 colours, may have filled it already.)
TEST_F(QualityPageTest, OnA256ColourDisplayThePagePaintsThroughItsPalette) {
  for (const char* bits : {"32", "8"}) {
    SCOPED_TRACE(bits);
    // Set before the window opens, so that the page is created and painted at this depth.
    platform::setRootSetting("displaybits", bits);
    // Read anew in each pass, because the entry need not be black to begin with.
    const COLORREF before = firstFreeSystemColour();
    ASSERT_NE(openOnPage(), nullptr);
    if (std::string(bits) == "8") {
      // The page paints on its own thread, so the colour may arrive a moment after the controls
      // do.
      EXPECT_TRUE(ui.waitUntil([] { return firstFreeSystemColour() != RGB(0, 0, 0); }));
    } else {
      EXPECT_EQ(firstFreeSystemColour(), before);
    }
    finish(IDCANCEL);
  }
}

// The copies edit keeps the keys it uses and passes F1 on to the page.
TEST_F(QualityPageTest, HelpOnTheCopiesEditShowsTheCopiesTopic) {
  ASSERT_NE(openOnPage(), nullptr);
  // Collate is asked as well, to show that the help request follows the focus: 5 for the edit,
  // then 6.
  EXPECT_EQ(popupTopics({IDC_COPIES, IDC_COLLATE}), (std::vector<DWORD>{5, 6}));
  finish(IDCANCEL);
}

// Puts a recorder in the status program's place, so that a click on the link can be checked by the
// arguments it passes.
class StatusProgramTest : public QualityPageTest {
 protected:
  void SetUp() override {
    QualityPageTest::SetUp();
    // Registered under the name that StartStatusTopic launches, so the page's own launch code runs
    // unchanged.
    ASSERT_TRUE(
        platform::registerProgram("pnqtdiro.exe", platform::testing::programFolder() + "/prefs_argument_recorder"));
    // The count starts at zero, so a wait blocks until a run is signalled; the name lets another
    // process reach the same semaphore.
    ran = CreateSemaphoreA(nullptr, 0, 100, "PrefsArgumentRecorder");
    ASSERT_NE(ran, nullptr);
  }
  void TearDown() override {
    CloseHandle(ran);
    QualityPageTest::TearDown();
  }
  std::vector<std::string> recordedArguments() {
    // The log is read only after the signal. A timeout is recorded as a failure, and the reading
    // goes on so that the arguments are compared too.
    EXPECT_EQ(WaitForSingleObject(ran, 30000), WAIT_OBJECT_0);
    // Reading starts at the top and stops at the first blank line, so this returns the earliest
    // run in the log. Had the refused name started the program, its arguments would come first.
    std::ifstream in(platform::rootPath() + "/arguments.log");
    std::vector<std::string> arguments;
    // The recorder ends each run with a blank line.
    for (std::string line; std::getline(in, line) && !line.empty();) arguments.push_back(line);
    return arguments;
  }
  HANDLE ran = nullptr;
};

// A printer name with a quote starts nothing: the one run recorded is the
// later one of the plain name.
TEST_F(StatusProgramTest, TheSensedPaperLinkOpensThePaperTypeTopicAndANameWithAQuoteIsRefused) {
  // Only the quote sets this name apart from the plain one used later.
  std::strcpy(record.dmPrinterFriendlyName, "Desk \"Printer");
  ASSERT_NE(openOnPage(), nullptr);
  ASSERT_TRUE(ui.click(control(IDC_SENSED_LINK)));
  finish(IDCANCEL);

  std::strcpy(record.dmPrinterFriendlyName, kPrinter);
  ASSERT_NE(openOnPage(), nullptr);
  ASSERT_TRUE(ui.click(control(IDC_SENSED_LINK)));
  // The space in the printer name must not split it: the name, the topic and the language arrive
  // as three arguments.
  EXPECT_EQ(recordedArguments(), (std::vector<std::string>{"/F=Desk Printer", "/T=308", "/L=a"}));
  finish(IDCANCEL);
  std::ifstream in(platform::rootPath() + "/arguments.log");
  int runs = 0;
  for (std::string line; std::getline(in, line);) runs += line.empty() ? 1 : 0;
  // Each blank line ends one run, so a 2 here would mean that the name with the quote had started
  // the program too.
  EXPECT_EQ(runs, 1);
}

}  // namespace

}  // namespace quality_page_test
