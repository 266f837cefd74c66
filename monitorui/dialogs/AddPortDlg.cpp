/*
 * Runs the dialog that adds a port for a printer whose address is typed or picked from a list. OK
 * reads the controls, checks the texts, has the monitor validate the name and discover the device,
 * and may ask for one of the adapter's ports on a property page before it closes the dialog.
 * Removing printers runs on a worker thread: the controls are disabled first, and a message sent
 * back at the end restores them on the dialog's own thread. The list window handle and the
 * undeleted printers lie in state shared through sharedUi().
 */
#include "monitorui/dialogs/AddPortDlg.h"

#include "export/Common/FunctionTrace.h"
#include "monitor/binding/QmxClient.h"
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/core/UtilPmUi.h"
#include "monitorui/dialogs/EditDeviceList.h"
#include "monitorui/dialogs/UiShared.h"
#include "monitorui/dialogs/resource.h"
#include "service/model/settings/PropertyText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pmui {

namespace {

// The deletion worker hands the dialog back to the user through this
// message, so that the list and the buttons change on the dialog's thread.
constexpr UINT WM_DELETION_DONE = WM_USER + 461;

// Logging must not stop a handler: when getInstance throws, the trace is built with a null logger.
// A handler keeps the result in a local so that it lives until the handler returns.
FunctionTrace handlerTrace(const char* name) {
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  return FunctionTrace(logger, &portMonitorUiChannel, std::string("AddPortDlg::") + name, 2,
                       isLogEnabled(portMonitorUiChannel, 2));
}

// The wait cursor for one OK attempt, restored however it ends.
class WaitCursor {
 public:
  WaitCursor() : previous_(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { ::SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  // May be null when no cursor was set before. The wait cursor is a shared system one, so it needs
  // no destroying.
  HCURSOR previous_;
};

// IGNORE_INSERTS is needed because no arguments are passed for placeholders in the system's text.
// When there is no text for the code, or it does not fit the buffer, the user sees for example
// "Error 52".
std::string systemText(DWORD status) {
  char buffer[512] = {};
  if (::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, status, 0, buffer,
                       sizeof buffer, nullptr) == 0)
    return "Error " + std::to_string(status);
  return buffer;
}

}  // namespace

// ------------------------------------------------------------ port choice

BEGIN_MESSAGE_MAP(SelectPortPage, CPropertyPage)
  ON_CBN_SELCHANGE(IDC_COMBO_PORTS, OnSelChange)
  ON_CBN_SELENDOK(IDC_COMBO_PORTS, OnSelChange)
END_MESSAGE_MAP()

SelectPortPage::SelectPortPage() : CPropertyPage(IDD_SELECT_PORT) {}

// Fills two parallel arrays, the name sent to the monitor and the text shown, in the order
// parallel, serial, USB. Counts of {1, 2, 0} give Lpt1, Com1 and Com2. At most 20 entries are
// stored, the same bound the selection handlers use. Must run before the page is shown, as
// OnInitDialog reads the arrays.
void SelectPortPage::Initialize(const BYTE counts[3]) {
  const struct {
    const char* kind;
    CString display;
  } kinds[] = {{"Lpt", loadString(IDS_PARALLEL)}, {"Com", loadString(IDS_SERIAL)}, {"Usb", "Usb"}};
  portCount_ = 0;
  for (int k = 0; k < 3; ++k)
    for (int n = 1; n <= counts[k] && portCount_ < 20; ++n) {
      portNames_[portCount_] = kinds[k].kind + std::to_string(n);
      displayNames_[portCount_] = kinds[k].display.str() + " " + std::to_string(n);
      ++portCount_;
    }
}

BOOL SelectPortPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  portList_.SubclassDlgItem(IDC_COMBO_PORTS, this);
  portList_.ResetContent();
  // Three items whatever the number of ports: the dropdown shows three.
  for (int i = 0; i < 3; ++i) portList_.AddString(displayNames_[i].c_str());
  // SetCurSel sends no selection notification, so selectedPort_ is set by hand to match. List
  // positions serve directly as indexes into portNames_, so the combo box must keep the order of
  // insertion.
  portList_.SetCurSel(0);
  selectedPort_ = portNames_[0];
  return TRUE;
}

