#include "ui/prefs/core/CDropDownMenu.h"

#include "ui/util/CMenuButton.h"

BEGIN_MESSAGE_MAP(CDropDownMenu, CDialog)
ON_WM_ACTIVATE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

void CDropDownMenu::SetButton(CMenuButton* button) {
  m_pButton = button;
  m_navigator.Reset();
}

// The menu appears whole under its button: it is placed by the main
// dialog, and its first item waits for the keyboard.
void CDropDownMenu::ShowAnimated() {
  m_bHiding = false;
  ShowWindow(SW_SHOW);
  SetActiveWindow();
  m_navigator.Recall();
}

void CDropDownMenu::HideAnimated() {
  if (m_bHiding || !m_hWnd) return;
  m_bHiding = true;
  int count = 0;
  Cstatbk* items = Items(count);
  for (int i = 0; i < count; ++i) items[i].Unhighlight();
  ShowWindow(SW_HIDE);
  RaiseButton();
  m_bHiding = false;
}

void CDropDownMenu::RaiseButton() {
  if (m_pButton) m_pButton->RaiseButton(TRUE);
}

void CDropDownMenu::CloseForCommand() {
  m_bHiding = true;
  DestroyWindow();
  m_bHiding = false;
  RaiseButton();
}

void CDropDownMenu::ClearLetters() {
  m_letters = SideMenuAccelerators();
  m_letterCommands.clear();
}

void CDropDownMenu::AddLetter(const CString& text, UINT command) {
  if (m_letters.Add(static_cast<LPCSTR>(text))) m_letterCommands.push_back(command);
}

UINT CDropDownMenu::CommandOfLetter(UINT key) const {
  const int position = m_letters.PositionOf(key);
  return position < 0 ? 0 : m_letterCommands[static_cast<std::size_t>(position)];
}

void CDropDownMenu::OnActivate(UINT state, CWnd*, BOOL) {
  Default();
  if (state == WA_INACTIVE) HideAnimated();
}

HBRUSH CDropDownMenu::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (kind == CTLCOLOR_DLG) return static_cast<HBRUSH>(m_face);
  if (kind == CTLCOLOR_STATIC) {
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(m_face);
  }
  return CDialog::OnCtlColor(dc, window, kind);
}

BOOL CDropDownMenu::PreTranslateMessage(MSG* message) {
  const bool hover = message->message == WM_COMMAND && message->wParam == Cstatbk::kHoverNotice;
  if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) {
    HideAnimated();
    return TRUE;
  }
  // Alt and a letter belong to the main dialog's buttons, open menu or not.
  if (message->message == WM_SYSKEYDOWN) {
    if (CWnd* owner = GetParent(); owner && owner->PreTranslateMessage(message)) return TRUE;
  }
  if (message->message != WM_KEYDOWN && !hover) return CDialog::PreTranslateMessage(message);
  const CNavigator::NAV result = m_navigator.Navigate(message);
  int count = 0;
  Items(count);
  switch (result.code) {
    case CNavigator::Activate:
      if (result.index >= 0 && result.index < count) RunEntry(result.index);
      return TRUE;
    case CNavigator::Letter:
      return OnMenuKey(static_cast<UINT>(message->wParam)) ? TRUE : FALSE;
    case CNavigator::Moved:
    case CNavigator::Hovered:
      return TRUE;
    default:
      return CDialog::PreTranslateMessage(message);
  }
}
