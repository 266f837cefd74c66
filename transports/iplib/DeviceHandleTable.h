// Stable handles of network devices: one 32-bit handle per device key (the
// transport's name for a device, such as its MAC text and port), kept as a
// DWORD value named by the key under a registry key of the shared settings,
// and made under a named mutex so that every process of the machine, and
// every later run, gives a device the same handle.
//
// A handle is `base` OR an 11-bit number: for a new key the count of keys
// plus one. With 2048 numbers only, that count wraps onto handles in use
// once devices were added and never removed: a new key gets the next number
// that no key holds, and none when all 2048 are taken. DAZ1 uses base
// 0x4000, DOV3 base 0x4800, each in its own registry key.
#pragma once

#include "platform/base/base.h"

#include <string>

class DeviceHandleTable {
 public:
  static constexpr DWORD kNumberMask = 0x7FF;

  // registryKey is relative to the shared settings ("DAZ1\\"); mutexName
  // names the machine-wide mutex that guards it.
  DeviceHandleTable(DWORD base, std::string registryKey, std::string mutexName);

  // ERROR_SUCCESS with the key's handle, made and stored when new. Else the
  // handle is 0 and the result says why: ERROR_NO_MORE_ITEMS when all 2048
  // handles are taken, ERROR_CANTWRITE when the new one cannot be stored,
  // or the error of the mutex or the settings store.
  DWORD get(const std::string& deviceKey, DWORD& handle);

 private:
  DWORD base;
  std::string registryKey;
  std::string mutexName;
};
