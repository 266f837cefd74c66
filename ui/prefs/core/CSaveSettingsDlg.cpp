/*
 * Lets the user pick a slot with a radio button, type a name and save the current settings under
 * it. OnInitDialog reads the stored names, fills the edits and ends in OnSelectSlot, so opening
 * the dialog and clicking a radio button share one path. The selected slot and the two per-slot
 * flag arrays carry the state between handlers, and UpdateOk works out the OK button from them.
 * Text set by the program goes through SetEditText, so that OnNameChange does not take it for
 * typing.
 */
#include "ui/prefs/core/CSaveSettingsDlg.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/util/SharedConstants.h"

namespace {

constexpr int kSlots = PPSavedSettings::kSlotCount;
constexpr DWORD kHelpTopic = 62;

// Control ids follow the slot numbers without gaps: with 2 as the first slot, slot 4 has the edit
// IDC_SAVE_EDIT2 + 2.
UINT editOf(int slot) { return IDC_SAVE_EDIT2 + (slot - PPSavedSettings::kFirstSlot); }
UINT radioOf(int slot) { return IDC_SAVE_RADIO2 + (slot - PPSavedSettings::kFirstSlot); }

}  // namespace

BEGIN_MESSAGE_MAP(CSaveSettingsDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_SAVE_RADIO2, IDC_SAVE_RADIO2 + kSlots - 1, OnSelectSlot)
ON_CONTROL_RANGE(EN_CHANGE, IDC_SAVE_EDIT2, IDC_SAVE_EDIT2 + kSlots - 1, OnNameChange)
ON_COMMAND(IDC_SAVE_HELP, OnHelp)
END_MESSAGE_MAP()

CSaveSettingsDlg::CSaveSettingsDlg() : CDialog(IDD_SAVE_SETTINGS) {}

CString CSaveSettingsDlg::EditText(int slot) const {
  CString text;
  GetDlgItemText(editOf(slot), text);
  return text;
}

BOOL CSaveSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_strEmpty.LoadString(IDS_EMPTY_SLOT);
  if (CWnd* warning = GetDlgItem(IDC_SAVE_WARNING)) warning->ShowWindow(SW_HIDE);
  PPSavedSettings::Slots slots;
  bool unreadable = false;
  if (m_pManager) {
    PPSavedSettings(*m_pManager).ReadNames(slots);
    for (const auto& slot : slots) unreadable = unreadable || !slot.readable;
  }
  // Slot numbers start above 0, so 0 can stand for "no empty slot found yet".
  int first = 0;
  // The dialog object can be run again, so typing from an earlier run must not count now.
  for (bool& typed : m_typed) typed = false;
  for (int slot = PPSavedSettings::kFirstSlot; slot <= PPSavedSettings::kLastSlot; ++slot) {
    const PPSavedSettings::Slot& entry = slots[slot - PPSavedSettings::kFirstSlot];
    m_hadName[slot - PPSavedSettings::kFirstSlot] = entry.InUse();
    // This message limits what the user can type; it does not shorten text set by the program.
    SendDlgItemMessage(editOf(slot), EM_LIMITTEXT, PPSavedSettings::kMaxNameLength, 0);
    SetEditText(slot, entry.InUse() ? entry.name : m_strEmpty);
    if (!entry.InUse() && first == 0) first = slot;
  }
  // A name that could not be read leaves its slot shown empty.
  if (unreadable && m_pManager) MessageBox("CAUGHT", nullptr, MB_OK);
  if (first == 0) first = PPSavedSettings::kFirstSlot;
  CheckRadioButton(radioOf(PPSavedSettings::kFirstSlot), radioOf(PPSavedSettings::kLastSlot), radioOf(first));
  // CheckRadioButton sends no click notification, so the handler has to be called by hand.
  OnSelectSlot(radioOf(first));
  // OnSelectSlot has already set the focus; returning TRUE would let Windows move it to the first
  // control.
  return FALSE;
}

