// The entries of PNQTlmpm: Initialize and Uninitialize, the spooler's
// InitializePrintMonitor2 with its routine table (the transceive table),
// the silent installation and the transceive exports for hosts other than
// the spooler. The routines are thin adapters: they convert the spooler's
// texts, find the port record and call the PrintMonitor.
#include "export/Common/BasicLogger.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryPaths.h"
#include "export/Common/Win32Exception.h"
#include "monitor/core/PrintMonitor.h"
#include "platform/modules/modules.h"
#include "service/model/PropertyText.h"

#include <cstddef>
#include <cstring>
#include <mutex>

namespace {

constexpr const char* kPortnameKey = "<Name>Portname</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kSilentInstallKey = "<Name>SilentInstall</Name><Type>String</Type><Access>Writeable</Access>";
constexpr DWORD kEmptyBufferNeeded = 8192;

std::string text(DWORD value) { return std::to_string(value); }

HMODULE ownModule() {
  static HMODULE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &found);
    return found;
  }();
  return module;
}

PrintMonitor& pm() { return PrintMonitor::getInstance(); }

DWORD portHandleOf(HANDLE handle) { return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(handle)); }
HANDLE handleOf(DWORD port) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(port)); }

void replaceUnderscores(std::string& text) {
  for (char& c : text)
    if (c == '_') c = ' ';
}

// -------------------------------------------------------- transceive table

