/*
 * Writes the program's log lines without letting a logging exception reach the caller; cfgFail
 * also prints its reason to standard error, whatever the log does.
 */
#include "tools/netcfg/CfgLog.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/LogChannel.h"
#include "export/Common/RegistryLogger.h"

#include <cstdio>

void cfgLog(unsigned level, const std::string& text) {
  // Level 1 skips the channel check; other levels need it enabled.
  if (level != 1 && !isLogEnabled(logChannelCfgUtil, level)) return;
  try {
    if (RegistryLogger* logger = BasicLogger::getRegistryLogger()) logger->log(logChannelCfgUtil, level, text);
  } catch (...) {
    // A line that cannot be written is not the program's failure.
  }
}

void cfgFail(const std::string& logText, const std::string& reason) {
  cfgLog(1, logText);
  std::fprintf(stderr, "PNQTcfg: %s\n", reason.c_str());
}
