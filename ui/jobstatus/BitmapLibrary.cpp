// The entry of the job status bitmap library: pnqtjsw calls it once it has
// loaded the library. The library joins the class library's resource chain
// until it is unloaded, so that a picture the current resource module lacks
// is found here.
#include "platform/classlib/classlib.h"
#include "platform/modules/modules.h"

#include <memory>

namespace {

void anchor() {}

std::unique_ptr<CDynLinkLibrary> chainLink;

}  // namespace

extern "C" void InitResourceChain() {
  if (chainLink) return;
  HMODULE self = nullptr;
  if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&anchor), &self))
    return;
  chainLink = std::make_unique<CDynLinkLibrary>(self, self);
}
