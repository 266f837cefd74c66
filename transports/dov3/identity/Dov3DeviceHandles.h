// Stable device handles of DOV3 devices: one 32-bit handle per device (its
// MAC address text and channel port), 0x4800 OR an 11-bit number, from the
// shared device-handle table under "DOV3\" guarded by the machine-wide
// mutex "QZ__DOV3HANDLES".
#pragma once

#include "platform/base/base.h"
#include "transports/iplib/DeviceHandleTable.h"

#include <string>

class Dov3DeviceHandles {
 public:
  static constexpr DWORD kHandleBase = 0x4800;

  static Dov3DeviceHandles* getInstance();
  static void destroyInstance();

  Dov3DeviceHandles();
  // True with the device's handle; false (and 0) when the text has no
  // "Address" or "IpPort", the registry fails or every handle is taken.
  bool get(const std::string& propertyText, DWORD& handle);

 private:
  DeviceHandleTable table;
};
