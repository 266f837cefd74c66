// Small functions the task framework shares: deleting a GDI object with a
// logged failure, turning a pixel area into inches, and the bounded copy of
// a device's name out of a panel request.
#pragma once

#include "platform/base/base.h"
#include "platform/classlib/classlib.h"

#include <cstddef>

// Deletes `object` (nothing for null); a failure is logged.
void SafeDeleteObject(HGDIOBJ object);

// `out` = x, y, width and height of `area` (pixels) divided by the
// resolutions, as floats. FALSE, `out` untouched, when a resolution is not
// positive; FALSE, `out` filled, when a result is negative.
BOOL AreaToInches(float out[4], const LONG area[4], LONG dpiX, LONG dpiY);

// Copies at most size - 1 bytes of the `from` field (`fromSize` bytes, which
// may lack its terminator) into `to`, never splitting a double-byte
// character, and terminates it.
void CopyBoundedName(char* to, std::size_t size, const char* from, std::size_t fromSize);

// The name the scan core takes for the device behind a panel request's
// printer: the port of the printer of that name, or the name as it stands
// when no such printer is installed.
CString ScanDeviceOfPrinter(const char* printer);
