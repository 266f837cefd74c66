// The document sheet on a real (virtual) display: the printing preferences
// it shows appear through the presenter with their texts on the screen,
// and a click at the X server on OK ends the sheet with the devmode
// written back. Its own program, since the presenter looks at DISPLAY once
// per process.
#include "driver/testing/PreferencesDouble.h"
#include "driver/ui/testing/InterfaceLibrary.h"
#include "platform/gdi/gdi.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/XDisplay.h"
#include "platform/user/testing/Xvfb.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace driver::ui {
namespace {

using namespace driver::ui::testing;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::Xvfb;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

bool savePixels(const std::vector<std::uint32_t>& pixels, const std::string& hostPath) {
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = kWidth;
  header.bmiHeader.biHeight = -kHeight;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return false;
  auto* data = static_cast<std::uint32_t*>(bits);
  for (std::size_t i = 0; i < pixels.size(); ++i) data[i] = pixels[i] | 0xFF000000u;
  const bool saved = platform::saveBitmapAsPng(bitmap, hostPath) == ERROR_SUCCESS;
  DeleteObject(bitmap);
  return saved;
}

int darkPixels(const std::vector<std::uint32_t>& shot, HWND control) {
  RECT box{};
  GetWindowRect(control, &box);
  int dark = 0;
  for (LONG y = std::max<LONG>(box.top, 0); y < std::min<LONG>(box.bottom, kHeight); ++y)
    for (LONG x = std::max<LONG>(box.left, 0); x < std::min<LONG>(box.right, kWidth); ++x) {
      const std::uint32_t pixel = shot[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
      if ((pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && ((pixel >> 16) & 0xFF) < 0x40) ++dark;
    }
  return dark;
}

TEST_F(InterfaceLibraryTest, ThePreferencesOfTheDocumentSheetShowOnTheDisplayAndTakeAClick) {
  Xvfb server(kWidth, kHeight);
  ASSERT_TRUE(server.ready()) << server.failure();
  setenv("DISPLAY", server.display().c_str(), 1);
  platform::user::testing::XDisplay display(server.display());
  ASSERT_TRUE(display.open());

  DriverDevmode output{};
  LONG result = 0;
  std::thread owner([&] {
    result = DocumentPropertiesA(nullptr, printer, const_cast<LPSTR>(kPrinter), reinterpret_cast<DEVMODEA*>(&output),
                                 nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
  });
  struct Join {
    std::thread& thread;
    ~Join() {
      if (thread.joinable()) thread.join();
    }
  } join{owner};

  UiDriver ui;
  HWND dialog = ui.waitFor(Query::ofText(driver::testing::kPreferencesTitle));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(dialog, 10000));

  const std::vector<std::uint32_t> shot = display.screenshot();
  ASSERT_EQ(shot.size(), static_cast<std::size_t>(kWidth) * kHeight);
  const char* kept = std::getenv("PNQT_SCREENSHOT");
  const char* root = std::getenv("PNQT_ROOT");
  EXPECT_TRUE(savePixels(shot, kept ? kept : std::string(root ? root : ".") + "/document-sheet.png"));
  for (HWND control : {ui.find(Query::ofText("Copies:").in(dialog)), ui.child(dialog, driver::testing::kLandscapeBox),
                       ui.child(dialog, IDOK)}) {
    ASSERT_NE(control, nullptr);
    EXPECT_GT(darkPixels(shot, control), 5) << ui.text(control);
  }

  RECT ok{};
  GetWindowRect(ui.child(dialog, IDOK), &ok);
  display.clickAt(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  owner.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(IsValidDriverDevmode(output));
}

}  // namespace
}  // namespace driver::ui
