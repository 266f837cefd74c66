// The entry of the utility library's bitmap library: pnqtxku calls it once
// it has loaded the library, which joins the class library's resource
// chain so that the skin's pictures are found by number from then on.
#include "platform/classlib/classlib.h"
#include "platform/modules/modules.h"

#include <memory>

namespace {

void anchor() {}

struct ChainLink {
  AFX_EXTENSION_MODULE state;
  std::unique_ptr<CDynLinkLibrary> link;
  ~ChainLink() {
    link.reset();
    if (state.bInitialized) AfxTermExtensionModule(state);
  }
};
ChainLink chain;

}  // namespace

extern "C" void InitResourceChain() {
  if (chain.link) return;
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&anchor), &self);
  if (self && AfxInitExtensionModule(chain.state, self)) chain.link = std::make_unique<CDynLinkLibrary>(chain.state);
}
