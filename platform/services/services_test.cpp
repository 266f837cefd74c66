// The service control manager: services in the root's registry, their
// programs as processes (service_double), controls reaching the handler,
// deletion once stopped, and the binding through "advapi32" by name.
#include "platform/services/services.h"

#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/services/RunState.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace svc = platform::services;

constexpr const char* kServiceKey = "SYSTEM\\CurrentControlSet\\Services\\";

struct HandleCloser {
  void operator()(SC_HANDLE__* handle) const { svc::CloseServiceHandle(handle); }
};
using ScopedService = std::unique_ptr<SC_HANDLE__, HandleCloser>;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::string text, line;
  while (std::getline(in, line)) text += line + "|";
  return text;
}

DWORD registryLong(const std::string& name, const char* value) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kServiceKey + name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return ~0u;
  DWORD data = 0, size = sizeof data;
  const LONG result = RegQueryValueExA(key, value, nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? data : ~0u;
}

std::string registryText(const std::string& name, const char* value) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kServiceKey + name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "-";
  char data[512] = {};
  DWORD size = sizeof data - 1;
  const LONG result = RegQueryValueExA(key, value, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(data) : "-";
}

// Waits, bounded, for a process that is not our child.
bool processEnds(DWORD pid) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (fd < 0) return true;
  pollfd wait{fd, POLLIN, 0};
  const bool ended = ::poll(&wait, 1, 20000) == 1;
  ::close(fd);
  return ended;
}

bool keyExists(const std::string& name) { return registryText(name, "ImagePath") != "-"; }

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.reset(svc::OpenSCManagerA(nullptr, "ServicesActive", SC_MANAGER_ALL_ACCESS));
    ASSERT_TRUE(manager);
  }

  ScopedService create(const std::string& name, const std::string& commandLine) {
    ScopedService service(svc::CreateServiceA(manager.get(), name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                                              SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                              commandLine.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(service) << GetLastError();
    return service;
  }

  SERVICE_STATUS_PROCESS query(SC_HANDLE service) {
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    EXPECT_TRUE(svc::QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status),
                                          sizeof status, &needed))
        << GetLastError();
    return status;
  }

  // The control's result: 0, or the call's last error.
  DWORD control(SC_HANDLE service, DWORD code, SERVICE_STATUS& status) {
    return svc::ControlService(service, code, &status) ? 0 : GetLastError();
  }

  static std::string rootFile(const std::string& name) { return platform::rootPath() + "/" + name; }

  ScopedService manager;
};

