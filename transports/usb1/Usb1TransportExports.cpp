// The nine exports of the USB transport plug-in, as the service library's
// transport loader calls them.
#include "platform/base/errornames.h"
#include "platform/modules/modules.h"
#include "service/model/plugins/TransportExportText.h"
#include "service/model/plugins/TransportExports.h"
#include "transports/usb1/Usb1Main.h"
#include "transports/usb1/core/Usb1ConnectionManager.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1VisitorManager.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"

namespace {

// The plug-in's own module (the library has no entry point of its own to
// be told it): found from an address inside it, without a use of its own.
HINSTANCE ownModule() {
  static const HINSTANCE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &found);
    return found;
  }();
  return module;
}

void log8(const std::string& text) { usb1Log(logChannelUsb1Transport, 8, text); }

// Logs the outcome of a text export.
DWORD copyText(const char* text, char* buffer, DWORD size, DWORD* needed, const std::string& tooSmall,
               const std::string& copied) {
  const DWORD result = copyTransportText(text, buffer, size, needed);
  log8(result == 0 ? copied : tooSmall);
  return result;
}

}  // namespace

extern "C" {

DWORD TransportInitialize() {
  Usb1Main::armUnloadCleanup();
  const DWORD result = Usb1Main::initialize(ownModule());
  if (result == 0) log8("Usb1Main::TransportInitialize(): ");
  return result;
}

DWORD TransportUninitialize() {
  log8("TransportUninitialize() called");
  Usb1Main::uninitialize();
  return 0;
}

DWORD TransportGetName(char* buffer, DWORD size, DWORD* needed) {
  return copyText(Usb1Main::kTransportName, buffer, size, needed,
                  "rc=" + platform::errorName(ERROR_INSUFFICIENT_BUFFER), "rc=" + platform::errorName(ERROR_SUCCESS));
}

DWORD TransportGetInfo(char* buffer, DWORD size, DWORD* needed) {
  return copyText(Usb1Main::kInfo, buffer, size, needed, platform::errorName(ERROR_INSUFFICIENT_BUFFER),
                  platform::errorName(ERROR_SUCCESS));
}

DWORD TransportInstall() {
  log8("Usb1Main::TransportInstall: no op.");
  return 0;
}

DWORD TransportUninstall() {
  log8("Usb1Main::TransportUninstall: no op.");
  return 0;
}

// The getters make their managers on demand, also without a start.
ConnectionManager* TransportGetConnectionManager() {
  Usb1Main::armUnloadCleanup();
  return Usb1ConnectionManager::getInstance();
}

VisitorManager* TransportGetVisitorManager() {
  Usb1Main::armUnloadCleanup();
  return Usb1VisitorManager::getInstance();
}

Discoverer* TransportGetDiscoverer() {
  Usb1Main::armUnloadCleanup();
  return Usb1DiscovererManager::getInstance();
}

}  // extern "C"