void CSaveSettingsDlg::OnSelectSlot(UINT id) {
  const int chosen = PPSavedSettings::kFirstSlot + static_cast<int>(id - IDC_SAVE_RADIO2);
  if (!PPSavedSettings::IsSlot(chosen)) return;
  for (int slot = PPSavedSettings::kFirstSlot; slot <= PPSavedSettings::kLastSlot; ++slot) {
    if (slot == chosen) continue;
    SendDlgItemMessage(editOf(slot), EM_SETREADONLY, TRUE, 0);
    // Leaving a slot that held no name discards what was typed there. A slot that had a name keeps
    // the edited text, unless it was cleared.
    if (EditText(slot).IsEmpty() || !m_hadName[slot - PPSavedSettings::kFirstSlot]) SetEditText(slot, m_strEmpty);
  }
  m_nSelectedSlot = chosen;
  SendDlgItemMessage(editOf(chosen), EM_SETREADONLY, FALSE, 0);
  const CString text = EditText(chosen);
  if (text.IsEmpty()) SetEditText(chosen, m_strEmpty);
  if (CWnd* warning = GetDlgItem(IDC_SAVE_WARNING))
    warning->ShowWindow(m_hadName[chosen - PPSavedSettings::kFirstSlot] ? SW_SHOW : SW_HIDE);
  // The whole text is selected, so typing replaces the old name or the empty-slot text.
  SendDlgItemMessage(editOf(chosen), EM_SETSEL, 0, -1);
  if (CWnd* edit = GetDlgItem(editOf(chosen))) edit->SetFocus();
  UpdateOk();
}

void CSaveSettingsDlg::SetEditText(int slot, const CString& text) {
  // The change notification arrives while SetDlgItemText is still running, so the flag needs to
  // cover just this call.
  m_bSettingText = true;
  SetDlgItemText(editOf(slot), text);
  m_bSettingText = false;
}

void CSaveSettingsDlg::OnNameChange(UINT id) {
  if (m_bSettingText) return;
  const int slot = static_cast<int>(id - IDC_SAVE_EDIT2) + PPSavedSettings::kFirstSlot;
  if (!PPSavedSettings::IsSlot(slot)) return;
  m_typed[slot - PPSavedSettings::kFirstSlot] = true;
  if (slot == m_nSelectedSlot) UpdateOk();
}

// OK saves only a name the user typed: neither nothing nor the empty-slot
// text.
void CSaveSettingsDlg::UpdateOk() {
  if (!PPSavedSettings::IsSlot(m_nSelectedSlot)) return;
  const CString text = EditText(m_nSelectedSlot);
  // A stored name that was not touched leaves OK disabled. One edit sets the typed flag, and OK
  // then stays available for that name even if the user types the old text back.
  const bool named = !text.IsEmpty() && !(text == m_strEmpty);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(named && m_typed[m_nSelectedSlot - PPSavedSettings::kFirstSlot]);
}

void CSaveSettingsDlg::OnOK() {
  if (!m_pManager || !PPSavedSettings::IsSlot(m_nSelectedSlot)) return;
  const CString name = EditText(m_nSelectedSlot);
  // The text is checked again here because this is the value that goes to Save.
  if (name.IsEmpty() || name == m_strEmpty) return;
  // A registry failure keeps the dialog open: nothing was kept.
  if (PPSavedSettings(*m_pManager).Save(m_nSelectedSlot, name) != ERROR_SUCCESS) return;
  EndDialog(IDOK);
}

void CSaveSettingsDlg::OnHelp() {
  if (!m_pManager) return;
  const CString helpFile = m_pManager->GetProgramDirectory() + g_strDriverHelpFile;
  PPLaunchHelp(nullptr, helpFile, 1, kHelpTopic, g_strHelpWindowMain, m_pManager->GetSerialNumber());
}
