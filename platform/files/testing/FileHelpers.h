// Small helpers of the files tests: whole files written and read through the
// layer's own calls, the host place of a Windows path, and host links planted
// below the root that lead to a folder outside it.
#pragma once

#include "platform/files/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::testing {

// Writes (replacing) a whole file; false when the layer refused.
inline bool writeText(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == text.size();
}

// The whole file, or "<error N>" when it cannot be opened.
inline std::string readText(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<error " + std::to_string(GetLastError()) + ">";
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

// A host file's bytes read whole, none when it cannot be opened. Read in
// large pieces: through a stream iterator the unoptimised tests took their
// captures of device output, megabytes each, a byte at a time.
template <typename Bytes = std::vector<unsigned char>>
Bytes hostFileBytes(const std::string& hostPath) {
  using Byte = typename Bytes::value_type;
  Bytes bytes;
  std::ifstream in(hostPath, std::ios::binary);
  std::vector<char> piece(1 << 16);
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())), in.gcount() > 0) {
    const auto* first = reinterpret_cast<const Byte*>(piece.data());
    bytes.insert(bytes.end(), first, first + in.gcount());
  }
  return bytes;
}

// The host path of a Windows path, relative to the root ("drive_c/x"), or
// "<error N>".
inline std::string hostBelowRoot(const std::string& windowsPath) {
  std::string host;
  if (DWORD error = toHostPath(windowsPath, host)) return "<error " + std::to_string(error) + ">";
  const std::string root = rootPath() + "/";
  return host.compare(0, root.size(), root) == 0 ? host.substr(root.size()) : host;
}

// Makes a host symbolic link at the place of a Windows path below the root,
// leading to the host path `target`, as someone on the host might plant one.
inline bool plantLink(const std::string& windowsPath, const std::string& target) {
  std::string host;
  return toHostPath(windowsPath, host) == ERROR_SUCCESS && ::symlink(target.c_str(), host.c_str()) == 0;
}

// A host folder outside the root (in the temporary folder), removed at the
// end: what a planted link leads to, which nothing of the root may change.
class OutsideFolder {
 public:
  OutsideFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pnqt-outside-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder outside the root");
    path_ = pattern;
  }
  ~OutsideFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  OutsideFolder(const OutsideFolder&) = delete;
  OutsideFolder& operator=(const OutsideFolder&) = delete;

  const std::string& path() const { return path_; }

  // Writes a file below the folder ("sub/a.txt"), its folders made first;
  // a read-only one loses its write bits.
  bool write(const std::string& relative, const std::string& text, bool readOnly = false) const {
    const std::filesystem::path file = std::filesystem::path(path_) / relative;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream(file, std::ios::binary) << text;
    return ::chmod(file.c_str(), readOnly ? 0444 : 0644) == 0;
  }

  // Every entry below the folder with its mode, and a file's contents, one a
  // line in order: equal listings mean nothing was changed.
  std::string listing() const {
    std::vector<std::string> lines;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      struct stat st {};
      if (::lstat(it->path().c_str(), &st) != 0) continue;
      char mode[16];
      std::snprintf(mode, sizeof mode, " %04o", static_cast<unsigned>(st.st_mode & 07777));
      std::string line = it->path().string().substr(path_.size()) + mode;
      if (S_ISREG(st.st_mode)) {
        std::ifstream in(it->path(), std::ios::binary);
        line += " " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

 private:
  std::string path_;
};

}  // namespace platform::testing
