// How the director puts its files in place: a destination is replaced only
// by a whole file (WholeFiles.h), and temporary files have unique names
// and are removed on every way out unless they are handed on.
#pragma once

#include "scan/director/WholeFiles.h"

#include <string>
#include <vector>

namespace scan {

class Progress;

// writeWhole with one more question to the progress (at `percent`) before
// the rename. DDS_SUCCESS; DDS_ERROR_CANCELLED or DDS_ERROR_WRITE with the
// destination as it was and no temporary file left.
int replaceWhole(const std::string& destination, const std::vector<BYTE>& bytes, Progress& progress, int percent);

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
