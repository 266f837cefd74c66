/*
 * Checks a skinned push button in two ways. A table of user acts is played against the four
 * buttons of a modal dialog: for each row a new dialog is shown, the driver performs the act, and
 * then the click count and two pixels are read back and compared. The fixture tests below skip the
 * driver and work on one button in a bare parent window, calling its methods and sending it mouse
 * messages directly. The pixels come from the dialog's own surface, so the table judges what a
 * person would see and not the button's internal state.
 */
#include "ui/util/COwnButton.h"

#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "ui/util/testing/SkinnedDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::user::runOnWindowThread;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using namespace ui::util::testing;

// Points of a button's client area (64 x 32): on the face, in a transparent
// corner, and outside the button in the dialog.
constexpr POINT kOnFace{12, 24};
constexpr POINT kCorner{1, 1};
// In the button's client coordinates x = -8 lies left of its edge and y = 50 below its 32 rows, so
// the release point misses the button on both axes.
constexpr POINT kOutside{-8, 50};

// What a person does to a button.
enum class Act {
  Hover,
  Press,
  Click,
  ReleaseOutside,
  ReleaseInCorner,
  ClickCorner,
  ClickDisabled,
  Space,
  Mnemonic,
  DoubleClick
};

// Plays one act through the driver. A failed ASSERT returns from this function only, so the caller
// still goes on to read the count and the colours.
void act(UiDriver& ui, HWND dialog, HWND button, Act what, char mnemonic) {
  switch (what) {
    case Act::Hover:
      ASSERT_TRUE(ui.hover(button, kOnFace));
      break;
    case Act::Press:
      // Nothing releases the mouse here, so the look is read while the button is still held down.
      ASSERT_TRUE(ui.press(button, kOnFace));
      break;
    case Act::Click:
      ASSERT_TRUE(ui.press(button, kOnFace));
      ASSERT_TRUE(ui.release(button, kOnFace));
      break;
    case Act::ReleaseOutside:
      ASSERT_TRUE(ui.press(button, kOnFace));
      ASSERT_TRUE(ui.release(button, kOutside));
      break;
    case Act::ReleaseInCorner:
      ASSERT_TRUE(ui.press(button, kOnFace));
      ASSERT_TRUE(ui.release(button, kCorner));
      break;
    case Act::ClickCorner:
      ASSERT_TRUE(ui.clickAt(button, kCorner));
      break;
    case Act::ClickDisabled:
      // The owner repaints what it draws itself.
      ASSERT_TRUE(runOnWindowThread(
          button, [&] { EnableWindow(button, FALSE), InvalidateRect(dialog, nullptr, TRUE); }, 10000));
      // The click comes after the disabling has run on the window's thread, so it meets a window
      // that is already disabled.
      ASSERT_TRUE(ui.clickAt(button, kOnFace));
      break;
    case Act::Space:
      ASSERT_TRUE(ui.focusOn(button));
      ASSERT_TRUE(ui.pressKey(button, VK_SPACE));
      break;
    case Act::Mnemonic:
      // The key goes to the dialog with Alt held, not to the button, because the dialog is what
      // turns a mnemonic into a click. Virtual key codes equal the character codes of capital
      // letters and digits only, so the mnemonic must be one of these: a lower-case 'a' (0x61)
      // would press the numeric pad's 1.
      ASSERT_TRUE(ui.pressKey(dialog, static_cast<UINT>(mnemonic), {VK_MENU}));
      break;
    case Act::DoubleClick:
      ASSERT_TRUE(ui.doubleClickAt(button, kOnFace));
      break;
  }
}

// The colour the dialog shows at a point of a control, all painting done.
COLORREF shownAt(HWND dialog, HWND control, POINT point) {
  // Stays CLR_INVALID, which is no real colour, if the read below does not get to run.
  COLORREF colour = CLR_INVALID;
  runOnWindowThread(
      dialog,
      [&] {
        // Without RDW_INVALIDATE this paints just what is already marked as invalid. A button that
        // changed its state but did not ask for a repaint therefore still shows its old face here.
        RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The pixel is read from the dialog's device context, so the point has to move from the
        // control's coordinates to the dialog's. `point` is this function's own copy, and the
        // caller's constant is not touched.
        MapWindowPoints(control, dialog, &point, 1);
        // GetDC and ReleaseDC must run on the same thread, which is why both sit inside the posted
        // function.
        HDC dc = GetDC(dialog);
        colour = GetPixel(dc, point.x, point.y);
        ReleaseDC(dialog, dc);
      },
      10000);
  return colour;
}

// One row of the table: the act done to a button, the clicks the dialog must have counted and the
// face left showing.
struct ClickRule {
  int button;
  Act act;
  int clicks;
  COLORREF look;  // the face at kOnFace afterwards
};

