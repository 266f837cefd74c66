// The delete-monitor command through the narrow spooler interface: the
// monitor's name and environment reach the spooler; a monitor that is not
// there is nothing to remove, any other refusal is the command's failure
// (on the 9x line the monitor's key is then removed directly). And the
// peer-to-peer loader's entry in win.ini's list of programs run at logon.
#include "server/install/InstallCommands.h"

#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "platform/registry/registry.h"
#include "server/install/PeerToPeerLoaderEntry.h"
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

constexpr const char* kMonitorKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\PNQT Model 1 Port";

bool monitorKeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMonitorKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

TEST_F(DeleteMonitorTest, OnThe9xLineTheSpoolersOwnEnvironmentIsAskedAndARefusalRemovesTheKeyDirectly) {
  platform::setRootSetting("os", "98");
  OsVersion::reload();
  struct Case {
    DWORD spoolerAnswer;
    bool keyLeft;
  };
  const Case cases[] = {{0, true}, {ERROR_UNKNOWN_PRINT_MONITOR, true}, {ERROR_ACCESS_DENIED, false}};
  for (const Case& c : cases) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kMonitorKey) + "\\Ports\\USB001").c_str(), 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    spooler.answer = c.spoolerAnswer;
    EXPECT_EQ(UninstallPrintMonitor(), 0u) << c.spoolerAnswer;
    // The double removes nothing itself: only a refusal has the command
    // take the key away.
    EXPECT_EQ(monitorKeyExists(), c.keyLeft) << c.spoolerAnswer;
  }
  ASSERT_EQ(spooler.calls.size(), 3u);
  EXPECT_EQ(spooler.calls[0], "|PNQT Model 1 Port");
  OsVersion::reload();
}

TEST(PeerToPeerLoaderEntry, TheLoaderIsAddedOnceAndRemovedWithOneSeparator) {
  struct Case {
    const char* before;
    const char* added;
    const char* removed;  // from `added`
  };
  const Case cases[] = {
      {"", "PNQTppls.exe", ""},
      {"other.exe", "other.exe,PNQTppls.exe", "other.exe"},
      {"PNQTppls.exe", "PNQTppls.exe", ""},
      {"pnqtPPLS.EXE,other.exe", "pnqtPPLS.EXE,other.exe", "other.exe"},
      {"first.exe,PNQTppls.exe,third.exe", "first.exe,PNQTppls.exe,third.exe", "first.exe,third.exe"},
      // Another program whose name only contains the loader's.
      {"xPNQTppls.exe", "xPNQTppls.exe,PNQTppls.exe", "xPNQTppls.exe"},
  };
  for (const Case& c : cases) {
    const std::string added = addRunEntry(c.before, "PNQTppls.exe");
    EXPECT_EQ(added, c.added) << c.before;
    EXPECT_EQ(removeRunEntry(added, "PNQTppls.exe"), c.removed) << c.before;
  }
  EXPECT_EQ(removeRunEntry("first.exe,third.exe", "PNQTppls.exe"), "first.exe,third.exe");
}

}  // namespace
