// The entries of the port monitor user interface: the spooler's table
// (InitializePrintMonitorUI) and the three functions the Windows 9x monitor
// calls by name. Every change reaches the monitor through its transceive
// channel.
#include "export/Common/Application.h"
#include "export/Common/BasicLogger.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "export/Common/RegistryPaths.h"
#include "monitorui/core/ManifestUI.h"
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/dialogs/PortDialogs.h"
#include "platform/classlib/classlib.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <string>

namespace {

using pmui::uiLog;
using pmui::uiState;

// The spooler's monitor user-interface table.
struct MonitorUi {
  DWORD dwMonitorUISize;
  BOOL (*pfnAddPortUI)(LPCWSTR, HWND, LPCWSTR, LPWSTR*);
  BOOL (*pfnConfigurePortUI)(LPCWSTR, HWND, LPCWSTR);
  BOOL (*pfnDeletePortUI)(LPCWSTR, HWND, LPCWSTR);
};

HMODULE ownModule() {
  static HMODULE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &found);
    return found;
  }();
  return module;
}

std::string narrow(LPCWSTR wide) {
  std::string out;
  for (; wide && *wide; ++wide) out.push_back(*wide < 0x100 ? static_cast<char>(*wide) : '?');
  return out;
}

FunctionTrace trace(const std::string& name) {
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  return FunctionTrace(logger, &pmui::portMonitorUiChannel, name, 2, isLogEnabled(pmui::portMonitorUiChannel, 2));
}

// Brands without the laser flag configure their ports with the network
// configuration program instead of these dialogs. A program that cannot be
// started is a failure of the export, never an exception out of it.
bool runsConfigurationProgram(BOOL& result) {
  if (isLaserBrand(uiState().moduleInstance)) return false;
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  const std::string commandLine = std::string(system) + "\\" + pmui::modulePrefix() + "cfg";
  try {
    Application program(commandLine);
    program.startAndWait();
    DWORD code = 0;
    result = program.getExitCode(code) ? TRUE : FALSE;
  } catch (...) {
    uiLog(1, "Cannot run " + commandLine);
    result = FALSE;
  }
  return true;
}

// The open name as the spooler takes it; empty when it is too long.
bool openChannel(LPCWSTR serverName, const std::string& name, const std::string& kind) {
  const std::string server = narrow(serverName);
  const std::string openName = pmui::buildXcvName(server, name, kind);
  if (openName.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  return pmui::openXcvHandle(OsVersion::getInstance().getMajorVersion(), openName, server);
}

// The library's own logger and edition object go with it when it is
// unloaded: its copies of them are private to it.
struct Unload {
  ~Unload() {
    BasicLogger::destroyInstance();
    Localize::destroyInstance();
  }
} unload;

void closeChannel() { pmui::closeXcvHandle(OsVersion::getInstance().getMajorVersion()); }

}  // namespace

extern "C" {

BOOL addPortUi(LPCWSTR serverName, HWND window, LPCWSTR monitorName, LPWSTR* portName);
BOOL configurePortUi(LPCWSTR serverName, HWND window, LPCWSTR portName);
BOOL deletePortUi(LPCWSTR serverName, HWND window, LPCWSTR portName);

const MonitorUi* InitializePrintMonitorUI() {
  static const MonitorUi table{sizeof(MonitorUi), &addPortUi, &configurePortUi, &deletePortUi};
  uiState().moduleInstance = ownModule();
  try {
    Localize::createInstance(ownModule());
    BasicLogger::createInstance();
  } catch (...) {
    // Without its logger the library still works.
  }
  return &table;
}

BOOL addPortUi(LPCWSTR serverName, HWND window, LPCWSTR monitorName, LPWSTR* /*portName: never written*/) {
  InitializePrintMonitorUI();
  FunctionTrace scope = trace("addPortUi");
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BOOL result = FALSE;
  if (runsConfigurationProgram(result)) return result;
  if (!window) return FALSE;
  if (!openChannel(serverName, narrow(monitorName), "XcvMonitor")) return FALSE;
  ManifestUI manifest(OsVersion::getInstance());
  result = pmui::showAddPortDialog(window);
  const DWORD error = GetLastError();
  closeChannel();
  SetLastError(error);
  return result;
}

BOOL configurePortUi(LPCWSTR serverName, HWND window, LPCWSTR portName) {
  InitializePrintMonitorUI();
  FunctionTrace scope = trace("configurePortUI portname=" + narrow(portName));
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BOOL result = FALSE;
  if (runsConfigurationProgram(result)) return result;
  if (!window) return FALSE;
  if (!openChannel(serverName, narrow(portName), "XcvPort")) return FALSE;
  ManifestUI manifest(OsVersion::getInstance());
  pmui::showConfigurePortDialog(window, portName ? std::u16string(portName) : std::u16string());
  closeChannel();
  return TRUE;
}

BOOL deletePortUi(LPCWSTR serverName, HWND window, LPCWSTR portName) {
  InitializePrintMonitorUI();
  const std::string name = narrow(portName);
  FunctionTrace scope = trace("deletePortUI, portName=" + name);
  if (!window) return FALSE;
  if (!openChannel(serverName, name, "XcvPort")) return FALSE;
  const DWORD status = pmui::PortMonitor::doDeletePort(name);
  closeChannel();
  if (status != ERROR_SUCCESS) {
    SetLastError(status);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
