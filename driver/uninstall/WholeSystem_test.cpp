// The whole system installed into a fresh root as the demo's installation
// does (the communication server's "-install" and "-addMonitor"), the
// model's driver, printer, files and devices beside it, and another
// product of the maker planted first; then the uninstaller run as a person
// runs it, and the machine restarted. The root must be the fresh one again:
// nothing of the product left, nothing of the other product touched.
#include "driver/uninstall/resource.h"
#include "driver/uninstall/testing/ModelInstallation.h"
#include "driver/uninstall/testing/UninstallerProcess.h"
#include "platform/files/files.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "server/testing/ComTestSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace uninstall::testing;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// The lines of `after` that `before` lacks ("+ ") and those it lost ("- ").
std::vector<std::string> differences(const std::string& before, const std::string& after) {
  auto lines = [](const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      // The spooler service's own key appears once the spooler has run.
      if (line.rfind("HKLM\\SYSTEM\\CurrentControlSet\\Services\\Spooler", 0) != 0) all.push_back(line);
    return all;
  };
  const std::vector<std::string> a = lines(before);
  const std::vector<std::string> b = lines(after);
  std::vector<std::string> changes;
  for (const std::string& line : b)
    if (std::find(a.begin(), a.end(), line) == a.end()) changes.push_back("+ " + line);
  for (const std::string& line : a)
    if (std::find(b.begin(), b.end(), line) == b.end()) changes.push_back("- " + line);
  return changes;
}

TEST(UninstallWholeSystem, TheUninstallLeavesAFreshRootAndTheOtherProductAsTheyWere) {
  ASSERT_TRUE(com_testing::makeMachineKeys());
  ASSERT_TRUE(com_testing::writeLocalizationFile());
  // Keys and folders every system has.
  HKEY processors = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                            "SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Print Processors",
                            0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &processors, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(processors);
  for (const std::string& folder :
       {windowsFolder() + "\\inf", windowsFolder() + "\\inf\\other", systemFolder() + "\\spool",
        systemFolder() + "\\spool\\prtprocs", systemFolder() + "\\spool\\prtprocs\\w32x86"})
    CreateDirectoryA(folder.c_str(), nullptr);
  InstallOtherProduct();
  const std::string registryBefore = com_testing::registryListing();
  const std::string filesBefore = com_testing::fileListing();

  // The installation; "DeleteStoreOnUninstall" is left unset, so the
  // communication system removes its store when it is uninstalled.
  ASSERT_EQ(com_testing::runProgram("PNQTcoms -install"), 0u);
  ASSERT_TRUE(com_testing::useUsbTransport());
  ASSERT_EQ(com_testing::runProgram("PNQTcoms -addMonitor"), 0u);
  InstallModel(1);
  // The INF's program holds the run in its step while the test watches.
  HANDLE go = InstallHeldInfProgram("whole-go");

  // The person: starts it, says yes, watches the progress, restarts.
  UiDriver ui(kBound);
  {
    UninstallerProcess program("-D");
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(ui.messageBoxText(box).find("Do you want to remove the Nuvela K470 software"), std::string::npos);
    ASSERT_TRUE(ui.answerMessageBox(box, IDYES));
    HWND progress = ui.waitFor(Query::ofText("Nuvela Uninstall"));
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.text(ui.child(progress, IDC_STATUS)) == "Preparing..."; }));
    SetEvent(go);
    ASSERT_TRUE(ui.waitUntilGone(progress));
    HWND restart = RestartDialog(ui);
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(ui.click(ui.child(restart, IDC_RESTART_NOW)));
    EXPECT_EQ(program.exitCode(), 0u);
  }
  CloseHandle(go);
  // The companion removes its start entry in its own time.
  ASSERT_TRUE(ui.waitUntil([] {
    return ValueText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "pnqtlsnt") == "<none>";
  }));
  EXPECT_TRUE(platform::spooler::stopSpooler(60000));
  // The restart the uninstaller asked for.
  platform::replayRestartFileOperations();

  // One trace stays, by design: the uninstaller's marker for the next logon
  // (on the system that logon runs and removes it). The other product's
  // keys under the maker's key are as they were.
  EXPECT_EQ(differences(registryBefore, com_testing::registryListing()),
            (std::vector<std::string>{
                "+ HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce [NuvelaUninstallRan] 1 00"}));
  EXPECT_EQ(differences(filesBefore, com_testing::fileListing()), std::vector<std::string>{});
}

}  // namespace
