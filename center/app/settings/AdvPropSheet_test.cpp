// The advanced settings sheet as a person uses it, on the center's and the
// controls' resources with the edition's options of a table: which pages
// each kind of caller gets, what the buttons answer, each page's controls
// and what they write into the caller's records, and how the pages follow
// each other while the sheet is open.
#include "center/app/settings/AdvPropSheet.h"

#include "center/app/settings/AdvImagePage.h"
#include "center/app/settings/AdvPaperPage.h"
#include "center/app/settings/AdvQualityPage.h"
#include "center/app/settings/AdvScanPage.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/CenterResources.h"
#include "platform/base/base.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::Option;

// The sheet's window is found by these titles, so they must match the resource texts exactly.
// Which one appears depends on the records passed and, for the last, on the edition.
constexpr char kCopyTitle[] = "Advanced Copy Settings", kScanTitle[] = "Advanced Scan Settings",
               kPrintTitle[] = "Advanced Print Settings", kVsiTitle[] = "Advanced Settings";

// The options of an edition that offers collation, reverse order and
// borderless printing.
std::vector<Option> fullEdition(std::vector<Option> extra = {}) {
  std::vector<Option> all = {ui::testing::text("IDO_AIOCOLLATESUPPORT", "\x01"),
                             ui::testing::text("IDO_AIOREVERSEORDERSUPPORT", "\x01"),
                             ui::testing::text("IDO_AIOBORDERLESS", "\x01")};
  // Extras go after the three standard options, so a test can add to the full edition without
  // restating it.
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

// A colour scan record at 150 with automatic area that comes back unchanged from an untouched OK.
// Tests overwrite just the fields they are about.
AIO_ADV_SCAN_SETTINGS scanRecord() {
  AIO_ADV_SCAN_SETTINGS record =
      center::settings::makeScanPanelScanSettings(AIO_COLOR_COLOR, center::settings::kAutomaticArea, 150, 0);
  // 1.0 is the lower end of what the image page's gamma field accepts, so OK finds nothing to
  // correct here.
  record.fGamma = 1.0f;
  return record;
}

// A print record the paper page can show and write back as it is in mode 0 under the full edition:
// quality -2 is the list's second entry, media 1 is plain paper, and collation is on. In the other
// modes OK does change it, because the collate box is then hidden and unchecked.
AIO_ADV_PRINT_SETTINGS printRecord(int mode = 0) {
  AIO_ADV_PRINT_SETTINGS record{};
  record.nPaperPageMode = mode;
  record.devMode.dmSize = sizeof(DEVMODEA);
  record.devMode.dmPaperSize = AIO_PAPER_LETTER;
  record.devMode.dmPrintQuality = -2;
  record.devMode.dmMediaType = 1;
  record.devMode.dmCollate = 1;
  return record;
}

// The help topics opened so far, as the system's help recorded them.
std::vector<std::string> helpTopicsOpened() {
  // A log line holds the help file before its first tab and the topic after its last. The log is
  // not emptied between sheets, so a caller compares just the newest entries. With no log file the
  // loop does not run and the list is empty.
  std::vector<std::string> topics;
  std::ifstream log(platform::rootPath() + "/user/help.log");
  for (std::string line; std::getline(log, line);) {
    const size_t file = line.find('\t');
    const size_t topic = line.rfind('\t');
    // The test for a missing tab comes first, so a line without one is skipped before its parts
    // are used.
    if (file == std::string::npos || line.substr(0, file).find("pnqtsccp.hlp") == std::string::npos) continue;
    topics.push_back(line.substr(topic + 1));
  }
  return topics;
}

// Comparing whole records also catches a write to a field that no test names.
bool sameBytes(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// The sheet with the notices its pages send it recorded.
class WatchedSheet : public CAdvPropSheet {
 public:
  // Keeps a reference to the list, not a copy. The list belongs to the fixture and so outlives the
  // sheet, which lives on the runner thread's stack.
  WatchedSheet(AIO_ADV_SCAN_SETTINGS* scan, AIO_ADV_PRINT_SETTINGS* print, std::vector<std::pair<UINT, WPARAM>>& notices)
      : CAdvPropSheet(scan, print), notices_(notices) {}

 protected:
  // Runs on the sheet's thread without a lock. A notice is recorded first and then passed on, so
  // the sheet still reacts to it as usual.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 1538 || message == 1539 || message == 1624) notices_.push_back({message, wParam});
    return CAdvPropSheet::WindowProc(message, wParam, lParam);
  }

 private:
  std::vector<std::pair<UINT, WPARAM>>& notices_;
};

// A sheet whose pages cannot be made.
class PagelessSheet : public CAdvPropSheet {
 public:
  using CAdvPropSheet::CAdvPropSheet;

 protected:
  // Stands for a failure to build pages, for which DoModal answers 3 without showing a window.
  bool BuildPages() override { return false; }
};

class AdvSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lists take their texts from the controls' resources, which are
    // Chinese (PRC).
    platform::setRootSetting("codepage", "936");
    ASSERT_NE(InitControlsDLL(), 0);
  }
  void TearDown() override {
    // Reached with the thread still running when an assertion ended the test early. Destroying a
    // joinable std::thread ends the process, so the sheet is asked to close, which lets DoModal
    // return, and the thread is joined. After Closed there is nothing left to do here.
    if (runner.joinable()) {
      if (sheet) PostMessageA(sheet, WM_CLOSE, 0, 0);
      runner.join();
    }
  }
  // Opens the sheet on a thread of its own over the records (either may be
  // null); the sheet's window, found by its title.
  HWND Open(AIO_ADV_SCAN_SETTINGS* scan, AIO_ADV_PRINT_SETTINGS* print, const char* title,
            std::vector<Option> options = fullEdition()) {
    // The option library is in place before the thread starts, because the sheet reads the edition
    // while it builds its pages. The fixture owns it, so it lasts as long as the sheet is open.
    edition = std::make_unique<ui::testing::OptionLibrary>("pnqtjswr.dll", options);
    // DoModal blocks until the sheet closes, so it needs its own thread while the test drives the
    // window. The previous sheet must have been joined through Closed or Press, since assigning
    // over a joinable std::thread ends the process. The records are passed by pointer and must
    // live until that join.
    runner = std::thread([this, scan, print] {
      center::testing::CenterResources resources;
      WatchedSheet advanced(scan, print, notices);
      // With a negative startPage both members stay as the constructor left them, which is how the
      // other tests open the sheet.
      if (startPage >= 0) {
        advanced.m_bStartPage = 1;
        advanced.m_nStartPage = startPage;
      }
      // Written on the runner thread and read after the join in Closed, which is what makes the
      // plain int sufficient.
      result = static_cast<int>(advanced.DoModal());
    });
    sheet = ui.waitFor(Query::ofText(title));
    return sheet;
  }
  // Waits for the sheet's answer.
  int Closed() {
    // Blocks until DoModal returns, so something must already have told the sheet to close. Once
    // joined, result, notices and the caller's records can be read without a race.
    runner.join();
    sheet = nullptr;
    return result;
  }
  // Meant for buttons that end the sheet, such as OK and Cancel. Help leaves it open, so the join
  // would wait forever; the help test clicks that button directly.
  int Press(int button) {
    EXPECT_TRUE(ui.click(ui.child(sheet, button)));
    return Closed();
  }
  // Looks among hidden windows too, so it finds controls on pages that are not in front. A null
  // answer therefore means that the page was not made at all, which the page tests rely on.
  HWND Item(int id) { return ui.find(Query{}.withId(id).in(sheet).includingHidden()); }
  bool Shown(int id) { return ui.isVisible(Item(id)); }
  // The assertions here return from this helper alone, so after a failure the calling test runs on
  // with the old page in front.
  void ShowPage(int index) {
    HWND tabs = ui.find(Query::ofClass("SysTabControl32").in(sheet));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(ui.select(tabs, index));
  }
  int PageCount() {
    HWND tabs = ui.find(Query::ofClass("SysTabControl32").in(sheet));
    return tabs ? static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
  }
  int SliderAt(int id) { return static_cast<int>(SendMessageA(Item(id), TBM_GETPOS, 0, 0)); }
  // The editable part of a drop-down combo box.
  HWND EditOf(int combo) { return ui.find(Query::ofClass("Edit").in(Item(combo)).includingHidden()); }
  // Empties the field, types `text` and moves the focus to `next`.
  void TypeAndLeave(HWND field, const std::string& text, int next) {
    // Typing adds to what is there, so the old text is removed first. The field corrects its
    // content when it loses the focus, hence the final move to another control; the shown text is
    // compared after that.
    SetWindowTextA(field, "");
    ASSERT_TRUE(ui.focusOn(field));
    ASSERT_TRUE(ui.type(field, text));
    ASSERT_TRUE(ui.focusOn(Item(next)));
  }

  UiDriver ui;
  std::unique_ptr<ui::testing::OptionLibrary> edition;
  std::thread runner;
  std::vector<std::pair<UINT, WPARAM>> notices;  // read once the sheet is closed
  HWND sheet = nullptr;
  // No test expects -100: DoModal answers 1, 2 or 3 here, so a result that was never written
  // stands out.
  int result = -100;
  int startPage = -1;  // the page asked for, none when negative
};

