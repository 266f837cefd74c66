// The printer and driver events. The spooler calls the printer event when a
// printer of this driver is created, connected or deleted: at creation the
// driver finishes its own installation (the printer's settings key and
// data, uninstall entry, supplies key, the driver's print processor and
// page-journal datatype, the communication server's installation, the
// status program, install statistics). The driver event counts
// reinstallations in the usage file.
#pragma once

#include "platform/base/base.h"
#include "platform/gdi/gdi.h"

#include <string>
#include <vector>

namespace driver::ui {

inline constexpr int PRINTER_EVENT_CONFIGURATION_CHANGE = 0;
inline constexpr int PRINTER_EVENT_ADD_CONNECTION = 1;
inline constexpr int PRINTER_EVENT_DELETE_CONNECTION = 2;
inline constexpr int PRINTER_EVENT_INITIALIZE = 3;
inline constexpr int PRINTER_EVENT_DELETE = 4;
inline constexpr DWORD DRIVER_EVENT_INITIALIZE = 1;
inline constexpr DWORD DRIVER_EVENT_DELETE = 2;

inline constexpr DWORD PRINTER_ATTRIBUTE_ENABLE_BIDI = 0x00000800;

// The driver records the driver event receives (wide texts).
struct DRIVER_INFO_1W {
  LPWSTR pName;
};
struct DRIVER_INFO_2W {
  DWORD cVersion;
  LPWSTR pName;
};

BOOL PrinterEvent(LPCWSTR printerName, int event, DWORD flags, LPARAM parameter);
BOOL DriverEvent(DWORD event, DWORD level, LPBYTE driverInfo, LPARAM parameter);

// An option of the installation file (system directory, prefix + "PLC.INI",
// section "Options"): "1" on, "0" off, anything else the default.
bool ReadInstallOption(const std::string& prefix, const char* key, bool defaultValue);
// Local printers whose driver is `driverName`.
DWORD CountPrintersOfDriver(const std::string& driverName);
// Whether a rename waiting for the next start (the wide strings of
// "PendingFileRenameOperations") concerns a dependent file of the driver.
bool RestartPending(const std::vector<std::u16string>& renames, const std::string& driverName);
// The first free settings name: "OFN1", "OFN11", "OFN111" ...; empty when
// none is free within the registry's name length.
std::string FreeSettingsName(const std::string& registryRoot);
// Today as two-digit month, day and year: "12/15/26".
std::string TodayText();

}  // namespace driver::ui