// The OK button belongs to the sheet and not to the page, so it is looked up through the sheet's
// window.
BOOL SelectPortPage::OnSetActive() {
  if (CPropertySheet* sheet = GetSheet())
    if (HWND ok = ::GetDlgItem(sheet->GetSafeHwnd(), IDOK)) ::EnableWindow(ok, portList_.GetCurSel() >= 0);
  return CPropertyPage::OnSetActive();
}

void SelectPortPage::OnSelChange() {
  const int index = portList_.GetCurSel();
  if (CPropertySheet* sheet = GetSheet())
    if (HWND ok = ::GetDlgItem(sheet->GetSafeHwnd(), IDOK)) ::EnableWindow(ok, index >= 0);
  // GetCurSel answers -1 without a selection; selectedPort_ then keeps its last value.
  if (index >= 0 && index < 20) selectedPort_ = portNames_[static_cast<std::size_t>(index)];
}

// Takes the choice while the combo box still exists: the dialog asks GetSelectedPort after DoModal
// has returned and the windows are gone.
void SelectPortPage::OnOK() {
  const int index = portList_.GetCurSel();
  if (index >= 0 && index < 20) selectedPort_ = portNames_[static_cast<std::size_t>(index)];
}

// --------------------------------------------------------------- the dialog

BEGIN_MESSAGE_MAP(AddPortDlg, CDialog)
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_RADIO_SINGLE, OnBnClickedRadioSingle)
  ON_BN_CLICKED(IDC_RADIO_LIST, OnBnClickedRadioList)
  ON_BN_CLICKED(IDC_CHECK_ENABLETEOJ, OnBnClickedCheckEnableteoj)
  ON_BN_CLICKED(IDC_CHECK_TIMEOUT, OnBnClickedCheckTimeout)
  ON_BN_CLICKED(IDC_BUTTON_EDITLIST, OnBnClickedButtonEditlist)
  ON_BN_CLICKED(IDC_BUTTON_HELP, OnBnClickedButtonHelp)
  ON_EN_CHANGE(IDC_EDIT_PORTNAME, OnEnChangeEditPortname)
  ON_EN_CHANGE(IDC_EDIT_ADDRESS, OnEnChangeEditAddress)
  ON_NOTIFY(NM_CLICK, IDC_LIST_DEVICELIST, OnNMClickList)
  ON_NOTIFY(LVN_KEYDOWN, IDC_LIST_DEVICELIST, OnLvnKeydownList)
  ON_NOTIFY(LVN_INSERTITEM, IDC_LIST_DEVICELIST, OnLvnInsertitemList)
  ON_MESSAGE(WM_POPULATE_PRINTER_LIST, PopulatePrinterList)
  ON_MESSAGE(WM_REFRESH_PRINTER_LIST, RefreshPrinterList)
  ON_MESSAGE(WM_DELETE_ALL_PRINTERS, DeleteAllItemsInPrinterList)
  ON_MESSAGE(WM_PRINTERS_NOT_DELETED, DisplayOneorMorePrintersCouldNotBeDeleted)
  ON_MESSAGE(WM_ENABLE_ADDPORT_RADIOS, EnableAddPortRadioButtons)
  ON_MESSAGE(WM_ITEM_SELECTED, EnableControlsAfterItemSelectedInListCtrl)
  ON_MESSAGE(WM_DELETION_DONE, OnDeletionDone)
END_MESSAGE_MAP()

AddPortDlg::AddPortDlg(CWnd* parent) : CDialog(uiState().addPortTemplateId, parent) {}

