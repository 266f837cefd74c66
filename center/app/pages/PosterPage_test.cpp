// The poster page as a person uses it in a right-side sheet: the size list,
// the option box and the rotate button make the output block of a poster
// (layout 5) that the copy of the glass or the print of the chosen files
// receives and the print preview reads on the locale's paper; the page
// stays after the size warning's other answer and goes back after any
// other, and stays without a task when no DEVMODE copy can be made.
#include "center/app/pages/PosterPage.h"

#include "center/app/pages/testing/LayoutPageHost.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace center::pages::testing;
using platform::user::testing::galleryPicture;

// The helpers work the page through its controls, as a user would, and read results from the
// recorded jobs and messages.
class PosterPageTest : public LayoutPageTest<PosterPage> {
 protected:
  // The scan view with a preview: the controls are usable.
  void showWithPreview() {
    // Must come before the showing, because the page asks about the preview only while it is being
    // shown.
    holdScanPreview(true);
    show();
  }
  void chooseSize(int entry) { ASSERT_TRUE(ui.select(item(PosterPage::kPosterSize), entry)); }
  void rotate(int times) {
    for (int i = 0; i < times; ++i) press(PosterPage::kRotateButton);
  }
  // Expects exactly one recorded job, so a test that prints repeatedly empties page.jobs before
  // each pass.
  std::shared_ptr<JobRecord> printNow() {
    press(kActionButton);
    settle();
    return onlyJob();
  }
};

// Runs the same showing without and with a preview. Only the usability of the three controls may
// differ; the list is empty, the box clear and the action disabled in both.
TEST_F(PosterPageTest, AShownPageStartsCleanAndWithoutAPreviewItsControlsWait) {
  const struct {
    bool preview;
    bool usable;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preview);
    holdScanPreview(c.preview);
    show();
    EXPECT_EQ(ask<int>([&] { return page.m_posterSize.GetCurSel(); }), CB_ERR);
    EXPECT_FALSE(checked(PosterPage::kPosterOption));
    EXPECT_EQ(ask<int>([&] { return page.m_nRotation; }), 0);
    // No selection counts as size 2 and the box is clear, which gives the first picture of the
    // table.
    EXPECT_EQ(ask<UINT>([&] { return page.LayoutBitmap(); }), 2059u);
    EXPECT_EQ(enabled(PosterPage::kPosterSize), c.usable);
    EXPECT_EQ(enabled(PosterPage::kPosterOption), c.usable);
    EXPECT_EQ(enabled(PosterPage::kRotateButton), c.usable);
    EXPECT_FALSE(enabled(kActionButton)) << "no size chosen yet";
    // The scan view: the preview link, no status text.
    EXPECT_TRUE(ui.isVisible(item(2016)));
    EXPECT_FALSE(ui.isVisible(item(PosterPage::kStatusText)));
    EXPECT_EQ(ui.items(item(PosterPage::kPosterSize)),
              (std::vector<std::string>{"2 x 2 sheets", "3 x 3 sheets", "4 x 4 sheets"}));
  }
  // The preview's end makes them usable.
  holdScanPreview(false);
  show();
  // The page was shown without a preview, so only this call can have enabled the controls. The
  // action still waits for a size.
  onPage([&] { page.OnPreviewDone(); });
  EXPECT_TRUE(enabled(PosterPage::kPosterSize));
  EXPECT_FALSE(enabled(kActionButton));
}

