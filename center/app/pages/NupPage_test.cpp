// The N-up page as a person uses it in a right-side sheet: the five radios
// give 2, 3, 4, 8 or 16 originals a sheet in the multi-page copy's output
// block (layout 6, nothing else), scanned over the locale's whole Letter
// or A4 page; the page keeps nothing of a visit when it is left.
#include "center/app/pages/NupPage.h"

#include "center/app/pages/testing/LayoutPageHost.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

using namespace center::pages::testing;
using platform::user::testing::galleryPicture;

class NupPageTest : public LayoutPageTest<NupPage> {
 protected:
  // Empties the recorded jobs before the press, so that onlyJob() can tell this copy from those of
  // earlier loop passes. Settling first lets the job finish before its record is read.
  std::shared_ptr<JobRecord> copyNow() {
    onPage([&] { page.jobs.clear(); });
    press(kActionButton);
    settle();
    return onlyJob();
  }
};

// The page is shown twice, and a choice made in between must not survive. Sixteen a sheet is
// clicked after the first showing, and the second has to come back to two.
TEST_F(NupPageTest, EachShowingAsksForTheBedPictureAndStartsAtTwoASheet) {
  show();
  EXPECT_EQ(main.of(1534), (std::vector<Sent>{{1534, 1, 0}}));
  EXPECT_TRUE(checked(NupPage::kTwoPerSheet));
  EXPECT_EQ(ask<HWND>([] { return ::GetFocus(); }), item(NupPage::kTwoPerSheet));
  EXPECT_EQ(ui.text(item(NupPage::kNotice)),
            "Lay the originals in the document feeder, or one after another on the glass.");
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-nup-page"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(item(NupPage::kSixteenPerSheet)));
  show();
  EXPECT_TRUE(checked(NupPage::kTwoPerSheet));
  EXPECT_FALSE(checked(NupPage::kSixteenPerSheet));
}

// Each radio runs a whole copy, with the locale alternating so that both page sizes are covered.
// The printer holds Legal (5) throughout, so a paper size of 1 or 9 in the job can only come from
// the locale.
TEST_F(NupPageTest, TheRadiosGiveThePagesASheetInLayoutSixOverTheLocalesWholePage) {
  GetDevModeHolder().SetScanDeviceName(CString("Office AIO"));
  setPrinterDevMode(5);
  const struct {
    int radio;
    int perSheet;
    const char* locale;
  } cases[] = {
      {0, 2, kInchLocale},
      {NupPage::kThreePerSheet, 3, kMetricLocale},
      {NupPage::kFourPerSheet, 4, kInchLocale},
      {NupPage::kEightPerSheet, 8, kMetricLocale},
      {NupPage::kSixteenPerSheet, 16, kInchLocale},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perSheet);
    setUserLocale(c.locale);
    show();
    // A radio of 0 means that nothing is clicked: the first case copies with the choice the page
    // starts with.
    if (c.radio) ASSERT_TRUE(ui.click(item(c.radio)));
    const std::shared_ptr<JobRecord> job = copyNow();
    EXPECT_EQ(job->type, AIO_TASK_MULTIPAGE_COPY);
    EXPECT_TRUE(job->copy);
    AIO_PRINT_LAYOUT expected{};
    expected.layoutKind = 6;
    expected.pagesPerSheet = c.perSheet;
    // Comparing the whole block against a zeroed one with two fields set also catches any other
    // field the page might fill in.
    EXPECT_EQ(std::memcmp(&job->out, &expected, sizeof expected), 0);
    const bool inches = c.locale == kInchLocale;
    EXPECT_EQ(job->area.left, 0);
    EXPECT_EQ(job->area.top, 0);
    // The floats are compared bit for bit, in inches: 8.5 by 11 for Letter, and about 8.2677 by
    // 11.6929 for A4, which is 210 and 297 mm divided by 25.4.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(job->area.width), inches ? 0x41080000u : 0x41044880u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(job->area.height), inches ? 0x41300000u : 0x413B161Eu);
    EXPECT_EQ(job->area.memoryHint, 0u);
    EXPECT_EQ(job->devmode.dmPaperSize, inches ? 1 : 9);
    EXPECT_EQ(job->device, "Office AIO");
    EXPECT_EQ(main.of(1540), (std::vector<Sent>{{1540, static_cast<WPARAM>(AIO_TASK_SUCCESS), 0}}));
  }
}