// Row texts travel as heap pointers inside posted messages. Those still queued are handed to
// discardPostedRows before the base class handles the destruction, while m_hWnd still names this
// window.
void AddPortDlg::OnDestroy() {
  discardPostedRows(m_hWnd);
  CDialog::OnDestroy();
}

// The thread holds a bare pointer to deleteRunnable_, so it is released first, whatever the order
// of the members.
AddPortDlg::~AddPortDlg() { deleteThread_.reset(); }

// The end-of-job controls exist in one dialog template only; code that touches them asks here
// first.
bool AddPortDlg::hasTeojControls() const { return uiState().addPortTemplateId == kAddPortTemplate; }

bool AddPortDlg::listMode() const { return IsDlgButtonChecked(IDC_RADIO_LIST) == BST_CHECKED; }

// Starting at -1 includes row 0 in the search; the answer is -1 when nothing is selected.
bool AddPortDlg::hasSelectedRow() const { return deviceList_.GetNextItem(-1, LVNI_SELECTED) >= 0; }

std::string AddPortDlg::controlText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text.str();
}

void AddPortDlg::enableOk(bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), on); }

BOOL AddPortDlg::OnInitDialog() {
  FunctionTrace scope = handlerTrace("OnInitDialog");
  CDialog::OnInitDialog();
  // Ties deviceList_ to the control, which must precede every call on it below.
  deviceList_.SubclassDlgItem(IDC_LIST_DEVICELIST, this);
  SetWindowText(loadString(IDS_ADD_PORT));
  deviceList_.InsertColumn(0, loadString(IDS_IP_ADDRESS_HOSTNAME), LVCFMT_LEFT);
  ::SendDlgItemMessageA(m_hWnd, IDC_EDIT_PORTNAME, EM_LIMITTEXT, 80, 0);
  ::SendDlgItemMessageA(m_hWnd, IDC_EDIT_ADDRESS, EM_LIMITTEXT, 80, 0);

  teojEnabled_ = false;
  timeoutEnabled_ = false;
  timeoutMinutes_ = 0;
  if (hasTeojControls()) {
    ::SendDlgItemMessageA(m_hWnd, IDC_EDIT_TIMEOUT, EM_LIMITTEXT, 4, 0);
    SetDlgItemText(IDC_EDIT_TIMEOUT, "");
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CHECK_ENABLETEOJ), TRUE);
    DWORD value = 0;
    if (readIpSetting("EnableTeoj", value)) teojEnabled_ = value != 0;
    std::string field;
    if (teojEnabled_) {
      CheckDlgButton(IDC_CHECK_ENABLETEOJ, BST_CHECKED);
      ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CHECK_TIMEOUT), TRUE);
      DWORD minutes = 0;
      if (readIpSetting("TeojTimeout", minutes)) timeoutMinutes_ = static_cast<LONG>(minutes);
      // -1 stands for no timeout, as SetTEOJ stores it. Read back as DWORD 4294967295 it becomes
      // -1 again in the cast, and the timeout box stays unchecked with an empty field.
      if (timeoutMinutes_ != -1) {
        CheckDlgButton(IDC_CHECK_TIMEOUT, BST_CHECKED);
        timeoutEnabled_ = true;
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EDIT_TIMEOUT), TRUE);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SPIN_TIMEOUT), TRUE);
        field = std::to_string(static_cast<DWORD>(timeoutMinutes_));
      }
    }
    SetDlgItemText(IDC_EDIT_TIMEOUT, field.c_str());
    ::SendDlgItemMessageA(m_hWnd, IDC_SPIN_TIMEOUT, UDM_SETRANGE32, 1, 9999);
  }

  // Published before the refresh, because the enumeration is started with an address and a
  // callback but no handle of this dialog.
  sharedUi().deviceListWindow = m_hWnd;
  deviceList_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  RefreshPrinterList(0, 0);
  autosizeColumn(deviceList_, 0, false);
  focusRow(deviceList_, 0);

  CheckRadioButton(IDC_RADIO_SINGLE, IDC_RADIO_LIST, IDC_RADIO_SINGLE);
  // CheckRadioButton sends no click, so the handler is called directly to bring the controls in
  // line with the choice.
  OnBnClickedRadioSingle();
  systemMenu_ = ::GetSystemMenu(m_hWnd, FALSE);
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_EDIT_PORTNAME));
  // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the first
  // control.
  return FALSE;
}

