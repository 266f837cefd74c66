// The modal dialog in which the user stores the current settings into one
// of the five slots under a name. It preselects the first empty slot (the
// first slot when all are in use), shows a warning when the chosen slot
// holds a set already, and allows OK only once the chosen slot's edit holds
// a name. The saved-settings panel runs it.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PPSavedSettings.h"

class PPDevModeManager;

class CSaveSettingsDlg : public CDialog {
 public:
  CSaveSettingsDlg();

  void SetManager(PPDevModeManager* manager) { m_pManager = manager; }
  int SelectedSlot() const { return m_nSelectedSlot; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSelectSlot(UINT id);
  void OnNameChange(UINT id);
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  CString EditText(int slot) const;
  // Sets an edit's text without counting it as typed.
  void SetEditText(int slot, const CString& text);
  void UpdateOk();

  PPDevModeManager* m_pManager = nullptr;
  int m_nSelectedSlot = 0;
  CString m_strEmpty;
  // Per slot: whether it held a name when the dialog opened.
  bool m_hadName[PPSavedSettings::kSlotCount] = {};
  // Per slot: whether the user typed into its edit during this run.
  bool m_typed[PPSavedSettings::kSlotCount] = {};
  bool m_bSettingText = false;
};