// Own: normal, hover and pressed faces, painting itself; a focused one shows
// its hover face, and a double click counts twice. Gui: the same faces and a disabled one, drawn by the
// dialog. Plain: a normal face only, painting itself.
const ClickRule kClickRules[] = {
    {kOwn, Act::Hover, 0, kHoverFace},
    {kOwn, Act::Press, 0, kPressedFace},
    {kOwn, Act::Click, 1, kHoverFace},
    {kOwn, Act::ReleaseOutside, 0, kHoverFace},
    {kOwn, Act::ReleaseInCorner, 0, kHoverFace},
    {kOwn, Act::ClickCorner, 0, kNormalFace},
    {kOwn, Act::ClickDisabled, 0, kNormalFace},
    {kOwn, Act::Space, 1, kHoverFace},
    {kOwn, Act::Mnemonic, 1, kHoverFace},
    {kOwn, Act::DoubleClick, 2, kHoverFace},
    {kGui, Act::Hover, 0, kHoverFace},
    {kGui, Act::Press, 0, kPressedFace},
    {kGui, Act::Click, 1, kNormalFace},
    {kGui, Act::ReleaseOutside, 0, kNormalFace},
    {kGui, Act::ReleaseInCorner, 0, kNormalFace},
    {kGui, Act::ClickCorner, 0, kNormalFace},
    {kGui, Act::ClickDisabled, 0, kDisabledFace},
    {kGui, Act::Space, 1, kNormalFace},
    // A release inverts the hover look; no mouse move set it here.
    {kGui, Act::Mnemonic, 1, kHoverFace},
    // The second press is the control's double-click notice, not a click.
    {kGui, Act::DoubleClick, 1, kNormalFace},
    {kPlain, Act::Hover, 0, kNormalFace},
    {kPlain, Act::Press, 0, kNormalFace},
    {kPlain, Act::Click, 1, kNormalFace},
    {kPlain, Act::ReleaseOutside, 0, kNormalFace},
    // Without a pressed face the control's own rule holds: the corner is
    // inside its window.
    {kPlain, Act::ReleaseInCorner, 1, kNormalFace},
    {kPlain, Act::ClickCorner, 0, kNormalFace},
    {kPlain, Act::ClickDisabled, 0, kNormalFace},
    {kPlain, Act::Space, 1, kNormalFace},
    {kPlain, Act::Mnemonic, 1, kNormalFace},
    {kPlain, Act::DoubleClick, 2, kNormalFace},
    // Xku: clicks on the press and stays pressed; a focused, raised one
    // shows its hover face.
    {kXku, Act::Hover, 0, kHoverFace},
    {kXku, Act::Press, 1, kPressedFace},
    {kXku, Act::Click, 1, kPressedFace},
    {kXku, Act::ReleaseOutside, 1, kPressedFace},
    {kXku, Act::ReleaseInCorner, 1, kPressedFace},
    {kXku, Act::ClickCorner, 0, kNormalFace},
    {kXku, Act::ClickDisabled, 0, kNormalFace},
    {kXku, Act::Space, 1, kHoverFace},
    {kXku, Act::Mnemonic, 1, kPressedFace},
    {kXku, Act::DoubleClick, 2, kPressedFace},
};

TEST(SkinnedButtonClickRulesTest, EachActGivesItsClicksAndLook) {
  // A new dialog for each row keeps hover, focus and click counts of one act from leaking into the
  // next.
  for (const ClickRule& rule : kClickRules) {
    SCOPED_TRACE("button " + std::to_string(rule.button) + ", act " + std::to_string(static_cast<int>(rule.act)));
    SkinnedDialog dialog;
    // Start values that no row expects: if the drive stops early, the comparisons at the end fail
    // instead of passing by chance.
    int clicks = -1;
    COLORREF look = CLR_INVALID, corner = CLR_INVALID;
    shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                              [&](UiDriver& ui) {
                                HWND window = ui.waitFor(Query::ofText("Skinned controls"));
                                ASSERT_NE(window, nullptr);
                                HWND button = ui.child(window, rule.button);
                                // The mnemonic is taken as the caption's second character, so the
                                // captions must begin with the ampersand: "&Save" would give 'S'.
                                char caption[16] = {};
                                GetWindowTextA(button, caption, sizeof caption);
                                act(ui, window, button, rule.act, caption[1]);
                                // Read on the window's thread, where the clicks are counted, so
                                // the read cannot fall into the middle of a handler.
                                runOnWindowThread(
                                    window, [&] { clicks = dialog.clicks(rule.button); }, 10000);
                                look = shownAt(window, button, kOnFace);
                                corner = shownAt(window, button, kCorner);
                              });
    EXPECT_EQ(clicks, rule.clicks);
    EXPECT_EQ(look, rule.look);
    EXPECT_EQ(corner, kBackground);  // a transparent corner shows the dialog
  }
}

