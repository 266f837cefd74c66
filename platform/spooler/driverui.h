// The spooler's side of a printer driver's interface library: the calls an
// application makes for a printer's settings (DocumentPropertiesA,
// PrinterProperties, DeviceCapabilitiesA), which load the driver's
// configuration file (its interface library, "Config File" of the driver
// record) and hand the call to its entries, and the records those entries
// take.
//
// The narrow calls take and hand out the narrow record (DEVMODEA and the
// driver's private part after it, see spooler.h) and give the driver its
// wide one; DocumentPropertiesW hands the driver's wide records through.
//
// A printer whose driver has no configuration file, or a library without
// the entry, fails with ERROR_UNKNOWN_PRINTER_DRIVER (DocumentPropertiesA:
// -1, DeviceCapabilitiesA: -1); a library that does not load, with the
// loader's error.
#pragma once

#include "platform/base/base.h"
#include "platform/spooler/spooler.h"

// fMode bits of the document property calls.
inline constexpr DWORD DM_UPDATE = 1;
inline constexpr DWORD DM_COPY = 2;
inline constexpr DWORD DM_PROMPT = 4;
inline constexpr DWORD DM_MODIFY = 8;
inline constexpr DWORD DM_IN_BUFFER = DM_MODIFY;
inline constexpr DWORD DM_IN_PROMPT = DM_PROMPT;
inline constexpr DWORD DM_OUT_BUFFER = DM_COPY;
inline constexpr DWORD DM_OUT_DEFAULT = DM_UPDATE;
inline constexpr DWORD DM_NOPERMISSION = 0x20;
inline constexpr DWORD DM_ADVANCED = 0x10;

// Capability numbers of DeviceCapabilities.
inline constexpr WORD DC_FIELDS = 1;
inline constexpr WORD DC_PAPERS = 2;
inline constexpr WORD DC_PAPERSIZE = 3;
inline constexpr WORD DC_MINEXTENT = 4;
inline constexpr WORD DC_MAXEXTENT = 5;
inline constexpr WORD DC_BINS = 6;
inline constexpr WORD DC_DUPLEX = 7;
inline constexpr WORD DC_SIZE = 8;
inline constexpr WORD DC_EXTRA = 9;
inline constexpr WORD DC_VERSION = 10;
inline constexpr WORD DC_DRIVER = 11;
inline constexpr WORD DC_BINNAMES = 12;
inline constexpr WORD DC_ENUMRESOLUTIONS = 13;
inline constexpr WORD DC_FILEDEPENDENCIES = 14;
inline constexpr WORD DC_TRUETYPE = 15;
inline constexpr WORD DC_PAPERNAMES = 16;
inline constexpr WORD DC_ORIENTATION = 17;
inline constexpr WORD DC_COPIES = 18;
inline constexpr WORD DC_BINADJUST = 19;
inline constexpr WORD DC_EMF_COMPLIANT = 20;
inline constexpr WORD DC_DATATYPE_PRODUCED = 21;
inline constexpr WORD DC_COLLATE = 22;
inline constexpr WORD DC_MANUFACTURER = 23;
inline constexpr WORD DC_MODEL = 24;
inline constexpr WORD DC_PERSONALITY = 25;
inline constexpr WORD DC_PRINTRATE = 26;
inline constexpr WORD DC_PRINTRATEUNIT = 27;
inline constexpr WORD DC_PRINTERMEM = 28;
inline constexpr WORD DC_MEDIAREADY = 29;
inline constexpr WORD DC_STAPLE = 30;
inline constexpr WORD DC_PRINTRATEPPM = 31;
inline constexpr WORD DC_COLORDEVICE = 32;
inline constexpr WORD DC_NUP = 33;

// DrvConvertDevMode modes.
inline constexpr DWORD CDM_CONVERT = 1;
inline constexpr DWORD CDM_CONVERT351 = 2;
inline constexpr DWORD CDM_DRIVER_DEFAULT = 4;

// What DocumentPropertiesA hands a driver's document sheet: the printer,
// the device name, the caller's input and output records, the output
// size the driver reports, and fMode.
struct DOCUMENTPROPERTYHEADER {
  WORD cbSize;
  WORD Reserved;
  HANDLE hPrinter;
  LPWSTR pszPrinterName;
  void* pdmIn;
  void* pdmOut;
  DWORD cbOut;
  DWORD fMode;
};

inline constexpr WORD DPS_NOPERMISSION = 1;
// What PrinterProperties hands a driver's device sheet.
struct DEVICEPROPERTYHEADER {
  WORD cbSize;
  WORD Flags;
  HANDLE hPrinter;
  LPWSTR pszPrinterName;
};

struct DRIVER_UPGRADE_INFO_1 {
  LPWSTR pPrinterName;
  LPWSTR pOldDriverDirectory;
};

struct DEVQUERYPRINT_INFO {
  WORD cbSize;
  WORD Level;
  HANDLE hPrinter;
  void* pDevMode;
  LPWSTR pszErrorStr;
  DWORD cchErrorStr;
  DWORD cchNeeded;
};

// Level 3 of the job attributes a driver answers.
struct ATTRIBUTE_INFO_3 {
  DWORD dwJobNumberOfPagesPerSide;
  DWORD dwDrvNumberOfPagesPerSide;
  DWORD dwNupBorderFlags;
  DWORD dwJobPageOrderFlags;
  DWORD dwDrvPageOrderFlags;
  DWORD dwJobNumberOfCopies;
  DWORD dwDrvNumberOfCopies;
  DWORD dwColorOptimization;
  SHORT dmPrintQuality;
  SHORT dmYResolution;
};

// The interface library's entries, by their exported names.
using DrvDocumentPropertiesFunction = LONG (*)(HWND window, HANDLE printer, LPWSTR deviceName, void* output,
                                               void* input, DWORD mode);
using PrinterPropertiesFunction = BOOL (*)(HWND window, HANDLE printer);
using DrvDeviceCapabilitiesFunction = DWORD (*)(HANDLE printer, LPWSTR deviceName, WORD capability, void* output,
                                                void* devmode);
using DrvConvertDevModeFunction = BOOL (*)(LPWSTR printerName, void* input, void* output, PLONG size, DWORD mode);

// The driver's answer (the size of its narrow record with the private part
// for mode 0 or no output; IDOK or IDCANCEL after a sheet; a negative number
// on failure). The output buffer holds that size. An input record that is
// refused (dmSize under 44): -1 with ERROR_INVALID_PARAMETER. A printer
// handle that is none is opened by `deviceName` for the call.
LONG DocumentPropertiesA(HWND window, HANDLE printer, LPSTR deviceName, DEVMODEA* output, DEVMODEA* input,
                         DWORD mode);
// The same with the driver's wide records as they stand (mode 0: the wide
// size), for callers that hold the driver's own record.
LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, void* output, void* input, DWORD mode);
// The driver's device sheet; TRUE when it ended with a result. The driver's
// own entry has the same name and C linkage, so both are declared alike.
extern "C" BOOL PrinterProperties(HWND window, HANDLE printer);
// The capability as the driver answers it (-1 on failure), for the
// printer named `device` (the port is not consulted), with the given
// settings widened (a refused record: -1 with ERROR_INVALID_PARAMETER).
int DeviceCapabilitiesA(LPCSTR device, LPCSTR port, WORD capability, LPSTR output, const DEVMODEA* devmode);