// Which pages a caller gets: by the records it passes and the edition.
TEST_F(AdvSheetTest, TheRecordsAndTheEditionChooseThePagesAndTheTitle) {
  const struct {
    const char* name;
    bool scan, print, vsiOnly, noScanPage;
    const char* title;
    std::vector<int> pages;  // a control of each page shown, in order
  } cases[] = {
      {"both, VSI only", true, true, true, false, kVsiTitle, {17043, 17065}},
      {"both", true, true, false, false, kCopyTitle, {17043, 17003, 17065, 17024}},
      {"both without the scan page", true, true, false, true, kCopyTitle, {17043, 17065, 17024}},
      {"scan only", true, false, false, false, kScanTitle, {17003, 17065, 17024}},
      {"print only", false, true, false, false, kPrintTitle, {17043}},
  };
  // One control stands for each page: 17043 for paper, 17003 for scan, 17065 for image and 17024
  // for quality. The scan record brings the last three and the print record the first; an edition
  // with VSI only keeps paper and image.
  const int everyPage[] = {17043, 17003, 17065, 17024};
  for (const auto& c : cases) {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    scan.bNoScanPage = c.noScanPage ? 1 : 0;
    AIO_ADV_PRINT_SETTINGS print = printRecord();
    std::vector<Option> options = fullEdition();
    // The VSI option is added to the full edition, so the missing pages and the other title come
    // from this option alone.
    if (c.vsiOnly) options.push_back(ui::testing::text("IDO_AIO_VSIONLY", "\x01"));
    ASSERT_NE(Open(c.scan ? &scan : nullptr, c.print ? &print : nullptr, c.title, options), nullptr) << c.name;
    EXPECT_EQ(PageCount(), static_cast<int>(c.pages.size())) << c.name;
    for (size_t i = 0; i < c.pages.size(); ++i) {
      ShowPage(static_cast<int>(i));
      EXPECT_TRUE(Shown(c.pages[i])) << c.name << ": page " << i;
    }
    // A page that is not offered must not exist even as a hidden window, so Item has to find
    // nothing for its control.
    for (int control : everyPage)
      if (std::find(c.pages.begin(), c.pages.end(), control) == c.pages.end())
        EXPECT_EQ(Item(control), nullptr) << c.name << ": " << control;
    EXPECT_EQ(ui.text(ui.child(sheet, IDOK)), "OK") << c.name;
    EXPECT_EQ(ui.text(ui.child(sheet, IDHELP)), "Help") << c.name;
    EXPECT_EQ(ui.child(sheet, 0x3021), nullptr) << c.name << ": no Apply button";
    EXPECT_EQ(Press(IDCANCEL), 2) << c.name;
  }
}

