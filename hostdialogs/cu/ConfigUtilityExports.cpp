// The exports of pnqtcu, the network configuration program's dialog
// library. The program drives it from its own message loop: CUInit makes
// the modeless dialog, CURefresh hands it new lists, CUUpdateStatus shows
// and hides the wait window, CUFilterDllMsg gives the dialog its keys, and
// CUTerminate ends it. Each export switches to this library's module state,
// so that templates and texts come from its resource library pnqtcur.
#include "hostdialogs/cu/ConfigUtilityDialog.h"
#include "hostdialogs/cu/resource.h"
#include "platform/modules/modules.h"

#include <cstdio>
#include <string>

namespace {

using InitResourceChainFunction = BOOL (*)();

struct Library {
  HMODULE resources = nullptr;
  HMODULE pictures = nullptr;
  HBITMAP picture = nullptr;
  ConfigUtilityDialog dialog;
  WaitDialog wait;
};

// Destroyed when the library is unloaded, after CUTerminate destroyed its
// windows.
Library& library() {
  static Library state;
  return state;
}

// This library's file name with `suffix` before the extension, in its own
// folder: "...\pnqtcu.dll" gives "...\pnqtcur.dll".
std::string companionName(const char* suffix) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(AfxGetInstanceHandle(), path, sizeof path);
  std::string name(path, length);
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.find_last_of("\\/");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

void freeLibraries() {
  Library& state = library();
  if (state.picture) DeleteObject(state.picture);
  state.picture = nullptr;
  if (state.pictures) FreeLibrary(state.pictures);
  state.pictures = nullptr;
  if (state.resources) FreeLibrary(state.resources);
  state.resources = nullptr;
  AfxSetResourceHandle(AfxGetInstanceHandle());
}

}  // namespace

extern "C" {

int CUInit(PRINTERPORTINFO* ports, int portCount, SUBNETINFO* subnets, int subnetCount, int install,
           CUCALLBACK callback) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  Library& state = library();
  if (!state.resources) {
    state.resources = LoadLibraryA(companionName("r").c_str());
    if (state.resources) AfxSetResourceHandle(state.resources);
    else std::fprintf(stderr, "pnqtcu: resource library not loaded (%u)\n", GetLastError());
  }
  if (!state.pictures) {
    state.pictures = LoadLibraryA(companionName("b").c_str());
    if (!state.pictures) {
      MessageBoxA(nullptr, "CU bitmap DLL not loaded", "ERROR", MB_OK | MB_ICONSTOP);
    } else {
      auto chain = reinterpret_cast<InitResourceChainFunction>(
          reinterpret_cast<void*>(GetProcAddress(state.pictures, "InitResourceChain")));
      if (chain) chain();
      state.picture = LoadBitmapA(state.pictures, MAKEINTRESOURCEA(IDB_DEVICE));
    }
  }
  state.dialog.setup(state.resources, state.picture, install != 0, callback);
  state.dialog.setLists(ports, portCount, subnets, subnetCount);
  if (!state.dialog.m_hWnd && state.dialog.Create(IDD_CONFIGURATION, nullptr)) state.dialog.ShowWindow(SW_SHOW);
  return 1;
}

int CURefresh(PRINTERPORTINFO* ports, int portCount, SUBNETINFO* subnets, int subnetCount) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  library().dialog.setLists(ports, portCount, subnets, subnetCount);
  return 1;
}

int CUUpdateStatus(int code) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  Library& state = library();
  switch (code) {
    case CU_STATUS_DONE:
      if (state.wait.m_hWnd) state.wait.DestroyWindow();
      return 1;
    case CU_STATUS_WAIT:
      if (!state.wait.m_hWnd && state.wait.Create(IDD_WAIT, state.dialog.m_hWnd ? &state.dialog : nullptr))
        state.wait.ShowWindow(SW_SHOW);
      return 1;
    case CU_STATUS_WARNING:
      MessageBoxA(state.dialog.m_hWnd, state.dialog.text(IDS_WARNING_TEXT).c_str(),
                  state.dialog.text(IDS_WARNING_TITLE).c_str(), MB_OK | MB_ICONWARNING);
      return 1;
    default:
      return 0;
  }
}

int CUFilterDllMsg(MSG* message) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  Library& state = library();
  if (!message || !state.dialog.m_hWnd) return 0;
  return state.dialog.PreTranslateMessage(message) ? 1 : 0;
}

void CUTerminate() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  Library& state = library();
  if (state.wait.m_hWnd) state.wait.DestroyWindow();
  if (state.dialog.m_hWnd) state.dialog.DestroyWindow();
  freeLibraries();
}

}  // extern "C"
