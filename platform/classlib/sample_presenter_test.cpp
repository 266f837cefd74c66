// The class library's sample on a real (virtual) display: a property sheet
// of two pages from the program's resources shows through the presenter,
// its texts are on the screen where the driver finds them, and a click made
// at the X server applies the pages. Its own program, since the presenter
// looks at DISPLAY once per process.
#include "platform/classlib/classlib.h"

#include "platform/classlib/testing/ids.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/XDisplay.h"
#include "platform/user/testing/Xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::Xvfb;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class NamePage : public CPropertyPage {
 public:
  NamePage() : CPropertyPage(IDD_PAGE_ONE) {}
  CString m_name = "Sample";
  bool applied = false;
  void OnOK() override { applied = true; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, m_name); }
};

class CopiesPage : public CPropertyPage {
 public:
  CopiesPage() : CPropertyPage(IDD_PAGE_TWO) {}
  int m_copies = 2;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_COPIES, m_copies); }
};

using Display = platform::user::testing::XDisplay;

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

TEST(ClassSamplePresenterTest, APropertySheetShowsOnTheDisplayAndTakesARealClick) {
  Xvfb server(kWidth, kHeight);
  ASSERT_TRUE(server.ready()) << server.failure();
  setenv("DISPLAY", server.display().c_str(), 1);
  Display display(server.display());
  ASSERT_TRUE(display.open());

  NamePage one;
  CopiesPage two;
  INT_PTR result = 0;
  std::thread owner([&] {
    CPropertySheet sheet(IDS_TITLE);
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    result = sheet.DoModal();
  });
  struct Join {
    std::thread& thread;
    ~Join() {
      if (thread.joinable()) thread.join();
    }
  } join{owner};

  UiDriver ui;
  HWND sheet = ui.waitFor(Query::ofText("Printer settings"));
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  HWND name = ui.waitFor(Query::ofClass("Edit").in(sheet).withId(IDC_NAME));
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.text(name) == "Sample"; })) << ui.text(name);
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(sheet, 10000));
  const std::vector<std::uint32_t> shot = display.screenshot();
  ASSERT_EQ(shot.size(), static_cast<std::size_t>(kWidth) * kHeight);
  const char* kept = std::getenv("PNQT_SCREENSHOT");
  const char* root = std::getenv("PNQT_ROOT");
  EXPECT_TRUE(savePixels(shot, kept ? kept : std::string(root ? root : ".") + "/sample.png"));
  // The page's label and the sheet's buttons have text on the screen.
  for (HWND control : {ui.find(Query::ofText("&Name:").in(sheet)), ui.child(sheet, IDOK), ui.child(sheet, IDCANCEL)}) {
    ASSERT_NE(control, nullptr);
    RECT box{};
    GetWindowRect(control, &box);
    int dark = 0;
    for (LONG y = box.top; y < box.bottom; ++y)
      for (LONG x = box.left; x < box.right; ++x) {
        const std::uint32_t pixel = shot[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
        if ((pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && ((pixel >> 16) & 0xFF) < 0x40) ++dark;
      }
    EXPECT_GT(dark, 5) << ui.text(control);
  }
  RECT ok{};
  GetWindowRect(ui.child(sheet, IDOK), &ok);
  display.clickAt(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  owner.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(one.applied);
  EXPECT_STREQ(one.m_name, "Sample");
}

}  // namespace
