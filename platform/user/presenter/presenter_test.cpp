// The presenter under a virtual X display that the test starts: a modal
// dialog shows as an X window whose screenshot holds the dialog's texts
// where the test driver says they are, and a click and keys made at the X
// server reach the dialog's procedures.
#include "platform/user/user.h"

#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/DialogItems.h"
#include "platform/user/testing/MessageLog.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/Xvfb.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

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
using platform::user::testing::UiDriver;
using platform::user::testing::Xvfb;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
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

// A connection of the test's own to the display: screenshots and input
// through the XTEST extension.
class Display {
 public:
  explicit Display(const std::string& name) : connection_(xcb_connect(name.c_str(), nullptr)) {
    if (xcb_connection_has_error(connection_)) return;
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  }
  ~Display() { xcb_disconnect(connection_); }
  bool open() const { return screen_ != nullptr; }

  // The whole screen, 32-bit BGRX.
  std::vector<std::uint32_t> screenshot() {
    std::vector<std::uint32_t> pixels;
    auto* image = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, 0, 0, kWidth, kHeight, 0xFFFFFFFFu),
        nullptr);
    if (!image) return pixels;
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
    pixels.assign(data, data + xcb_get_image_data_length(image) / 4);
    std::free(image);
    return pixels;
  }

  void clickAt(POINT screen) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root,
                        static_cast<std::int16_t>(screen.x), static_cast<std::int16_t>(screen.y), 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
  }

  // Presses and releases the key of an unshifted character.
  bool type(char character) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    auto* mapping = xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, setup->min_keycode,
                                 static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    if (!mapping) return false;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    const int count = xcb_get_keyboard_mapping_keysyms_length(mapping);
    xcb_keycode_t code = 0;
    for (int i = 0; i < count && !code; i += mapping->keysyms_per_keycode)
      if (symbols[i] == static_cast<xcb_keysym_t>(character))
        code = static_cast<xcb_keycode_t>(setup->min_keycode + i / mapping->keysyms_per_keycode);
    std::free(mapping);
    if (!code) return false;
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return true;
  }

 private:
  xcb_connection_t* connection_;
  xcb_screen_t* screen_ = nullptr;
};

// A 32-bit top-down DIB section (BGRX rows, as the X server's images).
HBITMAP topDownBitmap(int width, int height, void*& bits) {
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = width;
  header.bmiHeader.biHeight = -height;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// The window's own rendering (as PrintWindow makes it), 32-bit BGRX rows.
std::vector<std::uint32_t> rendering(HWND window, int width, int height) {
  void* bits = nullptr;
  HBITMAP bitmap = topDownBitmap(width, height, bits);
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

// Saves 32-bit BGRX pixels as a PNG for a person to look at.
bool savePixels(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& hostPath) {
  void* bits = nullptr;
  HBITMAP bitmap = topDownBitmap(width, height, bits);
  if (!bitmap) return false;
  auto* data = static_cast<std::uint32_t*>(bits);
  for (std::size_t i = 0; i < pixels.size(); ++i) data[i] = pixels[i] | 0xFF000000u;
  const bool saved = platform::saveBitmapAsPng(bitmap, hostPath) == ERROR_SUCCESS;
  DeleteObject(bitmap);
  return saved;
}

TEST(PresenterTest, ADialogShowsOnTheDisplayWithItsTextsWhereTheDriverSaysAndTakesClicksAndKeys) {
  Xvfb server(kWidth, kHeight);
  ASSERT_TRUE(server.ready()) << server.failure();
  // Before the first window: the presenter looks at DISPLAY once.
  setenv("DISPLAY", server.display().c_str(), 1);
  Display display(server.display());
  ASSERT_TRUE(display.open());

  const std::vector<BYTE> bytes = platform::user::encodeDialogTemplate(copyDialog());
  INT_PTR result = 0;
  std::thread owner([&] {
    result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, copyProc, 0);
  });
  struct Join {
    std::thread& thread;
    ~Join() {
      if (thread.joinable()) thread.join();
    }
  } join{owner};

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

  const std::vector<std::uint32_t> shot = display.screenshot();
  ASSERT_EQ(shot.size(), static_cast<std::size_t>(kWidth) * kHeight);
  std::set<std::uint32_t> colours;
  for (std::uint32_t pixel : shot) colours.insert(pixel & 0xFFFFFF);
  EXPECT_GE(colours.size(), 4u) << "the screen is blank";
  // PNQT_SCREENSHOT names a file that outlives the test's root.
  const char* kept = std::getenv("PNQT_SCREENSHOT");
  const char* root = std::getenv("PNQT_ROOT");
  EXPECT_TRUE(savePixels(shot, kWidth, kHeight, kept ? kept : std::string(root ? root : ".") + "/screenshot.png"));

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
        const std::uint32_t onScreen = shot[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] & 0xFFFFFF;
        const std::uint32_t drawn =
            own[static_cast<std::size_t>(y - outer.top) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x - outer.left)] &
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
  RECT ok{};
  GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
  display.clickAt(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  owner.join();
  EXPECT_EQ(result, IDOK);
  std::lock_guard guard(seenMutex);
  EXPECT_EQ(copiesAtOk, "42");
}

}  // namespace
