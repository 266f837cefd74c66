/*
 * Shows a list whose address rows arrive as messages: an enumeration callback posts addresses to
 * the window named in sharedUi().deviceListWindow, and the handler for that message appends the
 * row. Discovery and import end the same way, by emptying the list, enumerating again and telling
 * the parent window to do likewise. Import and export prepare their input on the dialog's thread,
 * enter a busy state, start a worker and get control back when the worker sends its done message.
 * Meanwhile busy_ keeps the row handlers from enabling buttons and the dialog from closing.
 */
#include "monitorui/dialogs/EditDeviceList.h"

#include "export/Common/FunctionTrace.h"
#include "monitor/binding/QmxClient.h"
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/core/PrintServerList.h"
#include "monitorui/dialogs/DiscoverDevices.h"
#include "monitorui/dialogs/UiShared.h"
#include "monitorui/dialogs/WaitDlg.h"
#include "monitorui/dialogs/resource.h"
#include "platform/files/files.h"
#include "service/model/settings/PropertyText.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace pmui {

namespace {

// The host path of a Windows path the user typed; empty when it has none.
std::string hostPathOf(const std::string& path) {
  std::string host;
  return platform::toHostPath(path, host) == ERROR_SUCCESS ? host : std::string();
}

// A worker hands the dialog back to the user through this message, so that
// the list and the buttons change on the dialog's thread.
constexpr UINT WM_WORKER_DONE = WM_USER + 462;

constexpr const char* kUnverifiedAddressKey =
    "<Name>UnverifiedAddress</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kDiscoveryMethodKey = "<Name>DiscoveryMethod</Name><Type>String</Type><Access>Writeable</Access>";

FunctionTrace handlerTrace(const char* name) {
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  return FunctionTrace(logger, &portMonitorUiChannel, std::string("EditDeviceList::") + name, 2,
                       isLogEnabled(portMonitorUiChannel, 2));
}

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The printer stored with this address and port type, or -1: of "IPv4" by
// its properties, of the registered network transport by its IPv4 address
// and print-server port (the record's form of what it exported).
LONG findPrinter(QmxClient* client, const ServerRecord& record) {
  // The callback has no way to return a value, so the result passes through shared state: -1 is
  // set first, and each match overwrites the handle. When several printers match, the last one
  // enumerated is returned.
  sharedUi().importedPrinterHandle = -1;
  enumNetworkPrinters(*client, record.address, &UtilPmUi::ImportEnumPrinterCallBack, record.portType);
  return sharedUi().importedPrinterHandle;
}

// Stores the record's port name and end-of-job setting on a printer that has no port yet. Only a
// duplicate name is replaced; with no free replacement the function returns before either property
// is written. An empty name skips the check and is stored as an empty text.
void assignPort(QmxClient* client, DWORD printer, const ServerRecord& record) {
  std::string portName = record.portName;
  if (!portName.empty() && PortMonitor::doValidatePortName(portName) == ERROR_DUP_NAME) {
    const auto unique = makeUniquePortName(portName, &PortMonitor::doValidatePortName);
    if (!unique) {
      uiLog(8, " No free port name for " + portName);
      return;
    }
    portName = *unique;
  }
  // The array starts zeroed and copy takes at most 79 characters, so the value is terminated
  // although std::string::copy adds no zero itself.
  char value[80] = {};
  portName.copy(value, sizeof value - 1);
  client->setStringPrinter(printer, kPortnameKey, value, sizeof value);
  client->setLongPrinter(printer, kTrueEndOfJobKey, static_cast<LONG>(record.trueEndOfJob));
}

// The file dialogs of the export and the import: the record of the oldest
// supported systems, the print server list files' filter, and the title
// loaded for the duration of the call.
class ListFileDlg : public CFileDialog {
 public:
  ListFileDlg(BOOL open, LPCSTR fileName, DWORD flags, UINT titleId, CWnd* parent)
      : CFileDialog(open, ".lst", fileName, flags, "Print Server List Files (*.lst)|*.lst|All Files (*.*)|*.*||",
                    parent),
        titleId_(titleId) {
    m_ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  }
  // The dialog record holds just a pointer to the title, so the CString has to outlive the base
  // call, and the pointer is cleared before the string goes.
  INT_PTR DoModal() override {
    const CString title = loadString(titleId_);
    m_ofn.lpstrTitle = title;
    const INT_PTR result = CFileDialog::DoModal();
    m_ofn.lpstrTitle = nullptr;
    return result;
  }

