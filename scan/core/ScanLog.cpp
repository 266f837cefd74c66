#include "scan/core/ScanLog.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/LogChannel.h"

namespace scan {

namespace {

LogChannel& channel() {
  static LogChannel made("SCW", 8);
  return made;
}

// The process's logger when one was made (the scan side's makes it).
BasicLogger* logger() {
  try {
    return BasicLogger::getInstance();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

bool scwLogEnabled(unsigned level) {
  BasicLogger* log = logger();
  return log && log->isEnabled(channel(), level);
}

void scwLog(unsigned level, const std::string& text) {
  try {
    BasicLogger* log = logger();
    if (log && log->isEnabled(channel(), level)) log->log(channel(), level, text);
  } catch (...) {
    // Nothing in logging reaches the caller.
  }
}

}  // namespace scan
