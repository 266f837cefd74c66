#include "scan/core/ScanLog.h"

#include "scan/director/ScanLogger.h"

namespace scan {

namespace {

// The scan core is a library loaded and freed by its callers: the logger
// it made for itself goes with it.
struct LoggerOfTheLibrary {
  ~LoggerOfTheLibrary() { BasicLogger::destroyInstance(); }
} loggerOfTheLibrary;

}  // namespace

bool scwLogEnabled(unsigned level) {
  try {
    BasicLogger* logger = ScanLogger::instance();
    return logger && logger->isEnabled(logChannelSCW, level);
  } catch (...) {
    return false;
  }
}

void scwLog(unsigned level, const std::string& text) { scanLog(logChannelSCW, level, text); }

}  // namespace scan
