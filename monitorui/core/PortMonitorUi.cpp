#include "monitorui/core/PortMonitorUi.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "export/Common/LogChannel.h"
#include "monitor/binding/QmxClient.h"
#include "monitorui/core/XcvCalls.h"
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

namespace pmui {

LogChannel portMonitorUiChannel("PortMonitorUI", 1);

void uiLog(unsigned level, const std::string& line) {
  if (!isLogEnabled(portMonitorUiChannel, level)) return;
  try {
    BasicLogger::getInstance()->log(portMonitorUiChannel, level, line);
  } catch (...) {
  }
}

UiState& uiState() {
  static UiState state;
  return state;
}

std::string modulePrefix() {
  try {
    return Localize::getInstance()->getLocalId();
  } catch (...) {
    return "pnqt";
  }
}

std::string buildXcvName(const std::string& serverName, const std::string& name, const std::string& kind) {
  std::string open;
  if (!serverName.empty()) open = serverName + "\\";
  open += "," + kind + " " + name;
  if (open.size() > kMaxOpenName) return std::string();
  return open;
}

bool openXcvHandle(DWORD majorVersion, const std::string& openName, const std::string& serverName) {
  UiState& state = uiState();
  if (majorVersion >= 5) {
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    std::string name = openName;
    return OpenPrinterA(name.data(), &state.xcvHandle, &defaults) != FALSE;
  }
  XcvCalls calls;
  return calls.doXcvOpenPortCall(state.xcvHandle, serverName, SERVER_ACCESS_ADMINISTER, &state.xcvHandle) != FALSE;
}

BOOL closeXcvHandle(DWORD majorVersion) {
  UiState& state = uiState();
  BOOL result = TRUE;
  if (majorVersion >= 5) {
    ClosePrinter(state.xcvHandle);
  } else {
    XcvCalls calls;
    result = calls.doXcvClosePortCall(state.xcvHandle);
  }
  // A closed handle is not used again: the next export opens its own.
  state.xcvHandle = nullptr;
  return result;
}

namespace {

std::mutex sharingLock;
std::unique_ptr<QmxClient> sharedClient;
DWORD sharedClientUsers = 0;

DWORD send(const std::string& logText, const std::string& data, const std::string& command,
           std::vector<BYTE>* output = nullptr) {
  uiLog(8, logText);
  XcvCalls calls;
  const DWORD status = calls.doXcv(uiState().xcvHandle, data, command);
  if (output) *output = calls.output();
  return status;
}

}  // namespace

DWORD acquireQmxClient() {
  std::lock_guard<std::mutex> guard(sharingLock);
  if (!sharedClient && sharedClientUsers == 0)
    sharedClient = std::make_unique<QmxClient>(uiState().moduleInstance, std::string(), false);
  return ++sharedClientUsers;
}

DWORD releaseQmxClient() {
  std::lock_guard<std::mutex> guard(sharingLock);
  if (sharedClientUsers == 0) return 0;
  if (--sharedClientUsers == 0) sharedClient.reset();
  return sharedClientUsers;
}

QmxClient* sharedQmxClient() {
  std::lock_guard<std::mutex> guard(sharingLock);
  return sharedClient.get();
}

namespace PortMonitor {

DWORD doValidatePortName(const std::string& portName) {
  return send("Calling XcvData(ValidatePort) portName=" + portName, portName, "ValidatePortName");
}

DWORD doDiscoverPrintServer(const std::string& properties) {
  return send("Calling XcvData(DiscoverPrintServer) address=" + properties, properties, "DiscoverPrintServer");
}

DWORD doEnumExternalAdapter(const std::string& properties, BYTE adapter[3]) {
  std::vector<BYTE> output;
  const DWORD status =
      send("Calling XcvData(EnumExternalAdapter portName=" + properties, properties, "EnumExternalAdapter", &output);
  // Only what the monitor answered is copied; the rest stays zero.
  std::memset(adapter, 0, 3);
  std::memcpy(adapter, output.data(), std::min<std::size_t>(3, output.size()));
  return status;
}

DWORD doSetPortType(const std::string& portName) {
  return send("Calling XcvData(doSetPortType)", portName, "SetPortType");
}

DWORD doAddPort(const std::string& portName) {
  return send("Calling XcvData(AddPort) portName=" + portName, portName, "AddPort");
}

DWORD doDeletePort(const std::string& portName) {
  return send("Calling XcvData(DeletePort) portName=" + portName, portName, "DeletePort");
}

}  // namespace PortMonitor

}  // namespace pmui
