#include "export/Common/BasicLogger.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/InterProcessLock.h"
#include "export/Common/Localize.h"
#include "export/Common/Mutex.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryLogger.h"
#include "export/Common/SecurityEveryone.h"
#include "export/Common/Win32Exception.h"
#include "platform/base/NeverDestroyed.h"
#include "platform/files/files.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// A library's unloading object may end the instance after the other
// statics have gone: the lock outlives them all.
CriticalSection& instanceLock() {
  static platform::NeverDestroyed<CriticalSection> lock;
  return lock.get();
}
std::atomic<BasicLogger*> instance{nullptr};
std::atomic<bool> instanceExists{false};
std::atomic<RegistryLogger*> registryLogger{nullptr};
std::atomic<unsigned> processMask{0xFFFFFFFFu};
std::atomic<bool> disabled{false};

// Logging must leave the caller's last error as it found it.
class LastErrorKeeper {
 public:
  LastErrorKeeper() : saved(GetLastError()) {}
  ~LastErrorKeeper() { SetLastError(saved); }

 private:
  DWORD saved;
};

}  // namespace

BasicLogger::BasicLogger(const std::string& fileName) {
  try {
    fileSecurity = std::make_unique<SecurityEveryone>(false);
    const std::size_t slash = fileName.rfind('\\');
    const std::string baseName = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    if (slash == std::string::npos) {
      char windows[MAX_PATH + 1] = {};
      const UINT length = GetWindowsDirectoryA(windows, sizeof(windows));
      const std::string drive = (length == 0 || length > MAX_PATH) ? std::string("c:\\") : std::string(windows, 3);
      logFilePath = drive + fileName;
    } else {
      logFilePath = fileName;
    }
    mutex = std::make_unique<Mutex>(false, "QZLOG_" + baseName, true);
  } catch (const Win32Exception&) {
    mutex.reset();
    disable();
  }
}

BasicLogger::~BasicLogger() = default;

void BasicLogger::log(const LogChannel& channel, unsigned level, const std::string& text) {
  log(channel, level, text.c_str());
}

