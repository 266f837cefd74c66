/*
 * Paints a group frame's title bar and inset edge and opens or closes its bubble. An owner either
 * calls Highlight and UnHighlight or passes its mouse messages to OnMouseMove, which follows the
 * pointer by capture; both ways set m_bNormal, from which OnPaint takes the bar's colour. OnPaint
 * also measures the message, so a long one gets the large bubble only once the frame has been
 * painted.
 */
#include "ui/util/InsetWind.h"

BEGIN_MESSAGE_MAP(InsetWind, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

InsetWind::InsetWind() = default;

InsetWind::~InsetWind() = default;

void InsetWind::Initialize(CString strTitle) {
  m_strTitle = strTitle;
  SetWindowText(m_strTitle);
}

void InsetWind::Initialize(CString strTitle, CString strHeading, CString strMessage) {
  Initialize(strTitle);
  m_strMessage = strMessage;
  m_popup.SetMessage(strMessage);
  m_popup.SetTitle(strHeading);
  m_bPopupEnabled = TRUE;
}

void InsetWind::Highlight() {
  CRect window;
  GetWindowRect(&window);
  // A rectangle without width on the frame's right edge, given to the bubble before it is shown so
  // that it opens there.
  RECT edge{window.right, window.top, window.right, window.bottom};
  m_popup.SetPosition(&edge);
  m_bNormal = FALSE;
  if (m_bPopupEnabled) m_popup.ShowWindow(TRUE, this, m_bLongMessage);
  Invalidate();
}

void InsetWind::UnHighlight() {
  m_bNormal = TRUE;
  if (m_bPopupEnabled) m_popup.ShowWindow(FALSE, this, m_bLongMessage);
  Invalidate();
  m_popup.DestroyWindow();
}

BOOL InsetWind::HitTest(CPoint point) const {
  CRect client;
  GetClientRect(&client);
  return client.PtInRect(point);
}

void InsetWind::OnMouseMove(UINT, CPoint point) {
  if (HitTest(point)) {
    // The flag lets the capture and the bubble start once per visit rather than at each move.
    // Without the capture, moves outside the frame would go to other windows and the pointer's
    // leaving would go unseen.
    if (!m_bPopupShown) {
      SetCapture();
      m_bPopupShown = TRUE;
      m_popup.ShowWindow(TRUE, this, m_bLongMessage);
    }
    m_bNormal = FALSE;
  } else {
    m_bNormal = TRUE;
    if (m_bPopupShown) {
      ::ReleaseCapture();
      m_bPopupShown = FALSE;
      m_popup.ShowWindow(FALSE, this, m_bLongMessage);
    }
  }
  Invalidate();
}

void InsetWind::OnLButtonDown(UINT, CPoint) {
  ::ReleaseCapture();
  Default();
}

void InsetWind::OnLButtonUp(UINT, CPoint) {
  SetCapture();
  Default();
}

void InsetWind::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  // Measured in the context's own font, before the title font: the bubble's
  // form follows the message, and a long one keeps the large form.
  if (dc.GetTextExtent(m_strMessage).cx > kLongMessage) m_bLongMessage = TRUE;

  CRect bar(r.left, r.top, r.right, kBarHeight);
  dc.FillSolidRect(&bar, ::GetSysColor(m_bNormal ? COLOR_BTNSHADOW : COLOR_HIGHLIGHT));

  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CPen* oldPen = dc.SelectObject(&shadow);
  dc.MoveTo(r.left, r.top);
  dc.LineTo(r.left, r.bottom);
  dc.SelectStockObject(WHITE_PEN);
  dc.LineTo(r.right, r.bottom);
  dc.LineTo(r.right, r.top);

  CFont* oldFont = dc.SelectObject(m_font.GetFont());
  dc.SetTextColor(RGB(255, 255, 255));
  const int mode = dc.SetBkMode(TRANSPARENT);
  CRect title = bar;
  title.OffsetRect(5, 2);
  UINT format = 0;
  const DWORD exStyle = GetExStyle();
  if (exStyle & WS_EX_RIGHT) {
    // Together with the 5 pixels above this shifts the rectangle 4 to the left: in a frame 190
    // wide the title ends at 186.
    title.OffsetRect(-9, 0);
    format |= DT_RIGHT;
  }
  if (exStyle & WS_EX_RTLREADING) format |= DT_RTLREADING;
  dc.DrawText(m_strTitle, &title, format);
  dc.SetBkMode(mode);
  dc.SelectObject(oldFont);
  dc.SelectObject(oldPen);
}
