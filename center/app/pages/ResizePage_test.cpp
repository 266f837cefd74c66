// The resize page as a person uses it in a right-side sheet: the three
// modes with their controls, the zoom text kept within 25 to 400, the
// output block they make for the copy of the glass or the print of the
// chosen files, the paper's text from the printer's record, and a page
// that stays without a task when no DEVMODE copy can be made.
#include "center/app/pages/ResizePage.h"

#include "center/app/pages/testing/LayoutPageHost.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace center::pages::testing;
using platform::user::testing::galleryPicture;

// Drives the page through its real controls and reads results back through the host. Page state is
// reached through onPage and ask, while clicks and typing go through the window helpers.
class ResizePageTest : public LayoutPageTest<ResizePage> {
 protected:
  // The preview has to be held before the page is shown, because showing is when the page decides
  // whether its modes are usable.
  void showWithPreview() {
    holdScanPreview(true);
    show();
  }
  void click(int id) {
    // The three links need a different kind of press from the radios, boxes and buttons.
    const bool link = id == ResizePage::kRotateLink || id == ResizePage::kPaperLink || id == ResizePage::kAdvancedLink;
    press(id, link);
  }
  // Replaces the zoom text key by key, so the page sees each step as a change. A failed ASSERT in
  // here ends only this helper, not the test that called it.
  void typeZoom(const std::string& text) {
    onPage([&] { page.m_zoomEdit.SetSel(0, -1); });
    ASSERT_TRUE(ui.focusOn(item(ResizePage::kZoomEdit)));
    // After the page corrects the text the caret may stand at the start, where backspace would
    // delete nothing; End also drops the selection, so the text goes one character at a time.
    ASSERT_TRUE(ui.pressKey(item(ResizePage::kZoomEdit), VK_END));
    // Three presses clear any text the field's limit allows; extra presses on an empty field do
    // nothing.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ui.pressKey(item(ResizePage::kZoomEdit), VK_BACK));
    ASSERT_TRUE(ui.type(item(ResizePage::kZoomEdit), text));
  }
  AIO_PRINT_LAYOUT block() { return ask<AIO_PRINT_LAYOUT>([&] { return page.BuildOutputBlock(); }); }
  AIO_OUTPUT_SIZE paperOutput() { return ask<AIO_OUTPUT_SIZE>([&] { return page.m_fitList.GetPaperOutputSize(); }); }
};

TEST_F(ResizePageTest, EachShowingResetsThePageAndAModeEnablesItsControls) {
  showWithPreview();
  // A fresh showing offers all three modes but chooses none.
  for (int id : std::initializer_list<int>{ResizePage::kFitPage, ResizePage::kFitSize, ResizePage::kZoom}) {
    EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(checked(id)) << id;
  }
  EXPECT_TRUE(checked(ResizePage::kCentre));
  EXPECT_TRUE(checked(ResizePage::kKeepProportions));
  for (int id : std::initializer_list<int>{ResizePage::kCentre, ResizePage::kKeepProportions, ResizePage::kRotateLink, ResizePage::kPaperLink,
                 ResizePage::kFitList, ResizePage::kZoomSpin, ResizePage::kZoomEdit, kActionButton})
    EXPECT_FALSE(enabled(id)) << id;
  // The reset also restores the starting zoom and the first entry of the fit list.
  EXPECT_EQ(ui.text(item(ResizePage::kZoomEdit)), "100");
  EXPECT_EQ(ui.selection(item(ResizePage::kFitList)), 0);

  // Which controls each mode makes usable.
  const struct {
    int radio;
    std::vector<int> on, off;
  } modes[] = {
      {ResizePage::kFitPage,
       {ResizePage::kPaperLink, ResizePage::kRotateLink, ResizePage::kCentre, ResizePage::kKeepProportions,
        kActionButton},
       {ResizePage::kFitList, ResizePage::kZoomSpin, ResizePage::kZoomEdit}},
      {ResizePage::kFitSize,
       {ResizePage::kFitList, ResizePage::kRotateLink, ResizePage::kCentre, ResizePage::kKeepProportions,
        kActionButton},
       {ResizePage::kPaperLink, ResizePage::kZoomSpin, ResizePage::kZoomEdit}},
      {ResizePage::kZoom,
       {ResizePage::kZoomEdit, ResizePage::kZoomSpin, ResizePage::kCentre, ResizePage::kRotateLink, kActionButton},
       {ResizePage::kPaperLink, ResizePage::kFitList, ResizePage::kKeepProportions}},
  };
  // The modes are clicked one after another without a new showing, so each handler must also undo
  // what the mode before it enabled.
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.radio);
    click(mode.radio);
    for (int id : mode.on) EXPECT_TRUE(enabled(id)) << id;
    for (int id : mode.off) EXPECT_FALSE(enabled(id)) << id;
    // One mode at a time.
    for (int radio : {ResizePage::kFitPage, ResizePage::kFitSize, ResizePage::kZoom})
      EXPECT_EQ(checked(radio), radio == mode.radio) << radio;
  }
  click(ResizePage::kFitPage);
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-resize-page"), std::vector<std::string>{});
  // Shown again: back to no mode.
  show();
  // The new showing must drop the mode chosen just before and disable the action button again.
  EXPECT_FALSE(checked(ResizePage::kZoom));
  EXPECT_FALSE(enabled(kActionButton));
  // Without a preview nothing is usable.
  holdScanPreview(false);
  show();
  EXPECT_FALSE(enabled(ResizePage::kFitPage));
  // A finished preview enables the modes by itself; the page does not have to be shown again.
  onPage([&] { page.OnPreviewDone(); });
  EXPECT_TRUE(enabled(ResizePage::kFitPage));
}

