// Removal of the model's USB device nodes (present or not) and of the INF
// files, with their precompiled twins, that installed them. Full uninstall
// only: the Windows 4.x block early in the run, osUninstallUSB at its end.
#pragma once

#include "driver/uninstall/UninstallState.h"

#include <string>
#include <vector>

namespace uninstall {

void osUninstallUSB();
// The scanner block: on Windows 4.x the composite, HID and printer
// interfaces' nodes and INFs.
void UninstallScannerBlock(const UninstallState& state);
void UninstallMiscDevices();
// Deletes each subkey of the machine's `key` whose text value `valueName`
// equals one of `texts` (without case).
void DeleteRegistryKey(const char* key, const char* valueName, const std::vector<std::string>& texts);
// Removes every node with the hardware id (at most 20), then the named INF
// and, when the last node found had one, its driver's INF if that is the
// product's ("PNQT") or an OEM INF. Always true.
bool unstDevice(const char* hardwareId, const char* infName);
// Deletes an INF (a path, or a name in the INF folder or its "other"
// subfolder) with its ".PNF" twin and its OEM Name value; false when none
// exists.
bool DeleteInfFile(const std::string& nameOrPath);

}  // namespace uninstall
