#include "export/Common/BasicLogger.h"

#include "export/Common/CachedSetting.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/Thread.h"
#include "export/Common/Win32Exception.h"
#include "export/Common/testing/CommonTesting.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using common_testing::readFile;
using common_testing::setLoggerValue;

const std::string kLogFile = "C:\\pnqt.log";
const std::string kLocal = "Software\\NuvelaInkjet\\Qmx\\Local\\pnqt\\";

std::vector<std::string> linesOf(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(content.substr(start, end - start));
  return lines;
}

// '#' in the pattern stands for a decimal digit; everything else for itself.
bool matchesPattern(const std::string& text, const std::string& pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == '#' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i]) return false;
  }
  return true;
}

// Takes "<name>=" and at least four lower-case hex digits and a blank from the front.
bool takeHexField(std::string& text, const std::string& name) {
  if (text.compare(0, name.size() + 1, name + "=") != 0) return false;
  std::size_t end = name.size() + 1;
  while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])) &&
         !std::isupper(static_cast<unsigned char>(text[end])))
    ++end;
  if (end - (name.size() + 1) < 4 || end >= text.size() || text[end] != ' ') return false;
  text.erase(0, end + 1);
  return true;
}

// The text after the channel column (width 25 and the separating blank).
std::string textOf(const std::string& line, std::size_t column = 24 + 25 + 1) { return line.substr(column); }

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::createInstance(common_testing::loadModule("PNQTctst"));
    RegistryKey(kLocal, true);  // the communication system is installed
  }
  void TearDown() override {
    BasicLogger::destroyInstance();
    Localize::destroyInstance();
  }
  // A fresh logger reads the registry again (it caches for ten seconds).
  BasicLogger* freshLogger() {
    BasicLogger::destroyInstance();
    BasicLogger::createInstance();
    return BasicLogger::getInstance();
  }
  // Writes one line per (channel, level) when isLogEnabled says so.
  std::vector<std::string> writeGuarded(const std::vector<std::pair<const LogChannel*, unsigned>>& calls) {
    BasicLogger* logger = freshLogger();
    DeleteFileA(kLogFile.c_str());
    for (const auto& [channel, level] : calls) {
      if (level == 1 || isLogEnabled(*channel, level))
        logger->log(*channel, level, channel->name() + "/" + std::to_string(level));
    }
    std::vector<std::string> texts;
    for (const std::string& line : linesOf(readFile(kLogFile))) texts.push_back(textOf(line));
    return texts;
  }
};

TEST_F(LoggerTest, LineLayoutWithTheDefaults) {
  BasicLogger* logger = freshLogger();
  EXPECT_EQ(logger->getLogFilePath(), kLogFile);
  logger->log(logChannelServer, 1, "+CpdPrinter::doOpen()");
  const std::string content = readFile(kLogFile);
  EXPECT_TRUE(matchesPattern(content, "####/##/##-##:##:##.### Server" + std::string(20, ' ') +
                                          "+CpdPrinter::doOpen()\r\n"))
      << content;
}

TEST_F(LoggerTest, HeaderSwitches) {
  setLoggerValue("Clocktime_In_Header", 0);
  setLoggerValue("Proc_Id_In_Header", 1);
  setLoggerValue("Thread_Id_In_Header", 1);
  BasicLogger* logger = freshLogger();
  logger->log(logChannelUsb1TransportDiscovery, 1, "text");
  logger->log(LogChannel("AChannelNameLongerThan25Chars", 0), 1, "pushed");
  const auto lines = linesOf(readFile(kLogFile));
  ASSERT_EQ(lines.size(), 2u);
  std::string first = lines[0];
  EXPECT_TRUE(takeHexField(first, "pid") && takeHexField(first, "tid")) << lines[0];
  EXPECT_EQ(first, "Usb1TransportDiscovery    text");
  EXPECT_NE(lines[1].find(" AChannelNameLongerThan25Chars pushed"), std::string::npos) << lines[1];
}

TEST_F(LoggerTest, LevelsFollowTheSettings) {
  const std::vector<std::pair<const LogChannel*, unsigned>> calls = {
      {&logChannelServer, 1}, {&logChannelServer, 2}, {&logChannelServer, 8}, {&logChannelBidi, 8}};
  // "startLog" 0: errors only.
  EXPECT_EQ(writeGuarded(calls), (std::vector<std::string>{"Server/1"}));
  // "startLog" 1 and nothing else: "All" defaults to every bit.
  setLoggerValue("startLog", 1);
  EXPECT_EQ(writeGuarded(calls), (std::vector<std::string>{"Server/1", "Server/2", "Server/8", "Bidi/8"}));
  // "All" 0 and Server 8: Server's level 8 and every error; Bidi keeps its own default.
  setLoggerValue("All", 0);
  setLoggerValue("Server", 8);
  setLoggerValue("Bidi", 0);
  EXPECT_EQ(writeGuarded(calls), (std::vector<std::string>{"Server/1", "Server/8"}));
}

