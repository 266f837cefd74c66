#include "monitorui/dialogs/ConfigurePortDlg.h"

#include "export/Common/FunctionTrace.h"
#include "monitor/binding/QmxClient.h"
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/core/UtilPmUi.h"
#include "monitorui/dialogs/UiShared.h"
#include "monitorui/dialogs/resource.h"
#include "platform/shell/shell.h"

#include <cstring>

namespace pmui {

namespace {

FunctionTrace handlerTrace(const char* name) {
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  return FunctionTrace(logger, &portMonitorUiChannel, std::string("ConfigurePortDlg::") + name, 2,
                       isLogEnabled(portMonitorUiChannel, 2));
}

std::string narrow(const std::u16string& wide) {
  std::string out;
  for (char16_t c : wide) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  return out;
}

std::string hexUpper(const BYTE* bytes, std::size_t count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 0xF]);
  }
  return out;
}

// A text of the printer, or "Not Available" when it cannot be read or is
// empty.
std::string readOrNotAvailable(QmxClient* client, DWORD handle, const char* key) {
  char buffer[80] = {};
  DWORD needed = 0;
  if (client && client->getStringPrinter(handle, key, buffer, sizeof buffer, &needed) == ERROR_SUCCESS) {
    buffer[sizeof buffer - 1] = '\0';
    if (buffer[0]) return buffer;
  }
  return loadString(IDS_NOT_AVAILABLE).str();
}

}  // namespace

BEGIN_MESSAGE_MAP(ConfigurePortDlg, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_REFRESHPROP, OnBnClickedButtonRefreshprop)
  ON_BN_CLICKED(IDC_BUTTON_PRINTSERVERPROP, OnBnClickedButtonPrintserverprop)
  ON_BN_CLICKED(IDC_CHECK_ENABLETEOJ, OnBnClickedCheckEnableteoj)
  ON_BN_CLICKED(IDC_CHECK_TIMEOUT, OnBnClickedCheckTimeout)
  ON_WM_PAINT()
  ON_MESSAGE(WM_DISPLAY_PRINTER_PROPERTIES, DisplayPrinterProperties)
  ON_MESSAGE(WM_RETRIEVE_COMM_STATUS, RetrieveCommStatus)
  ON_MESSAGE(WM_UPDATE_STATUS, UpdateStatus)
END_MESSAGE_MAP()

ConfigurePortDlg::ConfigurePortDlg(CWnd* parent) : CDialog(uiState().configurePortTemplateId, parent) {}

ConfigurePortDlg::~ConfigurePortDlg() {
  // The window is gone: a worker still sending to it fails at once, and
  // the thread's destructor waits for it.
  statusThread_.reset();
}

void ConfigurePortDlg::SetPortname(const std::u16string& portName) { portName_ = portName; }

bool ConfigurePortDlg::hasTeojControls() const { return uiState().configurePortTemplateId == kConfigurePortTemplate; }

void ConfigurePortDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST_PROPERTIES, propertyList_);
  DDX_Control(pDX, IDC_BUTTON_PRINTSERVERPROP, printServerProperties_);
  DDX_Control(pDX, IDC_BUTTON_REFRESHPROP, refresh_);
  DDX_Control(pDX, IDCANCEL, cancel_);
  if (!hasTeojControls()) return;
  DDX_Control(pDX, IDOK, ok_);
  DDX_Control(pDX, IDC_CHECK_ENABLETEOJ, keepJobs_);
  DDX_Control(pDX, IDC_CHECK_TIMEOUT, timeoutCheck_);
  DDX_Control(pDX, IDC_EDIT_TIMEOUT, timeoutField_);
  DDX_Control(pDX, IDC_SPIN_TIMEOUT, timeoutSpinner_);
  DDX_Text(pDX, IDC_EDIT_TIMEOUT, timeoutText_);
  DDV_MaxChars(pDX, timeoutText_, 4);
}

BOOL ConfigurePortDlg::OnInitDialog() {
  FunctionTrace scope = handlerTrace("OnInitDialog");
  CDialog::OnInitDialog();
  firstPaintPending_ = true;
  SetWindowText((narrow(portName_) + " " + loadString(IDS_PROPERTIES).str()).c_str());
  propertyList_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  propertyList_.InsertColumn(0, loadString(IDS_PROPERTY));
  propertyList_.InsertColumn(1, loadString(IDS_VALUE));
  autosizeColumn(propertyList_, 0, false);
  autosizeColumn(propertyList_, 1, false);
  if (hasTeojControls()) {
    timeoutSpinner_.SetRange32(1, 9999);
    timeoutField_.LimitText(4);
  }
  PostMessage(WM_DISPLAY_PRINTER_PROPERTIES);
  printServerProperties_.EnableWindow(FALSE);
  refresh_.EnableWindow(FALSE);
  return TRUE;
}

void ConfigurePortDlg::OnPaint() {
  CPaintDC dc(this);
  if (firstPaintPending_) {
    firstPaintPending_ = false;
    PostMessage(WM_RETRIEVE_COMM_STATUS);
  }
}

