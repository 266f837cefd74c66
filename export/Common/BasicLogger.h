// The shared text log of every communication-system process. Code logs on a
// channel at a level; a line is written when the level is enabled for the
// channel (errors, level 1, always). Each line is appended with the file
// opened and closed around it, under the named mutex "QZLOG_" + file name, so
// that all processes write whole lines to one file that survives crashes and
// can be deleted while the system runs. A plain BasicLogger writes while its
// file exists; RegistryLogger takes its switches from the registry.
#pragma once

#include "export/Common/CriticalSection.h"
#include "export/Common/LogChannel.h"
#include "platform/base/base.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class Mutex;
class RegistryLogger;
class SecurityEveryone;

class BasicLogger {
 public:
  explicit BasicLogger(const std::string& fileName);
  virtual ~BasicLogger();
  BasicLogger(const BasicLogger&) = delete;
  BasicLogger& operator=(const BasicLogger&) = delete;

  virtual void log(const LogChannel& channel, unsigned level, const std::string& text);
  // Writes one line; does not ask isEnabled.
  virtual void log(const LogChannel& channel, unsigned level, const char* text);
  virtual void deleteLogFile();
  virtual void getSetting(const char* name, unsigned& value, unsigned defaultValue);
  virtual void onFileMissing();
  virtual std::string linePrefix(const LogChannel& channel, unsigned level, const char* text);
  virtual std::string lineSuffix(const LogChannel& channel, unsigned level, const char* text);

  // Makes the process's RegistryLogger (file: module prefix + ".log");
  // requires Localize.
  static void createInstance();
  // Makes `logger` the process's instance when there is none yet (a
  // program whose logger is another kind: the scan side's); the instance
  // owns it then. False, and the logger deleted, when one exists.
  static bool installInstance(BasicLogger* logger);
  // Throws Win32Exception "BasicLogger::getInstance()" (code 1) before then.
  static BasicLogger* getInstance();
  static void destroyInstance();
  // Every level counts as disabled from now on, for good.
  static void disable();
  static bool isDisabled();
  // The logger createInstance made, or null (never throws).
  static RegistryLogger* getRegistryLogger();

  bool isEnabled(const LogChannel& channel, unsigned level);
  // 87 for 0 (nothing changed), else 0.
  DWORD setChannelWidth(int width);
  void increaseIndent();
  void decreaseIndent();
  int getIndent(DWORD threadId);

  const std::string& getLogFilePath() const { return logFilePath; }
  // Whether the communication system's registry key exists, checked at
  // most every ten seconds.
  bool systemKeyExists();
  bool systemKeyExists(DWORD now);

  static constexpr DWORD kSettingsMaxAge = 10000;

 private:
  std::unique_ptr<Mutex> mutex;
  std::string logFilePath;
  int channelWidth = 25;
  CriticalSection indentLock;
  std::map<DWORD, int> indentByThread;
  std::unique_ptr<SecurityEveryone> fileSecurity;
  std::atomic<int> keyExists{-1};
  std::atomic<DWORD> keyCheckedAt{0};
  std::mutex keyCheckLock;
};

// True when createInstance made a logger, the communication system's key
// exists and the channel is enabled at the level. Never throws; guards every
// line that is not an error.
bool isLogEnabled(const LogChannel& channel, unsigned level);