// A sheet asked for a start page opens on it, every page made all the same.
TEST_F(AdvSheetTest, TheSheetOpensOnTheStartPageItIsAskedFor) {
  // The pages of the copy sheet in tab order, so an index here is also the start page number.
  const int pages[] = {17043, 17003, 17065, 17024};
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE(page);
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    AIO_ADV_PRINT_SETTINGS print = printRecord();
    // The value stays in the fixture for later calls of Open, so the loop sets it anew before each
    // sheet.
    startPage = page;
    ASSERT_NE(Open(&scan, &print, kCopyTitle), nullptr);
    HWND tabs = ui.find(Query::ofClass("SysTabControl32").in(sheet));
    EXPECT_EQ(ui.selection(tabs), page);
    for (int other = 0; other < 4; ++other) {
      // A Win32 property sheet usually makes a page's window when the page is first shown. Here
      // all four exist from the start, which lets one page act on another that nobody has opened
      // yet.
      EXPECT_NE(Item(pages[other]), nullptr) << other;
      EXPECT_EQ(Shown(pages[other]), other == page) << other;
    }
    EXPECT_EQ(Press(IDCANCEL), 2);
  }
}

TEST_F(AdvSheetTest, CancelEscapeAndTheCloseBoxLeaveTheRecordsAndAnUnchangedOkAnswersTwo) {
  // The answers callers see are 1 for an OK that changed a record, 2 for Cancel or an OK without a
  // change, and 3 when there are no pages. An unchanged OK thus looks the same as a Cancel.
  const struct {
    const char* name;
    // Button ids, a key code and a message share this int. Their values differ (1, 2, 16 and 27),
    // so the comparisons below cannot confuse them.
    int how;  // IDCANCEL, VK_ESCAPE, WM_CLOSE, IDOK
  } cases[] = {{"Cancel", IDCANCEL}, {"Escape", VK_ESCAPE}, {"close box", WM_CLOSE}, {"OK", IDOK}};
  for (const auto& c : cases) {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    AIO_ADV_PRINT_SETTINGS print = printRecord();
    const AIO_ADV_SCAN_SETTINGS scanBefore = scan;
    const AIO_ADV_PRINT_SETTINGS printBefore = print;
    ASSERT_NE(Open(&scan, &print, kCopyTitle), nullptr) << c.name;
    // A change the person makes and takes back is no change.
    ShowPage(3);
    ASSERT_TRUE(ui.click(Item(CAdvQualityPage::kTextEdge)));
    int answer = 0;
    // The key goes to a check box on the page rather than to the sheet itself, so it also shows
    // that Escape works from inside a page.
    if (c.how == VK_ESCAPE) {
      ASSERT_TRUE(ui.pressKey(Item(CAdvQualityPage::kDescreen), VK_ESCAPE));
      answer = Closed();
    } else if (c.how == WM_CLOSE) {
      PostMessageA(sheet, WM_CLOSE, 0, 0);
      answer = Closed();
    } else {
      if (c.how == IDOK) ASSERT_TRUE(ui.click(Item(CAdvQualityPage::kTextEdge)));
      answer = Press(c.how);
    }
    EXPECT_EQ(answer, 2) << c.name;
    EXPECT_TRUE(sameBytes(&scan, &scanBefore, sizeof scan)) << c.name;
    EXPECT_TRUE(sameBytes(&print, &printBefore, sizeof print)) << c.name;
  }
}

// Nobody touches a control, yet OK answers 1: writing the pages back turns 1200 into 1000, and
// that difference from the record as it came in counts as a change.
TEST_F(AdvSheetTest, OkClampsALevelOutOfRangeAndAnswersOne) {
  AIO_ADV_SCAN_SETTINGS scan = scanRecord();
  scan.bSharpness = 1;
  scan.nSharpness = 1200;
  ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr);
  EXPECT_EQ(Press(IDOK), 1);
  EXPECT_EQ(scan.nSharpness, 1000);
  EXPECT_EQ(scan.bSharpness, 1);
}

// ---------------------------------------------------------------- paper

TEST_F(AdvSheetTest, ThePrintRecordsPaperModeChoosesTheListAndHidesTheControlsThatDoNotApply) {
  // Mode 0 offers the full paper list and all the controls. Mode 2 cuts the list to Letter and A4,
  // while 3 and 4 keep the longer list; all three hide borderless, collate and reverse.
  const struct {
    int mode;
    bool letterAndA4Only, controls;
  } cases[] = {{0, false, true}, {2, true, false}, {3, false, false}, {4, false, false}};
  for (const auto& c : cases) {
    AIO_ADV_PRINT_SETTINGS print = printRecord(c.mode);
    // Reverse order starts switched on, so that its loss in the hidden modes can be seen in the
    // record.
    print.output.pageOrder = 1;
    ASSERT_NE(Open(nullptr, &print, kPrintTitle), nullptr) << c.mode;
    const std::vector<std::string> papers = ui.items(Item(CAdvPaperPage::kPaperList));
    if (c.letterAndA4Only) EXPECT_EQ(papers.size(), 2u) << c.mode;
    else EXPECT_GT(papers.size(), 2u) << c.mode;
    EXPECT_EQ(Shown(CAdvPaperPage::kBorderlessList), c.controls) << c.mode;
    EXPECT_EQ(Shown(CAdvPaperPage::kCollate), c.controls) << c.mode;
    EXPECT_EQ(Shown(CAdvPaperPage::kReverse), c.controls) << c.mode;
    EXPECT_EQ(ui.checkState(Item(CAdvPaperPage::kReverse)), c.controls ? BST_CHECKED : BST_UNCHECKED) << c.mode;
    if (!c.controls) {
      // The hidden, unchecked collate box writes no collation.
      EXPECT_EQ(Press(IDOK), 1) << c.mode;
      EXPECT_EQ(print.devMode.dmCollate, 0) << c.mode;
      EXPECT_EQ(print.output.pageOrder, 0) << c.mode;
    } else {
      // In mode 0 the same record makes the round trip unchanged, so OK answers 2 and collation
      // stays on.
      EXPECT_EQ(Press(IDOK), 2) << c.mode;
      EXPECT_EQ(print.devMode.dmCollate, 1) << c.mode;
    }
  }
}

