// Mouse input as a hand makes it, driven through the test driver: window
// regions and transparent hit tests decide who gets a click, the capture
// takes every event, quick presses become double-clicks, the frame's
// caption, close box and system menu work, and the wheel and hover reach
// their windows.
#include "platform/user/user.h"

#include "platform/user/testing/MessageLog.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::user::runOnWindowThread;
using platform::user::testing::MessageLog;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

namespace {

MessageLog mouseLog;

bool logged(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) || message == WM_MOUSEHOVER ||
         message == WM_MOUSELEAVE || message == WM_CAPTURECHANGED || message == WM_CLOSE || message == WM_COMMAND;
}

// Logs the mouse; a window marked "drag by body" (a skinned window with no
// caption of its own) sends itself the caption press on a click in its
// client area, as such windows do to be moved.
LRESULT CALLBACK mouseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (logged(message)) mouseLog.add(window, message, wParam, lParam);
  if (message == WM_LBUTTONDOWN && GetPropA(window, "drag by body"))
    PostMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

void registerClasses() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = mouseProc;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpszClassName = "MouseTarget";
  RegisterClassA(&windowClass);
  windowClass.style = 0;
  windowClass.lpszClassName = "MousePlain";
  RegisterClassA(&windowClass);
}

HWND topLevel(const char* className, const char* title, DWORD style, int x, int y, int cx, int cy) {
  return CreateWindowExA(0, className, title, style | WS_VISIBLE, x, y, cx, cy, nullptr, nullptr, nullptr, nullptr);
}

// What a window got, among the messages asked for.
std::vector<UINT> messagesOf(HWND window, const std::vector<UINT>& wanted) { return mouseLog.of(window, wanted); }

// The point of the last `message` the window got (client coordinates for
// client messages).
POINT pointOfLast(HWND window, UINT message) {
  POINT point{-1000, -1000};
  for (const auto& each : mouseLog.all())
    if (each.hwnd == window && each.message == message)
      point = POINT{GET_X_LPARAM(each.lParam), GET_Y_LPARAM(each.lParam)};
  return point;
}

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerClasses();
    mouseLog.clear();
  }
  void make(const std::function<void()>& windows) { thread = std::make_unique<WindowThread>(windows); }
  void TearDown() override {
    if (thread) thread->stop();
  }
  bool onThread(HWND window, const std::function<void()>& work) { return runOnWindowThread(window, work, 10000); }

  UiDriver ui;
  std::unique_ptr<WindowThread> thread;
};

