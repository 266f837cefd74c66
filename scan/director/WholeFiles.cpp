/*
 * Reads files into memory and replaces files as a whole, moving the data in pieces whose length
 * fits a DWORD. A write fills a temporary file in the destination's folder, flushes and closes it,
 * and only then renames it over the destination. A read checks the size, and on request the first
 * bytes, before it takes the rest. Both answer with a Windows error code, 0 for success.
 */
#include "scan/director/WholeFiles.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"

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
  // CreateFileA reports failure as INVALID_HANDLE_VALUE, not as null, so both count as no handle.
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  // Closes now: a rename needs the file closed. False when the close failed.
  bool close() {
    const bool closed = !valid() || CloseHandle(handle_);
    // Cleared even when the close failed, so the destructor does not close the handle a second
    // time.
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// Every byte, in pieces a DWORD counts.
constexpr std::size_t kPiece = std::size_t{1} << 30;

bool writeAll(HANDLE file, const std::vector<BYTE>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD piece = static_cast<DWORD>(std::min(bytes.size() - done, kPiece));
    DWORD written = 0;
    // A short write counts as a failure although the call succeeded. The last error may then be 0,
    // which is why writeWhole falls back to ERROR_WRITE_FAULT.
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
  // The name part is null when the path ends in a backslash: that is a folder, not a file.
  if (length == 0 || length >= sizeof buffer || !name) return false;
  full = buffer;
  return true;
}

DWORD writeWhole(const std::string& path, const std::vector<BYTE>& bytes, const std::function<bool()>& beforeRename) {
  std::string full;
  if (!fullPathOf(path, full)) return ERROR_INVALID_NAME;
  const std::string folder = full.substr(0, full.find_last_of('\\'));
  char temporary[MAX_PATH] = {};
  // Beside the destination, so that the rename stays on its drive.
  if (GetTempFileNameA(folder.c_str(), "pnq", 0, temporary) == 0) return GetLastError();
  DWORD error = 0;
  {
    // GetTempFileNameA has already created this file to reserve its name, so CREATE_ALWAYS reopens
    // it empty.
    FileHandle file(CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() || !writeAll(file.get(), bytes) || !FlushFileBuffers(file.get()) || !file.close())
      error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
  }
  // Asked only once the new file is complete, which leaves the caller a last chance to cancel
  // before the destination changes.
  if (error == 0 && beforeRename && !beforeRename()) error = ERROR_CANCELLED;
  if (error == 0 && !MoveFileExA(temporary, full.c_str(), MOVEFILE_REPLACE_EXISTING))
    error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
  if (error != 0) DeleteFileA(temporary);
  return error;
}

HANDLE openToRead(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

DWORD readWhole(const std::string& path, std::vector<BYTE>& bytes, unsigned long long limit,
                const std::function<bool(const BYTE*, std::size_t)>& firstBytes) {
  FileHandle file(openToRead(path));
  if (!file.valid()) return GetLastError();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return GetLastError();
  // Refused before the resize, so an oversized file costs no memory.
  if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > limit) return ERROR_NOT_ENOUGH_MEMORY;
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  // Up to `end`: the first bytes alone while they are still to be checked.
  std::size_t done = 0;
  const auto readTo = [&](std::size_t end) -> DWORD {
    while (done < end) {
      const DWORD piece = static_cast<DWORD>(std::min(end - done, kPiece));
      DWORD read = 0;
      if (!ReadFile(file.get(), bytes.data() + done, piece, &read, nullptr)) return GetLastError();
      // The file ended before the size taken earlier. The bytes that arrived are kept, and this is
      // no error.
      if (read == 0) {
        bytes.resize(done);
        break;
      }
      done += read;
    }
    return 0;
  };
  if (firstBytes) {
    // `done` carries over between the calls: for 100 bytes the first call reads 0 to 16 and the
    // later one goes on from 16.
    if (const DWORD error = readTo(std::min(bytes.size(), kFirstBytes))) return error;
    // A file shorter than kFirstBytes passes its smaller count, and an empty one passes 0, so the
    // check must look at the size first.
    if (!firstBytes(bytes.data(), done)) {
      bytes.resize(done);
      return ERROR_INVALID_DATA;
    }
  }
  if (const DWORD error = readTo(bytes.size())) return error;
  bytes.resize(done);
  return 0;
}

}  // namespace scan
