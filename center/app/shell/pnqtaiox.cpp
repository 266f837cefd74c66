// pnqtaiox: the center program (AIOMainApp).
#include "center/app/shell/AIOMainApp.h"
#include "platform/com/ole.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"

#include <string>
#include <vector>

AIOMainApp theApp;

int main() {
  OleInitialize(nullptr);
  // The start codes compare the whole line after the program's own name.
  const std::vector<std::string> words = platform::splitCommandLine(GetCommandLineA());
  std::string rest;
  for (std::size_t i = 1; i < words.size(); ++i) rest += (i > 1 ? " " : "") + words[i];
  const int code = AfxWinMain(GetModuleHandleA(nullptr), rest.c_str(), SW_SHOWNORMAL);
  OleUninitialize();
  return code;
}
