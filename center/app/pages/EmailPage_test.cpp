// The e-mail page in a right-side sheet, as a person uses it: the intent's
// picture and quality, the scan settings it reports, the time estimate of
// both views (and the scaled one of the file view), and the task each press
// builds with what follows its result. The tasks answer from a script and
// record what they were handed; the end-to-end tests run the real ones.
#include "center/app/pages/EmailPage.h"

#include "center/app/pages/testing/SendPageTest.h"
#include "center/app/panels/testing/WindowOnThread.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/CenterResources.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace email_page_test {
namespace {

using center::pages::testing::PageSent;
using center::pages::testing::ScriptedPage;
using center::pages::testing::SendPageWindow;
using center::pages::testing::SendTaskCall;
using center::pages::testing::SendTaskScript;
using platform::user::testing::galleryPicture;
using platform::user::testing::MeantFlat;
using platform::user::testing::UiDriver;

constexpr int kBack = 1010, kAction = 1011, kOnePage = 1012, kSeveralPages = 1013, kQuality = 1139, kIntent = 2162,
              kScale = 1145, kScanEstimate = 2044, kFileEstimate = 2045, kCountLine = 2138, kFileTitle = 1135,
              kScanHeading = 1138, kPreviewLink = 2016;

const std::vector<MeantFlat> kPreviewLinkFlat{{2016, "the preview link is its text with the links' small arrow"}};

std::string loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text.GetString();
}

// A preview image in the center's settings holder, or none.
void setPreview(bool present) {
  CAIOReturn result;
  if (present) {
    HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, 64);
    std::memset(GlobalLock(image), 0x40, 64);
    GlobalUnlock(image);
    result.SetDIB(image);
  }
  result.SetImageDimensions(8.5f, 11.0f);
  GetDevModeHolder().SetPreviewResult(result);
}

class EmailPageTest : public center::pages::testing::SendPageTest<EmailPage> {
 protected:
  EmailPageTest() : SendPageTest(6) {}
  void SetUp() override {
    SendPageTest::SetUp();
    setPreview(false);
  }
  void TearDown() override {
    SendPageTest::TearDown();
    setPreview(false);
    GetDevModeHolder().SetScanDeviceName("");
  }
  void open(LRESULT fileView = 0) { makePage(fileView); }
  // Shown in the other view, as the main dialog switches them.
  void switchView(LRESULT fileView) {
    page->onPage([&] { page->main().fileView = fileView; });
    page->showAgain();
  }
  bool selectIntent(int intent) {
    const int index = page->read<int>([&] {
      CComboBox& list = page->page().m_intentList;
      for (int i = 0; i < list.GetCount(); ++i)
        if (static_cast<int>(list.GetItemData(i)) == intent) return i;
      return -1;
    });
    return index >= 0 && ui.select(control(kIntent), index);
  }
  void selectFiles(const std::string& paths, int count, int bytes) {
    page->onPage([&] {
      page->main().selectedPaths = paths;
      page->main().sendSize = bytes;
      page->page().OnSelectionCountChanged(count);
    });
  }
};

TEST_F(EmailPageTest, ThePageIsOfTheScanPanelsKindAKioskPageWithHelpTopicFourteen) {
  EmailPage email;
  EXPECT_EQ(email.m_nPageKind, 1);
  EXPECT_EQ(email.m_bKioskPage, 1);
  EXPECT_EQ(email.m_nHelpId, 14);
  EXPECT_EQ(email.m_nSelectedCount, 0);
}