TEST_F(MouseTest, AClickInTheTransparentCornerOfAShapedWindowReachesTheWindowBelow) {
  HWND below = nullptr;
  HWND shaped = nullptr;
  make([&] {
    below = topLevel("MouseTarget", "Below", WS_POPUP, 0, 0, 300, 300);
    shaped = topLevel("MouseTarget", "Shaped", WS_POPUP, 50, 50, 150, 150);
    SetWindowRgn(shaped, CreateEllipticRgn(0, 0, 150, 150), TRUE);
  });
  EXPECT_EQ(WindowFromPoint(POINT{53, 53}), below);
  EXPECT_EQ(WindowFromPoint(POINT{125, 125}), shaped);

  ASSERT_TRUE(ui.clickAt(shaped, POINT{75, 75}));
  EXPECT_EQ(messagesOf(shaped, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(pointOfLast(shaped, WM_LBUTTONDOWN).y, 75);

  // (The window below, clicked, comes to the front: it goes last.)
  mouseLog.clear();
  ASSERT_TRUE(ui.clickAt(shaped, POINT{3, 3}));
  EXPECT_EQ(messagesOf(shaped, {WM_LBUTTONDOWN}), std::vector<UINT>{});
  EXPECT_EQ(messagesOf(below, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(pointOfLast(below, WM_LBUTTONDOWN).x, 53);
}

// A control that its window does not show yet (the window uncovers it
// under a region that grows, as a menu rolls out) is clicked once the
// window shows it, as a person waits for it: the click reaches the
// control, not the window below.
TEST_F(MouseTest, AControlIsClickedOnceItsWindowShowsIt) {
  HWND below = nullptr;
  HWND rolling = nullptr;
  HWND control = nullptr;
  make([&] {
    below = topLevel("MouseTarget", "Below", WS_POPUP, 0, 0, 300, 300);
    rolling = topLevel("MouseTarget", "Rolling", WS_POPUP, 50, 50, 150, 150);
    control = CreateWindowExA(0, "MouseTarget", "Control", WS_CHILD | WS_VISIBLE, 10, 100, 100, 30, rolling, nullptr,
                              nullptr, nullptr);
    SetWindowRgn(rolling, CreateRectRgn(0, 0, 150, 40), TRUE);
    // The window's timer uncovers the control a moment later.
    SetTimer(rolling, 1, 200, [](HWND window, UINT, UINT_PTR id, DWORD) {
      KillTimer(window, id);
      SetWindowRgn(window, nullptr, TRUE);
    });
  });
  ASSERT_TRUE(ui.click(control));
  EXPECT_EQ(messagesOf(control, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(messagesOf(below, {WM_LBUTTONDOWN}), std::vector<UINT>{});
}

TEST_F(MouseTest, TheCaptureTakesEveryEventWhereverThePointerIs) {
  HWND left = nullptr;
  HWND right = nullptr;
  make([&] {
    left = topLevel("MouseTarget", "Left", WS_POPUP, 0, 0, 100, 100);
    right = topLevel("MouseTarget", "Right", WS_POPUP, 200, 0, 100, 100);
  });
  ASSERT_TRUE(onThread(left, [&] { SetCapture(left); }));
  ASSERT_TRUE(ui.moveTo(right, POINT{10, 20}));
  ASSERT_TRUE(ui.clickAt(right, POINT{10, 20}));
  EXPECT_EQ(messagesOf(right, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}), std::vector<UINT>{});
  EXPECT_EQ(messagesOf(left, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // In the capture's own client coordinates, outside it.
  EXPECT_EQ(pointOfLast(left, WM_LBUTTONDOWN).x, 210);

  mouseLog.clear();
  ASSERT_TRUE(onThread(left, [&] { ReleaseCapture(); }));
  EXPECT_TRUE(mouseLog.contains(left, WM_CAPTURECHANGED));
  ASSERT_TRUE(ui.clickAt(right, POINT{10, 20}));
  EXPECT_EQ(messagesOf(right, {WM_LBUTTONDOWN}), std::vector<UINT>{WM_LBUTTONDOWN});
  EXPECT_EQ(messagesOf(left, {WM_LBUTTONDOWN}), std::vector<UINT>{});
}

// A window whose hit test takes the capture for another, as a press being
// taken while the hit test of the next event waits can.
LRESULT CALLBACK captureOnHitTestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCHITTEST) {
    if (HWND catcher = static_cast<HWND>(GetPropA(window, "catcher"))) SetCapture(catcher);
    return HTCLIENT;
  }
  return mouseProc(window, message, wParam, lParam);
}

TEST_F(MouseTest, ACaptureTakenWhileTheHitTestWaitedTakesTheEvent) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = captureOnHitTestProc;
  windowClass.lpszClassName = "MouseCaptureOnHitTest";
  RegisterClassA(&windowClass);
  HWND catcher = nullptr;
  HWND setter = nullptr;
  make([&] {
    catcher = topLevel("MouseTarget", "Catcher", WS_POPUP, 0, 0, 100, 100);
    setter = topLevel("MouseCaptureOnHitTest", "Setter", WS_POPUP, 200, 0, 100, 100);
    SetPropA(setter, "catcher", catcher);
  });
  ASSERT_TRUE(ui.clickAt(setter, POINT{10, 20}));
  EXPECT_EQ(messagesOf(setter, {WM_LBUTTONDOWN, WM_LBUTTONUP}), std::vector<UINT>{});
  EXPECT_EQ(messagesOf(catcher, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  ASSERT_TRUE(onThread(catcher, [&] { ReleaseCapture(); }));
}

TEST_F(MouseTest, APressAndALaterReleaseElsewhereArriveApartWithTheButtonHeldBetween) {
  HWND left = nullptr;
  HWND right = nullptr;
  make([&] {
    left = topLevel("MouseTarget", "Left", WS_POPUP, 0, 0, 100, 100);
    right = topLevel("MouseTarget", "Right", WS_POPUP, 200, 0, 100, 100);
  });
  ASSERT_TRUE(ui.press(left, POINT{10, 20}));
  EXPECT_EQ(messagesOf(left, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN}));
  EXPECT_EQ(pointOfLast(left, WM_LBUTTONDOWN).y, 20);
  mouseLog.clear();
  ASSERT_TRUE(ui.release(right, POINT{30, 40}));
  EXPECT_EQ(messagesOf(right, {WM_MOUSEMOVE, WM_LBUTTONUP}), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONUP}));
  // The move came while the button was still down.
  for (const auto& each : mouseLog.all())
    if (each.hwnd == right && each.message == WM_MOUSEMOVE) {
      EXPECT_TRUE(each.wParam & MK_LBUTTON);
    }
  EXPECT_EQ(pointOfLast(right, WM_LBUTTONUP).x, 30);
}

TEST_F(MouseTest, TwoQuickPressesAreADoubleClickForWindowsWhoseClassAsks) {
  HWND asks = nullptr;
  HWND plain = nullptr;
  make([&] {
    asks = topLevel("MouseTarget", "Asks", WS_POPUP, 0, 0, 100, 100);
    plain = topLevel("MousePlain", "Plain", WS_POPUP, 200, 0, 100, 100);
  });
  const std::vector<UINT> buttons{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
  ASSERT_TRUE(ui.doubleClick(asks));
  EXPECT_EQ(messagesOf(asks, buttons),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  ASSERT_TRUE(ui.doubleClick(plain));
  EXPECT_EQ(messagesOf(plain, buttons),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // Presses on two windows are two presses.
  mouseLog.clear();
  ASSERT_TRUE(ui.click(asks));
  ASSERT_TRUE(ui.click(plain));
  ASSERT_TRUE(ui.click(asks));
  EXPECT_EQ(messagesOf(asks, {WM_LBUTTONDBLCLK}), std::vector<UINT>{});
}

TEST_F(MouseTest, AGroupBoxLetsTheClickThroughAndADisabledControlGivesItToItsParent) {
  HWND parent = nullptr;
  HWND group = nullptr;
  HWND button = nullptr;
  HWND disabled = nullptr;
  make([&] {
    parent = topLevel("MouseTarget", "Parent", WS_POPUP, 0, 0, 300, 200);
    // Made first, the group box lies in front of the button inside it.
    group = CreateWindowExA(0, "Button", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 200, 100, parent,
                            reinterpret_cast<HMENU>(1), nullptr, nullptr);
    button = CreateWindowExA(0, "Button", "Inside", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 30, 40, 80, 24, parent,
                             reinterpret_cast<HMENU>(2), nullptr, nullptr);
    disabled = CreateWindowExA(0, "Button", "Off", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, 220, 40, 60, 24,
                               parent, reinterpret_cast<HMENU>(3), nullptr, nullptr);
  });
  ASSERT_TRUE(ui.click(button));
  EXPECT_EQ(messagesOf(parent, {WM_COMMAND}), std::vector<UINT>{WM_COMMAND});
  mouseLog.clear();
  ASSERT_TRUE(ui.click(disabled));
  EXPECT_EQ(messagesOf(parent, {WM_LBUTTONDOWN, WM_COMMAND}), std::vector<UINT>{WM_LBUTTONDOWN});
  EXPECT_EQ(pointOfLast(parent, WM_LBUTTONDOWN).x, 250);
  (void)group;
}

TEST_F(MouseTest, TheCaptionDragsTheWindowItsDoubleClickMaximizesAndTheCloseBoxCloses) {
  HWND window = nullptr;
  make([&] { window = topLevel("MouseTarget", "Framed", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200); });
  const RECT frame = ui.screenRect(window);
  const RECT client = ui.clientScreenRect(window);
  // A point of the caption, in client coordinates (above the client area).
  const POINT caption{(client.right - client.left) / 2, (frame.top + client.top) / 2 - client.top};

  ASSERT_TRUE(ui.drag(window, caption, POINT{caption.x + 40, caption.y + 30}));
  EXPECT_EQ(ui.screenRect(window).left, frame.left + 40);
  EXPECT_EQ(ui.screenRect(window).top, frame.top + 30);
  EXPECT_TRUE(mouseLog.contains(window, WM_NCLBUTTONDOWN));

  // The first press starts a drag that its release ends at once; the
  // second is the double-click.
  ASSERT_TRUE(ui.doubleClickAt(window, caption));
  EXPECT_TRUE(ui.waitUntil([&] { return IsZoomed(window) != FALSE; }));
  ASSERT_TRUE(
      ui.doubleClickAt(window, POINT{caption.x, (ui.screenRect(window).top + ui.clientScreenRect(window).top) / 2 -
                                                    ui.clientScreenRect(window).top}));
  EXPECT_TRUE(ui.waitUntil([&] { return IsZoomed(window) == FALSE; }));

  // The close box: pressed, left and released elsewhere does nothing;
  // pressed and released on it closes.
  const RECT now = ui.screenRect(window);
  const RECT inside = ui.clientScreenRect(window);
  const POINT closeBox{now.right - GetSystemMetrics(SM_CXSIZE) / 2 - 3 - inside.left, caption.y};
  ASSERT_TRUE(ui.drag(window, closeBox, POINT{closeBox.x - 100, closeBox.y + 60}));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(mouseLog.contains(window, WM_CLOSE));
  // (A click elsewhere first: a second press on the close box so soon would
  // be a double-click.)
  ASSERT_TRUE(ui.click(window));
  ASSERT_TRUE(ui.clickAt(window, closeBox));
  EXPECT_TRUE(ui.waitUntilGone(window));
  EXPECT_TRUE(mouseLog.contains(window, WM_CLOSE));
}

// Another process may route events at any point of the 32-bit plane.
TEST_F(MouseTest, EventsFarOffTheScreenMakeNoDoubleClickAndDragTheFrameOnlyAsFarAsTheEdge) {
  HWND window = nullptr;
  make([&] { window = topLevel("MouseTarget", "Far", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200); });
  ASSERT_TRUE(onThread(window, [&] { SetCapture(window); }));
  ASSERT_TRUE(ui.clickAt(window, POINT{0x7FFFF000, 0}));
  ASSERT_TRUE(ui.clickAt(window, POINT{-0x7FFFF000, 0}));
  EXPECT_EQ(messagesOf(window, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  ASSERT_TRUE(onThread(window, [&] { ReleaseCapture(); }));

  const RECT frame = ui.screenRect(window);
  const RECT client = ui.clientScreenRect(window);
  const POINT caption{(client.right - client.left) / 2, (frame.top + client.top) / 2 - client.top};
  ASSERT_TRUE(ui.drag(window, caption, POINT{0x7FFFF000, caption.y}, 1));
  const LONG edge = GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1;
  EXPECT_EQ(ui.screenRect(window).left, frame.left + edge - (client.left + caption.x));
  EXPECT_EQ(ui.screenRect(window).top, frame.top);
}

TEST_F(MouseTest, TheSystemMenuOpensFromItsBoxAndFromAltSpace) {
  HWND window = nullptr;
  make([&] { window = topLevel("MouseTarget", "Framed", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200); });
  const RECT frame = ui.screenRect(window);
  const RECT client = ui.clientScreenRect(window);
  const POINT box{3, (frame.top + client.top) / 2 - client.top};
  ASSERT_TRUE(ui.clickAt(window, box));
  HWND menu = ui.waitForMenu();
  ASSERT_NE(menu, nullptr);
  const std::vector<std::string> items = ui.menuItems(menu);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back(), "&Close\tAlt+F4");
  EXPECT_TRUE(ui.chooseMenuItem(menu, SC_MAXIMIZE));
  EXPECT_TRUE(ui.waitUntil([&] { return IsZoomed(window) != FALSE; }));

  ASSERT_TRUE(ui.pressKey(window, VK_SPACE, {VK_MENU}));
  menu = ui.waitForMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(ui.chooseMenuItem(menu, SC_CLOSE));
  EXPECT_TRUE(ui.waitUntilGone(window));
}

TEST_F(MouseTest, AWindowWithoutACaptionIsDraggedByTheCaptionPressItSendsItself) {
  HWND window = nullptr;
  make([&] {
    window = topLevel("MouseTarget", "Skinned", WS_POPUP, 100, 100, 200, 150);
    SetPropA(window, "drag by body", reinterpret_cast<HANDLE>(1));
  });
  const RECT before = ui.screenRect(window);
  ASSERT_TRUE(ui.drag(window, POINT{20, 20}, POINT{70, 45}));
  EXPECT_EQ(ui.screenRect(window).left, before.left + 50);
  EXPECT_EQ(ui.screenRect(window).top, before.top + 25);
  // A click without a move leaves it where it is.
  ASSERT_TRUE(ui.click(window));
  EXPECT_EQ(ui.screenRect(window).left, before.left + 50);
}

TEST_F(MouseTest, TheWheelReachesTheFocusAndARestingPointerIsToldAsHover) {
  HWND window = nullptr;
  HWND other = nullptr;
  make([&] {
    window = topLevel("MouseTarget", "Wheel", WS_POPUP, 0, 0, 200, 200);
    other = topLevel("MouseTarget", "Other", WS_POPUP, 300, 0, 100, 100);
    SetFocus(window);
  });
  ASSERT_TRUE(ui.wheel(window, POINT{50, 50}, -2));
  EXPECT_EQ(messagesOf(window, {WM_MOUSEWHEEL}), std::vector<UINT>{WM_MOUSEWHEEL});
  for (const auto& each : mouseLog.all()) {
    if (each.message == WM_MOUSEWHEEL) {
      EXPECT_EQ(static_cast<SHORT>(HIWORD(each.wParam)), -2 * WHEEL_DELTA);
    }
  }

  ASSERT_TRUE(onThread(window, [&] {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, window, 10};
    TrackMouseEvent(&track);
  }));
  ASSERT_TRUE(ui.hover(window, POINT{40, 40}));
  EXPECT_TRUE(ui.waitUntil([&] { return mouseLog.contains(window, WM_MOUSEHOVER); }));
  ASSERT_TRUE(ui.moveTo(other, POINT{10, 10}));
  EXPECT_TRUE(ui.waitUntil([&] { return mouseLog.contains(window, WM_MOUSELEAVE); }));
}

}  // namespace