 private:
  UINT titleId_;
};

class ExportFileDlg : public ListFileDlg {
 public:
  explicit ExportFileDlg(CWnd* parent)
      : ListFileDlg(FALSE, "adapters.lst", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, IDS_EXPORT_TO, parent) {}
};

class ImportFileDlg : public ListFileDlg {
 public:
  explicit ImportFileDlg(CWnd* parent)
      : ListFileDlg(TRUE, nullptr, OFN_FILEMUSTEXIST, IDS_SELECT_IMPORT_FILE, parent) {}
};

bool chosenPath(CFileDialog& dialog, std::string& path) {
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName().str();
  return true;
}

}  // namespace

bool askListFile(CWnd* parent, bool save, std::string& path) {
  if (save) {
    ExportFileDlg dialog(parent);
    return chosenPath(dialog, path);
  }
  ImportFileDlg dialog(parent);
  return chosenPath(dialog, path);
}

BEGIN_MESSAGE_MAP(EditDeviceList, CDialog)
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_BUTTON_DISCOVER, OnBnClickedButtonDiscover)
  ON_BN_CLICKED(IDC_BUTTON_IMPORT, OnBnClickedButtonImport)
  ON_BN_CLICKED(IDC_BUTTON_EXPORT, OnBnClickedButtonExport)
  ON_BN_CLICKED(IDC_BUTTON_SELECTALL, OnBnClickedButtonSelectall)
  ON_BN_CLICKED(IDC_BUTTON_REMOVE, OnBnClickedButtonRemove)
  ON_BN_CLICKED(IDC_BUTTON_HELP, OnBnClickedButtonHelp)
  ON_NOTIFY(LVN_INSERTITEM, IDC_LIST_DEVICELIST, OnLvnInsertitemListDevicelist)
  ON_NOTIFY(NM_CLICK, IDC_LIST_DEVICELIST, OnNMClickListDevicelist)
  ON_NOTIFY(LVN_KEYDOWN, IDC_LIST_DEVICELIST, OnLvnKeydownListDevicelist)
  ON_MESSAGE(WM_POPULATE_PRINTER_LIST, PopulatePrinterList)
  ON_MESSAGE(WM_REFRESH_PRINTER_LIST, RefreshPrinterList)
  ON_MESSAGE(WM_ITEM_SELECTED, EnableControlsAfterItemSelectedInListCtrl)
  ON_MESSAGE(WM_UPDATE_DEVICE_LIST_TO_REMOVE, UpdateDeviceListToRemove)
  ON_MESSAGE(WM_WORKER_DONE, OnWorkerDone)
END_MESSAGE_MAP()

EditDeviceList::EditDeviceList(CWnd* parent) : CDialog(IDD_EDIT_DEVICE_LIST, parent) {}

void EditDeviceList::OnDestroy() {
  // Rows still queued own heap text that PopulatePrinterList would have freed, so they are drained
  // while the window handle is still valid.
  discardPostedRows(m_hWnd);
  CDialog::OnDestroy();
}

// Drops the threads before the implicit member destruction, which runs in reverse order of
// declaration and would take importPath_ and exportAddresses_, used by the workers, before the
// threads.
EditDeviceList::~EditDeviceList() {
  importThread_.reset();
  exportThread_.reset();
}

void EditDeviceList::enable(int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on); }

bool EditDeviceList::isEnabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(m_hWnd, id)) != FALSE; }

// Grays Close in this window's own copy of the system menu, which GetSystemMenu returns for FALSE,
// so the title bar cannot end the dialog while a worker uses it.
void EditDeviceList::enableSystemClose(bool on) {
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE))
    ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

