#include "ui/prefs/core/PPTaskDialog.h"

PPTaskDialog::PPTaskDialog(UINT templateId) : CDialog(templateId) {}

void PPTaskDialog::SetOwner(PPDevModeManager* manager, PPMainSheetView* mainDialog) {
  m_pManager = manager;
  m_pMainDialog = mainDialog;
}
