/*
 * Shows the name kept in each saved-settings slot, lets one be picked by radio button and empties
 * it on OK. m_nSelectedSlot carries the choice from OnSelectSlot to OnOK. SetManager has to be
 * called before the dialog runs: without a manager no names are read, and OK and Help do nothing.
 */
#include "ui/prefs/core/CDeleteSettingsDlg.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPSavedSettings.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/util/SharedConstants.h"

namespace {

constexpr int kSlots = PPSavedSettings::kSlotCount;
constexpr DWORD kDeleteHelpTopic = 63;

}  // namespace

// OnSelectSlot gets the id of the clicked button and works out the slot from it, so the radio ids
// must be consecutive and in slot order, as must the ids of the names.
BEGIN_MESSAGE_MAP(CDeleteSettingsDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_DELETE_RADIO2, IDC_DELETE_RADIO2 + kSlots - 1, OnSelectSlot)
ON_COMMAND(IDC_DELETE_HELP, OnHelp)
END_MESSAGE_MAP()

CDeleteSettingsDlg::CDeleteSettingsDlg() : CDialog(IDD_DELETE_SETTINGS) {}

BOOL CDeleteSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Every opening starts without a choice, whatever an earlier one chose.
  m_nSelectedSlot = 0;
  CString empty;
  empty.LoadString(IDS_EMPTY_SLOT);
  PPSavedSettings::Slots slots;
  if (m_pManager) PPSavedSettings(*m_pManager).ReadNames(slots);
  bool unreadable = false;
  for (int i = 0; i < kSlots; ++i) {
    SetDlgItemText(IDC_DELETE_NAME2 + i, slots[i].InUse() ? slots[i].name : empty);
    if (CWnd* radio = GetDlgItem(IDC_DELETE_RADIO2 + i)) radio->EnableWindow(slots[i].InUse());
    unreadable = unreadable || !slots[i].readable;
  }
  // One message stands for all the slots that failed. Without a manager nothing was read, so there
  // is no failure to report.
  if (unreadable && m_pManager) MessageBox("Error Reading Registry", nullptr, MB_OK);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  return TRUE;
}

void CDeleteSettingsDlg::OnSelectSlot(UINT id) {
  if (!IsDlgButtonChecked(static_cast<int>(id))) return;
  // The distance from the first radio id is the distance from the first slot: the third button
  // gives kFirstSlot + 2.
  m_nSelectedSlot = PPSavedSettings::kFirstSlot + static_cast<int>(id - IDC_DELETE_RADIO2);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
}

void CDeleteSettingsDlg::OnOK() {
  if (!m_pManager || !PPSavedSettings::IsSlot(m_nSelectedSlot)) return;
  // A registry failure keeps the dialog open: the slot is not emptied.
  if (PPSavedSettings(*m_pManager).Empty(m_nSelectedSlot) != ERROR_SUCCESS) return;
  EndDialog(IDOK);
}

void CDeleteSettingsDlg::OnHelp() {
  if (!m_pManager) return;
  const CString helpFile = m_pManager->GetProgramDirectory() + g_strDriverHelpFile;
  PPLaunchHelp(nullptr, helpFile, 1, kDeleteHelpTopic, g_strHelpWindowMain, m_pManager->GetSerialNumber());
}
