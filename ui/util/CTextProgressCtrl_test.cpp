/*
 * Checks the control through what it shows: the fixture puts a bar with known colours in a real
 * parent window, and the tests read single pixels or compare whole printed windows. At does any
 * pending paint before it reads. The probing tests turn the text off so that no letter lies under
 * a probed pixel.
 */
#include "ui/util/CTextProgressCtrl.h"

#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

namespace {

using ui::util::testing::Surface;
using ui::util::testing::windowPixel;

// These differ from each other and from the default black and white of the text, so a pixel's
// colour tells which part it belongs to. kGrey has to equal the control's own strip colour.
constexpr COLORREF kBar = RGB(0, 0, 255);
constexpr COLORREF kBack = RGB(255, 255, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A 200 x 24 bar in a parent window, in colours of its own.
class TextBar : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent = ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP | WS_VISIBLE, 100, 100, 300, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
    ASSERT_TRUE(m_bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 34), CWnd::FromHandle(m_parent), 1000));
    m_bar.SetForeColour(kBar);
    m_bar.SetBkColour(kBack);
  }
  // Destroying the parent destroys the bar's window too, while the m_bar object lives on until the
  // fixture ends.
  void TearDown() override { ::DestroyWindow(m_parent); }
  // A pixel of the bar's client area, as it shows after painting.
  COLORREF At(int x, int y) {
    m_bar.UpdateWindow();
    CPoint origin(0, 0);
    m_bar.ClientToScreen(&origin);
    CRect window;
    m_bar.GetWindowRect(&window);
    // windowPixel is given window coordinates, so the client origin's distance from the window's
    // corner is added: with a one-pixel border, (2, 5) becomes (3, 6).
    return windowPixel(m_bar.m_hWnd, x + origin.x - window.left, y + origin.y - window.top);
  }
  int ClientWidth() {
    CRect client;
    m_bar.GetClientRect(&client);
    return client.Width();
  }
  HWND m_parent = nullptr;
  CTextProgressCtrl m_bar;
};

TEST_F(TextBar, TheBarFillsItsShareOfTheRangeAtZeroPartAndFull) {
  m_bar.SetShowText(FALSE);
  m_bar.SetRange(0, 200);
  const int width = ClientWidth();
  EXPECT_EQ(m_bar.SetPos(0), 0);
  EXPECT_EQ(At(2, 5), kBack);
  EXPECT_EQ(m_bar.SetPos(100), 0);
  EXPECT_EQ(At(2, 5), kBar);
  // Three pixels to either side of the middle leave room for rounding and for the border at the
  // bar's edge.
  EXPECT_EQ(At(width / 2 - 3, 5), kBar);
  EXPECT_EQ(At(width / 2 + 3, 5), kBack);
  m_bar.SetPos(200);
  EXPECT_EQ(At(width - 4, 5), kBar);
}

TEST_F(TextBar, AGreyStripRunsUnderTheBar) {
  m_bar.SetShowText(FALSE);
  m_bar.SetPos(50);
  m_bar.UpdateWindow();  // the first paint gives the bar its border
  CRect window;
  m_bar.GetWindowRect(&window);
  m_bar.ScreenToClient(&window);
  // The strip takes the last two rows of the window, so bottom - 3 is the lowest row of the bar
  // itself.
  EXPECT_EQ(At(4, window.bottom - 3), kBar);
  EXPECT_EQ(At(4, window.bottom - 2), kGrey);
  EXPECT_EQ(At(ClientWidth() - 4, window.bottom - 3), kBack);
}

TEST_F(TextBar, AnEmptyOrReversedRangeShowsAnEmptyBar) {
  m_bar.SetShowText(FALSE);
  // Unguarded, 5..5 would divide by zero, and 10..0 at position 7 would give -3 / -10, a bar
  // filled to 0.3.
  for (const auto& range : {std::pair{5, 5}, std::pair{10, 0}}) {
    m_bar.SetRange(range.first, range.second);
    m_bar.SetPos(7);
    // The width is 0 for both ranges, so the second SetPos does not repaint by itself.
    m_bar.Invalidate();
    EXPECT_EQ(At(2, 5), kBack) << range.first << ".." << range.second;
    EXPECT_EQ(At(ClientWidth() / 2, 5), kBack);
  }
}

// One bar works out 50 of 200 and the other is handed "25%"; equal pixels throughout show that the
// computed text is the same.
TEST_F(TextBar, WithoutATextOfItsOwnTheBarShowsThePercentage) {
  CTextProgressCtrl written;
  ASSERT_TRUE(written.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 210, 74), CWnd::FromHandle(m_parent), 1001));
  written.SetForeColour(kBar);
  written.SetBkColour(kBack);
  char percent[] = "25%";
  written.SetText(percent);
  for (CTextProgressCtrl* bar : {&m_bar, &written}) {
    bar->SetRange(0, 200);
    bar->SetPos(50);
    bar->UpdateWindow();
  }
  CRect window;
  m_bar.GetWindowRect(&window);
  Surface shown(window.Width(), window.Height(), 0), expected(window.Width(), window.Height(), 0);
  shown.print(m_bar.m_hWnd);
  expected.print(written.m_hWnd);
  int text = 0;
  for (int y = 0; y < window.Height(); ++y) {
    for (int x = 0; x < window.Width(); ++x) {
      ASSERT_EQ(shown.at(x, y), expected.at(x, y)) << x << "," << y;
      // Counts pixels in none of the three flat colours, so that two bars without text cannot pass
      // as equal.
      if (shown.at(x, y) != kBar && shown.at(x, y) != kBack && shown.at(x, y) != kGrey) ++text;
    }
  }
  EXPECT_GT(text, 0);  // something was written
  written.DestroyWindow();
}

TEST_F(TextBar, ItsTextIsReadBackBoundedAndAlwaysTerminated) {
  m_bar.SetWindowText("Copying");
  char buffer[16] = {};
  EXPECT_EQ(m_bar.GetWindowText(buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "Copying");
  // Filled with letters, so a missing terminator would show. Of the 7 characters, 3 fit in front
  // of the zero.
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(m_bar.SendMessage(WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 3);
  EXPECT_STREQ(small, "Cop");
  EXPECT_EQ(m_bar.SendMessage(WM_GETTEXT, 8, 0), 0);
}

TEST_F(TextBar, PositionsAnswerThePreviousOneAndStepFromIt) {
  // Answers trail by one call: the step was 1, StepIt goes from 0 to 10 and answers 0, and
  // OffsetPos goes on to 15 and answers 10.
  EXPECT_EQ(m_bar.SetStep(10), 1);
  EXPECT_EQ(m_bar.StepIt(), 0);
  EXPECT_EQ(m_bar.OffsetPos(5), 10);
  EXPECT_EQ(m_bar.GetPos(), 15);
  CTextProgressCtrl unattached;
  EXPECT_EQ(unattached.SetPos(3), -1);
}

}  // namespace
