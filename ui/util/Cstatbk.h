// One entry of the skinned windows' simple menus: a static text that lights
// up in the system highlight colours while the mouse is over it (telling
// its navigator with WM_COMMAND kHoverNotice) or while its navigator
// highlights it. An entry showing the navigator's empty text, a disabled
// one and one not connected cannot be highlighted.
#pragma once

#include "platform/classlib/classlib.h"

class Cstatbk : public CStatic {
 public:
  // WM_COMMAND wParam of the hover notice; lParam is the entry's ident.
  static constexpr WPARAM kHoverNotice = 1124;
  // The face of the menus: red 255, green 255, blue 225.
  static constexpr COLORREF kMenuFace = RGB(255, 255, 225);

  Cstatbk();
  ~Cstatbk() override;
  Cstatbk(const Cstatbk&) = delete;
  Cstatbk& operator=(const Cstatbk&) = delete;

  void SetIDENT(int nIdent) { m_nIdent = nIdent; }
  void InitWnd(HWND hWnd) { m_hTarget = hWnd; }
  void InitIDSEmptyStr(CString strEmpty) { m_strEmpty = strEmpty; }

  // 1 when the entry took the highlight, 0 when it cannot have it.
  int Highlight();
  void Unhighlight();
  BOOL IsHot() const { return m_bHot; }
  int HitTest(CPoint pt) const;
  // The entry's text on its owner's context, at its place in the owner.
  void DrawControl(CDC* pDC);
  void DrawItem(LPDRAWITEMSTRUCT) override {}

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT, CPoint) { Default(); }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  bool CanHighlight() const;
  void UseHotLook(bool hot);
  void ReleaseOwnCapture();

  HBRUSH m_hBrush = nullptr;
  BOOL m_bHot = FALSE;
  COLORREF m_crText;
  int m_nIdent = -1;
  HWND m_hTarget = nullptr;
  CString m_strEmpty;
};
