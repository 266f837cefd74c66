// The spooler process of the root: the service "Spooler" of the layer's
// service manager, which the spooler's calls start when none answers and
// the manager starts again when it dies. It serves until it is stopped
// (the service's stop, or a stop request) or has been idle long. Started
// by hand, outside the manager, it serves the same way.
//
//   spoolsv [--help]
#include "platform/base/base.h"
#include "platform/services/services.h"
#include "platform/spooler/SpoolerChannel.h"
#include "platform/spooler/SpoolerProcess.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

namespace svc = platform::services;

// The spooler that serviceMain runs, for the stop control; under servingLock
// so that a stop never reaches a spooler being torn down.
std::mutex servingLock;
platform::spooler::SpoolerProcess* serving = nullptr;
// Reported from both threads.
std::mutex statusLock;
SERVICE_STATUS_HANDLE statusHandle = nullptr;
SERVICE_STATUS status{SERVICE_WIN32_OWN_PROCESS, SERVICE_START_PENDING, 0, 0, 0, 0, 0};

void report(DWORD state, DWORD exitCode = 0) {
  std::lock_guard<std::mutex> guard(statusLock);
  status.dwCurrentState = state;
  status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
  status.dwWin32ExitCode = exitCode;
  svc::SetServiceStatus(statusHandle, &status);
}

// Runs on the dispatcher's thread, while serviceMain runs the spooler.
void control(DWORD code) {
  if (code == SERVICE_CONTROL_STOP) {
    report(SERVICE_STOP_PENDING);
    std::lock_guard<std::mutex> guard(servingLock);
    if (serving) serving->requestStop();
  } else if (code == SERVICE_CONTROL_INTERROGATE) {
    DWORD state = 0;
    {
      std::lock_guard<std::mutex> guard(statusLock);
      state = status.dwCurrentState;
    }
    report(state);
  }
}

void serviceMain(DWORD, LPSTR*) {
  const SERVICE_STATUS_HANDLE handle =
      svc::RegisterServiceCtrlHandlerA(platform::spooler::kSpoolerServiceName, control);
  if (!handle) return;
  {
    std::lock_guard<std::mutex> guard(statusLock);
    statusHandle = handle;
  }
  platform::spooler::SpoolerProcess spooler;
  {
    std::lock_guard<std::mutex> guard(servingLock);
    serving = &spooler;
  }
  const int result = spooler.run([] { report(SERVICE_RUNNING); });
  {
    std::lock_guard<std::mutex> guard(servingLock);
    serving = nullptr;
  }
  // 1: another spooler process (started by hand) serves the root already.
  report(SERVICE_STOPPED, result == 0 ? 0 : (result == 1 ? ERROR_SERVICE_ALREADY_RUNNING : ERROR_GEN_FAILURE));
}

constexpr const char* kUsage =
    "usage: spoolsv [--help]\n"
    "serves the printers, ports and jobs of the root ($PNQT_ROOT) until it is stopped or idle;\n"
    "exit codes: 0 stopped, 1 a spooler already runs in the root, 2 it could not listen\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1) {
    if (argv[1][0] == '-') std::fprintf(stderr, "spoolsv: unknown option %s\n%s", argv[1], kUsage);
    else std::fprintf(stderr, "spoolsv: unknown argument \"%s\"\n%s", argv[1], kUsage);
    return 2;
  }
  std::string name = platform::spooler::kSpoolerServiceName;
  SERVICE_TABLE_ENTRYA table[] = {{name.data(), serviceMain}, {nullptr, nullptr}};
  if (svc::StartServiceCtrlDispatcherA(table)) return 0;
  platform::spooler::SpoolerProcess spooler;
  const int result = spooler.run();
  if (result == 1) std::fprintf(stderr, "spoolsv: the spooler already runs in %s\n", platform::rootPath().c_str());
  else if (result == 2) std::fprintf(stderr, "spoolsv: the spooler's socket cannot listen\n");
  return result;
}
