// The scan side's log: prefix + "scan.log" beside the program, its level
// mask in the value "logger" of HKEY_LOCAL_MACHINE registry root + "\" +
// model + "\Scan" (both from the edition's configuration library). The
// device monitor makes it the process's logger on first use and logs on
// "MON"; the scan core logs on "SCW". Lines go out while the level value is
// not 0 (errors, level 1, always).
#pragma once

#include "export/Common/BasicLogger.h"
#include "export/Common/LogChannel.h"

#include <string>

class ScanLogger : public BasicLogger {
 public:
  ScanLogger(const std::string& fileName, const std::string& settingsKey);

  // The process's logger: made on first use (from the running program's
  // prefix and the configuration) and installed as the BasicLogger
  // instance; the instance that exists when another kind was made first.
  static BasicLogger* instance();
  // The log file a program of this prefix and path writes: beside it, or,
  // for a program in the product's read-only program folder, in the
  // Windows folder.
  static std::string logFileFor(const std::string& programPath, const std::string& prefix);

  void getSetting(const char* name, unsigned& value, unsigned defaultValue) override;
  const std::string& settingsKey() const { return settingsKey_; }

 private:
  unsigned levelMask();

  std::string settingsKey_;
};

// Writes a line on the channel at the level when the process's logger lets
// it through; never throws.
void scanLog(const LogChannel& channel, unsigned level, const std::string& text);

extern LogChannel logChannelMON;
extern LogChannel logChannelSCW;
