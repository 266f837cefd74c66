// The prompt to load banner paper (prompt codes 2 and 3): instructions, the
// number of sheets the job needs, a help button and a help link. Ends only
// by its close button, Escape or the close box, always with 1.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/jobstatus/PromptDialog.h"
#include "ui/util/TransStaticEdit.h"
#include "ui/util/transbkstatic.h"

class BannerPromptDlg : public PromptDialog {
 public:
  BannerPromptDlg() : PromptDialog(2003, LeaveTopmost::Never) {}

  // Before every showing.
  void SetPromptInfo(INT count, BOOL soundOn);
  // The help file the prompt opens: the resource library's folder.
  static CString HelpFile();

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override { EndDialog(1); }
  void DrawPictures(CDC* dc) override;
  afx_msg void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  transbkstatic m_Heading, m_CountLabel, m_CountLine, m_SubHeading, m_HelpLink;
  TransStaticEdit m_Instructions;
  CTransStaticBmp m_Banner, m_Picture1, m_Picture2;
  CGUIButton m_CloseButton, m_HelpButton;
  BOOL m_bSoundOn = FALSE;
  INT m_nCount = 0;
};
