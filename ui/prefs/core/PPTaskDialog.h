// A dialog that the main dialog's menus open over the settings (see
// PPTaskDialogs): it works on the settings manager and may refresh the main
// dialog, both given before every modal run.
#pragma once

#include "platform/classlib/classlib.h"

class PPDevModeManager;
class PPSettingGroup;
class PPMainSheetView;

class PPTaskDialog : public CDialog {
 public:
  explicit PPTaskDialog(UINT templateId);

  // Before every modal run; the main dialog may be null.
  virtual void SetOwner(PPDevModeManager* manager, PPMainSheetView* mainDialog);

 protected:
  // A slot of one of the manager's groups, with the conflicts checked.
  void Write(PPSettingGroup& group, int slot, LONG value);

  PPDevModeManager* m_pManager = nullptr;
  PPMainSheetView* m_pMainDialog = nullptr;
};
