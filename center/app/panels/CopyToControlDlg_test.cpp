// The copy panel as a person sets it up: the resolution its quality and
// content type give, the corrections of the copies and zoom edits, the
// slider and original size that follow the content type, its print modes
// with and without the print-kiosk edition, the file view's selection
// counts and the header links on the real right-side sheet.
#include "center/app/panels/CopyToControlDlg.h"

#include "center/app/panels/testing/CopyPanelHost.h"
#include "center/app/panels/testing/CopyPanelTesting.h"
#include "center/util/AIOLocale.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using center::panels::testing::CopyPanelHostRun;
using center::panels::testing::editionOptions;
using center::panels::testing::Message;
using center::panels::testing::on;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;

// The content list's rows in copy mode.
constexpr int kColourDocumentRow = 0, kColourPhotoRow = 1, kBwDocumentRow = 2, kBwPhotoRow = 3;
constexpr AIO_SCAN_AREA kAutomatic{-1, -1, -1, -1, 0};
// The whole page of the locale's paper.
AIO_SCAN_AREA localePage() {
  return CAIOLocale::GetDefaultUnits() == 1 ? AIO_SCAN_AREA{0, 0, 8.5f, 11.0f, 0}
                                            : AIO_SCAN_AREA{0, 0, 8.2677f, 11.6929f, 0};
}

bool sameArea(const AIO_SCAN_AREA& a, const AIO_SCAN_AREA& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

class CopyPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    center::panels::testing::useControlsCodePage();
    center::panels::testing::setPrinterDevMode(AIO_PAPER_LETTER, -2, 0);
  }
  void TearDown() override {
    run.reset();
    GetDevModeHolder().SetPrinterDevMode(nullptr);
  }
  void Start(std::vector<ui::testing::Option> options = {}, bool withSheets = false) {
    edition = std::make_unique<ui::testing::OptionLibrary>("pnqtjswr.dll", editionOptions(std::move(options)));
    run = std::make_unique<CopyPanelHostRun>(withSheets);
    ASSERT_TRUE(run->ready());
  }
  HWND Item(int id) { return run->item(id); }
  CopyToControlDlg& Panel() { return run->panel(); }
  // Makes the panel expanded, as its host would.
  void Expand() {
    run->onHost([&] { Panel().SetPanelSize(1); });
  }
  std::vector<Message> Of(UINT message) {
    return run->ask<std::vector<Message>>([&] { return run->host().of(message); });
  }
  void Forget() {
    run->onHost([&] { run->host().messages.clear(); });
  }
  // Empties the edit, types `text` and leaves the edit for the copies or
  // zoom edit.
  void TypeAndLeave(int edit, const std::string& text) {
    run->onHost([&] { ::SetWindowTextA(Item(edit), ""); });
    ASSERT_TRUE(ui.focusOn(Item(edit)));
    if (!text.empty()) ASSERT_TRUE(ui.type(Item(edit), text));
    ASSERT_TRUE(ui.focusOn(Item(edit == CopyToControlDlg::kCopies ? CopyToControlDlg::kZoom : CopyToControlDlg::kCopies)));
  }

  UiDriver ui;
  std::unique_ptr<ui::testing::OptionLibrary> edition;
  std::unique_ptr<CopyPanelHostRun> run;
};

TEST_F(CopyPanelTest, AtStartNormalQualityZoomAndOneCopyAreSetAndTheContentIsAColourPhoto) {
  Start();
  Expand();
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kCopies)), "1");
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kZoom)), "100");
  EXPECT_EQ(ui.checkState(Item(CopyToControlDlg::kQuality2)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(ui.checkState(Item(CopyToControlDlg::kQuality1)), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(ui.checkState(Item(CopyToControlDlg::kZoomMode)), static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(ui.isEnabled(Item(CopyToControlDlg::kFitToSize)));
  EXPECT_FALSE(ui.isVisible(Item(CopyToControlDlg::kAdvancedIndicator)));
  EXPECT_EQ(ui.selection(Item(CopyToControlDlg::kContentType)), kColourPhotoRow);
  EXPECT_EQ(ui.items(Item(CopyToControlDlg::kContentType)).size(), 4u);
  EXPECT_EQ(ui.selection(Item(CopyToControlDlg::kOriginalSize)), 0);
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kTitleLink)), "Copy");
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kCopyButton)), "Copy Now");
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kExpandLink)), "Fewer options");
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kQuality3)), "Best");
  // The brightness at its middle step: 0 in every colour mode.
  int intent = -7, colour = -7, brightness = -7, level = -7, resolution = -7;
  AIO_SCAN_AREA area{};
  run->onHost([&] { Panel().GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area); });
  EXPECT_EQ(intent, AIO_SCAN_COLOR_PHOTO);
  EXPECT_EQ(colour, AIO_COLOR_COLOR);
  EXPECT_EQ(brightness, 0);
  EXPECT_EQ(level, 128);
  EXPECT_EQ(resolution, 200);
  EXPECT_TRUE(sameArea(area, kAutomatic));
  EXPECT_EQ(galleryPicture(run->window(), "center-copy-panel"), std::vector<std::string>{});
}

