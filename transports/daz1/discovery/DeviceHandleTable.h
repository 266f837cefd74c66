// Stable device handles of network devices: one 32-bit handle per device
// key, kept as a DWORD value named by the key under a registry key of the
// shared settings, and made under an inter-process mutex so that every
// process of the system hands out the same handle. A handle is `base` OR an
// 11-bit counter; a new key gets the first free value from (number of keys
// + 1) on, so a handle once taken is never given to another key, also after
// the counter wrapped. With all 2048 values taken a new key gets none.
//
// The DAZ1 transport uses base 0x4000 ("DAZ1\", "QZ__DAZ1HANDLES"); the
// table is written so that the DOV3 transport's 0x4800 range can share it.
#pragma once

#include "platform/base/base.h"

#include <string>

class DeviceHandleTable {
 public:
  DeviceHandleTable(DWORD base, std::string registryKey, std::string mutexName, std::string logContext);

  // The key's handle, made and stored when new; false (logged) when the
  // registry cannot be read or written or no handle is free.
  bool get(const std::string& deviceKey, DWORD& handle);

  static constexpr DWORD kCounterMask = 0x7FF;

 private:
  DWORD base;
  std::string registryKey;
  std::string mutexName;
  std::string logContext;
};