void AddPortDlg::OnBnClickedRadioSingle() {
  deviceList_.EnableWindow(FALSE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BUTTON_EDITLIST), FALSE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EDIT_ADDRESS), TRUE);
  enableOk(!controlText(IDC_EDIT_ADDRESS).empty() && !controlText(IDC_EDIT_PORTNAME).empty());
}

// OK goes off first and comes back only with a selected row and a port name. With an empty list
// both OK and the list stay as they are, and the Edit List button is the way on.
void AddPortDlg::OnBnClickedRadioList() {
  enableOk(false);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EDIT_ADDRESS), FALSE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BUTTON_EDITLIST), TRUE);
  if (deviceList_.GetItemCount() > 0) {
    deviceList_.EnableWindow(TRUE);
    focusRow(deviceList_, 0);
    if (hasSelectedRow() && !controlText(IDC_EDIT_PORTNAME).empty()) enableOk(true);
  }
}

// The device half of the condition depends on the mode: a selected row for the list, a filled
// address field otherwise.
void AddPortDlg::OnEnChangeEditPortname() {
  const bool named = !controlText(IDC_EDIT_PORTNAME).empty();
  const bool device = listMode() ? hasSelectedRow() : !controlText(IDC_EDIT_ADDRESS).empty();
  enableOk(named && device);
}

// The address field is disabled in list mode, so the mode need not be asked here.
void AddPortDlg::OnEnChangeEditAddress() {
  enableOk(!controlText(IDC_EDIT_ADDRESS).empty() && !controlText(IDC_EDIT_PORTNAME).empty());
}

// A click beside the rows can leave none selected, so this handler turns OK off as well as on.
void AddPortDlg::OnNMClickList(NMHDR*, LRESULT* result) {
  enableOk(listMode() && hasSelectedRow() && !controlText(IDC_EDIT_PORTNAME).empty());
  *result = 0;
}

void AddPortDlg::OnLvnKeydownList(NMHDR*, LRESULT* result) {
  // The key notification arrives before the list has moved its selection. Posting puts the check
  // off until the key has been handled.
  PostMessage(WM_ITEM_SELECTED);
  *result = 0;
}

LRESULT AddPortDlg::EnableControlsAfterItemSelectedInListCtrl(WPARAM, LPARAM) {
  if (listMode() && hasSelectedRow() && !controlText(IDC_EDIT_PORTNAME).empty()) enableOk(true);
  return 0;
}

// Called from within each InsertItem, for device rows and for the deletion notice alike. In list
// mode it therefore enables the list, which code that wants it disabled must undo after inserting.
void AddPortDlg::OnLvnInsertitemList(NMHDR*, LRESULT* result) {
  if (listMode()) {
    if (deviceList_.GetItemCount() > 0) {
      deviceList_.EnableWindow(TRUE);
      focusRow(deviceList_, 0);
    }
  } else {
    deviceList_.EnableWindow(FALSE);
  }
  *result = 0;
}

// teojEnabled_ is flipped on each click and must stay in step with the box, which OnInitDialog
// arranges. Switching off leaves the timeout box's own check alone, so that switching on again can
// restore the field and the spin control from it.
void AddPortDlg::OnBnClickedCheckEnableteoj() {
  HWND timeoutCheck = ::GetDlgItem(m_hWnd, IDC_CHECK_TIMEOUT);
  if (teojEnabled_) {
    ::EnableWindow(timeoutCheck, FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EDIT_TIMEOUT), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SPIN_TIMEOUT), FALSE);
    teojEnabled_ = false;
    return;
  }
  ::EnableWindow(timeoutCheck, TRUE);
  const bool on = IsDlgButtonChecked(IDC_CHECK_TIMEOUT) == BST_CHECKED;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EDIT_TIMEOUT), on);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SPIN_TIMEOUT), on);
  teojEnabled_ = true;
}

