// A service program's side: the dispatcher that serves the manager's
// controls, the control handler's registration and the status reports.
#include "platform/base/localsocket.h"
#include "platform/services/RunState.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::services {

using namespace detail;

namespace {

// The one service this process runs (services of their own process only).
struct Served {
  std::string name;
  std::atomic<LPHANDLER_FUNCTION> handler{nullptr};
  StatusRecord identity;   // our process, as StartServiceA recorded it
  int wake[2] = {-1, -1};  // written when the service reports it stopped
  std::atomic<bool> stopped{false};
  std::uint32_t reports = 0;  // under servedLock
};

std::mutex servedLock;
Served* served = nullptr;

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Whether StartServiceA started this very process for the service.
bool startedFor(const std::string& name, StatusRecord& identity) {
  RunLock lock(name);
  StatusRecord record{};
  const auto self = static_cast<std::uint32_t>(::getpid());
  if (!readStatus(name, record) || record.pid != self || record.startTime != processStartTime(self) ||
      record.status.dwCurrentState != SERVICE_START_PENDING)
    return false;
  identity = record;
  return true;
}

std::vector<std::string> startArguments(const std::string& name) {
  std::vector<std::string> arguments{name};
  const std::string path = runPath(name, ".args");
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) arguments.push_back(line);
  ::unlink(path.c_str());
  return arguments;
}

// One control: its code in, the handler run here, 0 back.
void serveControl(int listener, Served& service) {
  const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  DWORD control = 0;
  pollfd wait{fd, POLLIN, 0};
  // A peer that sends nothing in time is dropped, so it cannot hold up the
  // controls of others.
  if (platform::localPeerIsSameUser(fd) && ::poll(&wait, 1, 5000) == 1 &&
      ::read(fd, &control, sizeof control) == static_cast<ssize_t>(sizeof control)) {
    DWORD reply = ERROR_SUCCESS;
    if (LPHANDLER_FUNCTION handler = service.handler.load()) handler(control);
    else reply = ERROR_SERVICE_CANNOT_ACCEPT_CTRL;
    // A controller that stopped waiting has closed its end: the late answer
    // is lost, and must not end the service with SIGPIPE.
    (void)!::send(fd, &reply, sizeof reply, MSG_NOSIGNAL);
  }
  ::close(fd);
}

}  // namespace

BOOL StartServiceCtrlDispatcherA(const SERVICE_TABLE_ENTRYA* table) {
  if (!table || !table[0].lpServiceName || !table[0].lpServiceProc) return fail(ERROR_INVALID_PARAMETER);
  Served service;
  const SERVICE_TABLE_ENTRYA* entry = nullptr;
  for (const SERVICE_TABLE_ENTRYA* at = table; at->lpServiceName; ++at) {
    if (startedFor(at->lpServiceName, service.identity)) {
      entry = at;
      break;
    }
  }
  if (!entry) return fail(ERROR_FAILED_SERVICE_CONTROLLER_CONNECT);
  service.name = entry->lpServiceName;
  {
    std::lock_guard guard(servedLock);
    if (served) return fail(ERROR_SERVICE_ALREADY_RUNNING);
    served = &service;
  }
  const std::string socketPath = runPath(service.name, ".sock");
  const int listener = listenSocket(socketPath);
  if (listener < 0 || ::pipe2(service.wake, O_CLOEXEC) != 0) {
    const DWORD error = platform::win32ErrorFromErrno(errno);
    if (listener >= 0) ::close(listener);
    std::lock_guard guard(servedLock);
    served = nullptr;
    return fail(error);
  }

  std::vector<std::string> arguments = startArguments(service.name);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::thread main([&] { entry->lpServiceProc(static_cast<DWORD>(arguments.size()), argv.data()); });

  // With its root removed (a sandbox deleted under a running service) no
  // manager is left to stop the service: it is stopped as the manager
  // would, and the dispatcher returns even when the stopped state can no
  // longer be recorded.
  const int rootWatch = watchRoot();
  bool rootGone = !rootExists();
  while (!service.stopped.load() && !rootGone) {
    pollfd waits[3] = {{listener, POLLIN, 0}, {service.wake[0], POLLIN, 0}, {rootWatch, POLLIN, 0}};
    if (::poll(waits, rootWatch >= 0 ? 3 : 2, -1) < 0 && errno != EINTR) break;
    if (waits[0].revents & POLLIN) serveControl(listener, service);
    if (waits[2].revents & POLLIN) {
      alignas(inotify_event) char events[256];
      while (::read(rootWatch, events, sizeof events) > 0) {
      }
      rootGone = !rootExists();
    }
  }
  if (rootGone && !service.stopped.load()) {
    if (LPHANDLER_FUNCTION handler = service.handler.load()) handler(SERVICE_CONTROL_STOP);
    service.stopped.store(true);
  }
  if (rootWatch >= 0) ::close(rootWatch);
  ::close(listener);
  ::unlink(socketPath.c_str());
  main.join();
  {
    std::lock_guard guard(servedLock);
    served = nullptr;
  }
  ::close(service.wake[0]);
  ::close(service.wake[1]);
  {
    RunLock lock(service.name);
    removeIfDeletable(service.name);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

SERVICE_STATUS_HANDLE RegisterServiceCtrlHandlerA(LPCSTR serviceName, LPHANDLER_FUNCTION handler) {
  std::lock_guard guard(servedLock);
  if (!serviceName || !served || !platform::equalsIgnoreCase(serviceName, served->name)) {
    SetLastError(ERROR_SERVICE_NOT_IN_EXE);
    return nullptr;
  }
  if (!handler) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  served->handler.store(handler);
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<SERVICE_STATUS_HANDLE>(served);
}

BOOL SetServiceStatus(SERVICE_STATUS_HANDLE handle, LPSERVICE_STATUS status) {
  std::lock_guard guard(servedLock);
  if (!handle || reinterpret_cast<Served*>(handle) != served) return fail(ERROR_INVALID_HANDLE);
  if (!status || status->dwCurrentState < SERVICE_STOPPED || status->dwCurrentState > SERVICE_PAUSED)
    return fail(ERROR_INVALID_DATA);
  StatusRecord record = served->identity;
  record.status = *status;
  record.reports = ++served->reports;
  {
    RunLock lock(served->name);
    if (!writeStatus(served->name, record)) return fail(ERROR_CANTWRITE);
  }
  if (status->dwCurrentState == SERVICE_STOPPED && !served->stopped.exchange(true)) {
    const char byte = 1;
    (void)!::write(served->wake[1], &byte, 1);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace platform::services
