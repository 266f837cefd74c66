/*
 * Reads and sets a combo box's text through its list and edit field, and handles Tab, Up and Down
 * before the box sees them.
 */
#include "center/controls/LocalComboBox.h"

#include "center/controls/FormatBar.h"

int CLocalComboBox::m_nFontHeight = 0;

void CLocalComboBox::GetTheText(CString& text) const {
  // The edit field shows the selected item's text or what was typed.
  GetWindowText(text);
  const int selected = GetCurSel();
  if (text.IsEmpty() && selected != CB_ERR) GetLBText(selected, text);
}

void CLocalComboBox::SetTheText(LPCSTR text, int exact) {
  int index = exact ? FindStringExact(-1, text) : FindString(-1, text);
  // SetCurSel(CB_ERR) clears the selection and the edit field, so an unmatched text has to be
  // written after it.
  SetCurSel(index);
  if (index == CB_ERR) SetWindowText(text);
}

BOOL CLocalComboBox::LimitText(int limit) {
  m_nLimitText = limit;
  return CComboBox::LimitText(limit);
}

BOOL CLocalComboBox::HasFocus() const {
  // The focus may sit in the box's edit child rather than in the box itself.
  HWND focus = ::GetFocus();
  return focus == m_hWnd || ::IsChild(m_hWnd, focus);
}

void CLocalComboBox::takeStockFont() { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(CFormatBar::m_nDefFont)), 0); }

BOOL CLocalComboBox::PreTranslateMessage(MSG* message) {
  if (message->message != WM_KEYDOWN) return CComboBox::PreTranslateMessage(message);
  if (message->wParam == VK_TAB) {
    // The boxes sit on the bar, outside the dialog's tab order.
    if (HWND dialog = ::GetAncestor(m_hWnd, GA_ROOT)) {
      const BOOL back = ::GetKeyState(VK_SHIFT) < 0;
      // A null start makes the search begin at the dialog's end: Tab reaches its first tab stop,
      // Shift+Tab its last.
      if (HWND next = ::GetNextDlgTabItem(dialog, nullptr, back)) ::SetFocus(next);
    }
    return TRUE;
  }
  // With Alt or Ctrl held, or the list already open, the arrows keep their usual effect.
  if ((message->wParam == VK_UP || message->wParam == VK_DOWN) && ::GetKeyState(VK_MENU) >= 0 &&
      ::GetKeyState(VK_CONTROL) >= 0 && !GetDroppedState()) {
    ShowDropDown();
    return TRUE;
  }
  return CComboBox::PreTranslateMessage(message);
}