// Follows the box by flipping, so it relies on timeoutEnabled_ and the box starting out equal.
void AddPortDlg::OnBnClickedCheckTimeout() {
  timeoutEnabled_ = !timeoutEnabled_;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EDIT_TIMEOUT), timeoutEnabled_);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SPIN_TIMEOUT), timeoutEnabled_);
}

LRESULT AddPortDlg::EnableAddPortRadioButtons(WPARAM enable, LPARAM) {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_RADIO_SINGLE), enable == 1);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_RADIO_LIST), enable == 1);
  return 0;
}

// Copies the controls into members that the checks and SetTEOJ use later. In list mode the
// selected row replaces whatever the address field holds; without a selected row the result is
// false.
bool AddPortDlg::UpdateFields() {
  portNameText_ = controlText(IDC_EDIT_PORTNAME);
  addressText_ = controlText(IDC_EDIT_ADDRESS);
  if (hasTeojControls()) timeoutText_ = controlText(IDC_EDIT_TIMEOUT);
  if (listMode()) {
    const int row = deviceList_.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return false;
    addressText_ = deviceList_.GetItemText(row, 0).str();
  }
  return true;
}

void AddPortDlg::OnOK() {
  // The worker still uses this dialog and sends to its window, so it must stay open until
  // OnDeletionDone clears the flag. OnCancel keeps the same rule.
  if (workerRunning_) return;
  // Enter with OK disabled does nothing, as a click on it would not.
  if (!::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK))) return;
  OnBnClickedOk();
}

void AddPortDlg::OnCancel() {
  if (workerRunning_) return;
  CDialog::OnCancel();
}

