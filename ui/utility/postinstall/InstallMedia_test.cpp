// Finding the installation media and what each additional application has
// on them or in the computer maker's preload file.
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"

#include <cstring>
#include <string>

namespace {

using postinstall::testing::number;
using postinstall::testing::Option;
using postinstall::testing::text;

class InstallMediaTest : public postinstall::testing::PostInstallTest {};

// Media not found leave no media root: the last drive walked is not the
// media, and a root there would let the wizard start any program of it.
TEST_F(InstallMediaTest, TheMediaAreOnTheFirstDriveThatHoldsTheFileDrivesAAndBNeverSearched) {
  const struct {
    std::string drives;
    std::string holding;
    int found;
    std::string root;
  } cases[] = {
      {"abde", "ade", 1, "D:\\"},
      {"abde", "e", 1, "E:\\"},
      {"ab", "ab", 0, ""},
      {"d", "", 0, ""},
  };
  for (const auto& c : cases) {
    Afresh();
    for (char letter : c.drives) Drive(letter);
    for (char letter : c.holding) File(std::string(1, letter) + ":\\pnqtcd1.tag");
    SCOPED_TRACE(c.drives + " holding " + c.holding);
    // A root left by an earlier search goes when the media are not found.
    std::strcpy(g_szMediaRootPath, "Z:\\");
    EXPECT_EQ(CInstallBackendWizardSheet::FindInstallMedia("pnqtcd1.tag"), c.found);
    EXPECT_EQ(std::string(g_szMediaRootPath), c.root);
    std::strcpy(g_szMediaRootPath, "Z:\\");
    EXPECT_EQ(CInstallBackendWizardSheet::FindInstallMediaFixedBuffer("pnqtcd1.tag"), c.found);
    EXPECT_EQ(std::string(g_szMediaRootPath), c.root);
    EXPECT_EQ(std::string(CInstallBackendWizardSheet::FindMediaRootOf("pnqtcd1.tag")), c.root);
  }
}

TEST_F(InstallMediaTest, AnotherFilesDriveIsAnsweredWithoutBecomingTheMediaRoot) {
  Drive('d');
  Drive('e');
  File("D:\\pnqtcd1.tag");
  File("E:\\pubs\\guide.chm");
  ASSERT_EQ(CInstallBackendWizardSheet::FindInstallMedia("pnqtcd1.tag"), 1);
  EXPECT_EQ(std::string(CInstallBackendWizardSheet::FindMediaRootOf("pubs\\guide.chm")), "E:\\");
  EXPECT_EQ(std::string(g_szMediaRootPath), "D:\\");
  EXPECT_EQ(std::string(CInstallBackendWizardSheet::FindMediaRootOf("pubs\\missing.chm")), "");
  EXPECT_EQ(std::string(g_szMediaRootPath), "D:\\");
}

// Without media the language folders are not looked for in whatever
// folder is current.
TEST_F(InstallMediaTest, WithoutMediaNoLanguageFolderIsFound) {
  Edition({text("IDO_APP3KEYNAME", "App3")});
  Drive('d');
  File("D:\\Apps\\english\\setup.exe");
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof previous, previous);
  ASSERT_TRUE(SetCurrentDirectoryA("D:\\"));
  g_PostInstall.languageName = "english";
  ASSERT_EQ(CInstallBackendWizardSheet::FindInstallMedia("pnqtcd1.tag"), 0);
  EXPECT_EQ(CInstallBackendWizardSheet::CheckPreloadedApplication("App3", "Apps\\"), 0);
  EXPECT_FALSE(g_PostInstall.languageFolder[3]);
  File("D:\\pnqtcd1.tag");
  ASSERT_EQ(CInstallBackendWizardSheet::FindInstallMedia("pnqtcd1.tag"), 1);
  EXPECT_EQ(CInstallBackendWizardSheet::CheckPreloadedApplication("App3", "Apps\\"), 1);
  EXPECT_TRUE(g_PostInstall.languageFolder[3]);
  SetCurrentDirectoryA(previous);
}

TEST_F(InstallMediaTest, APathLongerThanTheSystemsLimitNamesNothing) {
  File("C:\\short\\x.tag");
  EXPECT_TRUE(CInstallBackendWizardSheet::SearchDirectory("x.tag", "C:\\short\\"));
  const std::string deep = "C:\\" + std::string(300, 'f') + "\\";
  EXPECT_FALSE(CInstallBackendWizardSheet::SearchDirectory("x.tag", deep.c_str()));
  EXPECT_FALSE(CInstallBackendWizardSheet::SearchDirectory("missing.tag", "C:\\short\\"));
}

