// The notice shown while the application list of the device's panel is
// built: the start (no list stored yet), the command line's application
// search and the screen tester run it. Its timer builds the list, the
// panel's kind asked of the query task, and ends the notice with 1; with
// the no-timer flag set it only shows.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/transbkstatic.h"

class CAppListNoticeDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 2110;
  static constexpr int kMessage = 2048, kSecondText = 2049, kClip = 2050;

  CAppListNoticeDlg();

  // 1: no timer starts, nothing is built (the screen tester's notice).
  int m_bNoTimer = 0;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kClipResource = 2115;
  static constexpr UINT_PTR kBuildTimer = 1;
  static constexpr UINT kBuildDelay = 750;

  transbkstatic m_message;
  transbkstatic m_secondText;
  CAnimateCtrl m_clip;
};
