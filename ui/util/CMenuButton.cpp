#include "ui/util/CMenuButton.h"

#include "ui/util/CMemDC.h"
#include "ui/util/CTransparentBmp.h"

namespace {

constexpr COLORREF kSkinKey = RGB(0, 255, 0);

}  // namespace

BEGIN_MESSAGE_MAP(CMenuButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CMenuButton::CMenuButton()
    : m_crUp(::GetSysColor(COLOR_BTNFACE)),
      m_crDown(::GetSysColor(COLOR_INFOBK)),
      m_crHover(::GetSysColor(COLOR_BTNFACE)) {}

CMenuButton::~CMenuButton() = default;

void CMenuButton::Initialize(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD crText) {
  ModifyStyle(0, WS_CHILD | WS_VISIBLE | BS_BITMAP | BS_OWNERDRAW);
  CRect window;
  GetWindowRect(&window);
  m_pNormal = std::make_unique<CTransparentBmp>();
  m_pHover = std::make_unique<CTransparentBmp>();
  m_pPressed = std::make_unique<CTransparentBmp>();
  m_hNormalRgn = m_pNormal->LoadTransparent(nNormal, crTransparent, &window);
  m_pHover->LoadTransparent(nHover, kSkinKey, &window);
  m_pPressed->LoadTransparent(nPressed, kSkinKey, &window);
  m_crText = crText;
}

void CMenuButton::RaiseButton(int) {
  m_bHover = FALSE;
  if (m_bLowered) {
    m_bLowered = FALSE;
    Repaint();
  }
}

int CMenuButton::HitTest(CPoint pt) const { return m_hNormalRgn && ::PtInRegion(m_hNormalRgn, pt.x, pt.y); }

// A fast second click arrives as a double click: it is a press like the
// first one.
LRESULT CMenuButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CButton::DefWindowProc(message, wParam, lParam);
}

void CMenuButton::OnMouseMove(UINT, CPoint point) {
  const bool inside = HitTest(point) != 0;
  if (!m_bPressed) {
    if (inside) {
      if (!m_bCaptured) {
        SetCapture();
        m_bCaptured = TRUE;
      }
      if (!m_bHover) {
        m_bHover = TRUE;
        if (m_nArrowPos != 0) Repaint();
      }
    } else {
      if (m_bCaptured) {
        ::ReleaseCapture();
        m_bCaptured = FALSE;
        m_bPressed = FALSE;
        m_bHover = FALSE;
        Repaint();
      }
      if (m_bHover) {
        m_bHover = FALSE;
        Repaint();
      }
    }
  } else if (inside) {
    m_bHover = TRUE;
  } else {
    m_bHover = FALSE;
    m_bPressed = FALSE;
    Repaint();
  }
  Default();
}

void CMenuButton::OnLButtonDown(UINT, CPoint point) {
  if (!HitTest(point)) return;
  m_bPressed = TRUE;
  Repaint();
  SetCapture();
  m_bCaptured = TRUE;
  Default();
}

void CMenuButton::OnLButtonUp(UINT, CPoint point) {
  if (m_bPressed) {
    m_bPressed = FALSE;
    Repaint();
  }
  if (!HitTest(point)) {
    // Released outside the shape: no click.
    ::ReleaseCapture();
    m_bCaptured = FALSE;
    return;
  }
  m_bCaptured = FALSE;
  m_bHover = !m_bHover;
  Repaint();
  Default();
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CMenuButton::OnSetFocus(CWnd*) {
  Default();
  if (m_bPressed) return;
  m_bFocus = TRUE;
  Repaint();
}

void CMenuButton::OnKillFocus(CWnd*) {
  Default();
  m_bFocus = FALSE;
  Repaint();
}

void CMenuButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CRect client;
  GetWindowRect(&client);
  ScreenToClient(&client);
  DrawButton(CDC::FromHandle(lpDIS->hDC), &client, lpDIS->itemState);
}

void CMenuButton::DrawEdges(CDC& dc, const CRect& r, bool raised) const {
  CPen light(PS_SOLID, 1, ::GetSysColor(raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
  CPen dark(PS_SOLID, 1, ::GetSysColor(raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
  CPen* old = dc.SelectObject(&light);
  dc.MoveTo(r.left, r.bottom - 1);
  dc.LineTo(r.left, r.top);
  dc.LineTo(r.right, r.top);
  dc.SelectObject(&dark);
  dc.MoveTo(r.right - 1, r.top + 1);
  dc.LineTo(r.right - 1, r.bottom - 1);
  dc.LineTo(r.left, r.bottom - 1);
  dc.SelectObject(old);
}

void CMenuButton::DrawArrow(CDC& dc, const CRect& caption, int width, int y) const {
  const bool down = m_nArrowPos == 1;
  const int x = (caption.left + caption.right + width) / 2 - (down ? 7 : 3);
  // Rows from the widest (7 pixels) to the tip, downwards or upwards.
  for (int row = 0; row < 4; ++row) {
    const int inset = down ? row : 3 - row;
    dc.MoveTo(x + inset, y + row);
    dc.LineTo(x + 7 - inset, y + row);
  }
}

void CMenuButton::DrawButton(CDC* pDC, CRect* pRect, UINT) {
  CMemDC dc(pDC, *pRect);
  const CRect& r = *pRect;
  if (m_bLowered) {
    dc->FillSolidRect(&r, m_crDown);
    DrawEdges(dc, r, false);
  } else if (m_bFocus && !m_bPressed) {
    dc->FillSolidRect(&r, m_crHover);
    DrawEdges(dc, r, true);
  } else if (m_bPressed) {
    dc->FillSolidRect(&r, m_crDown);
    DrawEdges(dc, r, false);
  } else if (m_bHover) {
    dc->FillSolidRect(&r, m_crHover);
    DrawEdges(dc, r, true);
  } else {
    dc->FillSolidRect(&r, m_crUp);
    if (m_bUpBorder) DrawEdges(dc, r, true);
  }

  const bool enabled = IsWindowEnabled() != FALSE;
  CFont* oldFont = dc->SelectObject(m_font.GetFont());
  const int mode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(::GetSysColor(enabled ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
  CRect caption = r;
  caption.left += m_bPressed ? 6 : 4;
  if (m_bPressed) caption.bottom += 2;
  CString text;
  GetWindowText(text);
  dc->DrawText(text, &caption, DT_VCENTER | DT_SINGLELINE);
  dc->SetBkMode(mode);

  CPen grey(PS_SOLID, 1, ::GetSysColor(COLOR_GRAYTEXT));
  HGDIOBJ oldPen = enabled ? dc->SelectStockObject(BLACK_PEN) : dc->SelectObject(static_cast<HGDIOBJ>(grey));
  DrawArrow(dc, caption, pDC->GetTextExtent(text).cx, r.Height() / 2);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
}
