#include "ui/util/CCaptionBar.h"

#include "platform/user/testing/Gallery.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::util::testing::windowPixel;

constexpr COLORREF kAlert = RGB(255, 0, 0);

// An alert window as the status alerts write them: the caption bar paints
// the caption at every non-client paint and activation change.
class AlertWindow : public CWnd {
 public:
  CCaptionBar caption;

 protected:
  afx_msg void OnNcPaint() { caption.OnNcPaint(); }
  afx_msg BOOL OnNcActivate(BOOL active) { return caption.OnNcActivate(active); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AlertWindow, CWnd)
ON_WM_NCPAINT()
ON_WM_NCACTIVATE()
END_MESSAGE_MAP()

class Caption : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_alert.CreateEx(0, "#32770", "Alert", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                 CRect(100, 100, 400, 250), nullptr, 0));
    m_alert.caption.Initialize(&m_alert);
    m_alert.caption.SetCaptionText("Ink is low");
    m_alert.caption.SetCaptionBkColor(kAlert);
    m_alert.SetActiveWindow();
    m_alert.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  }
  void TearDown() override { m_alert.DestroyWindow(); }
  COLORREF At(int x, int y) { return windowPixel(m_alert.m_hWnd, x, y); }
  AlertWindow m_alert;
  const int m_frameX = ::GetSystemMetrics(SM_CXDLGFRAME);
  const int m_frameY = ::GetSystemMetrics(SM_CYDLGFRAME);
  const int m_captionHeight = ::GetSystemMetrics(SM_CYCAPTION);
};

TEST_F(Caption, TheCaptionIsPaintedInTheSkinColourWithACloseButton) {
  const int middle = m_frameY + m_captionHeight / 2;
  EXPECT_EQ(At(200, middle), kAlert);
  EXPECT_EQ(At(m_frameX, m_frameY + 1), kAlert);
  EXPECT_NE(At(300 - 13, middle), kAlert);  // the close button
}

TEST_F(Caption, ActivationEitherWayKeepsTheSkinColour) {
  EXPECT_TRUE(m_alert.caption.OnNcActivate(TRUE));
  EXPECT_TRUE(m_alert.caption.OnNcActivate(FALSE));
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, "#32770", "Other", WS_POPUP | WS_VISIBLE, CRect(500, 500, 600, 600), nullptr, 0));
  other.SetActiveWindow();
  EXPECT_NE(::GetActiveWindow(), m_alert.m_hWnd);
  EXPECT_EQ(At(200, m_frameY + m_captionHeight / 2), kAlert);
  m_alert.SetActiveWindow();
  EXPECT_EQ(At(200, m_frameY + m_captionHeight / 2), kAlert);
  other.DestroyWindow();
}

TEST_F(Caption, ABarWithoutWindowPaintsNothing) {
  CCaptionBar bar;
  bar.OnNcPaint();
  EXPECT_TRUE(bar.OnNcActivate(TRUE));
}

TEST_F(Caption, TheAlertCaptionIsInTheGallery) {
  m_alert.UpdateWindow();
  EXPECT_EQ(platform::user::testing::galleryPicture(m_alert.m_hWnd, "util-caption-bar"), std::vector<std::string>{});
}

}  // namespace
