// The modal dialog in which the user empties one of the five slots: only
// slots in use can be chosen, and OK stays disabled until one is. The
// saved-settings panel runs it.
#pragma once

#include "platform/classlib/classlib.h"

class PPDevModeManager;

class CDeleteSettingsDlg : public CDialog {
 public:
  CDeleteSettingsDlg();

  void SetManager(PPDevModeManager* manager) { m_pManager = manager; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSelectSlot(UINT id);
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  PPDevModeManager* m_pManager = nullptr;
  int m_nSelectedSlot = 0;
};
