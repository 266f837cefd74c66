// The user guide copied from the computer maker's preload or the media
// with its program-group shortcut, and the printer utility's shortcut.
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"

#include <cstring>
#include <string>

namespace {

using postinstall::testing::number;
using postinstall::testing::Option;
using postinstall::testing::text;

// The path the sheet puts together from the values in SetUp: the program-files folder, the guide's
// folder "User Guide" and its file name. Change it together with those options.
const std::string kGuide = "C:\\Program Files\\User Guide\\pnqtug.pdf";

class UserGuideTest : public postinstall::testing::PostInstallTest {
 protected:
  void SetUp() override {
    PostInstallTest::SetUp();
    postinstall::testing::SetMachineText("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                                         "C:\\Program Files");
    Edition({number("IDO_SUPPORT_AUTOALIGNMENT", 1), text("IDO_OWN_USERGUIDE_DIRNAME", "User Guide"),
             text("IDO_OWN_USERGUIDE_NAME", "pnqtug.pdf"), text("IDO_PRELOAD_USER_GUIDE_KEY_NAME", "UserGuide"),
             text("IDO_USERGUIDE_NAME_XP", "pnqtugxp.chm"), text("IDO_USERGUIDE_NAME_9X2K", "pnqtug.chm"),
             text("IDO_INSTALL_ROOT_DIR", "SOFTWARE\\Nuvela\\Setup"), text("IDO_INSTALL_ROOT_DIR_KEYNAME", "Root"),
             text("IDO_XKU_EXECUTABLENAME", "pnqtxkux.exe"), text("IDO_XKU_EXECUTABLENAME_WIN2000_PATH", "Nuvela\\"),
             text("IDO_XKU_EXECUTABLENAME_ARGUMENTS", "/utility"),
             text("IDO_ASSOCIATE_ICON_DLL_NAME", "pnqticon.dll")});
    Drive('d');
    File("D:\\pnqtcd1.tag");
    // CopyWithFolder makes one missing folder level only, so the parent of "User Guide" has to
    // exist before a copy can succeed.
    CreateDirectoryA("C:\\Program Files", nullptr);
    // The shell's folders, as they are named when a user logs on.
    char folder[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, folder, CSIDL_COMMON_DESKTOPDIRECTORY, TRUE));
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, folder, CSIDL_COMMON_PROGRAMS, TRUE));
    // The root carries its closing backslash because the source path is joined without adding one:
    // "D:\" + "pubs\" + "english" + "\" + "pnqtug.pdf".
    std::strcpy(g_szMediaRootPath, "D:\\");
    g_PostInstall.languageName = "english";
  }
};

