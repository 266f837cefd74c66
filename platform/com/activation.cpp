// The client's side of activation: connecting to a class's server, and
// starting that server once when nobody serves the class.
#include "platform/base/localsocket.h"
#include "platform/com/Connection.h"
#include "platform/com/sockets.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/services/services.h"

#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform::com {

// The registered in-process class, or null.
InprocCreate inprocClass(REFCLSID clsid);

bool threadInitialized();

namespace {

// Restarts of activation when a server stops while we connect to it.
constexpr int kAttempts = 4;

DWORD activationTimeout() {
  const std::string text = platform::rootSetting("ComActivationTimeoutMs", "30000");
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return value > 0 ? static_cast<DWORD>(value) : 30000;
}

std::string classesText(const std::string& path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char value[1024] = {};
  DWORD size = sizeof value - 1;
  const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(value) : std::string();
}

std::string localServerProgram(const CLSID& clsid) {
  return classesText("CLSID\\" + textFromGuid(clsid) + "\\LocalServer32", "");
}

// The service that serves the class: the "LocalService" of its application
// id, else the class's own "LocalService" key.
std::string localService(const CLSID& clsid) {
  const std::string classKey = "CLSID\\" + textFromGuid(clsid);
  const std::string applicationId = classesText(classKey, "AppId");
  std::string service = applicationId.empty() ? std::string() : classesText("AppId\\" + applicationId, "LocalService");
  if (service.empty()) service = classesText(classKey + "\\LocalService", "");
  return service;
}

// Starts the service (running already is as good): its process id, or 0
// with the failure in `hr`.
DWORD startService(const std::string& name, HRESULT& hr) {
  namespace svc = platform::services;
  hr = CO_E_SERVER_EXEC_FAILURE;
  SC_HANDLE manager = svc::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (!manager) return 0;
  SC_HANDLE service = svc::OpenServiceA(manager, name.c_str(), SERVICE_START | SERVICE_QUERY_STATUS);
  DWORD pid = 0;
  if (!service) {
    hr = REGDB_E_CLASSNOTREG;
  } else if (svc::StartServiceA(service, 0, nullptr) || GetLastError() == ERROR_SERVICE_ALREADY_RUNNING) {
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    if (svc::QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status), sizeof status,
                                  &needed))
      pid = status.dwProcessId;
  }
  if (service) svc::CloseServiceHandle(service);
  svc::CloseServiceHandle(manager);
  return pid;
}

// An open file whose exclusive lock serialises the starts of one class
// among every process of the root.
class StartLock {
 public:
  explicit StartLock(const CLSID& clsid) {
    const std::string path = socketFolder() + "/" + textFromGuid(clsid) + ".lock";
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~StartLock() {
    if (fd >= 0) ::close(fd);  // drops the lock
  }
  bool held() const { return fd >= 0; }

 private:
  int fd = -1;
};

// Starts the registered program and waits for its socket: answers the
// connected socket or -1 with the failure in `hr`.
int startServer(const CLSID& clsid, const std::string& path, HRESULT& hr) {
  const std::string program = localServerProgram(clsid);
  const std::string service = program.empty() ? localService(clsid) : std::string();
  if (program.empty() && service.empty()) {
    hr = REGDB_E_CLASSNOTREG;
    return -1;
  }
  // Watch before starting, so that the rename into place cannot be missed.
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0 || ::inotify_add_watch(watch, socketFolder().c_str(), IN_MOVED_TO | IN_CREATE) < 0) {
    if (watch >= 0) ::close(watch);
    hr = CO_E_SERVER_EXEC_FAILURE;
    return -1;
  }
  DWORD pid = 0;
  if (!service.empty()) {
    pid = startService(service, hr);
  } else {
    std::string line = program;
    if (line.find(' ') != std::string::npos && line.front() != '"') line = "\"" + line + "\"";
    line += " -embedding";
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
      pid = process.dwProcessId;
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    } else {
      hr = CO_E_SERVER_EXEC_FAILURE;
    }
  }
  if (pid == 0) {
    ::close(watch);
    return -1;
  }
  const int processFd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));

  int fd = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(activationTimeout());
  for (;;) {
    fd = platform::connectLocalSocket(path);
    if (fd >= 0) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd waits[2] = {{watch, POLLIN, 0}, {processFd, POLLIN, 0}};
    const int ready = ::poll(waits, processFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
    if (waits[0].revents & POLLIN) {
      char events[4096];
      while (::read(watch, events, sizeof events) > 0) {
      }
    }
    if (processFd >= 0 && (waits[1].revents & POLLIN)) {
      // The program ended; its socket may have come just before.
      fd = platform::connectLocalSocket(path);
      break;
    }
  }
  if (processFd >= 0) ::close(processFd);
  ::close(watch);
  if (fd < 0) hr = CO_E_SERVER_EXEC_FAILURE;
  return fd;
}

