// The right-side sheet in a window where the main dialog stands, as a
// person and the center's pages use it: pages chosen by index (the shown
// one, -1 and 16 doing nothing), the one step of history that a task
// page's Back button walks, the pages that tell the main window nothing,
// the panel layouts of the main pages, and keys that never turn a page.
#include "center/app/shell/RightSidePropSheet.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/LeftSidePropSheet.h"
#include "center/app/shell/testing/SheetsHost.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace right_side_sheet_test {

namespace {

using center::testing::coversSheet;
using center::testing::pressWithControlHeld;
using center::testing::SheetsHost;
using center::testing::SheetsHostRun;
using platform::user::testing::UiDriver;

constexpr int kBackButton = 1010;

class RightSidePropSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }

  // The host with a local device, or the device `info` names.
  void start(const AIO_SCAN_DEVICE_INFO& info = {}) {
    run.reset();
    run = std::make_unique<SheetsHostRun>([info] { GetDevModeHolder().SetScanDeviceInfo(info); });
    ASSERT_TRUE(run->ready());
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(run->window()); }));
    host().forget();
  }
  void TearDown() override {
    run.reset();
    GetDevModeHolder().SetScanDeviceInfo({});
  }

  SheetsHost& host() { return run->host(); }
  RightSidePropSheet& sheet() { return run->host().m_rightSheet; }
  int active() { return run->ask<int>([&] { return sheet().GetActiveIndex(); }); }
  int leftActive() { return run->ask<int>([&] { return host().m_leftSheet.GetActiveIndex(); }); }
  int show(int index) { return run->ask<int>([&, index] { return sheet().ShowPage(index); }); }
  void back() {
    run->onHost([&] { sheet().GoBack(); });
  }
  // The Back button of the page shown, clicked.
  void clickBack() {
    HWND page = run->ask<HWND>([&] { return sheet().GetActivePage()->m_hWnd; });
    HWND button = ui.child(page, kBackButton);
    ASSERT_NE(button, nullptr);
    // Each click lands beside the last: two soon on one place of an
    // owner-drawn button are a double click.
    const RECT place = ui.clientScreenRect(button);
    const LONG beside = (backClicks_++ % 2) * 8;
    ASSERT_TRUE(ui.clickAt(button, POINT{(place.right - place.left) / 2 - 4 + beside, (place.bottom - place.top) / 2}));
  }
  int backClicks_ = 0;
  std::vector<UINT> messages() { return host().messageNumbers(); }
  // What the main window was told once page `page` showed. The pages ask
  // for the view too (their print-kiosk switch, their own looks): the view
  // asked once stands for every asking.
  std::vector<UINT> toldOn(int page) {
    std::vector<UINT> told;
    for (const SheetsHost::Message& each : host().messages())
      if (each.rightPage == page &&
          (each.message != AIO_MSG_IS_FILE_VIEW ||
           std::find(told.begin(), told.end(), AIO_MSG_IS_FILE_VIEW) == told.end()))
        told.push_back(each.message);
    return told;
  }
  // What the main window was told once page `page` showed, up to the page
  // change: a page asks for the view again whenever it paints, which it may
  // do before a test looks, so what a step told ends with its change.
  std::vector<UINT> toldUpToTheChange(int page) {
    std::vector<UINT> told = toldOn(page);
    const auto change = std::find(told.begin(), told.end(), AIO_MSG_PAGE_CHANGED);
    if (change != told.end()) told.erase(change + 1, told.end());
    return told;
  }

  UiDriver ui;
  std::unique_ptr<SheetsHostRun> run;
};

const std::vector<UINT> kSwitched{AIO_MSG_IS_FILE_VIEW, AIO_MSG_PAGE_CHANGED};

