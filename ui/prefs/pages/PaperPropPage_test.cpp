// The paper page as a person uses it: categories, sizes by key and the
// orientation chosen on the second tab, the borderless notice, and what
// OK leaves in the record.
#include "ui/prefs/pages/PaperPropPage.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/testing/PreferencesRun.h"
#include "ui/testing/MeantFlat.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace paper_page_test {

namespace {

using platform::user::testing::Query;

// The value is the sign bit of a 32-bit LONG, so the cast makes it negative. Such a category has
// to be tested with a mask, not with a comparison against 0.
constexpr LONG kEnvelope = static_cast<LONG>(0x80000000u);
constexpr LONG kBanner = 0x40000000;
constexpr LONG kBorderless = 0x10000000;

class PaperPageTest : public prefs::testing::PreferencesRun {
 public:
  bool openOnPaper() { return open() && showTab(2, "Paper"); }
  // The assertion ends only this helper, not the calling test, which goes on after a failed click.
  void click(int id) { ASSERT_TRUE(ui.click(control(id))); }
  // The printer's answer to the borderless notice; -1 when there is none.
  static LONG noticeAnswer() {
    CRegistry registry;
    registry.SetFriendlyName(kPrinter);
    // Stays -1 when the key cannot be opened, the value cannot be read or the registry class
    // throws, so -1 cannot be told apart by cause.
    LONG value = -1;
    try {
      if (registry.Open(nullptr, "XKU", 0, KEY_READ)) {
        DWORD size = sizeof value;
        registry.Read(reinterpret_cast<BYTE*>(&value), &size, nullptr, "E2EShowAlert");
        registry.Close();
      }
    } catch (CRegistryException* error) {
      error->Delete();
    }
    return value;
  }
};

// One case of the table below: act works the open page, and check looks at the record after OK.
struct Row {
  const char* action;
  std::function<void(PaperPageTest&)> act;
  std::function<void(const TZDEVMODE&)> check;
};

TEST_F(PaperPageTest, SwitchingCategoriesSavesAndRestoresTheSettingsAroundThem) {
  const Row rows[] = {
      {"banner", [](PaperPageTest& t) { t.click(IDC_PAPER_BANNER); },
       [](const TZDEVMODE& r) {
         // A banner replaces more than the size: copies go from 3 to 1, collating from 1 to 0,
         // page order from 1 to 2 and orientation from portrait to landscape.
         EXPECT_EQ(r.dmPaperCategory, kBanner);
         EXPECT_TRUE(r.dmPaperSize == 274 || r.dmPaperSize == 275) << r.dmPaperSize;
         EXPECT_EQ(r.dmOrientation, 2);
         EXPECT_EQ(r.dmCopies, 1);
         EXPECT_EQ(r.dmCollate, 0);
         EXPECT_EQ(r.dmPageOrder, 2);
         EXPECT_EQ(r.dmDuplex, 1);
       }},
      {"banner and back to plain",
       [](PaperPageTest& t) {
         t.click(IDC_PAPER_BANNER);
         t.click(IDC_PAPER_PLAIN);
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmPaperCategory, 0);
         EXPECT_TRUE(r.dmPaperSize == 1 || r.dmPaperSize == 9) << r.dmPaperSize;
         EXPECT_EQ(r.dmOrientation, 1);
         // The values the banner had replaced are back: 3 copies, collated, in page order 1.
         EXPECT_EQ(r.dmCopies, 3);
         EXPECT_EQ(r.dmCollate, 1);
         EXPECT_EQ(r.dmPageOrder, 1);
         // Duplex does not return to the 2 the row started with; 1 is expected after the way back
         // as well.
         EXPECT_EQ(r.dmDuplex, 1);
       }},
      {"envelope", [](PaperPageTest& t) { t.click(IDC_PAPER_ENVELOPE); },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmPaperCategory, kEnvelope);
         EXPECT_TRUE(r.dmPaperSize == 20 || r.dmPaperSize == 27) << r.dmPaperSize;
         EXPECT_EQ(r.dmOrientation, 2);
         // Unlike a banner, an envelope leaves the number of copies alone.
         EXPECT_EQ(r.dmCopies, 3);
       }},
      {"landscape", [](PaperPageTest& t) { t.click(IDC_LANDSCAPE); },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmOrientation, 2);
         EXPECT_EQ(r.dmSaveOrientation, 1);
       }},
      {"a size by key",
       [](PaperPageTest& t) {
         HWND list = t.control(IDC_PAPER_SIZES);
         ASSERT_TRUE(t.ui.focusOn(list));
         ASSERT_TRUE(t.ui.pressKey(list, VK_PRIOR));
       },
       // The demo edition's first plain size.
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmPaperSize, 1);
         // A plain size picked from the list is also kept as the saved size, the value the page
         // returns to after tray 2.
         EXPECT_EQ(r.dmSavePaperSize1, 1);
       }},
  };
  const TZDEVMODE start = record;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    // OK writes into the record, so each row has to begin from the untouched copy.
    record = start;
    // Chosen to differ from what a banner sets (1, 0, 2, 2 and 1), so that a value which was
    // replaced or restored can be recognised.
    record.dmCopies = record.dmSaveCopies = 3;
    record.dmCollate = 1;
    record.dmPageOrder = 1;
    record.dmOrientation = 1;
    record.dmDuplex = 2;
    record.dmPaperSize = 9;
    ASSERT_TRUE(openOnPaper());
    row.act(*this);
    finish(IDOK);
    EXPECT_EQ(record.dmReturnState, 1);
    row.check(record);
  }
}

