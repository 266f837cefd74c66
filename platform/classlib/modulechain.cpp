// The resource chain: a process-wide list of the libraries that joined.
#include "platform/classlib/classlib.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Chain {
  std::mutex mutex;
  std::vector<const CDynLinkLibrary*> libraries;  // in joining order
};

Chain& chain() {
  static auto* instance = new Chain;
  return *instance;
}

void join(const CDynLinkLibrary* library) {
  Chain& c = chain();
  std::lock_guard guard(c.mutex);
  c.libraries.push_back(library);
}

}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
  state.hModule = module;
  state.hResource = module;
  state.bInitialized = TRUE;
  return module != nullptr;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE&, BOOL) {}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL)
    : m_hModule(state.hModule), m_hResource(state.hResource) {
  join(this);
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE module, HINSTANCE resources)
    : m_hModule(module), m_hResource(resources ? resources : module) {
  join(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
  Chain& c = chain();
  std::lock_guard guard(c.mutex);
  c.libraries.erase(std::remove(c.libraries.begin(), c.libraries.end(), this), c.libraries.end());
}

namespace {

// The modules a lookup asks in turn: the current resource handle, the
// chain's libraries (the latest joined first), the program.
std::vector<HINSTANCE> searchOrder() {
  std::vector<HINSTANCE> candidates{AfxGetResourceHandle()};
  {
    Chain& c = chain();
    std::lock_guard guard(c.mutex);
    for (auto library = c.libraries.rbegin(); library != c.libraries.rend(); ++library)
      candidates.push_back((*library)->m_hResource);
  }
  candidates.push_back(AfxGetInstanceHandle());
  return candidates;
}

}  // namespace

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
  const std::vector<HINSTANCE> candidates = searchOrder();
  // Searched outside the lock: a library that leaves meanwhile only makes
  // its lookup fail.
  for (HINSTANCE module : candidates)
    if (module && ::FindResourceA(module, name, type)) return module;
  return candidates.front();
}

HINSTANCE AfxFindStringResourceHandle(UINT id) {
  const std::vector<HINSTANCE> candidates = searchOrder();
  // A module may hold the string's block of sixteen without the string.
  // Room for one whole character of any code page: a text that begins
  // with a double-byte character is found too.
  char probe[8];
  for (HINSTANCE module : candidates)
    if (module && ::LoadStringA(module, id, probe, sizeof probe) > 0) return module;
  return candidates.front();
}

int classlib::chainLinksOf(HMODULE resources) {
  Chain& c = chain();
  std::lock_guard guard(c.mutex);
  return static_cast<int>(std::count_if(c.libraries.begin(), c.libraries.end(), [&](const CDynLinkLibrary* library) {
    return library->m_hResource == resources;
  }));
}
