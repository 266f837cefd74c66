// PNQTpplc: the peer-to-peer install program that an installer runs for a
// printer reached over the network.
//   PNQTpplc /install [/n FILE]   the connection screens: a network printer
//                                 (runs PNQTcfg) or one shared by another
//                                 computer (checked, "InstallToPort", a
//                                 local port named after the share)
//   PNQTpplc /name [/portXNAME]   the PC name screen
//   PNQTpplc                      exits with the number of network devices
//                                 that have no port
#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "platform/base/commandline.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "tools/peerinstall/InstallGui.h"
#include "tools/peerinstall/PeerInstall.h"

#include <algorithm>
#include <cctype>
#include <string>

// Font lookup keeps caches for the life of the process and never frees them:
// not our leaks, and they must not change the exit code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

constexpr const char* kHelp =
    "usage: PNQTpplc /install [/n FILE]\n"
    "       PNQTpplc /name [/portXNAME]\n"
    "       PNQTpplc\n"
    "the peer-to-peer install program an installer runs for a printer reached over the network,\n"
    "in the root ($PNQT_ROOT):\n"
    "  /install [/n FILE]  the connection screens: a network printer (runs PNQTcfg, which writes the\n"
    "                      ports that appeared to FILE) or one shared by another computer\n"
    "  /name [/portXNAME]  the screen of the computer's name\n"
    "  (none)              counts the network devices that have no port\n"
    "exit codes: 0 after the screens; without a switch the number of network devices that have no\n"
    "port; 87 an unknown option\n";

}  // namespace

int main(int argc, char** argv) {
  platform::answerCommandLine(argc, argv, "PNQTpplc", kHelp, static_cast<int>(ERROR_INVALID_PARAMETER));
  Localize::createInstance(GetModuleHandleA(nullptr));
  BasicLogger::createInstance();
  peer_install::installLog(2, "InstallHelper::WinMain()");
  std::string line = GetCommandLineA();
  std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
  peer_install::installLog(8, " command line = " + line);
  if (line.find("/name") != std::string::npos) {
    InstallGui gui(line);
    gui.pinNumberScreen();
    return 0;
  }
  if (line.find("/install") != std::string::npos) {
    InstallGui gui(line);
    gui.displayNetworkScreens();
    return 0;
  }
  peer_install::installLog(8, " non-gui install");
  const int count = peer_install::countUnconfiguredDevices();
  peer_install::installLog(2, std::to_string(count) + " (unconfiguredDevices)");
  return count;
}
