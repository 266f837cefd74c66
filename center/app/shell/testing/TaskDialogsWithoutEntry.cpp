// A library of the task dialogs' file name without its DisplayTaskDlg, in a
// folder of its own beside a test program: each load and unload adds a
// line ("load", "free") to "task-dialogs-loads.log" in the root.
#include "platform/files/files.h"
#include "platform/modules/modules.h"

#include <fstream>

extern "C" BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  std::ofstream log(platform::rootPath() + "/task-dialogs-loads.log", std::ios::app);
  if (reason == DLL_PROCESS_ATTACH) log << "load\n";
  if (reason == DLL_PROCESS_DETACH) log << "free\n";
  return TRUE;
}

// The other entries of the library, as their callers find them.
extern "C" int DisplayProgress(int) { return 1; }
extern "C" int DisplayThreeDProgress(int) { return 0; }
