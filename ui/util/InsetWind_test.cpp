/*
 * Tests the group frame in two ways: with a page on a window thread of its own while UiDriver
 * moves the pointer, and by direct calls on the test's thread. TipPage is the owner in both and
 * holds one frame with a bubble and one with only a title. Pointer moves reach Highlight and
 * UnHighlight through its OnMouseMove; the direct tests call them themselves.
 */
#include "ui/util/InsetWind.h"

#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace inset_wind_test {

namespace {

using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;
using ui::util::testing::Surface;
using ui::util::testing::windowPixel;

std::string ItemText(HWND dialog, int id) {
  // The zeroed buffer makes a missing control read as empty text.
  char buffer[256] = {};
  ::GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
  return buffer;
}

// A preferences page as the pages use their frames: the frame under the
// pointer is highlighted, every other one is not.
class TipPage : public CWnd {
 public:
  InsetWind quality;
  InsetWind paper;

  void Make(const CRect& place) {
    CreateEx(0, "#32770", "Page", WS_POPUP | WS_VISIBLE, place, nullptr, 0);
    quality.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 80), this, 5123);
    paper.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 100, 200, 170), this, 5125);
    // Initialize sets the window text, so both frames must have been created by now.
    quality.Initialize("Quality", "Print quality", "Best takes longer and uses more ink.");
    paper.Initialize("Paper");
  }

 protected:
  // The frames are static controls without SS_NOTIFY, which let the mouse through to their parent,
  // so moves over them arrive here.
  afx_msg void OnMouseMove(UINT, CPoint point) {
    // The point comes in the page's client coordinates, while GetWindowRect answers in screen
    // coordinates.
    ClientToScreen(&point);
    for (InsetWind* frame : {&quality, &paper}) {
      CRect rect;
      frame->GetWindowRect(&rect);
      if (rect.PtInRect(point)) {
        // Acts only on a change, so moving about within a frame does not open its bubble again.
        if (!frame->IsHighlighted()) frame->Highlight();
      } else if (frame->IsHighlighted()) {
        frame->UnHighlight();
      }
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TipPage, CWnd)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

class InsetFrames : public ::testing::Test {
 protected:
  void Make(const CRect& place) {
    // A window belongs to the thread that creates it, so the page is made inside the thread's own
    // function.
    m_thread = std::make_unique<WindowThread>([this, place] {
      m_page = std::make_unique<TipPage>();
      m_page->Make(place);
    });
  }
  void TearDown() override {
    // Windows lets only the creating thread destroy a window, so the page goes on its own thread,
    // before that thread is stopped.
    if (m_page)
      platform::user::runOnWindowThread(
          m_page->m_hWnd, [this] { m_page.reset(); }, 10000);
    if (m_thread) m_thread->stop();
  }
  HWND Page() const { return m_page->m_hWnd; }
  HWND Quality() const { return m_page->quality.m_hWnd; }
  HWND Paper() const { return m_page->paper.m_hWnd; }
  HWND Bubble() const { return m_page->quality.GetPopupHwnd(); }

  UiDriver ui;
  std::unique_ptr<WindowThread> m_thread;
  std::unique_ptr<TipPage> m_page;
};

TEST_F(InsetFrames, PointingAtAFrameHighlightsItAndShowsItsBubbleAtTheRightEdge) {
  Make(CRect(100, 100, 400, 300));
  // The quality frame covers 10 to 200 by 10 to 80 on the page, so this point lies inside it.
  ASSERT_TRUE(ui.moveTo(Page(), POINT{100, 40}));
  EXPECT_TRUE(m_page->quality.IsHighlighted());
  ASSERT_NE(Bubble(), nullptr);
  EXPECT_TRUE(ui.isVisible(Bubble()));
  EXPECT_EQ(ItemText(Bubble(), 5247), "Print quality");
  EXPECT_EQ(ItemText(Bubble(), 5248), "Best takes longer and uses more ink.");
  const RECT frame = ui.screenRect(Quality());
  const RECT bubble = ui.screenRect(Bubble());
  // The bubble overlaps the frame by 20 pixels and starts 12 above its top.
  EXPECT_EQ(bubble.left, frame.right - 20);
  EXPECT_EQ(bubble.top, frame.top - 12);
  // Column 180 in row 3 is within the 18 pixel bar but well to the right of the short title, so it
  // shows the bar's plain colour.
  EXPECT_EQ(windowPixel(Quality(), 180, 3), ::GetSysColor(COLOR_HIGHLIGHT));

  // A frame with a title only is highlighted without a bubble; the first
  // one is left and its bubble is gone.
  HWND first = Bubble();
  ASSERT_TRUE(ui.moveTo(Page(), POINT{100, 130}));
  EXPECT_TRUE(m_page->paper.IsHighlighted());
  EXPECT_FALSE(m_page->quality.IsHighlighted());
  // Asks about the handle saved earlier, because the frame no longer has one to give once its
  // bubble is destroyed.
  EXPECT_FALSE(::IsWindow(first));
  EXPECT_EQ(m_page->paper.GetPopupHwnd(), nullptr);
  EXPECT_EQ(windowPixel(Quality(), 180, 3), ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(windowPixel(Paper(), 180, 3), ::GetSysColor(COLOR_HIGHLIGHT));

  // Both frames end at column 200, so column 250 is over neither.
  ASSERT_TRUE(ui.moveTo(Page(), POINT{250, 190}));
  EXPECT_FALSE(m_page->paper.IsHighlighted());
  EXPECT_EQ(windowPixel(Paper(), 180, 3), ::GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(InsetFrames, ABubbleAtTheEdgeOfTheScreenStaysInsideTheWorkArea) {
  RECT area{};
  ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  // The page sits in the bottom right corner of the work area, which leaves 10 pixels to the right
  // of the quality frame, too few for a bubble at its usual place.
  Make(CRect(area.right - 210, area.bottom - 200, area.right, area.bottom));
  ASSERT_TRUE(ui.moveTo(Page(), POINT{100, 40}));
  ASSERT_NE(Bubble(), nullptr);
  const RECT bubble = ui.screenRect(Bubble());
  EXPECT_LE(bubble.right, area.right);
  EXPECT_LE(bubble.bottom, area.bottom);
  EXPECT_GE(bubble.left, area.left);
  EXPECT_GE(bubble.top, area.top);
}

// Frames driven by direct calls, on the test's own thread.
class InsetFrame : public ::testing::Test {
 protected:
  void SetUp() override { m_page.Make(CRect(100, 100, 400, 300)); }
  void TearDown() override { m_page.DestroyWindow(); }
  // The width has to be read between the two calls, since UnHighlight destroys the bubble's
  // window.
  int BubbleWidth(InsetWind& frame) {
    frame.Highlight();
    RECT rect{};
    ::GetWindowRect(frame.GetPopupHwnd(), &rect);
    frame.UnHighlight();
    return rect.right - rect.left;
  }
  TipPage m_page;
};

TEST_F(InsetFrame, AMessageWiderThanTheLimitTakesTheLargeBubbleFromThenOn) {
  const int small = BubbleWidth(m_page.quality);
  // The limit is 1141 pixels, which 300 letters pass as soon as each is 4 wide.
  m_page.quality.Initialize("Quality", "Print quality", CString('W', 300));
  m_page.quality.RedrawWindow();  // the paint measures the message
  const int large = BubbleWidth(m_page.quality);
  EXPECT_GT(large, small);
  m_page.quality.Initialize("Quality", "Print quality", "Short again.");
  m_page.quality.RedrawWindow();
  // The frame's long-message flag is set by a paint and not cleared by a shorter text, so the
  // bubble stays large.
  EXPECT_EQ(BubbleWidth(m_page.quality), large);
}

TEST_F(InsetFrame, ATitleOnlyFrameShowsNoBubbleAndTheTitleCanStandRight) {
  m_page.paper.Highlight();
  EXPECT_TRUE(m_page.paper.IsHighlighted());
  EXPECT_EQ(m_page.paper.GetPopupHwnd(), nullptr);
  m_page.paper.UnHighlight();
  EXPECT_FALSE(m_page.paper.IsHighlighted());

  // Right-aligned, the title ends 4 pixels from the bar's right end: on a
  // shadow bar the white text shows only there.
  InsetWind right;
  ASSERT_TRUE(right.CreateEx(WS_EX_RIGHT, "Static", "", WS_CHILD | WS_VISIBLE, CRect(10, 180, 200, 250), &m_page, 0));
  right.Initialize("Right");
  // Paints the new frame at once rather than when messages are next handled.
  right.UpdateWindow();
  RECT rect{};
  right.GetClientRect(&rect);
  Surface picture(rect.right, rect.bottom, 0);
  picture.print(right.m_hWnd);
  int leftmost = rect.right, rightmost = -1;
  // Only the 18 rows of the bar are searched, as the frame's edge below it also uses white.
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < rect.right; ++x) {
      if (picture.at(x, y) != RGB(255, 255, 255)) continue;
      leftmost = std::min(leftmost, x);
      rightmost = std::max(rightmost, x);
    }
  }
  // In this frame, 190 pixels wide, the white text must begin beyond column 95 and reach no
  // further than 186.
  EXPECT_GT(leftmost, rect.right / 2);
  EXPECT_LE(rightmost, rect.right - 4);
  right.DestroyWindow();
}

TEST_F(InsetFrame, FramesAreInTheGallery) {
  m_page.quality.Highlight();
  // Highlight only marks the frame for repainting; these calls paint the page and the frame before
  // the picture is taken.
  m_page.UpdateWindow();
  m_page.quality.UpdateWindow();
  EXPECT_EQ(platform::user::testing::galleryPicture(m_page.m_hWnd, "util-inset-frame"), std::vector<std::string>{});
  m_page.quality.UnHighlight();
}

}  // namespace

}  // namespace inset_wind_test