TEST_F(RightSidePropSheetTest, HoldsTheSixteenPagesOnTheirTemplatesInTheOrderOfTheirIndexes) {
  const UINT templates[] = {132, 152, 131, 155, 156, 157, 158, 159, 2055, 2117, 2124, 2255, 3901, 234, 3995, 136};
  run->onHost([&] {
    ASSERT_EQ(sheet().GetPageCount(), 16);
    for (int index = 0; index < 16; ++index) {
      CPropertyPage* page = sheet().GetPage(index);
      EXPECT_EQ(page->m_psp.pszTemplate, MAKEINTRESOURCEA(templates[index])) << index;
      EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(AIORSPropertyPage))) << index;
    }
    EXPECT_EQ(sheet().GetPage(RightSidePropSheet::kNupPage), &sheet().m_nupPage);
    EXPECT_EQ(sheet().GetPage(RightSidePropSheet::kNetworkMainPage), &sheet().m_networkMainPage);
    EXPECT_STREQ(sheet().GetRuntimeClass()->m_lpszClassName, "RightSidePropSheet");
  });
}

TEST_F(RightSidePropSheetTest, StartsOnTheMainPageOverTheWholeSheetWithItsTabsHidden) {
  EXPECT_EQ(active(), 0);
  EXPECT_EQ(leftActive(), 0);
  run->onHost([&] {
    EXPECT_TRUE(coversSheet(*sheet().GetPage(0), sheet()));
    EXPECT_FALSE(sheet().GetTabControl()->IsWindowVisible());
  });
}