// Only the size warning's alternative answer leaves the go-back count at 0. A failure still goes
// back once and is the one case that writes the log line.
TEST_F(NupPageTest, TheSizeWarningsOtherAnswerKeepsThePageAFailureIsLoggedAndAnyOtherGoesBack) {
  const struct {
    int answer;
    int goBacks;
    bool logged;
  } cases[] = {{AIO_TASK_SUCCESS, 1, false}, {AIO_TASK_FAILURE, 1, true}, {AIO_TASK_SIZE_WARNING_ALTERNATIVE, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    logToFile();
    onPage([&] {
      page.answer = c.answer;
      sheet.goBackCalls = 0;
    });
    show();
    copyNow();
    EXPECT_EQ(goBacks(), c.goBacks);
    EXPECT_EQ(guiLog().find("NupPage::OnPrintNow() copy failed.") != std::string::npos, c.logged);
  }
}

TEST_F(NupPageTest, WithoutADevModeCopyNoTaskIsMadeAndThePageStays) {
  show();
  // The DEVMODE is taken away only after the page is up, so the failure arises at the press and
  // not while showing.
  GetDevModeHolder().SetPrinterDevMode(nullptr);
  press(kActionButton);
  settle();
  EXPECT_TRUE(ask<bool>([&] { return page.jobs.empty(); }));
  EXPECT_EQ(goBacks(), 0);
  EXPECT_TRUE(main.of(1540).empty());
  EXPECT_NE(guiLog().find("NupPage::OnPrintNow() failed to get DevMode."), std::string::npos);
}

// Legal and best quality accepted on the Letter and A4 paper page are in
// force for this visit's copies only.
TEST_F(NupPageTest, LeavingThePageDropsTheAdvancedSettings) {
  setPrinterDevMode(1);
  show();
  onPage([&] {
    // Stands in for the settings sheet: it edits the record as a user would, to A4 (9) and high
    // quality (-4), and returns 1 for accepted.
    page.sheet = [](AIO_ADV_PRINT_SETTINGS& record) {
      record.devMode.dmPaperSize = 9;
      record.devMode.dmPrintQuality = -4;
      return 1;
    };
  });
  press(NupPage::kAdvancedLink, true);
  EXPECT_EQ(ask<int>([&] { return page.lastSheetKind; }), 2);
  ASSERT_TRUE(ui.click(item(NupPage::kFourPerSheet)));
  // The printer's own block says Letter, so A4 in this job shows that the accepted settings were
  // used.
  std::shared_ptr<JobRecord> job = copyNow();
  EXPECT_EQ(job->devmode.dmPaperSize, 9);
  EXPECT_EQ(job->devmode.dmPrintQuality, -4);

  // With this answer the next copy does not send the page back, so its job is read with the page
  // still in place.
  onPage([&] { page.answer = AIO_TASK_SIZE_WARNING_ALTERNATIVE; });
  show();
  EXPECT_FALSE(ask<bool>([&] { return page.m_bAdvancedInForce != FALSE; }));
  EXPECT_TRUE(checked(NupPage::kTwoPerSheet));
  job = copyNow();
  // Letter and medium quality (-3) come from the printer's block again, not from the record
  // accepted during the earlier visit.
  EXPECT_EQ(job->devmode.dmPaperSize, 1);
  EXPECT_EQ(job->devmode.dmPrintQuality, -3);
  EXPECT_EQ(job->out.pagesPerSheet, 2);
}

}  // namespace
