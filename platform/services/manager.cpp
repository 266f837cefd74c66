// The manager's side: the services in the registry, starting their
// programs, and sending them controls.
#include "platform/base/localsocket.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/services/RunState.h"
#include "platform/services/StatusNotification.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace platform::services {

using namespace detail;

namespace {

constexpr DWORD kManagerMagic = 0x4D435353;  // "SSCM"
constexpr DWORD kServiceMagic = 0x56435353;  // "SSCV"
constexpr std::size_t kMaxName = 256;

struct Handle {
  DWORD magic;
  std::string name;  // the service's name as created
  // The last notification asked for, under handlesLock.
  std::unique_ptr<StatusNotification> notification;
};

std::mutex handlesLock;
std::set<Handle*> handles;

SC_HANDLE makeHandle(DWORD magic, const std::string& name) {
  auto* handle = new Handle{magic, name, nullptr};
  std::lock_guard guard(handlesLock);
  handles.insert(handle);
  return reinterpret_cast<SC_HANDLE>(handle);
}

// The live handle of that kind, or null with ERROR_INVALID_HANDLE.
Handle* handleOf(SC_HANDLE handle, DWORD magic) {
  std::lock_guard guard(handlesLock);
  auto* h = reinterpret_cast<Handle*>(handle);
  if (!handle || !handles.count(h) || h->magic != magic) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return h;
}

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

std::string keyPath(const std::string& name) { return std::string(kServicesKey) + "\\" + name; }

class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() { close(); }
  LONG open(const std::string& name, REGSAM access) {
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath(name).c_str(), 0, access, &key);
  }
  DWORD getLong(const char* value, DWORD fallback) const {
    DWORD data = 0, size = sizeof data, type = 0;
    if (RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
      return fallback;
    return data;
  }
  std::string getText(const char* value) const {
    DWORD size = 0;
    if (RegQueryValueExA(key, value, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0) return {};
    std::vector<char> data(size + 1, '\0');
    if (RegQueryValueExA(key, value, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
      return {};
    return std::string(data.data());
  }
  LONG setLong(const char* value, DWORD data) {
    return RegSetValueExA(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  }
  void close() {
    if (key) RegCloseKey(key);
    key = nullptr;
  }
  LONG setText(const char* value, const std::string& text, DWORD type = REG_SZ) {
    return RegSetValueExA(key, value, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  }
  HKEY key = nullptr;
};

// The status as the manager answers it: stopped unless the program that
// reported it still lives.
StatusRecord currentStatus(const std::string& name, DWORD type) {
  StatusRecord record{};
  if (!readStatus(name, record) || !processAlive(record.pid, record.startTime) ||
      record.status.dwCurrentState == SERVICE_STOPPED) {
    const DWORD exitCode = record.status.dwCurrentState == SERVICE_STOPPED ? record.status.dwWin32ExitCode : 0;
    record = {};
    record.status.dwServiceType = type;
    record.status.dwCurrentState = SERVICE_STOPPED;
    record.status.dwWin32ExitCode = exitCode;
  }
  return record;
}

bool running(const StatusRecord& record) { return record.status.dwCurrentState != SERVICE_STOPPED; }

}  // namespace

bool detail::removeIfDeletable(const std::string& name) {
  Key key;
  if (key.open(name, KEY_READ) != ERROR_SUCCESS) {
    // Nothing of an unknown service stays behind (a lookup made its lock).
    if (!running(currentStatus(name, SERVICE_WIN32_OWN_PROCESS))) removeRunFiles(name);
    return true;
  }
  if (key.getLong("DeleteFlag", 0) != 1) return false;
  if (running(currentStatus(name, key.getLong("Type", SERVICE_WIN32_OWN_PROCESS)))) return false;
  key.close();
  SHDeleteKeyA(HKEY_LOCAL_MACHINE, keyPath(name).c_str());
  removeRunFiles(name);
  return true;
}

namespace {

bool validName(const char* name) {
  if (!name) return false;
  const std::size_t length = std::strlen(name);
  return length > 0 && length <= kMaxName && !std::strpbrk(name, "/\\");
}

bool readAll(int fd, void* data, std::size_t size, int timeoutMs) {
  auto* bytes = static_cast<char*>(data);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (size > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t got = ::read(fd, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

DWORD detail::waitForDispatcher(const std::string& name, DWORD pid) {
  const std::string socket = runPath(name, ".sock");
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch >= 0) ::inotify_add_watch(watch, runFolder().c_str(), IN_CREATE | IN_MOVED_TO | IN_ATTRIB);
  const int processFd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutSetting("ServiceStartTimeoutMs", 30000));
  DWORD result = ERROR_SERVICE_REQUEST_TIMEOUT;
  for (;;) {
    StatusRecord record{};
    const bool reported = readStatus(name, record) && record.reports > 0;
    if (reported && record.status.dwCurrentState == SERVICE_STOPPED) {
      result = record.status.dwWin32ExitCode != 0 ? record.status.dwWin32ExitCode : ERROR_PROCESS_ABORTED;
      break;
    }
    const int fd = reported ? platform::connectLocalSocket(socket) : -1;
    if (fd >= 0) {
      ::close(fd);
      result = ERROR_SUCCESS;
      break;
    }
    if (processFd < 0) {
      result = ERROR_PROCESS_ABORTED;
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd waits[2] = {{processFd, POLLIN, 0}, {watch, POLLIN, 0}};
    // Without inotify a bounded retry still finds the socket.
    ::poll(waits, watch >= 0 ? 2 : 1, watch >= 0 ? static_cast<int>(left) : std::min<int>(50, static_cast<int>(left)));
    if (waits[0].revents & POLLIN) {
      result = ERROR_PROCESS_ABORTED;
      break;
    }
    if (watch >= 0 && (waits[1].revents & POLLIN)) {
      char events[4096];
      while (::read(watch, events, sizeof events) > 0) {
      }
    }
  }
  if (processFd >= 0) ::close(processFd);
  if (watch >= 0) ::close(watch);
  return result;
}

SC_HANDLE OpenSCManagerA(LPCSTR machineName, LPCSTR databaseName, DWORD) {
  if (machineName && machineName[0]) {
    std::string name = machineName;
    if (name.rfind("\\\\", 0) == 0) name.erase(0, 2);
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof computer;
    GetComputerNameA(computer, &size);
    if (!platform::equalsIgnoreCase(name, computer)) {
      SetLastError(RPC_S_SERVER_UNAVAILABLE);
      return nullptr;
    }
  }
  if (databaseName && !platform::equalsIgnoreCase(databaseName, "ServicesActive")) {
    SetLastError(ERROR_DATABASE_DOES_NOT_EXIST);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return makeHandle(kManagerMagic, {});
}

SC_HANDLE CreateServiceA(SC_HANDLE manager, LPCSTR serviceName, LPCSTR displayName, DWORD, DWORD serviceType,
                         DWORD startType, DWORD errorControl, LPCSTR binaryPathName, LPCSTR, LPDWORD tagId, LPCSTR,
                         LPCSTR serviceStartName, LPCSTR) {
  if (!handleOf(manager, kManagerMagic)) return nullptr;
  if (!validName(serviceName)) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  if (!binaryPathName || !binaryPathName[0]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RunLock lock(serviceName);
  {
    Key existing;
    if (existing.open(serviceName, KEY_READ) == ERROR_SUCCESS) {
      const bool marked = existing.getLong("DeleteFlag", 0) == 1;
      existing.close();
      if (!marked || !removeIfDeletable(serviceName)) {
        SetLastError(marked ? ERROR_SERVICE_MARKED_FOR_DELETE : ERROR_SERVICE_EXISTS);
        return nullptr;
      }
    }
  }
  Key key;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath(serviceName).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &key.key, nullptr);
  if (result == ERROR_SUCCESS) result = key.setLong("Type", serviceType);
  if (result == ERROR_SUCCESS) result = key.setLong("Start", startType);
  if (result == ERROR_SUCCESS) result = key.setLong("ErrorControl", errorControl);
  if (result == ERROR_SUCCESS) result = key.setText("ImagePath", binaryPathName, REG_EXPAND_SZ);
  if (result == ERROR_SUCCESS) result = key.setText("DisplayName", displayName ? displayName : serviceName);
  if (result == ERROR_SUCCESS) result = key.setText("ObjectName", serviceStartName ? serviceStartName : "LocalSystem");
  if (result != ERROR_SUCCESS) {
    if (key.key) {
      key.close();
      SHDeleteKeyA(HKEY_LOCAL_MACHINE, keyPath(serviceName).c_str());
    }
    SetLastError(static_cast<DWORD>(result));
    return nullptr;
  }
  if (tagId) *tagId = 0;
  SetLastError(ERROR_SUCCESS);
  return makeHandle(kServiceMagic, serviceName);
}

SC_HANDLE OpenServiceA(SC_HANDLE manager, LPCSTR serviceName, DWORD) {
  if (!handleOf(manager, kManagerMagic)) return nullptr;
  if (!validName(serviceName)) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  {
    RunLock lock(serviceName);
    Key key;
    if (removeIfDeletable(serviceName) || key.open(serviceName, KEY_READ) != ERROR_SUCCESS) {
      SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
      return nullptr;
    }
  }
  SetLastError(ERROR_SUCCESS);
  return makeHandle(kServiceMagic, serviceName);
}

BOOL CloseServiceHandle(SC_HANDLE handle) {
  std::unique_ptr<Handle> closed(reinterpret_cast<Handle*>(handle));
  {
    std::lock_guard guard(handlesLock);
    if (!handle || !handles.erase(closed.get())) {
      static_cast<void>(closed.release());
      return fail(ERROR_INVALID_HANDLE);
    }
  }
  // Outside the lock: ending a notification waits for its callback, which
  // may call the manager.
  closed.reset();
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD NotifyServiceStatusChangeA(SC_HANDLE service, DWORD notifyMask, PSERVICE_NOTIFYA notify) {
  constexpr DWORD kKnownStates = SERVICE_NOTIFY_STOPPED | SERVICE_NOTIFY_START_PENDING | SERVICE_NOTIFY_STOP_PENDING |
                                 SERVICE_NOTIFY_RUNNING | SERVICE_NOTIFY_CONTINUE_PENDING |
                                 SERVICE_NOTIFY_PAUSE_PENDING | SERVICE_NOTIFY_PAUSED;
  if (!handleOf(service, kServiceMagic)) return ERROR_INVALID_HANDLE;
  if (!notify || !notify->pfnNotifyCallback || notify->dwVersion != SERVICE_NOTIFY_STATUS_CHANGE ||
      (notifyMask & kKnownStates) == 0)
    return ERROR_INVALID_PARAMETER;
  std::unique_ptr<StatusNotification> done;
  {
    std::lock_guard guard(handlesLock);
    auto* h = reinterpret_cast<Handle*>(service);
    if (!handles.count(h)) return ERROR_INVALID_HANDLE;
    if (h->notification && h->notification->pending()) return ERROR_BUSY;
    auto next = std::make_unique<StatusNotification>(h->name, notifyMask & kKnownStates, notify);
    if (!next->started()) return ERROR_TOO_MANY_OPEN_FILES;
    done = std::exchange(h->notification, std::move(next));
  }
  return ERROR_SUCCESS;
}

BOOL DeleteService(SC_HANDLE service) {
  Handle* h = handleOf(service, kServiceMagic);
  if (!h) return FALSE;
  RunLock lock(h->name);
  Key key;
  if (key.open(h->name, KEY_ALL_ACCESS) != ERROR_SUCCESS) return fail(ERROR_SERVICE_DOES_NOT_EXIST);
  if (key.getLong("DeleteFlag", 0) == 1) return fail(ERROR_SERVICE_MARKED_FOR_DELETE);
  if (const LONG result = key.setLong("DeleteFlag", 1); result != ERROR_SUCCESS)
    return fail(static_cast<DWORD>(result));
  key.close();
  removeIfDeletable(h->name);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD detail::launchProgram(const std::string& name, DWORD argc, LPCSTR* argv, DWORD& pid) {
  RunLock lock(name);
  Key key;
  if (key.open(name, KEY_READ) != ERROR_SUCCESS) return ERROR_SERVICE_DOES_NOT_EXIST;
  if (key.getLong("DeleteFlag", 0) == 1) return ERROR_SERVICE_MARKED_FOR_DELETE;
  if (key.getLong("Start", SERVICE_DEMAND_START) == SERVICE_DISABLED) return ERROR_SERVICE_DISABLED;
  const DWORD type = key.getLong("Type", SERVICE_WIN32_OWN_PROCESS);
  if (running(currentStatus(name, type))) return ERROR_SERVICE_ALREADY_RUNNING;
  std::string line = key.getText("ImagePath");
  // The arguments travel in the status file's neighbour, for the dispatcher.
  std::string arguments;
  for (DWORD i = 0; argv && i < argc; ++i) arguments += std::string(argv[i] ? argv[i] : "") + '\n';
  const std::string argumentsPath = runPath(name, ".args");
  ::unlink(argumentsPath.c_str());
  if (!arguments.empty()) {
    FILE* file = std::fopen(argumentsPath.c_str(), "we");
    if (file) {
      std::fwrite(arguments.data(), 1, arguments.size(), file);
      std::fclose(file);
    }
  }
  std::vector<char> commandLine(line.begin(), line.end());
  commandLine.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (line.empty() || !CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                                      nullptr, &startup, &process)) {
    const DWORD error = line.empty() ? ERROR_FILE_NOT_FOUND : GetLastError();
    ::unlink(argumentsPath.c_str());
    return error;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  pid = process.dwProcessId;
  // Written before the lock goes: the dispatcher checks it under the lock.
  StatusRecord record{};
  record.pid = pid;
  record.startTime = processStartTime(pid);
  record.status.dwServiceType = type;
  record.status.dwCurrentState = SERVICE_START_PENDING;
  return writeStatus(name, record) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

namespace {

// Starts the watcher of a service with a restart among its failure
// actions and waits, bounded, until the service is watched (by it, or by
// one that watches already). Without the program the service runs
// unwatched.
void startWatcher(const std::string& name) {
  if (!readFailureActions(name).restarts()) return;
  const HANDLE watching = CreateEventA(nullptr, TRUE, FALSE, watchEventName(name).c_str());
  if (!watching) return;
  ResetEvent(watching);
  std::string line = "servicewatch " + platform::quoteArgument(name);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                     &process)) {
    const HANDLE ends[2] = {watching, process.hProcess};
    WaitForMultipleObjects(2, ends, FALSE, timeoutSetting("ServiceStartTimeoutMs", 30000));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(watching);
}

}  // namespace

BOOL StartServiceA(SC_HANDLE service, DWORD argc, LPCSTR* argv) {
  Handle* h = handleOf(service, kServiceMagic);
  if (!h) return FALSE;
  DWORD pid = 0;
  DWORD result = launchProgram(h->name, argc, argv, pid);
  if (result == ERROR_SUCCESS) result = waitForDispatcher(h->name, pid);
  if (result != ERROR_SUCCESS) return fail(result);
  startWatcher(h->name);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD detail::queryStatus(const std::string& name, SERVICE_STATUS_PROCESS& status) {
  StatusRecord record{};
  {
    RunLock lock(name);
    Key key;
    if (key.open(name, KEY_READ) != ERROR_SUCCESS) return ERROR_SERVICE_DOES_NOT_EXIST;
    record = currentStatus(name, key.getLong("Type", SERVICE_WIN32_OWN_PROCESS));
    key.close();
    removeIfDeletable(name);
  }
  status = {};
  std::memcpy(&status, &record.status, sizeof record.status);
  status.dwProcessId = running(record) ? record.pid : 0;
  return ERROR_SUCCESS;
}

BOOL QueryServiceStatusEx(SC_HANDLE service, int infoLevel, LPBYTE buffer, DWORD bufferSize, LPDWORD bytesNeeded) {
  Handle* h = handleOf(service, kServiceMagic);
  if (!h) return FALSE;
  if (infoLevel != SC_STATUS_PROCESS_INFO) return fail(ERROR_INVALID_LEVEL);
  if (!bytesNeeded) return fail(ERROR_INVALID_PARAMETER);
  *bytesNeeded = sizeof(SERVICE_STATUS_PROCESS);
  if (!buffer || bufferSize < sizeof(SERVICE_STATUS_PROCESS)) return fail(ERROR_INSUFFICIENT_BUFFER);
  SERVICE_STATUS_PROCESS out{};
  if (const DWORD error = queryStatus(h->name, out); error != ERROR_SUCCESS) return fail(error);
  std::memcpy(buffer, &out, sizeof out);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status) {
  if (!status) return fail(ERROR_INVALID_PARAMETER);
  SERVICE_STATUS_PROCESS full{};
  DWORD needed = 0;
  if (!QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&full), sizeof full, &needed))
    return FALSE;
  std::memcpy(status, &full, sizeof *status);
  return TRUE;
}

BOOL ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) {
  Handle* h = handleOf(service, kServiceMagic);
  if (!h) return FALSE;
  if (!status) return fail(ERROR_INVALID_PARAMETER);
  if (control < SERVICE_CONTROL_STOP || control > 255) return fail(ERROR_INVALID_PARAMETER);
  SERVICE_STATUS_PROCESS before{};
  DWORD needed = 0;
  if (!QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&before), sizeof before, &needed))
    return FALSE;
  std::memcpy(status, &before, sizeof *status);
  if (before.dwCurrentState == SERVICE_STOPPED) return fail(ERROR_SERVICE_NOT_ACTIVE);
  if (control != SERVICE_CONTROL_INTERROGATE) {
    if (before.dwCurrentState == SERVICE_START_PENDING || before.dwCurrentState == SERVICE_STOP_PENDING)
      return fail(ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
    const DWORD needs = control == SERVICE_CONTROL_STOP ? SERVICE_ACCEPT_STOP
                        : (control == SERVICE_CONTROL_PAUSE || control == SERVICE_CONTROL_CONTINUE)
                            ? SERVICE_ACCEPT_PAUSE_CONTINUE
                            : 0;
    if (needs && !(before.dwControlsAccepted & needs)) return fail(ERROR_INVALID_SERVICE_CONTROL);
  }
  const int fd = platform::connectLocalSocket(runPath(h->name, ".sock"));
  if (fd < 0) return fail(ERROR_SERVICE_NOT_ACTIVE);
  DWORD reply = ERROR_SERVICE_REQUEST_TIMEOUT;
  const bool answered =
      platform::localPeerIsSameUser(fd) && ::write(fd, &control, sizeof control) == sizeof control &&
      readAll(fd, &reply, sizeof reply, static_cast<int>(timeoutSetting("ServiceControlTimeoutMs", 30000)));
  ::close(fd);
  if (!answered) {
    // A dispatcher closes without an answer only as its process ends: the
    // socket goes before the process is gone.
    const int processFd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(before.dwProcessId), 0));
    if (processFd >= 0) {
      pollfd wait{processFd, POLLIN, 0};
      ::poll(&wait, 1, static_cast<int>(timeoutSetting("ServiceControlTimeoutMs", 30000)));
      ::close(processFd);
    }
  }
  // The program's last report, or stopped when it died meanwhile.
  SERVICE_STATUS_PROCESS after{};
  if (QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&after), sizeof after, &needed))
    std::memcpy(status, &after, sizeof *status);
  // A program that ended on the control has stopped: that is an answer too.
  if (!answered && after.dwCurrentState != SERVICE_STOPPED) return fail(ERROR_SERVICE_REQUEST_TIMEOUT);
  if (answered && reply != ERROR_SUCCESS) return fail(reply);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL ChangeServiceConfigA(SC_HANDLE service, DWORD serviceType, DWORD startType, DWORD errorControl,
                          LPCSTR binaryPathName, LPCSTR, LPDWORD tagId, LPCSTR, LPCSTR serviceStartName, LPCSTR,
                          LPCSTR displayName) {
  Handle* h = handleOf(service, kServiceMagic);
  if (!h) return FALSE;
  RunLock lock(h->name);
  Key key;
  if (key.open(h->name, KEY_ALL_ACCESS) != ERROR_SUCCESS) return fail(ERROR_SERVICE_DOES_NOT_EXIST);
  if (key.getLong("DeleteFlag", 0) == 1) return fail(ERROR_SERVICE_MARKED_FOR_DELETE);
  LONG result = ERROR_SUCCESS;
  if (serviceType != SERVICE_NO_CHANGE) result = key.setLong("Type", serviceType);
  if (result == ERROR_SUCCESS && startType != SERVICE_NO_CHANGE) result = key.setLong("Start", startType);
  if (result == ERROR_SUCCESS && errorControl != SERVICE_NO_CHANGE) result = key.setLong("ErrorControl", errorControl);
  if (result == ERROR_SUCCESS && binaryPathName) result = key.setText("ImagePath", binaryPathName, REG_EXPAND_SZ);
  if (result == ERROR_SUCCESS && serviceStartName) result = key.setText("ObjectName", serviceStartName);
  if (result == ERROR_SUCCESS && displayName) result = key.setText("DisplayName", displayName);
  if (result != ERROR_SUCCESS) return fail(static_cast<DWORD>(result));
  if (tagId) *tagId = 0;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

bool detail::FailureActions::restarts() const {
  for (const FailureAction& action : actions)
    if (action.type == SC_ACTION_RESTART) return true;
  return false;
}

detail::FailureAction detail::FailureActions::forFailure(unsigned failure) const {
  if (actions.empty() || failure == 0) return {};
  return actions[std::min<std::size_t>(failure, actions.size()) - 1];
}

FailureActions detail::readFailureActions(const std::string& name) {
  FailureActions result;
  Key key;
  if (key.open(name, KEY_READ) != ERROR_SUCCESS) return result;
  std::vector<BYTE> bytes(sizeof(FailureActionsHead) + kMaxFailureActions * sizeof(FailureAction));
  DWORD size = static_cast<DWORD>(bytes.size());
  DWORD type = 0;
  if (RegQueryValueExA(key.key, "FailureActions", nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS ||
      type != REG_BINARY || size < sizeof(FailureActionsHead))
    return result;
  FailureActionsHead head;
  std::memcpy(&head, bytes.data(), sizeof head);
  // A value cut short or naming more actions than it holds keeps what it holds.
  const std::size_t held = (size - sizeof head) / sizeof(FailureAction);
  result.resetPeriod = head.resetPeriod;
  result.actions.resize(std::min<std::size_t>(head.count, held));
  if (!result.actions.empty())
    std::memcpy(result.actions.data(), bytes.data() + sizeof head, result.actions.size() * sizeof(FailureAction));
  return result;
}

BOOL ChangeServiceConfig2A(SC_HANDLE service, DWORD infoLevel, LPVOID info) {
  Handle* h = handleOf(service, kServiceMagic);
  if (!h) return FALSE;
  if (infoLevel != SERVICE_CONFIG_FAILURE_ACTIONS) return fail(ERROR_INVALID_LEVEL);
  if (!info) return fail(ERROR_INVALID_PARAMETER);
  const auto* actions = static_cast<const SERVICE_FAILURE_ACTIONSA*>(info);
  if (actions->cActions > kMaxFailureActions || (actions->cActions > 0 && !actions->lpsaActions))
    return fail(ERROR_INVALID_PARAMETER);
  if ((actions->lpRebootMsg && *actions->lpRebootMsg) || (actions->lpCommand && *actions->lpCommand))
    return fail(ERROR_NOT_SUPPORTED);
  FailureActionsHead head;
  head.resetPeriod = actions->dwResetPeriod;
  head.count = actions->cActions;
  std::vector<BYTE> bytes(sizeof head + head.count * sizeof(FailureAction));
  std::memcpy(bytes.data(), &head, sizeof head);
  for (DWORD i = 0; i < actions->cActions; ++i) {
    const SC_ACTION& action = actions->lpsaActions[i];
    if (action.Type != SC_ACTION_NONE && action.Type != SC_ACTION_RESTART) return fail(ERROR_NOT_SUPPORTED);
    const FailureAction stored{action.Type, action.Delay};
    std::memcpy(bytes.data() + sizeof head + i * sizeof stored, &stored, sizeof stored);
  }
  RunLock lock(h->name);
  Key key;
  if (key.open(h->name, KEY_ALL_ACCESS) != ERROR_SUCCESS) return fail(ERROR_SERVICE_DOES_NOT_EXIST);
  if (key.getLong("DeleteFlag", 0) == 1) return fail(ERROR_SERVICE_MARKED_FOR_DELETE);
  const LONG result = head.count == 0 ? RegDeleteValueA(key.key, "FailureActions")
                                      : RegSetValueExA(key.key, "FailureActions", 0, REG_BINARY, bytes.data(),
                                                       static_cast<DWORD>(bytes.size()));
  if (result != ERROR_SUCCESS && !(head.count == 0 && result == ERROR_FILE_NOT_FOUND))
    return fail(static_cast<DWORD>(result));
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace platform::services
