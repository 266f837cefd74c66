// The system menu's Move and Size, driven with the keys as a person does:
// Alt+Space, M or S, the arrows, then Enter to keep the place or Escape to
// restore it. The window hears the loop begin and end, each proposed
// rectangle (and may change it), and bounds the size it can take.
#include "platform/user/testing/MessageLog.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::user::testing::MessageLog;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

namespace {

MessageLog frameLog;

constexpr LONG kMinWidth = 150;  // the window's own minimum tracking size
constexpr LONG kMinHeight = 120;
constexpr LONG kLowestTop = 40;  // the window will not be moved above this

// Logs the loop's messages (WM_SIZING with its edge); keeps its minimum
// size and its top edge below kLowestTop.
LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = POINT{kMinWidth, kMinHeight};
      return 0;
    }
    case WM_MOVING: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect->top < kLowestTop) OffsetRect(rect, 0, kLowestTop - rect->top);
      frameLog.add(window, message, wParam, 0);
      return TRUE;
    }
    case WM_SIZING:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
      frameLog.add(window, message, wParam, 0);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool sameRect(const RECT& first, const RECT& second) { return EqualRect(&first, &second) != FALSE; }

std::vector<WPARAM> sizingEdges(HWND window) {
  std::vector<WPARAM> edges;
  for (const auto& each : frameLog.all())
    if (each.hwnd == window && each.message == WM_SIZING) edges.push_back(each.wParam);
  return edges;
}

class SizeMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = frameProc;
    windowClass.lpszClassName = "FrameTracked";
    RegisterClassA(&windowClass);
    frameLog.clear();
  }
  void TearDown() override {
    if (thread) thread->stop();
  }
  HWND make(DWORD style) {
    HWND window = nullptr;
    thread = std::make_unique<WindowThread>([&] {
      window = CreateWindowExA(0, "FrameTracked", "Tracked", style | WS_VISIBLE, 200, 200, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    });
    return window;
  }
  // Alt+Space and then the item's mnemonic, as a person opens Move or Size.
  void chooseFromSystemMenu(HWND window, char mnemonic) {
    ASSERT_TRUE(ui.pressKey(window, VK_SPACE, {VK_MENU}));
    HWND menu = ui.waitForMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ui.pressKey(menu, static_cast<UINT>(mnemonic)));
    ASSERT_TRUE(ui.waitUntil([&] { return frameLog.contains(window, WM_ENTERSIZEMOVE); }));
  }
  void press(HWND window, UINT key, int times = 1, const std::vector<UINT>& modifiers = {}) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(ui.pressKey(window, key, modifiers));
  }
  std::vector<UINT> loopMessages(HWND window) {
    return frameLog.of(window, {WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_EXITSIZEMOVE});
  }

  UiDriver ui;
  std::unique_ptr<WindowThread> thread;
};

TEST_F(SizeMoveTest, MoveFollowsTheArrowsAndEnterKeepsThePlaceTheWindowAgreedTo) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  const RECT before = ui.screenRect(window);
  chooseFromSystemMenu(window, 'M');
  press(window, VK_RIGHT, 2);
  press(window, VK_DOWN);
  press(window, VK_LEFT, 1, {VK_CONTROL});  // Ctrl: one pixel
  EXPECT_EQ(ui.screenRect(window).left, before.left + 15);
  EXPECT_EQ(ui.screenRect(window).top, before.top + 8);
  // Far up: the window's WM_MOVING holds it at its lowest top.
  press(window, VK_UP, 40);
  EXPECT_EQ(ui.screenRect(window).top, kLowestTop);
  press(window, VK_RETURN);
  EXPECT_TRUE(ui.waitUntil([&] { return frameLog.contains(window, WM_EXITSIZEMOVE); }));

  const RECT after = ui.screenRect(window);
  EXPECT_EQ(after.left, before.left + 15);
  EXPECT_EQ(after.top, kLowestTop);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  const std::vector<UINT> messages = loopMessages(window);
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages.front(), WM_ENTERSIZEMOVE);
  EXPECT_EQ(messages.back(), WM_EXITSIZEMOVE);
  EXPECT_EQ(messages[1], WM_MOVING);
  // The loop is over: arrows are the window's own again.
  press(window, VK_RIGHT);
  EXPECT_EQ(ui.screenRect(window).left, after.left);
}

