// The records of every device the system has handed a handle for, so that a
// handle stays valid across server restarts and all processes agree on it:
// one REG_SZ value per device (name: the handle in decimal, data: the
// device's property text) under the Shared section's store key
// ("PrinterStore", "ScannerStore", "HidStore"; "PrintJobStore" keeps, the
// same way, the jobs that printers have open at their devices). Every
// operation holds the named mutex "persistenceStoreMutex", so processes
// take turns. A record found missing is answered missing from memory until
// the registry changes (any process's commit), as a handle no store holds is
// asked about again and again.
#pragma once

#include "platform/base/base.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>

class Mutex;

class PersistenceStore {
 public:
  static PersistenceStore* getInstance();
  static void destroyInstance();

  PersistenceStore();
  ~PersistenceStore();
  PersistenceStore(const PersistenceStore&) = delete;
  PersistenceStore& operator=(const PersistenceStore&) = delete;

  // 0, or the registry's error.
  DWORD setEntry(const std::string& storeName, unsigned handle, const std::string& text);
  // 0 also when the record did not exist; 2 when the store does not.
  DWORD removeEntry(const std::string& storeName, unsigned handle);
  // 0, or 1168 when the record cannot be read.
  DWORD getEntry(const std::string& storeName, unsigned handle, std::string& text);
  // Appends every readable record in the registry's order; 0.
  DWORD getEntries(const std::string& storeName, std::list<std::string>& texts);
  // The record whose "Portname" equals portName without regard to case; the
  // last such record in value order wins. 1796 when none (or no store), 1359
  // when a listed record cannot be read.
  DWORD findByPortname(const std::string& storeName, const std::string& portName, std::string& text);

 private:
  std::unique_ptr<Mutex> mutex;
  // The records (key path and value name) found not there in registry state
  // missingState; held under the mutex.
  std::uint64_t missingState = 0;
  std::unordered_set<std::string> missing;
};
