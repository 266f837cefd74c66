#include "server/main/ServiceMode.h"

#include "export/Common/BasicDll.h"
#include "export/Common/Localize.h"
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/services/services.h"
#include "server/log/ServerLog.h"
#include "server/main/ServerMain.h"
#include "server/object/ServerReference.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The manager's functions, from "advapi32" by name. A name that cannot be
// bound fails like the function itself (0 or null), with the lookup's error.
// Loading and unloading "advapi32" need nothing more.
struct Advapi32Handler {
  void initialize(BasicDll<Advapi32Handler>&) {}
  void uninitialize(BasicDll<Advapi32Handler>&) {}
};

// Kept to the process's end: bound functions may be called from any
// thread until then, static destructors included.
std::mutex advapiLock;
BasicDll<Advapi32Handler>* advapi = nullptr;

template <class Function>
Function bound(const char* name) {
  std::lock_guard guard(advapiLock);
  try {
    if (!advapi) advapi = new BasicDll<Advapi32Handler>("advapi32");
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(advapi->getProcAddress(name)));
  } catch (const Win32Exception& e) {
    SetLastError(e.getCode() != 0 ? e.getCode() : ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
}

#define ADVAPI(name) bound<decltype(&platform::services::name)>(#name)

SC_HANDLE openManager() {
  auto open = ADVAPI(OpenSCManagerA);
  return open ? open(nullptr, "ServicesActive", SC_MANAGER_ALL_ACCESS) : nullptr;
}

void closeHandle(SC_HANDLE handle) {
  if (!handle) return;
  if (auto close = ADVAPI(CloseServiceHandle)) close(handle);
}

// Service mode's state: written by ServiceMain and the control handler.
SERVICE_STATUS serviceStatus{};
SERVICE_STATUS_HANDLE statusHandle = nullptr;
HANDLE serverEnded = nullptr;  // set when ServerMain has returned

void report(DWORD state) {
  serviceStatus.dwCurrentState = state;
  if (auto set = ADVAPI(SetServiceStatus)) set(statusHandle, &serviceStatus);
}

// How long a stop waits for the server thread: 10000 ms, or the root
// setting "ServiceStopWaitMs".
DWORD stopWait() {
  const long value = std::strtol(platform::rootSetting("ServiceStopWaitMs", "").c_str(), nullptr, 10);
  return value > 0 ? static_cast<DWORD>(value) : 10000;
}

void controlHandler(DWORD control) {
  switch (control) {
    case SERVICE_CONTROL_STOP:
      releaseServerReference();
      report(SERVICE_STOP_PENDING);
      WaitForSingleObject(serverEnded, stopWait());
      report(SERVICE_STOPPED);
      break;
    case SERVICE_CONTROL_INTERROGATE:
      report(SERVICE_RUNNING);
      break;
    default:
      // Pause and continue are accepted and change nothing.
      break;
  }
}

void serviceMain(DWORD, LPSTR*) {
  auto registerHandler = ADVAPI(RegisterServiceCtrlHandlerA);
  statusHandle = registerHandler ? registerHandler(comServiceName().c_str(), controlHandler) : nullptr;
  if (!statusHandle) {
    ServiceLog::write("ServiceMain() RegisterServiceCtrlHandler() error=", GetLastError());
    return;
  }
  serviceStatus.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  serviceStatus.dwControlsAccepted = SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_PAUSE_CONTINUE;
  report(SERVICE_RUNNING);
}

std::string programPath() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, length);
}

}  // namespace

std::string comServiceName() {
  std::string prefix = "PNQT";
  try {
    prefix = Localize::getInstance()->getLocalId();
  } catch (...) {
  }
  return prefix + "_device";
}