TEST_F(AdvSheetTest, TheMediaAndQualityListsShowTheRecordsValuesAndWriteTheirCodes) {
  // The automatic entry has code 257 and stands first, moving the others down by one: plain paper,
  // code 1, is entry 0 without it, and glossy, code 3, is entry 3 with it. Quality entries 0, 1
  // and 2 write -1, -2 and -3. A record with -4 shows the last entry and so comes back as -3,
  // which makes OK answer 1.
  const struct {
    const char* name;
    bool automatic;
    DWORD media;
    SHORT quality;
    int mediaEntry, qualityEntry;
    DWORD mediaAfter;
    SHORT qualityAfter;
    int answer;
  } cases[] = {
      {"automatic media kept", true, 257, -2, 0, 1, 257, -2, 2},
      {"no automatic entry: plain paper", false, 257, -2, 0, 1, 1, -2, 1},
      {"glossy with the automatic entry", true, 3, -1, 3, 0, 3, -1, 2},
      {"high quality shows the best entry", false, 1, -4, 0, 2, 1, -3, 1},
      {"medium quality", false, 262, -3, 4, 2, 262, -3, 2},
  };
  for (const auto& c : cases) {
    AIO_ADV_PRINT_SETTINGS print = printRecord();
    // Just media and quality vary; the rest of the record survives an untouched OK, so the answer
    // depends on these two fields.
    print.devMode.dmMediaType = c.media;
    print.devMode.dmPrintQuality = c.quality;
    std::vector<Option> options = fullEdition();
    // Any value of the option, even one that is not "on", brings the entry.
    options.push_back(ui::testing::text("IDO_AUTOMEDIASENSE_AUTOQUALITY", c.automatic ? "0" : ""));
    ASSERT_NE(Open(nullptr, &print, kPrintTitle, options), nullptr) << c.name;
    EXPECT_EQ(ui.items(Item(CAdvPaperPage::kMediaList)).size(), c.automatic ? 8u : 7u) << c.name;
    EXPECT_EQ(ui.selection(Item(CAdvPaperPage::kMediaList)), c.mediaEntry) << c.name;
    EXPECT_EQ(ui.selection(Item(CAdvPaperPage::kQualityList)), c.qualityEntry) << c.name;
    EXPECT_EQ(ui.items(Item(CAdvPaperPage::kQualityList)).back(), "Best") << c.name;
    EXPECT_EQ(Press(IDOK), c.answer) << c.name;
    EXPECT_EQ(print.devMode.dmMediaType, c.mediaAfter) << c.name;
    EXPECT_EQ(print.devMode.dmPrintQuality, c.qualityAfter) << c.name;
  }
}

// Each choice differs from what printRecord holds, so a control that failed to write would leave
// its old value: quality entry 2 turns -2 into -3, and the collate click turns 1 into 0.
TEST_F(AdvSheetTest, APersonsPaperChoicesReachTheRecord) {
  AIO_ADV_PRINT_SETTINGS print = printRecord();
  ASSERT_NE(Open(nullptr, &print, kPrintTitle), nullptr);
  ASSERT_TRUE(ui.selectText(Item(CAdvPaperPage::kMediaList), "Photo paper"));
  ASSERT_TRUE(ui.select(Item(CAdvPaperPage::kQualityList), 2));
  ASSERT_TRUE(ui.select(Item(CAdvPaperPage::kBorderlessList), 1));
  ASSERT_TRUE(ui.click(Item(CAdvPaperPage::kCollate)));
  ASSERT_TRUE(ui.click(Item(CAdvPaperPage::kReverse)));
  const std::vector<std::string> papers = ui.items(Item(CAdvPaperPage::kPaperList));
  // The entry is looked up by its text, so the test does not depend on the order of the papers. If
  // none matches, -1 stops the test before anything is selected.
  int a4 = -1;
  for (size_t i = 0; i < papers.size(); ++i)
    if (papers[i].find("A4") != std::string::npos) a4 = static_cast<int>(i);
  ASSERT_GE(a4, 0);
  ASSERT_TRUE(ui.select(Item(CAdvPaperPage::kPaperList), a4));
  EXPECT_EQ(Press(IDOK), 1);
  EXPECT_EQ(print.devMode.dmPaperSize, AIO_PAPER_A4);
  EXPECT_EQ(print.devMode.dmMediaType, 3u);
  EXPECT_EQ(print.devMode.dmPrintQuality, -3);
  EXPECT_EQ(print.devMode.dmCollate, 0);
  EXPECT_EQ(print.output.keepPaperSize, 1);
  EXPECT_EQ(print.output.pageOrder, 1);
}

TEST_F(AdvSheetTest, AnEditionWithoutBorderlessHidesTheListButKeepsTheRecordsValue) {
  AIO_ADV_PRINT_SETTINGS print = printRecord();
  print.output.keepPaperSize = 1;
  print.devMode.dmPrintQuality = -4;
  // The one option passed is unrelated to the paper page and replaces the full edition, so
  // borderless, collation and reverse order are all missing.
  ASSERT_NE(Open(nullptr, &print, kPrintTitle, {ui::testing::text("IDO_SMBTARGET", "\x01")}), nullptr);
  EXPECT_FALSE(Shown(CAdvPaperPage::kBorderlessList));
  EXPECT_FALSE(Shown(CAdvPaperPage::kBorderlessLabel));
  EXPECT_FALSE(Shown(CAdvPaperPage::kCollate));
  EXPECT_FALSE(Shown(CAdvPaperPage::kReverse));
  EXPECT_EQ(ui.items(Item(CAdvPaperPage::kQualityList)).back(), "Maximum");
  // The two hidden settings behave differently. The borderless value stays at 1, while the hidden
  // collate box writes 0 over the record's 1, so OK counts as a change.
  EXPECT_EQ(Press(IDOK), 1);
  EXPECT_EQ(print.output.keepPaperSize, 1);
  EXPECT_EQ(print.devMode.dmCollate, 0);
}

// ---------------------------------------------------------------- quality

// The scan-only sheet's pages: scan 0, image 1, quality 2.
constexpr int kScanPage = 0, kImagePage = 1, kQualityPage = 2;

