/*
 * Asks whether to delete the chosen items and ends with IDYES or IDNO. The caller sets the count
 * and the folder flag before DoModal, because OnInitDialog reads them once to choose and fill the
 * texts. The controls are attached before that, since the texts are written through them.
 */
#include "center/app/shell/TextPageNoticeDlg.h"

BEGIN_MESSAGE_MAP(CTextPageNoticeDlg, CDialog)
ON_WM_ERASEBKGND()
ON_BN_CLICKED(CTextPageNoticeDlg::kYes, OnYes)
ON_BN_CLICKED(CTextPageNoticeDlg::kNo, OnNo)
END_MESSAGE_MAP()

CTextPageNoticeDlg::CTextPageNoticeDlg() : CDialog(kTemplate, nullptr) {}

BOOL CTextPageNoticeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_yes.SubclassDlgItem(kYes, this);
  m_no.SubclassDlgItem(kNo, this);
  m_heading.SubclassDlgItem(kHeading, this);
  m_question.SubclassDlgItem(kQuestion, this);
  m_count.SubclassDlgItem(kCount, this);
  const auto show = [](transbkstatic& control, const CString& text) {
    control.SetWindowText(text);
    control.UpdateText(text);
  };
  CString heading, question;
  heading.LoadString(m_bFolders ? kFoldersHeading : kFilesHeading);
  question.LoadString(m_bFolders ? kFoldersQuestion : kFilesQuestion);
  show(m_heading, heading);
  show(m_question, question);
  CString count;
  count.Format("%d", m_nItemCount);
  show(m_count, count);
  return TRUE;
}

BOOL CTextPageNoticeDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  // TRUE tells Windows that the background is done, so it is not erased again.
  return TRUE;
}

void CTextPageNoticeDlg::OnYes() { EndDialog(IDYES); }

void CTextPageNoticeDlg::OnNo() { EndDialog(IDNO); }
