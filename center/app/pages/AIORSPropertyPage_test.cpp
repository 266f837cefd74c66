// The right-side page base as the main dialog and the sheet drive it: the
// defaults of a page of kind 4, the panels that answer the other kinds, the
// print-kiosk switch, the working DEVMODE by locale, the advanced settings
// record that stays in force until a sheet accepts another, and the frame
// a page paints.
#include "center/app/pages/AIORSPropertyPage.h"

#include "center/app/pages/MainRightSidePage.h"
#include "center/app/pages/testing/PageHost.h"
#include "center/app/panels/testing/WindowOnThread.h"
#include "center/app/settings/AdvPrintSettings.h"
#include "center/app/shell/DevModeHolder.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/util/CMemDC.h"
#include "platform/user/testing/WindowThread.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using center::pages::testing::PageHost;
using center::pages::testing::Sent;
using center::pages::testing::SheetDouble;
using platform::user::testing::galleryPicture;

// Repeats the frame colour that the page keeps private to its source file; the pixel checks fail
// if just one of the two changes.
constexpr COLORREF kFrame = 0xB67A62;

// A task page of the tests: its template is the main right side page's
// (no controls of the base), its advanced sheet answers from the test.
class TaskPage : public AIORSPropertyPage {
 public:
  // Nothing binds the base's buttons, link or bitmaps here, so this page also shows how the base
  // behaves when those controls are missing.
  TaskPage() : AIORSPropertyPage(MainRightSidePage::kTemplate) {}
  int printNowCalls = 0;
  // Used in order, one per run of the sheet; a list that is not empty must hold an answer for
  // every run. With an empty list each run answers 2, as if cancelled.
  std::vector<int> sheetAnswers;
  // Plays the user's changes in the sheet, applied whatever the answer will be.
  std::function<void(AIO_ADV_PRINT_SETTINGS&)> sheetEdits;
  int sheetRuns = 0;
  AIO_ADV_PRINT_SETTINGS lastShown{};
  void OnPrintNow() override { ++printNowCalls; }

 protected:
  int RunAdvancedSheet(AIO_ADV_PRINT_SETTINGS* record) override {
    // Copied before the edits, so lastShown holds what OnAdvancedSettings handed to the sheet and
    // not what the sheet made of it.
    lastShown = *record;
    if (sheetEdits) sheetEdits(*record);
    const int answer = sheetAnswers.empty() ? 2 : sheetAnswers[static_cast<size_t>(sheetRuns)];
    ++sheetRuns;
    return answer;
  }
  DECLARE_MESSAGE_MAP()
};

// The action button 1011 is missing here because the base's map already handles it.
BEGIN_MESSAGE_MAP(TaskPage, AIORSPropertyPage)
  ON_COMMAND(1010, OnBack)
  ON_COMMAND(2016, OnPreviewLink)
END_MESSAGE_MAP()

// A printer DEVMODE block of `size` bytes as loading the printer left it.
void setPrinterDevMode(size_t size, SHORT paper, DWORD media, SHORT quality) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  // The filler marks bytes outside the structure, so a test can tell copied driver data from
  // zeroed memory.
  std::memset(bytes, 0x5A, size);
  DEVMODEA full{};
  std::strcpy(reinterpret_cast<char*>(full.dmDeviceName), "Office Printer");
  // A size of 100 gives dmSize 100 and no driver data; sizeof(DEVMODEA) + 40 gives the full dmSize
  // and dmDriverExtra 40.
  full.dmSize = static_cast<WORD>(size < sizeof full ? size : sizeof full);
  full.dmDriverExtra = static_cast<WORD>(size > sizeof full ? size - sizeof full : 0);
  full.dmPaperSize = paper;
  full.dmMediaType = media;
  full.dmPrintQuality = quality;
  // A short block receives just the front of the structure: 64 bytes still include the paper size,
  // but not the media type.
  std::memcpy(bytes, &full, size < sizeof full ? size : sizeof full);
  GlobalUnlock(block);
  // The block goes to the holder unlocked, and nothing here frees it.
  GetDevModeHolder().SetPrinterDevMode(block);
}

