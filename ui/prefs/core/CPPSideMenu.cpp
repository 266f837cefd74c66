#include "ui/prefs/core/CPPSideMenu.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/util/CMenuButton.h"

#include <string>

namespace {

constexpr UINT kItemIds[CPPSideMenu::kItems] = {IDC_SIDE_INK, IDC_SIDE_ORDER, IDC_SIDE_TOOLBOX};
constexpr UINT kItemTexts[CPPSideMenu::kItems] = {IDS_SIDE_INK, IDS_SIDE_ORDER, IDS_SIDE_TOOLBOX};
// A port that reaches no device: the status program has nothing to show.
constexpr LONG kPortWithoutDevice = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CPPSideMenu, CDialog)
ON_CONTROL_RANGE(STN_CLICKED, IDC_SIDE_INK, IDC_SIDE_TOOLBOX, OnItem)
ON_WM_ACTIVATE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

void CPPSideMenu::SetOwner(PPDevModeManager* manager, CMenuButton* button) {
  m_pManager = manager;
  m_pButton = button;
  m_navigator.Reset();
}

BOOL CPPSideMenu::OnInitDialog() {
  CDialog::OnInitDialog();
  m_letters = SideMenuAccelerators();
  m_letterCommands.clear();
  const bool device = !m_pManager || m_pManager->GetPortType() != kPortWithoutDevice;
  for (int i = 0; i < kItems; ++i) {
    m_items[i].SubclassDlgItem(kItemIds[i], this);
    CString text;
    text.LoadString(kItemTexts[i]);
    m_items[i].SetWindowText(text);
    m_items[i].EnableWindow(device);
    if (m_letters.Add(static_cast<LPCSTR>(text))) m_letterCommands.push_back(kItemIds[i]);
  }
  CString close;
  close.LoadString(IDS_SIDE_CLOSE);
  SetDlgItemText(IDCANCEL, close);
  if (m_letters.Add(static_cast<LPCSTR>(close))) m_letterCommands.push_back(IDCANCEL);
  CString empty;
  empty.LoadString(IDS_EMPTY_SLOT);
  m_navigator.Init(empty);
  for (int i = 0; i < kItems; ++i) m_navigator.ConnectMenuItem(&m_items[i], m_hWnd, i);
  m_bHiding = false;
  return TRUE;
}

// The menu appears whole under its button, placed by the main dialog; its
// first item waits for the keyboard.
void CPPSideMenu::SlideDown() {
  ShowWindow(SW_SHOW);
  SetActiveWindow();
  m_navigator.Recall();
}

void CPPSideMenu::SlideUp() {
  if (m_bHiding || !m_hWnd) return;
  m_bHiding = true;
  for (Cstatbk& item : m_items) item.Unhighlight();
  ShowWindow(SW_HIDE);
  RaiseButton();
  m_bHiding = false;
}

void CPPSideMenu::RaiseButton() {
  if (m_pButton) m_pButton->RaiseButton(TRUE);
}

void CPPSideMenu::OnActivate(UINT state, CWnd*, BOOL) {
  Default();
  if (state == WA_INACTIVE) SlideUp();
}

HBRUSH CPPSideMenu::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (kind == CTLCOLOR_DLG) return static_cast<HBRUSH>(m_face);
  if (kind == CTLCOLOR_STATIC) {
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(m_face);
  }
  return CDialog::OnCtlColor(dc, window, kind);
}

BOOL CPPSideMenu::PreTranslateMessage(MSG* message) {
  const bool hover = message->message == WM_COMMAND && message->wParam == Cstatbk::kHoverNotice;
  if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) {
    SlideUp();
    return TRUE;
  }
  if (message->message != WM_KEYDOWN && !hover) return CDialog::PreTranslateMessage(message);
  const CNavigator::NAV result = m_navigator.Navigate(message);
  switch (result.code) {
    case CNavigator::Activate:
      if (result.index >= 0 && result.index < kItems && m_items[result.index].IsWindowEnabled())
        OnItem(kItemIds[result.index]);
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

bool CPPSideMenu::OnMenuKey(UINT key) {
  const int position = m_letters.PositionOf(key);
  if (position < 0) return false;
  const UINT command = m_letterCommands[static_cast<std::size_t>(position)];
  if (command == IDCANCEL) SlideUp();
  else if (CWnd* item = GetDlgItem(static_cast<int>(command)); item && item->IsWindowEnabled()) OnItem(command);
  return true;
}

// The window goes before the program starts; the next opening makes it
// again.
void CPPSideMenu::OnItem(UINT id) {
  m_bHiding = true;
  DestroyWindow();
  m_bHiding = false;
  RaiseButton();
  if (!m_pManager) return;
  const bool orderButtons =
      PrefsLibrary::Instance().Product().CompareSetting("IDO_ORDER_INKCART_BUTTONS_OPTION", 1) != FALSE;
  const std::string folder = static_cast<LPCSTR>(m_pManager->GetProgramDirectory());
  const std::string printer = static_cast<LPCSTR>(m_pManager->GetPrinterName());
  LaunchProgram(StatusProgramPath(folder), StatusProgramArguments(printer, StatusProgramPage(id, orderButtons)));
}
