/*
 * Realises the dialog's palette in answer to the two system palette messages.
 */
#include "ui/prefs/dialogs/PaletteTaskDialog.h"

#include "ui/util/PaletteWindow.h"

BEGIN_MESSAGE_MAP(PaletteTaskDialog, PPTaskDialog)
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

PaletteTaskDialog::PaletteTaskDialog(UINT templateId) : PPTaskDialog(templateId) {}

BOOL PaletteTaskDialog::OnQueryNewPalette() {
  ui::util::realizeInWindow(this, m_palette);
  return TRUE;
}

void PaletteTaskDialog::OnPaletteChanged(CWnd* focusWindow) {
  // Skipping its own change keeps the dialog from answering itself endlessly.
  if (focusWindow != this) ui::util::realizeInWindow(this, m_palette);
}
