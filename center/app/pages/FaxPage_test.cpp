// The fax page in a right-side sheet, as a person uses it: the originals
// and what each gives the scan, the edition that prints to the fax, the
// Japanese fax resolution, the reset at every showing, and the task each
// press builds. The tasks answer from a script and record what they were
// handed; the end-to-end tests run the real ones.
#include "center/app/pages/FaxPage.h"

#include "center/app/pages/testing/SendPageTest.h"
#include "center/app/panels/testing/WindowOnThread.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/CenterResources.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fax_page_test {
namespace {

using center::pages::testing::PageSent;
using center::pages::testing::ScriptedPage;
using center::pages::testing::SendPageWindow;
using center::pages::testing::SendTaskCall;
using center::pages::testing::SendTaskScript;
using platform::user::testing::galleryPicture;
using platform::user::testing::MeantFlat;
using platform::user::testing::UiDriver;

constexpr int kBack = 1010, kAction = 1011, kHeading = 1163, kTitle = 1164, kOriginalCaption = 1165,
              kOptionCaption = 1166, kInstruction = 1183, kCountLine = 2138, kOnePage = 1167, kSeveralPages = 1168,
              kPreviewLink = 2016;
constexpr int kRadios[] = {2152, 2156, 2161, 2159};
constexpr int kPictures[] = {2153, 2157, 2160, 2158};

const std::vector<MeantFlat> kPreviewLinkFlat{{2016, "the preview link is its text with the links' small arrow"}};

std::string loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text.GetString();
}

class FaxPageTest : public center::pages::testing::SendPageTest<FaxPage> {
 protected:
  FaxPageTest() : SendPageTest(4) {}
  // The page made on the edition as shipped (print-to-fax on) or without it.
  void open(bool printToFax, LRESULT fileView = 0) {
    setEdition(printToFax, false);
    makePage(fileView);
  }
  void setEdition(bool printToFax, bool kiosk) {
    edition.reset();
    edition = std::make_unique<ui::testing::OptionLibrary>(
        "pnqtjswr.dll",
        std::vector<ui::testing::Option>{ui::testing::text("IDO_PRINTTOFAX", printToFax ? "\x01" : ""),
                                         ui::testing::text("IDO_AIO_PRINTKIOSK_SUPPORT", kiosk ? "\x01" : "")});
  }
  int checked() {
    int found = -1;
    for (int i = 0; i < 4; ++i)
      if (ui.checkState(control(kRadios[i])) == BST_CHECKED) found = found == -1 ? i : -2;
    return found;
  }
  void settings(int& intent, int& colour, int& resolution, AIO_SCAN_AREA& area) {
    int brightness = 0, level = 0;
    page->onPage([&] { page->page().GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area); });
  }

  std::unique_ptr<ui::testing::OptionLibrary> edition;
};

TEST_F(FaxPageTest, ThePageTakesTheCopyPanelsSettingsIsAKioskPageWithHelpTopicFifteen) {
  FaxPage fax;
  EXPECT_EQ(fax.m_nPageKind, 2);
  EXPECT_EQ(fax.m_bKioskPage, 1);
  EXPECT_EQ(fax.m_nHelpId, 15);
}

// A click on a radio or on its picture checks that original alone and
// tells the main window; each original gives its intent, colour and area
// (a photo leaves the area to the preview).
TEST_F(FaxPageTest, EachOriginalByRadioOrPictureGivesItsIntentColourAndArea) {
  open(false);
  EXPECT_EQ(ui.text(control(kHeading)), loaded(3828));
  EXPECT_EQ(checked(), 3);
  const struct {
    int intent, colour;
    bool wholePage;
  } originals[] = {{AIO_SCAN_COLOR_PHOTO, 2, false},
                   {AIO_SCAN_BW_PHOTO, 1, false},
                   {AIO_SCAN_COLOR_DOCUMENT, 2, true},
                   {AIO_SCAN_BW_DOCUMENT, 0, true}};
  for (bool byPicture : {false, true}) {
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(std::to_string(i) + (byPicture ? " picture" : " radio"));
      const std::size_t before = page->sentOf(1525).size();
      ASSERT_TRUE(press(byPicture ? kPictures[i] : kRadios[i]));
      EXPECT_EQ(checked(), i);
      ASSERT_TRUE(ui.waitUntil([&] { return page->sentOf(1525).size() == before + 1; }));
      int intent = 0, colour = -1, resolution = 0;
      AIO_SCAN_AREA area{};
      settings(intent, colour, resolution, area);
      EXPECT_EQ(intent, originals[i].intent);
      EXPECT_EQ(colour, originals[i].colour);
      EXPECT_EQ(resolution, 100);
      if (originals[i].wholePage) {
        EXPECT_EQ(area.left, 0.0f);
        EXPECT_FLOAT_EQ(area.width, 8.5f);
        EXPECT_FLOAT_EQ(area.height, 11.0f);
      } else {
        EXPECT_EQ(area.left, -1.0f);
        EXPECT_EQ(area.width, -1.0f);
        EXPECT_EQ(area.height, -1.0f);
      }
      EXPECT_EQ(area.memoryHint, 0u);
    }
  }
}

