/*
 * Checks how a gauge turns ink kind, picture set and percentage into a picture number, for the
 * current CGUIInkTank and for the older InkTank. The calls follow the order the gauge needs:
 * picture set, then kind, then percentage, because SetColor looks up the series with the set
 * stored at that moment and the picture is chosen anew when a level is set. The gauges sit on real
 * child windows, so the repaint request is made as well.
 */
#include "ui/util/CGUIInkTank.h"

#include "ui/util/InkTank.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A gauge under a parent window, as a dialog holds it.
class Gauge : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent =
        ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
    ASSERT_TRUE(m_tank.Create("", WS_CHILD, CRect(10, 20, 42, 70), CWnd::FromHandle(m_parent), 1000));
  }
  void TearDown() override { ::DestroyWindow(m_parent); }
  HWND m_parent = nullptr;
  CGUIInkTank m_tank;
};

TEST_F(Gauge, EachLevelShowsItsStepOfTheSeries) {
  // The step is int(percent * 0.12 + 0.96666), so 1 % already leaves the empty picture, 8 % gives
  // int(1.93) = 1 and 9 % gives int(2.05) = 2. In a series of nine pictures 58 % gives step 7 and
  // 66 % step 8, the last one; 67 % would be step 9 and is held at 8. Percentages of 0 and 100
  // bypass the formula.
  const struct {
    CGUIInkTank::InkColor kind;
    CGUIInkTank::BmpType set;
    int percent;
    int picture;
  } cases[] = {
      // thirteen pictures: twelve steps of about 8 %
      {CGUIInkTank::Black, CGUIInkTank::Standard, -1, 190},
      {CGUIInkTank::Black, CGUIInkTank::Standard, 101, 190},
      {CGUIInkTank::Black, CGUIInkTank::Standard, 0, 191},
      {CGUIInkTank::Black, CGUIInkTank::Standard, 1, 192},
      {CGUIInkTank::Black, CGUIInkTank::Standard, 8, 192},
      {CGUIInkTank::Black, CGUIInkTank::Standard, 9, 193},
      {CGUIInkTank::Black, CGUIInkTank::Standard, 50, 197},
      {CGUIInkTank::Black, CGUIInkTank::Standard, 67, 200},
      {CGUIInkTank::Black, CGUIInkTank::Standard, 99, 203},
      {CGUIInkTank::Black, CGUIInkTank::Standard, 100, 203},
      {CGUIInkTank::Color, CGUIInkTank::Standard, 75, 230},
      {CGUIInkTank::Photo, CGUIInkTank::Standard, 33, 275},
      {CGUIInkTank::Missing, CGUIInkTank::Standard, -1, 190},
      {CGUIInkTank::GenericAltColor, CGUIInkTank::Standard, 100, 233},
      // nine pictures: from 67 % on the highest step, never the no-level picture
      {CGUIInkTank::ColorInk1, CGUIInkTank::Standard, 66, 142},
      {CGUIInkTank::ColorInk1, CGUIInkTank::Standard, 58, 141},
      {CGUIInkTank::ColorInk1, CGUIInkTank::Standard, 67, 142},
      {CGUIInkTank::ColorInk1, CGUIInkTank::Standard, 99, 142},
      {CGUIInkTank::ColorInk1, CGUIInkTank::Standard, 100, 142},
      {CGUIInkTank::ColorInk1, CGUIInkTank::Standard, 102, 133},
      {CGUIInkTank::ColorInk3, CGUIInkTank::Standard, 80, 174},
      {CGUIInkTank::Black, CGUIInkTank::Alternate, 90, 389},
      {CGUIInkTank::Black, CGUIInkTank::Alternate, 5, 382},
      {CGUIInkTank::Color, CGUIInkTank::Alternate, -5, 365},
  };
  for (const auto& each : cases) {
    // One gauge runs through all rows, so set and kind are given anew each time; a leftover set
    // would select the wrong series.
    m_tank.SetBmpType(each.set);
    EXPECT_EQ(m_tank.SetColor(each.kind), 0);
    m_tank.SetInkPercent(each.percent, nullptr);
    EXPECT_EQ(m_tank.GetCurrentBmpID(), each.picture)
        << "kind " << each.kind << " set " << each.set << " at " << each.percent << " %";
  }
}

TEST_F(Gauge, AnUnknownKindOrSetKeepsTheSeries) {
  m_tank.SetColor(CGUIInkTank::Color);
  // SetColor returns 0 for known and unknown kinds alike, so the picture has to show that the
  // series was kept: 233 is still the end of the colour series.
  m_tank.SetColor(static_cast<CGUIInkTank::InkColor>(13));
  m_tank.SetInkPercent(100, nullptr);
  EXPECT_EQ(m_tank.GetCurrentBmpID(), 233);
  // SetBmpType stores even an unknown set; it is the following SetColor that stops before changing
  // the series. Had black been accepted, the full picture would be 203.
  m_tank.SetBmpType(static_cast<CGUIInkTank::BmpType>(5));
  m_tank.SetColor(CGUIInkTank::Black);
  m_tank.SetInkPercent(100, nullptr);
  EXPECT_EQ(m_tank.GetCurrentBmpID(), 233);
}

TEST_F(Gauge, DropsAreKeptButNeverChangeThePicture) {
  m_tank.SetColor(CGUIInkTank::Black);
  m_tank.SetInkPercent(9, nullptr);
  // SetColor set the full count to 800, so 300 drops leave a level of 500. The redraw still works
  // from the stored 9 %, hence picture 193.
  EXPECT_EQ(m_tank.SetDropCount(300), 0);
  EXPECT_EQ(m_tank.GetInkLevel(), 500);
  EXPECT_EQ(m_tank.GetCurrentBmpID(), 193);
  EXPECT_EQ(m_tank.GetContainerLabel(), CString());
  EXPECT_EQ(m_tank.CalculatePagesRemaining(), 0);
}

TEST(OlderGauge, TheStepScalesWithTheSeriesLength) {
  HWND parent =
      ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  InkTank tank;
  ASSERT_TRUE(tank.Create("", WS_CHILD | BS_OWNERDRAW, CRect(10, 20, 42, 70), CWnd::FromHandle(parent), 1000));
  // Here the steps spread over the whole series: 67 % of the nine-picture series is five steps in
  // (134 + 5 = 139), where the current gauge already shows its last picture, 142.
  const struct {
    InkTank::InkColor kind;
    int percent;
    int picture;
  } cases[] = {
      {InkTank::Color, 1, 222},      {InkTank::Color, 50, 227},  {InkTank::Color, 100, 233},
      {InkTank::Color, 0, 221},      {InkTank::Color, -1, 220},  {InkTank::ColorInk1, 67, 139},
      {InkTank::ColorInk1, 99, 142}, {InkTank::Other, 100, 263}, {InkTank::Other, 101, 250},
  };
  for (const auto& each : cases) {
    tank.SetColor(each.kind);
    tank.SetInkPercent(each.percent);
    EXPECT_EQ(tank.GetCurrentBmpID(), each.picture) << "kind " << each.kind << " at " << each.percent << " %";
  }
  // The older SetColor returns the kind it was given, not 0. The last row left the series of Other
  // in place, so 100 % must again give 263.
  EXPECT_EQ(tank.SetColor(static_cast<InkTank::InkColor>(7)), 7);  // keeps the series
  tank.SetInkPercent(100);
  EXPECT_EQ(tank.GetCurrentBmpID(), 263);
  ::DestroyWindow(parent);
}

}  // namespace
