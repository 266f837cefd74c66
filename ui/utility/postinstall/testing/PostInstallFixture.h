// The frame of the post-install wizard's tests: a utility window object of
// the session, the utility library's resources, an edition of options from
// a table, drives of the root with the installation media and the computer
// maker's preload file.
#pragma once

#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/postinstall/testing/ProgramRuns.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace postinstall::testing {

using ui::testing::number;
using ui::testing::Option;
using ui::testing::text;

// The options every post-install test starts from; a test adds or
// replaces entries (a later entry of the same name wins).
inline std::vector<Option> BaseOptions() {
  return {text("IDO_DEFAULTSTRING", "Default"),
          text("IDO_NULLSTRING", "None"),
          text("IDO_PLC_FILENAME", "pnqtplc.ini"),
          text("IDO_PLC_SECTION_NAME", "Preload"),
          text("IDO_SECTIONNAME", "Apps"),
          text("IDO_CD1_FILENAME", "pnqtcd1.tag"),
          text("IDO_INSTALL_MUTEX", "PnqtInstallMutex")};
}

// A text value below HKEY_LOCAL_MACHINE, its key made when missing.
inline void SetMachineText(const char* key, const char* name, const std::string& value) {
  HKEY handle = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(handle);
}

// The names of the shortcuts in a shell folder, joined by commas.
inline std::string LinksIn(int csidl) {
  char folder[MAX_PATH] = {};
  SHGetSpecialFolderPathA(nullptr, folder, csidl, TRUE);
  std::string names;
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA((std::string(folder) + "\\*.lnk").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names += std::string(names.empty() ? "" : ",") + found.cFileName;
  while (FindNextFileA(find, &found));
  FindClose(find);
  return names;
}

// The edition of five applications, each with its key name, installer
// folder "Apps\AppN\" and marker "AppNMark", none barred by the Japanese
// or Korean rules.
inline std::vector<Option> FiveApplications() {
  std::vector<Option> options{number("IDO_BUNDLED_APPS", 1), number("IDO_APP2_KOREAN", 1)};
  for (int n = 1; n <= 5; ++n) {
    const std::string k = std::to_string(n);
    options.push_back(number("IDO_APP" + k, 1));
    options.push_back(text("IDO_APP" + k + "KEYNAME", "App" + k));
    options.push_back(text("IDO_BUNDLED_APP" + k + "_PATH", "Apps\\App" + k + "\\"));
    options.push_back(text("IDO_BUNDLED_APP" + k + "_DIRNAME", "App" + k + "Mark"));
    if (n < 5) options.push_back(number("IDO_APP" + k + "_JAPANESE", 1));
  }
  return options;
}

// The marks of a running wizard: its mutex, and "Install Running" of the
// printer's settings (2 when it cannot be read).
inline bool InstallMutexHeld() {
  HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, "PnqtInstallMutex");
  if (!mutex) return false;
  CloseHandle(mutex);
  return true;
}
inline DWORD InstallRunning(const char* printer) {
  CRegistry registry;
  registry.SetFriendlyName(printer);
  if (!registry.Open(nullptr, "XKU", 0, KEY_READ)) return 2;
  DWORD value = 2;
  DWORD size = sizeof value;
  DWORD type = REG_DWORD;
  try {
    registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, "Install Running");
  } catch (CRegistryException* error) {
    error->Delete();
  }
  return value;
}

class PostInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources_ = LoadLibraryA("pnqtxkur.dll");
    ASSERT_NE(resources_, nullptr);
    AfxSetResourceHandle(resources_);
    // The pictures, as the library's session finds them: the bitmap
    // library joins the resource chain.
    bitmaps_ = LoadLibraryA("pnqtxkub.dll");
    ASSERT_NE(bitmaps_, nullptr);
    using InitResourceChain = void (*)();
    if (auto chain = reinterpret_cast<InitResourceChain>(
            reinterpret_cast<void (*)()>(GetProcAddress(bitmaps_, "InitResourceChain"))))
      chain();
    window = std::make_unique<CXKUTabDlg>();
    theCXKUTabDlg = window.get();
    window->m_sPrinterName = "Test Printer";
    ResetPostInstallState();
  }
  void TearDown() override {
    language_.reset();
    options_.reset();
    theCXKUTabDlg = nullptr;
    window.reset();
    g_pXKUTabDlg = nullptr;
    if (bitmaps_) FreeLibrary(bitmaps_);
    if (resources_) FreeLibrary(resources_);
  }

  // The edition: the base options with `extra` over them.
  void Edition(std::vector<Option> extra) {
    std::vector<Option> all = BaseOptions();
    for (auto& option : extra) {
      std::erase_if(all, [&](const Option& each) { return each.name == option.name; });
      all.push_back(option);
    }
    options_.reset();
    options_ = std::make_unique<ui::testing::OptionLibrary>("pnqtjswr.dll", all);
  }
  // The resource library's user-interface language and the language names
  // the rules compare it with.
  void Language(const std::string& name) {
    language_.reset();
    language_ = std::make_unique<ui::testing::OptionLibrary>("pnqtxkur.dll", std::vector<Option>{},
                                                             std::vector<ui::testing::StringEntry>{{8003, name},
                                                                                                   {10007, "japanese"},
                                                                                                   {10019, "chinese_t"},
                                                                                                   {10020, "chinese_s"},
                                                                                                   {10045, "chinese"},
                                                                                                   {10056, "korean"}});
  }
  // Every drive but C and every file of C go, and the run's values with
  // them: the next case of a table starts afresh.
  void Afresh() {
    for (char letter = 'a'; letter <= 'z'; ++letter)
      if (letter != 'c') std::filesystem::remove_all(platform::rootPath() + "/drive_" + letter);
    std::filesystem::remove_all(platform::rootPath() + "/drive_c");
    std::filesystem::create_directory(platform::rootPath() + "/drive_c");
    ResetPostInstallState();
  }
  // A drive of the root ("d"), made when missing.
  static void Drive(char letter) { ::mkdir((platform::rootPath() + "/drive_" + letter).c_str(), 0700); }
  // A file at a Windows path, its folders made first.
  static void File(const std::string& path, const std::string& content = "x") {
    for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
      CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    ASSERT_TRUE(platform::testing::writeText(path, content)) << path;
  }
  // The computer maker's preload file in the system folder.
  static void Preload(const std::string& lines) {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, sizeof folder);
    File(std::string(folder) + "\\pnqtplc.ini", lines);
  }

  std::unique_ptr<CXKUTabDlg> window;

 private:
  HMODULE resources_ = nullptr;
  HMODULE bitmaps_ = nullptr;
  std::unique_ptr<ui::testing::OptionLibrary> options_;
  std::unique_ptr<ui::testing::OptionLibrary> language_;
};

}  // namespace postinstall::testing
