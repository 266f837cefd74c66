#include "ui/util/CXKUButton.h"

#include "ui/util/CTransparentBmp.h"

BEGIN_MESSAGE_MAP(CXKUButton, COwnButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXKUButton::CXKUButton() = default;

CXKUButton::~CXKUButton() {
  if (m_tip.m_hWnd) m_tip.DestroyWindow();
}

void CXKUButton::SetToolTip(CWnd* pParent, CString strText, DWORD crText, DWORD crBack, DWORD crFrame) {
  m_tip.Create(pParent, strText, crText, crBack, crFrame, this);
  m_bHasTip = TRUE;
}

void CXKUButton::SetToolTipLocation(int dx, int dy) {
  if (!m_hWnd) return;
  m_bFixedTipPlace = TRUE;
  m_tipOffset = CPoint(dx, dy);
  CRect window;
  GetWindowRect(&window);
  m_tipPosition = CPoint(window.left + dx, window.top + dy);
}

void CXKUButton::SetToolTipLocation() {
  CRect window;
  GetWindowRect(&window);
  m_tipPosition = CPoint(static_cast<int>(window.left + window.Width() * 0.85),
                         static_cast<int>(window.top + window.Height() * 0.1));
}

void CXKUButton::UpdateTipPosition() {
  if (m_bFixedTipPlace) SetToolTipLocation(m_tipOffset.x, m_tipOffset.y);
  else SetToolTipLocation();
}

void CXKUButton::ShowTipset(BOOL bShow) {
  m_bTipsShown = bShow;
  UpdateTipPosition();
  if (!m_bHasTip) return;
  if (bShow) m_tip.Show(m_tipPosition);
  else m_tip.Hide();
}

void CXKUButton::RaiseButton(BOOL bShow) {
  m_bTipsShown = bShow;
  m_mouse.hover = FALSE;
  if (m_mouse.pressed) {
    m_mouse.pressed = FALSE;
    Repaint();
  }
  ShowTipset(bShow);
}

void CXKUButton::LowerButton(BOOL bShow) {
  m_bTipsShown = bShow;
  if (!bShow && m_bHasTip) m_tip.Hide();
  if (!m_mouse.pressed) m_mouse.pressed = TRUE;
}

void CXKUButton::InitializeHoverState(CDC* pDC) {
  if (!m_pictures[Hover]) return;
  CRect place;
  GetWindowRect(&place);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&place);
  m_pictures[Hover]->TransBlt(pDC, place.left, place.top, 0, 0);
}

void CXKUButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CRect client;
  GetClientRect(&client);
  DrawButton(dc, &client, lpDIS->itemState);
}

void CXKUButton::DrawButton(CDC* pDC, CRect* pRect, UINT) {
  if (m_hFont) ::SelectObject(pDC->m_hDC, m_hFont);
  CTransparentBmp* picture = nullptr;
  if (::GetFocus() == m_hWnd && !m_mouse.pressed) picture = m_pictures[Hover];
  else if (m_mouse.pressed) picture = m_pictures[Pressed];
  else if (m_mouse.hover) picture = m_pictures[Hover];
  if (!picture) picture = m_pictures[Normal];
  if (picture) picture->TransBlt(pDC, pRect->left, pRect->top, 0, 0);
  UpdateTipPosition();
  if (m_bTipsShown && m_bHasTip) m_tip.Show(m_tipPosition);
  DisplayText(pDC->m_hDC, pRect);
  pDC->SelectStockObject(DEFAULT_GUI_FONT);
}

bool CXKUButton::IsInside(CPoint point) {
  if (HitTest(point)) return true;
  if (!m_bHasTip || !m_tip.IsWindowVisible()) return false;
  CRect tip;
  m_tip.GetWindowRect(&tip);
  ScreenToClient(&tip);
  return tip.PtInRect(point) != FALSE;
}

void CXKUButton::Notify() {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CXKUButton::TrackHover(CPoint point) {
  if (IsInside(point)) {
    if (::GetCapture() != m_hWnd) m_mouse.capture(m_hWnd);
    if (!m_mouse.hover && !m_mouse.pressed) {
      m_mouse.hover = TRUE;
      if (!m_bTipsShown && m_bHasTip) {
        UpdateTipPosition();
        m_tip.Show(m_tipPosition);
      }
      Repaint();
    }
    return;
  }
  if (::GetCapture() == m_hWnd) m_mouse.release(m_hWnd);
  if (!m_mouse.pressed && m_mouse.hover) {
    Repaint();
    if (m_bHasTip && !m_bKeepTipOnLeave) m_tip.Hide();
    m_mouse.hover = FALSE;
  }
}

void CXKUButton::OnMouseMove(UINT, CPoint point) {
  if (m_pictures[Hover]) TrackHover(point);
  Default();
}

// The click is reported on the press: the page changes at once.
void CXKUButton::OnLButtonDown(UINT, CPoint point) {
  if (!HitTest(point)) return;
  m_bPressStartedOnFace = true;
  m_mouse.pressed = TRUE;
  Repaint();
  m_mouse.capture(m_hWnd);
  Notify();
}

void CXKUButton::OnLButtonUp(UINT nFlags, CPoint point) {
  const bool pressedOnFace = m_bPressStartedOnFace;
  m_bPressStartedOnFace = false;
  if (!IsInside(point)) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    return;
  }
  // While the button holds the mouse (the pointer came over the tip from
  // the face) the tip never sees its click: it is the tip's all the same.
  if (!pressedOnFace && !HitTest(point)) {
    m_mouse.release(m_hWnd);
    ToolTipClicked(nFlags, point);
    return;
  }
  Default();
  m_mouse.release(m_hWnd);
  if (m_pictures[Hover]) TrackHover(point);
}

void CXKUButton::ToolTipClicked(UINT, CPoint) {
  CRect client;
  GetClientRect(&client);
  const CPoint centre = client.CenterPoint();
  SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  m_bPressStartedOnFace = false;
  Notify();
}