TEST_F(PaperPageTest, EnvelopesTurnPortraitForJapaneseSizesAndLandscapeForTheOthers) {
  ASSERT_TRUE(openOnPaper());
  click(IDC_PAPER_ENVELOPE);
  HWND list = control(IDC_PAPER_SIZES);
  ASSERT_TRUE(ui.focusOn(list));
  // Page down passes over the custom entry to the last Japanese envelope.
  ASSERT_TRUE(ui.pressKey(list, VK_NEXT));
  // The buttons change only after the key has been handled, so the test waits for the state
  // instead of reading it at once.
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(control(IDC_PORTRAIT)) == BST_CHECKED; }));
  ASSERT_TRUE(ui.pressKey(list, VK_PRIOR));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(control(IDC_LANDSCAPE)) == BST_CHECKED; }));
  // Going back to the Japanese envelope shows that the orientation follows each choice and not
  // just the first. It also leaves portrait in place for the checks after OK.
  ASSERT_TRUE(ui.pressKey(list, VK_NEXT));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(control(IDC_PORTRAIT)) == BST_CHECKED; }));
  EXPECT_EQ(platform::user::testing::galleryPicture(window, "prefs-paper-page", ui::testing::kPreferencesMenuButtons),
            std::vector<std::string>{});
  finish(IDOK);
  // Size 290 is the last Japanese envelope in the list, and orientation 1 is the portrait that
  // goes with it.
  EXPECT_EQ(record.dmPaperSize, 290);
  EXPECT_EQ(record.dmOrientation, 1);
}