TEST_F(AdvSheetTest, TheQualitySlidersShowTheRecordsLevelsAndWriteThemBack) {
  // White point positions step by 5 downwards from 255 and text edge positions by 1 upwards from
  // 90. A level of 233 gives (255 - 233) / 5 + 1 = 5 in whole numbers, and position 5 writes 260 -
  // 25 = 235, so a level between steps moves to the next one up. Text edge 95 is position 6 and
  // returns unchanged.
  const struct {
    const char* name;
    int whitePoint, textEdge;
    int whitePosition, edgePosition;
    int whiteAfter, edgeAfter;
  } cases[] = {
      {"on a step", 230, 95, 6, 6, 230, 95},
      {"between steps", 233, 90, 5, 1, 235, 90},
      {"the ends", 200, 100, 12, 11, 200, 100},
  };
  for (const auto& c : cases) {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    scan.bWhitePoint = 1;
    scan.nWhitePoint = c.whitePoint;
    // Text edge depends on descreen: with descreen off, the page would clear the check mark and
    // reset the slider while opening.
    scan.bDescreen = 1;
    scan.bTextEdge = 1;
    scan.nTextEdge = c.textEdge;
    ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr) << c.name;
    ShowPage(kQualityPage);
    EXPECT_EQ(ui.checkState(Item(CAdvQualityPage::kWhitePoint)), BST_CHECKED) << c.name;
    EXPECT_EQ(SliderAt(CAdvQualityPage::kWhitePointSlider), c.whitePosition) << c.name;
    EXPECT_EQ(SliderAt(CAdvQualityPage::kTextEdgeSlider), c.edgePosition) << c.name;
    EXPECT_TRUE(ui.isEnabled(Item(CAdvQualityPage::kTextEdgeSlider))) << c.name;
    Press(IDOK);
    EXPECT_EQ(scan.nWhitePoint, c.whiteAfter) << c.name;
    EXPECT_EQ(scan.nTextEdge, c.edgeAfter) << c.name;
  }
}

TEST_F(AdvSheetTest, DitheringIsOfferedForBlackAndWhiteOnlyAndAGreyRecordLosesIt) {
  // A stored dither choice is honoured for black and white alone. For the other intents the list
  // shows entry 0 instead of the record's 2, the box is disabled, and OK clears the switch in the
  // record.
  const struct {
    int intent;
    bool offered;
    int ditherAfter;
  } cases[] = {{AIO_COLOR_BLACK_WHITE, true, 1}, {AIO_COLOR_GRAYSCALE, false, 0}, {AIO_COLOR_COLOR, false, 0}};
  for (const auto& c : cases) {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    scan.nColorIntent = c.intent;
    scan.bDither = 1;
    scan.nDither = 2;
    ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr) << c.intent;
    ShowPage(kQualityPage);
    EXPECT_EQ(ui.checkState(Item(CAdvQualityPage::kDither)), c.offered ? BST_CHECKED : BST_UNCHECKED) << c.intent;
    EXPECT_EQ(ui.isEnabled(Item(CAdvQualityPage::kDither)), c.offered) << c.intent;
    EXPECT_EQ(ui.selection(Item(CAdvQualityPage::kDitherList)), c.offered ? 2 : 0) << c.intent;
    // White point follows the opposite rule from dithering and is offered for colour alone, so a
    // grey record gets neither of them.
    EXPECT_EQ(ui.isEnabled(Item(CAdvQualityPage::kWhitePoint)), c.intent == AIO_COLOR_COLOR) << c.intent;
    Press(IDOK);
    EXPECT_EQ(scan.bDither, c.ditherAfter) << c.intent;
  }
}

// The scan page's choice must reach the quality page while both are open. The test goes from
// colour to grey to black and white and checks what the quality page makes of each step.
TEST_F(AdvSheetTest, AGreyChoiceOnTheScanPageDisablesDitheringAndWhitePointAtOnceAndKeepsTheCheckMark) {
  AIO_ADV_SCAN_SETTINGS scan = scanRecord();
  scan.bWhitePoint = 1;
  scan.nWhitePoint = 230;
  ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr);
  EXPECT_EQ(ui.items(Item(CAdvScanPage::kColourList)), (std::vector<std::string>{"Colour", "Grey", "Black and white"}));
  ASSERT_TRUE(ui.select(Item(CAdvScanPage::kColourList), 1));
  ShowPage(kQualityPage);
  EXPECT_FALSE(ui.isEnabled(Item(CAdvQualityPage::kDither)));
  EXPECT_FALSE(ui.isEnabled(Item(CAdvQualityPage::kWhitePoint)));
  EXPECT_FALSE(ui.isEnabled(Item(CAdvQualityPage::kWhitePointSlider)));
  // The record's 230 would stand at position 6. Leaving colour moves the slider to its resting
  // position 8 but keeps the check mark.
  EXPECT_EQ(SliderAt(CAdvQualityPage::kWhitePointSlider), 8);
  EXPECT_EQ(ui.checkState(Item(CAdvQualityPage::kWhitePoint)), BST_CHECKED);
  ShowPage(kScanPage);
  ASSERT_TRUE(ui.select(Item(CAdvScanPage::kColourList), 2));
  ShowPage(kQualityPage);
  EXPECT_TRUE(ui.isEnabled(Item(CAdvQualityPage::kDither)));
  EXPECT_EQ(Press(IDOK), 1);
  EXPECT_EQ(scan.nColorIntent, AIO_COLOR_BLACK_WHITE);
  EXPECT_EQ(scan.bWhitePoint, 1);
  // The check mark is still set when OK is pressed, so the resting position is what gets written:
  // 260 - 5 * 8 = 220 instead of the original 230.
  EXPECT_EQ(scan.nWhitePoint, 220);
}