// Each failed check shows its message, puts the focus on the field concerned and returns with the
// dialog still open. Local checks come before the calls to the monitor, and the name is validated
// before the device is looked for.
void AddPortDlg::OnBnClickedOk() {
  FunctionTrace scope = handlerTrace("OnBnClickedOk");
  UpdateFields();
  if (!UtilPmUi::IsValidInput(portNameText_)) {
    uiLog(8, " Error while valdating Portname");
    messageBox(this, IDS_INVALID_INPUT, IDS_ERROR, MB_OK | MB_ICONERROR);
    focusAndSelectAll(this, IDC_EDIT_PORTNAME);
    return;
  }
  if (!UtilPmUi::IsValidInput(addressText_)) {
    uiLog(8, " Error while valdating Hostname or IPAddress");
    messageBox(this, IDS_INVALID_INPUT, IDS_ERROR, MB_OK | MB_ICONERROR);
    focusAndSelectAll(this, IDC_EDIT_ADDRESS);
    return;
  }
  if (teojEnabled_ && timeoutEnabled_) {
    // Text without leading digits, the empty field included, converts to 0 and is refused below.
    // In a template without these controls teojEnabled_ stays false and this step is skipped.
    timeoutMinutes_ = static_cast<LONG>(std::strtoul(timeoutText_.c_str(), nullptr, 10));
    if (timeoutMinutes_ == 0) {
      uiLog(8, " Error while valdating TEOJ Timeout Value, TEOJ Timeout = " + std::to_string(timeoutMinutes_));
      messageBox(this, IDS_INVALID_TIMEOUT, IDS_ERROR, MB_OK | MB_ICONERROR);
      focusAndSelectAll(this, IDC_EDIT_TIMEOUT);
      return;
    }
  }
  // Declared after the field checks, so their returns leave the cursor alone; from here on each
  // way out restores it.
  WaitCursor cursor;
  DWORD status = PortMonitor::doValidatePortName(portNameText_);
  if (status != ERROR_SUCCESS) {
    uiLog(8, " Error in PortMonitor::doValidatePortName");
    // A name already in use has a text of its own; other codes are shown in the system's words.
    if (status == ERROR_DUP_NAME)
      messageBox(this, IDS_DUPLICATE_PORT, IDS_DUPLICATE_PORT_CAPTION, MB_OK | MB_ICONERROR);
    else
      ::MessageBoxA(m_hWnd, systemText(status).c_str(), loadString(IDS_ERROR), MB_OK | MB_ICONERROR);
    focusAndSelectAll(this, IDC_EDIT_PORTNAME);
    errorCode_ = static_cast<LONG>(status);
    uiLog(8, " Error in AddPort rc = " + std::to_string(status));
    return;
  }
  std::string properties;
  setStringProperty(properties, kAddressKey, addressText_);
  status = PortMonitor::doDiscoverPrintServer(properties);
  // In list mode the address field is disabled and cannot take the focus, so the list gets it.
  auto focusDevice = [this] {
    if (listMode())
      deviceList_.SetFocus();
    else
      focusAndSelectAll(this, IDC_EDIT_ADDRESS);
  };
  // Not an end but a branch: the adapter is asked for its ports, and `status` takes that answer's
  // place. Counts of {1, 2, 0} sum to 3 and bring up the page. The upper bound of 20 matches what
  // Initialize stores, so no counted port is dropped.
  if (status == ERROR_NOT_FOUND) {
    BYTE counts[3] = {};
    status = PortMonitor::doEnumExternalAdapter(properties, counts);
    const int sum = counts[0] + counts[1] + counts[2];
    if (status == ERROR_SUCCESS && sum >= 1 && sum <= 20) {
      AddPortSheet sheet(loadString(IDS_SELECT_PORT).GetString(), GetParent());
      // Takes the Apply button off the sheet, leaving OK and Cancel to decide.
      sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
      SelectPortPage page;
      page.Initialize(counts);
      sheet.AddPage(&page);
      // Cancelling the choice goes back to this dialog with the fields intact and no error code
      // recorded.
      if (sheet.DoModal() != IDOK) return;
      status = PortMonitor::doSetPortType(page.GetSelectedPort());
      if (status != ERROR_SUCCESS) uiLog(8, " Error in PortMonitor::doSetPortType ");
    } else if (status != ERROR_SUCCESS) {
      uiLog(8, " Error in PortMonitor::doEnumExternalAdapter ");
    }
  } else if (status != ERROR_SUCCESS) {
    uiLog(8, " Error in PortMonitor::doDiscoverPrintServer ");
    if (status == ERROR_INCORRECT_ADDRESS) {
      messageBox(this, IDS_SERVER_NOT_FOUND, IDS_SERVER_NOT_FOUND_CAPTION, MB_OK | MB_ICONWARNING);
      focusDevice();
    } else if (status == ERROR_ALREADY_EXISTS) {
      messageBox(this, IDS_PORT_DEFINED, IDS_PORT_DEFINED_CAPTION, MB_OK);
      focusDevice();
    }
  }
  // Recorded on success too, so that an earlier failed attempt leaves no old code behind.
  setErrorCode(static_cast<LONG>(status));
  if (status != ERROR_SUCCESS) {
    uiLog(8, " Error in AddPort rc = " + std::to_string(status));
    return;
  }
  EndDialog(IDOK);
}

