// The class library's resource chain (part of classlib.h; include that):
// libraries whose resources any code of the process may use by id, found
// with AfxFindResourceHandle. A library joins the chain by making a
// CDynLinkLibrary for itself (usually in an export that the program calls
// once) and leaves it when that object is destroyed.
#pragma once

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HMODULE hModule = nullptr;
  HMODULE hResource = nullptr;
};
// Fills `state` for the library `module` (its own resources).
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

class CDynLinkLibrary : public CCmdTarget {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
  CDynLinkLibrary(HINSTANCE module, HINSTANCE resources);
  ~CDynLinkLibrary() override;
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

  HMODULE m_hModule;
  HMODULE m_hResource;
};

// The module that holds the resource: the current resource handle's module
// when it has it, else the chain's libraries (the latest joined first),
// else the program's own module; the current resource handle when none
// has it.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
// The same for a string of the string tables: the first of those modules
// that holds string `id` itself (a module may hold its block without it).
HINSTANCE AfxFindStringResourceHandle(UINT id);

namespace classlib {
// How many links of the chain lead to the module `resources` (each link
// is searched in turn, so a library joined twice is searched twice).
int chainLinksOf(HMODULE resources);
}  // namespace classlib
