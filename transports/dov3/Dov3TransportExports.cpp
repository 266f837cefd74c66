// The nine exports of the DOV3 transport plug-in, as the service library's
// transport loader calls them.
#include "export/Common/Exception.h"
#include "platform/modules/modules.h"
#include "service/model/frame/Visitor.h"
#include "service/model/plugins/ConnectionManager.h"
#include "service/model/plugins/Discoverer.h"
#include "service/model/plugins/TransportExportText.h"
#include "service/model/plugins/TransportExports.h"
#include "transports/dov3/Dov3Main.h"
#include "transports/dov3/connect/Dov3Managers.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/discovery/Dov3Discoverer.h"
#include "transports/dov3/firewall/Dov3Firewall.h"
#include "transports/dov3/hid/Dov3HidReportListener.h"

namespace {

// The plug-in's own module, found from an address inside it.
HINSTANCE ownModule() {
  static const HINSTANCE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &found);
    return found;
  }();
  return module;
}

}  // namespace

extern "C" {

DWORD TransportInitialize() {
  const DWORD result = Dov3Main::initialize(ownModule());
  if (dov3LogEnabled(8)) dov3Log(8, "TransportInitialize() called");
  return result;
}

DWORD TransportUninitialize() {
  if (dov3LogEnabled(8)) dov3Log(8, "TransportUninitialize() called");
  Dov3Main::uninitialize();
  return 0;
}

DWORD TransportGetName(char* buffer, DWORD size, DWORD* needed) {
  auto trace = dov3Trace(2, [] { return "TransportGetName() "; });
  const DWORD result = copyTransportText(Dov3Main::kTransportName, buffer, size, needed);
  trace.setResult(result);
  return result;
}

DWORD TransportGetInfo(char* buffer, DWORD size, DWORD* needed) {
  auto trace = dov3Trace(2, [] { return "TransportGetInfo() "; });
  const DWORD result = copyTransportText(Dov3Main::kInfo, buffer, size, needed);
  trace.setResult(result);
  return result;
}

// Like uninstallation, called on a library loaded for the call only. The
// firewall's own failures are not the installation's; a missing default
// model name (the entries are named after it) is, and leaves as its code.
DWORD TransportInstall() {
  Dov3Main::ensureLocalize(ownModule());
  DWORD result = 0;
  try {
    dov3firewall::setUpFirewall();
  } catch (const Exception& e) {
    dov3Log(1, "TransportInstall() exception=" + std::to_string(e.getCode()));
    result = e.getCode();
  }
  if (!Dov3Main::isStarted()) Dov3Main::releaseLocalize();
  return result;
}

// The core may call it on a library it loaded for this call only: the
// objects it needs are made here and, when the transport is not started,
// destroyed again before it returns.
DWORD TransportUninstall() {
  Dov3Main::ensureLocalize(ownModule());
  {
    auto trace = dov3Trace(2, [] { return "TransportUninstall() "; });
    Dov3HidReportListener::getInstance()->unregisterAll();
    trace.setResult(0);
  }
  if (!Dov3Main::isStarted()) {
    Dov3Main::destroyTransportObjects();
    Dov3Main::releaseLocalize();
  }
  return 0;
}

ConnectionManager* TransportGetConnectionManager() { return Dov3ConnectionManager::getInstance(); }

VisitorManager* TransportGetVisitorManager() { return Dov3VisitorManager::getInstance(); }

Discoverer* TransportGetDiscoverer() { return Dov3Discoverer::getInstance(); }

}  // extern "C"