void ConfigurePortDlg::enableTimeoutField(bool on) {
  timeoutField_.EnableWindow(on);
  timeoutSpinner_.EnableWindow(on);
}

LRESULT ConfigurePortDlg::DisplayPrinterProperties(WPARAM, LPARAM) {
  FunctionTrace scope = handlerTrace("DisplayPrinterProperties");
  QmxClient* client = sharedQmxClient();
  const std::string port = narrow(portName_);
  DWORD status = client ? client->enumSpecificPrinter(port.c_str(), &deviceHandle_) : ERROR_MOD_NOT_FOUND;
  if (status != ERROR_SUCCESS) {
    scope.setResult(static_cast<int>(status));
    return status;
  }
  // A printer of the network transport registered here is shown (and its
  // web page opened) by its IPv4 address, not by its MAC text.
  DWORD addressStatus = 0;
  if (!printerAddress(*client, deviceHandle_, 80, address_, addressStatus) || address_.empty())
    address_ = loadString(IDS_NOT_AVAILABLE).str();
  BYTE mac[6] = {};
  DWORD length = 0;
  const std::string macText = client->getByteArrayPrinter(deviceHandle_, kMacAddressKey, mac, 6, &length) == ERROR_SUCCESS
                                  ? hexUpper(mac, 6)
                                  : loadString(IDS_NOT_AVAILABLE).str();
  const struct {
    UINT name;
    std::string value;
  } rows[] = {
      {IDS_PORT_NAME, port.empty() ? loadString(IDS_NOT_AVAILABLE).str() : port},
      {IDS_IP_ADDRESS_HOSTNAME, address_},
      {IDS_PRINT_SERVER_MODEL, readOrNotAvailable(client, deviceHandle_, kAdapterModelKey)},
      {IDS_PRINT_SERVER_PORT, readOrNotAvailable(client, deviceHandle_, kTransportKey)},
      {IDS_MAC_ADDRESS, macText},
      {IDS_COMMUNICATION_STATUS, loadString(IDS_RETRIEVING_STATUS).str()},
  };
  for (const auto& row : rows) {
    const int at = propertyList_.InsertItem(propertyList_.GetItemCount(), loadString(row.name));
    propertyList_.SetItemText(at, 1, row.value.c_str());
  }
  autosizeColumn(propertyList_, 0, true);
  autosizeColumn(propertyList_, 1, true);
  printServerProperties_.EnableWindow(TRUE);
  printServerProperties_.SetFocus();

  if (!hasTeojControls()) return ERROR_SUCCESS;
  LONG teoj = 0;
  const DWORD read = client->getLongPrinter(deviceHandle_, kTrueEndOfJobKey, &teoj);
  if (read != ERROR_SUCCESS) {
    uiLog(8, " getLongPrinter() returns error for KEY_TEOJ. rc = " + std::to_string(read));
    teoj = 0;
  }
  timeoutField_.SetWindowText("");
  DWORD minutes = 0;
  if (readIpSetting("TeojTimeout", minutes)) timeoutMinutes_ = minutes;
  if (teoj != 0) {
    keepJobs_.SetCheck(BST_CHECKED);
    teojOn_ = true;
    timeoutCheck_.EnableWindow(TRUE);
    if (timeoutMinutes_ != kInfiniteTeojTimeout) {
      timeoutCheck_.SetCheck(BST_CHECKED);
      timeoutOn_ = true;
      enableTimeoutField(true);
      timeoutField_.SetWindowText(std::to_string(timeoutMinutes_).c_str());
    }
  } else {
    keepJobs_.SetCheck(BST_UNCHECKED);
    teojOn_ = false;
    timeoutOn_ = false;
  }
  return ERROR_SUCCESS;
}

void ConfigurePortDlg::enableSystemClose(bool on) {
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE))
    ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

LRESULT ConfigurePortDlg::RetrieveCommStatus(WPARAM, LPARAM) {
  FunctionTrace scope = handlerTrace("RetrieveCommStatus");
  const int row = findRow(propertyList_, loadString(IDS_COMMUNICATION_STATUS));
  if (row < 0 || propertyList_.GetItemText(row, 1).str() != loadString(IDS_RETRIEVING_STATUS).str()) return 0;
  // One worker at a time: the last one has delivered its status (the
  // controls that start another were disabled until then).
  statusThread_.reset();
  refresh_.EnableWindow(FALSE);
  if (ok_.GetSafeHwnd()) ok_.EnableWindow(FALSE);
  cancel_.EnableWindow(FALSE);
  enableSystemClose(false);
  statusRow_ = row;
  workerRunning_ = true;
  statusRunnable_ = std::make_unique<DialogRunnable<ConfigurePortDlg>>(this, &ConfigurePortDlg::RetrieveStatusThreadFunc);
  statusThread_ = std::make_unique<Thread>(statusRunnable_.get());
  statusThread_->start();
  return 0;
}

