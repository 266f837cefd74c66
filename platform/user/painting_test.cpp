// Painting: update areas and WM_PAINT, erasing, the colours a parent gives
// its controls, and windows rendered into a bitmap or a PNG file.
#include "platform/user/user.h"

#include "platform/gdi/gdi.h"
#include "platform/user/testing/MessageLog.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <thread>
#include <vector>

using platform::user::testing::LoggingClass;

namespace {

COLORREF pixelOf(HWND window, int x, int y) {
  RECT rect{};
  GetWindowRect(window, &rect);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, rect.right - rect.left, rect.bottom - rect.top);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  PrintWindow(window, memory, 0);
  const COLORREF color = GetPixel(memory, x, y);
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return color;
}

TEST(PaintingTest, InvalidAreasBecomeOneWmPaintAfterPostedMessages) {
  LoggingClass logging("Painted");
  HWND window = CreateWindowExA(0, "Painted", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  RECT first{10, 10, 20, 20};
  RECT second{50, 40, 60, 70};
  InvalidateRect(window, &first, TRUE);
  InvalidateRect(window, &second, FALSE);
  PostMessageA(window, WM_APP, 0, 0);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
  EXPECT_EQ(update.left, 10);
  EXPECT_EQ(update.bottom, 70);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_APP));
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
  logging.log.clear();
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(paint.rcPaint.left, 10);
  EXPECT_EQ(paint.rcPaint.right, 60);
  EXPECT_TRUE(logging.log.contains(window, WM_ERASEBKGND));
  EXPECT_EQ(WindowFromDC(dc), window);
  EndPaint(window, &paint);
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));

  // A hidden window has nothing to paint; UpdateWindow paints at once.
  ShowWindow(window, SW_HIDE);
  InvalidateRect(window, nullptr, TRUE);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
  ShowWindow(window, SW_SHOWNA);
  logging.log.clear();
  UpdateWindow(window);
  EXPECT_TRUE(logging.log.contains(window, WM_PAINT));
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
  DestroyWindow(window);
}

// A parent that paints over its children (no WS_CLIPCHILDREN) covers their
// frames too: a child whose frame lies in the parent's update draws it
// again when it paints; one outside it, or without a frame, does not.
TEST(PaintingTest, AParentsUpdateOverAChildsFrameHasTheChildDrawItsFrameAgain) {
  LoggingClass logging("FramedChildren");
  HWND parent =
      CreateWindowExA(0, "FramedChildren", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  const DWORD framed = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL;
  HWND inside = CreateWindowExA(0, "FramedChildren", "", framed, 10, 10, 80, 80, parent, nullptr, nullptr, nullptr);
  HWND away = CreateWindowExA(0, "FramedChildren", "", framed, 110, 110, 80, 80, parent, nullptr, nullptr, nullptr);
  HWND plain =
      CreateWindowExA(0, "FramedChildren", "", WS_CHILD | WS_VISIBLE, 20, 100, 40, 40, parent, nullptr, nullptr, nullptr);
  UpdateWindow(parent);
  logging.log.clear();
  RECT over{0, 0, 100, 150};
  InvalidateRect(parent, &over, TRUE);
  UpdateWindow(parent);
  EXPECT_TRUE(logging.log.contains(inside, WM_NCPAINT));
  EXPECT_TRUE(logging.log.contains(plain, WM_PAINT));
  EXPECT_FALSE(logging.log.contains(plain, WM_NCPAINT));
  EXPECT_FALSE(logging.log.contains(away, WM_NCPAINT));
  EXPECT_FALSE(logging.log.contains(away, WM_PAINT));
  DestroyWindow(parent);
}

LRESULT CALLBACK redStatics(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  static HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  if (message == WM_CTLCOLORSTATIC) {
    SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
    return reinterpret_cast<LRESULT>(red);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(PaintingTest, WindowsRenderIntoABitmapWithTheirParentsColours) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = redStatics;
  windowClass.lpszClassName = "RedStatics";
  windowClass.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "RedStatics", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
  CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, window, nullptr, nullptr, nullptr);
  CreateWindowExA(0, "Button", "Push", WS_CHILD | WS_VISIBLE, 100, 10, 80, 30, window, nullptr, nullptr, nullptr);
  EXPECT_EQ(pixelOf(window, 0, 0), GetSysColor(COLOR_WINDOWFRAME));  // the border
  EXPECT_EQ(pixelOf(window, 150, 80), RGB(0, 0, 255));                 // the class background
  EXPECT_EQ(pixelOf(window, 30, 30), RGB(255, 0, 0));                  // the static, in its parent's colour
  EXPECT_EQ(pixelOf(window, 101 + 40, 11 + 3), GetSysColor(COLOR_3DFACE));  // the button's face

  const std::string path = platform::rootPath() + "/window.png";
  platform::user::testing::UiDriver ui;
  ASSERT_TRUE(ui.savePng(window, path));
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  unsigned char signature[8] = {};
  EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
  std::fclose(file);
  EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0);
  DestroyWindow(window);
  UnregisterClassA("RedStatics", nullptr);
}

