// A static control turned into a titled group frame: a bar 18 pixels high
// with a white title across its top and an inset edge. When its owner
// highlights it, the bar takes the highlight colour and, if the frame was
// given a heading and an explanation, a bubble (PopupWindow) opens at its
// right edge. The preferences pages use it for their setting groups.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/PopupWindow.h"

class InsetWind : public CStatic {
 public:
  InsetWind();
  ~InsetWind() override;
  InsetWind(const InsetWind&) = delete;
  InsetWind& operator=(const InsetWind&) = delete;

  // A frame without bubble.
  void Initialize(CString strTitle);
  void Initialize(CString strTitle, CString strHeading, CString strMessage);
  void Highlight();
  // Hides and destroys the bubble; the next Highlight makes it again.
  void UnHighlight();
  BOOL IsHighlighted() const { return !m_bNormal; }
  void SetResourceIds(UINT a, UINT b, UINT c) { m_popup.SetResourceIds(a, c, b); }
  // The bubble's window while it shows (null otherwise).
  HWND GetPopupHwnd() const { return m_popup.GetSafeHwnd(); }

  // Mouse tracking for owners that route the frame's mouse messages to it
  // themselves (the message map does not).
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  BOOL HitTest(CPoint point) const;
  void GrabMouse() { SetCapture(); }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  // Messages wider than this take the large bubble.
  static constexpr int kLongMessage = 1141;
  static constexpr int kBarHeight = 18;

  BOOL m_bNormal = TRUE;
  BOOL m_bPopupShown = FALSE;
  BOOL m_bLongMessage = FALSE;
  CString m_strMessage;
  CString m_strTitle;
  BOOL m_bPopupEnabled = FALSE;
  CGUIFont m_font;
  PopupWindow m_popup;
};
