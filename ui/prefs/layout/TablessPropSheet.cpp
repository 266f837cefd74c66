#include "ui/prefs/layout/TablessPropSheet.h"

BOOL TablessPropSheet::PreTranslateMessage(MSG* message) {
  const WPARAM key = message->wParam;
  // Taken here: the dialog keys would turn the pages of the sheet around
  // the focus.
  if (message->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 &&
      (key == VK_TAB || key == VK_PRIOR || key == VK_NEXT))
    return TRUE;
  if (message->message == WM_SYSKEYDOWN) return FALSE;
  return CPropertySheet::PreTranslateMessage(message);
}
