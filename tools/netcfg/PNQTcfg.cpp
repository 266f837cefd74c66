// PNQTcfg: the network configuration program. Lists the product's network
// devices in the dialog library pnqtcu, sets a device's address, stores
// the remote subnets that discovery searches and, with "/install", records
// the port chosen for an installation ("InstallToPort"; with "/n FILE" also
// the ports that appeared meanwhile, in FILE's section "PORTS").
//   PNQTcfg [/install] [/n FILE]
// Exit codes: 0; 170 when another instance runs; the system error when
// the dialog library cannot be loaded; the enumeration's error when the
// first enumeration fails.
#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "export/Common/SecurityEveryone.h"
#include "export/Common/Win32Exception.h"
#include "monitor/binding/QmxClient.h"
#include "platform/base/commandline.h"
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "tools/netcfg/CfgLog.h"
#include "tools/netcfg/ConfigUtility.h"
#include "tools/netcfg/ConfigUtilityDll.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace {

constexpr const char* kInstanceEvent = "tzmo_configuration_utility_process_duplicate";

std::string lowerCommandLine() {
  std::string line = GetCommandLineA();
  std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
  return line;
}

// The text after "/n" and one more character, up to the next blank.
std::string portsFileName(const std::string& line) {
  const std::size_t option = line.find("/n");
  if (option == std::string::npos || option + 3 > line.size()) return {};
  const std::string rest = line.substr(option + 3);
  return rest.substr(0, rest.find(' '));
}

int runProgram() {
  HINSTANCE module = GetModuleHandleA(nullptr);
  Localize::createInstance(module);
  BasicLogger::createInstance();

  platform::ScopedHandle existing(OpenEventA(SYNCHRONIZE, FALSE, kInstanceEvent));
  if (existing) {
    cfgFail("ConfigUtility already running.  Exiting", "another instance is running");
    return static_cast<int>(ERROR_BUSY);
  }
  SecurityEveryone everyone(false);
  platform::ScopedHandle instanceEvent(CreateEventA(everyone.getSecurityAttributes(), TRUE, TRUE, kInstanceEvent));
  // Two starts at once: only one makes the event.
  if (instanceEvent && GetLastError() == ERROR_ALREADY_EXISTS) {
    cfgFail("ConfigUtility already running.  Exiting", "another instance is running");
    return static_cast<int>(ERROR_BUSY);
  }

  ConfigUtilityDll dialogs;
  const std::string library = Localize::getInstance()->getLocalId() + "cu.dll";
  const DWORD loaded = dialogs.load(library);
  if (loaded != ERROR_SUCCESS) {
    cfgFail("Unable to load gui dll, rc=" + std::to_string(loaded),
            "the dialog library " + library + " cannot be loaded: " + Win32Exception::formatMessage(loaded) + " (" +
                std::to_string(loaded) + ")");
    return static_cast<int>(loaded);
  }
  const std::string line = lowerCommandLine();
  const bool install = line.find("/install") != std::string::npos;
  QmxClient client(static_cast<HMODULE>(nullptr), "", false);
  int exitCode = 0;
  {
    ConfigUtility utility(module, client, dialogs, install);
    const std::optional<int> ended = utility.start();
    if (ended) {
      exitCode = *ended;
    } else {
      utility.run();
      if (line.find("/n") != std::string::npos) utility.writePortsFile(portsFileName(lowerCommandLine()));
    }
  }
  dialogs.unload();
  return exitCode;
}

}  // namespace

// Font lookup keeps caches for the life of the process and never frees them:
// not our leaks, and they must not change the exit code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

constexpr const char* kHelp =
    "usage: PNQTcfg [/install] [/n FILE]\n"
    "the network configuration program of the root ($PNQT_ROOT): lists the product's network\n"
    "devices in its dialog (the library pnqtcu beside it), sets a device's address and keeps the\n"
    "remote subnets that discovery searches.\n"
    "  /install   records the port chosen for an installation (\"InstallToPort\")\n"
    "  /n FILE    also writes the ports that appeared meanwhile to FILE's section \"PORTS\"\n"
    "exit codes: 0; 170 another instance runs; the Win32 number when the dialog library cannot be\n"
    "loaded (126 when it is missing) or the first enumeration fails; 87 an unknown option\n";

}  // namespace

int main(int argc, char** argv) {
  platform::answerCommandLine(argc, argv, "PNQTcfg", kHelp, static_cast<int>(ERROR_INVALID_PARAMETER));
  return runProgram();
}