TEST_F(AdvSheetTest, DescreenAsksTheScanPageForItsResolutionAndUncheckingItGivesBackTheCallersAndClearsTextEdge) {
  AIO_ADV_SCAN_SETTINGS scan = scanRecord();
  // 200 differs from both descreen resolutions, 300 and 400, so it is clear when the caller's own
  // value has come back.
  scan.nResolution = scan.nResolution2 = 200;
  ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr);
  ShowPage(kQualityPage);
  EXPECT_FALSE(ui.isEnabled(Item(CAdvQualityPage::kTextEdge)));
  ASSERT_TRUE(ui.click(Item(CAdvQualityPage::kDescreen)));
  // The scan page is behind the quality page here. Its field is read through Item, which finds
  // hidden controls, and already shows the new value when the click has been handled.
  EXPECT_EQ(ui.text(Item(CAdvScanPage::kResolution)), "300");
  ASSERT_TRUE(ui.click(Item(CAdvQualityPage::kDescreenHigh)));
  EXPECT_EQ(ui.text(Item(CAdvScanPage::kResolution)), "400");
  ASSERT_TRUE(ui.click(Item(CAdvQualityPage::kTextEdge)));
  EXPECT_TRUE(ui.isEnabled(Item(CAdvQualityPage::kTextEdgeSlider)));
  // Switching descreen off undoes more than the resolution: text edge loses its check mark and the
  // choice goes back from high to low. That is why switching it on again asks for 300 and not for
  // 400.
  ASSERT_TRUE(ui.click(Item(CAdvQualityPage::kDescreen)));
  EXPECT_EQ(ui.text(Item(CAdvScanPage::kResolution)), "200");
  EXPECT_EQ(ui.checkState(Item(CAdvQualityPage::kTextEdge)), BST_UNCHECKED);
  EXPECT_EQ(ui.checkState(Item(CAdvQualityPage::kDescreenLow)), BST_CHECKED);
  ASSERT_TRUE(ui.click(Item(CAdvQualityPage::kDescreen)));
  EXPECT_EQ(Press(IDOK), 1);
  EXPECT_EQ(scan.bDescreen, 1);
  EXPECT_EQ(scan.bDescreenHigh, 0);
  EXPECT_EQ(scan.nResolution, 300);
  EXPECT_EQ(scan.nResolution2, 300);
}

// ---------------------------------------------------------------- scan

TEST_F(AdvSheetTest, TheResolutionFieldKeepsItsDigitsAndGoesToTheListsEndsOutOfRange) {
  // Characters other than digits are dropped, and the rest is held between 72 and 2400. Eleven
  // nines do not fit a 32-bit int and must still end at 2400. A value inside the range, such as
  // 250, stays as typed.
  const struct {
    const char* typed;
    const char* shown;
    int written;
  } cases[] = {
      {"300dpi", "300", 300}, {"20", "72", 72}, {"2400", "2400", 2400},
      {"5000", "2400", 2400}, {"99999999999", "2400", 2400}, {"250", "250", 250},
  };
  for (const auto& c : cases) {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr) << c.typed;
    // The typing goes to the edit window inside the combo box, since that is the window that takes
    // the text and the focus.
    TypeAndLeave(EditOf(CAdvScanPage::kResolution), c.typed, CAdvScanPage::kColourList);
    EXPECT_EQ(ui.text(Item(CAdvScanPage::kResolution)), c.shown) << c.typed;
    Press(IDOK);
    EXPECT_EQ(scan.nResolution, c.written) << c.typed;
    EXPECT_EQ(scan.nResolution2, c.written) << c.typed;
  }
}

TEST_F(AdvSheetTest, TheRecordsResolutionAndToleranceShowAndComeBack) {
  // The tolerance rows fit steps of 32: 100 shows at position 4 and comes back as 96, and 128
  // shows at 5 and is kept. The ninth position returns 255, not 256. Resolutions outside the
  // list's ends are corrected on opening and written that way by OK, even if nobody edits them.
  const struct {
    int resolution;
    const char* shown;
    int tolerance, position, toleranceAfter;
    int resolutionAfter;
  } cases[] = {{250, "250", 255, 9, 255, 250},
               {150, "150", 100, 4, 96, 150},
               {600, "600", 0, 1, 0, 600},
               {20, "72", 128, 5, 128, 72},
               {5000, "2400", 128, 5, 128, 2400}};
  for (const auto& c : cases) {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    scan.nResolution = scan.nResolution2 = c.resolution;
    scan.nAutoCropTolerance = c.tolerance;
    ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr) << c.resolution;
    EXPECT_EQ(ui.text(Item(CAdvScanPage::kResolution)), c.shown) << c.resolution;
    EXPECT_EQ(SliderAt(CAdvScanPage::kTolerance), c.position) << c.resolution;
    Press(IDOK);
    EXPECT_EQ(scan.nResolution, c.resolutionAfter) << c.resolution;
    EXPECT_EQ(scan.nAutoCropTolerance, c.toleranceAfter) << c.resolution;
  }
}

TEST_F(AdvSheetTest, AChosenOriginalSizeTakesDeskewAwayAndAutomaticCropGivesTheRecordsBack) {
  AIO_ADV_SCAN_SETTINGS scan = scanRecord();
  // Deskew is switched on in the record, so both its loss and its return can be observed.
  scan.bDeskew = 1;
  ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr);
  ShowPage(kImagePage);
  EXPECT_EQ(ui.checkState(Item(CAdvImagePage::kDeskew)), BST_CHECKED);
  ShowPage(kScanPage);
  ASSERT_TRUE(ui.click(Item(CAdvScanPage::kChosenSize)));
  EXPECT_TRUE(ui.isEnabled(Item(CAdvScanPage::kSizeList)));
  EXPECT_FALSE(ui.isEnabled(Item(CAdvScanPage::kTolerance)));
  ShowPage(kImagePage);
  EXPECT_FALSE(ui.isEnabled(Item(CAdvImagePage::kDeskew)));
  EXPECT_EQ(ui.checkState(Item(CAdvImagePage::kDeskew)), BST_UNCHECKED);
  ShowPage(kScanPage);
  ASSERT_TRUE(ui.click(Item(CAdvScanPage::kAutoCrop)));
  ShowPage(kImagePage);
  EXPECT_TRUE(ui.isEnabled(Item(CAdvImagePage::kDeskew)));
  // The check mark comes back from the record, not from the box, which was cleared when the size
  // was chosen.
  EXPECT_EQ(ui.checkState(Item(CAdvImagePage::kDeskew)), BST_CHECKED);
  ShowPage(kScanPage);
  ASSERT_TRUE(ui.click(Item(CAdvScanPage::kChosenSize)));
  EXPECT_EQ(Press(IDOK), 1);
  EXPECT_EQ(scan.bAutoCrop, 0);
  EXPECT_EQ(scan.bDeskew, 0);
  // With automatic crop off, OK writes -1000, a value outside the slider's 0 to 255, in place of a
  // tolerance. The area gets the real width of the chosen size.
  EXPECT_EQ(scan.nAutoCropTolerance, -1000);
  EXPECT_GT(scan.area.width, 0.0f);
}