BOOL xcvEnumPorts(HANDLE, LPWSTR, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned) {
  if (!needed || !returned) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (size == 0) {
    *returned = 0;
    *needed = kEmptyBufferNeeded;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  FunctionTrace scope(logger, &printMonitorChannel,
                      "PrintMonitorXcv::enumPorts(level=" + text(level) + " portListSize=" + text(size) + ")", 2,
                      isLogEnabled(printMonitorChannel, 2));
  try {
    MonitorState& state = monitorState();
    if (!state.discoveryDone.exchange(true) && !state.laserBrand) {
      monitorLog(8, "PrintMonitorXcv::enumPorts() calling discovery");
      pm().discovery("ALL_TRANSPORT");
    }
    // Local devices have no port monitor of the system here to own their
    // ports: every transport's devices are listed, not only the network's.
    pm().enumeratePrinters("ALL_TRANSPORT");
  } catch (...) {
    monitorLog(1, "PrintMonitorXcv::enumPorts() caught exception");
  }
  const MonitorState& state = monitorState();
  std::vector<PortPointer> listed;
  for (DWORD handle : pm().portHandles()) {
    PortPointer port = pm().findPort(handle);
    if (port && port->listed && !port->portName.empty()) listed.push_back(port);
  }
  std::size_t total = 0;
  const std::size_t m = state.monitorName.size();
  const std::size_t d = state.portDescription.size();
  for (const PortPointer& port : listed) {
    const std::size_t n = port->portName.size();
    if (level == 1) total += sizeof(PORT_INFO_1W) + 2 * (n + 1);
    if (level == 2) total += sizeof(PORT_INFO_2W) + 2 * (n + m + d + 3);
  }
  *needed = static_cast<DWORD>(total);
  if (!ports || size < total) {
    *returned = 0;
    scope.setResult("FALSE, insufficient buffer, sizeNeeded=" + text(*needed));
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  *returned = 0;
  const std::size_t recordSize = level == 1 ? sizeof(PORT_INFO_1W) : level == 2 ? sizeof(PORT_INFO_2W) : 0;
  LPBYTE end = ports + size;
  auto place = [&end](const std::string& narrow) {
    const std::u16string wide = wideText(narrow);
    end -= (wide.size() + 1) * 2;
    std::memcpy(end, wide.c_str(), (wide.size() + 1) * 2);
    return reinterpret_cast<LPWSTR>(end);
  };
  for (std::size_t i = 0; i < listed.size() && recordSize != 0; ++i) {
    if (level == 1) {
      PORT_INFO_1W info{};
      info.pName = place(listed[i]->portName);
      std::memcpy(ports + i * recordSize, &info, sizeof info);
    } else {
      PORT_INFO_2W info{};
      info.pPortName = place(listed[i]->portName);
      info.pMonitorName = place(state.monitorName);
      info.pDescription = place(state.portDescription);
      info.fPortType = PORT_TYPE_WRITE | PORT_TYPE_READ;
      std::memcpy(ports + i * recordSize, &info, sizeof info);
    }
    ++*returned;
  }
  scope.setResult("TRUE, portsReturned=" + text(*returned));
  SetLastError(0);
  return TRUE;
}

BOOL xcvOpenPort(HANDLE, LPWSTR name, PHANDLE port) {
  DWORD handle = 0;
  const BOOL opened = pm().openPort(narrowText(name), port ? &handle : nullptr);
  if (port) *port = handleOf(handle);
  return opened;
}

// A language monitor's entry: the spooler names the port and the table of
// the port monitor that owns it.
BOOL xcvOpenPortEx(HANDLE, HANDLE otherMonitor, LPWSTR portName, LPWSTR printerName, PHANDLE port,
                   MONITOR2* otherTable) {
  const std::string name = narrowText(portName);
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  FunctionTrace scope(logger, &printMonitorChannel, "PrintMonitorXcv::openPortEx  portName= " + name, 2,
                      isLogEnabled(printMonitorChannel, 2));
  if (!portName || !printerName || !port || !otherTable) {
    monitorLog(1, "openPortEx: invalid parameter, returning FALSE");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (name.compare(0, 2, "\\\\") == 0) {
    *port = nullptr;
    SetLastError(ERROR_UNKNOWN_PORT);
    scope.setResult("FALSE, UNC name");
    return FALSE;
  }
  DWORD device = 0;
  const DWORD lookup = pm().enumerateSpecificPrinter(name, &device);
  if (lookup == ERROR_SUCCESS) {
    *port = handleOf(device);
    pm().enumerationCallback(device, false, name);
    scope.setResult("TRUE handle=" + text(device));
    SetLastError(0);
    return TRUE;
  }
  monitorLog(8, "Not our Port Monitor");
  const DWORD fresh = pm().generatePortHandle();
  *port = handleOf(fresh);
  // The other monitor's table may lack the routines: nothing is called
  // through an absent entry.
  if (!otherTable->pfnOpenPort || !otherTable->pfnClosePort) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  HANDLE other = nullptr;
  const BOOL opened = otherTable->pfnOpenPort(otherMonitor, portName, &other);
  monitorLog(8, "OpenPortEx handle = " + text(portHandleOf(other)));
  if (opened) {
    otherTable->pfnClosePort(other);
    PortPointer record = pm().findOrMakePort(fresh);
    record->portName = name;
    record->listed = false;
    record->ours = false;
    record->otherMonitorHandle = portHandleOf(otherMonitor);
  }
  scope.setResult(std::string(opened ? "TRUE" : "FALSE") + " handle=" + text(fresh));
  SetLastError(lookup);
  return opened;
}

BOOL xcvStartDocPort(HANDLE handle, LPWSTR printerName, DWORD jobId, DWORD, LPBYTE) {
  const DWORD portHandle = portHandleOf(handle);
  PortPointer port = pm().findPort(portHandle);
  if (!port) {
    monitorLog(1, "PrintMonitorXcv::startDocPort(handle=" + text(portHandle) + ") PortInformation not found");
    return FALSE;
  }
  {
    auto job = std::make_unique<JobInfo>();
    job->jobId = jobId;
    job->printerNameW = printerName ? printerName : u"";
    std::lock_guard<std::mutex> guard(port->lock);
    port->jobs[jobId] = std::move(job);
  }
  std::u16string name = printerName ? printerName : u"";
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) {
    monitorLog(1, "PrintMonitorXcv::startDocPort(handle=" + text(portHandle) + ") returned rc=" +
                      text(GetLastError()));
    return FALSE;
  }
  const BOOL started = pm().startDocPort(portHandle, jobId, printer);
  const DWORD error = GetLastError();
  ClosePrinter(printer);
  SetLastError(error);
  return started;
}

BOOL xcvWritePort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD written) {
  const DWORD portHandle = portHandleOf(handle);
  if (!pm().findPort(portHandle)) return FALSE;
  return pm().writePort(portHandle, buffer, size, written);
}

BOOL xcvReadPort(HANDLE, LPBYTE, DWORD, LPDWORD) {
  monitorLog(8, "readPort()");
  return FALSE;
}

BOOL xcvEndDocPort(HANDLE handle) {
  const DWORD portHandle = portHandleOf(handle);
  PortPointer port = pm().findPort(portHandle);
  if (!port) {
    monitorLog(8, "PrintMonitorXcv::endDocPort() endDocPort() cannot find information on printer");
    SetLastError(0);
    return TRUE;
  }
  const DWORD jobId = port->currentJobId;
  std::u16string printerName;
  {
    std::lock_guard<std::mutex> guard(port->lock);
    auto it = port->jobs.find(jobId);
    if (it == port->jobs.end()) {
      monitorLog(1, "PrintMonitorXcv::endDocPort fails, Don't have jobInfo for spoolerJobId: " + text(jobId));
      return FALSE;
    }
    printerName = it->second->printerNameW;
  }
  pm().endDocPort(portHandle);
  const DWORD failure = port->jobFailure;
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (OpenPrinterW(printerName.data(), &printer, &defaults)) {
    if (!SetJobA(printer, jobId, 0, nullptr, JOB_CONTROL_SENT_TO_PRINTER)) {
      monitorLog(8, "PrintMonitorXcv::endDocPort() ::SetJob(SENT_TO_PRINTER) for jobId = " + text(jobId) +
                        " failed with error= " + text(GetLastError()));
      ClosePrinter(printer);
      SetLastError(0);
      return TRUE;
    }
    DWORD pending = 0;
    {
      std::lock_guard<std::mutex> guard(port->lock);
      auto it = port->jobs.find(jobId);
      if (it != port->jobs.end()) it->second->sentToPrinter = true;
      pending = port->teojPending;
    }
    if (pending == 0) {
      // A document whose data the device lost never reports its last page.
      if (failure == 0) {
        if (SetJobA(printer, jobId, 0, nullptr, JOB_CONTROL_LAST_PAGE_EJECTED))
          monitorLog(8, "PrintMonitorXcv::endDocPort() ::SetJob(LAST_PAGE_EJECTED) was successful for jobId = " +
                            text(jobId));
        else
          monitorLog(8, "PrintMonitorXcv::endDocPort() ::SetJob(LAST_PAGE_EJECTED) for jobId = " + text(jobId) +
                            " failed with error= " + text(GetLastError()));
      }
      std::lock_guard<std::mutex> guard(port->lock);
      port->jobs.erase(jobId);
    }
    ClosePrinter(printer);
    if (pending != 0) pm().finishIfTrueEndReported(jobId);
  }
  if (failure != 0) {
    monitorLog(1, "PrintMonitorXcv::endDocPort() spoolerJobId " + text(jobId) + " lost data at the device, rc=" +
                      text(failure));
    SetLastError(failure);
    return FALSE;
  }
  SetLastError(0);
  return TRUE;
}

BOOL xcvClosePortRoutine(HANDLE handle) {
  const DWORD portHandle = portHandleOf(handle);
  PortPointer port = pm().findPort(portHandle);
  if (!port) return FALSE;
  if (!port->ours) {
    monitorLog(8, "PrintMonitorXcv::closePort() -- not our Port Monitor");
    return TRUE;
  }
  return pm().closePort(portHandle);
}

BOOL xcvGetPrinterDataFromPort(HANDLE, DWORD, LPWSTR, LPWSTR, DWORD, LPWSTR, DWORD, LPDWORD) {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

BOOL xcvOpen(HANDLE, LPCWSTR object, DWORD access, PHANDLE xcv) {
  return pm().xcvOpenPort(narrowText(object), access, xcv);
}

DWORD xcvData(HANDLE xcv, LPCWSTR name, PBYTE input, DWORD inputSize, PBYTE output, DWORD outputSize,
              PDWORD needed) {
  return pm().xcvDataPort(xcv, name, input, inputSize, output, outputSize, needed);
}

BOOL xcvClose(HANDLE xcv) { return pm().xcvClosePort(xcv); }

extern "C" DWORD Uninitialize();

// The spooler is done with the monitor: the true-end-of-job thread is
// stopped and joined and what Initialize made is given back before the
// library goes.
void xcvShutdown(HANDLE) {
  pm().stopTeojThread();
  Uninitialize();
}

DWORD xcvSendRecvBidi(HANDLE, DWORD, LPCWSTR, void*, void**) {
  monitorLog(8, "sendRcvBidiDataFromPort");
  return 0;
}

MONITOR2 transceiveTable = [] {
  MONITOR2 table{};
  table.cbSize = sizeof(MONITOR2);
  table.pfnEnumPorts = xcvEnumPorts;
  table.pfnOpenPort = xcvOpenPort;
  table.pfnOpenPortEx = xcvOpenPortEx;
  table.pfnStartDocPort = xcvStartDocPort;
  table.pfnWritePort = xcvWritePort;
  table.pfnReadPort = xcvReadPort;
  table.pfnEndDocPort = xcvEndDocPort;
  table.pfnClosePort = xcvClosePortRoutine;
  table.pfnGetPrinterDataFromPort = xcvGetPrinterDataFromPort;
  table.pfnXcvOpenPort = xcvOpen;
  table.pfnXcvDataPort = xcvData;
  table.pfnXcvClosePort = xcvClose;
  table.pfnShutdown = xcvShutdown;
  table.pfnSendRecvBidiDataFromPort = xcvSendRecvBidi;
  return table;
}();

std::mutex initializeLock;

}  // namespace

extern "C" {

DWORD Initialize() {
  std::lock_guard<std::mutex> guard(initializeLock);
  MonitorState& state = monitorState();
  state.module = ownModule();
  Localize::createInstance(state.module);
  Localize* localize = Localize::getInstance();
  BasicLogger::createInstance();
  OsVersion& version = OsVersion::getInstance();
  state.windows9x = version.isWindows9x();
  state.client = std::make_unique<QmxClient>(state.module, "", !state.windows9x);
  state.service = std::make_unique<QmxClient>(localize->getLocalId() + "serv.dll", "", false);
  state.client->install();
  state.discoveryDone = false;
  state.laserBrand = isLaserBrand(state.module) != 0;
  std::string model;
  try {
    model = localize->getDefaultPrinterModelId();
  } catch (...) {
  }
  state.portDescription = model + (state.laserBrand ? " Port" : " Printer Port");
  state.monitorName = model + " Port";
  replaceUnderscores(state.portDescription);
  replaceUnderscores(state.monitorName);
  return 1;
}

DWORD Uninitialize() {
  std::lock_guard<std::mutex> guard(initializeLock);
  MonitorState& state = monitorState();
  state.client.reset();
  state.service.reset();
  PrintMonitor::getInstance().clearPorts();
  Localize::destroyInstance();
  BasicLogger::destroyInstance();
  return 1;
}

LPMONITOR2 InitializePrintMonitor2(MONITORINIT*, PHANDLE) {
  try {
    Initialize();
    if (isLogEnabled(printMonitorChannel, 8)) monitorLog(8, "InitializePrintMonitor() - XCV");
  } catch (const std::exception&) {
  } catch (...) {
  }
  const OsVersion& version = OsVersion::getInstance();
  // Windows 2000's spooler knows the table without its last routine.
  if (version.getMajorVersion() == 5 && version.getMinorVersion() == 0)
    transceiveTable.cbSize = static_cast<DWORD>(offsetof(MONITOR2, pfnSendRecvBidiDataFromPort));
  return &transceiveTable;
}

BOOL xcvOpenPortExport(HANDLE monitor, LPCWSTR object, DWORD access, PHANDLE xcv) {
  return xcvOpen(monitor, object, access, xcv);
}

DWORD xcvDataPortExport(HANDLE xcv, LPCWSTR name, PBYTE input, DWORD inputSize, PBYTE output, DWORD outputSize,
                        PDWORD needed) {
  return xcvData(xcv, name, input, inputSize, output, outputSize, needed);
}

BOOL xcvClosePortExport(HANDLE xcv) { return xcvClose(xcv); }

// An installer adds a port for a network device without a dialog.
DWORD Nt9xSilentInstall(const char* portName, const char* address) {
  const std::string name = portName ? portName : "";
  const std::string where = address ? address : "";
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  FunctionTrace scope(logger, &printMonitorChannel,
                      "PrintMonitor::Nt9xSilentInstall Portname=" + name + " Address=" + where, 2,
                      isLogEnabled(printMonitorChannel, 2));
  if (name.empty()) return ERROR_INVALID_PARAMETER;
  std::string properties;
  setStringProperty(properties, kSilentInstallKey, where);
  DWORD code = pm().validateAndDiscover(properties, name);
  if (code != ERROR_SUCCESS) return code;
  QmxClient* client = monitorState().client.get();
  if (!client) return ERROR_MOD_NOT_FOUND;
  code = client->setStringPrinter(monitorState().selectedDeviceHandle, kPortnameKey, name.c_str(),
                                  static_cast<DWORD>(name.size() + 1));
  QmxSettings settings;
  settings.setLong("Settings\\", "SilentInstall", 1, 0);
  std::string monitor = monitorState().monitorName;
  AddPortA(nullptr, nullptr, monitor.data());
  settings.deleteValue("Settings\\", "SilentInstall", 0);
  scope.setResult(static_cast<int>(code));
  return code;
}

}  // extern "C"
