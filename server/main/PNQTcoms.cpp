// The communication server program: started by COM with "-embedding" when
// a client creates the server object and no server runs, by the service
// manager with "-service", and by the installers with one of the
// installation commands. Its exit code is 0 or the failure of the command.
#include "export/Common/Localize.h"
#include "platform/base/commandline.h"
#include "platform/kernel/kernel.h"
#include "server/install/InstallCommands.h"
#include "server/main/ServerMain.h"
#include "server/main/ServiceMode.h"

#include <cstdio>

namespace {

constexpr const char* kSwitches =
    "one of -embedding, -service, -install, -uninstall, -resume, -suspend,\n"
    "-addtransport NAME, -addmonitor, -deletemonitor (also with \"/\" but the first two)\n";

constexpr const char* kHelp =
    "usage: PNQTcoms -install | -uninstall | -resume | -suspend | -addtransport NAME | -addmonitor |\n"
    "                -deletemonitor\n"
    "the communication server of the root ($PNQT_ROOT); COM starts it with -embedding when a client\n"
    "creates the server object, the service manager with -service. The installers run it with:\n"
    "  -install         installs the server (its service, classes and proxies)\n"
    "  -uninstall       removes what -install made\n"
    "  -resume          lets the installed service start again\n"
    "  -suspend         stops the service and keeps it from starting\n"
    "  -addtransport NAME  adds the transport plug-in NAME (a module file name)\n"
    "  -addmonitor      adds the print monitor to the spooler\n"
    "  -deletemonitor   removes the print monitor from the spooler\n"
    "Switches also start with \"/\" (all but -embedding and -service); without one it does nothing.\n"
    "exit codes: 0 done or nothing to do, else the Win32 number of the first step that failed\n"
    "(87 an unknown option)\n";

}  // namespace

int main(int argc, char** argv) {
  platform::answerCommandLine(argc, argv, "PNQTcoms", kHelp, static_cast<int>(ERROR_INVALID_PARAMETER));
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
      if (argc > 1) std::fprintf(stderr, "PNQTcoms: no command (unknown option %s); %s", argv[1], kSwitches);
      else std::fprintf(stderr, "PNQTcoms: no command; %s", kSwitches);
      break;
  }
  Localize::destroyInstance();
  // A Win32 code wider than 8 bits still reaches the starter: the platform
  // layer keeps it for the parent at exit.
  return static_cast<int>(exitCode);
}
