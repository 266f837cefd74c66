// Enumeration of the known devices for the exported functions: printers,
// scanners and panels listed from their stored records by transport (and,
// for printers, by address, port name and port type), port names tested
// and turned into handles, and the printers installed on this computer
// matched with the scanners and panels stored on their ports. Everything is
// read from the persistence store, so a device discovered once is found
// until its record is deleted. Callbacks run on the calling thread with no
// lock held, so they may call other exports.
#pragma once

#include "platform/base/base.h"
#include "service/api/QmxApi.h"

#include <string>

class ExportTrace;

class System {
 public:
  // 0, also when nothing matched.
  static DWORD QmxEnumPrinters(DWORD clientId, const std::string& transport, const char* filter,
                               DeviceEnumCallback callback);
  // 52 when a stored printer has that port name (case matters), else 0.
  static DWORD qmxValidatePortName(DWORD clientId, const std::string& portName);
  static DWORD qmxEnumScanners(DWORD clientId, const std::string& transport, DeviceEnumCallback callback);
  static DWORD qmxEnumHids(DWORD clientId, const std::string& transport, DeviceEnumCallback callback);
};

// The port of the printer shared from this computer under a name
// "\\server\share" (the server part is not compared); false when the name
// has another form or no local printer is shared so.
bool resolvePrinterShareName(const std::string& name, std::string& portName);

// The handle of the stored device whose port name equals the name without
// regard to case (handle 0 when none): 0, 1796 when there is none, 1359
// when a record cannot be read. Printers and scanners also take the name of
// a shared printer of this computer.
DWORD qmxEnumSpecificPrinter(DWORD clientId, const std::string& name, DWORD& handle);
DWORD qmxEnumSpecificScanner(DWORD clientId, const std::string& name, DWORD& handle);
DWORD qmxEnumSpecificHid(DWORD clientId, const std::string& name, DWORD& handle);

// For each printer installed on this computer, the stored scanner (or panel)
// of the edition's model on its port, reported when its transport belongs
// to the word; one discovery over the word's transports when a printer of
// that model has none yet. Always 0.
DWORD qmxEnumWindowsScanners(DWORD clientId, const std::string& transport, WindowsEnumCallback callback);
DWORD qmxEnumWindowsHids(DWORD clientId, const std::string& transport, WindowsEnumCallback callback);
