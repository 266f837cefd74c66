// The registry paths of the communication system, derived from a module's
// own file name: its first four letters are the edition's module prefix and
// the first two choose the product key from the brand table. Usable without
// a Localize object. Output buffers hold at least MAX_PATH characters.
#pragma once

#include "platform/base/base.h"

#include <string>

// The lower-case prefix; 1, or 0 for a null out or an unreadable file name.
int getModulePrefix(HINSTANCE module, char* out);
// "Software\" + product key; "Software\Corvexa Tools" and 0 when no brand
// matches; 0 with out unchanged for a null out or an unreadable prefix.
int getProductRegistryKey(HINSTANCE module, char* out);
// Product key path + "\Qmx\", matched or not; 0 only for a null out.
int getQmxRoot(HINSTANCE module, char* out);
// Scope 0: the module's Local section; 1: the Shared section; any other:
// the temporary section.
int getRegistryPath(HINSTANCE module, int scope, char* out);
// 1 when a brand row of the prefix has the laser flag.
int isLaserBrand(HINSTANCE module);
// Whether an edition sells devices of the maker that a printer's IEEE 1284
// id names: the makers of the brand rows whose laser flag is the module's
// decide (a plain, case-sensitive search in the id). The "gn" editions take
// every maker but those; any other takes only its own rows' makers. 0 when
// the module's prefix cannot be read.
int isSupportedVendor(HINSTANCE module, const std::string& deviceId);
// Reads valueName of the Runtime key of module name `name` into buffer (at
// most size bytes); 87 for a null argument, else the registry's result.
DWORD getRuntimeValue(HINSTANCE module, const char* name, const char* valueName, void* buffer, int size);
DWORD getRuntimeLong(HINSTANCE module, const char* name, const char* valueName, DWORD* value);
// The same read under the name the client side uses: 1168 when the root
// path cannot be made.
DWORD GetLocalizedString(HINSTANCE module, const char* prefix, const char* valueName, char* buffer, int size);

// The product key path used when no brand matches.
inline constexpr const char* kDefaultProductKeyPath = "Software\\Corvexa Tools";
inline constexpr const char* kTemporaryRegistryPath = "Software\\CorvexaTemp\\temp";