TEST_F(AdvSheetTest, TheCopySheetHidesTheScanPagesDestinationControlsAndKeepsTheirFields) {
  AIO_ADV_SCAN_SETTINGS scan = scanRecord();
  // Both fields belong to controls that this sheet hides. They start at 1, so a hidden box written
  // back as unchecked would show up as 0.
  scan.bOcr = 1;
  scan.bExtraOption = 1;
  AIO_ADV_PRINT_SETTINGS print = printRecord();
  ASSERT_NE(Open(&scan, &print, kCopyTitle), nullptr);
  // The paper page comes first on this sheet, which puts the scan page at index 1 and not at 0 as
  // on the scan-only sheet.
  ShowPage(1);
  for (int id : {CAdvScanPage::kEditApp, CAdvScanPage::kFaxPrinter, CAdvScanPage::kOcr, CAdvScanPage::kExtraOption})
    EXPECT_FALSE(Shown(id)) << id;
  EXPECT_TRUE(Shown(CAdvScanPage::kResolution));
  // A real change makes OK answer 1 and write the record, which shows that the hidden fields are
  // spared during an actual write.
  ASSERT_TRUE(ui.select(Item(CAdvScanPage::kColourList), 1));
  EXPECT_EQ(Press(IDOK), 1);
  EXPECT_EQ(scan.nColorIntent, AIO_COLOR_GRAYSCALE);
  EXPECT_EQ(scan.bOcr, 1);
  EXPECT_EQ(scan.bExtraOption, 1);
}

// ---------------------------------------------------------------- image

TEST_F(AdvSheetTest, TheGammaFieldTakesACommaAndStaysBetweenOneAndFour) {
  const struct {
    const char* typed;
    const char* shown;
    float written;
  } cases[] = {{"2,5", "2.5", 2.5f}, {"0.5", "1.0", 1.0f}, {"4.5", "4.0", 4.0f}, {"4", "4.0", 4.0f},
               {"3.9", "3.9", 3.9f}};
  for (const auto& c : cases) {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    // The gamma field accepts typing only while its switch is on. The starting 1.5 is none of the
    // expected results, so a lost edit cannot pass.
    scan.bGamma = 1;
    scan.fGamma = 1.5f;
    ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr) << c.typed;
    ShowPage(kImagePage);
    TypeAndLeave(Item(CAdvImagePage::kGammaValue), c.typed, CAdvImagePage::kSharpness);
    EXPECT_EQ(ui.text(Item(CAdvImagePage::kGammaValue)), c.shown) << c.typed;
    // OK is pressed from another page, so the corrected gamma has to survive leaving the image
    // page.
    ShowPage(kScanPage);
    Press(IDOK);
    EXPECT_FLOAT_EQ(scan.fGamma, c.written) << c.typed;
  }
}

TEST_F(AdvSheetTest, SharpnessShowsItsLevelAndASwitchedOffLevelKeepsItsValue) {
  // When sharpness is off, the slider rests at position 8 whatever the level, but the record keeps
  // its 300 because OK does not write the resting value. When it is on, 300 stands at position 4
  // and 0 at position 1.
  const struct {
    int on, level, position, levelAfter;
  } cases[] = {{1, 300, 4, 300}, {0, 300, 8, 300}, {1, 0, 1, 0}};
  for (const auto& c : cases) {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    scan.bSharpness = c.on;
    scan.nSharpness = c.level;
    scan.bGamma = 0;
    scan.fGamma = 2.0f;
    ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr) << c.on << " " << c.level;
    ShowPage(kImagePage);
    EXPECT_EQ(SliderAt(CAdvImagePage::kSharpnessSlider), c.position);
    EXPECT_EQ(ui.isEnabled(Item(CAdvImagePage::kSharpnessSlider)), c.on != 0);
    EXPECT_FALSE(ui.isEnabled(Item(CAdvImagePage::kGammaValue)));
    // An answer of 2 shows that neither the disabled sharpness slider nor the disabled gamma field
    // altered the record.
    EXPECT_EQ(Press(IDOK), 2);
    EXPECT_EQ(scan.nSharpness, c.levelAfter);
    EXPECT_FLOAT_EQ(scan.fGamma, 2.0f);
  }
}

TEST_F(AdvSheetTest, HelpOpensEachPagesTopicForTheSheetsKind) {
  // Topics depend on the page and on the kind of sheet: the quality page, last on both, opens 776
  // for scanning and 777 for copying.
  const struct {
    bool print;
    std::vector<std::string> topics;
  } cases[] = {{false, {"1", "2", "776"}}, {true, {"3", "4", "5", "777"}}};
  for (const auto& c : cases) {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    AIO_ADV_PRINT_SETTINGS print = printRecord();
    ASSERT_NE(Open(&scan, c.print ? &print : nullptr, c.print ? kCopyTitle : kScanTitle), nullptr);
    for (size_t i = 0; i < c.topics.size(); ++i) {
      ShowPage(static_cast<int>(i));
      ASSERT_TRUE(ui.click(ui.child(sheet, IDHELP)));
    }
    EXPECT_EQ(Press(IDCANCEL), 2);
    std::vector<std::string> opened = helpTopicsOpened();
    // This check has to stop the test before the erase below, which would otherwise reach back
    // past the start of a short list.
    ASSERT_GE(opened.size(), c.topics.size());
    // Entries from earlier sheets come first in the log, so just the newest ones, as many as this
    // sheet has pages, are kept.
    opened.erase(opened.begin(), opened.end() - static_cast<long>(c.topics.size()));
    EXPECT_EQ(opened, c.topics);
  }
}