TEST_F(SizeMoveTest, EscapeOrAClickEndsTheLoopEscapePuttingTheWindowBack) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  const RECT before = ui.screenRect(window);
  chooseFromSystemMenu(window, 'M');
  press(window, VK_RIGHT, 3);
  EXPECT_EQ(ui.screenRect(window).left, before.left + 24);
  press(window, VK_ESCAPE);
  EXPECT_TRUE(ui.waitUntil([&] { return frameLog.contains(window, WM_EXITSIZEMOVE); }));
  EXPECT_TRUE(sameRect(before, ui.screenRect(window)));

  // The pointer moves the window too, and a click keeps it there.
  frameLog.clear();
  chooseFromSystemMenu(window, 'M');
  const RECT client = ui.clientScreenRect(window);
  POINT cursor{};
  GetCursorPos(&cursor);
  const POINT from{cursor.x - client.left, cursor.y - client.top};
  ASSERT_TRUE(ui.moveTo(window, POINT{from.x + 30, from.y + 20}));
  EXPECT_EQ(ui.screenRect(window).left, before.left + 30);
  ASSERT_TRUE(ui.clickAt(window, POINT{from.x + 30, from.y + 20}));
  EXPECT_TRUE(ui.waitUntil([&] { return frameLog.contains(window, WM_EXITSIZEMOVE); }));
  EXPECT_EQ(ui.screenRect(window).left, before.left + 30);
  EXPECT_EQ(ui.screenRect(window).top, before.top + 20);
}

TEST_F(SizeMoveTest, SizeTakesAnEdgeThenACornerWithinTheWindowsMinimumAndEscapeRestores) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  const RECT before = ui.screenRect(window);
  chooseFromSystemMenu(window, 'S');
  // The first arrow chooses the right edge; the next ones move it.
  press(window, VK_RIGHT);
  EXPECT_TRUE(sameRect(before, ui.screenRect(window)));
  press(window, VK_RIGHT, 2);
  RECT now = ui.screenRect(window);
  EXPECT_EQ(now.right, before.right + 16);
  EXPECT_EQ(now.left, before.left);
  // Down adds the bottom edge: the bottom right corner.
  press(window, VK_DOWN);
  press(window, VK_DOWN);
  now = ui.screenRect(window);
  EXPECT_EQ(now.bottom, before.bottom + 8);
  EXPECT_EQ(now.right, before.right + 16);
  EXPECT_EQ(sizingEdges(window), (std::vector<WPARAM>{WMSZ_RIGHT, WMSZ_RIGHT, WMSZ_BOTTOMRIGHT}));
  // Shrinking stops at the window's minimum, the left edge staying.
  press(window, VK_LEFT, 30);
  press(window, VK_UP, 30);
  now = ui.screenRect(window);
  EXPECT_EQ(now.right - now.left, kMinWidth);
  EXPECT_EQ(now.bottom - now.top, kMinHeight);
  EXPECT_EQ(now.left, before.left);
  EXPECT_EQ(now.top, before.top);
  press(window, VK_ESCAPE);
  EXPECT_TRUE(ui.waitUntil([&] { return frameLog.contains(window, WM_EXITSIZEMOVE); }));
  EXPECT_TRUE(sameRect(before, ui.screenRect(window)));

  // The left edge this time, kept with Enter.
  frameLog.clear();
  chooseFromSystemMenu(window, 'S');
  press(window, VK_LEFT, 3);
  press(window, VK_RETURN);
  EXPECT_TRUE(ui.waitUntil([&] { return frameLog.contains(window, WM_EXITSIZEMOVE); }));
  now = ui.screenRect(window);
  EXPECT_EQ(now.left, before.left - 16);
  EXPECT_EQ(now.right, before.right);
  EXPECT_EQ(sizingEdges(window), (std::vector<WPARAM>{WMSZ_LEFT, WMSZ_LEFT}));
}

TEST_F(SizeMoveTest, AWindowWithoutAThickFrameCannotBeSizedButCanBeMoved) {
  HWND window = make(WS_POPUP | WS_CAPTION | WS_SYSMENU);
  const RECT before = ui.screenRect(window);
  ASSERT_TRUE(ui.pressKey(window, VK_SPACE, {VK_MENU}));
  HWND menu = ui.waitForMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(GetMenuState(GetSystemMenu(window, FALSE), SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(GetSystemMenu(window, FALSE), SC_MOVE, MF_BYCOMMAND) & MF_GRAYED);
  ASSERT_TRUE(ui.closeMenus(menu));
  // Nor does the command sent by hand size it.
  PostMessageA(window, WM_SYSCOMMAND, SC_SIZE, 0);
  ASSERT_TRUE(ui.pressKey(window, VK_RIGHT));
  ASSERT_TRUE(ui.pressKey(window, VK_RIGHT));
  EXPECT_TRUE(sameRect(before, ui.screenRect(window)));
  EXPECT_FALSE(frameLog.contains(window, WM_ENTERSIZEMOVE));

  chooseFromSystemMenu(window, 'M');
  press(window, VK_DOWN, 2);
  press(window, VK_RETURN);
  EXPECT_TRUE(ui.waitUntil([&] { return frameLog.contains(window, WM_EXITSIZEMOVE); }));
  EXPECT_EQ(ui.screenRect(window).top, before.top + 16);
}

}  // namespace
