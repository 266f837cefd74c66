// The one place that maps the device kinds onto the persistence store's
// record stores ("PrinterStore", "ScannerStore", "HidStore"): it recreates a
// device from its record when a device store is asked for a handle that is
// not in memory, reads, searches, lists and removes records for the service
// core, and writes a device's text back when the device persists or
// updates itself. A printer's update keeps the stored port name and
// true-end-of-job setting. It also keeps the print jobs that printers have
// open at their devices ("PrintJobStore"). Stateless; the results are Win32
// numbers.
#pragma once

#include "platform/base/base.h"

#include <list>
#include <string>

class PersistentDeviceLoader {
 public:
  static PersistentDeviceLoader* getInstance();
  static void destroyInstance();
  // Where storing a device's record failed, the device goes on in memory
  // (its next change stores it again): the failure is logged, naming the
  // operation.
  static void logStoreFailure(const char* operation, DWORD result);

  PersistentDeviceLoader();
  virtual ~PersistentDeviceLoader();

  // Reads the record, makes the interface through the device factories and
  // adds it to the kind's device store: 0, the store's error
  // (ERROR_NOT_FOUND for no record), or ERROR_INVALID_HANDLE when no factory
  // makes the device.
  [[nodiscard]] DWORD recreatePrinter(DWORD handle);
  [[nodiscard]] DWORD recreateScanner(DWORD handle);
  [[nodiscard]] DWORD recreateHid(DWORD handle);

  [[nodiscard]] DWORD loadPrinter(DWORD handle, std::string& text);
  [[nodiscard]] DWORD loadScanner(DWORD handle, std::string& text);
  [[nodiscard]] DWORD loadHid(DWORD handle, std::string& text);

  [[nodiscard]] DWORD findPrinterByPortname(const std::string& portName, std::string& text);
  [[nodiscard]] DWORD findScannerByPortname(const std::string& portName, std::string& text);
  [[nodiscard]] DWORD findHidByPortname(const std::string& portName, std::string& text);

  // Writes the text under its Handle property.
  [[nodiscard]] DWORD savePrinter(const std::string& text);
  // As savePrinter, but a non-empty stored port name and a non-zero stored
  // true-end-of-job setting win over the new text's.
  [[nodiscard]] DWORD updatePrinter(std::string text);
  [[nodiscard]] DWORD updateScanner(std::string text);
  [[nodiscard]] DWORD updateHid(std::string text);

  [[nodiscard]] DWORD enumeratePrinters(std::list<std::string>& texts);
  [[nodiscard]] DWORD enumerateScanners(std::list<std::string>& texts);
  [[nodiscard]] DWORD enumerateHids(std::list<std::string>& texts);

  [[nodiscard]] DWORD removePrinter(DWORD handle);
  [[nodiscard]] DWORD removeScanner(DWORD handle);

  // A print job open at a printer, recorded from its start at the device to
  // its end there, so that the process that drove it can die in between
  // and the next one still end it: the printer's job id under the handle.
  [[nodiscard]] DWORD saveOpenJob(DWORD handle, LONG printerJobId);
  // 0 and the printer's job id, or ERROR_NOT_FOUND when no job was left open.
  [[nodiscard]] DWORD loadOpenJob(DWORD handle, LONG& printerJobId);
  // 0 also when there was none.
  DWORD removeOpenJob(DWORD handle);

  static constexpr const char* kPrinterStore = "PrinterStore";
  static constexpr const char* kScannerStore = "ScannerStore";
  static constexpr const char* kHidStore = "HidStore";
  static constexpr const char* kPrintJobStore = "PrintJobStore";

 private:
  [[nodiscard]] DWORD saveUnderHandle(const char* storeName, const std::string& text);
};