class PageBaseTest : public PageHost {
 protected:
  void SetUp() override {
    // The host's set-up comes first so that its main page has index 0, where the settings queries
    // look; the two task pages follow it.
    PageHost::SetUp();
    sheet.AddPage(&task);
    sheet.AddPage(&other);
  }
  void TearDown() override {
    PageHost::TearDown();
    // The holder is shared by the tests, so the printer's block is taken out again before the next
    // one starts.
    GetDevModeHolder().SetPrinterDevMode(nullptr);
  }
  TaskPage task;
  TaskPage other;
};

TEST_F(PageBaseTest, AFreshPageIsOfKindFourWithoutRecordAndReportsTheDefaultScanSettings) {
  EXPECT_EQ(task.m_nPageKind, 4);
  EXPECT_EQ(task.m_pPrintSettings, nullptr);
  EXPECT_FALSE(task.m_bAdvancedInForce);
  EXPECT_FALSE(task.m_bKioskPage);
  CreateSheet();
  // Activating the page creates its window; without one GetRightSideSheet returns null and no
  // defaults would be written.
  ASSERT_TRUE(sheet.SetActivePage(&task));
  // No default equals -7, so a value that was not written shows up at once. The area starts with
  // distinct numbers for the same reason.
  int intent = -7, colour = -7, brightness = -7, level = -7, resolution = -7;
  AIO_SCAN_AREA area{1, 2, 3, 4, 5};
  task.GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
  // Plain numbers rather than the enumerators, so a changed enumerator value fails here too.
  EXPECT_EQ(intent, 3);
  EXPECT_EQ(colour, 2);
  EXPECT_EQ(brightness, 0);
  EXPECT_EQ(level, 128);
  EXPECT_EQ(resolution, 150);
  EXPECT_EQ(area.left, -1);
  EXPECT_EQ(area.top, -1);
  EXPECT_EQ(area.width, -1);
  EXPECT_EQ(area.height, -1);
  EXPECT_EQ(area.memoryHint, 0u);
}

