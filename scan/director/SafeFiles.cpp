#include "scan/director/SafeFiles.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "scan/director/DataDirector.h"
#include "scan/director/SendRecord.h"

namespace scan {

int replaceWhole(const std::string& destination, const std::vector<BYTE>& bytes, Progress& progress, int percent) {
  const DWORD error = writeWhole(destination, bytes, [&] { return progress.report(percent); });
  if (error == ERROR_CANCELLED) return DDS_ERROR_CANCELLED;
  return error == 0 ? DDS_SUCCESS : DDS_ERROR_WRITE;
}

TemporaryFile::~TemporaryFile() {
  if (!path_.empty()) DeleteFileA(path_.c_str());
}

DWORD TemporaryFile::create(const char* extension) {
  char folder[MAX_PATH] = {};
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return GetLastError() ? GetLastError() : ERROR_PATH_NOT_FOUND;
  // The reserved ".TMP" name makes the stem unique among the reservations;
  // CREATE_NEW keeps the file with the extension from taking over a file
  // someone made by that name meanwhile.
  for (int attempt = 0; attempt < 16; ++attempt) {
    char reserved[MAX_PATH] = {};
    if (GetTempFileNameA(folder, "scn", 0, reserved) == 0) return GetLastError();
    std::string name = reserved;
    name = name.substr(0, name.size() - 4) + extension;
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    DeleteFileA(reserved);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      path_ = name;
      return 0;
    }
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return error;
  }
  return ERROR_FILE_EXISTS;
}

}  // namespace scan
