// A link of a skinned dialog: a small picture with the window text beside
// it, blue while the pointer is over it or the button is held, with the
// hand cursor. Like the skinned button it is built on, it does not paint in
// its own window: the owner calls DrawButton with its (off-screen) context,
// and the link invalidates its place in the parent when its look changes.
// A click reaches the parent as the button's own BN_CLICKED; the parent's
// handler calls FollowLink (help and web links) or acts itself. The mouse
// counts on the picture's opaque pixels and on the text.
//
// The hand cursor is one for the class; every link destroys it when it
// goes, and the next one over which the mouse moves loads it again.
#pragma once

#include "ui/util/CGUIButton.h"

class CGUILink : public CGUIButton {
 public:
  CGUILink();
  ~CGUILink() override;

  // After the control is attached to its window. The pictures are drawn
  // at their own size at the control's top-left corner.
  void Initialize(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD customColours);
  void Initialize(UINT nNormal, UINT nPressed, DWORD crTransparent, DWORD customColours);
  void Initialize(UINT nNormal, DWORD crTransparent);
  void SetDisabledBitmap(UINT nDisabled, DWORD crTransparent, DWORD crDisabledText);

  // Moves the link's place (and a text start that was set) in the parent.
  void OffsetTopLeft(int dx, int dy);
  // The text's top-left corner relative to the control's.
  void SetTextStart(int x, int y);
  void SetTextAlignmentFlags(UINT format) { m_nTextFormat = format; }
  void SetLinkTextColor(COLORREF colour) { m_crLinkText = colour; }
  void SetLinkHoverColor(COLORREF colour) { m_crLinkHover = colour; }
  // Takes the height and weight of `font`.
  void SetFont(CGUIFont* font);

  // Paint the link on the owner's context at its place; DrawButton1 also
  // greys the text of a disabled link.
  void DrawButton(CDC* pDC);
  void DrawButton1(CDC* pDC);
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  void CheckHover(CPoint point);
  void KillMouseTracking();
  static void SetDefaultCursor();
  // Has no lasting effect.
  void SetRect(CDC*, CRect*, UINT) {}
  virtual void FollowLink(UINT) {}

  // What the next paint shows, for owners and tests.
  UINT GetTextFormat() const { return m_nTextFormat; }
  CPoint GetTextStart() const { return CPoint(m_nTextStartX, m_nTextStartY); }
  CRect GetControlRect() const { return m_rcButton; }
  static HCURSOR GetLinkCursor() { return s_hLinkCursor; }

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

  void DisplayText(CDC* pDC, CRect* pRect);
  void DisplayText1(CDC* pDC, CRect* pRect);

 private:
  // On the picture's opaque pixels or on the text (client coordinates).
  int HitTest(CPoint point);
  int CheckPointInText(CPoint point);
  void Paint(CDC* pDC, bool greyWhenDisabled);
  void Text(CDC* pDC, bool greyWhenDisabled);
  void LoadPictures(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD customColours);
  void PaintNow();

  static HCURSOR s_hLinkCursor;

  COLORREF m_crLinkHover = RGB(0, 0, 255);
  COLORREF m_crLinkText = 0;
  COLORREF m_crDisabledText = RGB(160, 160, 160);
  int m_nTextStartX = 0;
  int m_nTextStartY = 0;
  UINT m_nTextFormat = DT_SINGLELINE | DT_VCENTER;
  BOOL m_bNormalDrawn = FALSE;
  BOOL m_bTracking = FALSE;
  DWORD m_customColours = 0;
};
