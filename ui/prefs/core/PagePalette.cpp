/*
 * Holds one palette, made on first need, and realises it when a window's messages call for it.
 * Drawing and system colour messages still go on to the window. The two palette messages can end
 * here with a result.
 */
#include "ui/prefs/core/PagePalette.h"

#include "ui/prefs/core/PrefsResources.h"
#include "ui/util/PaletteWindow.h"

void PagePalette::Create() {
  // An existing palette is kept, so every path may call this first.
  if (!m_palette.GetPalette()->m_hObject) m_palette.CreatePalette256(IDB_TABS_PALETTE);
}

void PagePalette::Use(CDC* dc) {
  Create();
  ui::util::usePalette(dc, m_palette);
}

bool PagePalette::OnMessage(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_DRAWITEM: {
      // The control draws itself afterwards, in the colours realised here.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item && item->hDC) Use(CDC::FromHandle(item->hDC));
      return false;
    }
    case WM_SYSCOLORCHANGE: {
      Create();
      CClientDC dc(window);
      ui::util::usePalette(&dc, m_palette);
      return false;
    }
    case WM_PALETTECHANGED: {
      // A change this window or one of its own made needs no answer.
      HWND changer = reinterpret_cast<HWND>(wParam);
      // Realising a palette sends this message again, so answering the window's own change could
      // repeat without end.
      if (changer == window->m_hWnd || ::IsChild(window->m_hWnd, changer)) return false;
      Create();
      ui::util::realizeInWindow(window, m_palette);
      *result = 0;
      return true;
    }
    case WM_QUERYNEWPALETTE:
      Create();
      ui::util::realizeInWindow(window, m_palette);
      window->Invalidate(TRUE);
      *result = TRUE;
      return true;
    default:
      return false;
  }
}
