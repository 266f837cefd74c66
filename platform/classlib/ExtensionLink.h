// A library's place in the class library's resource chain for as long as
// the object lives: made with the library's own module handle, it joins the
// chain (AfxFindResourceHandle then finds the library's resources by id for
// any code of the process) and leaves it when destroyed.
#pragma once

#include "platform/classlib/classlib.h"

#include <memory>

namespace classlib {

class ExtensionLink {
 public:
  explicit ExtensionLink(HMODULE module) {
    if (module && AfxInitExtensionModule(state_, module)) link_ = std::make_unique<CDynLinkLibrary>(state_);
  }
  ~ExtensionLink() {
    link_.reset();
    if (state_.bInitialized) AfxTermExtensionModule(state_);
  }
  ExtensionLink(const ExtensionLink&) = delete;
  ExtensionLink& operator=(const ExtensionLink&) = delete;

  bool joined() const { return link_ != nullptr; }

 private:
  AFX_EXTENSION_MODULE state_;
  std::unique_ptr<CDynLinkLibrary> link_;
};

}  // namespace classlib
