/*
 * Runs a skinned button and its tip window inside a real dialog and checks where the tip sits,
 * when it is visible and how many clicks reach the owner. The tests that need the dialog build a
 * fresh SkinnedDialog and pass it to Drive, which shows it, runs the setup, finds the windows and
 * then calls the test body. The body works from outside the dialog's thread, so its calls on the
 * button object go through runOnWindowThread. The test of an empty text needs no dialog and calls
 * the button directly.
 */
#include "ui/util/CXKUButton.h"

#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "ui/util/testing/SkinnedDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace xku_button_test {

namespace {

using platform::user::runOnWindowThread;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using namespace ui::util::testing;

// Inside the 64 by 32 button and left of its tip, which starts 54 pixels from the button's left
// edge, so the mouse meets the button and not the tip.
constexpr POINT kOnFace{12, 24};
constexpr POINT kAway{-40, 90};  // on the dialog, clear of the button and its tip

// Shows the skinned dialog and drives it; `setUp` runs on the dialog's
// thread first (the owner's choices for its tips).
void Drive(SkinnedDialog& dialog, const std::function<void()>& setUp,
           const std::function<void(UiDriver&, HWND dialog, HWND button, HWND tip)>& drive) {
  // DoModal does not return until the dialog closes, so the driving steps are given as a second
  // function that runs while the dialog is up.
  shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                            [&](UiDriver& ui) {
                              HWND window = ui.waitFor(Query::ofText("Skinned controls"));
                              // A failed ASSERT returns from this lambda only, so `drive` is not
                              // run on a window that was not found.
                              ASSERT_NE(window, nullptr);
                              HWND button = ui.child(window, kXku);
                              ASSERT_TRUE(runOnWindowThread(window, setUp, 10000));
                              // The search has to include hidden windows, because a setup such as
                              // RaiseButton(FALSE) has already hidden the tip by now.
                              HWND tip = ui.waitFor(Query::ofClass("PnqtXkuTip").includingHidden());
                              ASSERT_NE(tip, nullptr);
                              drive(ui, window, button, tip);
                            });
}

int ClicksOf(SkinnedDialog& dialog, HWND window) {
  // Stays -1 if the call does not run on the dialog's thread, so that case cannot pass for a real
  // count.
  int clicks = -1;
  runOnWindowThread(
      window, [&] { clicks = dialog.clicks(kXku); }, 10000);
  return clicks;
}

TEST(ToolTipButtonTest, TipsShownByTheOwnerSitAtTheButtonsTopRightAndFollowItWhenTheDialogMoves) {
  SkinnedDialog dialog;
  Drive(
      dialog, [] {},
      [&](UiDriver& ui, HWND window, HWND button, HWND tip) {
        ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(tip); }));
        RECT face = ui.screenRect(button);
        RECT shown = ui.screenRect(tip);
        // The shares are cut to whole pixels: 54.4 becomes 54 across and 3.2 becomes 3 down.
        EXPECT_EQ(shown.left, face.left + 54);  // 85 % of 64
        EXPECT_EQ(shown.top, face.top + 3);     // 10 % of 32
        // CXkuTip::Show adds 10 to the width of the text, so more than 10 means that some text was
        // measured.
        EXPECT_GT(shown.right - shown.left, 10);
        // Entering the button does not show it again; the repaint after
        // leaving shows it where the owner wants it.
        ASSERT_TRUE(ui.hover(button, kOnFace));
        ASSERT_TRUE(ui.moveTo(button, kAway));
        EXPECT_TRUE(ui.waitUntil([&] { return ui.isVisible(tip); }));

        ASSERT_TRUE(runOnWindowThread(
            window,
            [&] {
              // The tip is a popup and not a child, so Windows does not carry it along with the
              // dialog. The redraw that follows includes the children and makes the button paint
              // at its new place.
              SetWindowPos(window, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
              RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            },
            10000));
        // Both sides are read afresh on each try and compared with each other, so the check does
        // not depend on where the dialog ends up on the screen.
        ASSERT_TRUE(ui.waitUntil([&] { return ui.screenRect(tip).left == ui.screenRect(button).left + 54; }));
        EXPECT_EQ(ui.screenRect(tip).top, ui.screenRect(button).top + 3);
      });
}

