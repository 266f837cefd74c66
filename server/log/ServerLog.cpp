/*
 * Writes server lines to the process's registry logger and service or installation errors to a
 * file in the system directory. Both paths swallow exceptions, so logging cannot fail the caller.
 * The file's logger is made once, under a mutex, and kept; whether the file exists is checked
 * again for each line.
 */
#include "server/log/ServerLog.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "export/Common/LogChannel.h"
#include "export/Common/RegistryLogger.h"
#include "platform/files/files.h"

#include <memory>
#include <mutex>

namespace {

LogChannel serverLoaderChannel("ServerLoaderCOM", 0);

std::mutex serviceLogLock;
std::unique_ptr<BasicLogger> serviceLogger;  // made at the first line
std::string serviceLogPath;

BasicLogger* serviceLogFile() {
  std::lock_guard guard(serviceLogLock);
  if (!serviceLogger) {
    char directory[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryA(directory, sizeof directory);
    // 0 is a failure, and a value above MAX_PATH means the path did not fit. No logger is stored
    // then, so the next line tries again.
    if (length == 0 || length > MAX_PATH) return nullptr;
    std::string prefix = "PNQT";
    try {
      prefix = Localize::getInstance()->getLocalId();
    } catch (...) {
    }
    serviceLogPath = std::string(directory) + "\\" + prefix + ".log";
    serviceLogger = std::make_unique<BasicLogger>(serviceLogPath);
  }
  // The logger itself would make the file: a missing one means "no log".
  if (GetFileAttributesA(serviceLogPath.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
  return serviceLogger.get();
}

}  // namespace

bool serverLogEnabled(unsigned level) {
  if (BasicLogger::isDisabled() || !BasicLogger::getRegistryLogger()) return false;
  // Any level with bit 0 set passes whatever the channel's mask says; level 8 needs the mask.
  return (level & 1u) != 0 || isLogEnabled(logChannelCOMServer, level);
}

void serverLog(unsigned level, const std::string& text) {
  try {
    if (!serverLogEnabled(level)) return;
    BasicLogger::getRegistryLogger()->log(logChannelCOMServer, level, text.c_str());
  } catch (...) {
    // A line that cannot be written never takes down the call it reports.
  }
}

std::string hexText(const unsigned char* bytes, std::size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  if (!bytes) return text;
  text.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    // The high half comes first: 0xAB gives 'a' from 0xAB >> 4 = 10, then 'b' from 11.
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
  }
  return text;
}

void ServiceLog::write(const std::string& text, DWORD code) { write(text + std::to_string(code)); }

void ServiceLog::write(const std::string& text) {
  try {
    if (BasicLogger::isDisabled()) return;
    if (BasicLogger* logger = serviceLogFile()) logger->log(serverLoaderChannel, 1, text.c_str());
  } catch (...) {
  }
}
