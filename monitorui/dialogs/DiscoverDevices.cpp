#include "monitorui/dialogs/DiscoverDevices.h"

#include "export/Common/FunctionTrace.h"
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/core/UtilPmUi.h"
#include "monitorui/dialogs/UiShared.h"
#include "monitorui/dialogs/resource.h"

namespace pmui {

namespace {

FunctionTrace handlerTrace(const char* name) {
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  return FunctionTrace(logger, &portMonitorUiChannel, std::string("DiscoverDevices::") + name, 2,
                       isLogEnabled(portMonitorUiChannel, 2));
}

std::string dotted(DWORD address) {
  return std::to_string((address >> 24) & 0xFF) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace

BEGIN_MESSAGE_MAP(DiscoverDevices, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_ADD, OnBnClickedButtonAdd)
  ON_BN_CLICKED(IDC_BUTTON_REMOVE, OnBnClickedButtonRemove)
  ON_BN_CLICKED(IDC_BUTTON_HELP, OnBnClickedButtonHelp)
  ON_BN_CLICKED(IDC_RADIO_HOSTNAME_IP, OnBnClickedRadioHostnameIp)
  ON_BN_CLICKED(IDC_RADIO_SUBNET, OnBnClickedRadioSubnet)
  ON_NOTIFY(NM_CLICK, IDC_LIST_DISCOVERLIST, OnNMClickListDiscoverlist)
  ON_NOTIFY(LVN_KEYDOWN, IDC_LIST_DISCOVERLIST, OnLvnKeydownListDiscoverlist)
  ON_MESSAGE(WM_ITEM_SELECTED, EnableControlsAfterItemSelectedInListCtrl)
END_MESSAGE_MAP()

DiscoverDevices::DiscoverDevices(CWnd* parent) : CDialog(IDD_DISCOVER_DEVICES, parent) {}

BOOL DiscoverDevices::OnInitDialog() {
  FunctionTrace scope = handlerTrace("OnInitDialog");
  CDialog::OnInitDialog();
  list_.SubclassDlgItem(IDC_LIST_DISCOVERLIST, this);
  CheckRadioButton(IDC_RADIO_HOSTNAME_IP, IDC_RADIO_SUBNET, IDC_RADIO_HOSTNAME_IP);
  OnBnClickedRadioHostnameIp();
  SetWindowText(loadString(IDS_DISCOVER_DEVICES));
  list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  list_.InsertColumn(0, loadString(IDS_ADDRESS_HOSTNAME));
  list_.InsertColumn(1, loadString(IDS_SUBNET_MASK));
  autosizeColumn(list_, 0, false);
  autosizeColumn(list_, 1, false);
  ::SendDlgItemMessageA(m_hWnd, IDC_EDIT_HOST, EM_LIMITTEXT, 80, 0);
  const bool rows = list_.GetItemCount() > 0;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BUTTON_REMOVE), rows);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), rows);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BUTTON_ADD), TRUE);
  HWND subnet = ::GetDlgItem(m_hWnd, IDC_IP_SUBNET);
  ::SendMessageA(subnet, IPM_SETRANGE, 0, MAKEIPRANGE(1, 255));
  for (WPARAM field = 1; field < 4; ++field) ::SendMessageA(subnet, IPM_SETRANGE, field, MAKEIPRANGE(0, 255));
  HWND mask = ::GetDlgItem(m_hWnd, IDC_IP_MASK);
  for (WPARAM field = 0; field < 4; ++field) ::SendMessageA(mask, IPM_SETRANGE, field, MAKEIPRANGE(0, 255));
  ::SendMessageA(mask, IPM_SETADDRESS, 0, MAKEIPADDRESS(255, 255, 255, 0));
  return TRUE;
}

void DiscoverDevices::OnBnClickedRadioHostnameIp() {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_IP_SUBNET), FALSE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_IP_MASK), FALSE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EDIT_HOST), TRUE);
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_EDIT_HOST));
}

void DiscoverDevices::OnBnClickedRadioSubnet() {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EDIT_HOST), FALSE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_IP_SUBNET), TRUE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_IP_MASK), TRUE);
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_IP_SUBNET));
}

void DiscoverDevices::OnBnClickedButtonAdd() {
  FunctionTrace scope = handlerTrace("OnBnClickedButtonAdd");
  const bool single = IsDlgButtonChecked(IDC_RADIO_HOSTNAME_IP) == BST_CHECKED;
  std::string key;
  std::string value;
  if (single) {
    CString host;
    GetDlgItemText(IDC_EDIT_HOST, host);
    if (!UtilPmUi::IsValidInput(host.str())) {
      messageBox(this, IDS_INVALID_HOST, IDS_ERROR, MB_OK);
      focusAndSelectAll(this, IDC_EDIT_HOST);
      return;
    }
    key = host.str();
  } else {
    DWORD subnet = 0;
    DWORD mask = 0;
    ::SendDlgItemMessageA(m_hWnd, IDC_IP_SUBNET, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&subnet));
    ::SendDlgItemMessageA(m_hWnd, IDC_IP_MASK, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&mask));
    if (((subnet >> 24) & 0xFF) == 0 || ((mask >> 16) & 0xFFFF) != 0xFFFF) {
      messageBox(this, IDS_INVALID_SUBNET, IDS_ERROR, MB_OK);
      ::SetFocus(::GetDlgItem(m_hWnd, IDC_IP_MASK));
      return;
    }
    key = dotted(subnet);
    value = dotted(mask);
  }
  if (targets_.count(key)) {
    messageBox(this, IDS_ITEM_ALREADY_ADDED, IDS_ERROR, MB_OK);
    if (single)
      focusAndSelectAll(this, IDC_EDIT_HOST);
    else
      ::SetFocus(::GetDlgItem(m_hWnd, IDC_IP_MASK));
    return;
  }
  targets_.emplace(key, value);
  const int row = list_.InsertItem(list_.GetItemCount(), key.c_str());
  list_.SetItemText(row, 1, value.c_str());
  autosizeColumn(list_, 0, true);
  autosizeColumn(list_, 1, true);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
  focusRow(list_, 0);
}

void DiscoverDevices::OnBnClickedButtonRemove() {
  FunctionTrace scope = handlerTrace("OnBnClickedButtonRemove");
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list_.GetNextItem(-1, LVNI_SELECTED)) {
    targets_.erase(list_.GetItemText(row, 0).str());
    list_.DeleteItem(row);
  }
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BUTTON_REMOVE), FALSE);
  if (list_.GetItemCount() > 0) {
    list_.SetFocus();
  } else {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_BUTTON_ADD));
  }
}

void DiscoverDevices::OnNMClickListDiscoverlist(NMHDR*, LRESULT* result) {
  *result = 0;
  EnableControlsAfterItemSelectedInListCtrl(0, 0);
}

void DiscoverDevices::OnLvnKeydownListDiscoverlist(NMHDR*, LRESULT* result) {
  *result = 0;
  PostMessage(WM_ITEM_SELECTED);
}

LRESULT DiscoverDevices::EnableControlsAfterItemSelectedInListCtrl(WPARAM, LPARAM) {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BUTTON_REMOVE), list_.GetSelectedCount() > 0);
  return 0;
}

void DiscoverDevices::OnBnClickedButtonHelp() { UtilPmUi::LaunchHelpWebPage("#discover_hlp"); }

}  // namespace pmui
