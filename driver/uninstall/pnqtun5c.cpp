// pnqtun5c: the driver uninstaller. "-D..." removes the model; "dialogs"
// shows every message and dialog once; anything else ends at once.
#include "driver/uninstall/Sequence.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"

// Font lookup keeps caches for the life of the process and never frees them:
// not our leaks, and they must not change the exit code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main() { return uninstall::RunUninstaller(GetModuleHandleA(nullptr), uninstall::ArgumentsOf(GetCommandLineA())); }