void BasicLogger::log(const LogChannel& channel, unsigned level, const char* text) {
  if (!mutex) return;
  LastErrorKeeper keeper;
  try {
    InterProcessLock lock(*mutex);
    unsigned clock = 1;
    unsigned pid = 0;
    unsigned tid = 0;
    getSetting("Clocktime_In_Header", clock, 1);
    getSetting("Proc_Id_In_Header", pid, 0);
    getSetting("Thread_Id_In_Header", tid, 0);

    std::string line = linePrefix(channel, level, text);
    char field[64];
    if (clock) {
      SYSTEMTIME now{};
      GetLocalTime(&now);
      std::snprintf(field, sizeof(field), "%04u/%02u/%02u-%02u:%02u:%02u.%03u ", now.wYear, now.wMonth, now.wDay,
                    now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
      line += field;
    }
    if (pid) {
      std::snprintf(field, sizeof(field), "pid=%04x ", GetCurrentProcessId());
      line += field;
    }
    if (tid) {
      std::snprintf(field, sizeof(field), "tid=%04x ", GetCurrentThreadId());
      line += field;
    }
    line += channel.name();
    if (static_cast<int>(channel.name().size()) < channelWidth)
      line.append(static_cast<std::size_t>(channelWidth) - channel.name().size(), ' ');
    line += ' ';
    line.append(static_cast<std::size_t>(std::max(0, getIndent(GetCurrentThreadId()))), ' ');
    if (text) line += text;
    line += lineSuffix(channel, level, text);
    line += "\r\n";

    HANDLE existing = CreateFileA(logFilePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  fileSecurity->getSecurityAttributes(), OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE)
      onFileMissing();
    else
      CloseHandle(existing);

    HANDLE file = CreateFileA(logFilePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              fileSecurity->getSecurityAttributes(), OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    SetFilePointer(file, static_cast<LONG>(GetFileSize(file, nullptr)), nullptr, FILE_BEGIN);
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
  } catch (...) {
    // Nothing in logging reaches the caller.
  }
}

void BasicLogger::deleteLogFile() {
  if (!mutex) return;
  LastErrorKeeper keeper;
  try {
    InterProcessLock lock(*mutex);
    DeleteFileA(logFilePath.c_str());
  } catch (...) {
  }
}

void BasicLogger::getSetting(const char* name, unsigned& value, unsigned defaultValue) {
  value = defaultValue;
  if (name && std::string_view(name) == "startLog") {
    LastErrorKeeper keeper;
    // A plain logger writes while its file exists.
    HANDLE file = CreateFileA(logFilePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    value = file == INVALID_HANDLE_VALUE ? 0 : 0xFFFFFFFFu;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
}

void BasicLogger::onFileMissing() {}

std::string BasicLogger::linePrefix(const LogChannel&, unsigned, const char*) { return {}; }

std::string BasicLogger::lineSuffix(const LogChannel&, unsigned, const char*) { return {}; }

void BasicLogger::createInstance() {
  CriticalSectionLock guard(instanceLock());
  if (registryLogger.load()) return;
  auto* made = new RegistryLogger(Localize::getInstance()->getLocalId() + ".log");
  made->setChannelWidth(25);
  if (!instanceExists.load()) {
    registryLogger.store(made);
    instance.store(made);
    instanceExists.store(true);
  } else {
    delete made;
  }
}

bool BasicLogger::installInstance(BasicLogger* logger) {
  CriticalSectionLock guard(instanceLock());
  if (instanceExists.load()) {
    delete logger;
    return false;
  }
  instance.store(logger);
  instanceExists.store(true);
  return true;
}

BasicLogger* BasicLogger::getInstance() {
  BasicLogger* logger = instance.load();
  if (!logger) throw Win32Exception("BasicLogger::getInstance()", ERROR_INVALID_FUNCTION, "", 0);
  return logger;
}

void BasicLogger::destroyInstance() {
  CriticalSectionLock guard(instanceLock());
  BasicLogger* logger = instance.exchange(nullptr);
  registryLogger.store(nullptr);
  instanceExists.store(false);
  delete logger;
}

void BasicLogger::disable() { disabled.store(true); }

bool BasicLogger::isDisabled() { return disabled.load(std::memory_order_relaxed); }

RegistryLogger* BasicLogger::getRegistryLogger() { return registryLogger.load(std::memory_order_acquire); }

bool BasicLogger::isEnabled(const LogChannel& channel, unsigned level) {
  if (disabled.load(std::memory_order_relaxed)) return false;
  if (level & 1u) return true;
  unsigned start = 0;
  getSetting("startLog", start, 0);
  if (start == 0) return false;
  unsigned allMask = 0;
  getSetting("All", allMask, logChannelAll.getMask());
  processMask.store(allMask, std::memory_order_relaxed);
  unsigned channelMask = 0;
  getSetting(channel.name().c_str(), channelMask, channel.getMask());
  return (level & (channelMask | allMask)) != 0;
}

DWORD BasicLogger::setChannelWidth(int width) {
  if (width == 0) return ERROR_INVALID_PARAMETER;
  channelWidth = width;
  return 0;
}

void BasicLogger::increaseIndent() {
  CriticalSectionLock guard(indentLock);
  ++indentByThread[GetCurrentThreadId()];
}

void BasicLogger::decreaseIndent() {
  CriticalSectionLock guard(indentLock);
  --indentByThread[GetCurrentThreadId()];
}

int BasicLogger::getIndent(DWORD threadId) {
  CriticalSectionLock guard(indentLock);
  return indentByThread[threadId];
}

bool BasicLogger::systemKeyExists() { return systemKeyExists(GetTickCount()); }

bool BasicLogger::systemKeyExists(DWORD now) {
  const int known = keyExists.load(std::memory_order_relaxed);
  if (known >= 0 && now - keyCheckedAt.load(std::memory_order_relaxed) <= kSettingsMaxAge)
    return known == 1;
  std::lock_guard<std::mutex> guard(keyCheckLock);
  LastErrorKeeper keeper;
  bool exists = false;
  try {
    exists = QmxSettings().exists();
  } catch (...) {
    exists = false;  // no Localize: no key to speak of
  }
  keyCheckedAt.store(GetTickCount(), std::memory_order_relaxed);
  keyExists.store(exists ? 1 : 0, std::memory_order_relaxed);
  return exists;
}

bool isLogEnabled(const LogChannel& channel, unsigned level) {
  RegistryLogger* logger = BasicLogger::getRegistryLogger();
  if (!logger || BasicLogger::isDisabled()) return false;
  try {
    // The hot path when logging is off: one tick count, two cached answers.
    const DWORD now = GetTickCount();
    if (!logger->systemKeyExists(now)) return false;
    return logger->isEnabledAt(channel, level, now);
  } catch (...) {
    return false;
  }
}
