// What the three device interfaces (printer, scanner, HID) share: which
// clients have the device open and how often, and which client owns the
// device's current job. The lock guards both.
#pragma once

#include "export/Common/CriticalSection.h"
#include "platform/base/base.h"

#include <map>

class DeviceInterface {
 public:
  DeviceInterface();
  virtual ~DeviceInterface();
  DeviceInterface(const DeviceInterface&) = delete;
  DeviceInterface& operator=(const DeviceInterface&) = delete;

  // The client's open count (0 when it has none).
  int getOpenCount(DWORD clientId);
  // The client that owns the current job, 0 for none.
  [[nodiscard]] DWORD getJobOwner();

 protected:
  void countOpen(DWORD clientId);
  // What a close finds for the client (the lock must be held).
  enum class CloseStep { NotOpen, LastOpen, FurtherOpen };
  CloseStep lookAtClose(DWORD clientId);
  // Lowers the client's count, removing the entry at 0 (the lock must be held).
  void countClose(DWORD clientId);

  CriticalSection lock;
  DWORD jobOwner = 0;

 private:
  std::map<DWORD, int> openCounts;
};
