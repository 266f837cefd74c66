/*
 * Write goes straight through the stored manager pointer, so SetOwner must first have been given a
 * manager that outlives the run.
 */
#include "ui/prefs/core/PPTaskDialog.h"

#include "ui/prefs/core/PPDevModeManager.h"

PPTaskDialog::PPTaskDialog(UINT templateId) : CDialog(templateId) {}

void PPTaskDialog::SetOwner(PPDevModeManager* manager, PPMainSheetView* mainDialog) {
  m_pManager = manager;
  m_pMainDialog = mainDialog;
}

void PPTaskDialog::Write(PPSettingGroup& group, int slot, LONG value) {
  m_pManager->SetSlotChecked(group, slot, value);
}