TEST(ToolTipButtonTest, AHoverTipShowsOverTheButtonAndGoesWhenTheMouseLeavesUnlessKept) {
  for (const BOOL keep : {FALSE, TRUE}) {
    SCOPED_TRACE(keep ? "kept on leave" : "hidden on leave");
    SkinnedDialog dialog;
    Drive(
        dialog,
        [&] {
          // Raising the button with its tip hidden leaves the hover as the one thing that can show
          // the tip afterwards.
          dialog.xku.RaiseButton(FALSE);
          dialog.xku.SetAllToolTipsDown(keep);
        },
        [&](UiDriver& ui, HWND, HWND button, HWND tip) {
          EXPECT_FALSE(ui.isVisible(tip));
          ASSERT_TRUE(ui.hover(button, kOnFace));
          EXPECT_TRUE(ui.isVisible(tip));
          ASSERT_TRUE(ui.moveTo(button, kAway));
          // The same move off the button must give opposite results: a hidden tip for keep FALSE,
          // a visible one for TRUE.
          EXPECT_EQ(ui.isVisible(tip), keep != FALSE);
        });
  }
}

TEST(ToolTipButtonTest, AClickOnTheTipIsAClickOnTheButtonTwiceOver) {
  struct Case {
    const char* what;
    bool overTheButtonFirst;  // the button holds the mouse when the tip is clicked
  } cases[] = {{"from elsewhere", false}, {"from the button", true}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    SkinnedDialog dialog;
    Drive(
        dialog, [] {},
        [&](UiDriver& ui, HWND window, HWND button, HWND tip) {
          ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(tip); }));
          if (each.overTheButtonFirst) {
            ASSERT_TRUE(ui.hover(button, kOnFace));
          }
          // The tip handles the release and not the press: its OnLButtonUp passes the click to the
          // button's ToolTipClicked.
          ASSERT_TRUE(ui.click(tip));
          // The press at the button's middle, then the tip's own.
          EXPECT_EQ(ClicksOf(dialog, window), 2);
        });
  }
}

TEST(ToolTipButtonTest, TheOwnerLowersTheChosenButtonWithItsTipHiddenAndRaisesItAgain) {
  SkinnedDialog dialog;
  Drive(
      dialog, [] {},
      [&](UiDriver& ui, HWND window, HWND button, HWND tip) {
        ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(tip); }));
        ASSERT_TRUE(runOnWindowThread(
            window, [&] { dialog.xku.LowerButton(FALSE); }, 10000));
        EXPECT_FALSE(ui.isVisible(tip));
        // Starts as the opposite of what is expected, so the check below passes only if the read
        // took place.
        bool pressed = false;
        runOnWindowThread(
            window, [&] { pressed = dialog.xku.IsPressed(); }, 10000);
        EXPECT_TRUE(pressed);
        ASSERT_TRUE(runOnWindowThread(
            window, [&] { dialog.xku.RaiseButton(TRUE); }, 10000));
        EXPECT_TRUE(ui.isVisible(tip));
        // `pressed` is still true from the first read, so this check too depends on a new read.
        runOnWindowThread(
            window, [&] { pressed = dialog.xku.IsPressed(); }, 10000);
        EXPECT_FALSE(pressed);
        (void)button;
      });
}

// The tip is a pop-up window of its own, so it has a picture of its own.
TEST(ToolTipButtonTest, TheTipIsInTheGallery) {
  SkinnedDialog dialog;
  Drive(
      dialog, [] {},
      [&](UiDriver& ui, HWND, HWND, HWND tip) {
        // The picture is taken of the tip window itself, so the tip has to be on the screen first.
        ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(tip); }));
        EXPECT_EQ(platform::user::testing::galleryPicture(tip, "util-tool-tip-button-tip"), std::vector<std::string>{});
      });
}

TEST(ToolTipButtonTest, ATipWithoutTextStaysAtSizeNothing) {
  // A bare parent created on the test's own thread, which lets the test call the button without
  // runOnWindowThread.
  HWND parent = ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
  CXKUButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 74, 42), CWnd::FromHandle(parent), 1004));
  button.SetToolTip(CWnd::FromHandle(parent), "", 0, RGB(255, 255, 225), 0);
  button.ShowTipset(TRUE);
  RECT rect{};
  ::GetWindowRect(button.TipWindow(), &rect);
  // With an empty text Show leaves the size from Create alone. Had it applied its padding, the
  // width would be 10 here.
  EXPECT_EQ(rect.right - rect.left, 0);
  EXPECT_EQ(rect.bottom - rect.top, 0);
  // The button's window goes before its parent's, while the C++ object that serves it still
  // exists.
  button.DestroyWindow();
  ::DestroyWindow(parent);
}

}  // namespace

}  // namespace xku_button_test
