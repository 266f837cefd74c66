/*
 * Shows two application lists side by side and moves a selected record from the found list to the
 * existing one. Additions stay in the existing list until OnSave writes it to the registry; Cancel
 * ends without that write.
 */
#include "center/app/settings/AppSearchDlg.h"

#include "center/app/settings/AppDialogTexts.h"
#include "center/util/LaunchUtil.h"

BEGIN_MESSAGE_MAP(CAppSearchDlg, CDialog)
ON_BN_CLICKED(CAppSearchDlg::kAdd, OnAdd)
ON_BN_CLICKED(CAppSearchDlg::kSave, OnSave)
ON_BN_CLICKED(CAppSearchDlg::kHelp, OnHelp)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CAppSearchDlg::CAppSearchDlg() : CDialog(kTemplate, nullptr) {}

BOOL CAppSearchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_existingList.SubclassDlgItem(kExistingList, this);
  m_foundList.SubclassDlgItem(kFoundList, this);
  m_existingList.ShowExistingAppNames();
  m_foundList.ShowNewAppNames();
  return TRUE;
}

void CAppSearchDlg::OnAdd() {
  tagVIEWAPPINFO* record = m_foundList.GetSelAppInfo();
  if (!record) return;
  if (record->szFileTypes[0] == '\0') {
    // The record is handed over before DoModal because the type dialog fills its fields from it
    // while opening. Its OK writes the types into this same record, which is then added; any other
    // answer adds nothing.
    CAppTypeListDlg& types = m_nMode == 1 ? static_cast<CAppTypeListDlg&>(m_panelTypeDialog) : m_typeDialog;
    types.SetAppInfo(record);
    types.m_pParentWnd = this;
    if (types.DoModal() != 1) return;
  }
  m_existingList.AddAppInfo(record);
}

void CAppSearchDlg::OnSave() {
  m_existingList.WriteAppListInRegistry();
  EndDialog(1);
}

void CAppSearchDlg::OnCancel() { EndDialog(2); }

void CAppSearchDlg::OnHelp() { CLaunchUtil::LaunchHelp(kHelpTopic, CString(center::settings::kCenterHelpFile)); }

BOOL CAppSearchDlg::OnHelpInfo(HELPINFO* info) {
  OnHelp();
  return CDialog::OnHelpInfo(info);
}