TEST_F(ServicesTest, AServiceIsKeptInTheRegistryUnderItsName) {
  ScopedService service = create("Svc One", "C:\\WINDOWS\\system32\\service_double \"Svc One\"");
  EXPECT_EQ(registryText("svc one", "ImagePath"), "C:\\WINDOWS\\system32\\service_double \"Svc One\"");
  EXPECT_EQ(registryText("Svc One", "DisplayName"), "Svc One");
  EXPECT_EQ(registryText("Svc One", "ObjectName"), "LocalSystem");
  EXPECT_EQ(registryLong("Svc One", "Type"), SERVICE_WIN32_OWN_PROCESS);
  EXPECT_EQ(registryLong("Svc One", "Start"), SERVICE_DEMAND_START);
  EXPECT_EQ(registryLong("Svc One", "ErrorControl"), SERVICE_ERROR_NORMAL);
  EXPECT_EQ(query(service.get()).dwCurrentState, SERVICE_STOPPED);

  EXPECT_EQ(svc::CreateServiceA(manager.get(), "SVC ONE", nullptr, 0, SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START,
                                SERVICE_ERROR_NORMAL, "x", nullptr, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_EXISTS);
  EXPECT_TRUE(svc::ChangeServiceConfigA(service.get(), SERVICE_NO_CHANGE, SERVICE_DISABLED, SERVICE_NO_CHANGE, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(svc::StartServiceA(service.get(), 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_DISABLED);

  EXPECT_TRUE(svc::DeleteService(service.get()));
  EXPECT_FALSE(keyExists("Svc One")) << "a stopped service goes at once";
  EXPECT_EQ(svc::OpenServiceA(manager.get(), "Svc One", SERVICE_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
  std::error_code error;
  EXPECT_TRUE(std::filesystem::is_empty(platform::rootPath() + "/services", error)) << "run files left behind";
}

TEST_F(ServicesTest, NamesManagersAndHandlesAreChecked) {
  struct Case {
    const char* name;
    const char* path;
    DWORD error;
  };
  const Case cases[] = {{"", "x", ERROR_INVALID_NAME},
                        {"a\\b", "x", ERROR_INVALID_NAME},
                        {"a/b", "x", ERROR_INVALID_NAME},
                        {"ok", "", ERROR_INVALID_PARAMETER},
                        {"ok", nullptr, ERROR_INVALID_PARAMETER}};
  for (const Case& c : cases) {
    EXPECT_EQ(svc::CreateServiceA(manager.get(), c.name, nullptr, 0, SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START,
                                  SERVICE_ERROR_NORMAL, c.path, nullptr, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  EXPECT_EQ(svc::OpenServiceA(manager.get(), "never made", SERVICE_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
  EXPECT_EQ(svc::OpenSCManagerA("\\\\elsewhere", nullptr, SC_MANAGER_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), RPC_S_SERVER_UNAVAILABLE);
  EXPECT_EQ(svc::OpenSCManagerA(nullptr, "ServicesFailed", SC_MANAGER_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DATABASE_DOES_NOT_EXIST);
  // A manager handle is no service handle.
  EXPECT_FALSE(svc::DeleteService(reinterpret_cast<SC_HANDLE>(manager.get())));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(svc::CloseServiceHandle(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(ServicesTest, StartRunsTheProgramAndEveryControlReachesItsHandler) {
  ScopedService service = create("Svc Double", "service_double \"Svc Double\"");
  LPCSTR arguments[] = {"one", "two words"};
  ASSERT_TRUE(svc::StartServiceA(service.get(), 2, arguments)) << GetLastError();
  SERVICE_STATUS_PROCESS running = query(service.get());
  EXPECT_EQ(running.dwCurrentState, SERVICE_RUNNING);
  ASSERT_NE(running.dwProcessId, 0u);
  EXPECT_FALSE(svc::StartServiceA(service.get(), 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_ALREADY_RUNNING);

  // The blanks of the quoted name survived the split of the command line.
  EXPECT_EQ(readFile(rootFile("Svc Double.args.seen")), "Svc Double|one|two words|");

  SERVICE_STATUS status{};
  struct Step {
    DWORD control;
    DWORD result;
    DWORD state;
  };
  const Step steps[] = {{SERVICE_CONTROL_PAUSE, 0, SERVICE_PAUSED},
                        {SERVICE_CONTROL_INTERROGATE, 0, SERVICE_PAUSED},
                        {SERVICE_CONTROL_CONTINUE, 0, SERVICE_RUNNING},
                        {200, 0, SERVICE_RUNNING},
                        {SERVICE_CONTROL_STOP, 0, SERVICE_STOPPED},
                        {SERVICE_CONTROL_STOP, ERROR_SERVICE_NOT_ACTIVE, SERVICE_STOPPED}};
  for (const Step& step : steps) {
    EXPECT_EQ(control(service.get(), step.control, status), step.result) << step.control;
    EXPECT_EQ(status.dwCurrentState, step.state) << step.control;
  }
  EXPECT_EQ(readFile(rootFile("Svc Double.controls")), "2|4|3|200|1|");
  EXPECT_TRUE(processEnds(running.dwProcessId)) << "the program ends after its stop";
  EXPECT_EQ(query(service.get()).dwCurrentState, SERVICE_STOPPED);
}

TEST_F(ServicesTest, AProgramThatDiesIsSeenAsStoppedAndCanBeStartedAgain) {
  ScopedService service = create("dying", "service_double dying");
  ASSERT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  SERVICE_STATUS status{};
  // The handler ends the process without answering.
  EXPECT_EQ(control(service.get(), 201, status), 0u);
  EXPECT_EQ(status.dwCurrentState, SERVICE_STOPPED);
  EXPECT_EQ(query(service.get()).dwCurrentState, SERVICE_STOPPED);
  EXPECT_EQ(query(service.get()).dwProcessId, 0u);
  EXPECT_EQ(control(service.get(), SERVICE_CONTROL_STOP, status), ERROR_SERVICE_NOT_ACTIVE);
  ASSERT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  EXPECT_EQ(control(service.get(), SERVICE_CONTROL_STOP, status), 0u);
}

TEST_F(ServicesTest, AHandlerThatOutlastsTheControlTimeoutLeavesItsServiceRunning) {
  platform::ScopedHandle release{CreateEventA(nullptr, TRUE, FALSE, "ServiceDoubleRelease slow")};
  ASSERT_TRUE(release);
  ScopedService service = create("slow", "service_double slow");
  ASSERT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  const DWORD pid = query(service.get()).dwProcessId;
  platform::setRootSetting("ServiceControlTimeoutMs", "200");
  SERVICE_STATUS status{};
  // The handler holds control 202 until released: the caller gives up first.
  EXPECT_EQ(control(service.get(), 202, status), ERROR_SERVICE_REQUEST_TIMEOUT);
  platform::setRootSetting("ServiceControlTimeoutMs", "30000");
  SetEvent(release.get());
  // Its late answer finds the caller gone; the service serves on.
  EXPECT_EQ(control(service.get(), SERVICE_CONTROL_INTERROGATE, status), 0u);
  EXPECT_EQ(status.dwCurrentState, SERVICE_RUNNING);
  EXPECT_EQ(query(service.get()).dwProcessId, pid);
  EXPECT_EQ(readFile(rootFile("slow.controls")), "202|4|");
  EXPECT_EQ(control(service.get(), SERVICE_CONTROL_STOP, status), 0u);
}

TEST_F(ServicesTest, AServiceWhoseRootIsRemovedIsStoppedAndEnds) {
  ScopedService service = create("orphan", "service_double orphan");
  ASSERT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  const DWORD pid = query(service.get()).dwProcessId;
  ASSERT_NE(pid, 0u);
  std::filesystem::remove_all(platform::rootPath());
  EXPECT_TRUE(processEnds(pid)) << "a service outlived its root";
}

TEST_F(ServicesTest, ARunningServiceIsDeletedOnlyOnceItHasStopped) {
  ScopedService service = create("marked", "service_double marked");
  ASSERT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  ASSERT_TRUE(svc::DeleteService(service.get()));
  EXPECT_TRUE(keyExists("marked"));
  EXPECT_EQ(registryLong("marked", "DeleteFlag"), 1u);
  EXPECT_FALSE(svc::DeleteService(service.get()));
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_MARKED_FOR_DELETE);
  EXPECT_EQ(svc::CreateServiceA(manager.get(), "marked", nullptr, 0, SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START,
                                SERVICE_ERROR_NORMAL, "x", nullptr, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_MARKED_FOR_DELETE);

  SERVICE_STATUS status{};
  EXPECT_EQ(control(service.get(), SERVICE_CONTROL_STOP, status), 0u);
  EXPECT_FALSE(keyExists("marked"));
  EXPECT_EQ(svc::OpenServiceA(manager.get(), "marked", SERVICE_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
  // The name is free again.
  ScopedService again = create("marked", "service_double marked");
  EXPECT_TRUE(again);
}

TEST_F(ServicesTest, StartFailsForAProgramThatEndsOrIsMissing) {
  ScopedService quitting = create("quitting", "service_double quitting no-dispatcher");
  EXPECT_FALSE(svc::StartServiceA(quitting.get(), 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PROCESS_ABORTED);
  EXPECT_EQ(query(quitting.get()).dwCurrentState, SERVICE_STOPPED);

  ScopedService missing = create("missing", "C:\\nowhere\\no_such_program -service");
  EXPECT_FALSE(svc::StartServiceA(missing.get(), 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(ServicesTest, TheDispatcherServesOnlyAProgramThatTheManagerStarted) {
  ScopedService service = create("by hand", "service_double \"by hand\"");
  char line[] = "service_double \"by hand\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  EXPECT_EQ(exitCode, ERROR_FAILED_SERVICE_CONTROLLER_CONNECT);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  EXPECT_EQ(query(service.get()).dwCurrentState, SERVICE_STOPPED);
}

// Failure actions: a service's program that dies is started again as its
// actions say, and the watcher that takes them leaves once none is left.
class ServiceRestartTest : public ServicesTest {
 protected:
  // The service "restarting" with these actions, started and running.
  ScopedService startWith(DWORD resetPeriod, std::vector<SC_ACTION> actions) {
    ScopedService service = create("restarting", "service_double restarting");
    SERVICE_FAILURE_ACTIONSA failure{resetPeriod, nullptr, nullptr, static_cast<DWORD>(actions.size()), actions.data()};
    EXPECT_TRUE(svc::ChangeServiceConfig2A(service.get(), SERVICE_CONFIG_FAILURE_ACTIONS, &failure)) << GetLastError();
    EXPECT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
    return service;
  }

  // Kills the running program; true when it is running again, under
  // another process, within the bound.
  bool killAndSeeRestart(SC_HANDLE service) {
    const DWORD before = query(service).dwProcessId;
    if (before == 0) return false;
    ResetEvent(started.get());
    ::kill(static_cast<pid_t>(before), SIGKILL);
    if (WaitForSingleObject(started.get(), 20000) != WAIT_OBJECT_0) return false;
    const SERVICE_STATUS_PROCESS after = query(service);
    return after.dwCurrentState == SERVICE_RUNNING && after.dwProcessId != 0 && after.dwProcessId != before;
  }

  // Waits, bounded, until the service's watcher has left.
  bool watcherEnds() {
    std::ifstream file(svc::detail::runPath("restarting", ".watch"));
    DWORD pid = 0;
    return !(file >> pid) || processEnds(pid);
  }

  platform::ScopedHandle started{CreateEventA(nullptr, FALSE, FALSE, "ServiceDoubleStarted restarting")};
};

TEST_F(ServiceRestartTest, AProgramThatDiesIsRestartedByItsActionsUntilTheActionIsNone) {
  ScopedService service = startWith(INFINITE, {{SC_ACTION_RESTART, 0}, {SC_ACTION_RESTART, 50}, {SC_ACTION_NONE, 0}});
  EXPECT_TRUE(killAndSeeRestart(service.get()));
  EXPECT_TRUE(killAndSeeRestart(service.get()));
  // The third failure takes the last action: the service stays stopped.
  const DWORD last = query(service.get()).dwProcessId;
  ::kill(static_cast<pid_t>(last), SIGKILL);
  EXPECT_TRUE(processEnds(last));
  EXPECT_TRUE(watcherEnds());
  EXPECT_EQ(query(service.get()).dwCurrentState, SERVICE_STOPPED);
  // Started by hand, it is watched again from its first failure.
  ASSERT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  EXPECT_TRUE(killAndSeeRestart(service.get()));
  SERVICE_STATUS status{};
  EXPECT_EQ(control(service.get(), SERVICE_CONTROL_STOP, status), 0u);
  EXPECT_TRUE(watcherEnds());
}

TEST_F(ServiceRestartTest, TheFailureCountStartsAgainAfterTheResetPeriod) {
  // A period of 0 s has passed at every failure: each one is the first.
  ScopedService service = startWith(0, {{SC_ACTION_RESTART, 0}, {SC_ACTION_NONE, 0}});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(killAndSeeRestart(service.get())) << i;
  SERVICE_STATUS status{};
  EXPECT_EQ(control(service.get(), SERVICE_CONTROL_STOP, status), 0u);
  EXPECT_TRUE(watcherEnds());
}

TEST_F(ServiceRestartTest, AServiceStoppedOrDeletedIsNotRestarted) {
  ScopedService service = startWith(INFINITE, {{SC_ACTION_RESTART, 0}});
  const DWORD pid = query(service.get()).dwProcessId;
  SERVICE_STATUS status{};
  EXPECT_EQ(control(service.get(), SERVICE_CONTROL_STOP, status), 0u);
  EXPECT_TRUE(processEnds(pid));
  EXPECT_TRUE(watcherEnds());
  EXPECT_EQ(query(service.get()).dwCurrentState, SERVICE_STOPPED);

  ASSERT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  ASSERT_TRUE(svc::DeleteService(service.get()));
  const DWORD marked = query(service.get()).dwProcessId;
  ::kill(static_cast<pid_t>(marked), SIGKILL);
  EXPECT_TRUE(processEnds(marked));
  EXPECT_TRUE(watcherEnds());
  EXPECT_FALSE(keyExists("restarting")) << "a service marked for deletion went once its program died";
}

TEST_F(ServicesTest, FailureActionsAreCheckedAndKeptAsTheirValue) {
  ScopedService service = create("actions", "service_double actions");
  SC_ACTION restart{SC_ACTION_RESTART, 1000};
  SC_ACTION reboot{SC_ACTION_REBOOT, 0};
  std::vector<SC_ACTION> many(33, restart);
  char command[] = "cleanup.cmd";
  struct Case {
    const char* what;
    DWORD level;
    SERVICE_FAILURE_ACTIONSA actions;
    DWORD error;
  };
  const Case cases[] = {
      {"another level", 1, {INFINITE, nullptr, nullptr, 1, &restart}, ERROR_INVALID_LEVEL},
      {"no actions record", SERVICE_CONFIG_FAILURE_ACTIONS, {}, ERROR_INVALID_PARAMETER},
      {"a count without actions",
       SERVICE_CONFIG_FAILURE_ACTIONS,
       {INFINITE, nullptr, nullptr, 2, nullptr},
       ERROR_INVALID_PARAMETER},
      {"more than 32",
       SERVICE_CONFIG_FAILURE_ACTIONS,
       {INFINITE, nullptr, nullptr, 33, many.data()},
       ERROR_INVALID_PARAMETER},
      {"a reboot", SERVICE_CONFIG_FAILURE_ACTIONS, {INFINITE, nullptr, nullptr, 1, &reboot}, ERROR_NOT_SUPPORTED},
      {"a command", SERVICE_CONFIG_FAILURE_ACTIONS, {INFINITE, nullptr, command, 1, &restart}, ERROR_NOT_SUPPORTED},
      {"a restart", SERVICE_CONFIG_FAILURE_ACTIONS, {86400, nullptr, nullptr, 1, &restart}, 0},
  };
  for (const Case& c : cases) {
    SERVICE_FAILURE_ACTIONSA actions = c.actions;
    const bool noRecord = std::string(c.what) == "no actions record";
    const BOOL changed = svc::ChangeServiceConfig2A(service.get(), c.level, noRecord ? nullptr : &actions);
    EXPECT_EQ(changed ? 0u : GetLastError(), c.error) << c.what;
  }
  const svc::detail::FailureActions kept = svc::detail::readFailureActions("actions");
  EXPECT_EQ(kept.resetPeriod, 86400u);
  ASSERT_EQ(kept.actions.size(), 1u);
  EXPECT_EQ(kept.actions[0].type, static_cast<std::uint32_t>(SC_ACTION_RESTART));
  EXPECT_EQ(kept.actions[0].delay, 1000u);
  // No actions remove the value.
  SERVICE_FAILURE_ACTIONSA none{INFINITE, nullptr, nullptr, 0, nullptr};
  EXPECT_TRUE(svc::ChangeServiceConfig2A(service.get(), SERVICE_CONFIG_FAILURE_ACTIONS, &none));
  EXPECT_TRUE(svc::detail::readFailureActions("actions").actions.empty());
  EXPECT_FALSE(
      svc::ChangeServiceConfig2A(reinterpret_cast<SC_HANDLE>(manager.get()), SERVICE_CONFIG_FAILURE_ACTIONS, &none));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// A status-change notification whose callback sets an event; the test
// waits on the event, bounded.
struct Notification {
  Notification() {
    record.dwVersion = SERVICE_NOTIFY_STATUS_CHANGE;
    record.pfnNotifyCallback = [](PVOID notify) {
      auto* self = static_cast<Notification*>(static_cast<SERVICE_NOTIFYA*>(notify)->pContext);
      self->calls.fetch_add(1);
      SetEvent(self->ran.get());
    };
    record.pContext = this;
  }
  bool wait(DWORD milliseconds = 20000) { return WaitForSingleObject(ran.get(), milliseconds) == WAIT_OBJECT_0; }

  platform::ScopedHandle ran{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  std::atomic<int> calls{0};
  SERVICE_NOTIFYA record{};
};

TEST_F(ServicesTest, AStatusChangeNotificationRunsOnceWhenTheServiceReachesAWantedState) {
  ScopedService service = create("notified", "service_double notified");
  ASSERT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  const DWORD pid = query(service.get()).dwProcessId;
  SERVICE_STATUS status{};
  struct Case {
    const char* name;
    DWORD mask;
    DWORD control;  // sent after the notification is asked for; 0: none
    DWORD state;    // the state the callback sees
  };
  const Case cases[] = {
      {"already running", SERVICE_NOTIFY_RUNNING | SERVICE_NOTIFY_PAUSED, 0, SERVICE_RUNNING},
      {"paused", SERVICE_NOTIFY_PAUSED, SERVICE_CONTROL_PAUSE, SERVICE_PAUSED},
      {"running again", SERVICE_NOTIFY_RUNNING, SERVICE_CONTROL_CONTINUE, SERVICE_RUNNING},
      {"stopped", SERVICE_NOTIFY_STOPPED, SERVICE_CONTROL_STOP, SERVICE_STOPPED},
  };
  // One handle throughout: a notification that has run makes way for the next.
  for (const Case& c : cases) {
    Notification notification;
    ASSERT_EQ(svc::NotifyServiceStatusChangeA(service.get(), c.mask, &notification.record), ERROR_SUCCESS) << c.name;
    if (c.control != 0) {
      EXPECT_EQ(control(service.get(), c.control, status), 0u) << c.name;
    }
    ASSERT_TRUE(notification.wait()) << c.name;
    EXPECT_EQ(notification.record.dwNotificationStatus, ERROR_SUCCESS) << c.name;
    EXPECT_EQ(notification.record.ServiceStatus.dwCurrentState, c.state) << c.name;
    EXPECT_EQ(notification.record.ServiceStatus.dwProcessId, c.state == SERVICE_STOPPED ? 0u : pid) << c.name;
    EXPECT_EQ(notification.record.dwNotificationTriggered, 1u << (c.state - 1)) << c.name;
    EXPECT_EQ(notification.calls.load(), 1) << c.name;
  }
}

TEST_F(ServicesTest, AProgramThatDiesOrAServiceDeletedEndsAWaitingNotification) {
  ScopedService service = create("dies", "service_double dies");
  ASSERT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  SERVICE_STATUS status{};
  Notification stopped;
  ASSERT_EQ(svc::NotifyServiceStatusChangeA(service.get(), SERVICE_NOTIFY_STOPPED, &stopped.record), ERROR_SUCCESS);
  // The handler ends the process without reporting.
  EXPECT_EQ(control(service.get(), 201, status), 0u);
  ASSERT_TRUE(stopped.wait());
  EXPECT_EQ(stopped.record.dwNotificationStatus, ERROR_SUCCESS);
  EXPECT_EQ(stopped.record.ServiceStatus.dwCurrentState, SERVICE_STOPPED);

  ASSERT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  ASSERT_TRUE(svc::DeleteService(service.get()));
  Notification paused;
  ASSERT_EQ(svc::NotifyServiceStatusChangeA(service.get(), SERVICE_NOTIFY_PAUSED, &paused.record), ERROR_SUCCESS);
  // Stopped and marked, the service goes: the state asked for never comes.
  EXPECT_EQ(control(service.get(), SERVICE_CONTROL_STOP, status), 0u);
  ASSERT_TRUE(paused.wait());
  EXPECT_EQ(paused.record.dwNotificationStatus, ERROR_SERVICE_MARKED_FOR_DELETE);
}

TEST_F(ServicesTest, ANotificationIsCheckedAndClosingItsHandleCancelsIt) {
  ScopedService service = create("cancelled", "service_double cancelled");
  ASSERT_TRUE(svc::StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  Notification notification;
  SERVICE_NOTIFYA oldVersion = notification.record;
  oldVersion.dwVersion = 1;
  SERVICE_NOTIFYA noCallback = notification.record;
  noCallback.pfnNotifyCallback = nullptr;
  struct Case {
    const char* name;
    SC_HANDLE handle;
    DWORD mask;
    SERVICE_NOTIFYA* record;
    DWORD error;
  };
  const Case cases[] = {
      {"manager handle", manager.get(), SERVICE_NOTIFY_PAUSED, &notification.record, ERROR_INVALID_HANDLE},
      {"no record", service.get(), SERVICE_NOTIFY_PAUSED, nullptr, ERROR_INVALID_PARAMETER},
      {"another version", service.get(), SERVICE_NOTIFY_PAUSED, &oldVersion, ERROR_INVALID_PARAMETER},
      {"no callback", service.get(), SERVICE_NOTIFY_PAUSED, &noCallback, ERROR_INVALID_PARAMETER},
      {"no known state", service.get(), 0x80, &notification.record, ERROR_INVALID_PARAMETER},
      {"first", service.get(), SERVICE_NOTIFY_PAUSED, &notification.record, ERROR_SUCCESS},
      {"second while waiting", service.get(), SERVICE_NOTIFY_STOPPED, &notification.record, ERROR_BUSY},
  };
  for (const Case& c : cases) EXPECT_EQ(svc::NotifyServiceStatusChangeA(c.handle, c.mask, c.record), c.error) << c.name;
  service.reset();
  // Cancelled: the pause that follows is not reported to it.
  ScopedService again(svc::OpenServiceA(manager.get(), "cancelled", SERVICE_ALL_ACCESS));
  ASSERT_TRUE(again);
  SERVICE_STATUS status{};
  EXPECT_EQ(control(again.get(), SERVICE_CONTROL_PAUSE, status), 0u);
  Notification paused;
  ASSERT_EQ(svc::NotifyServiceStatusChangeA(again.get(), SERVICE_NOTIFY_PAUSED, &paused.record), ERROR_SUCCESS);
  ASSERT_TRUE(paused.wait());
  EXPECT_EQ(notification.calls.load(), 0);
  EXPECT_EQ(control(again.get(), SERVICE_CONTROL_STOP, status), 0u);
}

TEST(ServicesByName, TheSystemsProgramsBindTheManagerFromAdvapi32) {
  HMODULE advapi = LoadLibraryA("advapi32");
  ASSERT_NE(advapi, nullptr) << GetLastError();
  for (const char* name :
       {"OpenSCManagerA", "CreateServiceA", "OpenServiceA", "CloseServiceHandle", "DeleteService", "StartServiceA",
        "ControlService", "QueryServiceStatus", "QueryServiceStatusEx", "ChangeServiceConfigA",
        "StartServiceCtrlDispatcherA", "RegisterServiceCtrlHandlerA", "SetServiceStatus", "NotifyServiceStatusChangeA"})
    EXPECT_NE(GetProcAddress(advapi, name), nullptr) << name;
  auto open = reinterpret_cast<decltype(&svc::OpenSCManagerA)>(
      reinterpret_cast<void (*)()>(GetProcAddress(advapi, "OpenSCManagerA")));
  auto close = reinterpret_cast<decltype(&svc::CloseServiceHandle)>(
      reinterpret_cast<void (*)()>(GetProcAddress(advapi, "CloseServiceHandle")));
  SC_HANDLE manager = open(nullptr, "ServicesActive", SC_MANAGER_ALL_ACCESS);
  ASSERT_NE(manager, nullptr);
  // One manager state: a handle of the module is one of the layer.
  EXPECT_TRUE(close(manager));
  FreeLibrary(advapi);
}

}  // namespace
