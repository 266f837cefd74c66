// A service program for the manager's tests. Command line:
//   service_double <service name> [no-dispatcher]
// Its main function writes its arguments to "<root>/<name>.args.seen" and
// reports SERVICE_RUNNING (stop, pause and continue accepted). Its handler
// answers stop with SERVICE_STOPPED, pause with SERVICE_PAUSED, continue
// with SERVICE_RUNNING, interrogation with the state again, appends every
// control to "<root>/<name>.controls", ends the process at once (exit
// code 7) on control 201, and on control 202 returns only once the event
// "ServiceDoubleRelease <name>" is set (bounded) when a test made it.
// "no-dispatcher" ends at once without serving.
// Every start, once running, sets the event "ServiceDoubleStarted <name>"
// when a test made it.
#include "platform/kernel/kernel.h"
#include "platform/services/services.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace svc = platform::services;

namespace {

std::string serviceName;
SERVICE_STATUS_HANDLE statusHandle = nullptr;
SERVICE_STATUS status{
    SERVICE_WIN32_OWN_PROCESS, SERVICE_RUNNING, SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_PAUSE_CONTINUE, 0, 0, 0, 0};

std::string rootFile(const char* suffix) { return platform::rootPath() + "/" + serviceName + suffix; }

void report(DWORD state) {
  status.dwCurrentState = state;
  svc::SetServiceStatus(statusHandle, &status);
}

void handler(DWORD control) {
  std::ofstream(rootFile(".controls"), std::ios::app) << control << '\n';
  switch (control) {
    case SERVICE_CONTROL_STOP:
      report(SERVICE_STOPPED);
      break;
    case SERVICE_CONTROL_PAUSE:
      report(SERVICE_PAUSED);
      break;
    case SERVICE_CONTROL_CONTINUE:
      report(SERVICE_RUNNING);
      break;
    case SERVICE_CONTROL_INTERROGATE:
      report(status.dwCurrentState);
      break;
    case 201:
      ::_exit(7);
    case 202:
      if (HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, ("ServiceDoubleRelease " + serviceName).c_str())) {
        WaitForSingleObject(release, 20000);
        CloseHandle(release);
      }
      break;
    default:
      break;
  }
}

void serviceMain(DWORD argc, LPSTR* argv) {
  std::ofstream seen(rootFile(".args.seen"));
  for (DWORD i = 0; i < argc; ++i) seen << argv[i] << '\n';
  seen.close();
  statusHandle = svc::RegisterServiceCtrlHandlerA(serviceName.c_str(), handler);
  if (!statusHandle) return;
  report(SERVICE_RUNNING);
  if (HANDLE started = OpenEventA(EVENT_MODIFY_STATE, FALSE, ("ServiceDoubleStarted " + serviceName).c_str())) {
    SetEvent(started);
    CloseHandle(started);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  serviceName = argv[1];
  if (argc > 2 && std::strcmp(argv[2], "no-dispatcher") == 0) return 0;
  SERVICE_TABLE_ENTRYA table[] = {{serviceName.data(), serviceMain}, {nullptr, nullptr}};
  // ExitProcess carries a code wider than 8 bits to the waiting parent.
  if (!svc::StartServiceCtrlDispatcherA(table)) ExitProcess(GetLastError());
  return 0;
}
