/*
 * Gathers what several dialogs need, above all one way to walk printers on two transports: "IPv4",
 * and a second one named in the settings. enumNetworkPrinters hands matching handles to a
 * callback; the callbacks take their target window, file or result from sharedUi(), since their
 * parameters carry only numbers. printerAddress and printerPortType hide that the second transport
 * stores numbers where "IPv4" stores text. A row's text passes from PrinterEnumCallback through a
 * posted message to the window, and discardPostedRows frees what a closing window did not receive.
 */
#include "monitorui/dialogs/UiShared.h"

#include "export/Common/FunctionTrace.h"
#include "export/Common/LogChannel.h"
#include "export/Common/QmxSettings.h"
#include "monitor/binding/QmxClient.h"
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/core/PrintServerList.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "service/model/settings/PropertyText.h"

#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pmui {

SharedUi& sharedUi() {
  static SharedUi shared;
  return shared;
}

bool readIpSetting(const char* name, DWORD& value) {
  try {
    QmxSettings settings;
    return settings.getLong(kIpSettings, name, value, kSharedScope);
  } catch (...) {
    return false;
  }
}

bool writeIpSetting(const char* name, DWORD value) {
  try {
    QmxSettings settings;
    return settings.setLong(kIpSettings, name, value, kSharedScope);
  } catch (...) {
    return false;
  }
}

CString loadString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

int messageBox(CWnd* owner, UINT textId, UINT captionId, UINT type) {
  return ::MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, loadString(textId), loadString(captionId), type);
}

void focusAndSelectAll(CWnd* dialog, int id) {
  HWND control = ::GetDlgItem(dialog->GetSafeHwnd(), id);
  ::SetFocus(control);
  ::SendMessageA(control, EM_SETSEL, 0, -1);
  ::SendMessageA(control, EM_SCROLLCARET, 0, 0);
}

// When sizing to contents, measures that width first, then sets the header width and widens it if
// needed: contents 120 and header 90 end at 120, contents 60 and header 90 stay at 90.
void autosizeColumn(CListCtrl& list, int column, bool toContents) {
  list.SendMessage(LVM_SETCOLUMNWIDTH, column, toContents ? LVSCW_AUTOSIZE : LVSCW_AUTOSIZE_USEHEADER);
  if (toContents) {
    // Never narrower than the header.
    const LRESULT contents = list.SendMessage(LVM_GETCOLUMNWIDTH, column);
    list.SendMessage(LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE_USEHEADER);
    if (list.SendMessage(LVM_GETCOLUMNWIDTH, column) < contents) list.SendMessage(LVM_SETCOLUMNWIDTH, column, contents);
  }
}

