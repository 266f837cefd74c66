// The caption of another window painted in a flat skin colour, with its own
// text and the standard close button. Not a window itself: the owner (an
// alert dialog) calls OnNcPaint and OnNcActivate from its own non-client
// paint and activation handlers.
#pragma once

#include "platform/classlib/classlib.h"

class CCaptionBar : public CWnd {
 public:
  CCaptionBar();
  ~CCaptionBar() override;

  void Initialize(CWnd* pTarget) { m_pTarget = pTarget; }
  void SetCaptionText(CString strText) { m_strCaption = strText; }
  void SetCaptionBkColor(COLORREF cr) { m_crCaption = cr; }

  afx_msg void OnNcPaint();
  // Paints and answers TRUE, for the owner to return: the caption keeps the
  // skin colour whether the window is active or not.
  afx_msg BOOL OnNcActivate(BOOL bActive);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_pTarget = nullptr;
  CString m_strCaption;
  COLORREF m_crCaption;
};
