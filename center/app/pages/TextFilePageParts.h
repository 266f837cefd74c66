// What the edit text, scan file and scan to document manager pages share:
// the page base's controls and back tip on their templates, the question
// to the main window, and the whole page of the locale's paper.
#pragma once

#include "center/util/AIOLocale.h"
#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"

namespace center::pages::text_file {

inline constexpr int kBackButton = 1010, kActionButton = 1011, kHeaderBitmap = 1104, kSecondBitmap = 2087;
inline constexpr UINT kBackTip = 1172;
inline constexpr COLORREF kTransparent = 0x00FF00;

// The program's main window's answer; 0 without one.
inline LRESULT askMainWindow(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? main->SendMessage(message, wParam, lParam) : 0;
}

// Letter where the locale measures in inches, else A4.
inline AIO_SCAN_AREA wholePage() {
  if (CAIOLocale::GetDefaultUnits() == 1) return AIO_SCAN_AREA{0, 0, 8.5f, 11.0f, 0};
  return AIO_SCAN_AREA{0, 0, 8.2677f, 11.6929f, 0};
}

}  // namespace center::pages::text_file