LRESULT CALLBACK redCaption(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCPAINT || message == WM_NCACTIVATE) {
    HDC dc = GetWindowDC(hwnd);
    RECT caption{0, 0, 200, GetSystemMetrics(SM_CYCAPTION) + 2};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &caption, red);
    DeleteObject(red);
    ReleaseDC(hwnd, dc);
    return message == WM_NCACTIVATE ? TRUE : 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(PaintingTest, AWindowThatPaintsItsOwnCaptionKeepsItInThePicture) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = redCaption;
  windowClass.lpszClassName = "RedCaption";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "RedCaption", "Own caption", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0,
                                200, 100, nullptr, nullptr, nullptr, nullptr);
  const int middle = GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  EXPECT_EQ(pixelOf(window, 100, middle), RGB(255, 0, 0));
  DestroyWindow(window);
  UnregisterClassA("RedCaption", nullptr);
}

// A window showing a name in a control of `className` (none: in its
// caption), `style` added to the control's.
HWND windowShowing(const std::string& name, const char* className, DWORD style) {
  HWND window = CreateWindowExA(0, "Static", className ? "Job" : name.c_str(), WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0,
                                300, 120, nullptr, nullptr, nullptr, nullptr);
  if (!className) return window;
  const bool list = std::strcmp(className, "ListBox") == 0, view = std::strcmp(className, WC_LISTVIEWA) == 0;
  HWND control = CreateWindowExA(0, className, list || view ? "" : name.c_str(), WS_CHILD | WS_VISIBLE | style, 10, 10,
                                 260, 60, window, nullptr, nullptr, nullptr);
  std::string text = name;
  if (list) SendMessageA(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (view) {
    LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 200, const_cast<char*>("Document"), 0, 0, 0, 0};
    SendMessageA(control, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = text.data();
    SendMessageA(control, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  return window;
}

// Applications name their documents and files at any length. Each control
// that may show such a name paints one of 100,000 characters with about the
// text layouts of a short one: the name is laid out once, however it is cut
// or broken, and only what shows is drawn.
TEST(PaintingTest, ALongNamePaintsWithTheTextLayoutsOfAShortOneWhereverItShows) {
  struct Shown {
    const char* what;
    const char* className;
    DWORD style;
  };
  const Shown places[] = {
      {"a caption", nullptr, 0},
      {"a static's lines", "Static", SS_LEFT},
      {"a static cut at its end", "Static", SS_LEFT | SS_ENDELLIPSIS},
      {"a static cut in a path", "Static", SS_LEFT | SS_PATHELLIPSIS | SS_NOPREFIX},
      {"a single-line edit", "Edit", ES_AUTOHSCROLL},
      {"a list box", "ListBox", 0},
      {"a list view", WC_LISTVIEWA, LVS_REPORT},
  };
  auto name = [](std::size_t length, bool words) {
    const std::string piece = words ? "Quarterly figures of the northern region with notes " : "reports/2024/figures_";
    std::string text = words ? "" : "C:\\Documents\\";
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
  };
  auto layoutsToPaint = [](HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(rect.right - rect.left, rect.bottom - rect.top, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const std::uint64_t before = platform::textLayoutCount();
    PrintWindow(window, memory, 0);
    const std::uint64_t layouts = platform::textLayoutCount() - before;
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return layouts;
  };
  for (const Shown& place : places)
    for (const bool words : {false, true}) {
      SCOPED_TRACE(std::string(place.what) + (words ? ", a title" : ", a path"));
      HWND shortWindow = windowShowing(name(60, words), place.className, place.style);
      ASSERT_NE(shortWindow, nullptr);
      const std::uint64_t shortName = layoutsToPaint(shortWindow);
      DestroyWindow(shortWindow);
      HWND longWindow = windowShowing(name(100000, words), place.className, place.style);
      ASSERT_NE(longWindow, nullptr);
      const std::uint64_t longName = layoutsToPaint(longWindow);
      DestroyWindow(longWindow);
      EXPECT_GT(shortName, 0u);
      EXPECT_LE(longName, 2 * shortName) << "a short name: " << shortName << " layouts";
    }
}

// Windows that handle the palette messages as palette-aware windows do:
// each realises its own palette (one colour, in GWLP_USERDATA) when asked
// for it on activation and when another window changed the system palette.
// Every palette message is recorded with its window and wParam.
struct PaletteMessage {
  HWND window;
  UINT message;
  HWND changer;
  bool operator==(const PaletteMessage&) const = default;
};
std::vector<PaletteMessage> paletteMessages;

UINT realizeOwnPalette(HWND window) {
  HDC dc = GetDC(window);
  HPALETTE previous = SelectPalette(dc, reinterpret_cast<HPALETTE>(GetWindowLongPtrA(window, GWLP_USERDATA)), FALSE);
  const UINT mapped = RealizePalette(dc);
  SelectPalette(dc, previous, FALSE);
  ReleaseDC(window, dc);
  return mapped;
}

LRESULT CALLBACK paletteProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYNEWPALETTE:
      paletteMessages.push_back({window, message, nullptr});
      realizeOwnPalette(window);
      return TRUE;
    case WM_PALETTECHANGED:
      paletteMessages.push_back({window, message, reinterpret_cast<HWND>(wParam)});
      if (reinterpret_cast<HWND>(wParam) != window) realizeOwnPalette(window);
      return 0;
    case WM_ACTIVATE:
      paletteMessages.push_back({window, message, nullptr});
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA type{};
    type.lpfnWndProc = paletteProcedure;
    type.lpszClassName = "PaletteAware";
    RegisterClassA(&type);
    paletteMessages.clear();
  }
  void TearDown() override {
    for (HWND window : windows) DestroyWindow(window);
    for (HPALETTE palette : palettes) DeleteObject(palette);
    platform::setRootSetting("displaybits", "32");
  }
  // A palette of the one colour.
  HPALETTE paletteOf(COLORREF colour) {
    LOGPALETTE logical{0x300, 1, {{GetRValue(colour), GetGValue(colour), GetBValue(colour), 0}}};
    palettes.push_back(CreatePalette(&logical));
    return palettes.back();
  }
  // A top-level window (or a child of `parent`), shown (and so activated)
  // unless asked, whose palette holds the one colour.
  HWND paletteWindow(COLORREF colour, HWND parent = nullptr, bool shown = true) {
    HPALETTE palette = paletteOf(colour);
    HWND window = CreateWindowExA(0, "PaletteAware", "", parent ? WS_CHILD : WS_POPUP, 0, 0, 50, 50, parent, nullptr,
                                  nullptr, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(palette));
    if (shown) ShowWindow(window, SW_SHOW);
    if (!parent) windows.push_back(window);
    return window;
  }
  static COLORREF firstFreeSystemColour() {
    PALETTEENTRY entry{};
    GetSystemPaletteEntries(nullptr, 10, 1, &entry);
    return RGB(entry.peRed, entry.peGreen, entry.peBlue);
  }
  std::vector<HWND> windows;
  std::vector<HPALETTE> palettes;
};

// An activated window is asked for its palette before it hears of its
// activation, on a display of 256 palette colours only; what it realises
// then takes the system palette.
TEST_F(PaletteTest, AnActivatedWindowIsAskedForItsPaletteOnAPaletteDisplay) {
  const struct {
    const char* bits;
    bool asked;
  } cases[] = {{"32", false}, {"8", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    platform::setRootSetting("displaybits", c.bits);
    paletteWindow(RGB(1, 1, 1));
    HWND window = paletteWindow(RGB(10, 20, 30), nullptr, false);
    const COLORREF before = firstFreeSystemColour();
    paletteMessages.clear();
    ShowWindow(window, SW_SHOW);
    ASSERT_EQ(GetForegroundWindow(), window);
    std::vector<PaletteMessage> expected;
    if (c.asked) expected.push_back({window, WM_QUERYNEWPALETTE, nullptr});
    expected.push_back({window, WM_ACTIVATE, nullptr});
    std::vector<PaletteMessage> seen;
    for (const PaletteMessage& each : paletteMessages)
      if (each.window == window && each.message != WM_PALETTECHANGED) seen.push_back(each);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(firstFreeSystemColour(), c.asked ? RGB(10, 20, 30) : before);
  }
}

// A realisation in the foreground window (or inside it) that changes the
// system palette is announced to every top-level window, with the window
// whose context took it; a window behind realises in the background and
// takes nothing, so windows answering the announcement with their own
// palettes never take it from each other in turn; an unchanged palette is
// not announced again.
TEST_F(PaletteTest, AForegroundRealisationThatChangesThePaletteIsAnnouncedToEveryWindow) {
  platform::setRootSetting("displaybits", "8");
  HWND behind = paletteWindow(RGB(40, 50, 60));
  HWND front = paletteWindow(RGB(10, 20, 30));
  ASSERT_TRUE(SetForegroundWindow(front));
  HWND child = paletteWindow(RGB(70, 80, 90), front);
  const struct {
    const char* name;
    HWND realising;
    std::vector<PaletteMessage> announced;
    COLORREF shown;
  } cases[] = {
      {"the window behind", behind, {}, RGB(10, 20, 30)},
      {"a child of the front window",
       child,
       // The front window takes the palette back in its answer; that
       // change is announced in turn, inside the first announcement.
       {{behind, WM_PALETTECHANGED, child},
        {front, WM_PALETTECHANGED, child},
        {behind, WM_PALETTECHANGED, front},
        {front, WM_PALETTECHANGED, front}},
       RGB(10, 20, 30)},
      {"the front window, its palette shown", front, {}, RGB(10, 20, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    paletteMessages.clear();
    EXPECT_EQ(realizeOwnPalette(c.realising), 1u);
    auto seen = paletteMessages;
    std::sort(seen.begin(), seen.end(), [](const PaletteMessage& a, const PaletteMessage& b) {
      return std::pair(a.changer, a.window) < std::pair(b.changer, b.window);
    });
    auto expected = c.announced;
    std::sort(expected.begin(), expected.end(), [](const PaletteMessage& a, const PaletteMessage& b) {
      return std::pair(a.changer, a.window) < std::pair(b.changer, b.window);
    });
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(firstFreeSystemColour(), c.shown);
  }
}

// A window of another thread hears of the change from its own loop; the
// realising thread does not wait for it.
struct Listener {
  HANDLE busy = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE heard = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // The window that made the first change heard: later changes (the test's
  // windows going) leave it as it is.
  std::atomic<HWND> changer{nullptr};
  ~Listener() {
    for (HANDLE each : {busy, release, heard}) CloseHandle(each);
  }
};
Listener* listening = nullptr;

LRESULT CALLBACK listenerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    // Busy until released: what is sent meanwhile waits.
    SetEvent(listening->busy);
    WaitForSingleObject(listening->release, 10000);
  } else if (message == WM_PALETTECHANGED && WaitForSingleObject(listening->heard, 0) == WAIT_TIMEOUT) {
    listening->changer = reinterpret_cast<HWND>(wParam);
    SetEvent(listening->heard);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(PaletteTest, AWindowOfAnotherThreadHearsOfTheChangeWithoutTheRealiserWaiting) {
  platform::setRootSetting("displaybits", "8");
  Listener listener;
  listening = &listener;
  HWND window = nullptr;
  platform::user::testing::WindowThread other([&] {
    WNDCLASSA type{};
    type.lpfnWndProc = listenerProcedure;
    type.lpszClassName = "PaletteListener";
    RegisterClassA(&type);
    window = CreateWindowExA(0, "PaletteListener", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  });
  ASSERT_NE(window, nullptr);
  PostMessageA(window, WM_APP, 0, 0);
  ASSERT_EQ(WaitForSingleObject(listener.busy, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  HWND front = paletteWindow(RGB(10, 20, 30));
  ASSERT_EQ(GetForegroundWindow(), front);
  paletteMessages.clear();
  SetWindowLongPtrA(front, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(paletteOf(RGB(40, 50, 60))));
  EXPECT_EQ(realizeOwnPalette(front), 1u);
  EXPECT_EQ(firstFreeSystemColour(), RGB(40, 50, 60));
  EXPECT_EQ(WaitForSingleObject(listener.heard, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(listener.release);
  EXPECT_EQ(WaitForSingleObject(listener.heard, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(listener.changer.load(), front);
  PostMessageA(window, WM_CLOSE, 0, 0);
  other.stop();
  listening = nullptr;
}


// A thread that ends with a window still open has it destroyed by its
// queue as the thread's last objects end, after the thread's text contexts
// may have gone: the window still measures text as it goes.
std::atomic<LONG> measuredAtDestroy{-1};

LONG extentOf(HWND window, const char* text) {
  HDC dc = GetDC(window);
  SIZE size{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  ReleaseDC(window, dc);
  return size.cx;
}

LRESULT CALLBACK measuresAsItEnds(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) measuredAtDestroy = extentOf(window, "Ending");
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(PaintingTest, AWindowAThreadLeavesOpenMeasuresTextAsTheThreadEnds) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = measuresAsItEnds;
  windowClass.lpszClassName = "PaintingTestEnding";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  LONG measuredFirst = 0;
  std::thread ending([&] {
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue first, the text contexts after it
    HWND window = CreateWindowExA(0, "PaintingTestEnding", "", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, nullptr,
                                  nullptr);
    if (window) measuredFirst = extentOf(window, "Ending");
  });
  ending.join();
  EXPECT_GT(measuredFirst, 0);
  EXPECT_EQ(measuredAtDestroy.load(), measuredFirst);
  UnregisterClassA("PaintingTestEnding", nullptr);
}

}  // namespace
