// The notice shown when borderless printing is chosen, until the user asks
// not to see it again for this printer: the answer is the printer's value
// "E2EShowAlert" (1 hides the notice) under its "XKU" key.
#pragma once

#include "platform/classlib/classlib.h"

class PPDevModeManager;

class CBorderlessNoticeDlg : public CDialog {
 public:
  CBorderlessNoticeDlg();
  void SetManager(PPDevModeManager* manager) { m_pManager = manager; }

  // Whether the printer still wants the notice. A missing value counts as
  // 0 and is written so; a registry failure is logged and counts as 0.
  static bool NoticeWanted(PPDevModeManager& manager);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  PPDevModeManager* m_pManager = nullptr;
};
