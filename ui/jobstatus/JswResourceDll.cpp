#include "ui/jobstatus/JswResourceDll.h"

#include "platform/modules/modules.h"

HMODULE g_hUsedResDll = nullptr;

void JswUseResourceDll(CString path) {
  // Resources only: nothing of a companion or a skin runs.
  g_hUsedResDll = ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!g_hUsedResDll) {
    ::MessageBoxA(nullptr, path, "JSWRESDLL not loaded", MB_OK);
    return;
  }
  AfxSetResourceHandle(g_hUsedResDll);
}

void JswReleaseResourceDll(CString) {
  if (g_hUsedResDll) ::FreeLibrary(g_hUsedResDll);
  g_hUsedResDll = nullptr;
}
