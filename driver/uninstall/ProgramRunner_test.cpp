/*
 * Checks which INF commands are accepted and how long the runner waits for a program. The
 * acceptance cases call ParseExecuteCommand alone; the others start a peer program that is told by
 * its arguments to exit, to signal a named event or to wait for one, so events show whether it ran
 * and the tick count shows how long it was waited for. The tests that read commands set the
 * programs folder in the registry first, as both the acceptance rule and the INF's %32768% depend
 * on it.
 */
#include "driver/uninstall/ProgramRunner.h"

#include "driver/uninstall/testing/ModelInstallation.h"
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace uninstall;
using namespace uninstall::testing;

// Milliseconds allowed to a program that should end at once.
constexpr DWORD kBound = 10000;

// The driver's files as the spooler recorded them.
const std::vector<FileListEntry> kRecorded = {{"PNQTUI.DLL", false}, {"PNQTCOMS.EXE", false}, {"pnqtsetup.exe", false},
                                              {"x.exec.exe", false}, {"pnqtevil.exe", false}, {"QZSMUNIN.EXE", true}};

// pnqtclean.exe is in no record and passes by its place below the model's folder. pnqtevil.exe is
// recorded and still refused in Temp, so a driver file needs both the right name and the right
// folder.
TEST(UninstallPrograms, InfCommandsRunOnlyProgramsTheInstallationPutDownByFullPath) {
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "C:\\Program Files");
  const std::string system = systemFolder();
  const std::string windows = windowsFolder();
  // The record says PNQTCOMS.EXE and the command pnqtcoms.exe, so that row also shows that case is
  // ignored. PNQTUI.DLL is recorded as well, but a text without ".exe" names no program.
  const struct {
    std::string command;
    bool accepted;
    std::string program;
    std::vector<std::string> arguments;
  } cases[] = {
      {"C:\\Program Files\\Nuvela K470\\pnqtclean.exe -u \"a b\"",
       true,
       "C:\\Program Files\\Nuvela K470\\pnqtclean.exe",
       {"-u", "a b"}},
      {system + "\\pnqtcoms.exe", true, system + "\\pnqtcoms.exe", {}},
      {" " + driverFolder() + "pnqtsetup.exe /s x.reg", true, driverFolder() + "pnqtsetup.exe", {"/s", "x.reg"}},
      {system + "\\QZSMUNIN.EXE -u", true, system + "\\QZSMUNIN.EXE", {"-u"}},
      {system + "\\x.exec.exe", true, system + "\\x.exec.exe", {}},
      // Not the installation's: the system's own programs, one of its files
      // elsewhere (a folder anyone may write to), or in a folder below.
      {windows + "\\regedit.exe /s x.reg", false, "", {}},
      {system + "\\rundll32.exe x.dll,Entry", false, "", {}},
      {windows + "\\Temp\\pnqtevil.exe", false, "", {}},
      {windows + "\\pnqtcoms.exe", false, "", {}},
      {system + "\\sub\\pnqtcoms.exe", false, "", {}},
      {system + "\\PNQTUI.DLL", false, "", {}},
      {"pnqtclean.exe -u", false, "", {}},
      {"C:\\Temp\\evil.exe", false, "", {}},
      {"C:\\Program Files\\Other\\tool.exe", false, "", {}},
      {"C:\\Program Files\\Nuvela K470\\..\\Other\\tool.exe", false, "", {}},
      {system + "\\..\\Temp\\pnqtevil.exe", false, "", {}},
      {system + "\\script.bat", false, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ProgramCall call;
    ASSERT_EQ(ParseExecuteCommand(c.command, kRecorded, call), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(call.program, c.program);
    EXPECT_EQ(call.arguments, c.arguments);
  }
  // Without the driver's record only the model's folder is left.
  ProgramCall call;
  EXPECT_FALSE(ParseExecuteCommand(system + "\\pnqtcoms.exe", {}, call));
  EXPECT_TRUE(ParseExecuteCommand("C:\\Program Files\\Nuvela K470\\pnqtclean.exe", {}, call));
}

TEST(UninstallPrograms, AWaitEndsAtItsLimitAndLeavesTheProgramRunning) {
  // Manual reset, because two peers started below wait on this event and a single SetEvent has to
  // release both.
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "runner-go");
  // The peer's own limit of 10000 ms lies far above the 300 ms given to the runner, so the
  // runner's wait is the one that ends first.
  ProgramCall call{"C:\\WINDOWS\\system32\\kernel_test_peer.exe", {"wait-event", "runner-go", "10000"}};
  const DWORD start = GetTickCount();
  EXPECT_FALSE(RunAndWait(call, true, 300));
  const DWORD waited = GetTickCount() - start;
  // At least the limit, yet well under the peer's 10000 ms: the runner came back on its time-out
  // and not on the program's end.
  EXPECT_GE(waited, 300u);
  EXPECT_LT(waited, 5000u);
  // Without the wait flag the start is all.
  EXPECT_TRUE(RunAndWait(call, false, 0));
  SetEvent(go);
  ProgramCall quick{"C:\\WINDOWS\\system32\\kernel_test_peer.exe", {"exit", "0"}};
  EXPECT_TRUE(RunAndWait(quick, true, kBound));
  ProgramCall missing{"C:\\WINDOWS\\system32\\no_such_program.exe", {}};
  // A program that cannot be started gives false too, without a wait.
  EXPECT_FALSE(RunAndWait(missing, true, kBound));
  CloseHandle(go);
}

