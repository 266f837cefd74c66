// The nine exports of the DAZ1 transport plug-in, as the service library's
// transport loader calls them.
#include "platform/modules/modules.h"
#include "service/model/plugins/TransportExportText.h"
#include "service/model/plugins/TransportExports.h"
#include "transports/daz1/Daz1Main.h"
#include "transports/daz1/connection/Daz1ConnectionManager.h"
#include "transports/daz1/connection/Daz1VisitorManager.h"
#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/discovery/Daz1Discoverer.h"

namespace {

// The plug-in's own module, found from an address inside it.
HINSTANCE ownModule() {
  // Looked up on the first call and kept for the later ones.
  static const HINSTANCE module = [] {
    HMODULE found = nullptr;
    // With these flags the name argument is taken as an address, here that of this function, and
    // the module's reference count stays as it was, so there is no handle to free.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &found);
    return found;
  }();
  return module;
}

void log8(const std::string& text) {
  if (daz1LogEnabled(8)) daz1Log(8, text);
}

}  // namespace

extern "C" {

DWORD TransportInitialize() {
  const DWORD result = Daz1Main::initialize(ownModule());
  // Logged after the start, which creates the logger, and only on success, since a failed start
  // has destroyed it again.
  if (result == 0) log8("TransportInitialize()");
  return result;
}

DWORD TransportUninitialize() {
  // Logged first, because the stop destroys the logger.
  log8("TransportUninitialize()");
  Daz1Main::uninitialize();
  return 0;
}

DWORD TransportGetName(char* buffer, DWORD size, DWORD* needed) {
  auto trace = daz1Trace(2, [] { return "TransportGetName()"; });
  return copyTransportText(Daz1Main::kTransportName, buffer, size, needed);
}

DWORD TransportGetInfo(char* buffer, DWORD size, DWORD* needed) {
  auto trace = daz1Trace(2, [] { return "TransportGetInfo()"; });
  return copyTransportText(Daz1Main::kInfo, buffer, size, needed);
}

DWORD TransportInstall() {
  auto trace = daz1Trace(2, [] { return "TransportInstall()"; });
  return 0;
}

DWORD TransportUninstall() {
  auto trace = daz1Trace(2, [] { return "TransportUninstall()"; });
  return 0;
}

// The manager stays the plug-in's own: Daz1Main::stop() destroys it, so a caller must drop the
// pointer before TransportUninitialize.
ConnectionManager* TransportGetConnectionManager() { return Daz1ConnectionManager::getInstance(); }

VisitorManager* TransportGetVisitorManager() { return Daz1VisitorManager::getInstance(); }

// Daz1Main::start() does not ask for the discoverer, so its first use may come here. An exception
// from getInstance() becomes null, which the caller has to check for.
Discoverer* TransportGetDiscoverer() {
  try {
    return Daz1Discoverer::getInstance();
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
