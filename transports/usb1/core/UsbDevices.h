// The USB transport's process-wide cache of the devices the last discovery
// reported: one record per device handle. An observer of the discoverer
// manager, so every discovery cycle refills it, whoever started the cycle.
// The adapters and connection factories look a handle up here when they
// open a device (a miss runs a discovery cycle), and the connection factory
// manager asks whether a known device came back under a new device path.
//
// The list is guarded by a lock of its own and every answer is a copy:
// another thread's cycle may empty and refill the list at any moment, so no
// reference into it is ever handed out. No lock is held while a cycle runs.
#pragma once

#include "service/model/events/Observer.h"
#include "transports/usb1/core/UsbDevice.h"
#include "transports/usb1/core/UsbNullDevice.h"

#include <list>
#include <mutex>
#include <string>

class UsbDevices : public Observer {
 public:
  // Made at the first call and attached to Usb1DiscovererManager.
  static UsbDevices* getInstance();
  // Deletes the cache (detaching it); the next getInstance makes a new one.
  static void destroyInstance();

  UsbDevices();
  ~UsbDevices() override;

  // A copy of the record of the handle. On a miss the list is emptied and
  // one discovery cycle runs; still missing, a copy of the null record
  // (Handle 0, empty device path).
  UsbDevice get(int handle);
  // True when the cache holds the device (same kind, Vid, Pid and serial
  // number) under another device path; that path is then copied into
  // `device`. Runs a cycle first when the list is empty.
  bool devicePathChanged(UsbDevice& device);
  // A device reported by a discovery cycle: replaces the record of the same
  // device (Vid, Pid, serial number and Handle), at the end of the list.
  using Observer::doUpdate;
  void doUpdate(const std::string& attributes) override;
  void emptyList();

  // The number of records (for tests and logs).
  int size();

 private:
  bool find(int handle, UsbDevice& device);

  std::mutex lock;
  std::list<UsbDevice> devices;
  UsbNullDevice nullDevice;
};