// Fast is 150 whatever lies on the glass; normal and best give a black
// and white document twice the resolution of a photo.
TEST_F(CopyPanelTest, TheResolutionFollowsTheQualityAndTheContentType) {
  Start();
  Expand();
  const struct {
    int quality;
    int row;
    int resolution;
    int level;
  } cases[] = {
      {CopyToControlDlg::kQuality1, kColourPhotoRow, 150, 128},    {CopyToControlDlg::kQuality1, kBwDocumentRow, 150, 0},
      {CopyToControlDlg::kQuality2, kBwDocumentRow, 300, 0},       {CopyToControlDlg::kQuality2, kColourDocumentRow, 200, 0},
      {CopyToControlDlg::kQuality2, kBwPhotoRow, 200, 128},        {CopyToControlDlg::kQuality3, kBwDocumentRow, 600, 0},
      {CopyToControlDlg::kQuality3, kColourPhotoRow, 300, 128},    {CopyToControlDlg::kQuality3, kColourDocumentRow, 300, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.quality) + " row " + std::to_string(c.row));
    ASSERT_TRUE(ui.click(Item(c.quality)));
    ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kContentType), c.row));
    EXPECT_EQ(ui.checkState(Item(c.quality)), static_cast<UINT>(BST_CHECKED));
    int checked = 0;
    for (int id : {CopyToControlDlg::kQuality1, CopyToControlDlg::kQuality2, CopyToControlDlg::kQuality3})
      checked += ui.checkState(Item(id)) == BST_CHECKED ? 1 : 0;
    EXPECT_EQ(checked, 1);
    int intent = -7, colour = -7, brightness = -7, level = -7, resolution = -7;
    AIO_SCAN_AREA area{};
    run->onHost([&] { Panel().GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area); });
    EXPECT_EQ(resolution, c.resolution);
    EXPECT_EQ(level, c.level);
  }
}

TEST_F(CopyPanelTest, NoCopiesBecomeOneCopyOnLeavingTheEditAndOtherCountsStay) {
  Start();
  Expand();
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"", "1"}, {"0", "1"}, {"00", "1"}, {"7", "7"}, {"12", "12"}, {"123", "12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.typed + "'");
    TypeAndLeave(CopyToControlDlg::kCopies, c.typed);
    EXPECT_EQ(ui.text(Item(CopyToControlDlg::kCopies)), c.shown);
  }
}

TEST_F(CopyPanelTest, AZoomBelowTwentyFiveBecomesTwentyFiveOnLeavingAndAboveFourHundredAtOnce) {
  Start();
  Expand();
  run->onHost([&] { ::SetWindowTextA(Item(CopyToControlDlg::kZoom), ""); });
  ASSERT_TRUE(ui.type(Item(CopyToControlDlg::kZoom), "999"));
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kZoom)), "400") << "while still typing";
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"10", "25"}, {"", "25"}, {"25", "25"}, {"50", "50"}, {"400", "400"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeAndLeave(CopyToControlDlg::kZoom, c.typed);
    EXPECT_EQ(ui.text(Item(CopyToControlDlg::kZoom)), c.shown);
  }
  // A zoom the user typed is the output block's.
  const AIO_PRINT_LAYOUT output = run->ask<AIO_PRINT_LAYOUT>([&] { return Panel().GetOutputSettings(); });
  EXPECT_EQ(output.layoutKind, AIO_LAYOUT_PERCENTAGE);
  EXPECT_EQ(output.percentage, 400);
}