int findRow(const CListCtrl& list, const char* text) {
  LVFINDINFOA find{};
  find.flags = LVFI_STRING | LVFI_WRAP;
  find.psz = text;
  return static_cast<int>(list.SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

void focusRow(CListCtrl& list, int row) { list.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED); }

namespace {

FunctionTrace callbackTrace(const std::string& name) {
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  return FunctionTrace(logger, &portMonitorUiChannel, name, 2, isLogEnabled(portMonitorUiChannel, 2));
}

// A text property into a buffer of `size` bytes; false with `status` when
// it cannot be read or does not fit.
bool readText(QmxClient* client, DWORD handle, const char* key, std::size_t size, std::string& value,
              DWORD& status) {
  std::vector<char> buffer(size, '\0');
  DWORD needed = 0;
  status = client->getStringPrinter(handle, key, buffer.data(), static_cast<DWORD>(size), &needed);
  if (status != ERROR_SUCCESS) return false;
  // Ends the text inside the buffer even if the property filled it without a terminator.
  buffer.back() = '\0';
  value = buffer.data();
  return true;
}

// A missing setting, an empty name and an exception all mean the same to the callers: there is no
// second transport to look at.
bool registeredNetworkTransport(std::string& name) {
  try {
    QmxSettings settings;
    return settings.getNetworkTransport(name) == ERROR_SUCCESS && !name.empty();
  } catch (...) {
    return false;
  }
}

// Compares without regard to case; also used for port types and transport names. The casts keep
// bytes above 127 from reaching toupper as negative values, for which its behavior is undefined.
bool sameAddress(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

DWORD enumNetworkPrinters(QmxClient& client, const std::string& address, QmxClient::EnumCallback callback,
                          const std::string& portType) {
  std::string filter;
  if (!address.empty()) setStringProperty(filter, kAddressKey, address);
  if (!portType.empty()) setStringProperty(filter, kPortTypeKey, portType);
  const DWORD result = client.enumPrinters("IPv4", filter.c_str(), callback);
  std::string network;
  if (!registeredNetworkTransport(network)) return result;
  std::vector<DWORD> handles;
  // Handles are collected without a filter and checked below, because this transport holds its
  // address and port as numbers, not as the text properties the filter names. Collecting them
  // first also means a callback may delete its printer without disturbing the walk.
  client.collectPrinters(network.c_str(), "", handles);
  for (DWORD handle : handles) {
    std::string listed;
    DWORD status = 0;
    if (!address.empty() &&
        (!printerAddress(client, handle, kMaxRowText + 1, listed, status) || !sameAddress(listed, address)))
      continue;
    if (!portType.empty() &&
        (!printerPortType(client, handle, kMaxPortType + 1, listed, status) || !sameAddress(listed, portType)))
      continue;
    callback(client.currentClientId(), handle);
  }
  return result;
}

namespace {

// A printer of a network transport other than "IPv4": its "Address" is its
// MAC text, its network address the number "IpAddress".
bool ofRegisteredNetwork(QmxClient& client, DWORD handle) {
  // A transport that is empty or cannot be read counts as "IPv4", so the caller then reads the
  // text property.
  std::string transport;
  DWORD ignored = 0;
  return readText(&client, handle, kTransportKey, 32, transport, ignored) && !transport.empty() &&
         !sameAddress(transport, "IPv4");
}

// Holds texts built from numbers to the limit readText has for stored ones, with the terminating
// zero counted: 15 characters fit in 16 bytes but not in 15.
bool fits(const std::string& text, std::size_t size, DWORD& status) {
  if (text.size() + 1 <= size) return true;
  status = ERROR_INSUFFICIENT_BUFFER;
  return false;
}

}  // namespace

// Gives the address as text for either transport. The number is split from the top byte down, so
// 0x01020304 becomes the bytes 1, 2, 3 and 4 with dots between them. Success can still mean an
// empty address, when the number is 0, so callers check for that.
bool printerAddress(QmxClient& client, DWORD handle, std::size_t size, std::string& address, DWORD& status) {
  if (!ofRegisteredNetwork(client, handle)) return readText(&client, handle, kAddressKey, size, address, status);
  LONG number = 0;
  status = client.getLongPrinter(handle, kIpAddressKey, &number);
  if (status != ERROR_SUCCESS) return false;
  // Made unsigned before the shifts: as a negative LONG, an address whose first byte is 128 or
  // more would bring sign bits into that part.
  const DWORD value = static_cast<DWORD>(number);
  address = std::to_string(value >> 24) + "." + std::to_string((value >> 16) & 0xFF) + "." +
            std::to_string((value >> 8) & 0xFF) + "." + std::to_string(value & 0xFF);
  if (value == 0) address.clear();
  return fits(address, size, status);
}

// A name too long for the buffer still proves that a port is assigned, so this returns true with
// an empty portName.
bool printerHasPort(QmxClient& client, DWORD handle, std::string& portName) {
  DWORD status = 0;
  if (readText(&client, handle, kPortnameKey, kMaxPortName + 1, portName, status)) return !portName.empty();
  portName.clear();
  return status == ERROR_INSUFFICIENT_BUFFER;
}

// The number becomes the same text an exported record carries, 2 giving "Usb2", so records can be
// compared with it; zero and negative numbers give an empty text and still succeed.
bool printerPortType(QmxClient& client, DWORD handle, std::size_t size, std::string& portType, DWORD& status) {
  if (!ofRegisteredNetwork(client, handle)) return readText(&client, handle, kPortTypeKey, size, portType, status);
  LONG number = 0;
  status = client.getLongPrinter(handle, kUsbPortKey, &number);
  if (status != ERROR_SUCCESS) return false;
  // Print-server ports count from 1: no number is no port type.
  portType = number > 0 ? "Usb" + std::to_string(number) : std::string();
  return fits(portType, size, status);
}

// Pulls the window's queued row messages one at a time and frees the array each carries. It has to
// run on the thread that owns the window, as PeekMessage sees only the calling thread's queue.
void discardPostedRows(HWND window) {
  MSG message{};
  while (::PeekMessageA(&message, window, WM_POPULATE_PRINTER_LIST, WM_POPULATE_PRINTER_LIST, PM_REMOVE))
    delete[] reinterpret_cast<char*>(message.wParam);
}

DWORD discoverRegisteredNetwork(QmxClient& client, const std::string& parameters) {
  std::string network;
  if (!registeredNetworkTransport(network)) return ERROR_NOT_FOUND;
  return client.discovery(network.c_str(), parameters.c_str());
}

namespace UtilPmUi {

void PrinterEnumCallback(DWORD, DWORD handle) {
  FunctionTrace scope = callbackTrace("UtilPmUi::PrinterEnumCallback");
  QmxClient* client = sharedQmxClient();
  if (!client) return;
  std::string address;
  DWORD status = 0;
  if (!printerAddress(*client, handle, kMaxRowText + 1, address, status)) {
    uiLog(8, " Error in getStringPrinter rc = " + std::to_string(status));
    return;
  }
  SharedUi& shared = sharedUi();
  // Only neighbours are compared: addresses A, A, B give two rows, A, B, A give three. The
  // remembered address lasts between runs until RefreshPrinterList clears it.
  if (address.empty() || address == shared.lastPostedAddress) return;
  shared.lastPostedAddress = address;
  // The row's text travels with the message; the receiver releases it.
  char* text = new char[address.size() + 1];
  std::memcpy(text, address.c_str(), address.size() + 1);
  if (!shared.deviceListWindow ||
      !::PostMessageA(shared.deviceListWindow, WM_POPULATE_PRINTER_LIST, reinterpret_cast<WPARAM>(text), 0))
    delete[] text;
}

// Writes one line for the printer. Without a readable address, port type or MAC address the
// printer is left out; an unreadable end-of-job flag or port name falls back to 0 or empty and the
// line is still written.
void ExportEnumPrinterCallBack(DWORD, DWORD handle) {
  FunctionTrace scope = callbackTrace("UtilPmUi::ExportEnumPrinterCallBack");
  QmxClient* client = sharedQmxClient();
  SharedUi& shared = sharedUi();
  if (!client || !shared.exportFile) return;
  ServerRecord record;
  DWORD status = 0;
  if (!printerAddress(*client, handle, kMaxAddress + 1, record.address, status)) {
    uiLog(8, " Error in getStringPrinter() while retrieving KEY_ADDRESS ");
    return;
  }
  if (record.address.empty()) {
    uiLog(8, " IPAddress/Hostname is empty ");
    return;
  }
  if (!printerPortType(*client, handle, kMaxPortType + 1, record.portType, status)) {
    uiLog(8, " Error in getStringPrinter() while retrieving KEYIP1_PORTTYPE ");
    return;
  }
  if (record.portType.empty()) {
    uiLog(8, " PortType is empty ");
    return;
  }
  DWORD length = 0;
  status = client->getByteArrayPrinter(handle, kMacAddressKey, record.macAddress.data(), 6, &length);
  if (status != ERROR_SUCCESS) {
    uiLog(8, " Error in getByteArrayPrinter() while retrieving KEY_MACADDRESS ");
    return;
  }
  LONG teoj = 0;
  if (client->getLongPrinter(handle, kTrueEndOfJobKey, &teoj) != ERROR_SUCCESS) {
    uiLog(8, " Error in getLongPrinter() while retrieving KEY_TEOJ. ");
    teoj = 0;
  }
  record.trueEndOfJob = teoj ? 1 : 0;
  if (!readText(client, handle, kPortnameKey, kMaxPortName + 1, record.portName, status)) {
    uiLog(8, " Error in getStringPrinter() while retrieving KEY_PORTNAME. ");
    record.portName.clear();
  }
  std::fprintf(shared.exportFile, "%s\n", formatRecord(record).c_str());
}

void ImportEnumPrinterCallBack(DWORD, DWORD handle) {
  FunctionTrace scope = callbackTrace("UtilPmUi::ImportEnumPrinterCallBack");
  if (sharedQmxClient()) sharedUi().importedPrinterHandle = static_cast<LONG>(handle);
}

// Deletes a printer unless it has a port. Those kept for their port and those the client fails to
// delete go to undeletedPrinters, the latter with an empty port name.
void DeleteEnumPrinterCallBack(DWORD, DWORD handle) {
  FunctionTrace scope = callbackTrace("UtilPmUi::DeleteEnumPrinterCallBack");
  QmxClient* client = sharedQmxClient();
  if (!client) return;
  std::string portName;
  SharedUi& shared = sharedUi();
  if (printerHasPort(*client, handle, portName)) {
    std::string address;
    DWORD status = 0;
    printerAddress(*client, handle, kMaxAddress + 1, address, status);
    shared.undeletedPrinters.push_back({address, portName});
    return;
  }
  LONG value = 0;
  if (client->getLongPrinter(handle, kHandleKey, &value) != ERROR_SUCCESS) return;
  const DWORD status = client->deletePrinter(static_cast<DWORD>(value));
  if (status != ERROR_SUCCESS) {
    std::string address;
    DWORD ignored = 0;
    printerAddress(*client, handle, kMaxAddress + 1, address, ignored);
    shared.undeletedPrinters.push_back({address, portName});
    uiLog(8, " Error in deletePrinter rc = " + std::to_string(status));
  }
}

namespace {

// The help page is a resource of the library, put where the help call
// opens it: written when it is missing there or differs (an older
// library's page). A page that cannot be written is logged; the browser
// then tells the user.
void installHelpPage(const std::string& path) {
  LPCSTR const htmlType = reinterpret_cast<LPCSTR>(23);
  HMODULE module = uiState().moduleInstance;
  HRSRC found = ::FindResourceA(module, "PMUI.HTM", htmlType);
  HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  const char* bytes = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
  if (!bytes) {
    uiLog(1, "No help page in the library: " + std::to_string(::GetLastError()));
    return;
  }
  // Built by length, as resource data has no terminating zero to rely on.
  const std::string page(bytes, ::SizeofResource(module, found));
  std::string host;
  if (platform::toHostPath(path, host) != ERROR_SUCCESS) {
    uiLog(1, "Help page path not usable: " + path);
    return;
  }
  {
    std::ifstream in(host, std::ios::binary);
    // Both sides are compared as bytes, hence binary mode; the block closes the input before the
    // same path is opened for writing.
    if (in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == page) return;
  }
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(page.data(), static_cast<std::streamsize>(page.size()));
  // One check covers all three steps, since a failed open or write leaves the stream in a failed
  // state that flush returns.
  if (!out.flush()) uiLog(1, "Cannot write the help page " + path);
}

}  // namespace

void LaunchHelpWebPage(const char* anchor) {
  FunctionTrace scope = callbackTrace("UtilPmUi::LaunchHelpWebPage");
  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, MAX_PATH);
  const std::string page = std::string(system) + "\\" + modulePrefix() + "pmui.htm";
  // The anchor is only for the browser; installHelpPage gets the plain path, as the file name has
  // no "#" part.
  const std::string argument = page + (anchor ? anchor : "");
  if (argument.size() >= MAX_PATH) {
    uiLog(1, "Help page path too long: " + argument);
    return;
  }
  installHelpPage(page);
  ::ShellExecuteA(nullptr, "open", "iexplore.exe", argument.c_str(), nullptr, SW_SHOWNORMAL);
}

}  // namespace UtilPmUi

}  // namespace pmui
