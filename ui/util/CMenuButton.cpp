/*
 * Draws a button with a caption and a small triangle, and lets its look follow the lowered, focus,
 * pressed and hover flags. The mouse and focus handlers change flags and mostly ask for a repaint;
 * DrawItem() then leads to DrawButton(), which paints background, edges, caption and triangle
 * off-screen through CMemDC.
 */
#include "ui/util/CMenuButton.h"

#include "ui/util/CMemDC.h"

BEGIN_MESSAGE_MAP(CMenuButton, COwnButton)
ON_WM_MOUSEMOVE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CMenuButton::CMenuButton()
    : m_crUp(::GetSysColor(COLOR_BTNFACE)),
      m_crDown(::GetSysColor(COLOR_INFOBK)),
      m_crHover(::GetSysColor(COLOR_BTNFACE)) {}

CMenuButton::~CMenuButton() = default;

// The hover flag is cleared in any case, but a repaint is asked for only if the button was
// lowered.
void CMenuButton::RaiseButton(int) {
  m_mouse.hover = FALSE;
  if (m_bLowered) {
    m_bLowered = FALSE;
    Repaint();
  }
}

// The base's hover tracking, with two rules of its own: a button whose
// triangle position is 0 notes the hover without a repaint (the look follows
// at its next paint), and a pressed button leaving its shape is raised.
void CMenuButton::OnMouseMove(UINT, CPoint point) {
  const bool inside = HitTest(point) != 0;
  if (m_mouse.pressed) {
    m_mouse.hover = inside;
    if (!inside) {
      m_mouse.pressed = FALSE;
      Repaint();
    }
  } else if (inside && m_nArrowPos == 0) {
    m_mouse.capture(m_hWnd);
    m_mouse.hover = TRUE;
  } else {
    CheckHover(point);
  }
  Default();
}

void CMenuButton::OnSetFocus(CWnd*) {
  Default();
  // Focus that arrives during a press is not noted, so the click does not leave the raised focus
  // look behind.
  if (m_mouse.pressed) return;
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

// LineTo() leaves out its end point, so the lines run to r.right although the last column is
// r.right - 1. Swapping the two colours turns the raised look into the sunken one.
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
  // The pens are destroyed on return and must not still be selected then.
  dc.SelectObject(old);
}

void CMenuButton::DrawArrow(CDC& dc, const CRect& caption, int width, int y) const {
  const bool down = m_nArrowPos == 1;
  // The middle between the end of the text and the right edge, moved left: with a caption from 4
  // to 100 and 40 pixels of text, (4 + 100 + 40) / 2 = 72, so x is 65 for the downward triangle
  // and 69 for the upward one.
  const int x = (caption.left + caption.right + width) / 2 - (down ? 7 : 3);
  // Rows from the widest (7 pixels) to the tip, downwards or upwards.
  for (int row = 0; row < 4; ++row) {
    // Downwards the insets 0 to 3 give rows of 7, 5, 3 and 1 pixels; upwards the order is
    // reversed.
    const int inset = down ? row : 3 - row;
    dc.MoveTo(x + inset, y + row);
    dc.LineTo(x + 7 - inset, y + row);
  }
}

void CMenuButton::DrawButton(CDC* pDC, CRect* pRect, UINT) {
  // Declared first and so destroyed last: the finished picture reaches the target when the
  // function returns.
  CMemDC dc(pDC, *pRect);
  const CRect& r = *pRect;
  // The order of the tests is the priority: lowered hides every other state, and focus shows only
  // while the button is not pressed.
  if (m_bLowered) {
    dc->FillSolidRect(&r, m_crDown);
    DrawEdges(dc, r, false);
  } else if (m_bFocus && !m_mouse.pressed) {
    dc->FillSolidRect(&r, m_crHover);
    DrawEdges(dc, r, true);
  } else if (m_mouse.pressed) {
    dc->FillSolidRect(&r, m_crDown);
    DrawEdges(dc, r, false);
  } else if (m_mouse.hover) {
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
  // A pressed caption moves 2 pixels right; the 2 added to the bottom move the vertically centred
  // text 1 pixel down.
  caption.left += m_mouse.pressed ? 6 : 4;
  if (m_mouse.pressed) caption.bottom += 2;
  CString text;
  GetWindowText(text);
  dc->DrawText(text, &caption, DT_VCENTER | DT_SINGLELINE);
  dc->SetBkMode(mode);

  CPen grey(PS_SOLID, 1, ::GetSysColor(COLOR_GRAYTEXT));
  HGDIOBJ oldPen = enabled ? dc->SelectStockObject(BLACK_PEN) : dc->SelectObject(static_cast<HGDIOBJ>(grey));
  DrawArrow(dc, caption, pDC->GetTextExtent(text).cx, r.Height() / 2);
  // The grey pen is destroyed before dc, so it has to be out of dc by then.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
}
