// Stable device handles of DOV3 devices: one 32-bit handle per device
// (its MAC address text and channel port), kept in the registry so that
// every process and every later run gives the same device the same handle.
// The table is shared by all processes of the machine and guarded by the
// named mutex "QZ__DOV3HANDLES".
//
// A handle is 0x4800 OR an 11-bit number, the count of the table's values
// plus one for a new device. With 2048 numbers only, that count wraps onto
// handles in use once devices were added and never removed: a new device
// gets the next number that no device holds, and none when all 2048 are
// taken.
#pragma once

#include "export/Common/Mutex.h"
#include "platform/base/base.h"

#include <string>

class Dov3DeviceHandles : public Mutex {
 public:
  static constexpr DWORD kHandleBase = 0x4800;
  static constexpr DWORD kNumberMask = 0x7FF;

  static Dov3DeviceHandles* getInstance();
  static void destroyInstance();

  Dov3DeviceHandles();
  // True with the device's handle; false (and 0) when the text has no
  // "Address" or "IpPort", the registry fails or every handle is taken.
  bool get(const std::string& propertyText, DWORD& handle);

 private:
  std::string tablePath;
};
