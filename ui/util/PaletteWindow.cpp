#include "ui/util/PaletteWindow.h"

namespace ui::util {

bool realizeInWindow(CWnd* window, CPalette256& palette) {
  if (!window || !window->m_hWnd || !palette.GetPalette()->m_hObject) return false;
  CClientDC dc(window);
  CPalette* previous = dc.SelectPalette(palette.GetPalette(), FALSE);
  const UINT changed = dc.RealizePalette();
  dc.SelectPalette(previous, TRUE);
  if (changed) window->Invalidate(TRUE);
  return changed != 0;
}

void usePalette(CDC* dc, CPalette256& palette) {
  if (!(dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) || !palette.GetPalette()->m_hObject) return;
  dc->SelectPalette(palette.GetPalette(), FALSE);
  dc->RealizePalette();
}

}  // namespace ui::util
