#include "ui/util/CTransStaticBmp.h"

#include "platform/user/testing/Gallery.h"
#include "ui/util/CMemDC.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace trans_static_bmp_test {

namespace {

using ui::util::testing::Surface;

using ui::util::testing::kGreen;
using ui::util::testing::kRed;
using ui::util::testing::kSkin;
using ui::util::testing::kWhite;

// A parent window 300 pixels wide holding one picture placeholder.
class Placeholder : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent =
        ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
  }
  void TearDown() override { ::DestroyWindow(m_parent); }
  void Place(CTransStaticBmp& control, const RECT& rect) {
    ASSERT_TRUE(control.Create("", WS_CHILD | WS_VISIBLE, rect, CWnd::FromHandle(m_parent), 1000));
  }
  HWND m_parent = nullptr;
};

TEST_F(Placeholder, InTheParentThePictureFillsTheControlsPlace) {
  CTransStaticBmp control;
  Place(control, CRect(10, 20, 60, 50));
  control.Initialize(kSkin, kGreen, CTransStaticBmp::InParent);
  Surface parent(300, 200, kWhite);
  control.DrawBmp(parent.dc());
  EXPECT_EQ(parent.at(10, 20), kWhite);  // a transparent corner shows the parent
  EXPECT_EQ(parent.at(30, 30), kRed);
  EXPECT_EQ(parent.at(59, 35), kRed);  // stretched to 50 wide
  EXPECT_EQ(parent.at(60, 35), kWhite);
  EXPECT_EQ(parent.at(59, 49), kWhite);  // the bottom right corner
  ASSERT_NE(control.GetRgn(), nullptr);
  EXPECT_TRUE(::PtInRegion(control.GetRgn(), 20, 10));
  EXPECT_FALSE(::PtInRegion(control.GetRgn(), 25, 15));  // the hole, stretched
}

TEST_F(Placeholder, OtherPositionsDrawAtTheTopRightOrAtTheOrigin) {
  CTransStaticBmp topRight, origin;
  Place(topRight, CRect(100, 50, 140, 70));
  Place(origin, CRect(100, 100, 140, 120));
  topRight.Initialize(kSkin, kGreen, CTransStaticBmp::TopRight);
  origin.Initialize(kSkin, kGreen, CTransStaticBmp::Origin);
  Surface parent(300, 200, kWhite);
  topRight.DrawBmp(parent.dc());
  EXPECT_EQ(parent.at(254 + 10, 10), kRed);  // x = 300 - 40 - 6
  EXPECT_EQ(parent.at(253, 10), kWhite);
  EXPECT_EQ(parent.at(254 + 10, 60), kWhite);  // nothing at the control's own place
  Surface own(40, 20, kWhite);
  origin.DrawBmp(own.dc());
  EXPECT_EQ(own.at(10, 10), kRed);
  EXPECT_EQ(own.at(0, 0), kWhite);
}

TEST_F(Placeholder, ANewPictureReplacesTheFirstAndAFaceColourCanStandBehindIt) {
  CTransStaticBmp control;
  Place(control, CRect(0, 0, 32, 16));
  control.Initialize(kSkin, kGreen, CTransStaticBmp::InParent);
  const HRGN first = control.GetRgn();
  // Red is the transparent colour now: only the green corners remain.
  control.Initialize(kSkin, kRed, CTransStaticBmp::InParent);
  EXPECT_NE(control.GetRgn(), first);
  EXPECT_TRUE(::PtInRegion(control.GetRgn(), 0, 0));
  EXPECT_FALSE(::PtInRegion(control.GetRgn(), 10, 10));

  Surface parent(40, 20, kWhite);
  control.DrawBmpWBkgnd(parent.dc());
  EXPECT_EQ(parent.at(10, 10), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(parent.at(0, 0), kGreen);
  EXPECT_EQ(parent.at(35, 10), kWhite);
}

TEST_F(Placeholder, InSaveModeTheBackgroundIsTakenAgainAfterInitialize) {
  CTransStaticBmp control;
  Place(control, CRect(0, 0, 32, 16));
  control.SetSaveBmp(TRUE);
  control.Initialize(kSkin, kGreen, CTransStaticBmp::InParent);
  Surface parent(40, 20, kWhite);
  control.DrawBmp(parent.dc());
  parent.dc()->FillSolidRect(0, 0, 40, 20, RGB(0, 0, 0));
  control.DrawBmp(parent.dc());
  EXPECT_EQ(parent.at(0, 0), kWhite);  // the composition is kept
  control.Initialize();
  parent.dc()->FillSolidRect(0, 0, 40, 20, RGB(0, 0, 0));
  control.DrawBmp(parent.dc());
  EXPECT_EQ(parent.at(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(parent.at(10, 10), kRed);
}

}  // namespace

namespace {

// A skinned window as the older libraries write them: the whole client area
// composed off-screen in the paint handler, the picture drawn by the owner.
class SkinnedWindow : public CWnd {
 public:
  CTransStaticBmp picture;

 protected:
  afx_msg void OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC memory(&paint, client);
    memory->FillSolidRect(&client, RGB(225, 255, 255));
    picture.DrawBmp(memory);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SkinnedWindow, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(SkinnedWindowTest, APictureOnAnOffScreenPaintIsInTheGallery) {
  SkinnedWindow window;
  ASSERT_TRUE(window.CreateEx(0, "#32770", "Skin", WS_POPUP | WS_VISIBLE, CRect(100, 100, 200, 160), nullptr, 0));
  // Hidden, as placeholders are: a visible static would paint over the picture.
  ASSERT_TRUE(window.picture.Create("", WS_CHILD, CRect(10, 10, 74, 42), &window, 1000));
  window.picture.Initialize(kSkin, kGreen, CTransStaticBmp::InParent);
  window.UpdateWindow();
  EXPECT_EQ(platform::user::testing::galleryPicture(window.m_hWnd, "util-transparent-static"),
            std::vector<std::string>{});
  window.DestroyWindow();
}

}  // namespace

}  // namespace trans_static_bmp_test
