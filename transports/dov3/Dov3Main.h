// The DOV3 transport's process-wide object: made by TransportInitialize and
// destroyed by TransportUninitialize. Starting it binds the localisation
// object to the plug-in and makes the logger; stopping it destroys the
// transport's process-wide objects (the HID report listener, the NetBIOS
// and IP Helper bindings, the device-handle table), then the logger and the
// localisation object.
//
// The connection manager (with the connection factories), the visitor
// manager and the discoverer are made at start.
#pragma once

#include "platform/base/base.h"

class Dov3Main {
 public:
  static constexpr const char* kTransportName = "DOV3";
  static constexpr const char* kInfo = "<Transport>DOV3</Transport><TransportType>NETWORK_TRANSPORT</TransportType>";

  // 0; a second call while started makes nothing.
  static DWORD initialize(HINSTANCE module);
  static void uninitialize();
  static bool isStarted();

  // For the exports the core calls without TransportInitialize (install,
  // uninstall): the localisation object bound to the plug-in, made when
  // missing.
  static void ensureLocalize(HINSTANCE module);
  static void releaseLocalize();
  // Destroys the process-wide objects of the transport (not the logger and
  // the localisation object).
  static void destroyTransportObjects();
};