TEST(UninstallPrograms, PreExecuteLinesRunInOrderAndRefusedOnesAreSkipped) {
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "C:\\Program Files");
  const std::string peer = platform::programFolder() + "/kernel_test_peer";
  // Both names lead to the same working peer. The refused one would signal its event if it were
  // started, so the event staying unset proves that it never ran.
  ASSERT_TRUE(platform::registerProgram("pnqtclean.exe", peer));
  ASSERT_TRUE(platform::registerProgram("pnqtevil.exe", peer));
  HANDLE cleaned = CreateEventA(nullptr, TRUE, FALSE, "ran-clean");
  HANDLE evil = CreateEventA(nullptr, TRUE, FALSE, "ran-evil");
  // The first line gives 0x2710, which is 10000 in hexadecimal, and a program in Temp, which is
  // refused. The second becomes a path below the programs folder and runs. The third has no comma,
  // hence no command, and is skipped.
  WriteFile(windowsFolder() + "\\inf\\oem7.inf",
            "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Printer\r\n"
            "[Uninstall]\r\n"
            "PreExecute=0x2710," +
                windowsFolder() +
                "\\Temp\\pnqtevil.exe signal ran-evil\r\n"
                "PreExecute=10000,%32768%\\Nuvela K470\\pnqtclean.exe signal ran-clean\r\n"
                "PreExecute=500\r\n");
  HINF inf = SetupOpenInfFileA("oem7.inf", "Printer", INF_STYLE_WIN4, nullptr);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  // Comes before the lines are read; otherwise %32768% would not stand for the programs folder.
  SetProgramFilesDirId(inf);
  RunExecuteLines(inf, "Uninstall", "PreExecute", kRecorded);
  // The section has no such key, so this call logs that and returns without running anything.
  RunExecuteLines(inf, "Uninstall", "PostExecute", kRecorded);
  SetupCloseInfFile(inf);
  // The accepted line was waited for: its event is set already.
  EXPECT_EQ(WaitForSingleObject(cleaned, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(evil, 0), WAIT_TIMEOUT);
  CloseHandle(cleaned);
  CloseHandle(evil);
}

// 500 / 1000 * 1000 is 0 in whole numbers, and RunAndWait takes 0 as its longest wait. Had 500 ms
// been kept as the limit, the run would have returned well before the peer's 1000 ms were over.
TEST(UninstallPrograms, APreExecuteTimeOutUnderOneSecondWaitsForTheProgramsEnd) {
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "C:\\Program Files");
  ASSERT_TRUE(platform::registerProgram("pnqtclean.exe", platform::programFolder() + "/kernel_test_peer"));
  // Never set: the program ends by itself after its 1000 ms.
  HANDLE never = CreateEventA(nullptr, TRUE, FALSE, "runner-never");
  WriteFile(windowsFolder() + "\\inf\\oem8.inf",
            "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Printer\r\n"
            "[Uninstall]\r\n"
            "PreExecute=500,%32768%\\Nuvela K470\\pnqtclean.exe wait-event runner-never 1000\r\n");
  HINF inf = SetupOpenInfFileA("oem8.inf", "Printer", INF_STYLE_WIN4, nullptr);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  SetProgramFilesDirId(inf);
  // The clock starts once the INF is open, so the set-up is not counted as waiting.
  const DWORD start = GetTickCount();
  RunExecuteLines(inf, "Uninstall", "PreExecute", kRecorded);
  const DWORD waited = GetTickCount() - start;
  SetupCloseInfFile(inf);
  // 500 ms is no whole second: no limit, so the run went on only once the
  // program had ended.
  EXPECT_GE(waited, 1000u);
  CloseHandle(never);
}

}  // namespace