TEST_F(PageBaseTest, KindsOneAndTwoAskThePanelsOfPageZero) {
  CreateSheet();
  // A black-and-white photo on the scan panel: grey, 200 dots per inch, the photo found on the glass.
  mainPage.GetScanPanel().SendMessage(WM_COMMAND, MAKEWPARAM(2156, BN_CLICKED), 0);
  // A colour document on the copy panel at its best quality, a little darker:
  // 300 dots per inch, the whole page of the locale's paper.
  CopyToControlDlg& copy = *mainPage.GetCopyPanel();
  copy.m_contentType.SetCurSel(0);
  // SetCurSel does not notify the parent, so the selection change has to be sent by hand.
  copy.SendMessage(WM_COMMAND, MAKEWPARAM(CopyToControlDlg::kContentType, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(copy.m_contentType.m_hWnd));
  copy.SendMessage(WM_COMMAND, MAKEWPARAM(CopyToControlDlg::kQuality3, BN_CLICKED), 0);
  copy.m_brightness.SetPos(5);
  // The main page is hidden by this but keeps its window and panels, which is why the task page
  // can still read them.
  ASSERT_TRUE(sheet.SetActivePage(&task));

  const struct {
    int kind;
    int intent, colour, brightness, level, resolution;
    float left;
  } cases[] = {
      {1, -7, 1, 0, 128, 200, -1},    // the scan panel: the intent stays the caller's
      {2, 4, 2, -330, 0, 300, 0},     // the copy panel: all six
  };
  for (const auto& c : cases) {
    // The kind is read on each query, so changing the member is enough and the page need not be
    // activated again.
    task.m_nPageKind = c.kind;
    int intent = -7, colour = -7, brightness = -7, level = -7, resolution = -7;
    AIO_SCAN_AREA area{};
    task.GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
    EXPECT_EQ(intent, c.intent) << c.kind;
    EXPECT_EQ(colour, c.colour) << c.kind;
    EXPECT_EQ(brightness, c.brightness) << c.kind;
    EXPECT_EQ(level, c.level) << c.kind;
    EXPECT_EQ(resolution, c.resolution) << c.kind;
    EXPECT_EQ(area.left, c.left) << c.kind;
  }
}

TEST_F(PageBaseTest, OutsideARightSideSheetTheQueriesLeaveTheCallersValuesAndBackDoesNothing) {
  // A plain CPropertySheet does not implement AIORSSheetLink, so GetRightSideSheet returns null
  // even though the page has a window and a parent sheet.
  CPropertySheet plain("Plain");
  TaskPage alone;
  plain.AddPage(&alone);
  ASSERT_TRUE(plain.Create(&main, WS_CHILD | WS_VISIBLE));
  int intent = -7, colour = -7, brightness = -7, level = -7, resolution = -7;
  AIO_SCAN_AREA area{1, 2, 3, 4, 5};
  alone.GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
  AIO_PRINT_LAYOUT out{};
  out.percentage = 77;
  // The null DEVMODE pointer is not reached, as the query returns before it looks for a panel.
  alone.GetPrintSettings(&colour, &brightness, &area, &out, nullptr);
  EXPECT_EQ(intent, -7);
  EXPECT_EQ(colour, -7);
  EXPECT_EQ(resolution, -7);
  EXPECT_EQ(area.left, 1);
  EXPECT_EQ(out.percentage, 77);
  alone.SendMessage(WM_COMMAND, MAKEWPARAM(1010, BN_CLICKED), 0);
  EXPECT_EQ(sheet.goBackCalls, 0);
  // Destroyed while the page object still exists: the page is declared after the sheet, so its
  // destructor would run first.
  plain.DestroyWindow();
}

TEST_F(PageBaseTest, PrintSettingsComeFromPageOnesCopyPanelInTheFileViewElsePageZeros) {
  // Page 1 (the test's second page) has no copy panel; a main page there has.
  SheetDouble files;
  // Both are main pages, so each of the indexes 0 and 1 has a copy panel and a wrong choice would
  // show in the values.
  MainRightSidePage scanView, fileView;
  TaskPage asking;
  files.AddPage(&scanView);
  files.AddPage(&fileView);
  files.AddPage(&asking);
  ASSERT_TRUE(files.Create(&main, WS_CHILD | WS_VISIBLE));
  // A sheet makes a page's window when the page is first shown, so the file view's panel has
  // controls to fill only after this.
  ASSERT_TRUE(files.SetActivePage(&fileView));
  ASSERT_TRUE(files.SetActivePage(&asking));
  // Black and white at 150 percent in the scan view, grey at 50 in the file view.
  for (auto [page, row, zoom] : {std::tuple{&scanView, 2, "150"}, std::tuple{&fileView, 3, "50"}}) {
    CopyToControlDlg& copy = *page->GetCopyPanel();
    copy.m_contentType.SetCurSel(row);
    copy.m_zoom.SetWindowText(zoom);
  }
  // The main window double gives this value as its answer about the file view, and the query asks
  // anew on each call. Row 2 at 150 percent must come back as colour 0, row 3 at 50 percent as
  // colour 1.
  for (LRESULT view : {0, 1}) {
    main.fileView = view;
    int colour = -7, brightness = -7;
    AIO_SCAN_AREA area{};
    AIO_PRINT_LAYOUT out{};
    asking.GetPrintSettings(&colour, &brightness, &area, &out, nullptr);
    EXPECT_EQ(colour, view ? 1 : 0);
    EXPECT_EQ(out.percentage, view ? 50 : 150);
  }
  files.DestroyWindow();
}

// Entering and leaving a page in the file view, per kiosk page and edition.
TEST_F(PageBaseTest, ThePrintKioskSwitchFollowsItsTableOnlyInTheFileView) {
  // In the second row a kiosk page meets an edition without the kiosk: entering sends message 1533
  // with 1, leaving sends it with 0. The third row is the reverse, and equal flags or the scan
  // view send nothing.
  const struct {
    BOOL kioskPage;
    bool kioskEdition;
    LRESULT fileView;
    std::vector<Sent> entering, leaving;
  } cases[] = {
      {TRUE, true, 1, {}, {}},
      {TRUE, false, 1, {{1533, 1, 0}}, {{1533, 0, 0}}},
      {FALSE, true, 1, {{1533, 0, 0}}, {{1533, 1, 0}}},
      {FALSE, false, 1, {}, {}},
      {TRUE, false, 0, {}, {}},
      {FALSE, true, 0, {}, {}},
  };
  CreateSheet();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kioskPage) + " " + std::to_string(c.kioskEdition) + " " + std::to_string(c.fileView));
    // Supplies the edition's setting for one round of the loop; the page compares it with "\x01",
    // so "\x02" stands for no kiosk.
    ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::text("IDO_AIO_PRINTKIOSK_SUPPORT",
                                                                          c.kioskEdition ? "\x01" : "\x02")});
    task.m_bKioskPage = c.kioskPage;
    // The page turned from and to says nothing itself.
    other.m_bKioskPage = c.kioskEdition;
    main.fileView = c.fileView;
    // Starts each round from the silent page. What was sent on the way there is cleared, so the
    // next list holds just the messages of entering the page under test.
    ASSERT_TRUE(sheet.SetActivePage(&other));
    main.sent.clear();
    ASSERT_TRUE(sheet.SetActivePage(&task));
    EXPECT_EQ(main.of(1533), c.entering);
    main.sent.clear();
    ASSERT_TRUE(sheet.SetActivePage(&other));
    EXPECT_EQ(main.of(1533), c.leaving);
  }
}