// The arrows step the copies and the zoom; while an arrow key is held the
// zoom steps without a print preview, which comes when the key is let go.
TEST_F(CopyPanelTest, TheArrowsStepCopiesAndZoomAndTheHeldKeyWaitsForThePreview) {
  Start();
  Expand();
  RECT spin = ui.clientScreenRect(Item(CopyToControlDlg::kCopiesSpin));
  ASSERT_TRUE(ui.clickAt(Item(CopyToControlDlg::kCopiesSpin), POINT{(spin.right - spin.left) / 2, 2}));
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kCopies)), "2");
  Forget();
  ASSERT_TRUE(ui.focusOn(Item(CopyToControlDlg::kZoom)));
  ASSERT_TRUE(ui.pressKey(Item(CopyToControlDlg::kZoom), VK_UP));
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kZoom)), "101");
  EXPECT_EQ(Of(1532).size(), 1u) << "once, at the key's release";
  ASSERT_TRUE(ui.pressKey(Item(CopyToControlDlg::kZoom), VK_DOWN));
  ASSERT_TRUE(ui.pressKey(Item(CopyToControlDlg::kZoom), VK_DOWN));
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kZoom)), "99");
  EXPECT_EQ(Of(1532).size(), 3u);
}

// Photos are found on the glass, documents are taken at the locale's
// paper; black and white and grey have their own brightness steps.
TEST_F(CopyPanelTest, TheContentTypeMovesTheSlidersColourModeAndTheOriginalSize) {
  Start();
  Expand();
  const struct {
    int row;
    int mode;
    AIO_SCAN_AREA area;
  } cases[] = {{kBwDocumentRow, AIO_COLOR_BLACK_WHITE, localePage()},
               {kBwPhotoRow, AIO_COLOR_GRAYSCALE, kAutomatic},
               {kColourDocumentRow, AIO_COLOR_COLOR, localePage()},
               {kColourPhotoRow, AIO_COLOR_COLOR, kAutomatic}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Forget();
    ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kContentType), c.row));
    EXPECT_EQ(run->ask<int>([&] { return Panel().m_brightness.GetColorMode(); }), c.mode);
    const AIO_SCAN_AREA area = run->ask<AIO_SCAN_AREA>([&] { return Panel().m_originalSize.GetCurSelScanArea(); });
    EXPECT_TRUE(sameArea(area, c.area)) << area.width << " x " << area.height;
    EXPECT_EQ(Of(1525), (std::vector<Message>{{1525, 1}}));
    EXPECT_EQ(Of(1532).size(), 1u);
  }
  // The slider's value is read in the row of the content's colour.
  ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kContentType), kBwDocumentRow));
  run->onHost([&] { Panel().m_brightness.SetPos(0); });
  int intent = 0, colour = 0, brightness = 0, level = 0, resolution = 0;
  AIO_SCAN_AREA area{};
  run->onHost([&] { Panel().GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area); });
  EXPECT_EQ(colour, AIO_COLOR_BLACK_WHITE);
  EXPECT_EQ(brightness, 188);
}

TEST_F(CopyPanelTest, AnOriginalSizePaperOrFitChangeTellsTheMainWindow) {
  Start();
  Expand();
  Forget();
  ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kOriginalSize), 3));
  EXPECT_EQ(Of(1525), (std::vector<Message>{{1525, 1}}));
  EXPECT_EQ(Of(1532).size(), 1u);
  // Fit mode: the list takes the paper and the zoom edit is read-only.
  Forget();
  ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kFitMode)));
  EXPECT_TRUE(ui.isEnabled(Item(CopyToControlDlg::kFitToSize)));
  EXPECT_FALSE(ui.isEnabled(Item(CopyToControlDlg::kZoom)));
  EXPECT_GT(ui.items(Item(CopyToControlDlg::kFitToSize)).size(), 1u);
  EXPECT_EQ(Of(1532).size(), 1u);
  EXPECT_TRUE(Of(1525).empty());
  AIO_PRINT_LAYOUT output = run->ask<AIO_PRINT_LAYOUT>([&] { return Panel().GetOutputSettings(); });
  EXPECT_EQ(output.layoutKind, AIO_LAYOUT_FIT_TO_PAGE);
  EXPECT_GT(output.paperWidth, 7.0f);
  ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kFitToSize), 2));
  output = run->ask<AIO_PRINT_LAYOUT>([&] { return Panel().GetOutputSettings(); });
  EXPECT_EQ(output.layoutKind, AIO_LAYOUT_FIT_TO_SIZE);
  EXPECT_GT(output.outputWidth, 0.0f);
  ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kZoomMode)));
  EXPECT_TRUE(ui.isEnabled(Item(CopyToControlDlg::kZoom)));
  EXPECT_FALSE(ui.isEnabled(Item(CopyToControlDlg::kFitToSize)));
}