// `unanswered`: the connection ended before the server answered, so the
// server made no object for this client.
HRESULT connectAndActivate(int fd, const CLSID& clsid, REFIID riid, IUnknown** object, bool& unanswered) {
  unanswered = false;
  pid_t peer = 0;
  if (!platform::localPeerIsSameUser(fd, &peer)) {
    ::close(fd);
    return E_ACCESSDENIED;
  }
  std::shared_ptr<Connection> connection = Connection::start(fd, nullptr, peer);
  Writer request;
  request.put(&clsid, sizeof clsid);
  request.put(&riid, sizeof riid);
  Reader reply;
  HRESULT hr = connection->call(FrameKind::Activate, 0, 0, request, reply);
  unanswered = hr == kChannelFailure && connection->isBroken();
  if (SUCCEEDED(hr)) {
    hr = unmarshalInterface(*connection, reply, riid, object);
    if (SUCCEEDED(hr) && !*object) hr = E_NOINTERFACE;
  }
  // Without a proxy nothing keeps the connection.
  if (FAILED(hr) || !*object) connection->close();
  return hr;
}

HRESULT activateLocal(const CLSID& clsid, REFIID riid, IUnknown** object) {
  const std::string path = socketPath(clsid);
  HRESULT hr = CO_E_SERVER_EXEC_FAILURE;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int fd = platform::connectLocalSocket(path);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) return E_ACCESSDENIED;
    if (fd < 0) {
      StartLock lock(clsid);
      if (!lock.held()) return errno == EACCES ? E_ACCESSDENIED : CO_E_SERVER_EXEC_FAILURE;
      // Another client may have started it while we waited for the lock.
      fd = platform::connectLocalSocket(path);
      if (fd < 0) fd = startServer(clsid, path, hr);
      if (fd < 0) return hr;
    }
    bool unanswered = false;
    hr = connectAndActivate(fd, clsid, riid, object, unanswered);
    // A server whose count reached 0 says that it stops; one that took the
    // connection and ended before it answered (its process was on its way
    // out, its socket already gone) made no object either. Both leave the
    // client to the next server, found or started on the next attempt.
    if (hr != CO_E_SERVER_STOPPING && !unanswered) return hr;
  }
  return hr;
}

}  // namespace

}  // namespace platform::com

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  MULTI_QI result{&riid, nullptr, S_OK};
  const HRESULT hr = CoCreateInstanceEx(clsid, outer, context, nullptr, 1, &result);
  if (SUCCEEDED(hr)) *object = result.pItf;
  return FAILED(hr) ? hr : result.hr;
}