// Each intent brings its picture and its quality; a change tells the main
// window that the settings changed.
TEST_F(EmailPageTest, EachIntentShowsItsPictureAndSelectsItsQuality) {
  open();
  const struct {
    int intent;
    UINT bitmap;
    int quality;
  } cases[] = {{AIO_SCAN_BW_PHOTO, 3926, 0},
               {AIO_SCAN_BW_DOCUMENT, 2057, 3},
               {AIO_SCAN_COLOR_PHOTO, 2073, 0},
               {AIO_SCAN_COLOR_DOCUMENT, 2072, 3}};
  std::size_t changes = page->sentOf(1525).size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.intent);
    ASSERT_TRUE(selectIntent(c.intent));
    EXPECT_EQ(page->read<UINT>([&] { return page->page().m_nIntentBitmap; }), c.bitmap);
    EXPECT_EQ(ui.selection(control(kQuality)), c.quality);
    ASSERT_TRUE(ui.waitUntil([&] { return page->sentOf(1525).size() > changes; }));
    changes = page->sentOf(1525).size();
  }
}

// The quality entries give the task its code and the scan settings their
// resolution; photos leave the area to the preview, documents send the
// whole page of the locale's paper.
TEST_F(EmailPageTest, TheQualityGivesCodeAndResolutionAndDocumentsTheWholePage) {
  open();
  const int codes[] = {5, 7, 8, 9}, dpis[] = {72, 100, 200, 300};
  ASSERT_TRUE(selectIntent(AIO_SCAN_COLOR_PHOTO));
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(ui.select(control(kQuality), index));
    int intent = 0, colour = 0, brightness = 0, level = 0, resolution = 0;
    AIO_SCAN_AREA area{};
    page->onPage([&] { page->page().GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area); });
    EXPECT_EQ(resolution, dpis[index]);
    EXPECT_EQ(intent, AIO_SCAN_COLOR_PHOTO);
    EXPECT_EQ(colour, AIO_COLOR_COLOR);
    EXPECT_EQ(area.left, -1.0f);
    EXPECT_EQ(area.height, -1.0f);
    ASSERT_TRUE(press(kAction));
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().back().quality, codes[index]);
    EXPECT_EQ(calls().back().intent, AIO_SCAN_COLOR_PHOTO);
  }
  const struct {
    const char* locale;
    float width, height;
  } papers[] = {{"00000409", 8.5f, 11.0f}, {"00000407", 8.2677f, 11.6929f}};
  for (const auto& paper : papers) {
    center::panels::testing::setUserLocale(paper.locale);
    for (int intent : {AIO_SCAN_BW_DOCUMENT, AIO_SCAN_COLOR_DOCUMENT}) {
      SCOPED_TRACE(std::string(paper.locale) + " " + std::to_string(intent));
      ASSERT_TRUE(selectIntent(intent));
      int got = 0, colour = 0, brightness = 0, level = 0, resolution = 0;
      AIO_SCAN_AREA area{};
      page->onPage([&] { page->page().GetScanSettings(&got, &colour, &brightness, &level, &resolution, &area); });
      EXPECT_EQ(got, intent);
      EXPECT_EQ(colour, intent == AIO_SCAN_BW_DOCUMENT ? AIO_COLOR_BLACK_WHITE : AIO_COLOR_COLOR);
      EXPECT_EQ(area.left, 0.0f);
      EXPECT_EQ(area.top, 0.0f);
      EXPECT_FLOAT_EQ(area.width, paper.width);
      EXPECT_FLOAT_EQ(area.height, paper.height);
      EXPECT_EQ(area.memoryHint, 0u);
      EXPECT_EQ(resolution, 300);
    }
  }
}