// Print mode without the kiosk keeps copies and content (now colours);
// with it those go and the notice shows; the original size goes in both.
TEST_F(CopyPanelTest, PrintModeShowsItsControlsAndTextsWithAndWithoutThePrintKiosk) {
  const struct {
    bool kiosk;
    const char* title;
    const char* button;
    bool noticeShown;
  } cases[] = {{false, "Print", "Print Now", false}, {true, "Print Photos", "Choose Photos", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kiosk);
    Start(c.kiosk ? std::vector<ui::testing::Option>{on("IDO_AIO_PRINTKIOSK_SUPPORT")} : std::vector<ui::testing::Option>{});
    // The middle size, as the file view's page starts it: the kiosk's
    // check boxes come on.
    EXPECT_EQ(Of(1533), (c.kiosk ? std::vector<Message>{{1533, 1}} : std::vector<Message>{}));
    run->onHost([&] { Panel().SetPanelMode(0); });
    Forget();
    run->onHost([&] { Panel().SetPanelSize(2); });
    EXPECT_EQ(ui.text(Item(CopyToControlDlg::kTitleLink)), c.title);
    EXPECT_EQ(ui.text(Item(CopyToControlDlg::kCopyButton)), c.button);
    EXPECT_EQ(ui.text(Item(CopyToControlDlg::kExpandLink)), c.kiosk ? "More print options" : "More options");
    EXPECT_EQ(ui.text(Item(CopyToControlDlg::kAdvancedLink)), "Advanced print settings");
    EXPECT_FALSE(ui.isVisible(Item(CopyToControlDlg::kOriginalSize)));
    EXPECT_FALSE(ui.isVisible(Item(CopyToControlDlg::kOriginalSizeLabel)));
    EXPECT_EQ(ui.items(Item(CopyToControlDlg::kContentType)).size(), 3u) << "the print form";
    if (c.kiosk)
      EXPECT_EQ(galleryPicture(run->window(), "center-copy-panel-print-kiosk"), std::vector<std::string>{});
    // Expanded: the kiosk's check boxes go and the panel asks how many
    // files are chosen.
    Forget();
    run->host().fileCount = 0;
    Expand();
    EXPECT_EQ(Of(1533), (c.kiosk ? std::vector<Message>{{1533, 0}} : std::vector<Message>{}));
    EXPECT_EQ(Of(1625).size(), c.kiosk ? 1u : 0u);
    EXPECT_TRUE(ui.isVisible(Item(CopyToControlDlg::kCopies))) << "no kiosk while expanded";
    EXPECT_EQ(ui.text(Item(CopyToControlDlg::kTitleLink)), "Print") << "expanded, the files are printed";
    EXPECT_FALSE(ui.isVisible(Item(CopyToControlDlg::kKioskNotice)));
    // Back at the middle size the kiosk is on again.
    run->onHost([&] { Panel().SetPanelSize(2); });
    EXPECT_EQ(ui.isVisible(Item(CopyToControlDlg::kKioskNotice)), c.noticeShown);
    EXPECT_EQ(ui.isVisible(Item(CopyToControlDlg::kContentType)), false) << "below the middle size";
    EXPECT_EQ(run->ask<int>([&] { return Panel().IsPrintKiosk(); }), c.kiosk ? 1 : 0);
    // A return to copy mode keeps the print form of the list.
    run->onHost([&] { Panel().SetPanelMode(1); });
    EXPECT_EQ(ui.text(Item(CopyToControlDlg::kTitleLink)), "Copy");
    EXPECT_EQ(ui.items(Item(CopyToControlDlg::kContentType)).size(), 3u);
    run.reset();
  }
}

// What the print preview reads: the colour, brightness, area, output block
// and the DEVMODE it hands over filled with quality, paper and copies.
TEST_F(CopyPanelTest, TheCopySettingsFillTheGivenDevModeAndTheOutputBlock) {
  Start();
  Expand();
  ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kContentType), kBwPhotoRow));
  ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kQuality3)));
  run->onHost([&] {
    ::SetWindowTextA(Item(CopyToControlDlg::kCopies), "3");
    ::SetWindowTextA(Item(CopyToControlDlg::kZoom), "75");
    Panel().m_paperSize.SetCurSelection(AIO_PAPER_A4);
    Panel().m_brightness.SetPos(1);
  });
  DEVMODEA devmode{};
  devmode.dmMediaType = 262;
  DEVMODEA* given = &devmode;
  int colour = -7, brightness = -7;
  AIO_SCAN_AREA area{};
  AIO_PRINT_LAYOUT out{};
  run->onHost([&] { Panel().GetCopySettings(&colour, &brightness, &area, &out, &given); });
  EXPECT_EQ(colour, AIO_COLOR_GRAYSCALE);
  EXPECT_EQ(brightness, 113);
  EXPECT_TRUE(sameArea(area, kAutomatic));
  EXPECT_EQ(out.layoutKind, AIO_LAYOUT_PERCENTAGE);
  EXPECT_EQ(out.percentage, 75);
  EXPECT_EQ(devmode.dmPrintQuality, -3);
  EXPECT_EQ(devmode.dmPaperSize, AIO_PAPER_A4);
  EXPECT_EQ(devmode.dmCopies, 3);
  EXPECT_EQ(devmode.dmMediaType, 262u) << "not the panel's";
  // Without a DEVMODE the rest is still answered.
  DEVMODEA* none = nullptr;
  out = AIO_PRINT_LAYOUT{};
  run->onHost([&] { Panel().GetCopySettings(&colour, &brightness, &area, &out, &none); });
  run->onHost([&] { Panel().GetCopySettings(&colour, &brightness, &area, &out, nullptr); });
  EXPECT_EQ(out.percentage, 75);
}

