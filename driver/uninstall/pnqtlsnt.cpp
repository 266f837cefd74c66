// pnqtlsnt: the product's companion program. With "-u" (the driver
// uninstaller starts it so) it removes its own start entry, HKLM "...\Run"
// "pnqtlsnt", which the installation made; otherwise it does nothing.
#include "driver/uninstall/Sequence.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"

#include <cstring>

int main() {
  const std::string arguments = uninstall::ArgumentsOf(GetCommandLineA());
  if (arguments != "-u" && arguments != "-U") return 0;
  HKEY run = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_SET_VALUE, &run) !=
      ERROR_SUCCESS)
    return 0;
  RegDeleteValueA(run, "pnqtlsnt");
  RegCloseKey(run);
  return 0;
}
