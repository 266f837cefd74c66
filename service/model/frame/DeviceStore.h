// A process-wide map from device handle to the device interface that serves
// it, with a use count per entry: the printer, scanner and HID stores. The
// exported functions acquire a handle's interface for the length of a call
// and release it afterwards; a handle that is not in memory is recreated from
// its persisted record; the last release deletes the interface and its
// device. A handle that can be had nowhere gets the kind's unbound interface,
// which answers 6 to everything.
#pragma once

#include "export/Common/CriticalSection.h"
#include "export/Common/CriticalSectionLock.h"
#include "platform/base/base.h"

#include <map>
#include <memory>

// Kind supplies: using Interface; static Interface& unbound();
// static DWORD recreate(DWORD handle) (rebuilds the device and adds it here).
template <class Kind>
class DeviceStore {
 public:
  using Interface = typename Kind::Interface;

  DeviceStore() = default;
  virtual ~DeviceStore() = default;
  DeviceStore(const DeviceStore&) = delete;
  DeviceStore& operator=(const DeviceStore&) = delete;

  // The handle's interface (unbound when absent); nothing is counted.
  Interface& find(DWORD handle) {
    CriticalSectionLock guard(lock);
    const auto found = entries.find(handle);
    return found == entries.end() ? Kind::unbound() : *found->second.interface;
  }

  // As find, but the interface found gains one user until the caller
  // releases the handle, so that a last release on another thread cannot
  // delete it while the caller's call runs; null when the handle is not
  // held (nothing is loaded or counted then).
  Interface* findAndHold(DWORD handle) {
    CriticalSectionLock guard(lock);
    const auto found = entries.find(handle);
    if (found == entries.end()) return nullptr;
    ++found->second.useCount;
    return found->second.interface.get();
  }

  bool contains(DWORD handle) {
    CriticalSectionLock guard(lock);
    return entries.count(handle) != 0;
  }

  // Counts one more user of the handle, recreating its device from the
  // persistence store when it is not in memory (once, however many callers
  // ask at the same time).
  Interface& acquire(DWORD handle) {
    CriticalSectionLock guard(lock);
    auto found = entries.find(handle);
    if (found == entries.end()) {
      if (Kind::recreate(handle) != 0) return Kind::unbound();
      found = entries.find(handle);
      if (found == entries.end()) return Kind::unbound();
    }
    ++found->second.useCount;
    return *found->second.interface;
  }

  // A new entry with use count 0; an existing entry keeps its interface (the
  // new one is deleted).
  void add(DWORD handle, Interface* interface) {
    CriticalSectionLock guard(lock);
    if (entries.count(handle) != 0) {
      delete interface;
      return;
    }
    entries[handle] = Entry{std::unique_ptr<Interface>(interface), 0};
  }

  // One user fewer; the last one deletes the entry, its interface and device.
  void release(DWORD handle) {
    CriticalSectionLock guard(lock);
    const auto found = entries.find(handle);
    if (found == entries.end()) return;
    if (--found->second.useCount <= 0) entries.erase(found);
  }

  void remove(DWORD handle) {
    CriticalSectionLock guard(lock);
    entries.erase(handle);
  }

  // The entry's use count, -1 when the handle has none.
  int getUseCount(DWORD handle) {
    CriticalSectionLock guard(lock);
    const auto found = entries.find(handle);
    return found == entries.end() ? -1 : found->second.useCount;
  }

 private:
  struct Entry {
    std::unique_ptr<Interface> interface;
    int useCount = 0;
  };

  std::map<DWORD, Entry> entries;
  CriticalSection lock;
};