TEST_F(PageBaseTest, FromAKioskPageToAnotherOnAnEditionWithoutTheKioskOnlyTheLeavingSwitchesOff) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::text("IDO_AIO_PRINTKIOSK_SUPPORT", "\x02")});
  task.m_bKioskPage = TRUE;
  CreateSheet();
  ASSERT_TRUE(sheet.SetActivePage(&task));
  main.fileView = 1;
  main.sent.clear();
  // The kiosk page leaves and sends 0. The other page's flag equals the edition's, so its entering
  // returns early and adds no second message.
  ASSERT_TRUE(sheet.SetActivePage(&other));
  EXPECT_EQ(main.of(1533), (std::vector<Sent>{{1533, 0, 0}}));
}

TEST_F(PageBaseTest, TheDefaultPaperIsLetterOrA4ByTheLocaleAndOtherwiseThePrinters) {
  // Paper 5 is neither of the two defaults, so the last row can tell the printer's own paper from
  // a locale's.
  setPrinterDevMode(sizeof(DEVMODEA), 5, 1, -3);
  const struct {
    const char* locale;
    BOOL defaultPaper;
    SHORT paper;
  } cases[] = {{"00000409", TRUE, 1}, {"00000809", TRUE, 9}, {"00000411", TRUE, 9}, {"00000409", FALSE, 5}};
  for (const auto& c : cases) {
    ASSERT_TRUE(center::panels::testing::setUserLocale(c.locale));
    // The copy is renewed from the printer's each time, so the 9 of the round before does not
    // survive into the row that expects 5.
    DEVMODEA* devmode = task.GetDevMode(c.defaultPaper);
    ASSERT_NE(devmode, nullptr);
    EXPECT_EQ(devmode->dmPaperSize, c.paper) << c.locale << " " << c.defaultPaper;
    EXPECT_STREQ(reinterpret_cast<const char*>(devmode->dmDeviceName), "Office Printer");
  }
}

TEST_F(PageBaseTest, AcceptedAdvancedSettingsGiveTheWorkingDevModeTheirPaperMediaAndQuality) {
  ASSERT_TRUE(center::panels::testing::setUserLocale("00000409"));
  setPrinterDevMode(sizeof(DEVMODEA), 1, 1, -3);
  task.sheetAnswers = {1};
  // All three values differ from the printer's 1, 1 and -3, so each one found in the working copy
  // must have come from the accepted record.
  task.sheetEdits = [](AIO_ADV_PRINT_SETTINGS& record) {
    record.devMode.dmPaperSize = 11;
    record.devMode.dmMediaType = 3;
    record.devMode.dmPrintQuality = -4;
  };
  EXPECT_EQ(task.OnAdvancedSettings(3, 0), 1);
  EXPECT_EQ(task.lastShown.nPaperPageMode, 3);
  // With TRUE the United States locale first sets Letter (1), and the accepted 11 must still
  // replace it.
  for (BOOL defaultPaper : {FALSE, TRUE}) {
    DEVMODEA* devmode = task.GetDevMode(defaultPaper);
    ASSERT_NE(devmode, nullptr);
    EXPECT_EQ(devmode->dmPaperSize, 11);
    EXPECT_EQ(devmode->dmMediaType, 3u);
    EXPECT_EQ(devmode->dmPrintQuality, -4);
  }
}