// Applies the end-of-job choice to the printer found by its port name, so the port must already
// exist and OnBnClickedOk must have filled the members. The first failing call ends it with that
// call's code.
DWORD AddPortDlg::SetTEOJ() {
  FunctionTrace scope = handlerTrace("SetTEOJ");
  QmxClient* client = sharedQmxClient();
  if (!client) return ERROR_MOD_NOT_FOUND;
  DWORD handle = 0;
  DWORD result = client->enumSpecificPrinter(portNameText_.c_str(), &handle);
  if (result != ERROR_SUCCESS) {
    uiLog(8, " Error in enumSpecificPrinter at AddPort::SetTEOJ()");
    return result;
  }
  result = client->setLongPrinter(handle, kTrueEndOfJobKey, teojEnabled_ ? 1 : 0);
  if (result != ERROR_SUCCESS) {
    uiLog(8, " Error in setLongPrinter while setting TEOJ");
    return result;
  }
  // With end-of-job off, the stored timeout is left untouched. With it on but no timeout chosen,
  // -1 is stored, the value OnInitDialog reads as no timeout.
  if (teojEnabled_) {
    if (!timeoutEnabled_) {
      timeoutMinutes_ = -1;
      uiLog(8, "Timeout set to INFINITE_TEOJ_TIMEOUT");
    }
    writeIpSetting("TeojTimeout", static_cast<DWORD>(timeoutMinutes_));
  }
  return result;
}

// Serves both as a message handler and as a direct call. It does not empty the list; a caller that
// wants a fresh one deletes the rows first, as OnDeletionDone does.
LRESULT AddPortDlg::RefreshPrinterList(WPARAM, LPARAM) {
  FunctionTrace scope = handlerTrace("RefreshPrinterList");
  sharedUi().lastPostedAddress.clear();
  QmxClient* client = sharedQmxClient();
  return client ? enumNetworkPrinters(*client, "", &UtilPmUi::PrinterEnumCallback) : ERROR_MOD_NOT_FOUND;
}

LRESULT AddPortDlg::PopulatePrinterList(WPARAM text, LPARAM) {
  // The message carries ownership of a new[] array, freed here on every path; the sender must not
  // touch it after posting.
  std::unique_ptr<char[]> owned(reinterpret_cast<char*>(text));
  if (!owned) return 0;
  std::string row(owned.get());
  // Cuts an overlong text to kMaxRowText characters before it goes into the list.
  if (row.size() > kMaxRowText) row.resize(kMaxRowText);
  deviceList_.InsertItem(deviceList_.GetItemCount(), row.c_str());
  autosizeColumn(deviceList_, 0, false);
  return 0;
}

LRESULT AddPortDlg::DeleteAllItemsInPrinterList(WPARAM, LPARAM) {
  deviceList_.DeleteAllItems();
  return 0;
}

LRESULT AddPortDlg::DisplayOneorMorePrintersCouldNotBeDeleted(WPARAM, LPARAM) {
  messageBox(this, IDS_PRINTERS_NOT_DELETED, IDS_ERROR, MB_OK | MB_ICONERROR);
  return 0;
}

void AddPortDlg::OnBnClickedButtonHelp() { UtilPmUi::LaunchHelpWebPage("#addport_hlp"); }

