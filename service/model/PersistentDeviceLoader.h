// The one place that maps the device kinds onto the persistence store's
// record stores ("PrinterStore", "ScannerStore", "HidStore"): it recreates a
// device from its record when a device store is asked for a handle that is
// not in memory, reads, searches, lists and removes records for the service
// core, and writes a device's text back when the device persists or
// updates itself. A printer's update keeps the stored port name and
// true-end-of-job setting. Stateless; the results are Win32 numbers.
#pragma once

#include "platform/base/base.h"

#include <list>
#include <string>

class PersistentDeviceLoader {
 public:
  static PersistentDeviceLoader* getInstance();
  static void destroyInstance();

  PersistentDeviceLoader();
  virtual ~PersistentDeviceLoader();

  // Reads the record, makes the interface through the device factories and
  // adds it to the kind's device store: 0, the store's error (1168 for no
  // record), or 6 when no factory makes the device.
  int recreatePrinter(DWORD handle);
  int recreateScanner(DWORD handle);
  int recreateHid(DWORD handle);

  int loadPrinter(DWORD handle, std::string& text);
  int loadScanner(DWORD handle, std::string& text);
  int loadHid(DWORD handle, std::string& text);

  int findPrinterByPortname(const std::string& portName, std::string& text);
  int findScannerByPortname(const std::string& portName, std::string& text);
  int findHidByPortname(const std::string& portName, std::string& text);

  // Writes the text under its Handle property.
  int savePrinter(const std::string& text);
  // As savePrinter, but a non-empty stored port name and a non-zero stored
  // true-end-of-job setting win over the new text's.
  int updatePrinter(std::string text);
  int updateScanner(std::string text);
  int updateHid(std::string text);

  int enumeratePrinters(std::list<std::string>& texts);
  int enumerateScanners(std::list<std::string>& texts);
  int enumerateHids(std::list<std::string>& texts);

  int removePrinter(DWORD handle);
  int removeScanner(DWORD handle);

  static constexpr const char* kPrinterStore = "PrinterStore";
  static constexpr const char* kScannerStore = "ScannerStore";
  static constexpr const char* kHidStore = "HidStore";

 private:
  int saveUnderHandle(const char* storeName, const std::string& text);
};
