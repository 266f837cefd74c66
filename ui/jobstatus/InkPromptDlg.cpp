/*
 * Fills in the ink prompt for the kind set beforehand and paints its pictures and three buttons.
 * The number that ends the dialog goes back through DoModal to JSWDisplayPrompt, which turns it
 * into a callback or a help topic.
 */
#include "ui/jobstatus/InkPromptDlg.h"

#include "ui/jobstatus/JobStatusLibrary.h"

using jobstatus::LoadText;

BEGIN_MESSAGE_MAP(InkPromptDlg, PromptDialog)
ON_BN_CLICKED(1007, OnSecondChoice)
ON_STN_CLICKED(1051, OnSecondChoice)
END_MESSAGE_MAP()

BOOL InkPromptDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  MakeTopmost();
  SetWindowText(LoadText(61));
  m_Heading.SubclassDlgItem(2048, this);
  m_Heading.SetWindowText(LoadText(41));
  m_Heading.SetSize(jobstatus::TitleSize());
  m_Heading.SetBold();
  m_KindLine.SubclassDlgItem(2049, this);
  // Kind 7 takes texts 42 and 45, and every other value is treated like 8, with texts 43 and 46.
  m_KindLine.SetWindowText(LoadText(m_nKind == 7 ? 42 : 43));
  m_Body.SubclassDlgItem(2050, this);
  m_Body.SetWindowText(LoadText(44) + "\n" + LoadText(m_nKind == 7 ? 45 : 46) + "\n" + LoadText(47));
  m_SecondChoiceLink.SubclassDlgItem(1051, this);

  InitPicture(m_Banner, 2031, 2104, CTransStaticBmp::Origin);
  InitPicture(m_EmptyFrame, 2051, 0, CTransStaticBmp::Origin);
  InitPicture(m_Picture, 2052, 2105, CTransStaticBmp::InParent);
  InitButton(m_FirstChoice, IDOK, 2006, 2007);
  InitButton(m_CloseButton, IDCANCEL, 2006, 2007);
  InitButton(m_SecondChoice, 1007, 2103, 2102);
  return TRUE;
}

void InkPromptDlg::DrawPictures(CDC* dc) {
  m_Banner.DrawBmp(dc);
  m_Picture.DrawBmp(dc);
  m_FirstChoice.DrawButton(dc);
  m_CloseButton.DrawButton(dc);
  m_SecondChoice.DrawButton(dc);
}
