/*
 * Edits an existing record: the base shows its name, path and types, and this class preselects the
 * panel name stored in it. The choice is written back after the path check.
 */
#include "center/app/settings/AppTypeDlg2112.h"

#include "center/app/settings/AppDialogTexts.h"
#include "center/util/LaunchUtil.h"

CAppTypeDlg2112::CAppTypeDlg2112()
    : CAppTypeListDlg(kTemplate, Rules{kName, kPath, kTypeList, 99, false, true, false}) {}

BOOL CAppTypeDlg2112::OnInitDialog() {
  CAppTypeListDlg::OnInitDialog();
  ShowRecord();
  FillPanelNames(m_panelNames);
  // The search starts after entry 0, so the name of none is tried last.
  if (m_pAppInfo) {
    // FindString ignores case and accepts a longer entry that begins with the stored text. Without
    // a match nothing is selected, and OK then stores an empty panel name.
    const int found = m_panelNames.FindString(0, m_pAppInfo->szShortName);
    if (found >= 0) m_panelNames.SetCurSel(found);
  }
  return TRUE;
}

void CAppTypeDlg2112::WriteAfterCheck(tagVIEWAPPINFO& record) {
  const int chosen = m_panelNames.GetCurSel();
  CString name;
  if (chosen >= 0) m_panelNames.GetLBText(chosen, name);
  StoreText(record.szShortName, name);
}

void CAppTypeDlg2112::ShowHelp() { CLaunchUtil::LaunchHelp(kHelpTopic, CString(center::settings::kCenterHelpFile)); }
