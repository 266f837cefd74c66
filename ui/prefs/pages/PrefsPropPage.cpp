#include "ui/prefs/pages/PrefsPropPage.h"

void PrefsPropPage::InvalidateSummary(std::size_t index) {
  if (index >= m_rects.size()) return;
  // The page lives in the container, which lives in the main dialog.
  CWnd* container = GetParent();
  CWnd* dialog = container ? container->GetParent() : nullptr;
  if (dialog && dialog->m_hWnd) dialog->InvalidateRect(&m_rects[index], TRUE);
}