// The earlier acceptance stays in force through a cancelled or failed
// sheet; the sheet never edits the record in force.
TEST_F(PageBaseTest, ASheetThatDoesNotAcceptLeavesTheAcceptedRecordInForce) {
  setPrinterDevMode(sizeof(DEVMODEA), 1, 1, -3);
  // Accepted, cancelled and not built, one after another on the same page.
  task.sheetAnswers = {1, 2, 3};
  SHORT nextPaper = 11;
  // The runs write 11, 12 and 13. Had a later sheet edited the record in force, its paper would no
  // longer be 11.
  task.sheetEdits = [&](AIO_ADV_PRINT_SETTINGS& record) { record.devMode.dmPaperSize = nextPaper++; };
  ASSERT_EQ(task.OnAdvancedSettings(2, 0), 1);
  for (int answer : {2, 3}) {
    // The argument 9 goes into the new record and the working copy, but the record is dropped and
    // GetDevMode makes the copy anew, so 11 returns.
    EXPECT_EQ(task.OnAdvancedSettings(2, 9), answer);
    ASSERT_NE(task.m_pPrintSettings, nullptr);
    EXPECT_TRUE(task.m_bAdvancedInForce);
    EXPECT_EQ(task.m_pPrintSettings->devMode.dmPaperSize, 11);
    EXPECT_EQ(task.GetDevMode(FALSE)->dmPaperSize, 11);
  }
  EXPECT_EQ(task.sheetRuns, 3);
}

TEST_F(PageBaseTest, WithoutAnAcceptanceASheetLeavesNoRecord) {
  setPrinterDevMode(sizeof(DEVMODEA), 1, 1, -3);
  task.sheetAnswers = {2, 3};
  for (int answer : {2, 3}) {
    EXPECT_EQ(task.OnAdvancedSettings(4, 0), answer);
    // The sheet's own record is dropped on return, and with nothing accepted before, the page is
    // left without one.
    EXPECT_EQ(task.m_pPrintSettings, nullptr);
    EXPECT_FALSE(task.m_bAdvancedInForce);
  }
}

