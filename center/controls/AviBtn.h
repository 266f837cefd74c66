// A button of the center's main window that holds a small animation of the
// controls' resource library, over a control of its dialog: the clip plays
// once each time the mouse comes over the button, and again only after the
// mouse has left it.
#pragma once

#include "center/controls/AnimateCtrlInAviBtn.h"
#include "ui/util/CGUIButton.h"

class CAviBtn : public CGUIButton {
 public:
  CAviBtn();
  ~CAviBtn() override;
  using CGUIButton::Create;

  // Lays the animation `clip` over the control `id` of `parent` (taking the
  // control over when the button has no window yet) and shows its first
  // frame; 0, creating nothing, without a parent, without such a control,
  // or when the clip cannot be shown.
  int Create(CWnd* parent, int id, UINT clip);

 protected:
  // Shows frame `frame` (0 to 65535); the control's answer, else 0.
  BOOL Seek(UINT frame);
  BOOL TrackMouseEvent(DWORD flags);

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CAnimateCtrlInAviBtn m_animate;
  int m_bPlayOnNextMove = 1;
  int m_bTracking = 1;
};
