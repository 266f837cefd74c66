/*
 * Opens the base dialog with blank fields, since it never calls ShowRecord, and adds a combo box
 * of panel names whose choice is stored once the path has been found. An optional one-shot timer
 * drops that combo box down for the screen test.
 */
#include "center/app/settings/AppTypeDlg2111.h"

#include "center/app/settings/AppDialogTexts.h"

#include "ui/util/CRegistry.h"

BEGIN_MESSAGE_MAP(CAppTypeDlg2111, CAppTypeListDlg)
ON_WM_TIMER()
END_MESSAGE_MAP()

CAppTypeDlg2111::CAppTypeDlg2111()
    : CAppTypeListDlg(kTemplate, Rules{kName, kPath, kTypeList, 99, false, false, false}) {}

BOOL CAppTypeDlg2111::OnInitDialog() {
  CAppTypeListDlg::OnInitDialog();
  // Name, path and types are still empty here; UpdateOkButton enables OK once all three are
  // filled.
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  if (m_typeList.GetCount() == 0) EnableTypeButtons(FALSE);
  FillPanelNames(m_panelNames);
  m_panelNames.SetCurSel(0);
  if (m_bScreenTest == 1) SetTimer(kScreenTestTimer, kScreenTestDelay);
  return TRUE;
}

void CAppTypeDlg2111::OnTimer(UINT_PTR id) {
  if (id != kScreenTestTimer) return;
  // A window timer repeats until killed, so it is stopped at its first tick.
  KillTimer(kScreenTestTimer);
  if (m_nScreen != kDropDownScreen) return;
  m_panelNames.SetFocus();
  if (!m_panelNames.GetDroppedState()) m_panelNames.ShowDropDown(TRUE);
}

void CAppTypeDlg2111::WriteAfterCheck(tagVIEWAPPINFO& record) {
  const int chosen = m_panelNames.GetCurSel();
  CString name;
  // Entry 0 and no selection (-1) both fall through to the loaded name of none.
  if (chosen >= 1 && chosen <= 11)
    m_panelNames.GetLBText(chosen, name);
  else
    name.LoadString(kNoneName);
  StoreText(record.szShortName, name);
}

// The help of the panel's dialogs lies beside the printer driver.
void CAppTypeDlg2111::ShowHelp() {
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  CString path(system);
  // The system directory normally has no trailing backslash, so each branch begins with one.
  if (CRegistry::GetOSPlatform() == 1)
    path += "\\";
  else
    path += CRegistry::GetOSVer() == 7 ? "\\spool\\drivers\\w32x86\\2\\" : "\\spool\\drivers\\w32x86\\3\\";
  path += "pnqtsccp.hlp";
  WinHelpA(m_hWnd, path, HELP_CONTEXT, kHelpTopic);
}
