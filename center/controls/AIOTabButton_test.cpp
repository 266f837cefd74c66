// The center's page tabs on a strip that paints them, driven with the
// mouse: only the face's opaque pixels are the tab, a release off the face
// of a tab with a pressed picture gives no click, and the hover look and
// colour follow the pointer.
#include "center/controls/AIOTabButton.h"

#include "center/testing/ControlsHost.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/util/SkinColours.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace tab_button_test {

namespace {

using center::testing::ControlsHost;
using center::testing::HostedPage;
using platform::user::testing::UiDriver;

constexpr UINT kCenterPage = 9400;
constexpr UINT kNormalFace = 9410, kHoverFace = 9411, kPressedFace = 9412, kDisabledFace = 9413;
constexpr int kScanTab = 9491, kCopyTab = 9492, kStripId = 9493;
// "扫描" and "复印" in the center's code page, 936.
constexpr const char* kScanText = "\xC9\xA8\xC3\xE8";
constexpr const char* kCopyText = "\xB8\xB4\xD3\xA1";
// Points of a tab (90 x 24, its top corners see-through): on its face, and
// in its top-left corner.
constexpr POINT kOnFace{45, 14};
constexpr POINT kInCorner{3, 1};

// The tab row of the center's main window: it paints its tabs and counts
// their clicks.
class TabStrip : public CWnd {
 public:
  CAIOTabButton scan;  // normal, hover, pressed and disabled faces
  CAIOTabButton copy;  // a normal face only
  std::map<int, int> clicks;

  void Make(CWnd* parent) {
    CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 230, 250, 280), parent, kStripId);
    for (const auto& [tab, id, text, left] :
         {std::tuple{&scan, kScanTab, kScanText, 10}, std::tuple{&copy, kCopyTab, kCopyText, 110}}) {
      ::CreateWindowExA(0, "Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, left, 10, 90, 24, m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
      tab->SubclassDlgItem(static_cast<UINT>(id), this);
    }
    scan.Initialize(kNormalFace, kHoverFace, kPressedFace, kSkinTransparent, 0);
    scan.SetDisabledBitmap(kDisabledFace, kSkinTransparent);
    copy.Initialize(kNormalFace, kSkinTransparent);
    for (CAIOTabButton* tab : {&scan, &copy}) {
      CRect place;
      tab->GetWindowRect(&place);
      ScreenToClient(&place);
      place.DeflateRect(14, 4);
      tab->SetTextRect(place);
      tab->SetTextAlignmentFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    scan.DrawButton(static_cast<CDC*>(&dc));
    copy.DrawButton(static_cast<CDC*>(&dc));
  }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED && lParam) ++clicks[LOWORD(wParam)];
    return CWnd::OnCommand(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TabStrip, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class AIOTabButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("codepage", "936");
    page = std::make_unique<HostedPage>(kCenterPage, [this](ControlsHost& host) { strip.Make(&host); });
  }
  int clicks(int id) {
    int count = 0;
    page->onPage([&] { count = strip.clicks[id]; });
    return count;
  }
  HWND tab(int id) const { return ::GetDlgItem(strip.m_hWnd, id); }

  TabStrip strip;
  std::unique_ptr<HostedPage> page;
  UiDriver ui;
};

TEST_F(AIOTabButtonTest, OnlyTheFaceIsTheTabAndAReleaseOffAPressedFaceGivesNoClick) {
  const struct {
    int tab;
    POINT press;
    POINT release;
    int clicks;
  } cases[] = {
      {kScanTab, kOnFace, kOnFace, 1},
      {kScanTab, kInCorner, kInCorner, 0},  // a press on the see-through corner is ignored
      {kScanTab, kInCorner, kOnFace, 0},
      {kScanTab, kOnFace, kInCorner, 0},  // released off the face of a tab with a pressed picture
      {kCopyTab, kOnFace, kInCorner, 1},  // without a pressed picture any release clicks
      {kCopyTab, kInCorner, kOnFace, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tab) + " pressed at " + std::to_string(c.press.x) + "," + std::to_string(c.press.y) +
                 " released at " + std::to_string(c.release.x) + "," + std::to_string(c.release.y));
    const int before = clicks(c.tab);
    ASSERT_TRUE(ui.press(tab(c.tab), c.press));
    BOOL pressed = FALSE;
    page->onPage([&] { pressed = (c.tab == kScanTab ? strip.scan : strip.copy).IsPressed(); });
    EXPECT_EQ(pressed != FALSE, c.press.x == kOnFace.x);
    ASSERT_TRUE(ui.release(tab(c.tab), c.release));
    EXPECT_EQ(clicks(c.tab) - before, c.clicks);
    page->onPage([&] { pressed = (c.tab == kScanTab ? strip.scan : strip.copy).IsPressed(); });
    EXPECT_FALSE(pressed);
    ASSERT_TRUE(ui.moveTo(page->window(), POINT{380, 10}));
  }
}

TEST_F(AIOTabButtonTest, TheHoverLookFollowsThePointerOverTheFaceAndLeavesWithIt) {
  BOOL hover = FALSE;
  auto hovering = [&] {
    page->onPage([&] { hover = strip.scan.IsHover(); });
    return hover != FALSE;
  };
  ASSERT_TRUE(ui.moveTo(tab(kScanTab), kInCorner));
  EXPECT_FALSE(hovering());
  ASSERT_TRUE(ui.moveTo(tab(kScanTab), kOnFace));
  EXPECT_TRUE(hovering());
  page->onPage([&] { strip.scan.SetHoverColor(RGB(200, 0, 0)); });
  EXPECT_EQ(platform::user::testing::galleryPicture(page->window(), "controls-tab-buttons"),
            std::vector<std::string>{});
  ASSERT_TRUE(ui.moveTo(page->window(), POINT{380, 10}));
  EXPECT_TRUE(ui.waitUntil([&] { return !hovering(); }));
  // Disabled, the tab shows its disabled face.
  page->onPage([&] {
    strip.scan.EnableWindow(FALSE);
    strip.Invalidate();
  });
  EXPECT_EQ(platform::user::testing::galleryPicture(page->window(), "controls-tab-buttons-disabled"),
            std::vector<std::string>{});
}

}  // namespace

}  // namespace tab_button_test