TEST_F(ResizePageTest, TheOutputBlockFollowsTheModeTheBoxesAndTheTurns) {
  const struct {
    const char* name;
    int radio;
    bool keep, centre;
    int layout;
    bool fitted;  // the list's chosen size, else the paper's, in the first pair
  } cases[] = {
      {"zoom", ResizePage::kZoom, true, true, 1, false},
      {"zoom, not centred", ResizePage::kZoom, true, false, 1, false},
      {"fit size, proportions kept", ResizePage::kFitSize, true, true, 4, true},
      {"fit size", ResizePage::kFitSize, false, false, 3, true},
      {"fit page, proportions kept", ResizePage::kFitPage, true, true, 4, false},
      {"fit page", ResizePage::kFitPage, false, true, 3, false},
  };
  // Each case shows the page anew, which checks both boxes again and clears the turns, so no case
  // inherits from the last.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    showWithPreview();
    click(c.radio);
    // An entry further down the list, whose size is narrower than the paper, so the output pair
    // can be told apart from the paper pair.
    if (c.radio == ResizePage::kFitSize) ASSERT_TRUE(ui.select(item(ResizePage::kFitList), 2));
    // Both boxes start checked, so one click clears them. No zoom case clears this one, as zoom
    // mode disables it.
    if (!c.keep) click(ResizePage::kKeepProportions);
    if (!c.centre) click(ResizePage::kCentre);
    const AIO_PRINT_LAYOUT out = block();
    EXPECT_EQ(out.layoutKind, c.layout);
    EXPECT_EQ(out.position, c.centre ? 2 : 1);
    // The reset leaves the zoom text at 100, but only the zoom mode reads it; the fitted modes
    // keep the block's 0.
    EXPECT_EQ(out.percentage, c.layout == 1 ? 100 : 0);
    const AIO_OUTPUT_SIZE paper = paperOutput();
    if (c.layout == 1) {
      // Zoom mode never fills the sizes, so they keep the zeros the block starts with.
      EXPECT_EQ(out.outputWidth, 0);
      EXPECT_EQ(out.paperWidth, 0);
    } else {
      // Makes sure the paper has a real size; two zero sizes would satisfy the comparisons below.
      EXPECT_GT(paper.width, 7.0f);
      EXPECT_EQ(out.paperWidth, paper.width);
      EXPECT_EQ(out.paperHeight, paper.height);
      const AIO_OUTPUT_SIZE size = c.fitted ? ask<AIO_OUTPUT_SIZE>([&] { return page.m_fitList.GetOutputSize(); })
                                            : paper;
      EXPECT_EQ(out.outputWidth, size.width);
      EXPECT_EQ(out.outputHeight, size.height);
      // Proves that the output came from the chosen entry and not from the paper.
      if (c.fitted) EXPECT_LT(out.outputWidth, paper.width);
    }
  }
  // Five turns are 450 degrees: 90 in the block.
  for (int i = 0; i < 5; ++i) click(ResizePage::kRotateLink);
  // The count began at 0 because the last case showed the page anew, and that case's fit page mode
  // is what keeps the rotate link enabled.
  EXPECT_EQ(ask<int>([&] { return page.m_nRotation; }), 450);
  EXPECT_EQ(block().rotation, 90);
  // No mode: layout 0.
  show();
  EXPECT_EQ(block().layoutKind, 0);
}