DWORD ComServiceStart() {
  serverEnded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread server([] {
    ServerMain();
    SetEvent(serverEnded);
  });
  addServerReference();

  std::string name = comServiceName();
  SERVICE_TABLE_ENTRYA table[] = {{name.data(), serviceMain}, {nullptr, nullptr}};
  auto dispatch = ADVAPI(StartServiceCtrlDispatcherA);
  DWORD result = ERROR_SUCCESS;
  if (!dispatch || !dispatch(table)) {
    result = GetLastError();
    ServiceLog::write("::ComServiceStart() StartServiceCtrlDispatcher() error=", result);
    releaseServerReference();
  }
  // The process ends with the service: a server thread still serving
  // clients goes with it, as the system ends the process.
  if (WaitForSingleObject(serverEnded, result == ERROR_SUCCESS ? 0 : stopWait()) != WAIT_OBJECT_0)
    ExitProcess(result);
  server.join();
  return result;
}

DWORD InstallCOMService() {
  SC_HANDLE manager = openManager();
  if (!manager) return GetLastError();
  // Quoted: a path with blanks would otherwise start "C:\Program".
  const std::string commandLine = "\"" + programPath() + "\" -service";
  const std::string name = comServiceName();
  auto create = ADVAPI(CreateServiceA);
  SC_HANDLE service =
      create ? create(manager, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                      SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, commandLine.c_str(), nullptr, nullptr, nullptr,
                      nullptr, nullptr)
             : nullptr;
  if (service) {
    closeHandle(service);
    closeHandle(manager);
    return ERROR_SUCCESS;
  }
  const DWORD error = GetLastError();
  if (error != ERROR_SERVICE_EXISTS) ServiceLog::write("::InstallCOMService() CreateService() error=", error);
  closeHandle(manager);
  return error;
}

DWORD UninstallCOMService() {
  SC_HANDLE manager = openManager();
  if (!manager) {
    const DWORD error = GetLastError();
    ServiceLog::write("::UninstallCOMService() OpenSCManager() error=", error);
    return error;
  }
  auto open = ADVAPI(OpenServiceA);
  SC_HANDLE service = open ? open(manager, comServiceName().c_str(), SERVICE_ALL_ACCESS) : nullptr;
  if (!service) {
    const DWORD error = GetLastError();
    ServiceLog::write("::UninstallCOMService() OpenService() error=", error);
    closeHandle(manager);
    return error;
  }
  // The stop is awaited as a notification of the stopped state, which also
  // comes when the program ends without reporting it.
  DWORD result = ERROR_SUCCESS;
  SERVICE_STATUS status{};
  status.dwCurrentState = SERVICE_RUNNING;
  if (auto control = ADVAPI(ControlService)) control(service, SERVICE_CONTROL_STOP, &status);
  // Both outlive the service's handle, whose closing ends a notification
  // still waiting.
  platform::ScopedHandle stopped;
  SERVICE_NOTIFYA notify{};
  if (status.dwCurrentState != SERVICE_STOPPED) {
    stopped.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    notify.dwVersion = SERVICE_NOTIFY_STATUS_CHANGE;
    notify.pfnNotifyCallback = [](PVOID record) { SetEvent(static_cast<SERVICE_NOTIFYA*>(record)->pContext); };
    notify.pContext = stopped.get();
    auto notifyChange = ADVAPI(NotifyServiceStatusChangeA);
    result = stopped && notifyChange ? notifyChange(service, SERVICE_NOTIFY_STOPPED, &notify) : GetLastError();
    if (result == ERROR_SUCCESS)
      result = WaitForSingleObject(stopped.get(), 10000) == WAIT_OBJECT_0 ? notify.dwNotificationStatus : ERROR_TIMEOUT;
  }
  auto remove = ADVAPI(DeleteService);
  if (!remove || !remove(service)) {
    result = GetLastError();
    if (result != ERROR_SERVICE_MARKED_FOR_DELETE)
      ServiceLog::write("::UninstallCOMService() DeleteService() error=", result);
  }
  closeHandle(service);
  closeHandle(manager);
  return result;
}