TEST_F(PaperPageTest, TheBorderlessNoticeShowsUntilTheUserDeclinesIt) {
  ASSERT_TRUE(openOnPaper());
  click(IDC_PAPER_BORDERLESS);
  // The notice carries the printer's name; the first choice made the value.
  HWND notice = ui.waitFor(Query::ofText(kPrinter));
  ASSERT_NE(notice, nullptr);
  // The 0 is there while the notice is still open, which tells a value that was created from the
  // -1 for a missing one.
  EXPECT_EQ(noticeAnswer(), 0);
  EXPECT_EQ(platform::user::testing::galleryPicture(notice, "prefs-borderless-notice"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(ui.child(notice, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(notice));
  // OK without the check box is no refusal, so the answer stays 0.
  EXPECT_EQ(noticeAnswer(), 0);
  // Chosen again while already borderless, the notice shows again.
  click(IDC_PAPER_BORDERLESS);
  notice = ui.waitFor(Query::ofText(kPrinter));
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(ui.click(ui.child(notice, IDC_NOTICE_DONT_SHOW)));
  ASSERT_TRUE(ui.click(ui.child(notice, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(notice));
  EXPECT_EQ(noticeAnswer(), 1);
  // Going by way of plain makes the next click a real change of category. With the answer at 1, no
  // notice is expected and the dialog can be closed directly.
  click(IDC_PAPER_PLAIN);
  click(IDC_PAPER_BORDERLESS);
  finish(IDOK);
  EXPECT_EQ(record.dmPaperCategory, kBorderless);
  EXPECT_TRUE(record.dmPaperSize == 296 || record.dmPaperSize == 297) << record.dmPaperSize;
}

// The printer's key failing while the notice asks and keeps its answer: the
// notice shows (no answer read is no answer given), the choice stands, and
// nothing breaks when the answer cannot be kept.
TEST_F(PaperPageTest, TheBorderlessNoticeShowsAndTheChoiceStandsWhenThePrinterKeyFails) {
  CRegistry key;
  key.SetFriendlyName(kPrinter);
  key.Open(nullptr, "XKU", 0, KEY_READ);
  // The key was opened above only to learn its root and path, which tell the fault which calls to
  // hit.
  platform::failRegistryCalls(key.GetRootKey(), static_cast<LPCSTR>(key.GetSubkeyPath()), 1000, ERROR_WRITE_FAULT);
  ASSERT_TRUE(openOnPaper());
  click(IDC_PAPER_BORDERLESS);
  HWND notice = ui.waitFor(Query::ofText(kPrinter));
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(ui.click(ui.child(notice, IDC_NOTICE_DONT_SHOW)));
  ASSERT_TRUE(ui.click(ui.child(notice, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(notice));
  // Cleared before the value is read. Otherwise the -1 below could come from the failing read
  // instead of from an answer that was never stored.
  platform::clearRegistryFaults();
  EXPECT_EQ(noticeAnswer(), -1);
  finish(IDOK);
  EXPECT_EQ(record.dmPaperCategory, kBorderless);
}

// Pages per sheet cannot print a custom size: its entry goes, and only it,
// also from an edition that offers none.
TEST_F(PaperPageTest, ALayoutWithoutCustomSizesListsEverySizeButTheCustomOne) {
  // With 1 the edition offers a custom size and the page has to remove its entry; with 0 there is
  // none to remove. The list must come out the same both times.
  for (DWORD custom : {1u, 0u}) {
    SCOPED_TRACE(custom);
    // Lives for one pass of the loop, so each pass opens the page with its own edition.
    ui::testing::OptionLibrary options(
        "pnqtjswr.dll",
        {ui::testing::number("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1), ui::testing::number("IDO_PS_LETTER", 1),
         ui::testing::number("IDO_PS_A4", 1), ui::testing::number("IDO_PS_CUSTOMSIZE", custom)});
    // Layout option 1 leads RefreshList to the plain list without the custom entry.
    record.dmJFOption = 1;
    ASSERT_TRUE(openOnPaper());
    EXPECT_EQ(ui.items(control(IDC_PAPER_SIZES)), (std::vector<std::string>{"Letter", "A4"}));
    finish(IDCANCEL);
  }
}

// An edition with two trays: the paper source, the both-trays box, and the
// categories tray 2 leaves out.
class TwoTrayPaperPageTest : public PaperPageTest {
 public:
  // A member, so the edition is in place before the test body opens the page. A5 is offered on
  // purpose: it makes visible that the short list leaves it out.
  ui::testing::OptionLibrary options{
      "pnqtjswr.dll",
      {ui::testing::number("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1), ui::testing::number("IDO_DUALPAPERTRAY", 1),
       ui::testing::number("IDO_SUPPORT_E2E", 1), ui::testing::number("IDO_PS_LETTER", 1),
       ui::testing::number("IDO_PS_A4", 1), ui::testing::number("IDO_PS_A5", 1), ui::testing::number("IDO_ES_NUM10", 1),
       ui::testing::number("IDO_ES_DL", 1), ui::testing::number("IDO_BS_LETTER", 1),
       ui::testing::number("IDO_BS_A4", 1)}};
  // Relies on control() giving null for a window that is hidden.
  bool shows(int id) { return control(id) != nullptr; }
};

// Like Row, with a step that changes the common starting record before the page opens.
struct TrayRow {
  const char* action;
  std::function<void(TZDEVMODE&)> before;
  std::function<void(TwoTrayPaperPageTest&)> act;
  std::function<void(const TZDEVMODE&)> check;
};

TEST_F(TwoTrayPaperPageTest, EachSourceControlWritesItsRecordFieldsAndTrayTwoTakesOnlyPlainPaper) {
  const auto nothing = [](TZDEVMODE&) {};
  const auto automatic = [](TZDEVMODE& r) { r.dmDefaultSource = 7; };
  const TrayRow rows[] = {
      {"tray 2 with A5", nothing,
       [](TwoTrayPaperPageTest& t) {
         t.click(IDC_SOURCE_TRAY2);
         // The three radios are hidden in one go, so once the banner is gone the other two can be
         // checked without waiting.
         ASSERT_TRUE(t.ui.waitUntil([&] { return !t.shows(IDC_PAPER_BANNER); }));
         EXPECT_FALSE(t.shows(IDC_PAPER_ENVELOPE));
         EXPECT_FALSE(t.shows(IDC_PAPER_BORDERLESS));
         EXPECT_FALSE(t.ui.isEnabled(t.control(IDC_BOTH_TRAYS)));
         // The letter of the banner choice is not taken while tray 2 is in use.
         ASSERT_TRUE(t.ui.pressKey(t.control(IDC_PAPER_PLAIN), 'B', {VK_MENU}));
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmDefaultSource, 2);
         // The row starts with media type 1 in tray 1 and 3 in tray 2; the type in use has to
         // become tray 2's.
         EXPECT_EQ(r.dmMediaType, 3);
         EXPECT_TRUE(r.dmPaperSize == 1 || r.dmPaperSize == 9) << r.dmPaperSize;
         // A5 (11) gave way to a size tray 2 takes, but is kept here for the way back.
         EXPECT_EQ(r.dmSavePaperSize1, 11);
         EXPECT_EQ(r.dmPaperCategory, 0);
       }},
      {"tray 2 and back to tray 1", nothing,
       [](TwoTrayPaperPageTest& t) {
         t.click(IDC_SOURCE_TRAY2);
         t.click(IDC_SOURCE_TRAY1);
         ASSERT_TRUE(t.ui.waitUntil([&] { return t.shows(IDC_PAPER_BANNER); }));
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmDefaultSource, 1);
         // The 11 comes back from the saved size, and media type 1 from tray 1's own field.
         EXPECT_EQ(r.dmPaperSize, 11);
         EXPECT_EQ(r.dmMediaType, 1);
       }},
      {"tray 2 by its letter, then automatic", nothing,
       [](TwoTrayPaperPageTest& t) {
         ASSERT_TRUE(t.ui.pressKey(t.control(IDC_PAPER_PLAIN), '2', {VK_MENU}));
         ASSERT_TRUE(t.ui.waitUntil([&] { return t.ui.checkState(t.control(IDC_SOURCE_TRAY2)) == BST_CHECKED; }));
         t.click(IDC_SOURCE_AUTO);
         // The box is enabled only for plain paper with the automatic source, so this also shows
         // that the click has taken effect.
         ASSERT_TRUE(t.ui.waitUntil([&] { return t.ui.isEnabled(t.control(IDC_BOTH_TRAYS)); }));
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmDefaultSource, 7);
         EXPECT_EQ(r.dmPaperSize, 11);
       }},
      {"tray 1 from automatic", automatic, [](TwoTrayPaperPageTest& t) { t.click(IDC_SOURCE_TRAY1); },
       [](const TZDEVMODE& r) { EXPECT_EQ(r.dmDefaultSource, 1); }},
      {"both trays", automatic,
       [](TwoTrayPaperPageTest& t) {
         t.click(IDC_BOTH_TRAYS);
         ASSERT_TRUE(
             t.ui.waitUntil([&] { return t.ui.text(t.control(IDC_PAPER_LIST_TITLE)) == "Paper size (both trays)"; }));
         EXPECT_FALSE(t.shows(IDC_PAPER_ENVELOPE));
         // A5 is part of this edition and still missing here, as both trays use the short list.
         EXPECT_EQ(t.ui.items(t.control(IDC_PAPER_SIZES)), (std::vector<std::string>{"Letter", "A4"}));
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmExtraPaperValue1, 1);
         EXPECT_EQ(r.dmDefaultSource, 7);
         EXPECT_TRUE(r.dmPaperSize == 1 || r.dmPaperSize == 9) << r.dmPaperSize;
         // The two start as 1 and 3, so being equal shows that one was copied to the other.
         EXPECT_EQ(r.dmMediaType2, r.dmMediaType1);
       }},
      {"both trays and off again", automatic,
       [](TwoTrayPaperPageTest& t) {
         t.click(IDC_BOTH_TRAYS);
         // The handler toggles by the setting, so the second click takes the flag back and brings
         // the other categories into view again.
         t.click(IDC_BOTH_TRAYS);
         ASSERT_TRUE(t.ui.waitUntil([&] { return t.shows(IDC_PAPER_ENVELOPE); }));
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmExtraPaperValue1, 0);
         EXPECT_EQ(r.dmDefaultSource, 7);
       }},
      {"plain paper on both trays", [](TZDEVMODE& r) { r.dmDefaultSource = 7, r.dmExtraPaperValue1 = 1; },
       [](TwoTrayPaperPageTest& t) {
         // The both-trays state comes from the record here, not from a click, so this also shows
         // that the page opens with it.
         ASSERT_TRUE(t.ui.waitUntil([&] { return t.ui.checkState(t.control(IDC_BOTH_TRAYS)) == BST_CHECKED; }));
         t.click(IDC_PAPER_PLAIN);
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmMediaType1, 1);
         // Tray 2 started with 3; choosing plain with both trays joined has to write both fields.
         EXPECT_EQ(r.dmMediaType2, 1);
       }},
      {"an envelope in tray 1 comes back after tray 2",
       [](TZDEVMODE& r) { r.dmPaperCategory = kEnvelope, r.dmPaperSize = 27, r.dmOrientation = 2; },
       [](TwoTrayPaperPageTest& t) {
         t.click(IDC_SOURCE_TRAY2);
         t.click(IDC_SOURCE_TRAY1);
       },
       [](const TZDEVMODE& r) {
         EXPECT_EQ(r.dmPaperCategory, kEnvelope);
         // Tray 2 replaced the size and turned the page to portrait. Size 27 and landscape can
         // only return from the values stored on the way in.
         EXPECT_EQ(r.dmPaperSize, 27);
         EXPECT_EQ(r.dmOrientation, 2);
       }},
  };
  const TZDEVMODE start = record;
  for (const TrayRow& row : rows) {
    SCOPED_TRACE(row.action);
    record = start;
    record.dmDefaultSource = 1;
    // Size and saved size start equal, at A5, a size that tray 2 does not keep.
    record.dmPaperSize = record.dmSavePaperSize1 = 11;
    record.dmMediaType = record.dmMediaType1 = 1;
    record.dmMediaType2 = 3;
    // OnPlain returns at once when the category is 0 and automatic media is on, which would leave
    // the plain paper row without effect.
    record.dmAutoMedia = 0;
    // Comes after the common values, so a row can override any of them.
    row.before(record);
    ASSERT_TRUE(openOnPaper());
    ASSERT_TRUE(shows(IDC_SOURCE_TRAY1));
    row.act(*this);
    finish(IDOK);
    EXPECT_EQ(record.dmReturnState, 1);
    row.check(record);
  }
}

TEST_F(TwoTrayPaperPageTest, TheSourcesHaveTheirHelpTopicsAndTheGalleryTheirPage) {
  ASSERT_TRUE(openOnPaper());
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(control(IDC_SOURCE_TRAY1)) == BST_CHECKED; }));
  EXPECT_EQ(platform::user::testing::galleryPicture(window, "prefs-paper-page-two-trays",
                                                    ui::testing::kPreferencesMenuButtons),
            std::vector<std::string>{});
  // The envelope has topic 10 because tray 2 was not chosen in this run; choosing it would change
  // the topic to 12.
  EXPECT_EQ(popupTopics({IDC_SOURCE_TRAY1, IDC_SOURCE_AUTO, IDC_PAPER_ENVELOPE}), (std::vector<DWORD>{109, 111, 10}));
  finish(IDCANCEL);
}

// Uses the plain fixture, whose edition does not set the two-tray option. None of the five source
// controls may be visible then, the title included.
TEST_F(PaperPageTest, AnEditionWithOneTrayShowsNoSource) {
  ASSERT_TRUE(openOnPaper());
  for (int id : {IDC_SOURCE_TITLE, IDC_SOURCE_TRAY1, IDC_SOURCE_TRAY2, IDC_SOURCE_AUTO, IDC_BOTH_TRAYS})
    EXPECT_EQ(control(id), nullptr) << id;
  finish(IDCANCEL);
}

}  // namespace

}  // namespace paper_page_test
