/*
 * Checks the log through its two outputs, the file and the recorded debugger text, after setting
 * the registry switch. The switch is read once per run, so a test that changes it calls RestartLog
 * before logging.
 */
#include "driver/uninstall/UnstLog.h"

#include "driver/uninstall/testing/ModelInstallation.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

using namespace uninstall;
using uninstall::testing::SetNumber;
using uninstall::testing::SetText;

constexpr const char* kHeader =
    "+------------------------------+\n|  Corvexa Uninstall Log File  |\n+------------------------------+\n";

// A file that does not exist reads as an empty string, so "" also stands for no debugger output at
// all.
std::string debugOutput() {
  std::ifstream in(platform::rootPath() + "/debug-output.log");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string logFile() {
  return GetFileAttributesA("c:\\uninst.log") == INVALID_FILE_ATTRIBUTES
             ? "<none>"
             : platform::testing::readText("c:\\uninst.log");
}

TEST(UninstallLog, TheSwitchChoosesTheFileTheDebuggerOrNothingByItsFirstCharacter) {
  const struct {
    const char* value;  // null: a DWORD value
    const char* file;
    const char* debug;
  } cases[] = {
      {"2x", "file", ""},  {"2", "file", ""},  {"1", "<none>", "one\n"}, {"0", "<none>", ""},
      {"3", "<none>", ""}, {"", "<none>", ""}, {nullptr, "<none>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(DWORD)");
    // Both outputs are removed for each case, or the lines of the case before would be counted
    // again.
    DeleteFileA("c:\\uninst.log");
    std::remove((platform::rootPath() + "/debug-output.log").c_str());
    if (c.value) SetText(HKEY_LOCAL_MACHINE, "Software\\Nuvela", "UninstallLog", c.value);
    else SetNumber(HKEY_LOCAL_MACHINE, "Software\\Nuvela", "UninstallLog", 2);
    RestartLog();
    UnstLog("%s\n", "one");
    const std::string file = logFile();
    if (std::string(c.file) == "file") {
      ASSERT_EQ(file.rfind(kHeader, 0), 0u) << file;
      EXPECT_TRUE(
          std::regex_match(file.substr(std::string(kHeader).size()), std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2} - one\n")))
          << file;
    } else {
      EXPECT_EQ(file, c.file);
    }
    EXPECT_EQ(debugOutput(), c.debug);
  }
}

TEST(UninstallLog, NoSwitchKeyMeansNoLog) {
  UnstLog("nothing %d\n", 1);
  EXPECT_EQ(logFile(), "<none>");
  EXPECT_EQ(debugOutput(), "");
}

TEST(UninstallLog, LinesCarryAUtcStampAndANewRunStartsAFreshFile) {
  SetText(HKEY_LOCAL_MACHINE, "Software\\Nuvela", "UninstallLog", "2");
  RestartLog();
  UnstLog("first run\n");
  RestartLog();
  SYSTEMTIME before{};
  GetSystemTime(&before);
  // The stamp belongs to the call, not to the line: this text has no line end, so the second stamp
  // lands in mid-line, while "and more" after an inner line end gets none.
  UnstLog("part one, ");
  UnstLog("part two\nand more\n");
  const std::string file = logFile();
  ASSERT_EQ(file.rfind(kHeader, 0), 0u) << file;
  // The second decision recreated the file, which dropped the first run's line.
  EXPECT_EQ(file.find("first run"), std::string::npos);
  const std::string lines = file.substr(std::string(kHeader).size());
  std::smatch match;
  ASSERT_TRUE(std::regex_match(lines, match,
                               std::regex("([0-9]{2}):([0-9]{2}):[0-9]{2} - part one, [0-9]{2}:[0-9]{2}:[0-9]{2} - "
                                          "part two\nand more\n")))
      << lines;
  // Coordinated universal time, not the local time.
  const int hour = std::stoi(match[1].str());
  // The hour may turn between reading the clock and logging; the remainder takes 23 to 0.
  EXPECT_TRUE(hour == before.wHour || hour == (before.wHour + 1) % 24) << hour;
}

TEST(UninstallLog, ShowErrorLogsTheSystemsTextEndingInItsOwnLineEnd) {
  SetText(HKEY_LOCAL_MACHINE, "Software\\Nuvela", "UninstallLog", "1");
  RestartLog();
  ShowError(ERROR_ACCESS_DENIED);
  // 0xDEAD is 57005 in decimal, and having no system text it is logged as that number.
  ShowError(0xDEADu);
  EXPECT_EQ(debugOutput(),
            "[UNSTFUNC] ShowError: <Access is denied.\r\n>\n[UNSTFUNC] ShowError: <Unknown error 57005>\n");
}

}  // namespace