// The first click finds no size chosen and takes the path that selects entry 0; the second finds
// one and only swaps the picture.
TEST_F(PosterPageTest, TickingTheOptionWithNoSizeChosenSelectsTwoByTwoItsPictureAndTheActionAndAsksForAPreview) {
  showWithPreview();
  ASSERT_TRUE(ui.click(item(PosterPage::kPosterOption)));
  EXPECT_EQ(ui.selection(item(PosterPage::kPosterSize)), 0);
  EXPECT_EQ(ask<UINT>([&] { return page.LayoutBitmap(); }), 2060u);
  EXPECT_TRUE(enabled(kActionButton));
  // 1532 is the preview request. The count stays at 1 after the second click below, since that
  // path posts nothing.
  EXPECT_EQ(posted(1532), 1);
  // With a size chosen the box changes the picture alone.
  ASSERT_TRUE(ui.click(item(PosterPage::kPosterOption)));
  EXPECT_EQ(ask<UINT>([&] { return page.LayoutBitmap(); }), 2059u);
  EXPECT_EQ(posted(1532), 1);
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-poster-page"), std::vector<std::string>{});
}

TEST_F(PosterPageTest, FourTurnsBringTheRotationBackToZeroAndEachAsksForAPreview) {
  showWithPreview();
  chooseSize(1);
  // Choosing the size has already posted one request; without forgetting it the final count would
  // be 5, not 4.
  forgetPosted();
  // The fourth turn reaches 360, which the page stores as 0.
  const int expected[] = {90, 180, 270, 0};
  for (int i = 0; i < 4; ++i) {
    rotate(1);
    EXPECT_EQ(ask<int>([&] { return page.m_nRotation; }), expected[i]);
    EXPECT_EQ(ask<int>([&] { return page.BuildOutputBlock().rotation; }), expected[i]);
  }
  EXPECT_EQ(posted(1532), 4);
}

