// The steps that remove the model's print queues with their per-printer
// settings, its driver and print processor, and the product's registry
// entries. None stops the sequence: each logs its failures and returns.
#pragma once

#include "driver/uninstall/UninstallState.h"
#include "platform/registry/registry.h"

#include <string>
#include <vector>

namespace uninstall {

// Both kinds of run: the printers' "IJPrtSettings" keys (by their
// "OriginalFriendlyName"), then the print queues themselves.
void DeletePrinterSettings(const UninstallState& state);
void DeletePrinterObjects(const UninstallState& state);

// Full uninstall only.
void SetUninstallRanMarker();
void DeleteDriver();
void DeleteRegistryEntries(const UninstallState& state);
void DeleteDbgLoggerKeys(const UninstallState& state);

// Deletes a key with everything below it; ERROR_BADKEY for an empty path.
// A key that refuses deletion is given the default access list and tried
// once more.
DWORD DeleteKeyTree(HKEY root, const std::string& path);
// Gives the key the default access list (SYSTEM and Administrators full
// control, Users read), never no list at all.
bool UnlockRegistryKey(HKEY key, const std::string& subKey);
// That list in the system's layout, for the step above and its tests.
std::vector<BYTE> DefaultKeyAccessList();

}  // namespace uninstall
