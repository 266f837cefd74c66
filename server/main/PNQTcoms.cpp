// The communication server program: started by COM with "-embedding" when
// a client creates the server object and no server runs, by the service
// manager with "-service", and by the installers with one of the
// installation commands. Its exit code is 0 or the failure of the command.
#include "export/Common/Localize.h"
#include "platform/kernel/kernel.h"
#include "server/install/InstallCommands.h"
#include "server/main/ServerMain.h"
#include "server/main/ServiceMode.h"

#include <cstdio>

int main() {
  try {
    Localize::createInstance(nullptr);
  } catch (...) {
    // The identities cannot be read then: ServerMain refuses to start.
  }
  std::string transport;
  DWORD exitCode = 0;
  switch (parseCommandLine(GetCommandLineA(), transport)) {
    case ServerCommand::Embedding:
      exitCode = static_cast<DWORD>(ServerMain());
      break;
    case ServerCommand::Service:
      exitCode = ComServiceStart();
      break;
    case ServerCommand::Install:
      exitCode = Install();
      break;
    case ServerCommand::Uninstall:
      exitCode = Uninstall();
      break;
    case ServerCommand::Resume:
      exitCode = Resume();
      break;
    case ServerCommand::Suspend:
      exitCode = Suspend();
      break;
    case ServerCommand::AddTransport:
      exitCode = AddTransport(transport);
      break;
    case ServerCommand::AddMonitor:
      exitCode = AddMonitor();
      break;
    case ServerCommand::DeleteMonitor:
      exitCode = UninstallPrintMonitor();
      break;
    case ServerCommand::None:
      // Nothing to do, and nothing fails: the exit code stays 0 for the
      // starters that run the program bare. A person is told the switches.
      std::fputs(
          "PNQTcoms: no command; one of -embedding, -service, -install, -uninstall, -resume, -suspend,\n"
          "-addtransport NAME, -addmonitor, -deletemonitor (also with \"/\" but the first two)\n",
          stderr);
      break;
  }
  Localize::destroyInstance();
  // A Win32 code wider than 8 bits still reaches the starter: the platform
  // layer keeps it for the parent at exit.
  return static_cast<int>(exitCode);
}
