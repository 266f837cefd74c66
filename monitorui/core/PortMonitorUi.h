// Process-wide state of the port monitor user interface and the senders of
// its transceive commands. The exports open one transceive handle at a
// time (xcvHandle) and close it before they return; the dialogs share one
// binding to the client library while they are open.
#pragma once

#include "platform/base/base.h"

#include <string>

class QmxClient;
class LogChannel;

namespace pmui {

// Private messages of the library's dialogs.
inline constexpr UINT WM_POPULATE_PRINTER_LIST = 1474;
inline constexpr UINT WM_REFRESH_PRINTER_LIST = 1475;
inline constexpr UINT WM_DELETE_ALL_PRINTERS = 1476;
inline constexpr UINT WM_DISPLAY_PRINTER_PROPERTIES = 1477;
inline constexpr UINT WM_RETRIEVE_COMM_STATUS = 1478;
inline constexpr UINT WM_UPDATE_STATUS = 1479;
inline constexpr UINT WM_DISCOVER_PRINTER = 1480;
inline constexpr UINT WM_PRINTERS_NOT_DELETED = 1481;
inline constexpr UINT WM_ENABLE_ADDPORT_RADIOS = 1482;
inline constexpr UINT WM_ITEM_SELECTED = 1483;
inline constexpr UINT WM_UPDATE_DEVICE_LIST_TO_REMOVE = 1484;

// Dialog templates: the Windows 9x forms lack the true-end-of-job controls.
inline constexpr DWORD kAddPortTemplate = 1103;
inline constexpr DWORD kAddPortTemplate9x = 1104;
inline constexpr DWORD kConfigurePortTemplate = 1105;
inline constexpr DWORD kConfigurePortTemplate9x = 1106;

// The longest ANSI open name the spooler takes (without its terminator).
inline constexpr std::size_t kMaxOpenName = 259;

extern LogChannel portMonitorUiChannel;
void uiLog(unsigned level, const std::string& line);

struct UiState {
  HMODULE moduleInstance = nullptr;
  HANDLE xcvHandle = nullptr;
  DWORD addPortTemplateId = kAddPortTemplate;
  DWORD configurePortTemplateId = kConfigurePortTemplate;
};
UiState& uiState();

// The module prefix of the library ("pnqt" when it cannot be read).
std::string modulePrefix();

// "[server\],XcvMonitor name" or "[server\],XcvPort name"; empty when the
// result would exceed kMaxOpenName.
std::string buildXcvName(const std::string& serverName, const std::string& name, const std::string& kind);
// Opens xcvHandle: OpenPrinterA on NT 5 and later, the monitor library's
// xcvOpenPortExport before.
bool openXcvHandle(DWORD majorVersion, const std::string& openName, const std::string& serverName);
BOOL closeXcvHandle(DWORD majorVersion);

// The shared client binding; each answers the number of users after it.
DWORD acquireQmxClient();
DWORD releaseQmxClient();
// The binding while somebody holds it, else null.
QmxClient* sharedQmxClient();

// The six transceive senders: data as a narrow text, answer the monitor's
// status.
namespace PortMonitor {
DWORD doValidatePortName(const std::string& portName);
DWORD doDiscoverPrintServer(const std::string& properties);
DWORD doEnumExternalAdapter(const std::string& properties, BYTE adapter[3]);
DWORD doSetPortType(const std::string& portName);
DWORD doAddPort(const std::string& portName);
DWORD doDeletePort(const std::string& portName);
}  // namespace PortMonitor

}  // namespace pmui