TEST_F(CopyPanelTest, TheFileViewsSelectionCountEnablesTheButtonAndTheExpandLink) {
  Start();
  const struct {
    int count;
    bool button;
    bool link;
  } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}, {0, false, true}, {5, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    run->onHost([&] { Panel().OnSelectionCountChanged(c.count); });
    EXPECT_EQ(ui.isEnabled(Item(CopyToControlDlg::kCopyButton)), c.button);
    EXPECT_EQ(ui.isEnabled(Item(CopyToControlDlg::kExpandLink)), c.link);
  }
}

TEST_F(CopyPanelTest, TheEditionsTextsForTheBestQualityAndTheVsiOnlyEdition) {
  Start({on("IDO_SMBTARGET"), on("IDO_AIO_VSIONLY")});
  Expand();
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kQuality3)), "Maximum");
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kQuality1)), "Draft");
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kCopiesLabel)), "Copies:") << "copy mode's own text";
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kContentLabel)), "Colour:");
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kAdvancedLink)), "Advanced print settings");
  EXPECT_EQ(ui.text(Item(CopyToControlDlg::kExpandLink)), "Fewer print options");
}

// The header links on the main page of the real right-side sheet: from the
// middle size the copy view with its usage event and print preview, from
// the expanded copy view all panels again.
TEST_F(CopyPanelTest, TheHeaderLinksOpenTheCopyViewAndGiveItsSpaceBack) {
  Start({}, true);
  CopyToControlDlg* sheetPanel = run->ask<CopyToControlDlg*>([&] { return run->host().m_rightSheet->m_mainPage.GetCopyPanel(); });
  ASSERT_NE(sheetPanel, nullptr);
  center::panels::testing::forgetUsageEvents();
  Forget();
  // On the title's text, after its mark.
  ASSERT_TRUE(ui.clickAt(::GetDlgItem(sheetPanel->m_hWnd, CopyToControlDlg::kTitleLink), POINT{22, 10}));
  EXPECT_EQ(run->ask<int>([&] { return run->host().m_rightSheet->m_mainPage.m_nView; }), 2);
  EXPECT_EQ(run->ask<int>([&] { return sheetPanel->GetSize(); }), 1);
  EXPECT_EQ(center::panels::testing::usageEvents(), std::vector<int>{28677});
  EXPECT_EQ(Of(1532).size(), 1u);
  EXPECT_EQ(ui.text(::GetDlgItem(sheetPanel->m_hWnd, CopyToControlDlg::kExpandLink)), "Fewer options");

  Forget();
  ASSERT_TRUE(ui.click(::GetDlgItem(sheetPanel->m_hWnd, CopyToControlDlg::kExpandLink)));
  EXPECT_EQ(run->ask<int>([&] { return run->host().m_rightSheet->m_mainPage.m_nView; }), 4);
  EXPECT_EQ(run->ask<int>([&] { return sheetPanel->GetSize(); }), 2);
  EXPECT_EQ(center::panels::testing::usageEvents(), std::vector<int>{28677});
  EXPECT_TRUE(Of(1532).empty());
  EXPECT_EQ(Of(1537).size(), 1u) << "asked whether the file view shows";

  // A panel outside a right-side sheet has no view to change.
  Forget();
  ASSERT_TRUE(ui.clickAt(Item(CopyToControlDlg::kTitleLink), POINT{22, 10}));
  EXPECT_EQ(run->ask<int>([&] { return Panel().GetSize(); }), 2);
  EXPECT_TRUE(Of(1532).empty());
  EXPECT_EQ(center::panels::testing::usageEvents(), std::vector<int>{28677});
}

}  // namespace