TEST_F(UserGuideTest, TheGuideComesFromThePreloadOrTheMediaAndAGuideInPlaceStays) {
  const struct {
    const char* what;
    bool inPlace;
    std::string preload;  // "" no preload file
    bool media;
    // The text read back from kGuide. "<error 3>" stands for a file that could not be read: 3 is
    // path not found, so these cases also show that the "User Guide" folder was not made.
    std::string expected;
  } cases[] = {
      {"already in place", true, "", true, "old"},
      {"the preload names none (missing key)", false, "[Preload]\nOther=1\n", true, "<error 3>"},
      {"the preload says 0", false, "[Preload]\nUserGuide=0\n", true, "<error 3>"},
      {"the preload says the null text", false, "[Preload]\nUserGuide=None\n", true, "<error 3>"},
      {"the preload's own guide", false, "[Preload]\nUserGuide=C:\\Maker\\guide.pdf\n", true, "maker's"},
      {"from the media, its folder made", false, "", true, "media's"},
      {"no media, no copy", false, "", false, "<error 3>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The test framework runs SetUp before the body and TearDown after it, so with the calls made
    // here for each case TearDown must bear being called twice in a row.
    Afresh();
    SetUp();
    // The tag has to go before the sheet is constructed below: the sheet must then drop the root
    // that SetUp stored, or the media's guide would still be copied.
    if (!c.media) DeleteFileA("D:\\pnqtcd1.tag");
    // Both guides exist in each case and differ in content, so the text shows which one was
    // copied. A preload answer that names none must not fall back to the media's guide.
    File("C:\\Maker\\guide.pdf", "maker's");
    File("D:\\pubs\\english\\pnqtug.pdf", "media's");
    if (c.inPlace) File(kGuide, "old");
    if (!c.preload.empty()) Preload(c.preload);
    CInstallBackendWizardSheet sheet(400, nullptr);
    sheet.InstallOwnUserGuide();
    EXPECT_EQ(platform::testing::readText(kGuide), c.expected);
    TearDown();
  }
}

TEST_F(UserGuideTest, TheGuidesShortcutGoesToItsProgramGroupOnlyWhenTheGuideIsThere) {
  CInstallBackendWizardSheet sheet(400, nullptr);
  sheet.CreateUserGuideShortcut();
  char programs[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, programs, CSIDL_COMMON_PROGRAMS, TRUE));
  // The group folder comes from the guide's folder option, the link's own name from string
  // resource 7117; here both read "User Guide".
  const std::string link = std::string(programs) + "\\User Guide\\User Guide.lnk";
  EXPECT_EQ(GetFileAttributesA(link.c_str()), INVALID_FILE_ATTRIBUTES);
  File(kGuide);
  sheet.CreateUserGuideShortcut();
  EXPECT_NE(platform::testing::readText(link).find("Target=" + kGuide), std::string::npos);
}

TEST_F(UserGuideTest, TheSystemFolderCopyComesFromTheMediaElseFromTheInstallationSource) {
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  const std::string destination = std::string(system) + "\\Nuvela\\pnqtugxp.chm";
  // CopyUserGuideToSystemFolder makes no folder, so the copy would fail without this one.
  CreateDirectoryA((std::string(system) + "\\Nuvela").c_str(), nullptr);
  // The stored root has no closing backslash, so this also covers the step that adds it:
  // "C:\Source" becomes "C:\Source\" before "pubs\english\" follows.
  postinstall::testing::SetMachineText("SOFTWARE\\Nuvela\\Setup", "Root", "C:\\Source");
  File("C:\\Source\\pubs\\english\\pnqtugxp.chm", "source's");
  CInstallBackendWizardSheet sheet(400, nullptr);
  sheet.CopyUserGuideToSystemFolder();
  EXPECT_EQ(platform::testing::readText(destination), "source's");
  // A guide already in place ends the method early, so the first copy must be removed before the
  // media can be tried.
  DeleteFileA(destination.c_str());
  File("D:\\pubs\\english\\pnqtugxp.chm", "media's");
  sheet.CopyUserGuideToSystemFolder();
  EXPECT_EQ(platform::testing::readText(destination), "media's");
  EXPECT_EQ(std::string(g_szMediaRootPath), "D:\\");
}

TEST_F(UserGuideTest, TheUtilitysShortcutOnTheDesktopNamesTheProgramItsArgumentsAndIcon) {
  CInstallBackendWizardSheet sheet(400, nullptr);
  sheet.CreateUtilityShortcut();
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  char desktop[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_COMMON_DESKTOPDIRECTORY, TRUE));
  const std::string link = platform::testing::readText(std::string(desktop) + "\\Printer Utility.lnk");
  // The folder "Nuvela\" is the Windows 2000 path option, which CreateUtilityShortcut uses for
  // Windows XP as well.
  EXPECT_NE(link.find("Target=" + std::string(system) + "\\Nuvela\\pnqtxkux.exe"), std::string::npos) << link;
  EXPECT_NE(link.find("Arguments=/utility"), std::string::npos) << link;
  EXPECT_NE(link.find("IconLocation=" + std::string(system) + "\\Nuvela\\pnqticon.dll"), std::string::npos) << link;
}

}  // namespace
