#include "ui/prefs/core/CPPSideMenu.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"

#include <string>

namespace {

constexpr UINT kItemIds[CPPSideMenu::kItems] = {IDC_SIDE_INK, IDC_SIDE_ORDER, IDC_SIDE_TOOLBOX};
constexpr UINT kItemTexts[CPPSideMenu::kItems] = {IDS_SIDE_INK, IDS_SIDE_ORDER, IDS_SIDE_TOOLBOX};
// A port that reaches no device: the status program has nothing to show.
constexpr LONG kPortWithoutDevice = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CPPSideMenu, CDropDownMenu)
ON_CONTROL_RANGE(STN_CLICKED, IDC_SIDE_INK, IDC_SIDE_TOOLBOX, OnItem)
END_MESSAGE_MAP()

void CPPSideMenu::SetOwner(PPDevModeManager* manager, CMenuButton* button) {
  m_pManager = manager;
  SetButton(button);
}

BOOL CPPSideMenu::OnInitDialog() {
  CDialog::OnInitDialog();
  ClearLetters();
  const bool device = !m_pManager || m_pManager->GetPortType() != kPortWithoutDevice;
  for (int i = 0; i < kItems; ++i) {
    m_items[i].SubclassDlgItem(kItemIds[i], this);
    CString text;
    text.LoadString(kItemTexts[i]);
    m_items[i].SetWindowText(text);
    m_items[i].EnableWindow(device);
    AddLetter(text, kItemIds[i]);
  }
  CString close;
  close.LoadString(IDS_SIDE_CLOSE);
  SetDlgItemText(IDCANCEL, close);
  AddLetter(close, IDCANCEL);
  CString empty;
  empty.LoadString(IDS_EMPTY_SLOT);
  m_navigator.Init(empty);
  for (int i = 0; i < kItems; ++i) m_navigator.ConnectMenuItem(&m_items[i], m_hWnd, i);
  return TRUE;
}

void CPPSideMenu::RunEntry(int index) {
  if (m_items[index].IsWindowEnabled()) OnItem(kItemIds[index]);
}

bool CPPSideMenu::OnMenuKey(UINT key) {
  const UINT command = CommandOfLetter(key);
  if (command == 0) return false;
  if (command == IDCANCEL) HideAnimated();
  else if (CWnd* item = GetDlgItem(static_cast<int>(command)); item && item->IsWindowEnabled()) OnItem(command);
  return true;
}

void CPPSideMenu::OnItem(UINT id) {
  CloseForCommand();
  if (!m_pManager) return;
  const bool orderButtons =
      PrefsLibrary::Instance().Product().CompareSetting("IDO_ORDER_INKCART_BUTTONS_OPTION", 1) != FALSE;
  const std::string folder = static_cast<LPCSTR>(m_pManager->GetProgramDirectory());
  const std::string printer = static_cast<LPCSTR>(m_pManager->GetPrinterName());
  LaunchProgram(StatusProgramPath(folder), StatusProgramArguments(printer, StatusProgramPage(id, orderButtons)));
}
