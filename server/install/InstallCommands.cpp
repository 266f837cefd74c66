#include "server/install/InstallCommands.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Exception.h"
#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "platform/spooler/spooler.h"
#include "server/events/EventFanOut.h"
#include "server/install/Registration.h"
#include "server/library/QmxSystem.h"
#include "server/log/ServerLog.h"
#include "server/main/ServiceMode.h"

#include <algorithm>

namespace {

class SpoolerMonitorRemoval final : public MonitorRemoval {
 public:
  DWORD deleteMonitor(const std::string& environment, const std::string& name) override {
    std::string environmentText = environment;
    std::string nameText = name;
    return DeleteMonitorA(nullptr, environmentText.data(), nameText.data()) ? ERROR_SUCCESS : GetLastError();
  }
};

SpoolerMonitorRemoval spoolerRemoval;
MonitorRemoval* monitorRemoval = &spoolerRemoval;

void keepFirst(DWORD& first, DWORD result) {
  if (first == ERROR_SUCCESS) first = result;
}

bool installed() {
  try {
    return Localize::getInstance()->hasDefaultModelName();
  } catch (...) {
    return false;
  }
}

bool ntLine() {
  try {
    return OsVersion::getInstance().isWindowsNT();
  } catch (...) {
    return false;
  }
}

DWORD codeOf(const Exception& e) { return e.getCode() != 0 ? static_cast<DWORD>(e.getCode()) : ERROR_GEN_FAILURE; }

// One export of the service library; a non-zero result is logged with the
// text and answered.
DWORD callLibrary(const char* exportName, const char* failureText) {
  const DWORD result = QmxSystem::getInstance().call(exportName);
  if (result != ERROR_SUCCESS) ServiceLog::write(failureText, result);
  return result;
}

// The server's process-wide objects for a command's span.
class ServerObjects {
 public:
  ServerObjects() {
    QmxSystem::getInstance();
    EventFanOut::getInstance();
  }
  ~ServerObjects() {
    EventFanOut::destroyInstance();
    QmxSystem::destroyInstance();
  }
};

std::string monitorName() {
  std::string name = Localize::getInstance()->getDefaultPrinterModelId() + " Port";
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

DWORD UninstallPrintMonitorNT() {
  try {
    const DWORD result = monitorRemoval->deleteMonitor("W32X86", monitorName());
    if (result != ERROR_SUCCESS) ServiceLog::write("DeleteMonitor() error=", result);
    // A monitor that was never added leaves nothing to remove.
    return result == ERROR_UNKNOWN_PRINT_MONITOR ? ERROR_SUCCESS : result;
  } catch (const Exception& e) {
    ServiceLog::write("UninstallPrintMonitor() exception error=", codeOf(e));
    return codeOf(e);
  }
}

DWORD ResumeNT() {
  try {
    DWORD first = ERROR_SUCCESS;
    const DWORD service = InstallCOMService();
    if (service != ERROR_SERVICE_EXISTS) keepFirst(first, service);
    keepFirst(first, RegisterProxyComService());
    keepFirst(first, callLibrary("QmxResume", "::ResumeNT() Server::QmxResume() error="));
    return first;
  } catch (const Exception& e) {
    ServiceLog::write("::ResumeNT() exception error=", codeOf(e));
    return codeOf(e);
  }
}

DWORD SuspendNT() {
  try {
    DWORD first = callLibrary("QmxSuspend", "::SuspendNT() Server::QmxSuspend() error=");
    // Suspended before: no service is left to remove.
    if (const DWORD service = UninstallCOMService(); service != ERROR_SERVICE_DOES_NOT_EXIST) keepFirst(first, service);
    keepFirst(first, UnregisterProxyComService());
    return first;
  } catch (const Exception& e) {
    ServiceLog::write("::SuspendNT() exception error=", codeOf(e));
    return codeOf(e);
  }
}

DWORD InstallNT() {
  try {
    // The product's key keeps its default access: write access for every
    // account would let any user change what the service (run for all of
    // them) loads.
    DWORD first = ERROR_SUCCESS;
    if (!installed()) keepFirst(first, callLibrary("QmxInstall", "::InstallNT() Server::QmxInstall error="));
    keepFirst(first, ResumeNT());
    InstallCOMService();
    return first;
  } catch (const Exception& e) {
    ServiceLog::write("::InstallNT() exception error=", codeOf(e));
    return codeOf(e);
  }
}

DWORD UninstallNT() {
  try {
    if (!installed()) {
      ServiceLog::write("UninstallNT() - Qmx is not installed");
      return ERROR_SUCCESS;
    }
    ServerObjects objects;
    DWORD first = UninstallPrintMonitorNT();
    keepFirst(first, SuspendNT());
    // From here nothing is written to any log: the logs go with the system.
    BasicLogger::disable();
    keepFirst(first, QmxSystem::getInstance().call("QmxUninstall"));
    UninstallCOMService();
    return first;
  } catch (const Exception& e) {
    ServiceLog::write("::UninstallNT() exception error=", codeOf(e));
    return codeOf(e);
  }
}

DWORD unknownVersion(const char* text) {
  ServiceLog::write(text);
  return ERROR_NOT_SUPPORTED;
}

bool plainModuleName(const std::string& name) {
  if (name.empty() || name.size() >= MAX_PATH || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20;
  });
}

}  // namespace

void setMonitorRemoval(MonitorRemoval* removal) { monitorRemoval = removal ? removal : &spoolerRemoval; }

DWORD Install() { return ntLine() ? InstallNT() : unknownVersion("::Install() unknown Windows version"); }
DWORD Uninstall() { return ntLine() ? UninstallNT() : unknownVersion("::Uninstall() unknown Windows version"); }
DWORD Resume() { return ntLine() ? ResumeNT() : unknownVersion("::Resume() unknown Windows version"); }
DWORD Suspend() { return ntLine() ? SuspendNT() : unknownVersion("::Suspend() unknown Windows version"); }

DWORD UninstallPrintMonitor() {
  return ntLine() ? UninstallPrintMonitorNT() : unknownVersion("::UninstallPrintMonitor() unknown Windows version");
}

DWORD AddTransport(const std::string& name) {
  try {
    if (!installed()) {
      ServiceLog::write("AddTransport() - Qmx is not installed");
      return kNotInstalled;
    }
    if (!plainModuleName(name)) {
      ServiceLog::write("Server::QmxAddTransport() error=", ERROR_INVALID_PARAMETER);
      return ERROR_INVALID_PARAMETER;
    }
    const DWORD result = QmxSystem::getInstance().call("QmxAddTransport", name.c_str());
    if (result != ERROR_SUCCESS) ServiceLog::write("Server::QmxAddTransport() error=", result);
    return result;
  } catch (const Exception& e) {
    ServiceLog::write("AddTransport() exception error=", codeOf(e));
    return codeOf(e);
  }
}

DWORD AddMonitor() {
  try {
    if (!installed()) {
      ServiceLog::write("AddMonitor() - Qmx is not installed");
      return kNotInstalled;
    }
    ServerObjects objects;
    const DWORD result = QmxSystem::getInstance().call("QmxAddMonitor");
    if (result == ERROR_SUCCESS || result == ERROR_PRINT_MONITOR_ALREADY_INSTALLED || result == ERROR_ALREADY_EXISTS)
      return ERROR_SUCCESS;
    ServiceLog::write("Server::QmxAddMonitor() error=", result);
    return result;
  } catch (const Exception& e) {
    ServiceLog::write("AddMonitor() exception error=", codeOf(e));
    return codeOf(e);
  }
}
