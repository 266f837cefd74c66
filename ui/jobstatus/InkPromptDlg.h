// The three-way prompt about ink (prompt codes 7 and 8): ends with 1 for
// the first choice, 2 for the second (its button or its link) and 0 when
// closed (close button, Escape or the close box).
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/jobstatus/PromptDialog.h"
#include "ui/util/transbkstatic.h"

class InkPromptDlg : public PromptDialog {
 public:
  InkPromptDlg() : PromptDialog(2100, LeaveTopmost::BeforeDrawing) {}

  // 7 or 8, before every showing.
  void SetPromptKind(INT kind) { m_nKind = kind; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { EndDialog(1); }
  void OnCancel() override { EndDialog(0); }
  void DrawPictures(CDC* dc) override;
  afx_msg void OnSecondChoice() { EndDialog(2); }
  DECLARE_MESSAGE_MAP()

 private:
  transbkstatic m_Heading, m_KindLine, m_Body, m_SecondChoiceLink;
  CTransStaticBmp m_Banner, m_EmptyFrame, m_Picture;
  CGUIButton m_FirstChoice, m_CloseButton, m_SecondChoice;
  INT m_nKind = 7;
};
