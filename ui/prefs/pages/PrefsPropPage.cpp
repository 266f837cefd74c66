/*
 * Gives the preference pages their shared behaviour: the palette sees a window message before the
 * property page does, a label can register its letter for a control, and a page can repaint parts
 * of the main dialog two parents up.
 */
#include "ui/prefs/pages/PrefsPropPage.h"

#include "ui/prefs/core/Mnemonic.h"

BOOL PrefsPropPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (m_palette.OnMessage(this, message, wParam, lParam, result)) return TRUE;
  return CPropertyPage::OnWndMsg(message, wParam, lParam, result);
}

void PrefsPropPage::InvalidateSummary(std::size_t index) {
  if (index >= m_rects.size()) return;
  // The page lives in the container, which lives in the main dialog.
  CWnd* container = GetParent();
  CWnd* dialog = container ? container->GetParent() : nullptr;
  if (dialog && dialog->m_hWnd) dialog->InvalidateRect(&m_rects[index], TRUE);
}

void PrefsPropPage::SetLabel(UINT control, UINT text, CFont* font, bool letter) {
  CString label;
  label.LoadString(text);
  SetDlgItemText(control, label);
  if (CWnd* window = GetDlgItem(control)) window->SetFont(font);
  if (letter)
    if (const char mnemonic = MnemonicOf(label)) m_mnemonics.emplace_back(mnemonic, control);
}

// When two labels share a letter, the one set first wins. The cast through unsigned char keeps a
// letter above 0x7F from being sign-extended and missing its key.
UINT PrefsPropPage::ControlOfLetter(UINT key) const {
  for (const auto& [letter, control] : m_mnemonics)
    if (static_cast<UINT>(static_cast<unsigned char>(letter)) == key) return control;
  return 0;
}
