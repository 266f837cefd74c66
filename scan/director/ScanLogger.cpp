/*
 * Connects the scan code's log lines to the process-wide BasicLogger. scanLog fetches the logger
 * through instance(), which builds and installs a ScanLogger when none can be had, and asks it
 * whether the channel and level are enabled before logging. The level mask comes from the registry
 * through getSetting.
 */
#include "scan/director/ScanLogger.h"

#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "scan/director/ConfigDll.h"

#include <algorithm>
#include <cctype>
#include <string_view>

LogChannel logChannelMON("MON", 8);
LogChannel logChannelSCW("SCW", 8);

ScanLogger::ScanLogger(const std::string& fileName, const std::string& settingsKey)
    : BasicLogger(fileName), settingsKey_(settingsKey) {}

std::string ScanLogger::logFileFor(const std::string& programPath, const std::string& prefix) {
  // The last backslash is kept; a path without one gives an empty folder, as npos + 1 is 0.
  std::string folder = programPath.substr(0, programPath.find_last_of('\\') + 1);
  // Only the comparison is in lower case; the returned path keeps the program's own spelling.
  std::string lowered = folder;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string programFolder = std::string(platform::kProgramFolderWindowsPath) + "\\";
  std::transform(programFolder.begin(), programFolder.end(), programFolder.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The product's program folder takes no files through the layer.
  if (folder.empty() || lowered == programFolder) {
    char windows[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    // A length at or above the buffer's size means the name did not fit.
    folder = length > 0 && length < sizeof windows ? std::string(windows) + "\\" : std::string("C:\\");
  }
  return folder + prefix + "scan.log";
}

BasicLogger* ScanLogger::instance() {
  try {
    return BasicLogger::getInstance();
  } catch (...) {
  }
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // A truncated path counts as none, which sends the log to the Windows folder.
  const std::string program = length > 0 && length < sizeof path ? std::string(path, length) : std::string();
  ConfigDll config;
  const std::string root = config.getConfigText(CONFIG_REGISTRY_ROOT);
  const std::string model = config.getConfigText(CONFIG_MODEL_NAME);
  // An empty key makes levelMask answer 0 without opening the registry.
  const std::string key = root.empty() || model.empty() ? std::string() : root + "\\" + model + "\\Scan";
  BasicLogger::installInstance(new ScanLogger(logFileFor(program, ConfigDll::getModulePrefix()), key));
  try {
    return BasicLogger::getInstance();
  } catch (...) {
    return nullptr;
  }
}

unsigned ScanLogger::levelMask() {
  if (settingsKey_.empty()) return 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, settingsKey_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  const LONG read = RegQueryValueExA(key, "logger", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  // The type check rejects a short text value that would also fit the four bytes.
  return read == ERROR_SUCCESS && type == REG_DWORD ? value : 0;
}

void ScanLogger::getSetting(const char* name, unsigned& value, unsigned defaultValue) {
  // Null and unknown names keep the default; the two names below take the mask even when it is 0
  // because the registry could not be read.
  value = defaultValue;
  if (!name) return;
  const std::string_view setting(name);
  // One value switches the log and is the mask every channel adds to its own.
  if (setting == "startLog" || setting == "All") value = levelMask();
}

void scanLog(const LogChannel& channel, unsigned level, const std::string& text) {
  try {
    BasicLogger* logger = ScanLogger::instance();
    if (logger && logger->isEnabled(channel, level)) logger->log(channel, level, text);
  } catch (...) {
  }
}
