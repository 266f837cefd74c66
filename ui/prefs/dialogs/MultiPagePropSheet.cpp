#include "ui/prefs/dialogs/MultiPagePropSheet.h"

MultiPagePropSheet::MultiPagePropSheet() {
  AddPage(&m_poster);
  AddPage(&m_nup);
}

void MultiPagePropSheet::SetManager(PPDevModeManager* manager, CMultiPageDlg* dialog) {
  for (MultiPagePropPage* page : Pages()) page->SetManager(manager, dialog);
}

void MultiPagePropSheet::ShowPage(int index) {
  if (!m_hWnd || index < 0 || index >= GetPageCount() || index == GetActiveIndex()) return;
  CRect client;
  GetClientRect(&client);
  SetActivePage(index);
  if (CPropertyPage* page = GetActivePage()) {
    page->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
    page->Invalidate();
  }
}

void MultiPagePropSheet::UnhighlightPages() {
  const int index = m_hWnd ? GetActiveIndex() : -1;
  if (index == 0 || index == 1) Pages()[static_cast<std::size_t>(index)]->UnhighlightInsets();
}

void MultiPagePropSheet::SavePage(PPDevModeManager* manager, int mode) {
  if (mode == 0 || mode == 1) Pages()[static_cast<std::size_t>(mode)]->Save(manager);
}

BOOL MultiPagePropSheet::PreTranslateMessage(MSG* message) {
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
