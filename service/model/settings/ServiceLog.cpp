#include "service/model/settings/ServiceLog.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/RegistryLogger.h"

BasicLogger* serviceLogger() { return BasicLogger::isDisabled() ? nullptr : BasicLogger::getRegistryLogger(); }

bool serviceLogEnabled(const LogChannel& channel, unsigned level) {
  if (!serviceLogger()) return false;
  if (level & 1u) return true;
  return isLogEnabled(channel, level);
}

void serviceLog(const LogChannel& channel, unsigned level, const std::string& text) {
  try {
    BasicLogger* logger = serviceLogger();
    if (!logger || !serviceLogEnabled(channel, level)) return;
    logger->log(channel, level, text.c_str());
  } catch (...) {
    // Logging never takes down the caller (often a transport's reader thread).
  }
}
