// pnqtlsnt: the product's companion program. With "-u" (the driver
// uninstaller starts it so) it removes its own start entry, HKLM "...\Run"
// "pnqtlsnt", which the installation made; otherwise it does nothing.
#include "driver/uninstall/Sequence.h"
#include "platform/base/commandline.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"

#include <cstring>

namespace {

constexpr const char* kHelp =
    "usage: pnqtlsnt -u\n"
    "the product's companion program, in the root ($PNQT_ROOT). With -u (the driver's uninstaller\n"
    "starts it so) it removes its own start entry, HKLM \"...\\Run\" \"pnqtlsnt\"; otherwise it does\n"
    "nothing.\n"
    "exit codes: 0, 87 an unknown option\n";

}  // namespace

int main(int argc, char** argv) {
  platform::answerCommandLine(argc, argv, "pnqtlsnt", kHelp, static_cast<int>(ERROR_INVALID_PARAMETER));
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
