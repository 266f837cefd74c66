#include "driver/uninstall/Checks.h"

#include "driver/uninstall/testing/ModelInstallation.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace uninstall;
using namespace uninstall::testing;

TEST(UninstallChecks, NamesMatchInAnyCaseWithBlanksAroundThemAndAtAnyLength) {
  const std::string longName = std::string(300, 'n') + ".exe";
  const struct {
    std::string list;
    std::string name;
    const char* separators;
    bool found;
  } cases[] = {
      {"pnqtqctr.exe,pnqtscan.exe", "PNQTSCAN.EXE", ",", true},
      {" pnqtqctr.exe ,  pnqtscan.exe ", "pnqtqctr.exe", ",", true},
      {"pnqtqctr.exe,pnqtscan.exe", "pnqtscan", ",", false},
      {"pnqtqctr.exe", "qctr.exe", ",", false},
      {"QZSUPMON.EXE MSVCRT.DLL ", "msvcrt.dll", " ", true},
      {"a.exe," + longName, longName, ",", true},
      {"a.exe," + longName, longName.substr(0, 249), ",", false},
      {"a.exe,,b.exe", "", ",", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list.substr(0, 40) + " / " + c.name.substr(0, 20));
    EXPECT_EQ(IsNameInList(c.list, c.name, c.separators), c.found);
  }
}

TEST(UninstallChecks, TheUserIsAnAdministratorUnlessTheRootSaysOtherwise) {
  EXPECT_TRUE(IsUserAdmin());
  platform::setRootSetting("administrator", "no");
  EXPECT_FALSE(IsUserAdmin());
}

TEST(UninstallChecks, OnlyPrintersOfTheModelsExactDriverNameAreTheModels) {
  InstallModel(2);
  InstallOtherProduct();
  PRINTER_INFO_2A info{};
  std::string name = "Lower Case";
  std::string driver = "nuvela k470";
  std::string port = "LPT1:";
  info.pPrinterName = name.data();
  info.pDriverName = driver.data();
  info.pPortName = port.data();
  HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(printer, nullptr);
  ClosePrinter(printer);
  UninstallState state;
  FindModelPrinters(state);
  ASSERT_EQ(state.printers.size(), 2u);
  EXPECT_EQ(state.printers[0].name, "Nuvela K470");
  EXPECT_EQ(state.printers[1].name, "Nuvela K470 (Copy 2)");
  EXPECT_EQ(state.modelPrinterCount, 2u);
  EXPECT_EQ(state.allPrinterCount, 4u);
}

TEST(UninstallChecks, AJobWaitingOnAPrinterOfTheModelIsFoundAndOneOnAnotherPrinterIsNot) {
  InstallModel(1);
  InstallOtherProduct();
  EXPECT_FALSE(HasPendingJobs());
  QueueJob("Nuvela K300");
  EXPECT_FALSE(HasPendingJobs());
  QueueJob("Nuvela K470");
  EXPECT_TRUE(HasPendingJobs());
}

TEST(UninstallChecks, AProgramOfTheListIsFoundRunningByItsFileNameOnly) {
  ASSERT_TRUE(platform::registerProgram("pnqtqctr.exe", platform::programFolder() + "/kernel_test_peer"));
  EXPECT_FALSE(IsProgramRunning("pnqtscan.exe, PNQTQCTR.EXE"));
  // The program says when it runs (a process just created may not be
  // among the running ones yet), then waits to be told to quit.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "checks-ready");
  HANDLE quit = CreateEventA(nullptr, TRUE, FALSE, "checks-quit");
  std::string line =
      "\"C:\\Program Files\\Nuvela K470\\pnqtqctr.exe\" ready-then-wait-event checks-ready checks-quit 10000";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(IsProgramRunning("pnqtscan.exe, PNQTQCTR.EXE"));
  EXPECT_FALSE(IsProgramRunning("pnqtscan.exe,qctr.exe"));
  SetEvent(quit);
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
  EXPECT_FALSE(IsProgramRunning("pnqtqctr.exe"));
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(ready);
  CloseHandle(quit);
}

TEST(UninstallChecks, ThePrinterInfIsTheOneTheInstallationRecordedAndNoOtherThatClaimsTheModel) {
  InstallModel(1);
  // Another INF that claims the model but was not the installation's.
  WriteFile(windowsFolder() + "\\inf\\oem1.inf",
            "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Printer\r\n[Strings]\r\nPrinter=\"Nuvela K470\"\r\n");
  UninstallState state;
  state.infList = ReadInfList();
  EXPECT_EQ(state.infList, (std::vector<std::string>{"oem1.inf", "oem7.inf"}));
  EXPECT_EQ(FindPrinterINF(state), windowsFolder() + "\\inf\\oem7.inf");
  SetText(HKEY_LOCAL_MACHINE,
          "System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3\\Nuvela K470",
          "InfPath", "oem9.inf");
  EXPECT_EQ(FindPrinterINF(state), "");
}

}  // namespace
