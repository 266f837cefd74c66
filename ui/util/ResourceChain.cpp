// The utility library is an extension module of the class library: from
// its loading to its unloading its resources are in the chain that every
// module of the process searches by id (AfxFindResourceHandle), so that a
// host, or a library of the group that links this one, finds them without
// holding its handle.
#include "platform/classlib/classlib.h"
#include "ui/util/CompanionLibrary.h"

#include <memory>

namespace {

class ResourceChainLink {
 public:
  ResourceChainLink() {
    if (AfxInitExtensionModule(state_, util::utilityModule())) link_ = std::make_unique<CDynLinkLibrary>(state_);
  }
  ~ResourceChainLink() {
    link_.reset();
    AfxTermExtensionModule(state_);
  }
  ResourceChainLink(const ResourceChainLink&) = delete;
  ResourceChainLink& operator=(const ResourceChainLink&) = delete;

 private:
  AFX_EXTENSION_MODULE state_;
  std::unique_ptr<CDynLinkLibrary> link_;
};

const ResourceChainLink joined;

}  // namespace
