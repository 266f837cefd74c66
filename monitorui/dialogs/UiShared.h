// What the dialogs of the port monitor user interface share: the window
// that receives device rows, the printer enumeration callbacks, the help
// page, and small helpers for strings, message boxes and list views.
#pragma once

#include "monitor/binding/QmxClient.h"
#include "platform/classlib/classlib.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pmui {

// Property key descriptors of the printers the dialogs read and write.
inline constexpr const char* kAddressKey = "<Name>Address</Name><Type>String</Type><Access>Writeable</Access>";
inline constexpr const char* kPortTypeKey = "<Name>PortType</Name><Type>String</Type><Access>Writeable</Access>";
inline constexpr const char* kPortnameKey = "<Name>Portname</Name><Type>String</Type><Access>Writeable</Access>";
inline constexpr const char* kTrueEndOfJobKey = "<Name>TrueEndOfJob</Name><Type>Long</Type><Access>Writeable</Access>";
inline constexpr const char* kMacAddressKey = "<Name>MacAddress</Name><Type>ByteArray</Type><Access>ReadOnly</Access>";
inline constexpr const char* kHandleKey = "<Name>Handle</Name><Type>Long</Type><Access>ReadOnly</Access>";
inline constexpr const char* kAdapterModelKey =
    "<Name>AdapterModelName</Name><Type>String</Type><Access>Writeable</Access>";
inline constexpr const char* kTransportKey = "<Name>Transport</Name><Type>String</Type><Access>ReadOnly</Access>";
inline constexpr const char* kIpAddressKey = "<Name>IpAddress</Name><Type>Long</Type><Access>Writeable</Access>";
inline constexpr const char* kUsbPortKey = "<Name>UsbPort</Name><Type>Long</Type><Access>ReadOnly</Access>";

// The shared settings of the network ports: section and scope.
inline constexpr const char* kIpSettings = "Ip1\\Settings\\";
inline constexpr int kSharedScope = 1;
// "TeojTimeout" for no time-out.
inline constexpr DWORD kInfiniteTeojTimeout = 0xFFFFFFFFu;

// Device rows carry at most this many characters.
inline constexpr std::size_t kMaxRowText = 79;

struct UndeletedPrinter {
  std::string address;
  std::string portName;
};

struct SharedUi {
  HWND deviceListWindow = nullptr;
  std::string lastPostedAddress;
  FILE* exportFile = nullptr;
  LONG importedPrinterHandle = -1;
  std::vector<UndeletedPrinter> undeletedPrinters;
};
SharedUi& sharedUi();

// The DWORD settings of the network ports (section "Ip1\Settings\", shared
// scope); false when missing or unreadable, never an exception.
bool readIpSetting(const char* name, DWORD& value);
bool writeIpSetting(const char* name, DWORD value);

CString loadString(UINT id);
// A message box over `owner` with texts of the string table.
int messageBox(CWnd* owner, UINT textId, UINT captionId, UINT type);
// Focuses an edit control and selects all its text.
void focusAndSelectAll(CWnd* dialog, int id);

// List view helpers the class library's control lacks.
void autosizeColumn(CListCtrl& list, int column, bool toContents);
int findRow(const CListCtrl& list, const char* text);
void focusRow(CListCtrl& list, int row);

// The network printers the dialogs work on: those of the transport "IPv4",
// whose "Address" is their network address, and those of the network
// transport registered on this computer (DOV3 or DAZ1), whose "Address" is
// their MAC text and whose network address is their "IpAddress". With an
// empty `address` every printer, otherwise those listed under that address
// (without regard to case) and, with a `portType`, that port type. The
// callback runs once per printer; the result is that of the "IPv4"
// enumeration.
DWORD enumNetworkPrinters(QmxClient& client, const std::string& address, QmxClient::EnumCallback callback,
                          const std::string& portType = std::string());
// The address a printer is listed under: the dotted "IpAddress" of a
// printer of a network transport other than "IPv4", else its "Address";
// false with `status` when it cannot be read or is longer than size - 1.
bool printerAddress(QmxClient& client, DWORD handle, std::size_t size, std::string& address, DWORD& status);
// Whether a printer has a port, with its name: a name too long for the
// dialogs' buffers (the add-port dialog takes 80 characters, one more than
// they keep) is a port all the same, its name then left empty, so that its
// printer is neither deleted nor given another port.
bool printerHasPort(QmxClient& client, DWORD handle, std::string& portName);
// The print-server port a printer hangs on, as a list file names it: the
// "PortType" of a printer of "IPv4"; a printer of the registered network
// transport has none and is named by its "UsbPort" n as "Usb" + n, the name
// the port choice gives a print server's n-th USB port. False with `status`
// when it cannot be read or is longer than size - 1.
bool printerPortType(QmxClient& client, DWORD handle, std::size_t size, std::string& portType, DWORD& status);
// The registered network transport's discovery (DOV3 and DAZ1 search their
// own networks), with parameters it may take besides (the addresses and
// subnets typed in the discovery dialog); ERROR_NOT_FOUND when none is
// registered.
DWORD discoverRegisteredNetwork(QmxClient& client, const std::string& parameters = {});

// Frees the rows still waiting in the queue for a device list window that
// is going: each posted row owns its text, which only its handler frees.
void discardPostedRows(HWND window);

namespace UtilPmUi {
// Enumeration callbacks: each is called once per stored printer.
void PrinterEnumCallback(DWORD clientId, DWORD handle);
void ExportEnumPrinterCallBack(DWORD clientId, DWORD handle);
void ImportEnumPrinterCallBack(DWORD clientId, DWORD handle);
void DeleteEnumPrinterCallBack(DWORD clientId, DWORD handle);
// Opens the library's help page (module prefix + "pmui.htm" in the system
// folder) at the anchor; an argument longer than the shell's 259
// characters is not opened.
void LaunchHelpWebPage(const char* anchor);
}  // namespace UtilPmUi

}  // namespace pmui