TEST_F(LoggerTest, ManyChannelsKeepTheirOwnMasks) {
  // More channels than the logger caches without a lock.
  setLoggerValue("startLog", 1);
  setLoggerValue("All", 0);
  freshLogger();
  std::vector<std::unique_ptr<LogChannel>> channels;
  for (int i = 0; i < 80; ++i) channels.push_back(std::make_unique<LogChannel>("Ch" + std::to_string(i), i % 2 ? 0 : 8));
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 80; ++i) EXPECT_EQ(isLogEnabled(*channels[i], 8), i % 2 == 0) << i;
  }
}

TEST_F(LoggerTest, TheLoggerKeyFillsItselfWithDefaults) {
  setLoggerValue("startLog", 1);
  writeGuarded({{&logChannelServer, 2}});
  RegistryKey key(kLocal + "Logger", false);
  struct Case {
    const char* name;
    DWORD value;
  } cases[] = {{"startLog", 1},           {"All", 0xFFFFFFFFu},      {"Server", 0}, {"Clocktime_In_Header", 1},
               {"Proc_Id_In_Header", 0}, {"Thread_Id_In_Header", 0}};
  for (const auto& c : cases) {
    DWORD value = 12345;
    EXPECT_TRUE(key.getValue(c.name, value)) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

TEST_F(LoggerTest, NotEnabledWithoutLoggerOrSystemKeyOrAfterDisable) {
  setLoggerValue("startLog", 1);
  EXPECT_FALSE(isLogEnabled(logChannelServer, 2));  // no logger yet
  freshLogger();
  EXPECT_TRUE(isLogEnabled(logChannelServer, 2));
  RegistryKey::recurseDeleteKey(kLocal);
  freshLogger();
  EXPECT_FALSE(isLogEnabled(logChannelServer, 2));
  EXPECT_FALSE(isLogEnabled(logChannelServer, 1));
}

TEST_F(LoggerTest, DisableIsForGood) {
  // The switch lasts for the process: try it in a child of this test (a
  // fresh run of this program, not a fork, which the layer's shared
  // objects do not survive).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setLoggerValue("startLog", 1);
        BasicLogger* logger = freshLogger();
        bool ok = logger->isEnabled(logChannelServer, 1) && isLogEnabled(logChannelServer, 2);
        BasicLogger::disable();
        ok = ok && !logger->isEnabled(logChannelServer, 1) && !isLogEnabled(logChannelServer, 2);
        freshLogger();
        ok = ok && !isLogEnabled(logChannelServer, 2);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(LoggerTest, InstanceLifecycle) {
  BasicLogger::destroyInstance();
  try {
    BasicLogger::getInstance();
    FAIL() << "no logger yet";
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getMessage(), "BasicLogger::getInstance()");
    EXPECT_EQ(e.getCode(), ERROR_INVALID_FUNCTION);
    EXPECT_EQ(e.getSourceFile(), "");
  }
  BasicLogger::createInstance();
  BasicLogger* first = BasicLogger::getInstance();
  BasicLogger::createInstance();
  EXPECT_EQ(BasicLogger::getInstance(), first);
  EXPECT_EQ(first->setChannelWidth(0), ERROR_INVALID_PARAMETER);
  first->log(logChannelServer, 1, "x");
  EXPECT_EQ(linesOf(readFile(kLogFile))[0].substr(24, 26), "Server                    ");
}

TEST_F(LoggerTest, FileIsCreatedByTheFirstLineAndAgainAfterDeletion) {
  BasicLogger* logger = freshLogger();
  EXPECT_FALSE(common_testing::fileExists(kLogFile));
  logger->log(logChannelServer, 1, "one");
  EXPECT_EQ(linesOf(readFile(kLogFile)).size(), 1u);
  logger->deleteLogFile();
  EXPECT_FALSE(common_testing::fileExists(kLogFile));
  logger->log(logChannelServer, 1, "two");
  const auto lines = linesOf(readFile(kLogFile));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(textOf(lines[0]), "two");
}

TEST_F(LoggerTest, LoggingKeepsTheLastError) {
  BasicLogger* logger = freshLogger();
  SetLastError(1460);
  logger->log(logChannelServer, 1, "line");
  isLogEnabled(logChannelServer, 8);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
}

class TracedWork : public Runnable {
 public:
  explicit TracedWork(BasicLogger* logger) : logger(logger) {}
  DWORD run() override {
    logger->log(logChannelServer, 1, "other thread");
    return 0;
  }
  BasicLogger* logger;
};

TEST_F(LoggerTest, NestedTracesIndentTheirThreadOnly) {
  setLoggerValue("startLog", 1);
  BasicLogger* logger = freshLogger();
  {
    FunctionTrace outer(logger, &logChannelServer, "Outer::run()", 2, true);
    EXPECT_TRUE(outer.isEnabled());
    {
      FunctionTrace inner(logger, &logChannelServer, "Inner::run()", 2, true);
      inner.log(" detail");
      inner.setResult(87);
      TracedWork work(logger);
      Thread thread(&work);
      thread.startAndWait();
    }
    outer.setResult("done");
  }
  FunctionTrace inert(logger, &logChannelServer, "Inert()", 2, false);
  EXPECT_FALSE(inert.isEnabled());
  std::vector<std::string> texts;
  for (const std::string& line : linesOf(readFile(kLogFile))) texts.push_back(textOf(line));
  EXPECT_EQ(texts, (std::vector<std::string>{"+Outer::run()", " +Inner::run()", "  Inner::run() detail",
                                             "other thread", " -Inner::run() rc=87", "-Outer::run() rc=done"}));
}

TEST_F(LoggerTest, DisabledTraceWritesNothing) {
  BasicLogger* logger = freshLogger();  // "startLog" 0
  {
    FunctionTrace trace(logger, &logChannelServer, "Quiet()", 2, true);
    EXPECT_FALSE(trace.isEnabled());
    trace.log("x");
  }
  EXPECT_EQ(readFile(kLogFile), "");
}

TEST_F(LoggerTest, CachedSettingReadsAgainOnlyWhenOld) {
  CachedSetting setting("Logger", "startLog", 0, 0);
  EXPECT_EQ(setting.get(60000), 0u);
  setLoggerValue("startLog", 1);
  EXPECT_EQ(setting.get(60000), 0u);  // still fresh
  setting.refresh();
  EXPECT_EQ(setting.get(60000), 1u);
}

TEST(PlainLoggerTest, WritesOnlyWhileItsFileExists) {
  BasicLogger logger("C:\\plain\\trace.log");
  CreateDirectoryA("C:\\plain", nullptr);
  EXPECT_FALSE(logger.isEnabled(logChannelServer, 8));
  EXPECT_TRUE(logger.isEnabled(logChannelServer, 1));
  HANDLE file = CreateFileA("C:\\plain\\trace.log", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(logger.isEnabled(logChannelServer, 8));
}

void writeOwnLines(void* context) {
  auto* logger = static_cast<BasicLogger*>(context);
  for (int i = 0; i < 300; ++i) logger->log(logChannelServer, 1, "self line " + std::to_string(i) + " end");
}

TEST(PlainLoggerTest, TheLogMutexSerialisesTwoProcesses) {
  BasicLogger logger("shared.log");
  const std::string path = logger.getLogFilePath();
  EXPECT_EQ(path, "C:\\shared.log");
  const DWORD peer = common_testing::runWithPeer("LogTest", "log shared.log 300 peer", writeOwnLines, &logger);
  EXPECT_EQ(peer, 0u);
  const auto lines = linesOf(readFile(path));
  ASSERT_EQ(lines.size(), 600u);
  int self = 0;
  int fromPeer = 0;
  for (const std::string& line : lines) {
    ASSERT_GT(line.size(), 50u) << line;
    const std::string text = textOf(line);
    const bool mine = text.rfind("self line ", 0) == 0;
    ASSERT_TRUE(mine || text.rfind("peer line ", 0) == 0) << line;
    ASSERT_EQ(text.substr(text.size() - 4), " end") << line;
    ASSERT_TRUE(matchesPattern(line.substr(0, 50), "####/##/##-##:##:##.### Server" + std::string(20, ' '))) << line;
    (mine ? self : fromPeer)++;
  }
  EXPECT_EQ(self, 300);
  EXPECT_EQ(fromPeer, 300);
}

}  // namespace