BOOL EditDeviceList::OnInitDialog() {
  FunctionTrace scope = handlerTrace("OnInitDialog");
  CDialog::OnInitDialog();
  list_.SubclassDlgItem(IDC_LIST_DEVICELIST, this);
  SetWindowText(loadString(IDS_EDIT_DEVICE_LIST));
  list_.InsertColumn(0, loadString(IDS_IP_ADDRESS_HOSTNAME), LVCFMT_LEFT);
  sharedUi().deviceListWindow = m_hWnd;
  SendMessage(WM_REFRESH_PRINTER_LIST);
  autosizeColumn(list_, 0, false);
  if (list_.GetItemCount() > 0) {
    enable(IDC_BUTTON_EXPORT, true);
    enable(IDC_BUTTON_REMOVE, true);
    enable(IDC_BUTTON_SELECTALL, true);
  }
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_BUTTON_DISCOVER));
  ::GetSystemMenu(m_hWnd, FALSE);
  return FALSE;
}

void EditDeviceList::OnOK() {
  if (!busy_) CDialog::OnOK();
}

void EditDeviceList::OnCancel() {
  if (!busy_) CDialog::OnCancel();
}

LRESULT EditDeviceList::RefreshPrinterList(WPARAM, LPARAM) {
  // The callback drops an address equal to the last one it posted. Without this reset, refreshing
  // a list that holds a single printer a second time would show no row.
  sharedUi().lastPostedAddress.clear();
  QmxClient* client = sharedQmxClient();
  return client ? enumNetworkPrinters(*client, "", &UtilPmUi::PrinterEnumCallback) : ERROR_MOD_NOT_FOUND;
}

LRESULT EditDeviceList::PopulatePrinterList(WPARAM text, LPARAM) {
  // Takes over the array that PrinterEnumCallback allocated with new char[], so it is freed on
  // every path out.
  std::unique_ptr<char[]> owned(reinterpret_cast<char*>(text));
  if (!owned) return 0;
  std::string row(owned.get());
  if (row.size() > kMaxRowText) row.resize(kMaxRowText);
  // Appending keeps a status row at index 0, where OnWorkerDone removes it after an export.
  list_.InsertItem(list_.GetItemCount(), row.c_str());
  autosizeColumn(list_, 0, true);
  if (list_.GetItemCount() > 0 && !busy_) {
    enable(IDC_BUTTON_EXPORT, true);
    enable(IDC_BUTTON_REMOVE, list_.GetNextItem(-1, LVNI_SELECTED) >= 0);
    enable(IDC_BUTTON_SELECTALL, true);
  }
  return 0;
}

void EditDeviceList::OnLvnInsertitemListDevicelist(NMHDR*, LRESULT* result) {
  *result = 0;
  focusRow(list_, 0);
  if (busy_) return;
  enable(IDC_BUTTON_EXPORT, true);
  enable(IDC_BUTTON_REMOVE, list_.GetNextItem(-1, LVNI_SELECTED) >= 0);
  enable(IDC_BUTTON_SELECTALL, true);
}

void EditDeviceList::OnNMClickListDevicelist(NMHDR*, LRESULT* result) {
  *result = 0;
  EnableControlsAfterItemSelectedInListCtrl(0, 0);
}

void EditDeviceList::OnLvnKeydownListDevicelist(NMHDR*, LRESULT* result) {
  *result = 0;
  // Key notifications come before the list has applied the key, so the selection is checked from a
  // posted message, once it has changed.
  PostMessage(WM_ITEM_SELECTED);
}

LRESULT EditDeviceList::EnableControlsAfterItemSelectedInListCtrl(WPARAM, LPARAM) {
  if (!busy_) enable(IDC_BUTTON_REMOVE, list_.GetSelectedCount() > 0);
  return 0;
}

void EditDeviceList::OnBnClickedButtonSelectall() {
  list_.SetFocus();
  for (int row = 0; row < list_.GetItemCount(); ++row) list_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  enable(IDC_BUTTON_REMOVE, true);
}

