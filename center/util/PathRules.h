// Small rules the utility functions share: the center key's name, bounded
// copies into callers' buffers, bounded registry texts and the system
// folder's 32-bit name.
#pragma once

#include "platform/registry/registry.h"

#include <string>

namespace center::util {

// The center's settings key, below the product's key (CRegistry's product
// mode).
inline constexpr const char* kCenterKeyName = "AIO";

// Copies `text` with its NUL into `buffer` of `size` bytes; false (buffer
// untouched) when it does not fit.
bool copyBounded(char* buffer, int size, const std::string& text);

// A REG_SZ or REG_EXPAND_SZ value (not expanded) of at most `limit` bytes,
// read with the key opened for reading only; the text ends at its first NUL
// or at the bytes read. False for a missing key or value, another type or a
// longer value.
bool readRegistryText(HKEY root, const char* key, const char* value, std::string& text, DWORD limit = 259);

// The folder of the 32-bit system files from the system folder: one
// trailing backslash dropped, "32" appended unless the name ends with it
// already ("C:\WINDOWS\SYSTEM" gives "C:\WINDOWS\SYSTEM32", and
// "C:\WINDOWS\system32" stays).
std::string system32Folder(std::string systemFolder);

// A path's folder part with its last separator: what follows the last
// backslash or colon is cut after one trailing backslash is dropped;
// without either separator nothing is left.
std::string movedBackward(std::string path);

}  // namespace center::util
