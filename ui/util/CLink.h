// The older link: a self-painting owner-drawn button with a small picture
// and the window text beside it, blue while the pointer is over it or the
// button is held, with the hand cursor. A click reaches the parent as the
// button's own BN_CLICKED. The mouse counts on the picture's opaque pixels
// and on the text.
//
// The hand cursor is one for the class; every link destroys it when it
// goes, and the next one over which the mouse moves loads it again.
#pragma once

#include "ui/util/COwnButton.h"

class CLink : public COwnButton {
 public:
  CLink();
  ~CLink() override;

  // After the control is attached to its window: a visible owner-drawn
  // child whose faces are drawn at their own size.
  void Initialize(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD customColours);
  void Initialize(UINT nNormal, UINT nPressed, DWORD crTransparent, DWORD customColours);
  void Initialize(UINT nNormal, DWORD crTransparent);

  void SetLinkTextColor(COLORREF colour) { m_crLinkText = colour; }
  void SetLinkHoverColor(COLORREF colour) { m_crLinkHover = colour; }
  // In the link's client coordinates; 0 places the text after the picture.
  void SetTextStart(int x) { m_nTextStartX = x; }
  void SetTextAlignmentFlags(UINT format) { m_nTextFormat = format; }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void CheckHover(CPoint point);
  static void SetDefaultCursor();
  virtual void FollowLink(UINT) {}

  static HCURSOR GetLinkCursor() { return s_hLinkCursor; }

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

  void DisplayText(HDC hDC, CRect* pRect);

 private:
  int HitTest(CPoint point);
  CRect CheckPointInText();
  void DrawButton(CDC* pDC, CRect* pRect, UINT itemState);
  // The focused look: the face and a dotted frame around the text.
  void SetRect(CDC* pDC, CRect* pRect, UINT itemState);
  void DrawFace(CDC* pDC, CRect* pRect);
  void Load(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent);

  static HCURSOR s_hLinkCursor;

  COLORREF m_crLinkHover = RGB(0, 0, 255);
  COLORREF m_crLinkText = 0;
  int m_nTextStartX = 0;
  UINT m_nTextFormat = DT_SINGLELINE | DT_VCENTER;
  BOOL m_bNormalDrawn = FALSE;
};
