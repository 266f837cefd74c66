// How the director writes files: a destination is replaced only by a
// whole file (a temporary file beside it, renamed over it), and every
// temporary file has a unique name and is removed on every way out unless
// it is handed on.
#pragma once

#include "platform/base/base.h"

#include <string>
#include <vector>

namespace scan {

class Progress;

// The full Windows path of a name (against the current directory); false
// for an empty or bad name.
bool fullPathOf(const std::string& path, std::string& full);

// Writes the bytes to a new temporary file in the destination's folder,
// asks the progress once more (at `percent`) and then renames the file over
// the destination. DDS_SUCCESS; DDS_ERROR_CANCELLED or DDS_ERROR_WRITE with
// the destination as it was and no temporary file left.
int replaceWhole(const std::string& destination, const std::vector<BYTE>& bytes, Progress& progress, int percent);

// The bytes of a file, refused past `limit` (ERROR_NOT_ENOUGH_MEMORY) before
// they are read. 0 or the file error.
DWORD readWhole(const std::string& path, std::vector<BYTE>& bytes, unsigned long long limit);

// A new file with a unique name and the given extension (".jpg") in the
// user's temporary folder, removed with the object unless released.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // 0 or the file error.
  DWORD create(const char* extension);
  const std::string& path() const { return path_; }
  // The file stays: someone else has it now.
  void release() { path_.clear(); }

 private:
  std::string path_;
};

}  // namespace scan
