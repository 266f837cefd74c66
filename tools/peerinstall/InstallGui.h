// InstallGui: the peer-to-peer install program's binding of its dialog
// library pnqtins (prefix + "ins"), and the screens it runs: connection
// type, then either the shared printer (peer-to-peer) or the network
// configuration program, and the PC name screen. The options come from the
// command line, lower-cased:
//   /install   pass "/install" on to the network configuration program
//   /n FILE    the ports file that receives the chosen port
//   /portXNAME the panel port of the device being installed (PC name check)
//   /name      the PC name screen
#pragma once

#include "hostdialogs/ins/InstallDialogsInterface.h"
#include "platform/base/base.h"

#include <string>

struct InstallOptions {
  bool install = false;
  bool portsFile = false;
  std::string portsFileName;
  std::string panelPort;
  bool name = false;

  static InstallOptions parse(const std::string& commandLine);
};

class InstallGui {
 public:
  explicit InstallGui(const std::string& commandLine);
  ~InstallGui();
  InstallGui(const InstallGui&) = delete;
  InstallGui& operator=(const InstallGui&) = delete;

  const InstallOptions& options() const { return options_; }
  void displayNetworkScreens();
  void pinNumberScreen();

 private:
  void networkScreen();
  int runConfigurationUtility();
  bool resolveDisplay();

  InstallOptions options_;
  HMODULE module_ = nullptr;
  InitializeFunction initialize_ = nullptr;
  DisplayDialogFunction display_ = nullptr;
  TerminateFunction terminate_ = nullptr;
  bool initialized_ = false;
};
