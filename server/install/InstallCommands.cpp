#include "server/install/InstallCommands.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Exception.h"
#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "platform/spooler/spooler.h"
#include "server/events/EventFanOut.h"
#include "server/install/PeerToPeerLoaderEntry.h"
#include "server/install/Registration.h"
#include "server/library/QmxSystem.h"
#include "server/log/ServerLog.h"
#include "server/main/ServiceMode.h"
#include "platform/user/user.h"

#include <algorithm>
#include <future>

namespace {

class SpoolerMonitorRemoval final : public MonitorRemoval {
 public:
  DWORD deleteMonitor(const std::string& environment, const std::string& name) override {
    std::string environmentText = environment;
    std::string nameText = name;
    // An empty environment is the spooler's own.
    return DeleteMonitorA(nullptr, environment.empty() ? nullptr : environmentText.data(), nameText.data())
               ? ERROR_SUCCESS
               : GetLastError();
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

enum class Line { nt, windows9x, other };

Line platformLine() {
  try {
    const OsVersion& version = OsVersion::getInstance();
    if (version.isWindowsNT()) return Line::nt;
    if (version.isWindows9x()) return Line::windows9x;
  } catch (...) {
  }
  return Line::other;
}

DWORD codeOf(const Exception& e) { return e.getCode() != 0 ? e.getCode() : ERROR_GEN_FAILURE; }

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

// ------------------------------------------------------------ 9x line

// The monitor's key, removed directly when the spooler does not.
DWORD deleteMonitorKey() {
  const std::string path = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\" + monitorName();
  const LONG result = SHDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
  return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : static_cast<DWORD>(result);
}

DWORD deleteMonitor9x(const std::string& name) {
  try {
    const DWORD result = monitorRemoval->deleteMonitor("", name);
    if (result == ERROR_SUCCESS || result == ERROR_UNKNOWN_PRINT_MONITOR) return ERROR_SUCCESS;
    ServiceLog::write("deleteMonitor9x() ::DeleteMonitor() error=", result);
    return deleteMonitorKey();
  } catch (const Exception& e) {
    ServiceLog::write("deleteMonitor9x() exception error=", codeOf(e));
    return codeOf(e);
  }
}

// How long the spooler may take to remove the monitor before its key is
// removed directly.
constexpr auto kMonitorRemovalBound = std::chrono::milliseconds(5000);

DWORD UninstallPrintMonitor9x() {
  try {
    // The monitor's power window holds the monitor in the spooler: close it
    // first.
    const std::string window = "Power Management Window " + Localize::getInstance()->getLocalId();
    if (HWND power = FindWindowA(window.c_str(), window.c_str())) SendMessageA(power, WM_CLOSE, 0, 0);
    const std::string name = monitorName();
    std::future<DWORD> removal = std::async(std::launch::async, [name] { return deleteMonitor9x(name); });
    if (removal.wait_for(kMonitorRemovalBound) == std::future_status::ready) return removal.get();
    // A spooler that hangs: the key goes at once. The thread is never
    // killed; the spooler's channel bounds its wait, and the future's end
    // joins it.
    ServiceLog::write("UninstallPrintMonitor9x() the spooler did not answer, error=", WAIT_TIMEOUT);
    const DWORD result = deleteMonitorKey();
    removal.wait();
    return result;
  } catch (const Exception& e) {
    ServiceLog::write("UninstallPrintMonitor9x() exception error=", codeOf(e));
    return codeOf(e);
  }
}

DWORD Resume9x() {
  try {
    DWORD first = RegisterProxyCom();
    keepFirst(first, callLibrary("QmxResume", "::Resume() Server::QmxResume() error="));
    return first;
  } catch (const Exception& e) {
    ServiceLog::write("Resume() exception error=", codeOf(e));
    return codeOf(e);
  }
}

DWORD Suspend9x() {
  try {
    DWORD first = UnregisterProxyCom();
    keepFirst(first, callLibrary("QmxSuspend", "::Suspend9x() Server::QmxSuspend() error="));
    return first;
  } catch (const Exception& e) {
    ServiceLog::write("::Suspend9x() exception error=", codeOf(e));
    return codeOf(e);
  }
}

DWORD Install9x() {
  try {
    // Installed already: only the loader's entry is renewed (by the caller).
    if (installed()) return ERROR_SUCCESS;
    DWORD first = callLibrary("QmxInstall", "::Install9x() Server::QmxInstall() error=");
    keepFirst(first, Resume9x());
    return first;
  } catch (const Exception& e) {
    ServiceLog::write("::Install9x() exception error=", codeOf(e));
    return codeOf(e);
  }
}

DWORD Uninstall9x() {
  try {
    if (!installed()) {
      ServiceLog::write("::Uninstall9x() - Qmx is not installed");
      return ERROR_SUCCESS;
    }
    ServerObjects objects;
    DWORD first = UninstallPrintMonitor9x();
    keepFirst(first, Suspend9x());
    BasicLogger::disable();
    keepFirst(first, QmxSystem::getInstance().call("QmxUninstall"));
    return first;
  } catch (const Exception& e) {
    ServiceLog::write("::Uninstall9x() exception error=", codeOf(e));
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

DWORD Install() {
  switch (platformLine()) {
    case Line::nt:
      return InstallNT();
    case Line::windows9x: {
      DWORD first = Install9x();
      keepFirst(first, InstallPeerToPeerLoader());
      return first;
    }
    case Line::other:
      break;
  }
  return unknownVersion("::Install() unknown Windows version");
}

DWORD Uninstall() {
  switch (platformLine()) {
    case Line::nt:
      return UninstallNT();
    case Line::windows9x: {
      DWORD first = UninstallPeerToPeerLoader();
      keepFirst(first, Uninstall9x());
      return first;
    }
    case Line::other:
      break;
  }
  return unknownVersion("::Uninstall() unknown Windows version");
}

DWORD Resume() {
  switch (platformLine()) {
    case Line::nt:
      return ResumeNT();
    case Line::windows9x:
      return Resume9x();
    case Line::other:
      break;
  }
  return unknownVersion("::Resume() unknown Windows version");
}

DWORD Suspend() {
  switch (platformLine()) {
    case Line::nt:
      return SuspendNT();
    case Line::windows9x:
      return Suspend9x();
    case Line::other:
      break;
  }
  return unknownVersion("::Suspend() unknown Windows version");
}

DWORD UninstallPrintMonitor() {
  switch (platformLine()) {
    case Line::nt:
      return UninstallPrintMonitorNT();
    case Line::windows9x:
      return UninstallPrintMonitor9x();
    case Line::other:
      break;
  }
  return unknownVersion("::UninstallPrintMonitor() unknown Windows version");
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
