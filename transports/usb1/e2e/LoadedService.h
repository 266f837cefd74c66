// What the end-to-end tests of the USB transport share: the service library
// PNQTserv loaded by name, as the communication server loads it, with its
// exports found by name, and the registry values that make it load the
// plug-in PNQTusb1 for "USB1" with the given device kinds enabled.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/modules/modules.h"
#include "service/testing/LoadedService.h"

namespace usb1_e2e {

using service_testing::LoadedService;

// "Transports\Local" names the plug-in for "USB1"; each kind ("CpdPrinter",
// "BpdScanner" ...) is enabled for it.
inline void useUsbTransport(std::initializer_list<const char*> kinds) {
  QmxSettings settings;
  ASSERT_TRUE(settings.setString("Transports\\Local", "USB1", "PNQTusb1.dll", 0));
  for (const char* kind : kinds)
    ASSERT_TRUE(settings.setLong("Runtime\\SupportedDevices\\", std::string("USB1") + kind, 1, 0));
}

// The handles of one device's interfaces, from its printer's port number.
inline DWORD printerHandle(std::uint32_t port) { return 0x2000 | (port & 0x7FF); }
inline DWORD hidHandle(std::uint32_t port) { return 0x2000 | ((port + 200) & 0x7FF); }
inline DWORD scannerHandle(std::uint32_t port) { return 0x2000 | ((port + 400) & 0x7FF); }

}  // namespace usb1_e2e

// An export of the loaded library, called by its name.
#define QMX(name) lib.get<decltype(&name)>(#name)
