/*
 * Stores the dialog and manager for the derived pages and answers the two palette messages for
 * them.
 */
#include "ui/prefs/dialogs/MultiPagePropPage.h"

#include "ui/util/PaletteWindow.h"

BEGIN_MESSAGE_MAP(MultiPagePropPage, CPropertyPage)
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

MultiPagePropPage::MultiPagePropPage(UINT templateId) : CPropertyPage(templateId) {}

void MultiPagePropPage::SetManager(PPDevModeManager* manager, CMultiPageDlg* dialog) {
  m_pDialog = dialog;
  m_pManager = manager;
}

BOOL MultiPagePropPage::OnQueryNewPalette() {
  ui::util::realizeInWindow(this, m_palette);
  return TRUE;
}

// Realising the palette can itself send this message, so the window's own change is ignored to
// avoid a loop.
void MultiPagePropPage::OnPaletteChanged(CWnd* window) {
  if (window != this) ui::util::realizeInWindow(this, m_palette);
}
