/*
 * Leads the user through the printer installation screens, which come from a library loaded at run
 * time and named after the local id. The constructor parses the command line, shares the options
 * with peer_install, then loads and initializes the library. Each screen method shows nothing
 * unless that succeeded, and looks up DisplayDialog on first use. Choosing a network printer hands
 * over to the configuration program and waits for it.
 */
#include "tools/peerinstall/InstallGui.h"

#include "export/Common/Application.h"
#include "export/Common/Localize.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "tools/peerinstall/PeerInstall.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(std::string text) {
  // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
  // above 127 may have.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The text from `start` up to the next blank (to the end when there is none).
std::string word(const std::string& text, std::size_t start) {
  if (start >= text.size()) return {};
  // Without a blank, find gives npos and substr stops at the end. In "/port lpt1 /name" the start
  // is 6 and the blank is at 10, giving "lpt1".
  return text.substr(start, text.find(' ', start) - start);
}

// The connection screen needs no callback work: the user's choice comes back as the result of
// display_.
std::int32_t acceptAnything(std::int32_t, void*, std::int32_t) { return 0; }

}  // namespace

// Switches match in any case because the whole line is lowered, so the file and port names come
// out in lower case too.
InstallOptions InstallOptions::parse(const std::string& commandLine) {
  const std::string line = lower(commandLine);
  InstallOptions options;
  options.install = line.find("/install") != std::string::npos;
  options.name = line.find("/name") != std::string::npos;
  // The trailing blank keeps "/name" from matching. In "/install /n c:\ports.ini" the switch is at
  // 9 and the name starts at 12.
  if (const std::size_t at = line.find("/n "); at != std::string::npos) {
    options.portsFile = true;
    options.portsFileName = word(line, at + 3);
  }
  if (const std::size_t at = line.find("/port"); at != std::string::npos) options.panelPort = word(line, at + 6);
  return options;
}

InstallGui::InstallGui(const std::string& commandLine) : options_(InstallOptions::parse(commandLine)) {
  peer_install::installLog(8, "InstallGui::InstallGui() option=" + lower(commandLine));
  peer_install::setOptions(options_);
  const std::string name = Localize::getInstance()->getLocalId() + "ins.dll";
  module_ = LoadLibraryA(name.c_str());
  if (!module_) {
    peer_install::installLog(1, "InstallGui::load() dllName= " + name + " error=" + std::to_string(GetLastError()));
    return;
  }
  initialize_ = reinterpret_cast<InitializeFunction>(reinterpret_cast<void*>(GetProcAddress(module_, "Initialize")));
  if (!initialize_ || !initialize_()) return;
  initialized_ = true;
  // A failed lookup here is only logged; display_ stays null and the screens try again.
  if (options_.name && !resolveDisplay())
    peer_install::installLog(8, "InstallGui::InstallGui() could not get procedure address for display dialog");
}

InstallGui::~InstallGui() {
  if (module_) {
    terminate_ = reinterpret_cast<TerminateFunction>(reinterpret_cast<void*>(GetProcAddress(module_, "Terminate")));
    // Terminate pairs with a successful Initialize and must run before FreeLibrary unmaps its
    // code.
    if (terminate_ && initialized_) terminate_();
    FreeLibrary(module_);
  }
}

bool InstallGui::resolveDisplay() {
  if (!display_ && module_)
    display_ =
        reinterpret_cast<DisplayDialogFunction>(reinterpret_cast<void*>(GetProcAddress(module_, "DisplayDialog")));
  return display_ != nullptr;
}

void InstallGui::displayNetworkScreens() {
  if (initialized_ && resolveDisplay()) networkScreen();
}

void InstallGui::networkScreen() {
  // Back in the shared-printer screen comes here again: a loop, not a
  // recursion that grows with every Back.
  for (;;) {
    const int result = display_(INS_DIALOG_CONNECTION, &acceptAnything);
    if (result == INS_NETWORK_PRINTER) {
      runConfigurationUtility();
      return;
    }
    // Any other result, such as a cancelled dialog, ends the screens.
    if (result != INS_PEER_TO_PEER) return;
    if (display_(INS_DIALOG_SHARED_PRINTER, &peer_install::CBp2p) != INS_BACK) return;
  }
}

void InstallGui::pinNumberScreen() {
  if (initialized_ && resolveDisplay()) display_(INS_DIALOG_PC_NAME, &peer_install::CBpin);
}

int InstallGui::runConfigurationUtility() {
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  std::string command = std::string(system) + "\\" + Localize::getInstance()->getLocalId() + "cfg";
  if (options_.install) command += " /install";
  // The name needs no quotes, since parsing ended it at the first blank.
  if (options_.portsFile) command += " /n " + options_.portsFileName;
  try {
    Application program(command);
    program.startAndWait();
  } catch (...) {
    peer_install::installLog(1, "InstallGui::runConfigurationUtility() could not start " + command);
  }
  // The result is 0 even when the start failed; only the log tells.
  return 0;
}
