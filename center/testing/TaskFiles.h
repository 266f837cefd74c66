// Files as the center tasks' tests look at them through the layer's
// Windows paths: whether one is there, its bytes, one written, the names in
// a folder and in the temporary folder; and the log of the application
// double's runs. Header only.
#pragma once

#include "platform/base/base.h"
#include "platform/files/files.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace center::testing {

inline bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline bool writeFile(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

// The bytes of a file; empty when it cannot be read.
inline std::string fileText(const std::string& windowsPath) {
  std::string host;
  if (platform::toHostPath(windowsPath, host) != 0) return "";
  std::ifstream in(host, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// With its last backslash.
inline std::string temporaryFolder() {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  return folder;
}

// The names that `pattern` (as FindFirstFileA takes it) finds, "." and ".."
// left out; with `filesOnly` no folders.
inline std::vector<std::string> namesLike(const std::string& pattern, bool filesOnly) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (name != "." && name != ".." && !(filesOnly && folder)) names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

inline std::vector<std::string> filesLike(const std::string& pattern) { return namesLike(pattern, true); }

// Every file and folder in the temporary folder.
inline std::vector<std::string> temporaryEntries() { return namesLike(temporaryFolder() + "*", false); }

// Each run of the application double: its words as it received them, the
// last the size of the file it was handed.
inline std::vector<std::vector<std::string>> applicationRuns() {
  std::vector<std::vector<std::string>> runs;
  std::ifstream log(platform::rootPath() + "/application-runs.log");
  for (std::string line; std::getline(log, line);) {
    std::vector<std::string> words;
    std::stringstream split(line);
    for (std::string word; std::getline(split, word, '\t');) words.push_back(word);
    runs.push_back(words);
  }
  return runs;
}

}  // namespace center::testing
