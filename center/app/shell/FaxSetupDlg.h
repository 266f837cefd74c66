// The prompt before the main window that offers the fax set-up, in
// editions that ask for it. Its check box keeps it from coming again: the
// choice is stored in "DisplayFaxSetupDlg" at each click, and a stored 0
// ends the prompt unseen with IDCANCEL. The start runs the set-up on IDOK.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/TransStaticEdit.h"
#include "ui/util/transbkstatic.h"

class CFaxSetupDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 162;
  static constexpr int kHeading = 2229, kMessage = 2230, kShowAgain = 2231;

  CFaxSetupDlg();

  // 1: the prompt shows at the start (the check box checked).
  int m_bDisplayFaxSetupDlg = 1;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg void OnShowAgain();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kCaption = 65, kHeadingText = 3823, kMessageText = 3824, kShowAgainText = 3825,
                        kCancelText = 3826, kOkText = 3827;
  static constexpr UINT_PTR kFrontTimer = 3;
  static constexpr UINT kFrontDelay = 250;

  // The stored choice into m_bDisplayFaxSetupDlg (1 written when missing).
  void ReadSetting();
  // m_bDisplayFaxSetupDlg stored; the key made first when a write fails.
  void WriteSetting();

  transbkstatic m_heading;
  TransStaticEdit m_message;
};
