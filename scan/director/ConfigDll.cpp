/*
 * Finds the configuration library on first use and copies items out of it for the caller. A fetch
 * by getConfigText goes through getConfigData, which calls load before it asks for anything. The
 * module handle and the function pointer are set together and kept until the destructor, so later
 * fetches skip the search.
 */
#include "scan/director/ConfigDll.h"

#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"

#include <cstring>

namespace {

std::string folderOf(const std::string& path) {
  // The backslash stays on, so a file name can be appended directly; a path without one gives an
  // empty folder, which load skips.
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string programPath() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // A length equal to the buffer size means the path was cut short, so it counts as unreadable.
  if (length == 0 || length >= sizeof path) return {};
  return std::string(path, length);
}

std::string driverFolder3() {
  char folder[MAX_PATH] = {};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), sizeof folder - 1, &needed))
    return {};
  std::string text = folder;
  if (text.empty()) return {};
  if (text.back() != '\\') text += '\\';
  return text + "3\\";
}

}  // namespace

ConfigDll::~ConfigDll() {
  if (library_) FreeLibrary(library_);
}

std::string ConfigDll::getModulePrefix() {
  const std::string path = programPath();
  const std::size_t slash = path.find_last_of('\\');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.substr(0, 4);
}

bool ConfigDll::load() {
  if (getConfigData_) return true;
  const std::string prefix = getModulePrefix();
  if (prefix.empty()) return false;
  // For a program named "pnqtmon.exe" the prefix is "pnqt" and the file "pnqtcfg.dll".
  const std::string fileName = prefix + "cfg.dll";
  // Full paths only: a bare name would be looked for in other folders.
  const std::string programFolder = folderOf(programPath());
  const std::string driverFolder = driverFolder3();
  for (const std::string& folder : {programFolder, driverFolder}) {
    if (folder.empty()) continue;
    library_ = LoadLibraryA((folder + fileName).c_str());
    if (library_) break;
  }
  if (!library_) return false;
  getConfigData_ = reinterpret_cast<GetConfigDataFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(library_, kGetConfigDataName)));
  // The first library that loads decides: if it lacks the export, the driver folder is not tried.
  // Clearing the handle keeps the destructor from freeing it twice.
  if (!getConfigData_) {
    FreeLibrary(library_);
    library_ = nullptr;
    return false;
  }
  return true;
}

BOOL ConfigDll::getConfigData(DWORD item, DWORD subId, HGLOBAL* data, DWORD* size) {
  if (!data || !size) return FALSE;
  *data = nullptr;
  *size = 0;
  if (!load()) return FALSE;
  DWORD needed = 0;
  if (getConfigData_(0, item, subId, nullptr, &needed) != ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE) return FALSE;
  if (needed == 0 || needed > kMaxItemSize) return FALSE;
  // Zero-filled, so bytes the second call leaves unwritten read as zero.
  HGLOBAL block = GlobalAlloc(GHND, needed);
  if (!block) return FALSE;
  void* buffer = GlobalLock(block);
  DWORD got = needed;
  const LONG answer = getConfigData_(0, item, subId, buffer, &got);
  GlobalUnlock(block);
  if (answer != ERROR_CONFIG_SUCCESS) {
    GlobalFree(block);
    return FALSE;
  }
  *data = block;
  *size = needed;
  return TRUE;
}

std::string ConfigDll::getConfigText(DWORD item) {
  HGLOBAL block = nullptr;
  DWORD size = 0;
  if (!getConfigData(item, 0, &block, &size)) return {};
  const auto* text = static_cast<const char*>(GlobalLock(block));
  // The length is bounded by the block, so an item without a terminating zero is not read past its
  // end.
  std::string value(text, strnlen(text, size));
  GlobalUnlock(block);
  GlobalFree(block);
  return value;
}
