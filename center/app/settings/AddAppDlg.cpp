/*
 * Adapts the application type list dialog for entering a new application, with OK disabled at the
 * start and a missing short name derived from the display name.
 */
#include "center/app/settings/AddAppDlg.h"

#include "center/app/settings/AppDialogTexts.h"
#include "center/util/LaunchUtil.h"

CAddAppDlg::CAddAppDlg()
    : CAppTypeListDlg(kTemplate, Rules{kName, kPath, kTypeList, 56, true, false, true}) {}

BOOL CAddAppDlg::OnInitDialog() {
  CAppTypeListDlg::OnInitDialog();
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  if (m_typeList.GetCount() == 0) EnableTypeButtons(FALSE);
  return TRUE;
}

void CAddAppDlg::WriteBeforeCheck(tagVIEWAPPINFO& record) {
  if (record.szShortName[0] != '\0') return;
  CString name(record.szDisplayName);
  // The name is cut at the first ".exe", then to 14 characters: "Editor.exe" is stored as
  // "Editor".
  const int program = name.Find(".exe");
  if (program >= 0) name = name.Left(program);
  StoreText(record.szShortName, name.Left(kShortNameLength));
}

void CAddAppDlg::ShowHelp() { CLaunchUtil::LaunchHelp(kHelpTopic, CString(center::settings::kCenterHelpFile)); }
