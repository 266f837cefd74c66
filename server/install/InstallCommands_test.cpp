// The delete-monitor command through the narrow spooler interface: the
// monitor's name and environment reach the spooler; a monitor that is not
// there is nothing to remove, any other refusal is the command's failure.
#include "server/install/InstallCommands.h"

#include "export/Common/Localize.h"
#include "server/testing/ComTestSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SpoolerDouble final : public MonitorRemoval {
 public:
  DWORD deleteMonitor(const std::string& environment, const std::string& name) override {
    calls.push_back(environment + "|" + name);
    return answer;
  }
  std::vector<std::string> calls;
  DWORD answer = 0;
};

class DeleteMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server's own Localize: the model name comes from the Runtime key.
    ASSERT_TRUE(com_testing::writeLocalizationFile());
    ASSERT_EQ(runProgram("regedit /s /i C:\\WINDOWS\\system32\\PNQT.loc"), 0u);
    setMonitorRemoval(&spooler);
  }
  void TearDown() override { setMonitorRemoval(nullptr); }

  static DWORD runProgram(const std::string& line) { return com_testing::runProgram(line); }

  SpoolerDouble spooler;
};

TEST_F(DeleteMonitorTest, TheMonitorOfTheDefaultModelIsDeletedForTheNtEnvironment) {
  struct Case {
    DWORD spoolerAnswer;
    DWORD result;
  };
  const Case cases[] = {{0, 0}, {3000, 0}, {ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED}};
  for (const Case& c : cases) {
    spooler.answer = c.spoolerAnswer;
    EXPECT_EQ(UninstallPrintMonitor(), c.result) << c.spoolerAnswer;
  }
  ASSERT_EQ(spooler.calls.size(), 3u);
  EXPECT_EQ(spooler.calls[0], "W32X86|PNQT Model 1 Port");
}

}  // namespace