TEST_F(EmailPageTest, TheTimeTextGivesMinutesAndSecondsAtBothSpeeds) {
  open();
  const struct {
    int bytes;
    const char* text;
  } cases[] = {{1400000, "3 minutes 20 seconds \n0 minutes 22 seconds"},
               {0, "0 minutes 0 seconds \n0 minutes 0 seconds"},
               {6999, "0 minutes 0 seconds \n0 minutes 0 seconds"},
               {50000000, "119 minutes 2 seconds \n13 minutes 20 seconds"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(page->read<std::string>([&] { return std::string(EmailPage::FormatSendTime(c.bytes).GetString()); }),
              c.text);
  }
}

// The scan view estimates the preview's size; a document's whole page
// and a page without a preview show none.
TEST_F(EmailPageTest, TheScanViewEstimatesThePreviewUnlessItIsADocument) {
  open();
  page->onPage([&] { page->main().sendSize = 1400000; });
  EXPECT_FALSE(ui.isVisible(control(kScanEstimate)));
  page->onPage([&] { page->page().OnPreviewDone(); });
  EXPECT_FALSE(ui.isVisible(control(kScanEstimate)));
  setPreview(true);
  page->showAgain();
  EXPECT_EQ(ui.text(control(kFileTitle)), loaded(1197));
  page->onPage([&] { page->page().OnPreviewDone(); });
  EXPECT_TRUE(ui.isVisible(control(kScanEstimate)));
  EXPECT_EQ(ui.text(control(kScanEstimate)), "3 minutes 20 seconds \n0 minutes 22 seconds");
  EXPECT_FALSE(ui.isVisible(control(kFileEstimate)));
  ASSERT_TRUE(selectIntent(AIO_SCAN_BW_DOCUMENT));
  page->onPage([&] { page->page().OnScanAreaChanged(); });
  EXPECT_FALSE(ui.isVisible(control(kScanEstimate)));
  ASSERT_TRUE(selectIntent(AIO_SCAN_BW_PHOTO));
  page->onPage([&] { page->page().OnScanAreaChanged(); });
  EXPECT_TRUE(ui.isVisible(control(kScanEstimate)));
  // The quality's change asks for a new preview only while one exists.
  const std::size_t before = page->sentOf(1525).size();
  ASSERT_TRUE(ui.select(control(kQuality), 2));
  ASSERT_TRUE(ui.waitUntil([&] { return page->sentOf(1525).size() == before + 1; }));
  setPreview(false);
  ASSERT_TRUE(ui.select(control(kQuality), 1));
  page->onPage([] {});
  EXPECT_EQ(page->sentOf(1525).size(), before + 1);
}

// The scale scales the estimate of the file view: the product is taken in
// 64 bits (a selection above about 42 MB wrapped at 50 percent in 32), and
// a new selection shows the full size again while the list keeps 50.
TEST_F(EmailPageTest, FiftyPercentHalvesTheFileEstimateUntilTheSelectionChanges) {
  open(1);
  const struct {
    int bytes;
    const char* full;
    const char* half;
  } cases[] = {{1400000, "3 minutes 20 seconds \n0 minutes 22 seconds", "1 minutes 40 seconds \n0 minutes 11 seconds"},
               {100000000, "238 minutes 5 seconds \n26 minutes 40 seconds",
                "119 minutes 2 seconds \n13 minutes 20 seconds"},
               {2147483647, "5113 minutes 3 seconds \n572 minutes 39 seconds",
                "2556 minutes 31 seconds \n286 minutes 19 seconds"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ASSERT_TRUE(ui.select(control(kScale), 0));
    selectFiles(std::string("C:\\Photos\\a.jpg\0", 16), 1, c.bytes);
    EXPECT_TRUE(ui.isVisible(control(kFileEstimate)));
    EXPECT_EQ(ui.text(control(kFileEstimate)), c.full);
    ASSERT_TRUE(ui.select(control(kScale), 2));
    EXPECT_EQ(ui.text(control(kFileEstimate)), c.half);
    selectFiles(std::string("C:\\Photos\\a.jpg\0C:\\Photos\\b.jpg\0", 32), 2, c.bytes);
    EXPECT_EQ(ui.text(control(kFileEstimate)), c.full);
    EXPECT_EQ(ui.selection(control(kScale)), 2);
  }
  EXPECT_EQ(page->read<int>([] { return EmailPage::ScaledSize(2147483647, 25); }), 536870911);
}

TEST_F(EmailPageTest, TheCountLineAndTheActionFollowTheSelection) {
  open(1);
  const struct {
    int count;
    std::string line;
    bool enabled;
  } cases[] = {{1, "1 file chosen", true}, {3, "3 files chosen", true}, {0, "0 files chosen", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    selectFiles("", c.count, 1000);
    EXPECT_EQ(ui.text(control(kCountLine)), c.line);
    EXPECT_EQ(ui.isEnabled(control(kAction)), c.enabled);
    EXPECT_EQ(ui.isEnabled(control(kScale)), c.enabled);
    EXPECT_EQ(page->read<int>([&] { return page->page().m_nSelectedCount; }), c.count);
    EXPECT_EQ(ui.isVisible(control(kFileEstimate)), c.enabled);
  }
}

// Each view shows its group, caption and title; a print-kiosk edition
// reads the chosen files' count at once and focuses the action or Back.
TEST_F(EmailPageTest, EachViewShowsItsGroupCaptionAndTitle) {
  open();
  EXPECT_EQ(ui.text(control(kAction)), loaded(4035));
  EXPECT_EQ(ui.text(control(kScanHeading)), loaded(102));
  EXPECT_EQ(ui.text(control(kFileTitle)), loaded(2156));
  for (int id : {kQuality, kIntent, kOnePage, kSeveralPages, kScanHeading, kPreviewLink})
    EXPECT_TRUE(ui.isVisible(control(id))) << id;
  for (int id : {kScale, kFileTitle, kCountLine}) EXPECT_FALSE(ui.isVisible(control(id))) << id;
  EXPECT_TRUE(ui.isEnabled(control(kAction)));
  EXPECT_EQ(galleryPicture(page->mainWindow(), "center-email-page-scan-view", kPreviewLinkFlat), std::vector<std::string>{});

  switchView(1);
  EXPECT_EQ(ui.text(control(kAction)), loaded(4036));
  EXPECT_EQ(ui.text(control(kFileTitle)), loaded(3854));
  for (int id : {kScale, kFileTitle, kCountLine}) EXPECT_TRUE(ui.isVisible(control(id))) << id;
  for (int id : {kQuality, kIntent, kOnePage, kSeveralPages, kScanHeading, kPreviewLink})
    EXPECT_FALSE(ui.isVisible(control(id))) << id;

  ui::testing::OptionLibrary kiosk("pnqtjswr.dll",
                                   {ui::testing::text("IDO_AIO_PRINTKIOSK_SUPPORT", "\x01")});
  for (int count : {2, 0}) {
    SCOPED_TRACE(count);
    page->onPage([&] { page->main().selectedCount = count; page->main().sendSize = 1400000; });
    page->showAgain();
    EXPECT_EQ(page->read<int>([&] { return page->page().m_nSelectedCount; }), count);
    EXPECT_EQ(ui.text(control(kCountLine)), std::to_string(count) + " files chosen");
    EXPECT_EQ(ui.focus(page->window()), control(count ? kAction : kBack));
    if (count)
      EXPECT_EQ(galleryPicture(page->mainWindow(), "center-email-page-file-view"), std::vector<std::string>{});
  }
}

TEST_F(EmailPageTest, EachActivationResetsQualityScaleAndPages) {
  open();
  ASSERT_TRUE(ui.select(control(kQuality), 3));
  page->onPage([&] { page->page().m_severalPages.SetCheck(BST_CHECKED); page->page().m_onePage.SetCheck(0); });
  switchView(1);
  ASSERT_TRUE(ui.select(control(kScale), 3));
  switchView(0);
  EXPECT_EQ(ui.selection(control(kQuality)), 0);
  EXPECT_EQ(ui.selection(control(kScale)), 0);
  EXPECT_EQ(ui.checkState(control(kOnePage)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(ui.checkState(control(kSeveralPages)), static_cast<UINT>(BST_UNCHECKED));
}

// A scan's e-mail: the intent, quality, the preview's area, the pages and
// the device. Result 14 keeps the page and has the main window preview
// again; 13 (no e-mail program) scans the same to a file; any other goes
// back with its result.
TEST_F(EmailPageTest, AScanGoesToTheEmailTaskAndItsResultDecidesWhatFollows) {
  GetDevModeHolder().SetScanDeviceName("Desk Scanner");
  open();
  page->onPage([&] { page->main().selectedArea = AIO_SCAN_AREA{0.5f, 1.0f, 4.0f, 3.0f, 0}; });
  ASSERT_TRUE(selectIntent(AIO_SCAN_BW_PHOTO));
  ASSERT_TRUE(ui.select(control(kQuality), 2));
  page->onPage([&] { page->page().m_severalPages.SetCheck(BST_CHECKED); page->page().m_onePage.SetCheck(0); });
  const struct {
    std::vector<int> email;
    int fileAnswer;
    int posted;
    bool back;
    std::vector<int> types;
  } cases[] = {
      {{1}, 1, 1, true, {7}},
      {{2}, 1, 2, true, {7}},
      {{14}, 1, 14, false, {7}},
      {{13}, 1, 1, true, {7, 2}},
      {{13}, 2, 2, true, {7, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.email.front() * 10 + c.fileAnswer);
    page->onPage([&] {
      script.calls.clear();
      script.answers[7] = {c.email.begin(), c.email.end()};
      script.answers[2] = {c.fileAnswer};
      page->main().sent.clear();
    });
    const int backsBefore = goBacks();
    page->onPage([&] { page->page().OnPrintNow(); });
    ASSERT_TRUE(ui.waitUntil([&] { return !page->sentOf(1540).empty(); }));
    const std::vector<SendTaskCall> made = calls();
    ASSERT_EQ(made.size(), c.types.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i].type, c.types[i]);
      EXPECT_TRUE(made[i].run);
      EXPECT_EQ(made[i].kind, "scan");
      EXPECT_EQ(made[i].intent, AIO_SCAN_BW_PHOTO);
      EXPECT_EQ(made[i].quality, 8);
      EXPECT_EQ(made[i].area.left, 0.5f);
      EXPECT_EQ(made[i].area.width, 4.0f);
      EXPECT_EQ(made[i].device, "Desk Scanner");
      // The e-mail asks for pages one after another; the file takes one.
      EXPECT_EQ(made[i].mode, made[i].type == 7 ? 2 : 1);
    }
    EXPECT_EQ(page->sentOf(1540), (std::vector<PageSent>{{1540, static_cast<WPARAM>(c.posted)}}));
    EXPECT_EQ(goBacks(), backsBefore + (c.back ? 1 : 0));
  }
}

// The file view mails the chosen files as the list gives them, at the
// chosen scale; without a chosen file nothing runs and the page stays.
TEST_F(EmailPageTest, TheFileViewMailsTheChosenFilesAtTheChosenScale) {
  open(1);
  selectFiles("", 0, 0);
  page->onPage([&] { page->page().OnPrintNow(); });
  for (const SendTaskCall& made : calls()) EXPECT_FALSE(made.run) << made.type;
  EXPECT_EQ(goBacks(), 0);
  EXPECT_TRUE(page->sentOf(1540).empty());

  const std::string paths = std::string("C:\\Photos\\one.jpg") + '\0' + "C:\\Photos\\two words.png" + '\0';
  const int percents[] = {100, 75, 50, 25};
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    selectFiles(paths, 2, 5000);
    ASSERT_TRUE(ui.select(control(kScale), index));
    page->onPage([&] { script.calls.clear(); });
    ASSERT_TRUE(press(kAction));
    const std::vector<SendTaskCall> made = calls();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].type, 7);
    EXPECT_EQ(made[0].kind, "files");
    EXPECT_EQ(made[0].files, paths);
    EXPECT_EQ(made[0].percent, percents[index]);
    EXPECT_EQ(made[0].device, "(none)");
    EXPECT_EQ(page->sentOf(1531).back().wParam, 1u);
  }
  EXPECT_EQ(goBacks(), 4);
}

}  // namespace
}  // namespace email_page_test
