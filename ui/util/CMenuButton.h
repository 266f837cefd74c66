// The flat button that opens a drop-down panel in the skinned windows: a
// filled rectangle in one of three colours, an optional raised edge, the
// caption at the left and a small triangle pointing up or down. It is an
// owner-drawn region button whose pictures (given by the base's
// initialisation forms) are only its shape: press, release, the click rules
// and a double click counting as a second press come from the base, while
// the button draws itself off-screen. The owner keeps it lowered while its
// panel is open.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/COwnButton.h"

class CMenuButton : public COwnButton {
 public:
  CMenuButton();
  ~CMenuButton() override;
  CMenuButton(const CMenuButton&) = delete;
  CMenuButton& operator=(const CMenuButton&) = delete;

  // 1: the triangle points down (4 pixels further left); else up.
  void SetArrowPos(int nPos) { m_nArrowPos = nPos; }
  void SetUpBorder(BOOL border) { m_bUpBorder = border; }
  void SetUpColor(DWORD cr) { m_crUp = cr; }
  void SetDownColor(DWORD cr) { m_crDown = cr; }
  void SetHoverColor(DWORD cr) { m_crHover = cr; }
  // While the owner's panel is open; no repaint.
  void LowerButton(int) { m_bLowered = TRUE; }
  void RaiseButton(int);

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void DrawButton(CDC* pDC, CRect* pRect, UINT nState);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd*);
  afx_msg void OnKillFocus(CWnd*);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawEdges(CDC& dc, const CRect& rect, bool raised) const;
  void DrawArrow(CDC& dc, const CRect& caption, int width, int y) const;

  int m_nArrowPos = 0;
  BOOL m_bUpBorder = TRUE;
  COLORREF m_crUp;
  COLORREF m_crDown;
  COLORREF m_crHover;
  CGUIFont m_font;
  BOOL m_bLowered = FALSE;
  BOOL m_bFocus = FALSE;
};