// The copy of the glass: the output block, the DEVMODE on the locale's
// paper, the area the main window chose (asked with wParam 1), the
// device's name and the result posted.
TEST_F(PosterPageTest, TheCopyCarriesThePostersBlockOnTheLocalesPaper) {
  GetDevModeHolder().SetScanDeviceName(CString("Office AIO"));
  setPrinterDevMode(5);  // Legal in the printer
  main.answerArea = true;
  // Four different values, so that a swapped field or the locale's whole page in place of the main
  // window's area would show up.
  main.area = AIO_SCAN_AREA{1, 2, 3, 4, 0};
  const struct {
    const char* locale;
    int entry;
    bool option;
    int turns;
    int size;
    short paper;
  } cases[] = {
      {kInchLocale, 0, false, 0, 2, 1},
      {kMetricLocale, 1, true, 1, 3, 9},
      {kInchLocale, 2, true, 3, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    setUserLocale(c.locale);
    // Drops the job of the previous pass, since printNow() accepts only one.
    onPage([&] { page.jobs.clear(); });
    showWithPreview();
    chooseSize(c.entry);
    if (c.option) ASSERT_TRUE(ui.click(item(PosterPage::kPosterOption)));
    // The last case turns three times and expects a rotation of 270, with entry 2 as size 4 and
    // the printer's Legal replaced by Letter (1).
    rotate(c.turns);
    const std::shared_ptr<JobRecord> job = printNow();
    EXPECT_EQ(job->type, AIO_TASK_COPY);
    EXPECT_TRUE(job->copy);
    EXPECT_EQ(job->runs, 1);
    AIO_PRINT_LAYOUT expected{};
    expected.layoutKind = 5;
    expected.rotation = c.turns * 90;
    expected.posterSize = c.size;
    expected.posterCropMarks = c.option ? 1 : 0;
    // The whole block is compared, so fields that do not belong to a poster must be zero as well.
    EXPECT_EQ(std::memcmp(&job->out, &expected, sizeof expected), 0);
    EXPECT_EQ(job->out.posterSize, c.size);
    EXPECT_TRUE(job->devmodeGiven);
    EXPECT_EQ(job->devmode.dmPaperSize, c.paper);
    EXPECT_EQ(job->area.left, 1);
    EXPECT_EQ(job->area.height, 4);
    EXPECT_EQ(job->device, "Office AIO");
    const std::vector<Sent> areaAsked = main.of(1526);
    ASSERT_EQ(areaAsked.size(), 1u);
    EXPECT_EQ(areaAsked[0].wParam, 1u);
    EXPECT_EQ(main.of(1540), (std::vector<Sent>{{1540, static_cast<WPARAM>(AIO_TASK_SUCCESS), 0}}));
  }
}

// Each answer is posted to the main window unchanged, whether or not the page goes back. Only a
// plain failure is logged; a missing result record goes back without a log line.
TEST_F(PosterPageTest, TheSizeWarningsOtherAnswerKeepsThePageAndAnyOtherGoesBack) {
  const struct {
    int answer;
    int goBacks;
    bool logged;
  } cases[] = {{AIO_TASK_SUCCESS, 1, false}, {AIO_TASK_FAILURE, 1, true}, {AIO_TASK_SIZE_WARNING_ALTERNATIVE, 0, false},
               {AIO_TASK_NO_RESULT_RECORD, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    logToFile();
    onPage([&] {
      page.jobs.clear();
      page.answer = c.answer;
      sheet.goBackCalls = 0;
    });
    showWithPreview();
    // Showing the page clears the list, so a size has to be chosen in each pass before the action
    // can be pressed.
    chooseSize(0);
    printNow();
    EXPECT_EQ(goBacks(), c.goBacks);
    EXPECT_EQ(main.of(1540), (std::vector<Sent>{{1540, static_cast<WPARAM>(c.answer), 0}}));
    EXPECT_EQ(guiLog().find("PosterPage::OnPrintNow() copy failed.") != std::string::npos, c.logged);
  }
}

TEST_F(PosterPageTest, WithoutADevModeCopyNoTaskIsMadeAndThePageStays) {
  showWithPreview();
  chooseSize(0);
  // Removed only after a size is chosen: the action button is enabled, and the press itself meets
  // the missing DEVMODE.
  GetDevModeHolder().SetPrinterDevMode(nullptr);
  press(kActionButton);
  settle();
  EXPECT_TRUE(ask<bool>([&] { return page.jobs.empty(); }));
  EXPECT_EQ(goBacks(), 0);
  EXPECT_TRUE(main.of(1540).empty());
  EXPECT_NE(guiLog().find("PosterPage::OnPrintNow() failed to get DevMode."), std::string::npos);
}

// The file view: the chosen files' text decides, the selection's count
// later; the print of the files posts no result.
TEST_F(PosterPageTest, InTheFileViewTheChosenFilesArePrintedAndNoneLeavesTheControlsDisabled) {
  main.fileView = 1;
  show();
  EXPECT_TRUE(ui.isVisible(item(PosterPage::kStatusText)));
  EXPECT_FALSE(ui.isVisible(item(2016)));
  EXPECT_EQ(ui.text(item(PosterPage::kStatusText)), "Choose a picture in the file list first.");
  for (int id : std::initializer_list<int>{PosterPage::kPosterSize, PosterPage::kPosterOption, PosterPage::kRotateButton, kActionButton})
    EXPECT_FALSE(enabled(id)) << id;
  // 1535 asks the main window to preview the selected file, so it must not be sent while there is
  // none.
  EXPECT_TRUE(main.of(1535).empty());
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-poster-page-no-file"), std::vector<std::string>{});

  // A file chosen in the file list.
  onPage([&] { page.OnSelectionCountChanged(1); });
  EXPECT_EQ(main.of(1535).size(), 1u);
  EXPECT_EQ(ui.text(item(PosterPage::kStatusText)), "The chosen picture is ready.");
  EXPECT_TRUE(enabled(PosterPage::kPosterSize));
  // A count of 0 disables the controls again, though a file had been selected just before.
  onPage([&] { page.OnSelectionCountChanged(0); });
  EXPECT_FALSE(enabled(PosterPage::kPosterSize));

  // From here the file is already chosen when the page is shown, so the controls become usable
  // without a selection change.
  main.files = "C:\\photos\\beach.jpg";
  show();
  EXPECT_EQ(ui.text(item(PosterPage::kStatusText)), "The chosen picture is ready.");
  EXPECT_EQ(main.of(1535).size(), 1u);
  chooseSize(2);
  const std::shared_ptr<JobRecord> job = printNow();
  EXPECT_EQ(job->type, AIO_TASK_PRINT);
  EXPECT_FALSE(job->copy);
  EXPECT_EQ(job->files, "C:\\photos\\beach.jpg");
  EXPECT_EQ(job->out.posterSize, 4);
  // A print of files neither posts a result (1540) nor asks for a scan area (1526); both belong to
  // the copy of the glass.
  EXPECT_TRUE(main.of(1540).empty());
  EXPECT_TRUE(main.of(1526).empty());
  EXPECT_EQ(goBacks(), 1);
}

// Calls GetPrintSettings directly, as the main window does for its preview. The working copy
// starts as Legal (5), so Letter or A4 in it proves that the page wrote the locale's paper.
TEST_F(PosterPageTest, ThePrintPreviewUsesTheLocalesPaperWhateverThePrinterHolds) {
  setPrinterDevMode(5);
  showWithPreview();
  chooseSize(1);
  for (const auto& [locale, paper] : {std::pair{kInchLocale, 1}, std::pair{kMetricLocale, 9}}) {
    setUserLocale(locale);
    int colour = -1, brightness = -1;
    AIO_SCAN_AREA area{};
    AIO_PRINT_LAYOUT out{};
    short given = 0;
    onPage([&] {
      // Renewed in each pass, so the paper written for the first locale cannot carry over into the
      // second.
      DEVMODEA* devmode = GetDevModeHolder().RenewWorkingDevMode();
      page.GetPrintSettings(&colour, &brightness, &area, &out, &devmode);
      given = devmode->dmPaperSize;
    });
    EXPECT_EQ(given, paper) << locale;
    EXPECT_EQ(out.layoutKind, 5);
    EXPECT_EQ(out.posterSize, 3);
  }
}

// Sets up both things a visit can leave behind, an accepted settings sheet and a file preview
// image, and then switches to another page.
TEST_F(PosterPageTest, LeavingThePageDropsTheFilePreviewAndTheAdvancedSettings) {
  showWithPreview();
  onPage([&] {
    page.sheet = [](AIO_ADV_PRINT_SETTINGS&) { return 1; };
  });
  press(PosterPage::kAdvancedLink, true);
  EXPECT_EQ(ask<int>([&] { return page.lastSheetKind; }), 2);
  EXPECT_TRUE(ask<bool>([&] { return page.m_bAdvancedInForce != FALSE; }));
  HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, 64);
  ASSERT_TRUE(GetDevModeHolder().SetFilePreviewImage(image));
  // The test frees its own block before leaving the page, so the holder's later release must not
  // concern this handle.
  GlobalFree(image);
  // Activating page 0 makes the sheet call OnKillActive on this page, which is where the clean-up
  // runs.
  onPage([&] { sheet.SetActivePage(0); });
  EXPECT_EQ(GetDevModeHolder().GetFilePreviewImage(), nullptr);
  EXPECT_FALSE(ask<bool>([&] { return page.m_bAdvancedInForce != FALSE; }));
}

// Starts without a preview, when showing leaves everything disabled, so that enabled controls are
// the work of this call. The action is usable even though no size is selected (-1).
TEST_F(PosterPageTest, TheScriptedButtonActionEnablesTheControlsAndTheAction) {
  holdScanPreview(false);
  show();
  onPage([&] { page.EnableButtons(); });
  for (int id : std::initializer_list<int>{PosterPage::kPosterSize, PosterPage::kPosterOption, PosterPage::kRotateButton, kActionButton})
    EXPECT_TRUE(enabled(id)) << id;
  EXPECT_EQ(ui.selection(item(PosterPage::kPosterSize)), -1);
}

}  // namespace
