/*
 * Passes the dialog's calls on to its two pages, addressed by index.
 */
#include "ui/prefs/dialogs/MultiPagePropSheet.h"

MultiPagePropSheet::MultiPagePropSheet() {
  // Pages are added in the order of Pages(), since the active index is used to look them up there.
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
  // Without a window no page is active, and -1 matches neither page.
  const int index = m_hWnd ? GetActiveIndex() : -1;
  if (index == 0 || index == 1) Pages()[static_cast<std::size_t>(index)]->UnhighlightInsets();
}

void MultiPagePropSheet::SavePage(PPDevModeManager* manager, int mode) {
  if (mode == 0 || mode == 1) Pages()[static_cast<std::size_t>(mode)]->Save(manager);
}