void AddPortDlg::OnBnClickedButtonEditlist() {
  FunctionTrace scope = handlerTrace("OnBnClickedButtonEditlist");
  SharedUi& shared = sharedUi();
  {
    EditDeviceList editor(this);
    if (editor.DoModal() != IDOK) {
      shared.undeletedPrinters.clear();
      // The shared handle is pointed back at this dialog on both ways out of the editor, and
      // before the worker starts, as the worker reads it.
      shared.deviceListWindow = m_hWnd;
      return;
    }
    editor.GetDeviceListToRemove(removedAddresses_);
  }
  shared.deviceListWindow = m_hWnd;
  if (removedAddresses_.empty()) {
    shared.undeletedPrinters.clear();
    return;
  }
  // Sent, not posted, so the mode is frozen before the worker starts. OnDeletionDone gives the
  // radio buttons back.
  SendMessage(WM_ENABLE_ADDPORT_RADIOS, 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BUTTON_EDITLIST), FALSE);
  HWND ok = ::GetDlgItem(m_hWnd, IDOK);
  // Noted before OK is disabled, so that OnDeletionDone does not enable a button that was off to
  // begin with.
  okWasDisabled_ = !::IsWindowEnabled(ok);
  ::EnableWindow(ok, FALSE);
  deviceList_.InsertItem(0, loadString(IDS_DELETING_PRINTERS));
  // Must follow the insertion: OnLvnInsertitemList runs inside InsertItem and enables the list in
  // list mode.
  deviceList_.EnableWindow(FALSE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
  if (systemMenu_) ::EnableMenuItem(systemMenu_, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_BUTTON_HELP));
  shared.undeletedPrinters.clear();
  // The old thread goes before its runnable is replaced, since it points to it. The busy flag is
  // raised before the new thread starts.
  deleteThread_.reset();
  workerRunning_ = true;
  deleteRunnable_ = std::make_unique<DialogRunnable<AddPortDlg>>(this, &AddPortDlg::DeletePrinterThreadFunc);
  deleteThread_ = std::make_unique<Thread>(deleteRunnable_.get());
  deleteThread_->start();
}

// Runs on the worker thread. It may change removedAddresses_ without a lock because the Edit List
// button, whose handler fills that list, is disabled meanwhile.
DWORD AddPortDlg::DeletePrinterThreadFunc() {
  FunctionTrace scope = handlerTrace("DeletePrinterThreadFunc");
  const HWND listWindow = sharedUi().deviceListWindow;
  // std::unique drops neighbours only, hence the sort: {b, a, b} becomes {a, b}, and each address
  // is enumerated once.
  std::sort(removedAddresses_.begin(), removedAddresses_.end());
  removedAddresses_.erase(std::unique(removedAddresses_.begin(), removedAddresses_.end()), removedAddresses_.end());
  // Without a client nothing is deleted, but the closing message is still sent so that the dialog
  // is released.
  if (QmxClient* client = sharedQmxClient()) {
    for (const std::string& address : removedAddresses_)
      enumNetworkPrinters(*client, address, &UtilPmUi::DeleteEnumPrinterCallBack);
  }
  // The dialog's controls change on its own thread; it cannot end before
  // this send has been handled.
  ::SendMessageA(m_hWnd, WM_DELETION_DONE, listWindow != nullptr, 0);
  return 0;
}

// Runs on the dialog's thread while the worker waits inside SendMessageA, so both can use the
// shared list of undeleted printers without a lock.
LRESULT AddPortDlg::OnDeletionDone(WPARAM listWindowSet, LPARAM) {
  SharedUi& shared = sharedUi();
  if (listWindowSet) {
    // Also removes the "deleting" notice that was inserted as row 0.
    deviceList_.DeleteAllItems();
    RefreshPrinterList(0, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), TRUE);
    if (systemMenu_) ::EnableMenuItem(systemMenu_, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    if (deviceList_.GetItemCount() > 0) {
      // OK returns only if it was on before the deletion and a row is selected now.
      enableOk(hasSelectedRow() && !okWasDisabled_);
      deviceList_.EnableWindow(TRUE);
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BUTTON_EDITLIST), TRUE);
    PostMessage(WM_ENABLE_ADDPORT_RADIOS, 1);
    if (!shared.undeletedPrinters.empty()) {
      // Posted so that the message box opens after this handler has returned; sent, it would keep
      // the worker waiting until the user closed it.
      PostMessage(WM_PRINTERS_NOT_DELETED);
      std::string line = "Following Printers Could Not Be Removed";
      for (const UndeletedPrinter& kept : shared.undeletedPrinters)
        line += " IP Address/Hostname: " + kept.address + " Associated Portname: " + kept.portName;
      uiLog(8, line);
    }
  }
  // Cleared last, after the list and the buttons are back; from here OnOK and OnCancel work again.
  workerRunning_ = false;
  return 0;
}

}  // namespace pmui
