// The entry of the utility library's bitmap library: pnqtxku calls it once
// it has loaded the library, which joins the class library's resource
// chain so that the skin's pictures are found by number from then on.
#include "platform/classlib/ExtensionLink.h"
#include "platform/modules/modules.h"

#include <memory>

namespace {

void anchor() {}

std::unique_ptr<classlib::ExtensionLink> chain;

}  // namespace

extern "C" void InitResourceChain() {
  if (chain && chain->joined()) return;
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&anchor), &self);
  chain = std::make_unique<classlib::ExtensionLink>(self);
}
