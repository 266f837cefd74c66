// The flat button that opens a drop-down panel in the skinned windows: a
// filled rectangle in one of three colours, an optional raised edge, the
// caption at the left and a small triangle pointing up or down. Its
// pictures give only its shape (the hit-test region); it is drawn without
// them, off-screen. The owner keeps it lowered while its panel is open.
//
// It carries the few behaviours of the group's owner-drawn region button
// that it needs (the shape from the pictures, press and release with the
// click rules, a double click counting as a second press).
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"

#include <memory>

class CTransparentBmp;

class CMenuButton : public CButton {
 public:
  CMenuButton();
  ~CMenuButton() override;
  CMenuButton(const CMenuButton&) = delete;
  CMenuButton& operator=(const CMenuButton&) = delete;

  // Once attached: the pictures whose normal one is the button's shape;
  // the button becomes owner-drawn.
  void Initialize(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD crText);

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
  int HitTest(CPoint pt) const;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  afx_msg void OnSetFocus(CWnd*);
  afx_msg void OnKillFocus(CWnd*);
  DECLARE_MESSAGE_MAP()

 private:
  void Repaint() { InvalidateRect(nullptr, TRUE); }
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

  // The shape and the mouse states.
  std::unique_ptr<CTransparentBmp> m_pNormal;
  std::unique_ptr<CTransparentBmp> m_pHover;
  std::unique_ptr<CTransparentBmp> m_pPressed;
  HRGN m_hNormalRgn = nullptr;  // owned by the normal picture
  COLORREF m_crText = 0;
  BOOL m_bHover = FALSE;
  BOOL m_bCaptured = FALSE;
  BOOL m_bPressed = FALSE;
};
