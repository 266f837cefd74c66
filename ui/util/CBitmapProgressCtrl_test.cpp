#include "ui/util/CBitmapProgressCtrl.h"

#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

namespace {

using ui::util::testing::Surface;

using ui::util::testing::kGreen;
using ui::util::testing::kRed;
using ui::util::testing::kSkin;
using ui::util::testing::kWhite;

// A 32 x 50 picture gauge at (10, 20) of a parent window.
class PictureGauge : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent =
        ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
    ASSERT_TRUE(m_gauge.Create("", WS_CHILD, CRect(10, 20, 42, 70), CWnd::FromHandle(m_parent), 1000));
    m_gauge.InitializeBmp(kSkin, kGreen);
  }
  void TearDown() override { ::DestroyWindow(m_parent); }
  CRect Revealed() {
    CRect box;
    if (::GetRgnBox(m_gauge.GetClipRgn(), &box) == NULLREGION) return CRect();
    return box;
  }
  HWND m_parent = nullptr;
  CBitmapProgressCtrl m_gauge;
};

TEST_F(PictureGauge, EachDirectionRevealsItsBandOfThePicture) {
  const struct {
    int direction;
    int position;
    CRect revealed;
  } cases[] = {
      {CBitmapProgressCtrl::BottomUp, 0, CRect()},
      {CBitmapProgressCtrl::BottomUp, 50, CRect(10, 45, 42, 70)},  // the lower 25 of 50 pixels
      {CBitmapProgressCtrl::BottomUp, 100, CRect(10, 20, 42, 70)},
      {CBitmapProgressCtrl::BottomUp, 120, CRect(10, 20, 42, 70)},  // unbounded, clipped to the picture
      {CBitmapProgressCtrl::BottomUp, -10, CRect()},
      {CBitmapProgressCtrl::TopDown, 0, CRect(10, 20, 42, 70)},  // full at 0
      {CBitmapProgressCtrl::TopDown, 50, CRect(10, 45, 42, 70)},
      {CBitmapProgressCtrl::TopDown, 100, CRect()},
      {CBitmapProgressCtrl::LeftToRight, 50, CRect(10, 20, 26, 70)},
      {CBitmapProgressCtrl::RightToLeft, 50, CRect(26, 20, 42, 70)},
      {7, 25, CRect(10, 20, 18, 70)},  // an unknown direction fills from the left
  };
  for (const auto& each : cases) {
    m_gauge.SetFillDirection(each.direction);
    EXPECT_EQ(m_gauge.SetPos(each.position), each.position);
    EXPECT_EQ(Revealed(), each.revealed) << "direction " << each.direction << " at " << each.position;
  }
}

TEST_F(PictureGauge, TheTransparentCornersAreNeverRevealed) {
  m_gauge.SetPos(100);
  EXPECT_FALSE(::PtInRegion(m_gauge.GetClipRgn(), 10, 20));
  EXPECT_FALSE(::PtInRegion(m_gauge.GetClipRgn(), 41, 69));
  EXPECT_TRUE(::PtInRegion(m_gauge.GetClipRgn(), 20, 40));
}

TEST_F(PictureGauge, DrawingShowsOnlyTheRevealedPartOverWhatWasThere) {
  Surface parent(300, 200, kWhite);
  m_gauge.DrawProgressCtrl(parent.dc());  // at 0 nothing shows
  EXPECT_EQ(parent.at(30, 60), kWhite);

  m_gauge.SetPos(50);
  m_gauge.DrawProgressCtrl(parent.dc());
  EXPECT_EQ(parent.at(30, 40), kWhite);  // above the band
  EXPECT_EQ(parent.at(30, 60), kRed);
  EXPECT_EQ(parent.at(10, 69), kWhite);  // a transparent corner shows the parent

  m_gauge.SetPos(100);
  m_gauge.DrawProgressCtrl(parent.dc());
  EXPECT_EQ(parent.at(30, 40), kRed);
}

TEST_F(PictureGauge, StepsCountFromThePositionAndTheRangeChangesNothing) {
  m_gauge.SetRange(0, 0);  // the fill counts the position as a percentage
  EXPECT_EQ(m_gauge.SetStep(10), 1);
  EXPECT_EQ(m_gauge.StepIt(), 10);
  EXPECT_EQ(m_gauge.OffsetPos(40), 50);
  EXPECT_EQ(Revealed(), CRect(10, 45, 42, 70));
}

TEST(PictureGaugeTest, AGaugeWithoutPictureDrawsNothing) {
  CBitmapProgressCtrl gauge;
  Surface surface(40, 40, kWhite);
  gauge.SetPos(50);
  gauge.DrawProgressCtrl(surface.dc());
  EXPECT_EQ(surface.at(20, 20), kWhite);
}

}  // namespace