// Printing to the fax hides the originals: the instruction says the whole
// page goes, and the whole page of the locale's paper is what is sent.
TEST_F(FaxPageTest, PrintToFaxHidesTheOriginalsAndSendsTheWholePage) {
  center::panels::testing::setUserLocale("00000407");
  open(true);
  EXPECT_EQ(ui.text(control(kHeading)), loaded(3815));
  EXPECT_EQ(ui.text(control(kInstruction)), loaded(2242));
  EXPECT_EQ(ui.text(control(kOptionCaption)), loaded(2241));
  for (int id : {kOriginalCaption, kRadios[0], kRadios[1], kRadios[2], kRadios[3], kPictures[0], kPictures[3]})
    EXPECT_FALSE(ui.isVisible(control(id))) << id;
  for (int id : {kOptionCaption, kOnePage, kSeveralPages, kPreviewLink, kInstruction})
    EXPECT_TRUE(ui.isVisible(control(id))) << id;
  EXPECT_FALSE(ui.isVisible(control(kTitle)));
  // Even a photo chosen before is sent as the whole page.
  page->onPage([&] { page->page().m_originalRadios[FaxPage::kColourPhoto].SetCheck(BST_CHECKED); });
  int intent = 0, colour = -1, resolution = 0;
  AIO_SCAN_AREA area{};
  settings(intent, colour, resolution, area);
  EXPECT_EQ(area.left, 0.0f);
  EXPECT_EQ(area.top, 0.0f);
  EXPECT_FLOAT_EQ(area.width, 8.2677f);
  EXPECT_FLOAT_EQ(area.height, 11.6929f);
  EXPECT_EQ(resolution, 100);
  EXPECT_EQ(galleryPicture(page->mainWindow(), "center-fax-page-print-to-fax", kPreviewLinkFlat), std::vector<std::string>{});
}

// Japan's faxes are scanned finer, unless the edition prints to the fax.
TEST_F(FaxPageTest, AJapaneseLocaleWithoutPrintToFaxReports200Dpi) {
  const struct {
    const char* locale;
    bool printToFax;
    int dpi;
  } cases[] = {{"00000411", false, 200}, {"00000411", true, 100}, {"00000409", false, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + (c.printToFax ? " print-to-fax" : ""));
    center::panels::testing::setUserLocale(c.locale);
    open(c.printToFax);
    int intent = 0, colour = -1, resolution = 0;
    AIO_SCAN_AREA area{};
    settings(intent, colour, resolution, area);
    EXPECT_EQ(resolution, c.dpi);
    EXPECT_EQ(page->read<int>([&] { return page->page().m_bJapan; }), c.dpi == 200 ? 1 : 0);
    page.reset();
  }
}

TEST_F(FaxPageTest, EachShowingInTheScanViewResetsToTheBlackAndWhiteDocumentAndOnePage) {
  open(false);
  EXPECT_EQ(galleryPicture(page->mainWindow(), "center-fax-page-scan-view", kPreviewLinkFlat), std::vector<std::string>{});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(press(kRadios[i]));
    page->onPage([&] {
      page->page().m_severalPages.SetCheck(BST_CHECKED);
      page->page().m_onePage.SetCheck(BST_UNCHECKED);
    });
    page->showAgain();
    EXPECT_EQ(checked(), 3);
    EXPECT_EQ(ui.checkState(control(kOnePage)), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(ui.checkState(control(kSeveralPages)), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(ui.text(control(kInstruction)), loaded(1166));
    EXPECT_TRUE(ui.isEnabled(control(kAction)));
  }
}

// A scan's fax: the original's intent, quality 7, the preview's area, the
// pages and the device; the result is posted and the page goes back unless
// it is 14 (the main window previews again).
TEST_F(FaxPageTest, AScanGoesToTheFaxTaskAndBackUnlessTheResultIs14) {
  GetDevModeHolder().SetScanDeviceName("Desk Scanner");
  open(false);
  page->onPage([&] { page->main().selectedArea = AIO_SCAN_AREA{0.5f, 1.0f, 4.0f, 3.0f, 0}; });
  ASSERT_TRUE(press(kPictures[FaxPage::kColourDocument]));
  page->onPage([&] {
    page->page().m_severalPages.SetCheck(BST_CHECKED);
    page->page().m_onePage.SetCheck(BST_UNCHECKED);
  });
  for (int answer : {1, 2, 14}) {
    SCOPED_TRACE(answer);
    page->onPage([&] {
      script.calls.clear();
      script.answers[6] = {answer};
      page->main().sent.clear();
    });
    const int backsBefore = goBacks();
    ASSERT_TRUE(press(kAction));
    ASSERT_TRUE(ui.waitUntil([&] { return !page->sentOf(1540).empty(); }));
    const std::vector<SendTaskCall> made = calls();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].type, 6);
    EXPECT_TRUE(made[0].run);
    EXPECT_EQ(made[0].kind, "scan");
    EXPECT_EQ(made[0].intent, AIO_SCAN_COLOR_DOCUMENT);
    EXPECT_EQ(made[0].quality, 7);
    EXPECT_EQ(made[0].area.left, 0.5f);
    EXPECT_EQ(made[0].area.height, 3.0f);
    EXPECT_EQ(made[0].mode, 2);
    EXPECT_EQ(made[0].device, "Desk Scanner");
    EXPECT_EQ(page->sentOf(1540), (std::vector<PageSent>{{1540, static_cast<WPARAM>(answer)}}));
    EXPECT_EQ(goBacks(), backsBefore + (answer == 14 ? 0 : 1));
  }
  GetDevModeHolder().SetScanDeviceName("");
}

