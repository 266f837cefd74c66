// The spooler's questions to the interface library: device capabilities,
// devmode conversion, printer upgrade and job attributes.
#pragma once

#include "platform/base/base.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/spooler/driverui.h"

namespace driver::ui {

DWORD DeviceCapabilities(HANDLE printer, const WCHAR* deviceName, WORD capability, void* output,
                         const DEVMODEW* devmode);
BOOL ConvertDevMode(const WCHAR* printerName, const DEVMODEW* input, DEVMODEW* output, LONG* size, DWORD mode);
BOOL UpgradePrinter(DWORD level, const BYTE* information);
BOOL QueryJobAttributes(HANDLE printer, const DEVMODEW* devmode, DWORD level, BYTE* information);

}  // namespace driver::ui
