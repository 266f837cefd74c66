#include "driver/uninstall/FileRemoval.h"

#include "driver/uninstall/Checks.h"
#include "driver/uninstall/testing/ModelInstallation.h"
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace uninstall;
using namespace uninstall::testing;

const std::string kDriverKey =
    "System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3\\Nuvela K470";

void setDependents(const std::string& key, const std::string& names) {
  HKEY handle = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS, &handle), ERROR_SUCCESS);
  RegSetValueExA(handle, "Dependent Files", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(names.data()),
                 static_cast<DWORD>(names.size()));
  RegCloseKey(handle);
}

UninstallState fileListOfTheModel() {
  UninstallState state;
  EXPECT_TRUE(InitFileListReg(state));
  state.infList = ReadInfList();
  return state;
}

std::vector<std::string> describe(const UninstallState& state) {
  std::vector<std::string> names;
  for (const FileListEntry& entry : state.fileList) names.push_back(entry.name + (entry.shared ? " (shared)" : ""));
  return names;
}

TEST(UninstallFiles, TheListHoldsTheDriversFilesWithThoseOfOthersMarkedSharedAndRefusesPaths) {
  InstallModel(1);
  InstallOtherProduct();
  static const char kNames[] = "PNQTUI.DLL\0..\\..\\boot.ini\0C:\\other.dll\0sub\\x.dll\0PNQTLANG.DLL\0MSVCRT.DLL\0";
  setDependents(kDriverKey, std::string(kNames, sizeof kNames));
  const UninstallState state = fileListOfTheModel();
  EXPECT_TRUE(state.hasFileList);
  EXPECT_EQ(describe(state),
            (std::vector<std::string>{"PNQTUI.DLL", "PNQTLANG.DLL (shared)", "MSVCRT.DLL (shared)", "PNQTRES.DLL",
                                      "pnqtuser.chm", "PNQTDRV.DLL", "pnqtw2k.inf", "pnqtuser.chm"}));
}

TEST(UninstallFiles, NoDriverRecordMeansNoListAndAPrinterOnlyRunBuildsNone) {
  UninstallState state;
  EXPECT_TRUE(InitFileListReg(state));
  EXPECT_FALSE(state.hasFileList);
  InstallModel(1);
  state.fullUninstall = false;
  EXPECT_TRUE(InitFileListReg(state));
  EXPECT_FALSE(state.hasFileList);
}

TEST(UninstallFiles, TheSoundArchiveBringsItsSoundsWhichStayWhenAnotherDriverSharesIt) {
  InstallModel(1);
  static const char kNames[] = "PNQTUI.DLL\0wavs.zip\0";
  setDependents(kDriverKey, std::string(kNames, sizeof kNames));
  UninstallState state = fileListOfTheModel();
  ASSERT_EQ(state.fileList.size(), 2u + 3u + 18u + 2u);
  EXPECT_EQ(state.fileList[5].name, "QZV_BLLO.WAV");
  EXPECT_EQ(state.fileList[22].name, "QZV_CRM1.WAV");
  for (const FileListEntry& entry : state.fileList) EXPECT_FALSE(entry.shared) << entry.name;

  InstallOtherProduct();
  static const char kOther[] = "WAVS.ZIP\0";
  setDependents(kDriverKey.substr(0, kDriverKey.rfind('\\') + 1) + kOtherDriver, std::string(kOther, sizeof kOther));
  state = fileListOfTheModel();
  for (const FileListEntry& entry : state.fileList)
    EXPECT_EQ(entry.shared, entry.name.find(".WAV") != std::string::npos || entry.name == "wavs.zip") << entry.name;
}

TEST(UninstallFiles, DriverFilesGoAndSharedOnesStayWithTheirCountsDecrementedOnce) {
  InstallModel(1);
  InstallOtherProduct();
  const std::string shared = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
  SetNumber(HKEY_LOCAL_MACHINE, shared, driverFolder() + "PNQTNODOT", 3);
  SetNumber(HKEY_LOCAL_MACHINE, shared, driverFolder() + "PNQTDRV.DLL", 1);
  const UninstallState state = fileListOfTheModel();
  DeleteDriverFiles(state);
  for (const char* gone :
       {"PNQTDRV.DLL", "PNQTUI.DLL", "PNQTRES.DLL", "PNQTNODOT", "pnqtw2k.inf", "pnqtw2k.in_", "pnqtuser.chm"})
    EXPECT_FALSE(Exists(driverFolder() + gone)) << gone;
  for (const char* kept : {"PNQTLANG.DLL", "MSVCRT.DLL", "NK300DRV.DLL"})
    EXPECT_TRUE(Exists(driverFolder() + kept)) << kept;
  EXPECT_FALSE(Exists(systemFolder() + "\\pnqtINST.DLL"));
  // A name without a dot is one name: its count goes down once, not twice.
  EXPECT_EQ(ValueNumber(HKEY_LOCAL_MACHINE, shared, driverFolder() + "PNQTNODOT"), 2u);
  EXPECT_EQ(ValueNumber(HKEY_LOCAL_MACHINE, shared, driverFolder() + "PNQTDRV.DLL"), 0xFFFFFFFFu);
  EXPECT_EQ(ValueNumber(HKEY_LOCAL_MACHINE, shared, driverFolder() + "MSVCRT.DLL"), 2u);
  EXPECT_EQ(ValueNumber(HKEY_LOCAL_MACHINE, shared, driverFolder() + "PNQTLANG.DLL"), 1u);
  EXPECT_EQ(ValueNumber(HKEY_LOCAL_MACHINE, shared, driverFolder() + "NK300DRV.DLL"), 1u);
  // The model's folder of the programs folder goes whole.
  EXPECT_FALSE(Exists(modelProgramFolder()));
  EXPECT_TRUE(platform::pendingFileMoves().empty());
}