void EditDeviceList::OnBnClickedButtonRemove() {
  FunctionTrace scope = handlerTrace("OnBnClickedButtonRemove");
  if (list_.GetNextItem(-1, LVNI_SELECTED) < 0) return;
  list_.SetFocus();
  // Deleting a row moves the later ones up, so each search starts again from the top. With rows 1
  // and 2 selected, row 1 is deleted, the old row 2 becomes row 1 and is found next.
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list_.GetNextItem(-1, LVNI_SELECTED)) {
    toRemove_.push_back(list_.GetItemText(row, 0).str());
    list_.DeleteItem(row);
  }
  enable(IDC_BUTTON_REMOVE, false);
  if (list_.GetItemCount() > 0) {
    list_.SetFocus();
  } else {
    enable(IDC_BUTTON_EXPORT, false);
    enable(IDC_BUTTON_SELECTALL, false);
    ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
  }
}

// Takes an address off the removal list once a row with it is back in the list, comparing without
// regard to case. Each row cancels at most one entry, so an address removed twice needs two rows
// to be cleared.
LRESULT EditDeviceList::UpdateDeviceListToRemove(WPARAM, LPARAM) {
  for (int row = 0; row < list_.GetItemCount() && !toRemove_.empty(); ++row) {
    const std::string text = list_.GetItemText(row, 0).str();
    auto found = std::find_if(toRemove_.begin(), toRemove_.end(), [&](const std::string& address) {
      return CString(address.c_str()).CompareNoCase(text.c_str()) == 0;
    });
    if (found != toRemove_.end()) toRemove_.erase(found);
  }
  return 0;
}

void EditDeviceList::OnBnClickedButtonHelp() { UtilPmUi::LaunchHelpWebPage("#device_hlp"); }

void EditDeviceList::OnBnClickedButtonDiscover() {
  FunctionTrace scope = handlerTrace("OnBnClickedButtonDiscover");
  std::map<std::string, std::string> targets;
  {
    DiscoverDevices discover(nullptr);
    if (discover.DoModal() != IDOK) return;
    discover.GetDiscoverItems(targets);
  }
  std::vector<DiscoverItem> items;
  for (const auto& [address, mask] : targets) items.push_back({address, mask});
  {
    WaitDlg wait(this);
    wait.SetDiscoverItems(items);
    wait.DoModal();
  }
  // The list is rebuilt however the wait dialog ended. The window is named first, because rows go
  // to whichever one is set when the callback runs.
  sharedUi().deviceListWindow = m_hWnd;
  list_.DeleteAllItems();
  SendMessage(WM_REFRESH_PRINTER_LIST);
  // Posted so that it queues behind the row messages of the refresh just made; sent, it would run
  // against the emptied list and cancel nothing.
  PostMessage(WM_UPDATE_DEVICE_LIST_TO_REMOVE);
  if (CWnd* parent = GetParent()) {
    sharedUi().deviceListWindow = parent->GetSafeHwnd();
    parent->PostMessage(WM_DELETE_ALL_PRINTERS);
    parent->PostMessage(WM_REFRESH_PRINTER_LIST);
  }
}

void EditDeviceList::enterBusy(const std::string& statusRow, bool import) {
  // Set before the status row goes in: the insert notification would otherwise enable buttons
  // whose states are recorded below, and the wrong states would be restored after an export.
  busy_ = true;
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_BUTTON_HELP));
  list_.InsertItem(0, statusRow.c_str());
  list_.EnableWindow(FALSE);
  enable(IDC_BUTTON_DISCOVER, false);
  if (import) {
    exportWasDisabled_ = !isEnabled(IDC_BUTTON_EXPORT);
  } else {
    importWasDisabled_ = !isEnabled(IDC_BUTTON_IMPORT);
  }
  removeWasDisabled_ = !isEnabled(IDC_BUTTON_REMOVE);
  selectAllWasDisabled_ = !isEnabled(IDC_BUTTON_SELECTALL);
  for (int id : {IDC_BUTTON_IMPORT, IDC_BUTTON_EXPORT, IDC_BUTTON_REMOVE, IDC_BUTTON_SELECTALL, IDOK, IDCANCEL})
    enable(id, false);
  enableSystemClose(false);
}