// Sizes above and below the structure check the copy into the fixed-size record: driver data past
// its end is left out, and a short block is filled up with zeros.
TEST_F(PageBaseTest, TheSheetGetsThePrinterDevModeWithThePagesPaperAndOnlyTheBytesASmallerBlockHas) {
  const struct {
    size_t size;
    SHORT paperArgument;
    SHORT paperShown;
  } cases[] = {{sizeof(DEVMODEA), 0, 5}, {sizeof(DEVMODEA) + 40, 13, 13}, {100, 0, 5}, {64, 9, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    setPrinterDevMode(c.size, 5, 262, -2);
    // No answers are set, so the sheet reports 2; the check uses lastShown, which is recorded
    // whatever the answer.
    ASSERT_EQ(task.OnAdvancedSettings(2, c.paperArgument), 2);
    const AIO_ADV_PRINT_SETTINGS& shown = task.lastShown;
    EXPECT_EQ(shown.nPaperPageMode, 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(shown.devMode.dmDeviceName), "Office Printer");
    // The record states its own size, not the block's: a block of 100 bytes that says dmSize 100
    // still arrives as a full structure.
    EXPECT_EQ(shown.devMode.dmSize, sizeof(DEVMODEA));
    EXPECT_EQ(shown.devMode.dmDriverExtra, 0);
    EXPECT_EQ(shown.devMode.dmPaperSize, c.paperShown);
    // A block shorter than the record gives nothing past its end.
    const auto* bytes = reinterpret_cast<const BYTE*>(&shown.devMode);
    // Runs for the short blocks alone; for the two larger sizes it starts at or past the end and
    // checks nothing.
    for (size_t i = c.size; i < sizeof(DEVMODEA); ++i) ASSERT_EQ(bytes[i], 0) << i;
    // The media type lies beyond the first 100 bytes, so the blocks of 100 and 64 bytes give 0
    // instead of 262.
    EXPECT_EQ(shown.devMode.dmMediaType, c.size >= sizeof(DEVMODEA) ? 262u : 0u);
    // The paper the page chose is the working copy's too.
    EXPECT_EQ(GetDevModeHolder().GetDevMode(FALSE)->dmPaperSize, c.paperShown);
  }
}

TEST_F(PageBaseTest, WithoutAPrinterDevModeThereIsNoWorkingCopyAndNoSheet) {
  GetDevModeHolder().SetPrinterDevMode(nullptr);
  EXPECT_EQ(task.GetDevMode(TRUE), nullptr);
  EXPECT_EQ(task.OnAdvancedSettings(2, 9), 2);
  // A cancelled sheet answers 2 as well, so the run count is what proves that no sheet was opened.
  EXPECT_EQ(task.sheetRuns, 0);
  EXPECT_EQ(task.m_pPrintSettings, nullptr);
}

TEST_F(PageBaseTest, HelpOpensThePagesTopicFromItsFunctionAndTheHelpKey) {
  CreateSheet();
  ASSERT_TRUE(sheet.SetActivePage(&task));
  task.m_nHelpId = 17;
  task.ShowPageHelp();
  HELPINFO info{};
  info.cbSize = sizeof info;
  task.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  // Exactly two entries: the direct call and the help key open the topic once each, and the base
  // class's handling of the key adds none.
  EXPECT_EQ(center::pages::testing::helpTopicsOpened(), (std::vector<std::string>{"17", "17"}));
}

TEST_F(PageBaseTest, BackAsksTheSheetAndTheActionButtonRunsTheAction) {
  CreateSheet();
  ASSERT_TRUE(sheet.SetActivePage(&task));
  task.SendMessage(WM_COMMAND, MAKEWPARAM(1010, BN_CLICKED), 0);
  EXPECT_EQ(sheet.goBackCalls, 1);
  // Goes through the base's map to OnActionButton, which calls the virtual OnPrintNow that this
  // page counts.
  task.SendMessage(WM_COMMAND, MAKEWPARAM(1011, BN_CLICKED), 0);
  EXPECT_EQ(task.printNowCalls, 1);
}

// A page that binds the buttons, the link and the header bitmap.
class DecoratedPage : public TaskPage {
 public:
  BOOL OnInitDialog() override {
    // The controls must exist before the base's OnInitDialog runs, since it sets up just those
    // that already have a window. The buttons need the ids 1010 and 1011, by which OnDrawItem
    // tells them apart.
    makeControl(m_backButton, "Button", 1010, CRect(10, 300, 94, 322), BS_OWNERDRAW, "Back");
    makeControl(m_actionButton, "Button", 1011, CRect(150, 300, 234, 322), BS_OWNERDRAW, "Copy");
    // Style bit 0x2000 makes the base centre the link's text vertically, which a test below
    // checks.
    makeControl(m_previewLink, "Button", 2016, CRect(10, 40, 120, 56), BS_OWNERDRAW | 0x2000, "Preview");
    // The pictures' statics only give their places: hidden, they never
    // paint over what the page draws.
    makeControl(m_headerBitmap, "Static", 2000, CRect(0, 0, 258, 26), SS_LEFT, "");
    // The header's height of 26 is where the page frame has to start; hiding the window leaves its
    // rectangle readable.
    makeControl(m_secondBitmap, "Static", 2001, CRect(190, 60, 238, 100), SS_LEFT, "");
    m_headerBitmap.ShowWindow(SW_HIDE);
    m_secondBitmap.ShowWindow(SW_HIDE);
    return TaskPage::OnInitDialog();
  }

 protected:
  // As the task pages paint: white, then what the base draws.
  afx_msg BOOL OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    CMemDC memory(dc, client);
    memory.FillSolidRect(&client, RGB(255, 255, 255));
    DrawPageFrame(&memory);
    // TRUE reports the background as erased, so the default erasing does not paint over the frame.
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()

 private:
  void makeControl(CWnd& control, const char* kind, int id, CRect place, DWORD style, const char* text) {
    // For a child window the menu argument carries the control's id, hence the cast through
    // INT_PTR.
    HWND window = ::CreateWindowExA(0, kind, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                    place.Width(), place.Height(), m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    // Sets the member's m_hWnd, which is what the base looks at to decide whether a control is
    // bound.
    control.SubclassWindow(window);
  }
};

BEGIN_MESSAGE_MAP(DecoratedPage, TaskPage)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST_F(PageBaseTest, BoundControlsAreInitialisedEnabledAndDisabledAndTheLinkAsksForAPreview) {
  DecoratedPage decorated;
  sheet.AddPage(&decorated);
  CreateSheet();
  ASSERT_TRUE(sheet.SetActivePage(&decorated));
  EXPECT_EQ(decorated.m_previewLink.GetTextFormat() & DT_VCENTER, static_cast<UINT>(DT_VCENTER));
  EXPECT_TRUE(decorated.m_toolTip.m_hWnd != nullptr);

  decorated.DisableButton(&decorated.m_actionButton);
  EXPECT_TRUE(decorated.m_actionButton.GetStyle() & WS_DISABLED);
  // Disabling twice must not turn the style bit back; the second call finds the state already
  // right and returns.
  decorated.DisableButton(&decorated.m_actionButton);
  EXPECT_TRUE(decorated.m_actionButton.GetStyle() & WS_DISABLED);
  decorated.EnableButton(&decorated.m_actionButton);
  EXPECT_FALSE(decorated.m_actionButton.GetStyle() & WS_DISABLED);
  // A button object without a window and a null pointer must both return before any style is read.
  CGUIButton windowless;
  decorated.DisableButton(&windowless);
  decorated.DisableButton(nullptr);

  // Tells the main window double which link to look at when the preview command arrives, so it can
  // note whether the link was enabled at that moment.
  main.previewLink = decorated.m_previewLink.m_hWnd;
  decorated.OnPreviewLink();
  EXPECT_EQ(main.linkEnabledAtPreview, std::vector<bool>{false});
  EXPECT_TRUE(decorated.m_previewLink.IsWindowEnabled());
  TaskPage plain;
  plain.OnPreviewLink();  // no link: nothing asked
  // Still the one command of the decorated page; the page without a link returned before asking.
  EXPECT_EQ(main.of(WM_COMMAND).size(), 1u);
}

// The frame on a white page: lines down the left, along the bottom and up
// the right, starting below the header bitmap (at the top without one).
TEST_F(PageBaseTest, ThePageFrameStartsBelowTheHeaderBitmapOrAtTheTopEdge) {
  DecoratedPage decorated;
  sheet.AddPage(&decorated);
  CreateSheet();
  // Each page is activated once because its window, which DrawPageFrame measures, is made on first
  // showing.
  ASSERT_TRUE(sheet.SetActivePage(&task));
  ASSERT_TRUE(sheet.SetActivePage(&decorated));
  for (AIORSPropertyPage* page : {static_cast<AIORSPropertyPage*>(&task), static_cast<AIORSPropertyPage*>(&decorated)}) {
    const int header = page == &task ? 0 : 26;
    CRect client;
    page->GetClientRect(&client);
    CClientDC screen(page);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and would
    // give no frame colour back.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    page->DrawPageFrame(&dc);
    // Last column and row inside the page: in a page 258 wide the right line runs at x = 257.
    const int right = client.right - 1, bottom = client.bottom - 1;
    EXPECT_EQ(dc.GetPixel(0, header), kFrame) << header;
    EXPECT_EQ(dc.GetPixel(0, bottom / 2), kFrame);
    EXPECT_EQ(dc.GetPixel(right / 2, bottom), kFrame);
    // The topmost pixel of the right line. It is drawn because the line aims one pixel higher and
    // LineTo leaves out its end point.
    EXPECT_EQ(dc.GetPixel(right, header), kFrame);
    EXPECT_EQ(dc.GetPixel(right, bottom / 2), kFrame);
    if (header == 0) EXPECT_EQ(dc.GetPixel(right / 2, 0), RGB(255, 255, 255));  // no line across the top
    // The bitmap is declared after the DC and destroyed first, so it must no longer be selected by
    // then.
    dc.SelectObject(previous);
  }
}

// Controls on the page's white: a control of style bit 0x800 writes in the
// shadow colour, a list box in black.
TEST_F(PageBaseTest, ControlsGetTheWhiteBrushAndTheirTextColour) {
  CreateSheet();
  ASSERT_TRUE(sheet.SetActivePage(&task));
  // The last row has neither the style bit nor a list box, so the colour put into the DC
  // beforehand must still be there.
  const struct {
    UINT message;
    DWORD style;
    COLORREF text;
  } cases[] = {{WM_CTLCOLORSTATIC, SS_LEFT | 0x800, ::GetSysColor(COLOR_BTNSHADOW)},
               {WM_CTLCOLORLISTBOX, LBS_NOTIFY, RGB(0, 0, 0)},
               {WM_CTLCOLORSTATIC, SS_LEFT, RGB(1, 2, 3)}};
  for (const auto& c : cases) {
    HWND control = ::CreateWindowExA(0, c.message == WM_CTLCOLORLISTBOX ? "ListBox" : "Static", "", WS_CHILD | c.style,
                                     0, 0, 20, 20, task.m_hWnd, nullptr, nullptr, nullptr);
    HDC dc = ::GetDC(control);
    ::SetTextColor(dc, RGB(1, 2, 3));
    // Sends the message a control sends its parent before painting; the answer is the brush for
    // its background.
    const LRESULT brush = task.SendMessage(c.message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), ::GetStockObject(WHITE_BRUSH)) << c.style;
    EXPECT_EQ(::GetTextColor(dc), c.text) << c.style;
    ::ReleaseDC(control, dc);
    ::DestroyWindow(control);
  }
}

// A person at the page: the main window, the sheet and a page with both
// buttons and the preview link on a thread of their own.
TEST(PageBaseByHandTest, ClickingBackTheActionAndThePreviewLinkDoesWhatEachSays) {
  center::testing::CenterResources resources;
  ASSERT_NE(resources.module(), nullptr);
  center::pages::testing::MainWindowDouble main;
  SheetDouble sheet;
  MainRightSidePage mainPage;
  DecoratedPage page;
  // AfxGetMainWnd finds the main window through the current thread's CWinThread, so this object is
  // created on the window thread and pointed at the double.
  std::unique_ptr<CWinThread> program;
  platform::user::testing::WindowThread thread([&] {
    program = std::make_unique<CWinThread>();
    main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 440), nullptr, 0);
    program->m_pMainWnd = &main;
    sheet.AddPage(&mainPage);
    sheet.AddPage(&page);
    // Created on the same thread as the main window, because a window's messages are handled by
    // the thread that made it.
    sheet.Create(&main, WS_CHILD | WS_VISIBLE);
    sheet.GetTabControl()->ShowWindow(SW_HIDE);
    sheet.SetActivePage(&page);
    main.previewLink = page.m_previewLink.m_hWnd;
  });
  // Counters and controls are touched through this, on the thread that changes them, so the test
  // thread never reads them in the middle of a click. A failed ASSERT leaves the lambda alone, not
  // the test.
  auto onThread = [&](const std::function<void()>& work) {
    ASSERT_TRUE(platform::user::runOnWindowThread(main.m_hWnd, work, 30000));
  };
  ASSERT_TRUE(page.m_hWnd != nullptr);
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-task-page-base"), std::vector<std::string>{});
  platform::user::testing::UiDriver ui;
  ASSERT_TRUE(ui.click(page.m_backButton.m_hWnd));
  ASSERT_TRUE(ui.click(page.m_actionButton.m_hWnd));
  int goBack = 0, printNow = 0;
  onThread([&] {
    goBack = sheet.goBackCalls;
    printNow = page.printNowCalls;
    // Disabled after the counts are taken, in the same piece of work, ready for the click that
    // must have no effect.
    page.DisableButton(&page.m_actionButton);
  });
  EXPECT_EQ(goBack, 1);
  EXPECT_EQ(printNow, 1);
  // A disabled action button takes no click.
  ui.click(page.m_actionButton.m_hWnd);
  onThread([&] { printNow = page.printNowCalls; });
  // The count still shows the first click alone, so the changed style bit is enough to keep the
  // mouse out.
  EXPECT_EQ(printNow, 1);

  ASSERT_TRUE(ui.clickAt(page.m_previewLink.m_hWnd, POINT{5, 8}));  // on its picture
  std::vector<bool> enabledAtPreview;
  onThread([&] { enabledAtPreview = main.linkEnabledAtPreview; });
  EXPECT_EQ(enabledAtPreview, std::vector<bool>{false});
  EXPECT_TRUE(ui.isEnabled(page.m_previewLink.m_hWnd));
  // Windows lets a window be destroyed only by its own thread. The sheet goes before its parent,
  // and the CWinThread last, as it points to the main window.
  onThread([&] {
    sheet.DestroyWindow();
    main.DestroyWindow();
    program.reset();
  });
}

}  // namespace
