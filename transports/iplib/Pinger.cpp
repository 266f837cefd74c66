#include "transports/iplib/Pinger.h"

#include "platform/kernel/kernel.h"
#include "transports/iplib/SocketAddress.h"

#include <string>

bool Pinger::ping(ULONG address) {
  std::string command = program + " -w 8000 -n 1 " + addressToString(address);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                      &process))
    return false;
  Sleep(firstWait);
  bool answered = false;
  if (WaitForSingleObject(process.hProcess, secondWait) == WAIT_OBJECT_0) {
    DWORD exitCode = 1;
    answered = GetExitCodeProcess(process.hProcess, &exitCode) && exitCode == 0;
  }
  // A ping still running goes on detached; only our handles go.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return answered;
}
