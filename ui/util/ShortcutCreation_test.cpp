#include "ui/util/ShortcutCreation.h"

#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a shortcut file holds, read back through the shell link object.
struct Link {
  bool found = false;
  std::string target, arguments, directory, iconFile;
  int iconIndex = 0;
};

Link readLink(const std::string& path) {
  Link link;
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return link;
  CoInitialize(nullptr);
  IShellLinkA* shellLink = nullptr;
  IPersistFile* file = nullptr;
  WCHAR wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                       reinterpret_cast<void**>(&shellLink)) == S_OK &&
      shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)) == S_OK &&
      file->Load(wide, 0) == S_OK) {
    char text[MAX_PATH] = {};
    link.found = true;
    shellLink->GetPath(text, MAX_PATH, nullptr, 0);
    link.target = text;
    shellLink->GetArguments(text, MAX_PATH);
    link.arguments = text;
    shellLink->GetWorkingDirectory(text, MAX_PATH);
    link.directory = text;
    shellLink->GetIconLocation(text, MAX_PATH, &link.iconIndex);
    link.iconFile = text;
  }
  if (file) file->Release();
  if (shellLink) shellLink->Release();
  CoUninitialize();
  return link;
}

// The folder the shell answers (and writes to "Shell Folders", as it does
// when a user logs on).
std::string shellFolder(int csidl) {
  char path[MAX_PATH] = {};
  EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, path, csidl, TRUE));
  return path;
}

void removeShellFolderValue(HKEY root, const char* value) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0, KEY_SET_VALUE,
                    &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, value);
    RegCloseKey(key);
  }
}

const CString kApp = "C:\\Program Files\\App\\app.exe";

TEST(ShortcutCreation, ADesktopLinkOnXpGoesToTheCommonDesktopWithTheProgramsFolderToWorkIn) {
  const std::string desktop = shellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
  shellFolder(CSIDL_DESKTOPDIRECTORY);  // the user's own is not taken on NT
  ShortcutCreation shortcuts;
  EXPECT_EQ(shortcuts.CreateShortcut(kApp, "/quiet", "App", "C:\\Program Files\\App\\icons.dll", 2, true, false,
                                     ShortcutCreation::kDesktop),
            S_OK);
  const Link link = readLink(desktop + "\\App.lnk");
  ASSERT_TRUE(link.found);
  EXPECT_EQ(link.target, kApp.str());
  EXPECT_EQ(link.arguments, "/quiet");
  EXPECT_EQ(link.directory, "C:\\Program Files\\App");
  EXPECT_EQ(link.iconFile, "C:\\Program Files\\App\\icons.dll");
  EXPECT_EQ(link.iconIndex, 2);
}

TEST(ShortcutCreation, ANameHoldingTheExtensionAnywhereGetsNoSecondOne) {
  const std::string menu = shellFolder(CSIDL_COMMON_STARTMENU);
  const struct {
    const char* name;
    const char* file;
  } cases[] = {{"Scan", "Scan.lnk"}, {"Scan.LNK", "Scan.LNK"}, {"My.lnk files", "My.lnk files"}};
  ShortcutCreation shortcuts;
  for (const auto& each : cases) {
    EXPECT_EQ(shortcuts.CreateShortcut(kApp, "", each.name, "", 0, false, false, ShortcutCreation::kStartMenu), S_OK);
    EXPECT_TRUE(readLink(menu + "\\" + each.file).found) << each.name;
  }
  EXPECT_FALSE(readLink(menu + "\\Scan.LNK.lnk").found);
}

TEST(ShortcutCreation, AProgramGroupIsMadeOnceAndThenHoldsItsLinks) {
  const std::string programs = shellFolder(CSIDL_COMMON_PROGRAMS);
  ShortcutCreation shortcuts;
  EXPECT_EQ(shortcuts.CreateShortcut("", "", "Suite", "", 0, false, true, ShortcutCreation::kPrograms), 0);
  EXPECT_EQ(GetFileAttributesA((programs + "\\Suite").c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(shortcuts.CreateShortcut("", "", "Suite", "", 0, false, true, ShortcutCreation::kPrograms), -1);
  EXPECT_EQ(shortcuts.CreateShortcut("app.exe", "", "Scan", "C:\\icons.dll", 4, false, false,
                                     ShortcutCreation::kPrograms, "Suite"),
            S_OK);
  const Link link = readLink(programs + "\\Suite\\Scan.lnk");
  ASSERT_TRUE(link.found);
  EXPECT_EQ(link.directory, "");  // a target without a backslash
  EXPECT_EQ(link.iconFile, "");   // the icon left to the shell
  EXPECT_EQ(link.iconIndex, 0);
}

TEST(ShortcutCreation, OnNineXTheUsersFolderComesFirstThenTheCommonOneThenTheWindowsDirectory) {
  platform::setRootSetting("os", "98");
  const std::string user = shellFolder(CSIDL_DESKTOPDIRECTORY);
  const std::string common = shellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
  ASSERT_TRUE(CreateDirectoryA("C:\\WINDOWS\\All Users", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\WINDOWS\\All Users\\Desktop", nullptr));
  const struct {
    const char* removeUser;
    const char* removeCommon;
    std::string folder;
  } steps[] = {
      {nullptr, nullptr, user},
      {"Desktop", nullptr, common},
      {"Desktop", "Common Desktop", "C:\\WINDOWS\\All Users\\Desktop"},
  };
  for (const auto& step : steps) {
    if (step.removeUser) removeShellFolderValue(HKEY_CURRENT_USER, step.removeUser);
    if (step.removeCommon) removeShellFolderValue(HKEY_LOCAL_MACHINE, step.removeCommon);
    ShortcutCreation shortcuts;
    EXPECT_EQ(shortcuts.CreateShortcut(kApp, "", "App", "", 0, false, false, ShortcutCreation::kDesktop), S_OK);
    EXPECT_TRUE(readLink(step.folder + "\\App.lnk").found) << step.folder;
    DeleteFileA((step.folder + "\\App.lnk").c_str());
  }
}

TEST(ShortcutCreation, AnUnknownKindOrAMissingFolderMakesNothing) {
  ShortcutCreation shortcuts;
  EXPECT_EQ(shortcuts.CreateShortcut(kApp, "", "App", "", 0, false, false, 4), E_INVALIDARG);
  EXPECT_EQ(shortcuts.CreateShortcut(kApp, "", "App", "", 0, false, true, 0), E_INVALIDARG);
  EXPECT_EQ(GetFileAttributesA("C:\\App"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA("C:\\App.lnk"), INVALID_FILE_ATTRIBUTES);
  // No "Shell Folders" yet and no fallback folder below the Windows directory.
  EXPECT_EQ(shortcuts.CreateShortcut(kApp, "", "App", "", 0, false, false, ShortcutCreation::kDesktop),
            HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
}

}  // namespace