TEST_F(AdvSheetTest, GalleryOfEveryPage) {
  const struct {
    bool scan, print, vsiOnly;
    const char* title;
    const char* name;
    // Must agree with the number of pages this kind of sheet gets; a page beyond this count would
    // have no picture taken.
    int pages;
  } cases[] = {{true, true, false, kCopyTitle, "copy", 4},
               {true, false, false, kScanTitle, "scan", 3},
               {false, true, false, kPrintTitle, "print", 1},
               {true, true, true, kVsiTitle, "vsi", 2}};
  for (const auto& c : cases) {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    AIO_ADV_PRINT_SETTINGS print = printRecord();
    std::vector<Option> options = fullEdition();
    if (c.vsiOnly) options.push_back(ui::testing::text("IDO_AIO_VSIONLY", "\x01"));
    ASSERT_NE(Open(c.scan ? &scan : nullptr, c.print ? &print : nullptr, c.title, options), nullptr);
    for (int i = 0; i < c.pages; ++i) {
      ShowPage(i);
      // The helper returns a list of texts, and an empty one is the pass. Comparing the list
      // itself prints its entries when the check fails.
      EXPECT_EQ(platform::user::testing::galleryPicture(
                    sheet, std::string("center-advanced-") + c.name + "-page" + std::to_string(i)),
                std::vector<std::string>{})
          << c.name << " " << i;
    }
    EXPECT_EQ(Press(IDCANCEL), 2);
  }
}

TEST_F(AdvSheetTest, ASheetWithoutPagesShowsNothingAndLeavesTheRecords) {
  // Open is not used here, so the test loads the resources itself. DoModal can run on the test's
  // own thread because it returns at once when there are no pages.
  center::testing::CenterResources resources;
  AIO_ADV_SCAN_SETTINGS scan = scanRecord();
  AIO_ADV_PRINT_SETTINGS print = printRecord();
  const AIO_ADV_SCAN_SETTINGS scanBefore = scan;
  const AIO_ADV_PRINT_SETTINGS printBefore = print;
  PagelessSheet failing(&scan, &print);
  EXPECT_EQ(failing.DoModal(), 3);
  // With neither record there is no page to build, which ends in the same answer, 3, as a failed
  // build.
  CAdvPropSheet empty(nullptr, nullptr);
  EXPECT_EQ(empty.DoModal(), 3);
  EXPECT_TRUE(sameBytes(&scan, &scanBefore, sizeof scan));
  EXPECT_TRUE(sameBytes(&print, &printBefore, sizeof print));
}

// An answer of 2 does not mean that the record is untouched: OK resets this flag from 1 to 0 even
// when nothing else changed, while Cancel leaves it at 1.
TEST_F(AdvSheetTest, AnUnchangedOkStillRefreshesTheApplicationListFlag) {
  AIO_ADV_SCAN_SETTINGS scan = scanRecord();
  scan.bAppListChanged = 1;
  ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr);
  EXPECT_EQ(Press(IDOK), 2);
  EXPECT_EQ(scan.bAppListChanged, 0);
  scan.bAppListChanged = 1;
  ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr);
  EXPECT_EQ(Press(IDCANCEL), 2);
  EXPECT_EQ(scan.bAppListChanged, 1);
}

// Each kind of sheet has its whole button row inside its client area.
TEST_F(AdvSheetTest, EverySheetShowsItsButtonsWhole) {
  const struct {
    bool scan, print;
    const char* title;
  } cases[] = {{true, true, kCopyTitle}, {true, false, kScanTitle}, {false, true, kPrintTitle}};
  for (const auto& c : cases) {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord();
    AIO_ADV_PRINT_SETTINGS print = printRecord();
    ASSERT_NE(Open(c.scan ? &scan : nullptr, c.print ? &print : nullptr, c.title), nullptr);
    RECT client{};
    ASSERT_TRUE(GetClientRect(sheet, &client));
    for (const int id : {IDOK, IDCANCEL, IDHELP}) {
      RECT button{};
      ASSERT_TRUE(GetWindowRect(ui.child(sheet, id), &button));
      // GetWindowRect gives screen coordinates, while the client rectangle starts at 0, 0. Passing
      // a count of 2 converts both corners of the button's rectangle.
      MapWindowPoints(nullptr, sheet, reinterpret_cast<LPPOINT>(&button), 2);
      EXPECT_TRUE(button.left >= client.left && button.top >= client.top && button.right <= client.right &&
                  button.bottom <= client.bottom)
          << c.title << ": button " << id;
    }
    EXPECT_EQ(Press(IDCANCEL), 2);
  }
}

TEST_F(AdvSheetTest, TheScanPageTellsTheSheetOnceOfEachRealColourChange) {
  // The record starts as black and white, so the first selection of colour is a real change.
  AIO_ADV_SCAN_SETTINGS scan = scanRecord();
  scan.nColorIntent = AIO_COLOR_BLACK_WHITE;
  ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr);
  ASSERT_TRUE(ui.select(Item(CAdvScanPage::kColourList), 0));
  ASSERT_TRUE(ui.select(Item(CAdvScanPage::kColourList), 0));
  ASSERT_TRUE(ui.select(Item(CAdvScanPage::kColourList), 1));
  // The sheet's thread fills the list, so it is read after the sheet has closed.
  Press(IDCANCEL);
  std::vector<std::pair<UINT, WPARAM>> intents;
  for (const auto& notice : notices)
    if (notice.first == 1539) intents.push_back(notice);
  // The notice carries the new intent: 2 for colour, then 1 for grey. Selecting colour a second
  // time adds nothing, and opening the sheet sends no 1539 either.
  EXPECT_EQ(intents, (std::vector<std::pair<UINT, WPARAM>>{{1539, 2}, {1539, 1}}));
}

TEST_F(AdvSheetTest, EditAppOpensTheApplicationEditorOverTheSheet) {
  AIO_ADV_SCAN_SETTINGS scan = scanRecord();
  ASSERT_NE(Open(&scan, nullptr, kScanTitle), nullptr);
  ASSERT_TRUE(ui.click(Item(CAdvScanPage::kEditApp)));
  HWND editor = ui.waitFor(Query::ofText("Applications"));
  ASSERT_NE(editor, nullptr);
  // Escape leaves the list unchanged.
  ASSERT_TRUE(ui.pressKey(ui.child(editor, 2044), VK_ESCAPE));
  // The sheet is used again once the editor has gone, and OK must then find nothing changed.
  ASSERT_TRUE(ui.waitUntilGone(editor));
  EXPECT_TRUE(ui.isVisible(sheet));
  EXPECT_EQ(Press(IDOK), 2);
  EXPECT_EQ(scan.bAppListChanged, 0);
}

}  // namespace
