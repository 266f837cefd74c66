/*
 * Draws window backgrounds through a memory device context and realizes a window's palette again
 * when the system's colours change.
 */
#include "ui/utility/window/SkinPainting.h"

#include "ui/util/CMemDC.h"

void PaintSkin(CWnd& window, CDC* target, CPalette256& palette, const std::function<void(CDC*)>& draw) {
  CRect client;
  window.GetClientRect(&client);
  CMemDC memory(target, client);
  // Only a 256-entry palette device needs the palette, and it must be realized before the first
  // drawing call so that colours map correctly.
  if (target->GetDeviceCaps(SIZEPALETTE) == 256) {
    memory.SelectPalette(palette.GetPalette(), FALSE);
    memory.RealizePalette();
  }
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  draw(&memory);
}

void RealizeSkinPalette(CWnd& window, CPalette256& palette) {
  CDC* dc = window.GetDC();
  dc->SelectPalette(palette.GetPalette(), FALSE);
  dc->RealizePalette();
  window.ReleaseDC(dc);
}

void SkinPaletteChanged(CWnd& window, CPalette256& palette, CWnd* focus) {
  if (focus == &window) return;
  RealizeSkinPalette(window, palette);
  window.Invalidate(TRUE);
}

BOOL SkinQueryNewPalette(CWnd& window, CPalette256& palette) {
  RealizeSkinPalette(window, palette);
  // Pixels already drawn keep their old palette indices, hence the full repaint.
  window.Invalidate(TRUE);
  return TRUE;
}