TEST_F(ResizePageTest, TheZoomTextStaysWithinTwentyFiveAndFourHundred) {
  showWithPreview();
  click(ResizePage::kZoom);
  // Choosing the mode already asked for a preview, which must not be counted against the typing.
  forgetPosted();
  // Erasing 100 passes through 10 and 1, both under 25, so neither the erasing nor the 5 may ask
  // for a preview.
  typeZoom("5");
  EXPECT_EQ(posted(1532), 0) << "5 is no zoom yet";
  // Moving the focus to another enabled control is what triggers the check of the lower limit.
  ASSERT_TRUE(ui.focusOn(item(ResizePage::kCentre)));
  EXPECT_EQ(ui.text(item(ResizePage::kZoomEdit)), "25");
  typeZoom("999");
  EXPECT_EQ(ui.text(item(ResizePage::kZoomEdit)), "400") << "at once, still typing";
  // The focus has not moved, so the 400 came from the change handler and not from the check on
  // leaving.
  EXPECT_EQ(ask<HWND>([] { return ::GetFocus(); }), item(ResizePage::kZoomEdit));
  forgetPosted();
  typeZoom("50");
  // At least one, not exactly one: erasing 400 passes through 40, which is a valid zoom and asks
  // for a preview of its own.
  EXPECT_GE(posted(1532), 1);
  ASSERT_TRUE(ui.focusOn(item(ResizePage::kCentre)));
  EXPECT_EQ(ui.text(item(ResizePage::kZoomEdit)), "50");
  // The block reads the number that was typed, not the 100 of the reset.
  EXPECT_EQ(block().percentage, 50);
  // An empty text becomes the least zoom on leaving.
  typeZoom("");
  ASSERT_TRUE(ui.focusOn(item(ResizePage::kCentre)));
  EXPECT_EQ(ui.text(item(ResizePage::kZoomEdit)), "25");
}

