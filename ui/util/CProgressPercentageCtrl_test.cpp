#include "ui/util/CProgressPercentageCtrl.h"

#include "platform/user/testing/Gallery.h"
#include "ui/util/CBitmapProgressCtrl.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CTextProgressCtrl.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace progress_percentage_ctrl_test {

namespace {

using ui::util::testing::Surface;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The colour of digit picture `id` (see testing/util_test.rc).
COLORREF Picture(UINT id) { return RGB(0x20 + 16 * (id - 300), 0x40, 0xA0); }
constexpr UINT kSign = 300, kZero = 310, kEmpty = 311;
UINT Digit(int d) { return d == 0 ? kZero : 300 + d; }

TEST(PercentageTest, ThePlacesShowTheDigitsOfThePercentage) {
  HWND parent =
      ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP, 100, 100, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  CProgressPercentageCtrl percentage;
  ASSERT_TRUE(percentage.Create("", WS_CHILD, CRect(10, 10, 60, 22), CWnd::FromHandle(parent), 1000));
  percentage.InitializeBmps();
  percentage.Initialize();
  // Places: hundreds at 10 (empty place 10 wide), tens at 20 (digit 1: 6),
  // units at 26 (digit 0: 8), the sign at 34; each digit drawn 10 wide.
  const int hundreds = 15, tens = 22, units = 30, sign = 40, y = 16;
  const struct {
    int percent;
    COLORREF hundreds, tens, units;
  } cases[] = {
      {7, Picture(kEmpty), Picture(kEmpty), Picture(Digit(7))},
      {40, Picture(kEmpty), Picture(Digit(4)), Picture(kZero)},
      {100, Picture(Digit(1)), Picture(kZero), Picture(kZero)},
      {150, Picture(Digit(1)), Picture(kZero), Picture(kZero)},
      {0, Picture(kEmpty), Picture(kEmpty), Picture(kZero)},
      {-5, Picture(kEmpty), Picture(kEmpty), kWhite},  // no units digit
  };
  for (const auto& each : cases) {
    Surface surface(200, 100, kWhite);
    percentage.UpdatePercent(each.percent);
    percentage.DrawPercentageCtrl(surface.dc());
    EXPECT_EQ(surface.at(hundreds, y), each.hundreds) << each.percent;
    EXPECT_EQ(surface.at(tens, y), each.tens) << each.percent;
    EXPECT_EQ(surface.at(units, y), each.units) << each.percent;
    EXPECT_EQ(surface.at(sign, y), Picture(kSign)) << each.percent;
    EXPECT_EQ(surface.at(sign + 13, y), kWhite);
  }
  // The pictures can be loaded again.
  percentage.InitializeBmps();
  percentage.UpdatePercent(5);
  Surface surface(200, 100, kWhite);
  percentage.DrawPercentageCtrl(surface.dc());
  EXPECT_EQ(surface.at(units, y), Picture(Digit(5)));
  ::DestroyWindow(parent);
}

TEST(PercentageTest, BeforeItsPicturesAreLoadedNothingIsDrawn) {
  CProgressPercentageCtrl percentage;
  Surface surface(40, 20, kWhite);
  percentage.UpdatePercent(50);
  percentage.DrawPercentageCtrl(surface.dc());
  EXPECT_EQ(surface.at(5, 5), kWhite);
}

// A job window as the job status window paints one: the picture gauge and
// the percentage drawn by the window, the text bar painting itself.
class ProgressWindow : public CWnd {
 public:
  CBitmapProgressCtrl gauge;
  CProgressPercentageCtrl percentage;
  CTextProgressCtrl bar;

 protected:
  afx_msg void OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC memory(&paint, client);
    memory->FillSolidRect(&client, RGB(225, 255, 255));
    gauge.DrawProgressCtrl(memory);
    percentage.DrawPercentageCtrl(memory);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProgressWindow, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(ProgressGalleryTest, TheThreeProgressDisplaysAreInTheGallery) {
  ProgressWindow window;
  ASSERT_TRUE(window.CreateEx(0, "#32770", "Progress", WS_POPUP | WS_VISIBLE, CRect(100, 100, 320, 180), nullptr, 0));
  ASSERT_TRUE(window.gauge.Create("", WS_CHILD, CRect(10, 10, 42, 70), &window, 1000));
  ASSERT_TRUE(window.percentage.Create("", WS_CHILD, CRect(60, 10, 110, 22), &window, 1001));
  ASSERT_TRUE(window.bar.Create(WS_CHILD | WS_VISIBLE, CRect(60, 40, 210, 60), &window, 1002));
  window.gauge.InitializeBmp(ui::util::testing::kSkin, ui::util::testing::kGreen);
  window.gauge.SetPos(60);
  window.percentage.InitializeBmps();
  window.percentage.Initialize();
  window.percentage.UpdatePercent(60);
  window.bar.SetPos(60);
  window.UpdateWindow();
  EXPECT_EQ(platform::user::testing::galleryPicture(window.m_hWnd, "util-progress"), std::vector<std::string>{});
  window.DestroyWindow();
}

}  // namespace

}  // namespace progress_percentage_ctrl_test
