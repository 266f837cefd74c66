// pnqtun5c: the driver uninstaller. "-D..." removes the model; "dialogs"
// shows every message and dialog once; anything else ends at once.
#include "driver/uninstall/Sequence.h"
#include "platform/base/commandline.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"

// Font lookup keeps caches for the life of the process and never frees them:
// not our leaks, and they must not change the exit code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

constexpr const char* kHelp =
    "usage: pnqtun5c -D...\n"
    "       pnqtun5c dialogs\n"
    "the printer driver's uninstaller, in the root ($PNQT_ROOT):\n"
    "  -D...     removes the driver's model, asking first; an administrator only, and only while\n"
    "            no job is pending\n"
    "  dialogs   shows every message and dialog once, changing nothing\n"
    "Anything else ends at once, changing nothing.\n"
    "exit codes: 0 done or nothing to do, -1 (255) refused or failed, 87 an unknown option\n";

}  // namespace

int main(int argc, char** argv) {
  platform::answerCommandLine(argc, argv, "pnqtun5c", kHelp, static_cast<int>(ERROR_INVALID_PARAMETER));
  return uninstall::RunUninstaller(GetModuleHandleA(nullptr), uninstall::ArgumentsOf(GetCommandLineA()));
}
