#include "scan/director/SafeFiles.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "scan/director/DataDirector.h"
#include "scan/director/SendRecord.h"

#include <algorithm>

namespace scan {

namespace {

// Closes a file handle once.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  // Closes now: a rename needs the file closed. False when the close failed.
  bool close() {
    const bool closed = !valid() || CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// Writes every byte, in pieces a DWORD can count.
bool writeAll(HANDLE file, const std::vector<BYTE>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, piece, &written, nullptr) || written != piece) return false;
    done += piece;
  }
  return true;
}

}  // namespace

bool fullPathOf(const std::string& path, std::string& full) {
  if (path.empty()) return false;
  char buffer[MAX_PATH] = {};
  LPSTR name = nullptr;
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, &name);
  if (length == 0 || length >= sizeof buffer || !name) return false;
  full = buffer;
  return true;
}

int replaceWhole(const std::string& destination, const std::vector<BYTE>& bytes, Progress& progress, int percent) {
  std::string full;
  if (!fullPathOf(destination, full)) return DDS_ERROR_WRITE;
  const std::string folder = full.substr(0, full.find_last_of('\\'));
  char temporary[MAX_PATH] = {};
  // Beside the destination, so that the rename stays on its drive.
  if (GetTempFileNameA(folder.c_str(), "dds", 0, temporary) == 0) return DDS_ERROR_WRITE;
  bool written = false;
  {
    FileHandle file(CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    written = file.valid() && writeAll(file.get(), bytes) && FlushFileBuffers(file.get()) && file.close();
  }
  int answer = DDS_SUCCESS;
  if (!written)
    answer = DDS_ERROR_WRITE;
  else if (!progress.report(percent))
    answer = DDS_ERROR_CANCELLED;
  else if (!MoveFileExA(temporary, full.c_str(), MOVEFILE_REPLACE_EXISTING))
    answer = DDS_ERROR_WRITE;
  if (answer != DDS_SUCCESS) DeleteFileA(temporary);
  return answer;
}

DWORD readWhole(const std::string& path, std::vector<BYTE>& bytes, unsigned long long limit) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return GetLastError();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return GetLastError();
  if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > limit) return ERROR_NOT_ENOUGH_MEMORY;
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + done, piece, &read, nullptr)) return GetLastError();
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return 0;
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
