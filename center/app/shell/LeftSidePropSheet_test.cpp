// The left-side sheet in a window where the main dialog stands: its three
// pages by index, pages shown over the whole sheet, indexes that change
// nothing, the right-side sheet handed to the file preview, and keys that
// never turn a page.
#include "center/app/shell/LeftSidePropSheet.h"

#include "center/app/shell/RightSidePropSheet.h"
#include "center/app/shell/testing/SheetsHost.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <memory>

namespace left_side_sheet_test {

namespace {

using center::testing::coversSheet;
using center::testing::pressWithControlHeld;
using center::testing::SheetsHostRun;
using platform::user::testing::UiDriver;

class LeftSidePropSheetTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests can use run and the
  // sheet without checking them again. TearDown still runs.
  void SetUp() override {
    run = std::make_unique<SheetsHostRun>();
    ASSERT_TRUE(run->ready());
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(run->window()); }));
  }
  void TearDown() override { run.reset(); }

  LeftSidePropSheet& sheet() { return run->host().m_leftSheet; }
  int active() { return run->ask<int>([&] { return sheet().GetActiveIndex(); }); }
  // The page's place in the sheet.
  CRect placeOf(int index) {
    // GetWindowRect answers in screen coordinates; ScreenToClient makes them relative to the
    // sheet, so the result doesn't depend on where the host window stands.
    return run->ask<CRect>([&, index] {
      CRect rect;
      sheet().GetPage(index)->GetWindowRect(&rect);
      sheet().ScreenToClient(&rect);
      return rect;
    });
  }
  UiDriver ui;
  std::unique_ptr<SheetsHostRun> run;
};

TEST_F(LeftSidePropSheetTest, HoldsTheScanPreviewTheFilePreviewAndTheAlbumViewInThatOrder) {
  run->onHost([&] {
    ASSERT_EQ(sheet().GetPageCount(), 3);
    EXPECT_EQ(sheet().GetPage(LeftSidePropSheet::kScanPreviewPage), &sheet().m_scanPreviewPage);
    EXPECT_EQ(sheet().GetPage(LeftSidePropSheet::kFilePreviewPage), &sheet().m_filePreviewPage);
    EXPECT_EQ(sheet().GetPage(LeftSidePropSheet::kAlbumViewPage), &sheet().m_albumViewPage);
    // A page made from a numbered resource keeps the number itself in pszTemplate. The comparison
    // is therefore of pointer values; reading it as a string would follow an address such as 129.
    const UINT templates[] = {129, 130, 2256};
    for (int index = 0; index < 3; ++index)
      EXPECT_EQ(sheet().GetPage(index)->m_psp.pszTemplate, MAKEINTRESOURCEA(templates[index])) << index;
    EXPECT_STREQ(sheet().GetRuntimeClass()->m_lpszClassName, "LeftSidePropSheet");
    EXPECT_FALSE(sheet().GetTabControl()->IsWindowVisible());
  });
}

TEST_F(LeftSidePropSheetTest, TheFilePreviewKnowsTheRightSideSheet) {
  EXPECT_EQ(sheet().m_filePreviewPage.m_pRightSheet, &run->host().m_rightSheet);
}

TEST_F(LeftSidePropSheetTest, APageShownFillsTheWholeSheet) {
  EXPECT_EQ(active(), LeftSidePropSheet::kScanPreviewPage);
  EXPECT_TRUE(run->ask<bool>([&] { return coversSheet(sheet().m_scanPreviewPage, sheet()); }));
  // The sheet starts on page 0, so going to 2 and then to 1 makes each call a real switch; asking
  // for page 0 first would test nothing.
  for (int index : {LeftSidePropSheet::kAlbumViewPage, LeftSidePropSheet::kFilePreviewPage}) {
    SCOPED_TRACE(index);
    run->onHost([&] { sheet().ShowPage(index); });
    EXPECT_EQ(active(), index);
    EXPECT_TRUE(run->ask<bool>([&] { return coversSheet(*sheet().GetPage(index), sheet()); }));
    EXPECT_TRUE(run->ask<bool>([&] { return sheet().GetPage(index)->IsWindowVisible() != FALSE; }));
  }
}

// The page shown, -1 and 3 change nothing, not even the page's size.
TEST_F(LeftSidePropSheetTest, ThePageShownAndIndexesOutsideThePagesChangeNothing) {
  // An odd place marks the page: 40 by 30 at (4, 4) reads back as (4, 4, 44, 34). If ShowPage
  // fitted the page again, this rectangle would be lost even though the active index stayed the
  // same.
  run->onHost([&] { sheet().m_scanPreviewPage.MoveWindow(4, 4, 40, 30, FALSE); });
  // The cast gives the list a single type; an enumerator beside plain ints would not compile here.
  for (int index : {static_cast<int>(LeftSidePropSheet::kScanPreviewPage), -1, 3}) {
    SCOPED_TRACE(index);
    run->onHost([&] { sheet().ShowPage(index); });
    EXPECT_EQ(active(), LeftSidePropSheet::kScanPreviewPage);
    EXPECT_EQ(placeOf(LeftSidePropSheet::kScanPreviewPage), CRect(4, 4, 44, 34));
  }
}

TEST_F(LeftSidePropSheetTest, CtrlTabAndCtrlPageKeysNeverTurnThePage) {
  HWND sheetWindow = sheet().m_hWnd;
  for (UINT key : {VK_TAB, VK_PRIOR, VK_NEXT}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(ui.focusOn(sheetWindow));
    ASSERT_TRUE(pressWithControlHeld(ui, sheetWindow, key));
    // Checked after each key, because a turn forward by one key and a turn back by the next would
    // cancel out by the end of the loop.
    EXPECT_EQ(active(), LeftSidePropSheet::kScanPreviewPage);
  }
}

// Arrows for the sheet window itself are swallowed; a page's own controls
// still get theirs.
TEST_F(LeftSidePropSheetTest, ArrowKeysStillReachThePagesControls) {
  run->onHost([&] {
    HWND control = ::GetWindow(sheet().m_scanPreviewPage.m_hWnd, GW_CHILD);
    // Inside the lambda a failed ASSERT leaves only the lambda, which is enough to keep a null
    // control out of the messages below.
    ASSERT_NE(control, nullptr);
    for (UINT key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_TAB}) {
      SCOPED_TRACE(key);
      // The two messages differ only in their target window, so the opposite results show that the
      // target decides. They are passed straight to PreTranslateMessage, whose TRUE means the key
      // goes no further.
      MSG toSheet{sheet().m_hWnd, WM_KEYDOWN, key, 0, 0, {}};
      EXPECT_TRUE(sheet().PreTranslateMessage(&toSheet));
      MSG toControl{control, WM_KEYDOWN, key, 0, 0, {}};
      EXPECT_FALSE(sheet().PreTranslateMessage(&toControl));
    }
  });
}

}  // namespace

}  // namespace left_side_sheet_test
