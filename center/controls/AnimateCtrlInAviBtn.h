// The animation control inside an animation button (CAviBtn): it plays its
// clip once from the first frame when asked and not already playing, and a
// quarter second after the clip ends shows the first frame again, so that
// the button returns to its still picture.
#pragma once

#include "platform/classlib/classlib.h"

class CAnimateCtrlInAviBtn : public CAnimateCtrl {
 public:
  CAnimateCtrlInAviBtn();
  ~CAnimateCtrlInAviBtn() override;

  // The control's answer; 0 while the clip plays.
  BOOL PlayOnce();

 protected:
  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  int m_bPlaying = 0;
};
