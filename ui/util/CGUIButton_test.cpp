#include "ui/util/CGUIButton.h"

#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace gui_button_test {

namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr UINT kSkin = 900;  // 32 x 16, transparent 4 x 4 corners, see testing/util_test.rc

class Button : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent =
        ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
  }
  void TearDown() override { ::DestroyWindow(m_parent); }
  void Place(CGUIButton& button, const RECT& rect) {
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, rect, CWnd::FromHandle(m_parent), 1000));
  }
  HWND m_parent = nullptr;
};

// The Windows help program of the root: a module whose cursor 106 is the hand.
void InstallHelpProgram() {
  HMODULE help = ::LoadLibraryA("util_test_help.dll");
  ASSERT_NE(help, nullptr);
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(help, path, sizeof path);
  char windows[MAX_PATH] = {};
  ::GetWindowsDirectoryA(windows, sizeof windows);
  ::CreateDirectoryA(windows, nullptr);
  ASSERT_TRUE(::CopyFileA(path, (std::string(windows) + "\\winhlp32.exe").c_str(), FALSE));
  ::FreeLibrary(help);
}

void MoveOver(CGUIButton& button) { button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 8)); }

TEST_F(Button, TheHandCursorIsSharedAndOutlivesTheButtonThatLoadedIt) {
  auto first = std::make_unique<CGUIButton>();
  CGUIButton second;
  Place(*first, CRect(10, 10, 74, 42));
  Place(second, CRect(90, 10, 154, 42));
  first->Initialize(kSkin, kGreen);
  second.Initialize(kSkin, kGreen);
  first->EnableCursorMorph(TRUE);
  second.EnableCursorMorph(TRUE);

  // Without the help program there is no hand: no cursor over the button.
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  MoveOver(*first);
  EXPECT_EQ(CGUIButton::g_hLinkCursor, nullptr);
  EXPECT_EQ(::GetCursor(), nullptr);

  InstallHelpProgram();
  MoveOver(*first);
  const HICON hand = CGUIButton::g_hLinkCursor;
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(::GetCursor(), hand);

  first.reset();
  ::SetCursor(nullptr);
  MoveOver(second);
  EXPECT_EQ(CGUIButton::g_hLinkCursor, hand);
  EXPECT_EQ(::GetCursor(), hand);
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(hand, &info));  // still a live cursor
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
}

TEST_F(Button, OnlyTheFacesOpaquePixelsAreHitStretchedOrAtItsOwnSize) {
  struct Case {
    bool stretch;
    POINT point;
    bool hit;
  } cases[] = {
      {true, {1, 1}, false},   {true, {10, 10}, true},  {true, {50, 20}, true},   {true, {62, 30}, false},
      {true, {32, 16}, false},  // the hole, stretched to 2 x 2
      {false, {1, 1}, false},  {false, {10, 10}, true}, {false, {40, 20}, false}, {false, {16, 8}, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(std::to_string(each.point.x) + "," + std::to_string(each.point.y));
    CGUIButton button;
    Place(button, CRect(10, 10, 74, 42));
    if (each.stretch) button.Initialize(kSkin, kGreen);
    else button.InitializeNoStretch(kSkin, kGreen);
    EXPECT_EQ(button.HitTest(CPoint(each.point)) != 0, each.hit);
    button.DestroyWindow();
  }
}

TEST_F(Button, AMissingPictureLeavesNoFaceAndTheButtonIgnoresTheMouse) {
  CGUIButton button;
  Place(button, CRect(10, 10, 74, 42));
  button.Initialize(4242, kGreen);
  EXPECT_EQ(button.HitTest(CPoint(30, 20)), 0);
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 20));
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(::GetCapture(), nullptr);
}

// The top-left pixel of the face (inside its transparent corners) that
// `is` picks, or (-1, -1). Captions are smoothed: their pixels are blends.
template <typename Test>
POINT FirstOf(ui::util::testing::Surface& surface, Test is) {
  for (int y = 18; y < 34; ++y)
    for (int x = 18; x < 66; ++x)
      if (is(surface.at(x, y))) return POINT{x, y};
  return POINT{-1, -1};
}

bool Light(COLORREF colour) { return GetGValue(colour) > 160; }

TEST_F(Button, ThePressedCaptionMovesTwoPixelsAndADisabledButtonShowsItsDisabledFaceAndAGreyCaption) {
  constexpr COLORREF kWhite = RGB(255, 255, 255);
  CGUIButton button;
  Place(button, CRect(10, 10, 74, 42));
  button.SetWindowText("I");
  button.Initialize(kSkin, 901, 902, kGreen, kWhite);
  button.SetDisabledBitmap(903, kGreen);

  ui::util::testing::Surface normal(300, 200, RGB(225, 255, 255));
  button.DrawButton(normal.dc());
  const POINT caption = FirstOf(normal, Light);
  ASSERT_NE(caption.x, -1);
  EXPECT_EQ(normal.at(20, 20), RGB(255, 0, 0));

  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  ASSERT_TRUE(button.IsPressed());
  ui::util::testing::Surface pressed(300, 200, RGB(225, 255, 255));
  button.DrawButton(pressed.dc());
  EXPECT_EQ(FirstOf(pressed, Light).x, caption.x + 2);
  EXPECT_EQ(FirstOf(pressed, Light).y, caption.y + 2);
  EXPECT_EQ(pressed.at(20, 20), RGB(0, 0, 128));
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));

  button.EnableWindow(FALSE);
  ui::util::testing::Surface disabled(300, 200, RGB(225, 255, 255));
  button.DrawButton(disabled.dc());
  EXPECT_EQ(disabled.at(20, 20), RGB(0x60, 0x60, 0x60));
  // The caption is grey now: a blend of the grey text and the grey face
  // where it was white.
  const COLORREF text = disabled.at(caption.x, caption.y);
  const int grey = GetGValue(::GetSysColor(COLOR_GRAYTEXT));
  EXPECT_NE(text, RGB(0x60, 0x60, 0x60));
  EXPECT_GE(GetGValue(text), std::min(grey, 0x60)) << std::hex << text;
  EXPECT_LE(GetGValue(text), std::max(grey, 0x60)) << std::hex << text;
}

}  // namespace

}  // namespace gui_button_test