// The file view: title and count line, no originals or pages; without a
// chosen file the press goes back and runs nothing; the chosen files go to
// the task as the list gives them.
TEST_F(FaxPageTest, TheFileViewFaxesTheChosenFilesAndWithoutOneGoesBackWithoutATask) {
  open(false, 1);
  EXPECT_EQ(ui.text(control(kTitle)), loaded(3855));
  EXPECT_EQ(ui.text(control(kInstruction)), loaded(1165));
  for (int id : {kTitle, kCountLine, kInstruction}) EXPECT_TRUE(ui.isVisible(control(id))) << id;
  for (int id : {kOriginalCaption, kRadios[0], kRadios[3], kPictures[1], kOptionCaption, kOnePage, kSeveralPages,
                 kPreviewLink})
    EXPECT_FALSE(ui.isVisible(control(id))) << id;

  page->onPage([&] { page->page().OnPrintNow(); });
  for (const SendTaskCall& made : calls()) EXPECT_FALSE(made.run) << made.type;
  EXPECT_EQ(goBacks(), 1);
  EXPECT_TRUE(page->sentOf(1540).empty());
  EXPECT_EQ(page->sentOf(1531).back().wParam, 0u);

  const struct {
    int count;
    std::string line;
    bool enabled;
  } counts[] = {{1, "1 file chosen", true}, {0, "0 files chosen", false}, {2, "2 files chosen", true}};
  for (const auto& c : counts) {
    SCOPED_TRACE(c.count);
    page->onPage([&] { page->page().OnSelectionCountChanged(c.count); });
    EXPECT_EQ(ui.text(control(kCountLine)), c.line);
    EXPECT_EQ(ui.isEnabled(control(kAction)), c.enabled);
  }
  EXPECT_EQ(galleryPicture(page->mainWindow(), "center-fax-page-file-view"), std::vector<std::string>{});

  const std::string paths = std::string("C:\\Photos\\one.jpg") + '\0' + "C:\\Docs\\two pages.tif" + '\0';
  page->onPage([&] {
    page->main().selectedPaths = paths;
    script.calls.clear();
  });
  ASSERT_TRUE(press(kAction));
  // The result comes as a message posted to the main window.
  ASSERT_TRUE(ui.waitUntil([&] { return !page->sentOf(1540).empty(); }));
  const std::vector<SendTaskCall> made = calls();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].type, 6);
  EXPECT_EQ(made[0].kind, "files");
  EXPECT_EQ(made[0].files, paths);
  EXPECT_EQ(made[0].device, "(none)");
  EXPECT_EQ(page->sentOf(1540), (std::vector<PageSent>{{1540, 1u}}));
  EXPECT_EQ(goBacks(), 2);
}

// A print-kiosk edition reads the chosen files' count at each showing and
// focuses the action or Back.
TEST_F(FaxPageTest, APrintKioskEditionReadsTheCountAtEachShowing) {
  open(false, 1);
  setEdition(false, true);
  for (int count : {3, 0}) {
    SCOPED_TRACE(count);
    page->onPage([&] { page->main().selectedCount = count; });
    page->showAgain();
    EXPECT_EQ(ui.text(control(kCountLine)), std::to_string(count) + " files chosen");
    EXPECT_EQ(ui.isEnabled(control(kAction)), count != 0);
    EXPECT_EQ(ui.focus(page->window()), control(count ? kAction : kBack));
  }
}

}  // namespace
}  // namespace fax_page_test