void EditDeviceList::OnBnClickedButtonExport() {
  FunctionTrace scope = handlerTrace("OnBnClickedButtonExport");
  std::string path;
  if (!askListFile(GetParent(), true, path)) return;
  SharedUi& shared = sharedUi();
  // Opened here rather than in the worker, so a failure is reported while the dialog is still
  // unlocked. An unusable path becomes an empty string, which fails to open and ends in the same
  // message.
  shared.exportFile = std::fopen(hostPathOf(path).c_str(), "w");
  if (!shared.exportFile) {
    messageBox(this, IDS_CANNOT_CREATE, IDS_ERROR, MB_OK);
    return;
  }
  // Copied before enterBusy, which puts the status row at index 0; copied later, that text would
  // be exported as an address. The copy also keeps the worker away from the list control.
  exportAddresses_.clear();
  for (int row = 0; row < list_.GetItemCount(); ++row) exportAddresses_.push_back(list_.GetItemText(row, 0).str());
  enterBusy(loadString(IDS_EXPORTING).str() + " " + loadString(IDS_TO).str() + " " + fileNameOf(path) + " ...", false);
  // The old thread was built on a raw pointer to the old runnable, so it goes before the runnable
  // is replaced.
  exportThread_.reset();
  exportRunnable_ = std::make_unique<DialogRunnable<EditDeviceList>>(this, &EditDeviceList::ExportPrintersThreadFunc);
  exportThread_ = std::make_unique<Thread>(exportRunnable_.get());
  exportThread_->start();
}

DWORD EditDeviceList::ExportPrintersThreadFunc() {
  FunctionTrace scope = handlerTrace("ExportPrintersThreadFunc");
  if (QmxClient* client = sharedQmxClient()) {
    for (const std::string& address : exportAddresses_)
      enumNetworkPrinters(*client, address, &UtilPmUi::ExportEnumPrinterCallBack);
  }
  SharedUi& shared = sharedUi();
  // The file is closed and cleared before the done message, because that unlocks the dialog and
  // the user may then start another export.
  std::fclose(shared.exportFile);
  shared.exportFile = nullptr;
  ::SendMessageA(m_hWnd, WM_WORKER_DONE, FALSE, 0);
  return 0;
}

void EditDeviceList::OnBnClickedButtonImport() {
  FunctionTrace scope = handlerTrace("OnBnClickedButtonImport");
  std::string path;
  if (!askListFile(GetParent(), false, path)) return;
  std::ifstream probe(hostPathOf(path));
  if (!probe) {
    messageBox(this, IDS_CANNOT_READ, IDS_ERROR, MB_OK);
    return;
  }
  importPath_ = path;
  enterBusy(loadString(IDS_IMPORTING).str() + " " + loadString(IDS_FROM).str() + " " + fileNameOf(path) + " ...", true);
  importThread_.reset();
  importRunnable_ = std::make_unique<DialogRunnable<EditDeviceList>>(this, &EditDeviceList::ImportPrintersThreadFunc);
  importThread_ = std::make_unique<Thread>(importRunnable_.get());
  importThread_->start();
}

