// The printer's registry settings that the rendering library takes besides
// the devmode (cartridges, alignment, automatic media, tray, edge detection,
// the status-window option), the colour table library of the job and the
// edition configuration library.
#pragma once

#include "driver/render/Device.h"
#include "platform/registry/registry.h"

#include <string>

namespace driver {

// HKLM, the devmode's registry root, "\IJPrtSettings\" and the printer's
// "OriginalFriendlyName" ("OFN1" when it cannot be read): the key's path.
std::string SettingsKeyPath(HANDLE printer, const DEVICE& device);
// The key opened read-only (default access), or null.
HKEY OpenSettingsKey(HANDLE printer, const DEVICE& device);

void ReadCartridgeIds(HANDLE printer, DEVICE& device);
void ReadAutoMediaTypes(HANDLE printer, DEVICE& device);
void ReadTraySelect(HANDLE printer, DEVICE& device);
void ReadEdgeDetect(HANDLE printer, DEVICE& device);
void ReadAlignment(HANDLE printer, DEVICE& device);
void ReadColorTable(HANDLE printer, DEVICE& device);
void ReadCompleteToPrint(HANDLE printer, DEVICE& device);
// All of them in the order DrvEnablePDEV reads them.
void ReadPrinterSettings(HANDLE printer, DEVICE& device);

// The edition configuration library: the driver folder, the module prefix
// and "cfg"; null when it is missing.
HMODULE LoadConfigLibrary();

}  // namespace driver
