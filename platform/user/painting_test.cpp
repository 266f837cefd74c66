// Painting: update areas and WM_PAINT, erasing, the colours a parent gives
// its controls, and windows rendered into a bitmap or a PNG file.
#include "platform/user/user.h"

#include "platform/gdi/gdi.h"
#include "platform/user/testing/MessageLog.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

}  // namespace