// The page shown, -1 and 16: nothing, not even a message, and the history
// stays (Back still returns to the page before the last switch).
TEST_F(RightSidePropSheetTest, ShowingThePageShownOrAnIndexOutsideThePagesDoesNothing) {
  ASSERT_NE(show(RightSidePropSheet::kPosterPage), 0);
  host().forget();
  for (int index : {static_cast<int>(RightSidePropSheet::kPosterPage), -1, 16, 1000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(show(index), 0);
    EXPECT_EQ(active(), RightSidePropSheet::kPosterPage);
    EXPECT_TRUE(messages().empty());
  }
  back();
  EXPECT_EQ(active(), RightSidePropSheet::kMainPage);
}

TEST_F(RightSidePropSheetTest, AShownPageIsPreparedLaidOverTheSheetAndTheMainWindowTold) {
  EXPECT_NE(show(RightSidePropSheet::kEmailPage), 0);
  EXPECT_EQ(active(), RightSidePropSheet::kEmailPage);
  // Prepared for the scan view: its action button carries the scan's caption.
  EXPECT_EQ(run->ask<std::string>([&] {
    CString caption, expected;
    sheet().m_emailPage.m_actionButton.GetWindowText(caption);
    expected.LoadString(4035);
    return std::string(caption == expected ? "scan view" : caption.GetString());
  }),
            "scan view");
  EXPECT_EQ(toldOn(RightSidePropSheet::kEmailPage), kSwitched);
  run->onHost([&] {
    EXPECT_TRUE(coversSheet(sheet().m_emailPage, sheet()));
    EXPECT_TRUE(sheet().m_emailPage.IsWindowVisible());
  });
}

// The N-up page, and every page while the file view is on, choose their
// preview themselves: the main window is asked, and told nothing more.
TEST_F(RightSidePropSheetTest, TheNupPageAndAnyPageOfTheFileViewSendNoPageChange) {
  struct Case {
    const char* name;
    BOOL fileView;
    int page;
    std::vector<UINT> sent;
  };
  const Case cases[] = {
      {"the N-up page in the scan view", FALSE, RightSidePropSheet::kNupPage, {AIO_MSG_IS_FILE_VIEW}},
      {"the fax page in the scan view", FALSE, RightSidePropSheet::kFaxPage, kSwitched},
      {"the N-up page in the file view", TRUE, RightSidePropSheet::kNupPage, {AIO_MSG_IS_FILE_VIEW}},
      {"the poster page in the file view", TRUE, RightSidePropSheet::kPosterPage, {AIO_MSG_IS_FILE_VIEW}},
      {"the file main page in the file view", TRUE, RightSidePropSheet::kFileMainPage, {AIO_MSG_IS_FILE_VIEW}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(RightSidePropSheet::kMainPage);
    host().m_bFileView = c.fileView;
    host().forget();
    EXPECT_NE(show(c.page), 0);
    EXPECT_EQ(active(), c.page);
    EXPECT_EQ(toldOn(c.page), c.sent);
    host().m_bFileView = FALSE;
  }
}

// Poster after the main page, the left sheet on its scan preview: Back
// shows the main page again over the sheet, leaves the left sheet, and
// tells the main window without asking it; Back again is the poster,
// which is not prepared again.
TEST_F(RightSidePropSheetTest, BackReturnsToThePageBeforeAndASecondBackToThePageLeft) {
  ASSERT_NE(show(RightSidePropSheet::kPosterPage), 0);
  host().forget();
  clickBack();
  EXPECT_EQ(active(), RightSidePropSheet::kMainPage);
  EXPECT_EQ(leftActive(), LeftSidePropSheet::kScanPreviewPage);
  EXPECT_EQ(toldUpToTheChange(RightSidePropSheet::kMainPage), std::vector<UINT>{AIO_MSG_PAGE_CHANGED});
  EXPECT_TRUE(run->ask<bool>([&] { return coversSheet(sheet().m_mainPage, sheet()); }));
  host().forget();
  back();
  EXPECT_EQ(active(), RightSidePropSheet::kPosterPage);
  EXPECT_EQ(toldUpToTheChange(RightSidePropSheet::kPosterPage), std::vector<UINT>{AIO_MSG_PAGE_CHANGED});
  clickBack();
  EXPECT_EQ(active(), RightSidePropSheet::kMainPage);
}

// A task page that showed the file preview on the left: Back brings the
// left page that was shown when the task page was opened.
TEST_F(RightSidePropSheetTest, BackRestoresTheLeftPageShownWhenTheTaskPageWasOpened) {
  ASSERT_NE(show(RightSidePropSheet::kResizePage), 0);
  run->onHost([&] { host().m_leftSheet.ShowPage(LeftSidePropSheet::kFilePreviewPage); });
  ASSERT_EQ(leftActive(), LeftSidePropSheet::kFilePreviewPage);
  clickBack();
  EXPECT_EQ(active(), RightSidePropSheet::kMainPage);
  EXPECT_EQ(leftActive(), LeftSidePropSheet::kScanPreviewPage);
  // The remembered left page stays: the second Back leaves the left as it is.
  run->onHost([&] { host().m_leftSheet.ShowPage(LeftSidePropSheet::kAlbumViewPage); });
  back();
  EXPECT_EQ(active(), RightSidePropSheet::kResizePage);
  EXPECT_EQ(leftActive(), LeftSidePropSheet::kScanPreviewPage);
}

TEST_F(RightSidePropSheetTest, BeforeAnySwitchBackStaysOnThePageShown) {
  run->onHost([&] {
    RightSidePropSheet fresh;
    fresh.SetLeftSheet(&host().m_leftSheet);
    ASSERT_TRUE(fresh.Create(&host(), WS_CHILD, 0));
    const int shown = fresh.GetActiveIndex();
    fresh.GoBack();
    EXPECT_EQ(fresh.GetActiveIndex(), shown);
    EXPECT_EQ(fresh.ShowPage(RightSidePropSheet::kFaxPage), 1);
    EXPECT_EQ(fresh.m_nPrevRightPage, shown);
  });
  EXPECT_EQ(leftActive(), LeftSidePropSheet::kScanPreviewPage);
}

// Ctrl with Tab, Page Up or Page Down, on a page's Back button and on the
// sheet itself, never turns the page.
TEST_F(RightSidePropSheetTest, CtrlTabAndCtrlPageKeysNeverTurnThePage) {
  ASSERT_NE(show(RightSidePropSheet::kScanFilePage), 0);
  HWND page = run->ask<HWND>([&] { return sheet().m_scanFilePage.m_hWnd; });
  HWND button = ui.child(page, kBackButton);
  ASSERT_NE(button, nullptr);
  HWND sheetWindow = sheet().m_hWnd;
  for (HWND target : {button, sheetWindow}) {
    for (UINT key : {VK_TAB, VK_PRIOR, VK_NEXT}) {
      SCOPED_TRACE(key);
      ASSERT_TRUE(ui.focusOn(target));
      ASSERT_TRUE(pressWithControlHeld(ui, target, key));
      EXPECT_EQ(active(), RightSidePropSheet::kScanFilePage);
    }
  }
}

TEST_F(RightSidePropSheetTest, PanelLayoutsReachTheMainPageShownUnlessItScansOnTheNetwork) {
  struct Case {
    const char* name;
    bool networkDevice;
    int page;
    int mainView;  // after all panels, copy panel, third panel, in turn
    int copyView;
    int thirdView;
  };
  // Views: 4 all panels, 2 copy panel, 3 third panel; the page's own
  // view stays where nothing was asked of it.
  const Case cases[] = {
      {"the main page of a local device", false, RightSidePropSheet::kMainPage, 4, 2, 3},
      {"the main page of a network device", true, RightSidePropSheet::kMainPage, 3, 3, 3},
      {"the file main page", false, RightSidePropSheet::kFileMainPage, 4, 2, 3},
      {"the file main page of a network device", true, RightSidePropSheet::kFileMainPage, 4, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AIO_SCAN_DEVICE_INFO info{};
    info.bNetwork = c.networkDevice ? 1 : 0;
    start(info);
    if (c.page != RightSidePropSheet::kMainPage) show(c.page);
    int& view = c.page == RightSidePropSheet::kMainPage ? sheet().m_mainPage.m_nView : sheet().m_fileMainPage.m_nView;
    // Begin from the third panel, so that each step shows.
    run->onHost([&] { view = 3; });
    run->onHost([&] { sheet().ShowAllPanels(); });
    EXPECT_EQ(view, c.mainView);
    run->onHost([&] { sheet().ShowCopyPanel(); });
    EXPECT_EQ(view, c.copyView);
    run->onHost([&] { view = 4; });
    run->onHost([&] { sheet().ShowThirdPanel(); });
    EXPECT_EQ(view, c.thirdView);
  }
}

TEST_F(RightSidePropSheetTest, PanelLayoutsOnATaskPageChangeNoMainPage) {
  ASSERT_NE(show(RightSidePropSheet::kAlbumPage), 0);
  run->onHost([&] {
    sheet().m_mainPage.m_nView = 1;
    sheet().m_fileMainPage.m_nView = 1;
    sheet().ShowAllPanels();
    sheet().ShowCopyPanel();
    sheet().ShowThirdPanel();
    EXPECT_EQ(sheet().m_mainPage.m_nView, 1);
    EXPECT_EQ(sheet().m_fileMainPage.m_nView, 1);
  });
}

TEST_F(RightSidePropSheetTest, PaintsItsBackgroundAndItsControlsWhite) {
  run->onHost([&] {
    CRect client;
    sheet().GetClientRect(&client);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP picture = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
    HGDIOBJ previous = ::SelectObject(memory, picture);
    RECT all{0, 0, client.Width(), client.Height()};
    ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    EXPECT_NE(sheet().SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0), 0);
    EXPECT_EQ(::GetPixel(memory, client.Width() / 2, client.Height() / 2), RGB(255, 255, 255));
    ::SelectObject(memory, previous);
    ::DeleteObject(picture);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    HWND control = ::GetWindow(sheet().m_mainPage.m_hWnd, GW_CHILD);
    EXPECT_EQ(sheet().SendMessage(WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(control)),
              reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH)));
  });
}

// Both sheets where the main dialog places them: the scan view's pages,
// then a task page beside the scan preview.
TEST_F(RightSidePropSheetTest, GalleryPicturesOfTheSheetsWithTheMainPageAndATaskPage) {
  using platform::user::testing::galleryPicture;
  EXPECT_EQ(galleryPicture(run->window(), "center-side-sheets-main-page"), std::vector<std::string>{});
  ASSERT_NE(show(RightSidePropSheet::kPosterPage), 0);
  EXPECT_EQ(galleryPicture(run->window(), "center-side-sheets-task-page"), std::vector<std::string>{});
}

}  // namespace

}  // namespace right_side_sheet_test