// Runs on the worker: parses the whole file first, then handles the records in turn. A stored
// printer with a port is left alone, one without gets the record's port, and a missing one is
// discovered and looked up again.
DWORD EditDeviceList::ImportPrintersThreadFunc() {
  FunctionTrace scope = handlerTrace("ImportPrintersThreadFunc");
  std::vector<ServerRecord> records;
  ListError error;
  DWORD status = ERROR_SUCCESS;
  {
    std::ifstream in(hostPathOf(importPath_));
    status = in ? readServerList(in, records, error) : ERROR_FILE_NOT_FOUND;
  }
  QmxClient* client = sharedQmxClient();
  if (status != ERROR_SUCCESS) {
    // A file the editor did not write is taken whole or not at all.
    uiLog(1, "Import refused, line " + std::to_string(error.line) + ": " + error.why);
    // Read by OnWorkerDone, which runs on the SendMessage below, so the worker has finished
    // writing it by then.
    importError_ = error;
  } else if (client) {
    // The registered network transport searches its own networks, whatever
    // the record names: one search serves every record not yet stored.
    bool networkSearched = false;
    for (const ServerRecord& record : records) {
      LONG printer = findPrinter(client, record);
      if (printer != -1) {
        std::string portName;
        if (printerHasPort(*client, static_cast<DWORD>(printer), portName)) {
          uiLog(8, " " + portName + " port is associated with " + record.address);
          continue;
        }
        assignPort(client, static_cast<DWORD>(printer), record);
        continue;
      }
      discoveryParameters_.clear();
      setStringPropertyIfWriteable(discoveryParameters_, kUnverifiedAddressKey, record.address + ":" + record.portType);
      setByteArrayProperty(discoveryParameters_, kMacAddressKey, record.macAddress.data(), 6);
      setStringPropertyIfWriteable(discoveryParameters_, kDiscoveryMethodKey, "unverifiedDiscoverer");
      // The return value is not used: whether discovery worked shows in the lookup that follows.
      client->discovery("IPv4", discoveryParameters_.c_str());
      printer = findPrinter(client, record);
      if (printer == -1 && !networkSearched) {
        // Set before the search, so a failed search is not repeated for the next record either.
        networkSearched = true;
        const DWORD searched = discoverRegisteredNetwork(*client);
        if (searched == ERROR_SUCCESS) printer = findPrinter(client, record);
      }
      if (printer != -1) assignPort(client, static_cast<DWORD>(printer), record);
    }
  }
  ::SendMessageA(m_hWnd, WM_WORKER_DONE, TRUE, 0);
  return 0;
}

// Runs on the dialog's thread while the worker waits in SendMessage. An import rebuilds the list
// from the store, which also removes the status row; an export has changed no address rows, so it
// takes out the status row and restores the recorded button states.
LRESULT EditDeviceList::OnWorkerDone(WPARAM import, LPARAM) {
  if (import) {
    sharedUi().deviceListWindow = m_hWnd;
    list_.DeleteAllItems();
    busy_ = false;
    RefreshPrinterList(0, 0);
    PostMessage(WM_UPDATE_DEVICE_LIST_TO_REMOVE);
    list_.EnableWindow(TRUE);
    // The rows arrive as posted messages; the buttons that need rows
    // follow them (PopulatePrinterList).
    enable(IDC_BUTTON_EXPORT, false);
    enable(IDC_BUTTON_REMOVE, false);
    enable(IDC_BUTTON_SELECTALL, false);
    for (int id : {IDC_BUTTON_IMPORT, IDC_BUTTON_DISCOVER, IDOK, IDCANCEL}) enable(id, true);
    enableSystemClose(true);
    if (CWnd* parent = GetParent()) {
      sharedUi().deviceListWindow = parent->GetSafeHwnd();
      parent->PostMessage(WM_DELETE_ALL_PRINTERS);
      parent->PostMessage(WM_REFRESH_PRINTER_LIST);
    }
    // Shown last, because the message box runs its own message loop, in which the queued rows are
    // already delivered; the list and buttons must be settled by then.
    if (importError_.line != 0 || !importError_.why.empty()) {
      const std::string text = loadString(IDS_CANNOT_READ).str() + "\nLine " + std::to_string(importError_.line) +
                               ": " + importError_.why;
      // Cleared so that a later successful import does not report it again; the text was built
      // before.
      importError_ = ListError{};
      ::MessageBoxA(m_hWnd, text.c_str(), loadString(IDS_ERROR), MB_OK | MB_ICONERROR);
    }
    return 0;
  }
  list_.DeleteItem(0);
  busy_ = false;
  if (list_.GetItemCount() > 0) {
    list_.EnableWindow(TRUE);
    list_.SetFocus();
    enable(IDC_BUTTON_IMPORT, !importWasDisabled_);
    enable(IDC_BUTTON_REMOVE, !removeWasDisabled_);
    enable(IDC_BUTTON_SELECTALL, !selectAllWasDisabled_);
  }
  for (int id : {IDC_BUTTON_EXPORT, IDC_BUTTON_DISCOVER, IDOK, IDCANCEL}) enable(id, true);
  enableSystemClose(true);
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_BUTTON_EXPORT));
  return 0;
}

}  // namespace pmui
