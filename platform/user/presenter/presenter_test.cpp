// The presenter under a virtual X display that the test starts: a modal
// dialog shows as an X window whose screenshot holds the dialog's texts
// where the test driver says they are, and a click and keys made at the X
// server reach the dialog's procedures.
#include "platform/user/presenter/Presenter.h"

#include "platform/user/testing/DialogItems.h"
#include "platform/user/testing/MessageLog.h"
#include "platform/user/testing/Screenshot.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"
#include "platform/user/testing/WindowThread.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using platform::user::DialogItem;
using platform::user::DialogTemplate;
using platform::user::testing::MessageLog;
using platform::user::testing::Query;
using platform::user::testing::Screenshot;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;
using platform::user::testing::VirtualScreen;

namespace {

constexpr int kWidth = VirtualScreen::kWidth;
constexpr int kPages = 100;
constexpr int kCopies = 101;

constexpr auto item = platform::user::testing::dialogItem;

DialogTemplate copyDialog() {
  DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  form.x = 40;
  form.y = 30;
  form.cx = 180;
  form.cy = 80;
  form.title = "Copy";
  form.items = {
      item("Edit", "", kCopies, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 70, 8, 60, 12),
      item("Static", "Copies:", -1, SS_LEFT, 8, 10, 55, 10),
      item("Static", "Pages scanned: 3", kPages, SS_LEFT, 8, 30, 120, 10),
      item("Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 58, 50, 14),
      item("Button", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 120, 58, 50, 14),
  };
  return form;
}

// What the dialog's procedure saw; its log wakes the driver's waits.
MessageLog commands;
std::mutex seenMutex;
std::string copiesAtOk;

INT_PTR CALLBACK copyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  commands.add(dialog, message, wParam, lParam);
  if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
    char text[64] = {};
    GetDlgItemTextA(dialog, kCopies, text, sizeof text);
    {
      std::lock_guard guard(seenMutex);
      copiesAtOk = text;
    }
    EndDialog(dialog, LOWORD(wParam));
  }
  return TRUE;
}

// The window's own rendering (as PrintWindow makes it), 32-bit BGRX rows.
std::vector<std::uint32_t> rendering(HWND window, int width, int height) {
  void* bits = nullptr;
  HBITMAP bitmap = platform::createTopDownBitmap(width, height, &bits);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  PrintWindow(window, memory, 0);
  GdiFlush();
  const auto* data = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return pixels;
}

TEST(PresenterTest, ADialogShowsOnTheDisplayWithItsTextsWhereTheDriverSaysAndTakesClicksAndKeys) {
  // Before the first window: the presenter looks at DISPLAY once.
  VirtualScreen virtualScreen;
  ASSERT_EQ(virtualScreen.failure(), "");
  auto& display = virtualScreen.display();

  const std::vector<BYTE> bytes = platform::user::encodeDialogTemplate(copyDialog());
  INT_PTR result = 0;
  // Joined at the end, also when an assertion ends the test early.
  std::jthread owner([&] {
    result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, copyProc, 0);
  });

  UiDriver ui;
  HWND dialog = ui.waitFor(Query::ofText("Copy"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  // Painted whole, then on the display as it is now.
  RECT outer{};
  GetWindowRect(dialog, &outer);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const std::vector<std::uint32_t> own = rendering(dialog, width, height);
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(dialog, 10000));

  const Screenshot screen = virtualScreen.screenshot();
  ASSERT_TRUE(screen.complete());
  const std::vector<std::uint32_t>& shot = screen.pixels;
  std::set<std::uint32_t> colours;
  for (std::uint32_t pixel : shot) colours.insert(pixel & 0xFFFFFF);
  EXPECT_GE(colours.size(), 4u) << "the screen is blank";
  EXPECT_TRUE(screen.keep("screenshot.png"));

  // Each text where the driver finds it: the screen holds the control's own
  // pixels there, and they have text in them (dark pixels).
  for (const char* text : {"Copies:", "Pages scanned: 3", "OK", "Cancel"}) {
    SCOPED_TRACE(text);
    HWND control = ui.find(Query::ofText(text).in(dialog));
    ASSERT_NE(control, nullptr);
    RECT box{};
    GetWindowRect(control, &box);
    int dark = 0;
    int differing = 0;
    for (LONG y = box.top; y < box.bottom; ++y)
      for (LONG x = box.left; x < box.right; ++x) {
        const std::uint32_t onScreen =
            shot[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] & 0xFFFFFF;
        const std::uint32_t drawn = own[static_cast<std::size_t>(y - outer.top) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(x - outer.left)] &
                                    0xFFFFFF;
        if (onScreen != drawn) ++differing;
        if ((onScreen & 0xFF) < 0x40 && ((onScreen >> 8) & 0xFF) < 0x40 && ((onScreen >> 16) & 0xFF) < 0x40) ++dark;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(dark, 5);
  }

  // Keys at the X server reach the focused edit; a click on OK ends the
  // dialog with IDOK.
  HWND copies = GetDlgItem(dialog, kCopies);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.focus(dialog) == copies; }));
  ASSERT_TRUE(display.type('4'));
  ASSERT_TRUE(display.type('2'));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.text(copies) == "42"; })) << ui.text(copies);
  display.clickOn(GetDlgItem(dialog, IDOK));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  owner.join();
  EXPECT_EQ(result, IDOK);
  std::lock_guard guard(seenMutex);
  EXPECT_EQ(copiesAtOk, "42");
}