// Each known code is paired with the locale whose fallback text differs from the expected one, so
// a missed lookup cannot pass by luck. Code 42 is in no row and runs under both locales to show
// the fallback itself.
TEST_F(ResizePageTest, ThePaperTextNamesThePrintersPaperAndAnUnknownOneByTheLocale) {
  const struct {
    short paper;
    const char* locale;
    const char* text;
  } cases[] = {
      {1, kMetricLocale, "Letter (8.5 x 11 in)"},   {296, kMetricLocale, "Letter (8.5 x 11 in)"},
      {5, kInchLocale, "Legal (8.5 x 14 in)"},      {9, kInchLocale, "A4 (210 x 297 mm)"},
      {297, kInchLocale, "A4 (210 x 297 mm)"},      {258, kInchLocale, "4 x 6 in"},
      {301, kInchLocale, "4 x 6 in"},               {307, kInchLocale, "5 x 7 in"},
      {294, kInchLocale, "L (89 x 127 mm)"},        {271, kInchLocale, "Hagaki (100 x 148 mm)"},
      {42, kInchLocale, "Letter (8.5 x 11 in)"},    {42, kMetricLocale, "A4 (210 x 297 mm)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    setUserLocale(c.locale);
    // The locale and the record must be set before the showing, which is when the paper text is
    // worked out.
    setPrinterDevMode(c.paper);
    showWithPreview();
    EXPECT_EQ(ui.text(item(ResizePage::kPaperText)), c.text);
    // The list gets the record's own code even when the text is a fallback: 42 stays 42.
    EXPECT_EQ(ask<short>([&] { return page.m_fitList.m_nPaperSize; }), c.paper);
  }
}

TEST_F(ResizePageTest, ThePaperLinkRefreshesTheTextOnlyWhenThePaperChanged) {
  setPrinterDevMode(1);
  showWithPreview();
  click(ResizePage::kFitPage);
  // Only the media type changed: the text stays, no preview is asked.
  onPage([&] {
    // Takes the place of the settings sheet: it edits the record and answers 1, the answer the
    // page takes as accepted.
    page.sheet = [](AIO_ADV_PRINT_SETTINGS& record) {
      record.devMode.dmMediaType = 3;
      return 1;
    };
  });
  forgetPosted();
  click(ResizePage::kPaperLink);
  EXPECT_EQ(ask<int>([&] { return page.lastSheetKind; }), 3);
  EXPECT_EQ(ui.text(item(ResizePage::kPaperText)), "Letter (8.5 x 11 in)");
  // Accepted, but the paper is still 1, so the page neither rewrites its text nor asks for a
  // preview.
  EXPECT_EQ(posted(1532), 0);
  // A5 chosen through the advanced link.
  onPage([&] {
    page.sheet = [](AIO_ADV_PRINT_SETTINGS& record) {
      record.devMode.dmPaperSize = 11;
      return 1;
    };
  });
  // Both links share one handler, so the paper change must work from here as well.
  click(ResizePage::kAdvancedLink);
  EXPECT_EQ(ui.text(item(ResizePage::kPaperText)), "A5 (148 x 210 mm)");
  // One paper change asks for exactly one preview.
  EXPECT_EQ(posted(1532), 1);
  EXPECT_EQ(ask<short>([&] { return page.m_fitList.m_nPaperSize; }), 11);
  // Without a DEVMODE copy the link does nothing.
  GetDevModeHolder().SetPrinterDevMode(nullptr);
  // The count is compared with its earlier value because the two clicks above already ran the
  // sheet.
  const int runs = ask<int>([&] { return page.sheetRuns; });
  click(ResizePage::kPaperLink);
  EXPECT_EQ(ask<int>([&] { return page.sheetRuns; }), runs);
}

// Runs a copy and a print, each with an answer that leaves the page and one that keeps it. Failure
// goes back just as success does; only the alternative answer to the size warning stays.
TEST_F(ResizePageTest, TheCopyAndThePrintCarryTheBlockAndTheSizeWarningsOtherAnswerKeepsThePage) {
  GetDevModeHolder().SetScanDeviceName(CString("Office AIO"));
  setPrinterDevMode(5);
  const struct {
    LRESULT fileView;
    int answer;
    AIO_TASK_TYPE type;
    int goBacks;
  } cases[] = {
      {0, AIO_TASK_SUCCESS, AIO_TASK_COPY, 1},
      {0, AIO_TASK_SIZE_WARNING_ALTERNATIVE, AIO_TASK_COPY, 0},
      {1, AIO_TASK_FAILURE, AIO_TASK_PRINT, 1},
      {1, AIO_TASK_SIZE_WARNING_ALTERNATIVE, AIO_TASK_PRINT, 0},
  };
  for (const auto& c : cases) {
    // Gives each case its own trace number by adding 10 in the file view.
    SCOPED_TRACE(c.answer + 10 * c.fileView);
    main.fileView = c.fileView;
    main.files = c.fileView ? "C:\\photos\\dune.jpg" : "";
    // The page and sheet live through all the cases, so the records of the last one are cleared
    // first.
    onPage([&] {
      page.jobs.clear();
      page.answer = c.answer;
      sheet.goBackCalls = 0;
    });
    showWithPreview();
    click(ResizePage::kZoom);
    typeZoom("50");
    click(kActionButton);
    // The job's effects are looked at only after the page has settled.
    settle();
    const std::shared_ptr<JobRecord> job = onlyJob();
    EXPECT_EQ(job->type, c.type);
    EXPECT_EQ(job->copy, c.fileView == 0);
    EXPECT_EQ(job->out.layoutKind, 1);
    EXPECT_EQ(job->out.percentage, 50);
    EXPECT_EQ(job->out.position, 2);
    // The printer's own paper: this page does not force the locale's.
    EXPECT_EQ(job->devmode.dmPaperSize, 5);
    EXPECT_EQ(job->device, "Office AIO");
    EXPECT_EQ(goBacks(), c.goBacks);
    if (c.fileView) {
      // A print carries the chosen file and sends no 1540; a copy sends it once with the task's
      // answer.
      EXPECT_EQ(job->files, "C:\\photos\\dune.jpg");
      EXPECT_TRUE(main.of(1540).empty());
    } else {
      ASSERT_EQ(main.of(1526).size(), 1u);
      EXPECT_EQ(main.of(1526)[0].wParam, 0u);
      EXPECT_EQ(main.of(1540), (std::vector<Sent>{{1540, static_cast<WPARAM>(c.answer), 0}}));
    }
  }
}

// The mended fault: without a DEVMODE copy the job would have gone to the
// task with none.
TEST_F(ResizePageTest, WithoutADevModeCopyNoTaskIsMadeAndThePageStays) {
  showWithPreview();
  click(ResizePage::kFitPage);
  // Removed only after a mode was chosen, so the action button is enabled and the press really
  // reaches the job code.
  GetDevModeHolder().SetPrinterDevMode(nullptr);
  click(kActionButton);
  settle();
  EXPECT_TRUE(ask<bool>([&] { return page.jobs.empty(); }));
  EXPECT_EQ(goBacks(), 0);
  EXPECT_TRUE(main.of(1540).empty());
  EXPECT_TRUE(ui.isVisible(item(ResizePage::kFitPage)));
}

TEST_F(ResizePageTest, InTheFileViewNoChosenFileLeavesEverythingDisabled) {
  main.fileView = 1;
  show();
  EXPECT_EQ(ui.text(item(ResizePage::kStatusText)), "Choose a picture in the file list first.");
  EXPECT_FALSE(ui.isVisible(item(2016)));
  for (int id : std::initializer_list<int>{ResizePage::kFitPage, ResizePage::kFitSize, ResizePage::kZoom, kActionButton})
    EXPECT_FALSE(enabled(id)) << id;
  // Any count from 1 up is treated alike; 2 shows that it need not be a single file.
  onPage([&] { page.OnSelectionCountChanged(2); });
  EXPECT_EQ(main.of(1535).size(), 1u);
  EXPECT_TRUE(enabled(ResizePage::kFitPage));
  EXPECT_EQ(ui.text(item(ResizePage::kStatusText)), "The chosen picture is ready.");
  click(ResizePage::kFitPage);
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-resize-page-file-view"), std::vector<std::string>{});
  // Dropping to no file takes the modes away again.
  onPage([&] { page.OnSelectionCountChanged(0); });
  EXPECT_FALSE(enabled(ResizePage::kFitPage));
}

TEST_F(ResizePageTest, ThePrintPreviewGetsTheBlockAndAFreshDevModeCopy) {
  setPrinterDevMode(11);
  showWithPreview();
  click(ResizePage::kFitPage);
  int colour = -1, brightness = -1;
  AIO_SCAN_AREA area{};
  AIO_PRINT_LAYOUT out{};
  short paper = 0;
  onPage([&] {
    DEVMODEA* devmode = nullptr;
    page.GetPrintSettings(&colour, &brightness, &area, &out, &devmode);
    // Only the paper code leaves the block, not the pointer; a null record would show up as 0.
    paper = devmode ? devmode->dmPaperSize : 0;
  });
  // Fit page with proportions kept, since the reset leaves that box checked.
  EXPECT_EQ(out.layoutKind, 4);
  EXPECT_EQ(paper, 11);
}

}  // namespace