HRESULT CoCreateInstanceEx(REFCLSID clsid, IUnknown* outer, DWORD context, COSERVERINFO* serverInfo, DWORD count,
                           MULTI_QI* results) {
  if (!results || count == 0) return E_INVALIDARG;
  for (DWORD i = 0; i < count; ++i) {
    results[i].pItf = nullptr;
    results[i].hr = E_NOINTERFACE;
  }
  if (!platform::com::threadInitialized()) return CO_E_NOTINITIALIZED;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (serverInfo && serverInfo->pwszName && serverInfo->pwszName[0]) {
    std::string name;
    for (LPCWSTR c = serverInfo->pwszName; *c; ++c) name += static_cast<char>(*c);
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof computer;
    GetComputerNameA(computer, &size);
    if (!platform::equalsIgnoreCase(name, computer) && name != "localhost" && name != "127.0.0.1") {
      // Another machine is reached only through the peer-to-peer loader,
      // which is not part of this layer.
      return platform::rootSetting("ComRemoteActivation", "0") == "1"
                 ? HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)
                 : E_ACCESSDENIED;
    }
  }
  IUnknown* object = nullptr;
  HRESULT hr = REGDB_E_CLASSNOTREG;
  // The platform's own in-process classes first: a system component that
  // the layer stands in for is never a local server.
  const platform::com::InprocCreate create =
      (context & CLSCTX_INPROC_SERVER) ? platform::com::inprocClass(clsid) : nullptr;
  if (create)
    hr = create(*results[0].pIID, reinterpret_cast<void**>(&object));
  else if (context & CLSCTX_LOCAL_SERVER)
    hr = platform::com::activateLocal(clsid, *results[0].pIID, &object);
  if (FAILED(hr)) return hr;
  results[0].pItf = object;
  results[0].hr = S_OK;
  DWORD found = 1;
  for (DWORD i = 1; i < count; ++i) {
    results[i].hr = object->QueryInterface(*results[i].pIID, reinterpret_cast<void**>(&results[i].pItf));
    if (SUCCEEDED(results[i].hr)) ++found;
  }
  return found == count ? S_OK : (found == 0 ? E_NOINTERFACE : static_cast<HRESULT>(0x00040012));  // CO_S_NOTALLINTERFACES
}

namespace platform::com {

namespace {
std::mutex inprocLock;
std::vector<std::pair<CLSID, InprocCreate>>& inprocClasses() {
  static std::vector<std::pair<CLSID, InprocCreate>> classes;
  return classes;
}
}  // namespace

void registerInprocClass(REFCLSID clsid, InprocCreate create) {
  std::lock_guard<std::mutex> hold(inprocLock);
  for (auto& [id, made] : inprocClasses())
    if (id == clsid) {
      made = create;
      return;
    }
  inprocClasses().emplace_back(clsid, create);
}

void unregisterInprocClass(REFCLSID clsid) {
  std::lock_guard<std::mutex> hold(inprocLock);
  auto& classes = inprocClasses();
  for (auto it = classes.begin(); it != classes.end(); ++it)
    if (it->first == clsid) {
      classes.erase(it);
      return;
    }
}

InprocCreate inprocClass(REFCLSID clsid) {
  std::lock_guard<std::mutex> hold(inprocLock);
  for (const auto& [id, create] : inprocClasses())
    if (id == clsid) return create;
  return nullptr;
}

namespace {
RemoteObject* remoteOf(IUnknown* object) {
  if (!object) return nullptr;
  void* remote = nullptr;
  if (FAILED(object->QueryInterface(IID_IRemoteObject, &remote))) return nullptr;
  return static_cast<RemoteObject*>(remote);
}
}  // namespace

DWORD serverProcessId(IUnknown* object) {
  RemoteObject* remote = remoteOf(object);
  return remote && !remote->connection().isBroken() ? static_cast<DWORD>(remote->connection().peerProcessId()) : 0;
}

ObjectKey objectKey(IUnknown* object) {
  if (RemoteObject* remote = remoteOf(object)) return {&remote->connection(), remote->id()};
  IUnknown* identity = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) return {object, 0};
  identity->Release();
  return {identity, 0};
}

bool isConnected(IUnknown* object) {
  RemoteObject* remote = remoteOf(object);
  return remote && !remote->connection().isBroken();
}

bool onConnectionLost(IUnknown* object, std::function<void()> lost) {
  RemoteObject* remote = remoteOf(object);
  return remote && remote->connection().whenLost(std::move(lost));
}

}  // namespace platform::com
