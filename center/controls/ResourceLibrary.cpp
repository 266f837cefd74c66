// The entry of the controls' resource library pnqtactr. The library's
// extension-module record is filled when it is attached; its entry makes
// the one resource-chain link through which every lookup of the process
// finds its texts and dialogs, and answers that same link when called
// again (each call of the controls' InitControlsDLL comes here). The link
// leaves the chain when the library is detached.
#include "platform/classlib/classlib.h"
#include "platform/modules/modules.h"

#include <memory>
#include <mutex>
#include <new>

namespace {

void anchor() {}

HMODULE self() {
  HMODULE found = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&anchor), &found);
  return found;
}

struct Attached {
  AFX_EXTENSION_MODULE extension;
  std::mutex mutex;
  std::unique_ptr<CDynLinkLibrary> link;

  Attached() { AfxInitExtensionModule(extension, self()); }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;
  ~Attached() {
    link.reset();
    AfxTermExtensionModule(extension);
  }
};

Attached attached;

}  // namespace

extern "C" CDynLinkLibrary* InitControlsResourceDLL() {
  std::lock_guard guard(attached.mutex);
  if (!attached.link && attached.extension.bInitialized) {
    attached.link.reset(new (std::nothrow) CDynLinkLibrary(attached.extension));
  }
  return attached.link.get();
}
