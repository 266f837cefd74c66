// The page button of the printer utility window: a self-painting skinned
// button that reports its click as soon as the mouse goes down, stays down
// until its owner raises it, and carries a small tip window with a label
// beside itself. The owner keeps the tips of its buttons shown or lets each
// appear while the mouse is over its button; a click on the tip counts as a
// click on the button. Base of the older ink tank.
#pragma once

#include "ui/util/COwnButton.h"
#include "ui/util/CXkuTip.h"

class CXKUButton : public COwnButton {
 public:
  CXKUButton();
  ~CXKUButton() override;
  CXKUButton(const CXKUButton&) = delete;
  CXKUButton& operator=(const CXKUButton&) = delete;

  void SetToolTip(CWnd* pParent, CString strText, DWORD crText, DWORD crBack, DWORD crFrame);
  // The tip at (dx, dy) from the button's top-left corner, wherever the
  // button goes; nothing before the window exists.
  void SetToolTipLocation(int dx, int dy);
  void ShowTipset(BOOL bShow);
  // The raised or pressed look, with the tip shown or not.
  void RaiseButton(BOOL bShow);
  void LowerButton(BOOL bShow);
  // The tip stays when the mouse leaves the button.
  void SetAllToolTipsDown(BOOL keep) { m_bKeepTipOnLeave = keep; }
  // The hover face on the parent's context at the button's place.
  void InitializeHoverState(CDC* pDC);
  // From the tip window.
  void ToolTipClicked(UINT nFlags, CPoint pt);
  void ToolTipHovered(UINT, CPoint) {}
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  HWND TipWindow() const { return m_tip.m_hWnd; }

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  DECLARE_MESSAGE_MAP()

 private:
  void SetToolTipLocation();
  void UpdateTipPosition();
  void DrawButton(CDC* pDC, CRect* pRect, UINT nState);
  // On the face or on the tip (client coordinates).
  bool IsInside(CPoint point);
  void TrackHover(CPoint point);
  void Notify();

  BOOL m_bTipsShown = TRUE;
  BOOL m_bHasTip = FALSE;
  CPoint m_tipPosition;
  CXkuTip m_tip;
  BOOL m_bKeepTipOnLeave = FALSE;
  BOOL m_bFixedTipPlace = FALSE;
  CPoint m_tipOffset;
  bool m_bPressStartedOnFace = false;
};
