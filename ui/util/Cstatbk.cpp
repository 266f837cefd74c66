/*
 * Lights a menu entry up while the mouse is over it or while its owner asks for it. The look
 * consists of one brush and one text colour, swapped together by UseHotLook and handed to Windows
 * by CtlColor when the static control paints. Hovering takes the mouse capture, and leaving or
 * Unhighlight gives it back.
 */
#include "ui/util/Cstatbk.h"

BEGIN_MESSAGE_MAP(Cstatbk, CStatic)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_ERASEBKGND()
ON_WM_SYSCOLORCHANGE()
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

Cstatbk::Cstatbk() : m_hBrush(::CreateSolidBrush(kMenuFace)), m_crText(::GetSysColor(COLOR_MENUTEXT)) {}

Cstatbk::~Cstatbk() {
  if (m_hBrush) ::DeleteObject(m_hBrush);
}

bool Cstatbk::CanHighlight() const {
  // An ident of -1 is the initial value and marks an entry that has not been connected yet.
  if (m_nIdent == -1 || !::IsWindow(m_hWnd)) return false;
  if (GetStyle() & WS_DISABLED) return false;
  CString text;
  GetWindowText(text);
  return text != m_strEmpty;
}

void Cstatbk::UseHotLook(bool hot) {
  // The entry owns one brush at a time, so the old one is freed before its replacement is made;
  // the destructor frees the last.
  if (m_hBrush) ::DeleteObject(m_hBrush);
  m_hBrush = hot ? ::CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT)) : ::CreateSolidBrush(kMenuFace);
  m_crText = ::GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}

// Only a capture of this entry's own: another entry may hold it by now.
void Cstatbk::ReleaseOwnCapture() {
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

int Cstatbk::Highlight() {
  if (!CanHighlight()) return 0;
  m_bHot = TRUE;
  UseHotLook(true);
  Invalidate();
  return 1;
}

void Cstatbk::Unhighlight() {
  ReleaseOwnCapture();
  m_bHot = FALSE;
  UseHotLook(false);
  if (m_hWnd) Invalidate();
}

int Cstatbk::HitTest(CPoint pt) const {
  CRect client;
  GetClientRect(&client);
  return client.PtInRect(pt);
}

void Cstatbk::DrawControl(CDC* pDC) {
  CRect place;
  GetWindowRect(&place);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&place);
  CString text;
  GetWindowText(text);
  const int mode = pDC->SetBkMode(TRANSPARENT);
  COLORREF previous = 0;
  const bool disabled = (GetStyle() & WS_DISABLED) != 0;
  if (disabled) previous = pDC->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
  pDC->DrawText(text, &place, DT_VCENTER | DT_SINGLELINE);
  if (disabled) pDC->SetTextColor(previous);
  pDC->SetBkMode(mode);
  pDC->SelectStockObject(BLACK_PEN);
}

void Cstatbk::OnMouseMove(UINT, CPoint point) {
  if (HitTest(point)) {
    // An entry that cannot be highlighted does not light up under the
    // mouse either.
    if (!m_bHot && CanHighlight()) {
      // Without the capture, no mouse move would arrive once the pointer is outside, and the entry
      // would stay lit.
      SetCapture();
      m_bHot = TRUE;
      Invalidate();
      // m_bHot is already set, so further moves inside the entry do not post the notice again.
      if (m_hTarget) ::PostMessageA(m_hTarget, WM_COMMAND, kHoverNotice, m_nIdent);
    }
    if (m_bHot) UseHotLook(true);
  } else {
    if (m_bHot) {
      ReleaseOwnCapture();
      m_bHot = FALSE;
    }
    UseHotLook(false);
    Invalidate();
  }
  Default();
}

void Cstatbk::OnSysColorChange() {
  UseHotLook(false);
  Invalidate();
}

HBRUSH Cstatbk::CtlColor(CDC* pDC, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_STATIC) {
    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(TRANSPARENT);
  }
  // The brush remains the entry's own; Windows only paints the background with it.
  return m_hBrush;
}
