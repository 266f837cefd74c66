/*
 * Finds where controls lie in a dialog's client area and lights the panel whose control contains
 * the pointer.
 */
#include "ui/prefs/core/DialogPanels.h"

CRect DialogItemRect(const CWnd& dialog, UINT id) {
  CRect rect;
  if (CWnd* item = dialog.GetDlgItem(static_cast<int>(id))) {
    item->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
  }
  return rect;
}

void HighlightPanelUnder(const CWnd& dialog, std::span<InsetWind> panels, std::span<const UINT> ids, CPoint point) {
  // The shorter span ends the loop, so a surplus panel or id is ignored.
  for (std::size_t i = 0; i < panels.size() && i < ids.size(); ++i) {
    if (!panels[i].m_hWnd) continue;
    const bool over = DialogItemRect(dialog, ids[i]).PtInRect(point) != FALSE;
    if (over && !panels[i].IsHighlighted()) panels[i].Highlight();
    if (!over && panels[i].IsHighlighted()) panels[i].UnHighlight();
  }
}
