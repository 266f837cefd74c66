#include "ui/prefs/core/PrefsHelp.h"

#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::text;

std::vector<ui::testing::Option> usageOptions() {
  return {number("IDO_DATA_REC_SUPPORTED", 1), text("IDO_FARROWGATE_DLL", "pnqtfgpt.dll"),
          text("IDO_DATA_RECORDER_DLL", "pnqtfgrc.dll"), text("IDO_DATARETRIEVER_FILENAME", "pnqtfgrt.dll")};
}

std::string helpLog() {
  std::ifstream in(platform::rootPath() + "/user/help.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(PrefsHelpTest, TheHelpProgramsCommandLineNamesTopicWindowAndFileAndStaysWithinItsBuffer) {
  EXPECT_EQ(HelpCommandLine("C:\\WIN", "D:\\drv\\x.hlp", 30), "C:\\WIN\\winhlp32.exe -n30 -wmain2 D:\\drv\\x.hlp");
  EXPECT_EQ(HelpCommandLine("C:\\WINDOWS", "C:\\drv\\pnqtdrv.hlp", 8),
            "C:\\WINDOWS\\winhlp32.exe -n8 -wmain2 C:\\drv\\pnqtdrv.hlp");
  // A path with blanks stays one argument: no part of it can become a
  // switch or another file.
  EXPECT_EQ(HelpCommandLine("C:\\WIN", "C:\\Program Files\\x -n1.hlp", 3),
            "C:\\WIN\\winhlp32.exe -n3 -wmain2 \"C:\\Program Files\\x -n1.hlp\"");
  // A line that would not fit the help program's 260 characters is not made.
  const std::string longPath = "C:\\" + std::string(230, 'd') + "\\x.hlp";
  EXPECT_EQ(HelpCommandLine("C:\\WINDOWS", longPath.c_str(), 30), "");
}

TEST(PrefsHelpTest, WithoutTheHelpProgramWinHelpShowsTheTopicAndTheEventIsRecordedTwice) {
  OptionLibrary options("pnqtjswr.dll", usageOptions());
  char file[] = "C:\\drv\\pnqtdrv.hlp";
  char window[] = ">main2";
  char serial[] = "SN7";
  PPLaunchHelp(nullptr, file, 1, 30, window, serial);
  const std::string help = helpLog();
  EXPECT_NE(help.find("C:\\drv\\pnqtdrv.hlp\t1\t30"), std::string::npos) << help;
  const std::string usage = platform::testing::readText("C:\\usage.log");
  EXPECT_EQ(countOf(usage, "number 24597 "), 2) << usage;
  EXPECT_EQ(countOf(usage, "serial SN7"), 2) << usage;
}

TEST(PrefsHelpTest, WinHelpRefusesAPathItsBufferCannotHoldAndStillRecordsTheRequest) {
  OptionLibrary options("pnqtjswr.dll", usageOptions());
  char serial[] = "SN8";
  PPWinHelp(nullptr, "C:\\" + std::string(300, 'd') + ".hlp", 8, 5011, serial);
  PPWinHelp(nullptr, "C:\\drv\\pnqtdrv.hlp", 8, 5012, serial);
  const std::string help = helpLog();
  EXPECT_EQ(help.find("ddd"), std::string::npos) << help;
  EXPECT_NE(help.find("C:\\drv\\pnqtdrv.hlp\t8\t5012"), std::string::npos) << help;
  EXPECT_EQ(countOf(platform::testing::readText("C:\\usage.log"), "number 24597 "), 2);
}

}  // namespace
