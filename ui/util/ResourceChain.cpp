// The utility library is an extension module of the class library: from
// its loading to its unloading its resources are in the chain that every
// module of the process searches by id (AfxFindResourceHandle), so that a
// host, or a library of the group that links this one, finds them without
// holding its handle.
#include "platform/classlib/ExtensionLink.h"
#include "ui/util/CompanionLibrary.h"

namespace {

const classlib::ExtensionLink joined(util::utilityModule());

}  // namespace
