// pnqtmon: the device monitor program (CMonitor).
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "scan/monitor/CMonitor.h"

#include <string>

int main() {
  // The command line after the program's own name.
  const std::vector<std::string> words = platform::splitCommandLine(GetCommandLineA());
  std::string rest;
  for (std::size_t i = 1; i < words.size(); ++i) rest += (i > 1 ? " " : "") + words[i];
  CMonitor monitor(GetModuleHandleA(nullptr));
  return monitor.WinMain(rest.c_str());
}
