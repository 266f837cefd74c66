// Decides whether the printer can take a job now, from the state code of
// the window's current status and the port type, and explains a printer
// that cannot in a small modal message with a help button. Also confirms
// the host session that precedes a cartridge change.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

// The message and help topic a printer state calls for; a message of 0
// lets the job go.
struct NotReadyVerdict {
  UINT message;
  int helpContext;
};
NotReadyVerdict JudgePrinterState(int state, DWORD portType, BOOL cartChange, BOOL powerOffAlert);

class CNotReadyDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 6375;

  CNotReadyDlg();
  ~CNotReadyDlg() override;

  int CheckPrinterReady();
  int ConfirmSession();

  BOOL m_bCartChange = 0;
  transbkstatic m_Message;
  CGUIButton m_btnHelp;
  CGUIButton m_btnOK;
  int m_nHelpContext = 0;
  CString m_strTitle;
  CString m_strMessage;
  CPalette256 m_Palette;
  CTransStaticBmp m_Picture;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { EndDialog(1); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildTitle();
  void Show(UINT message, int helpContext);
};
