#include "ui/prefs/core/SideMenuCommands.h"

#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

class SideMenuCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        platform::registerProgram("pnqtpswx.exe", platform::testing::programFolder() + "/prefs_argument_recorder"));
    ran_ = CreateSemaphoreA(nullptr, 0, 100, "PrefsArgumentRecorder");
    ASSERT_NE(ran_, nullptr);
  }
  void TearDown() override { CloseHandle(ran_); }

  // The arguments of the recorder's first run, once it has run.
  std::vector<std::string> RecordedArguments() {
    EXPECT_EQ(WaitForSingleObject(ran_, 30000), WAIT_OBJECT_0);
    std::ifstream in(platform::rootPath() + "/arguments.log");
    std::vector<std::string> arguments;
    for (std::string line; std::getline(in, line) && !line.empty();) arguments.push_back(line);
    return arguments;
  }

  static void LogToFile() {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const DWORD on = 1;
    RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), 4);
    RegCloseKey(key);
  }

  HANDLE ran_ = nullptr;
};

TEST(SideMenuPagesTest, EachDeviceItemOpensItsStatusPageAndTheOrderPageFollowsTheEdition) {
  struct Case {
    UINT command;
    bool orderButtons;
    DWORD page;
  };
  const Case cases[] = {{kSideInkLevels, false, 102}, {kSideOrderSupplies, true, 700}, {kSideOrderSupplies, false, 203},
                        {kSideToolbox, false, 100},   {kSideVersion, true, 0},         {kSideClose, false, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(StatusProgramPage(c.command, c.orderButtons), c.page) << c.command << " " << c.orderButtons;
}

TEST_F(SideMenuCommandsTest, ThePrinterNameReachesTheStatusProgramAsOneArgumentWhateverItHolds) {
  const std::string names[] = {"Office Printer", "Lab \"B\" /T=999 /L=x", "C:\\share\\", "plain"};
  for (const std::string& name : names) {
    std::remove((platform::rootPath() + "/arguments.log").c_str());
    ASSERT_TRUE(LaunchProgram(StatusProgramPath("C:\\Program Files\\pnqt"), StatusProgramArguments(name, 203)));
    EXPECT_EQ(RecordedArguments(), (std::vector<std::string>{"/F=" + name, "/T=203", "/L=a"})) << name;
  }
}

TEST_F(SideMenuCommandsTest, TheStartIsLoggedAndAProgramThatCannotStartIsOnlyLogged) {
  LogToFile();
  ASSERT_TRUE(LaunchProgram(StatusProgramPath("C:\\drv\\"), StatusProgramArguments("P1", 100)));
  RecordedArguments();
  EXPECT_FALSE(LaunchProgram("C:\\drv\\pnqtmissing.exe", {"/T=1"}));
  const std::string log = platform::testing::readText("C:\\pnqtgui.log");
  EXPECT_NE(log.find("Launch Program()"), std::string::npos) << log;
  EXPECT_NE(log.find("C:\\drv\\pnqtpswx.exe /F=P1 /T=100 /L=a"), std::string::npos) << log;
  EXPECT_NE(log.find("C:\\drv\\pnqtmissing.exe /T=1"), std::string::npos) << log;
  EXPECT_NE(log.find("CreateProcess() Return Code"), std::string::npos) << log;
}

TEST(SideMenuAcceleratorsTest, EveryMarkedTextTakesTheNextPositionAndTheTableGrowsPastEight) {
  SideMenuAccelerators table;
  const char* texts[] = {"&Ink levels", "&Order supplies", "&Toolbox", "&Advanced colour", "Hidden",
                         "&Settings",   "&Job status",     "&Version", "Auto &media",      "&Close"};
  for (const char* text : texts) table.Add(text);
  EXPECT_EQ(table.size(), 9u);
  EXPECT_EQ(table.PositionOf('i'), 0);
  EXPECT_EQ(table.PositionOf('S'), 4);  // the unmarked text took no position
  EXPECT_EQ(table.PositionOf('m'), 7);
  EXPECT_EQ(table.PositionOf('c'), 8);
  EXPECT_EQ(table.PositionOf('z'), -1);
  // Only the key's low byte is its character.
  EXPECT_EQ(table.PositionOf(0x100 | 'v'), 6);
}

TEST(SideMenuAcceleratorsTest, AnAmpersandAtTheEndMarksNothing) {
  SideMenuAccelerators table;
  table.Add("Trailing&");
  table.Add("");
  EXPECT_EQ(table.size(), 0u);
}

}  // namespace