// What the tests read of a button beyond its looks.
class Probe : public COwnButton {
 public:
  BOOL backsCaptured() const { return m_bBacksCaptured; }
  LOGFONTA font() const {
    // Reads the record back from the font handle in use, so the tests see the font that was really
    // made. It stays all zero if there is no such font.
    LOGFONTA font{};
    ::GetObjectA(m_hFont, sizeof font, &font);
    return font;
  }
};

// One 64 x 32 button at (10, 10) in a plain popup window. The test's thread creates both, so
// SendMessage runs the button's handlers at once and the state can be checked on the next line.
class OwnButton : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent = ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
    ASSERT_TRUE(m_button.Create("Own", WS_CHILD | WS_VISIBLE, CRect(10, 10, 74, 42), CWnd::FromHandle(m_parent), 1001));
    m_button.Initialize(kNormalPicture, kGreen);
  }
  void TearDown() override {
    m_button.DestroyWindow();
    ::DestroyWindow(m_parent);
  }
  HWND m_parent = nullptr;
  Probe m_button;
};

TEST_F(OwnButton, TheBackgroundIsTakenAtTheFirstPaintAtWhichNoSiblingCoversTheButton) {
  // The sibling spans x 60 to 100 and y 30 to 70, the button x 10 to 74 and y 10 to 42. They share
  // only a corner of 14 x 12 pixels, which is already enough to hold back the capture.
  HWND cover =
      ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 60, 30, 40, 40, m_parent, nullptr, nullptr, nullptr);
  ::SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_button.SetBacks();
  EXPECT_FALSE(m_button.backsCaptured());
  ::DestroyWindow(cover);
  // The refused attempt left the flag unset, so the same call now tries again and succeeds.
  m_button.SetBacks();
  EXPECT_TRUE(m_button.backsCaptured());
}

TEST_F(OwnButton, BoldAndUnderlinedCaptionsComeAtTheirOwnSizesWhateverTheSizeBefore) {
  CFont eight, nine, twelve;
  eight.CreatePointFont(80, "Tahoma");
  nine.CreatePointFont(90, "Tahoma");
  twelve.CreatePointFont(120, "Tahoma");
  LOGFONTA expected{};
  // Sizes are in tenths of a point, as for CreatePointFont. The expected heights are taken from
  // real fonts because they depend on the screen: at 96 dpi, 120 gives 16 pixels and 90 gives 12.
  m_button.SetTextSize(120);
  twelve.GetLogFont(&expected);
  EXPECT_EQ(m_button.font().lfHeight, expected.lfHeight);
  // Bold brings its own 8 points and drops the 12 set before.
  m_button.SetTextBold();
  eight.GetLogFont(&expected);
  EXPECT_EQ(m_button.font().lfHeight, expected.lfHeight);
  EXPECT_EQ(m_button.font().lfWeight, FW_BOLD);
  // Underline moves on to 9 points but adds to the style: the weight stays bold.
  m_button.SetTextUnderline();
  nine.GetLogFont(&expected);
  EXPECT_EQ(m_button.font().lfHeight, expected.lfHeight);
  EXPECT_TRUE(m_button.font().lfUnderline);
  EXPECT_EQ(m_button.font().lfWeight, FW_BOLD);
}

TEST_F(OwnButton, TheOwnerKeepsAButtonLoweredUntilItRaisesIt) {
  m_button.LowerButton();
  EXPECT_TRUE(m_button.IsPressed());
  // The point lies inside the button, so this is an ordinary hover move. It must not lift a button
  // that the owner lowered.
  m_button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  EXPECT_TRUE(m_button.IsPressed());
  m_button.RaiseButton();
  EXPECT_FALSE(m_button.IsPressed());
  // Raising clears the hover state too, although the last mouse move was over the button.
  EXPECT_FALSE(m_button.IsHover());
}

TEST_F(OwnButton, AButtonWhoseLookTheOwnerKeepsShowsNoPressOfItsOwn) {
  m_button.m_bLookByOwner = TRUE;
  // Both states are needed: a press that wrongly lowered the button would go unnoticed on a
  // lowered one, and a wrong raise on a raised one.
  for (const BOOL lowered : {FALSE, TRUE}) {
    SCOPED_TRACE(lowered ? "lowered" : "raised");
    if (lowered) m_button.LowerButton();
    else m_button.RaiseButton();
    m_button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_EQ(m_button.IsPressed(), lowered);
    // With the button held, the mouse leaves the 64 x 32 area and comes back, the moves at which a
    // pressed look would normally change.
    m_button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 200));
    m_button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_EQ(m_button.IsPressed(), lowered);
    m_button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(m_button.IsPressed(), lowered);
  }
}

}  // namespace