TEST(UninstallFiles, AFileInUseIsDeletedAtTheNextRestart) {
  InstallModel(1);
  const UninstallState state = fileListOfTheModel();
  const std::string locked = driverFolder() + "PNQTUI.DLL";
  HANDLE inUse = CreateFileA(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(inUse, INVALID_HANDLE_VALUE);
  DeleteDriverFiles(state);
  EXPECT_TRUE(Exists(locked));
  const auto moves = platform::pendingFileMoves();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].source, locked);
  EXPECT_EQ(moves[0].destination, "");
  CloseHandle(inUse);
  EXPECT_EQ(platform::replayRestartFileOperations(), 1);
  EXPECT_FALSE(Exists(locked));
}

// On the Windows 9x line, which cannot delete at restart by MoveFileEx, a
// locked file is named under [Rename] of WinInit.Ini: after the section's
// header line of any case, or in a new section at the end; the restart
// then deletes it.
TEST(UninstallFiles, OnWindows9xAFileInUseIsNamedInWinInitsRenameSection) {
  platform::setRootSetting("os", "98");
  const std::string winInit = windowsFolder() + "\\WinInit.Ini";
  const std::string locked = "C:\\Locked\\PNQTUI.DLL";
  const std::string line = "\r\nNUL=" + locked + "\r\n";
  const struct {
    const char* name;
    const char* before;  // nullptr: no file
    std::string after;
  } cases[] = {
      {"no file", nullptr, "\r\n[Rename]\r\n" + line},
      {"no section", "[Settings]\r\nkeep=1\r\n", "[Settings]\r\nkeep=1\r\n\r\n[Rename]\r\n" + line},
      {"a section of any case", "[rename]\r\nC:\\A.DLL=C:\\B.DLL\r\n[Other]\r\n",
       "[rename]\r\n" + line + "C:\\A.DLL=C:\\B.DLL\r\n[Other]\r\n"},
      {"a header without its line end", "[Settings]\r\n[RENAME]", "[Settings]\r\n[RENAME]" + line},
  };
  ASSERT_TRUE(CreateDirectoryA("C:\\Locked", nullptr));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileA(winInit.c_str());
    if (c.before) WriteFile(winInit, c.before);
    WriteFile(locked);
    EXPECT_TRUE(DeleteOnRestart(locked));
    EXPECT_TRUE(platform::pendingFileMoves().empty());
    EXPECT_EQ(platform::testing::readText(winInit), c.after);
  }
  EXPECT_GE(platform::replayRestartFileOperations(), 1);
  EXPECT_FALSE(Exists(locked));
}

TEST(UninstallFiles, OnlyTheModelsOwnOemInfGoesWithItsPrecompiledTwin) {
  InstallModel(1);
  InstallOtherProduct();
  const UninstallState state = fileListOfTheModel();
  DeleteModelInfFiles(state);
  EXPECT_FALSE(Exists(windowsFolder() + "\\inf\\oem7.inf"));
  EXPECT_FALSE(Exists(windowsFolder() + "\\inf\\OEM7.PNF"));
  // "Nuvela K4700" contains the model's name but is another model.
  EXPECT_TRUE(Exists(windowsFolder() + "\\inf\\oem8.inf"));
}

TEST(UninstallFiles, AFolderKeepsItsDotFilesAndIsRemovedAtRestartIfEmptyThen) {
  WriteFile("C:\\Program Files\\Nuvela K470\\.keep");
  WriteFile("C:\\Program Files\\Nuvela K470\\sub\\a.dll");
  EXPECT_FALSE(DeleteDirectory("C:\\Program Files\\Nuvela K470"));
  EXPECT_TRUE(Exists("C:\\Program Files\\Nuvela K470\\.keep"));
  EXPECT_FALSE(Exists("C:\\Program Files\\Nuvela K470\\sub"));
  EXPECT_EQ(platform::pendingFileMoves().size(), 1u);
  EXPECT_TRUE(DeleteDirectory("C:\\Program Files\\Missing"));
}

TEST(UninstallFiles, AFolderThatIsALinkGoesAsALinkAndWhatItLeadsToStays) {
  platform::testing::OutsideFolder outside;
  ASSERT_TRUE(outside.write("a.dll", "a"));
  ASSERT_TRUE(outside.write("sub/b.dll", "b"));
  const std::string before = outside.listing();
  CreateDirectoryA("C:\\Program Files", nullptr);
  ASSERT_TRUE(platform::testing::plantLink("C:\\Program Files\\Nuvela K470", outside.path()));
  EXPECT_TRUE(DeleteDirectory("C:\\Program Files\\Nuvela K470\\"));
  EXPECT_FALSE(Exists("C:\\Program Files\\Nuvela K470"));
  EXPECT_EQ(outside.listing(), before);
  EXPECT_TRUE(platform::pendingFileMoves().empty());
}

TEST(UninstallFiles, TheProgramGroupAndTheDesktopShortcutGo) {
  InstallModel(1);
  WriteFile(programsFolder() + "\\Other Maker\\tool.lnk");
  UninstallState state;
  DeleteShortcuts(state);
  EXPECT_FALSE(Exists(programsFolder() + "\\Nuvela K470"));
  EXPECT_TRUE(Exists(programsFolder() + "\\Other Maker\\tool.lnk"));
}

}  // namespace
