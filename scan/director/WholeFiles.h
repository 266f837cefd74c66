// Files read and written whole through the layer (Windows paths): a file
// is replaced only by a complete one, written to a unique temporary file
// beside it and renamed over it. Shared by the director and the imaging
// toolkit.
#pragma once

#include "platform/base/base.h"

#include <functional>
#include <string>
#include <vector>

namespace scan {

// The full Windows path of a name (against the current directory); false
// for an empty or bad name.
bool fullPathOf(const std::string& path, std::string& full);

// Writes the bytes to a new temporary file in the folder of `path`, then,
// when `beforeRename` (if given) still agrees, renames it over `path`.
// 0, ERROR_CANCELLED when `beforeRename` said no, or the file error; on any
// failure `path` is as it was and no temporary file is left.
DWORD writeWhole(const std::string& path, const std::vector<BYTE>& bytes,
                 const std::function<bool()>& beforeRename = nullptr);

// A file opened to be read. Others may read it, rename it or delete it
// meanwhile (a thumbnail being made never stops a person renaming the
// picture); writers are still kept out. INVALID_HANDLE_VALUE and the error
// as last error when it cannot be opened.
HANDLE openToRead(const std::string& path);

// The bytes of a file, refused past `limit` (ERROR_NOT_ENOUGH_MEMORY) before
// they are read. When `firstBytes` is given it sees the file's first bytes
// (up to kFirstBytes) before the rest is read, and a false answer ends the
// read with ERROR_INVALID_DATA: a large file of the wrong kind is refused
// without being read. 0 or the file error.
inline constexpr std::size_t kFirstBytes = 16;
DWORD readWhole(const std::string& path, std::vector<BYTE>& bytes, unsigned long long limit,
                const std::function<bool(const BYTE* first, std::size_t size)>& firstBytes = nullptr);

}  // namespace scan
