#include "ui/prefs/layout/PosterPropSheet.h"

PosterPropSheet::PosterPropSheet() {
  AddPage(&m_grid2);
  AddPage(&m_grid3);
  AddPage(&m_grid4);
}

void PosterPropSheet::SetManager(PPDevModeManager* manager, CPosterPagesDlg* dialog) {
  for (PosterGridPage* grid : {&m_grid2, &m_grid3, &m_grid4}) grid->SetManager(manager, dialog);
}

PosterGridPage* PosterPropSheet::Grid(LONG size) {
  switch (size) {
    case 2:
      return &m_grid2;
    case 3:
      return &m_grid3;
    case 4:
      return &m_grid4;
    default:
      return nullptr;
  }
}

BOOL PosterPropSheet::PreTranslateMessage(MSG* message) {
  const WPARAM key = message->wParam;
  // Taken here: the dialog keys would turn the pages of the sheet around
  // the focus.
  if (message->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 &&
      (key == VK_TAB || key == VK_PRIOR || key == VK_NEXT))
    return TRUE;
  // Alt and a letter goes up the windows to the dialog's letters.
  if (message->message == WM_SYSKEYDOWN) return FALSE;
  return CPropertySheet::PreTranslateMessage(message);
}
