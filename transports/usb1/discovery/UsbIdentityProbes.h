// Who a found USB interface belongs to: the IEEE 1284 device id of a printer
// interface and the printer generation it announces, the vendor and product
// ids written in an instance id or path, the identity of a HID interface,
// and the handle numbers the transport gives the printer, panel and scanner
// interfaces of one printer port. Each probe opens what it needs, asks one
// question and closes again; none keeps state, logs or throws: a failure is
// the neutral answer (empty text, 0, false). Used by the discoverers and by
// interface correlation.
#pragma once

#include <string>

// The id exactly as the printer class driver answers it (the length prefix
// of a real device included); empty when the interface cannot be asked.
std::string read1284DeviceId(const std::string& devicePath);
// Whether the id names the "CPDNPA00" command set (any case). A leading
// two-byte big-endian length prefix is passed over first.
bool isCpdDeviceId(const std::string& deviceId);
// "CpdPrinter" or "BpdPrinter".
std::string printerKindFromDeviceId(const std::string& deviceId);

// The four hexadecimal digits after "VID_" (or "PID_"), any case; 0 when
// absent or followed by fewer than three characters.
int vidFromPath(const std::string& path);
int pidFromPath(const std::string& path);

int getHidVendorId(const std::string& devicePath);
int getHidProductId(const std::string& devicePath);
int getHidInputReportLength(const std::string& devicePath);
std::string getHidSerialNumber(const std::string& devicePath);

// The three handles of printer port p: 0x2000 | (p & 0x7FF), and the same
// with p + 200 (panel) and p + 400 (scanner).
int printerHandle(int portNumber);
int hidHandle(int portNumber);
int scannerHandle(int portNumber);

// Where the command set of a device id starts: after a leading length
// prefix when it has one, else at 0.
std::size_t deviceIdTextOffset(const std::string& deviceId);
