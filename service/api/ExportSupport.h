// What the exported functions share beyond their trace: the result numbers
// they choose themselves, the lookups of a device interface by handle that
// keep the interface alive for the length of a call, and the open with one
// rediscovery of printers, scanners and panels.
#pragma once

#include "platform/base/base.h"
#include "service/model/frame/Hid.h"
#include "service/model/frame/HidInterface.h"
#include "service/model/frame/Printer.h"
#include "service/model/frame/PrinterInterface.h"
#include "service/model/frame/Scanner.h"
#include "service/model/frame/ScannerInterface.h"
#include "service/model/plugins/DiscoveryManager.h"

#include <initializer_list>
#include <string>

namespace qmx {


inline Device* deviceOf(PrinterInterface& interface) { return interface.getPrinter(); }
inline Device* deviceOf(ScannerInterface& interface) { return interface.getScanner(); }
inline Device* deviceOf(HidInterface& interface) { return interface.getHid(); }

// The interface that a store holds for a handle, found without loading
// anything (the unbound interface when the handle is not held), with one use
// counted for as long as this object lives.
template <class Store>
class FoundInterface {
 public:
  using Interface = typename Store::Interface;

  FoundInterface(Store* store, DWORD handle) : store(store), handle(handle), held(store->findAndHold(handle)) {}
  ~FoundInterface() {
    if (held) store->release(handle);
  }
  FoundInterface(const FoundInterface&) = delete;
  FoundInterface& operator=(const FoundInterface&) = delete;

  Interface& operator*() const { return held ? *held : Interface::getUnbound(); }
  // Whether the handle was held (a bound interface was found).
  bool isHeld() const { return held != nullptr; }
  Interface* operator->() const { return &**this; }

 private:
  Store* store;
  DWORD handle;
  Interface* held;
};

// The interface of a handle for the length of a call, rebuilt from the
// device's record when it is not in memory.
template <class Store>
class AcquiredInterface {
 public:
  using Interface = typename Store::Interface;

  AcquiredInterface(Store* store, DWORD handle) : store(store), handle(handle), interface(&store->acquire(handle)) {}
  // The unbound interface counted nothing.
  ~AcquiredInterface() {
    if (interface != &Interface::getUnbound()) store->release(handle);
  }
  AcquiredInterface(const AcquiredInterface&) = delete;
  AcquiredInterface& operator=(const AcquiredInterface&) = delete;

  Interface& operator*() const { return *interface; }
  Interface* operator->() const { return interface; }

 private:
  Store* store;
  DWORD handle;
  Interface* interface;
};

// Opens the device of the handle for the client. An open that succeeds
// keeps its use count until the matching close; a result listed in
// returnAtOnce gives it back and is answered; a handle that names no device
// answers 6. Any other failure rediscovers that one device through its
// transport and opens once more.
template <class Store>
DWORD openWithRediscovery(Store* store, DWORD handle, DWORD clientId, std::initializer_list<DWORD> returnAtOnce) {
  using Interface = typename Store::Interface;
  auto* interface = &store->acquire(handle);
  // The unbound interface counted nothing, so it gives nothing back.
  if (interface == &Interface::getUnbound()) return ERROR_INVALID_HANDLE;
  DWORD result = interface->open(clientId);
  if (result == 0) return ERROR_SUCCESS;
  for (const DWORD code : returnAtOnce) {
    if (result == code) {
      store->release(handle);
      return result;
    }
  }
  Device* device = deviceOf(*interface);
  // Read before the release, which may delete the device.
  const std::string transportString = device ? device->getTransportString() : std::string();
  store->release(handle);
  // Whether the device was found again, the acquire below tells.
  (void)DiscoveryManager::getInstance()->discoverSpecific(transportString);
  interface = &store->acquire(handle);
  if (interface == &Interface::getUnbound()) return ERROR_INVALID_HANDLE;
  result = interface->open(clientId);
  if (result != 0) store->release(handle);
  return result;
}

// The decimal text of a number, for trace results.
inline std::string text(long long number) { return std::to_string(number); }

// Whether a key (a plain name or a key descriptor) names a secret whose
// value is never written to the log.
bool isSecretKey(const std::string& key);

}  // namespace qmx
