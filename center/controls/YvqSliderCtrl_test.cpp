// The slider of the center's pages over a panel that paints stripes and
// gives its controls a white background: the stripes show through the
// slider's white, the channel and thumb are drawn over them, the stripes
// are taken once, and the wheel never moves the slider.
#include "center/controls/YvqSliderCtrl.h"

#include "center/testing/ControlsHost.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace yvq_slider_test {

namespace {

using center::testing::ControlsHost;
using center::testing::HostedPage;
using platform::user::testing::UiDriver;

constexpr UINT kCenterPage = 9400;
constexpr int kSliderId = 9402, kPanelId = 9490;
constexpr int kStripe = 6;

// A part of a skinned page: vertical stripes of two colours, white for its
// controls' backgrounds.
class StripedPanel : public CWnd {
 public:
  COLORREF first = RGB(200, 40, 40);
  COLORREF second = RGB(40, 40, 200);
  COLORREF at(int x) const { return (x / kStripe) % 2 ? second : first; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    for (int x = 0; x < client.right; x += kStripe) dc->FillSolidRect(x, 0, kStripe, client.bottom, at(x));
    return TRUE;
  }
  afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(StripedPanel, CWnd)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class YvqSliderCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("codepage", "936");
    page = std::make_unique<HostedPage>(kCenterPage, [this](ControlsHost& host) {
      // The slider of the template gives way to one on the panel.
      ::ShowWindow(::GetDlgItem(host.m_hWnd, kSliderId), SW_HIDE);
      panel.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 230, 250, 290), &host, kPanelId);
    });
    // The slider comes once the panel shows its stripes, as on a page
    // whose picture is painted before its controls.
    page->onPage([&] {
      panel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      slider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS, CRect(12, 10, 212, 46), &panel, kSliderId);
      slider.SetRange(0, 6);
      slider.SetPos(3);
      slider.UpdateWindow();
    });
  }
  // The slider's pixel at a point of its client area, as it shows.
  COLORREF shown(POINT point) {
    COLORREF colour = CLR_INVALID;
    page->onPage([&] {
      slider.Invalidate();
      slider.UpdateWindow();
      CClientDC dc(&slider);
      colour = dc.GetPixel(point.x, point.y);
    });
    return colour;
  }
  // The stripe under a point of the slider.
  COLORREF under(POINT point) const { return panel.at(point.x + 12); }

  StripedPanel panel;
  CYvqSliderCtrl slider;
  std::unique_ptr<HostedPage> page;
  UiDriver ui;
};

TEST_F(YvqSliderCtrlTest, ThePanelsStripesShowWhereTheSliderWouldBeWhite) {
  // Points of the slider's own white: its corners and beside the channel.
  for (const POINT point : {POINT{1, 1}, POINT{3, 30}, POINT{190, 2}, POINT{100, 4}, POINT{40, 12}}) {
    SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
    EXPECT_EQ(shown(point), under(point));
  }
  // The channel and the thumb are the slider's own.
  RECT channel{}, thumb{};
  page->onPage([&] {
    slider.SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    slider.SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  });
  const POINT inChannel{channel.left + 30, (channel.top + channel.bottom) / 2};
  const POINT inThumb{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  EXPECT_NE(shown(inChannel), under(inChannel));
  EXPECT_NE(shown(inThumb), under(inThumb));
  EXPECT_EQ(platform::user::testing::galleryPicture(page->window(), "controls-striped-slider"),
            std::vector<std::string>{});
}

TEST_F(YvqSliderCtrlTest, TheBackgroundIsTakenOnceForTheLifeOfTheSlider) {
  const POINT corner{1, 1};
  EXPECT_EQ(shown(corner), under(corner));
  const COLORREF before = under(corner);
  page->onPage([&] {
    std::swap(panel.first, panel.second);
    panel.Invalidate();
    panel.UpdateWindow();
  });
  EXPECT_EQ(shown(corner), before);
}

TEST_F(YvqSliderCtrlTest, TheWheelNeverMovesTheSlider) {
  HWND window = slider.m_hWnd;
  ASSERT_TRUE(ui.focusOn(window));
  for (int notches : {1, -2, 3}) {
    ASSERT_TRUE(ui.wheel(window, POINT{100, 18}, notches));
    int position = -1;
    page->onPage([&] { position = slider.GetPos(); });
    EXPECT_EQ(position, 3);
  }
  // Keys still move it.
  ASSERT_TRUE(ui.pressKey(window, VK_RIGHT));
  int position = -1;
  page->onPage([&] { position = slider.GetPos(); });
  EXPECT_EQ(position, 4);
}

}  // namespace

}  // namespace yvq_slider_test