// The mouse on a real screen: a shaped window shows only its region (a
// click in its transparent corner reaches the window below), the caption
// drags its window, a double-click on it maximizes, and the close box closes.
MessageLog mouseLog;

LRESULT CALLBACK mouseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN || message == WM_CLOSE || message == WM_CAPTURECHANGED)
    mouseLog.add(window, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

void registerColoured(const char* name, COLORREF colour) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = mouseProc;
  windowClass.style = CS_DBLCLKS;
  windowClass.hbrBackground = CreateSolidBrush(colour);
  windowClass.lpszClassName = name;
  RegisterClassA(&windowClass);
}

TEST(PresenterTest, ShapedWindowsTheCaptionAndTheCloseBoxWorkWithTheMouseOfTheScreen) {
  VirtualScreen virtualScreen;
  ASSERT_EQ(virtualScreen.failure(), "");
  auto& display = virtualScreen.display();
  registerColoured("Green", RGB(0, 128, 0));
  registerColoured("Red", RGB(255, 0, 0));

  HWND below = nullptr;
  HWND shaped = nullptr;
  HWND framed = nullptr;
  WindowThread windows([&] {
    below =
        CreateWindowExA(0, "Green", "Below", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    shaped = CreateWindowExA(0, "Red", "Shaped", WS_POPUP | WS_VISIBLE, 100, 50, 200, 200, nullptr, nullptr, nullptr,
                             nullptr);
    SetWindowRgn(shaped, CreateEllipticRgn(0, 0, 200, 200), TRUE);
    framed = CreateWindowExA(0, "Green", "Framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 100, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
  });
  UiDriver ui;
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(below, 10000));
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(shaped, 10000));
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(framed, 10000));

  // The corner of the shaped window shows the window below.
  const Screenshot screen = virtualScreen.screenshot();
  ASSERT_TRUE(screen.complete());
  EXPECT_TRUE(screen.keep("shaped.png"));
  auto pixel = [&](int x, int y) {
    return screen.pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(103, 53), 0x008000u);
  EXPECT_EQ(pixel(200, 150), 0xFF0000u);

  display.clickAt(POINT{200, 150});
  EXPECT_TRUE(ui.waitUntil([&] { return mouseLog.contains(shaped, WM_LBUTTONDOWN); }));
  // (The window below, clicked, comes to the front: it goes last.)
  display.clickAt(POINT{103, 53});
  EXPECT_TRUE(ui.waitUntil([&] { return mouseLog.contains(below, WM_LBUTTONDOWN); }));
  EXPECT_EQ(mouseLog.windowsThatGot(WM_LBUTTONDOWN), (std::vector<HWND>{shaped, below}));

  // The caption: dragged, the window follows.
  const RECT frame = ui.screenRect(framed);
  const RECT client = ui.clientScreenRect(framed);
  const POINT caption{(frame.left + frame.right) / 2, (frame.top + client.top) / 2};
  display.moveTo(caption);
  display.press(1);
  display.moveTo(POINT{caption.x + 20, caption.y + 10});
  display.moveTo(POINT{caption.x + 50, caption.y + 40});
  display.release(1);
  EXPECT_TRUE(ui.waitUntil([&] { return ui.screenRect(framed).left == frame.left + 50; }))
      << ui.screenRect(framed).left;
  EXPECT_EQ(ui.screenRect(framed).top, frame.top + 40);
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(framed, 10000));

  // The keys of the screen move it too: Alt+Space, M (the system menu's
  // Move), two steps right, Enter; the loop gives the capture back at its end.
  auto captureChanges = [&] {
    std::size_t count = 0;
    for (HWND each : mouseLog.windowsThatGot(WM_CAPTURECHANGED)) count += each == framed ? 1 : 0;
    return count;
  };
  const std::size_t beforeKeys = captureChanges();
  ASSERT_TRUE(display.pressKeysym(' ', 0xffe9));
  ASSERT_TRUE(display.type('m'));
  ASSERT_TRUE(display.pressKeysym(0xff53));
  ASSERT_TRUE(display.pressKeysym(0xff53));
  ASSERT_TRUE(display.pressKeysym(0xff0d));
  EXPECT_TRUE(ui.waitUntil([&] {
    return captureChanges() > beforeKeys && ui.screenRect(framed).left == frame.left + 50 + 16;
  })) << ui.screenRect(framed).left;
  EXPECT_EQ(ui.screenRect(framed).top, frame.top + 40);
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(framed, 10000));

  // Two quick clicks on the caption maximize it. (The first press begins a
  // drag, which takes the capture until the release: the second click
  // comes once it was given back, as a hand's would.)
  const POINT moved{caption.x + 50, caption.y + 40};
  const std::size_t before = captureChanges();
  display.clickAt(moved);
  ASSERT_TRUE(ui.waitUntil([&] { return captureChanges() > before; }));
  display.clickAt(moved);
  EXPECT_TRUE(ui.waitUntil([&] { return IsZoomed(framed) != FALSE; }));

  // The close box closes it (once the screen shows the window maximized).
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(framed, 10000));
  const RECT zoomed = ui.screenRect(framed);
  const RECT zoomedClient = ui.clientScreenRect(framed);
  {
    // Its caption is drawn again at the new size: not left black.
    const Screenshot maximized = virtualScreen.screenshot();
    const int captionY = (zoomed.top + zoomedClient.top) / 2;
    const std::uint32_t* row = &maximized.pixels[static_cast<std::size_t>(captionY) * kWidth];
    for (int x : {10, kWidth / 2, kWidth - 60}) EXPECT_NE(row[x] & 0xFFFFFF, 0u) << x << "," << captionY;
  }
  display.clickAt(POINT{zoomed.right - GetSystemMetrics(SM_CXSIZE) / 2 - 3, (zoomed.top + zoomedClient.top) / 2});
  EXPECT_TRUE(ui.waitUntilGone(framed));
  EXPECT_TRUE(mouseLog.contains(framed, WM_CLOSE));
  windows.stop();
}

}  // namespace