DWORD ConfigurePortDlg::RetrieveStatusThreadFunc() {
  FunctionTrace scope = handlerTrace("RetrieveStatusThreadFunc");
  QmxClient* client = sharedQmxClient();
  DWORD status = client ? client->openPrinter(deviceHandle_) : ERROR_MOD_NOT_FOUND;
  if (client) client->closePrinter(deviceHandle_);
  const CString text = loadString(status != ERROR_SUCCESS ? IDS_INACTIVE : IDS_ACTIVE);
  char* copy = new char[text.GetLength() + 1];
  std::memcpy(copy, text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
  // The handler releases the text; when the window is gone nobody did.
  if (!::SendMessageTimeoutA(m_hWnd, WM_UPDATE_STATUS, reinterpret_cast<WPARAM>(copy), statusRow_, SMTO_NORMAL,
                             60000, nullptr))
    delete[] copy;
  return 0;
}

LRESULT ConfigurePortDlg::UpdateStatus(WPARAM text, LPARAM row) {
  char* owned = reinterpret_cast<char*>(text);
  propertyList_.SetItemText(static_cast<int>(row), 1, owned);
  delete[] owned;
  refresh_.EnableWindow(TRUE);
  if (ok_.GetSafeHwnd()) ok_.EnableWindow(TRUE);
  cancel_.EnableWindow(TRUE);
  enableSystemClose(true);
  workerRunning_ = false;
  return 0;
}

void ConfigurePortDlg::OnBnClickedButtonRefreshprop() {
  FunctionTrace scope = handlerTrace("OnBnClickedButtonRefreshprop");
  propertyList_.DeleteAllItems();
  refresh_.EnableWindow(FALSE);
  SendMessage(WM_DISPLAY_PRINTER_PROPERTIES);
  SendMessage(WM_RETRIEVE_COMM_STATUS);
}

void ConfigurePortDlg::OnBnClickedButtonPrintserverprop() {
  FunctionTrace scope = handlerTrace("OnBnClickedButtonPrintserverprop");
  // Only a host reaches "http://": an address text that is no IPv4
  // address or host name opens nothing.
  const std::string url = UtilPmUi::webPageUrl(address_);
  if (url.empty()) {
    uiLog(1, "Not a web address: " + address_);
    return;
  }
  ::ShellExecuteA(nullptr, "open", "iexplore.exe", url.c_str(), nullptr, SW_SHOWNORMAL);
}

void ConfigurePortDlg::OnBnClickedCheckEnableteoj() {
  FunctionTrace scope = handlerTrace("OnBnClickedCheckEnableteoj");
  if (teojOn_) {
    timeoutCheck_.EnableWindow(FALSE);
    enableTimeoutField(false);
    teojOn_ = false;
    return;
  }
  timeoutCheck_.EnableWindow(TRUE);
  if (timeoutMinutes_ != kInfiniteTeojTimeout) {
    timeoutCheck_.SetCheck(BST_CHECKED);
    timeoutOn_ = true;
    enableTimeoutField(true);
    timeoutField_.SetWindowText(std::to_string(timeoutMinutes_).c_str());
  } else {
    timeoutField_.SetWindowText("");
  }
  enableTimeoutField(timeoutCheck_.GetCheck() == BST_CHECKED);
  teojOn_ = true;
}

void ConfigurePortDlg::OnBnClickedCheckTimeout() {
  FunctionTrace scope = handlerTrace("OnBnClickedCheckTimeout");
  timeoutOn_ = !timeoutOn_;
  enableTimeoutField(timeoutOn_);
}

void ConfigurePortDlg::OnOK() {
  FunctionTrace scope = handlerTrace("OnOK");
  if (workerRunning_) return;
  if (!hasTeojControls()) {
    EndDialog(IDOK);
    return;
  }
  UpdateData(TRUE);
  QmxClient* client = sharedQmxClient();
  const DWORD status = client ? client->setLongPrinter(deviceHandle_, kTrueEndOfJobKey, teojOn_ ? 1 : 0)
                              : ERROR_MOD_NOT_FOUND;
  if (status != ERROR_SUCCESS) uiLog(8, " Error in setLongPrinter rc = " + std::to_string(status));
  if (!teojOn_) {
    uiLog(8, " TEOJ CheckBox unchecked.Not setting any value in registry");
    EndDialog(IDOK);
    return;
  }
  DWORD minutes = kInfiniteTeojTimeout;
  if (timeoutOn_) {
    minutes = static_cast<DWORD>(std::strtoul(timeoutText_.GetString(), nullptr, 10));
    if (minutes == 0) {
      messageBox(this, IDS_INVALID_TIMEOUT, IDS_ERROR, MB_OK | MB_ICONERROR);
      focusAndSelectAll(this, IDC_EDIT_TIMEOUT);
      uiLog(8, " Error while valdating TEOJ Timeout Value, TEOJ Timeout = " + std::to_string(minutes));
      return;
    }
  }
  writeIpSetting("TeojTimeout", minutes);
  EndDialog(IDOK);
}

void ConfigurePortDlg::OnCancel() {
  if (workerRunning_) return;
  CDialog::OnCancel();
}

}  // namespace pmui
