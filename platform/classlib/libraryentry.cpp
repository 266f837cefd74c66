// The entry of a library that holds an application object. Linked into
// each such library (the object library platform_classlib_entry), as the
// loader calls a library's own entry: it starts the library's CWinApp when
// the library is loaded and ends it when the library is unloaded.
#include "platform/classlib/classlib.h"
#include "platform/modules/modules.h"

extern "C" BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return AfxStartModuleApp(module);
  if (reason == DLL_PROCESS_DETACH) AfxEndModuleApp(module);
  return TRUE;
}