// A display can end before the process does (a test's screen ends while
// its windows still change): the presenter ends with its server and the
// process goes on. A write that meets the server gone must not raise
// SIGPIPE (which only a write begun just as the server ends can meet).
TEST(PresenterTest, AServerThatEndsWhileAWindowChangesEndsThePresenterNotTheProcess) {
  auto virtualScreen = std::make_unique<VirtualScreen>();
  ASSERT_EQ(virtualScreen->failure(), "");
  registerColoured("Changing", RGB(0, 0, 255));
  HWND changing = nullptr;
  // Large, so that each frame takes many writes.
  WindowThread windows([&] {
    changing = CreateWindowExA(0, "Changing", "0", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr, nullptr,
                               nullptr);
  });
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(changing, 10000));
  ASSERT_TRUE(platform::user::presenter::running());

  // Each change wakes the presenter, which then writes to the server.
  std::atomic<bool> changed{false};
  std::atomic<bool> done{false};
  std::jthread changer([&] {
    for (int round = 1; !done.load(); ++round) {
      SetWindowTextA(changing, std::to_string(round).c_str());
      InvalidateRect(changing, nullptr, TRUE);
      changed.store(true);
    }
  });
  UiDriver ui;
  ASSERT_TRUE(ui.waitUntil([&] { return changed.load(); }));
  virtualScreen.reset();
  EXPECT_TRUE(ui.waitUntil([] { return !platform::user::presenter::running(); }));
  done.store(true);
  changer.join();
  EXPECT_FALSE(platform::user::presenter::waitUntilShown(changing, 0));
}