TEST_F(InstallMediaTest, EachApplicationIsOnTheMediaPreloadedOrSkipped) {
  struct Case {
    const char* what;
    std::vector<Option> extra;
    std::string media;    // applications whose marker is on the media
    std::string folders;  // applications whose language folder is on the media
    std::string preload;  // applications named in the preload file
    std::string language;
    std::string available;
    std::string skip;
    BOOL skipped;
    BOOL preloaded;
  };
  const Case cases[] = {
      {"nothing anywhere", {}, "", "", "", "english", "00000", "11111", TRUE, FALSE},
      {"on the media without language folders", {}, "12345", "", "", "english", "11111", "00000", FALSE, FALSE},
      {"language folders make the choice needless", {}, "12345", "1234", "", "english", "11111", "11110", TRUE, FALSE},
      {"a preloaded application needs no choice", {}, "", "", "3", "english", "00100", "11111", TRUE, TRUE},
      {"preloaded with its folder on the media is not preloaded",
       {},
       "3",
       "3",
       "3",
       "english",
       "00100",
       "11111",
       TRUE,
       FALSE},
      {"the Japanese rule", {number("IDO_APP2_JAPANESE", 0)}, "12", "", "", "japanese", "11000", "01111", FALSE, FALSE},
      {"the Japanese rule only in its own case",
       {number("IDO_APP2_JAPANESE", 0)},
       "12",
       "",
       "",
       "Japanese",
       "11000",
       "00111",
       FALSE,
       FALSE},
      {"the Korean rule", {number("IDO_APP2_KOREAN", 0)}, "2", "", "", "korean", "01000", "11111", TRUE, FALSE},
      {"shown all the time, not preloaded",
       {number("IDO_APP3_COMBO_SHOW_ALL_TIME", 1)},
       "3",
       "3",
       "",
       "english",
       "00100",
       "11011",
       FALSE,
       FALSE},
      {"application 1 preloaded, dialogs for preload",
       {number("IDO_APP1_COMBO_SHOW_ALL_TIME", 1), number("IDO_BUNDLED_APPS_DIALOGS_FOR_PRELOAD", 1)},
       "",
       "",
       "1",
       "english",
       "10000",
       "01111",
       FALSE,
       TRUE},
      {"an application not of the edition",
       {number("IDO_APP3", 0)},
       "12345",
       "",
       "3",
       "english",
       "11011",
       "00100",
       FALSE,
       FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Afresh();
    std::vector<Option> options = postinstall::testing::FiveApplications();
    options.insert(options.end(), c.extra.begin(), c.extra.end());
    Edition(options);
    Language(c.language);
    Drive('d');
    File("D:\\pnqtcd1.tag");
    for (char n : c.media) File(std::string("D:\\App") + n + "Mark");
    for (char n : c.folders) File(std::string("D:\\Apps\\App") + n + "\\" + c.language + "\\setup.exe");
    std::string preload = "[Apps]\n";
    for (char n : c.preload) preload += std::string("App") + n + "=C:\\Preload\\App" + n + "\\setup.exe\n";
    Preload(preload);
    CInstallBackendWizardSheet sheet(400, nullptr);
    std::string available;
    std::string skip;
    for (int n = 1; n <= 5; ++n) {
      available += g_PostInstall.appAvailable[n] ? '1' : '0';
      skip += g_PostInstall.skip[n] ? '1' : '0';
    }
    EXPECT_EQ(available, c.available);
    EXPECT_EQ(skip, c.skip);
    EXPECT_EQ(g_PostInstall.appsSkipped, c.skipped);
    EXPECT_EQ(g_PostInstall.preloadedApps, c.preloaded);
    EXPECT_EQ(g_PostInstall.appsOnMedia, c.media.empty() ? FALSE : TRUE);
  }
}

TEST_F(InstallMediaTest, TheTextRecognitionAppTakesTheCommonChineseFolderForEitherChinese) {
  Edition({number("IDO_BUNDLED_APPS", 1), text("IDO_APP2KEYNAME", "App2"), text("IDO_BUNDLED_APP2_DIRNAME", "OCR"),
           number("IDO_USE_BUNDLED_APP2_DIRECTORY_FOR_CHINESE", 1)});
  Language("english");
  Drive('d');
  File("D:\\Apps\\OCR\\chinese\\setup.exe");
  std::strcpy(g_szMediaRootPath, "D:\\");
  g_PostInstall.languageName = "CHINESE_S";
  EXPECT_EQ(CInstallBackendWizardSheet::CheckPreloadedApplication("App2", "Apps\\OCR\\"), 1);
  EXPECT_TRUE(g_PostInstall.languageFolder[2]);
  g_PostInstall.languageName = "chinese_x";
  EXPECT_EQ(CInstallBackendWizardSheet::CheckPreloadedApplication("App2", "Apps\\OCR\\"), 0);
  EXPECT_FALSE(g_PostInstall.languageFolder[2]);
}

TEST_F(InstallMediaTest, APreloadedApplicationKeepsItsCommandAndAMissingKeyIsNoPreload) {
  Edition({text("IDO_APP4KEYNAME", "App4")});
  Preload("[Apps]\nApp4=C:\\Preload\\setup.exe /quiet\n");
  EXPECT_EQ(CInstallBackendWizardSheet::CheckPreloadedApplication("App4", "Apps\\"), 1);
  EXPECT_TRUE(g_PostInstall.preloadedResult);
  EXPECT_EQ(std::string(g_PostInstall.preloadedAppPath), "C:\\Preload\\setup.exe /quiet");
  EXPECT_EQ(CInstallBackendWizardSheet::CheckPreloadedApplication("App5", "Apps\\"), 0);
  EXPECT_FALSE(g_PostInstall.preloadedResult);
}

}  // namespace
