// The panel that asks whether to cancel the job: a child of the progress
// window with a message, a picture and two buttons. Accepting hides the
// progress window, closes the panel and tells the host 2, then 9;
// dismissing only closes it. Each button also answers the letter its
// caption marks with "&", with or without Alt, and Enter presses the
// focused button.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/jobstatus/JobStatusLibrary.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

class JSWCancelDlg : public CDialog {
 public:
  JSWCancelDlg() = default;

  // Creates the panel from `templateId` under `parent`; TRUE when it is up.
  BOOL Open(UINT templateId, CWnd* parent, JSWCALLBACK callback);
  BOOL PreTranslateMessage(MSG* message) override;
  char AcceptKey() const { return m_chAcceptKey; }
  char DismissKey() const { return m_chDismissKey; }

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg void OnAccept();
  afx_msg void OnDismiss();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  afx_msg void OnSysColorChange();
  afx_msg void OnPaletteChanged(CWnd* focus);
  afx_msg BOOL OnQueryNewPalette();
  DECLARE_MESSAGE_MAP()

 private:
  transbkstatic m_Message;     // 2011
  CGUIButton m_AcceptButton;   // 1
  CGUIButton m_DismissButton;  // 2
  CPalette256 m_Palette;
  CTransStaticBmp m_Picture;  // 2081
  JSWCALLBACK m_pfnCallback = nullptr;
  char m_chDismissKey = 0;
  char m_chAcceptKey = 0;
};
