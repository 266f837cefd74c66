// Installing the additional applications from the installation discs (a CD
// drive whose discs the tests insert), as a page without a window does it:
// each installer (the program double) runs once, in the user-interface
// language, one after another, with the disc prompts answered as a person
// does.
#include "platform/files/testing/CdDrive.h"
#include "platform/kernel/kernel.h"
#include "platform/setup/setup.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/CSelectLanguage.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::testing::CdDrive;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using postinstall::testing::number;
using postinstall::testing::Option;
using postinstall::testing::text;

// The fixture readies a printer edition with five application slots, a virtual drive D: and a
// registered double standing in for setup.exe. A test usually passes options_, or an extended
// copy, to Edition, fills the disc folders, inserts a disc, calls FindMedia and only then runs the
// installer; media state read earlier would not see the disc. What happened is read back from
// ProgramRuns, g_bAppInstalled and the registry.
class AppInstallationTest : public postinstall::testing::PostInstallTest {
 protected:
  // The options extend the five-application set with what installation needs: application 1
  // forced, application 5 first and without a language folder, and one tag file naming disc 1 for
  // all slots.
  void SetUp() override {
    PostInstallTest::SetUp();
    // These flags are globals and outlive a test. One left set by an earlier test would make an
    // installer look done, and its run would be missing from the next test.
    for (BOOL& installed : g_bAppInstalled) installed = FALSE;
    // The installer files on the discs hold only the text "1" and could not run. Registering the
    // name makes the double start in their place, and the double leaves the entries that
    // ProgramRuns returns.
    ASSERT_TRUE(
        platform::registerProgram("setup.exe", platform::testing::programFolder() + "/postinstall_program_double"));
    std::vector<Option> options = postinstall::testing::FiveApplications();
    for (Option option : {number("IDO_FORCE_INSTALL_APP1", 1), number("IDO_APP5_FIRST", 1),
                          number("IDO_APP5_IN_ROOT", 1), text("IDO_CD2_FILENAME", "pnqtcd2.tag"),
                          text("IDO_CD2_VOLUME", "PNQT_CD2"), text("IDO_OEM_INKJET_IDENT", "Nuvela"),
                          text("IDO_PRODUCT_PREFIX", "K470"), text("IDO_REGISTRY_INSTALL_KEYNAME", "Install")})
      options.push_back(option);
    for (int n = 1; n <= 5; ++n) {
      const std::string k = std::to_string(n);
      options.push_back(text("IDO_BUNDLED_APP" + k + "_NAME", "setup.exe"));
      // The parameter begins with a blank, yet the recorded runs show "|/s", so the blank
      // separates path and argument and is not part of the argument.
      options.push_back(text("IDO_BUNDLED_APP" + k + "_PARAMETER", " /s"));
      options.push_back(text("IDO_APP" + k + "_CD", "pnqtcd1.tag"));
    }
    options_ = options;
  }
  // Disc 1 holds the slots of `slots`; installers of `missing` are absent.
  void FirstDisc(const std::string& slots, const std::string& missing = "") {
    const std::string disc = cd.discFolder("PNQT_CD1");
    // The tag file in the disc's root is what IDO_APP1_CD to IDO_APP5_CD name, so a disc without
    // it does not count as disc 1.
    std::ofstream(disc + "/pnqtcd1.tag") << "1";
    for (char n : slots) {
      std::ofstream(disc + "/App" + n + "Mark") << "1";
      // The marker file is already written here, so a missing slot is still announced by the disc
      // and only its installer cannot be found.
      if (missing.find(n) != std::string::npos) continue;
      // Slot 1 gives Apps/App1/english, while slot 5 gives Apps/App5 with no language folder, in
      // step with IDO_APP5_IN_ROOT.
      const std::string folder = disc + "/Apps/App" + n + (n == '5' ? "" : "/english");
      std::filesystem::create_directories(folder);
      std::ofstream(folder + "/setup.exe") << "1";
    }
  }
  // Returns the install record stored under a marker name such as App1Mark. The key path is built
  // from the options of SetUp: Nuvela, K470 and Install. A missing key and a missing value both
  // give an empty string, so a test can check that nothing was recorded.
  static std::string Record(const char* application) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Nuvela\\K470\\Install", 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    char value[32] = {};
    // One byte is held back so that the zeroed buffer still ends the text when the stored value
    // carries no terminator.
    DWORD size = sizeof value - 1;
    RegQueryValueExA(key, application, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return value;
  }
  // The wizard's view of the media, as its sheet finds them.
  void FindMedia() { CInstallBackendWizardSheet sheet(400, nullptr); }

  CdDrive cd{'d'};
  // The base options for this fixture. Tests that need more copy them and append; an appended name
  // that is already present takes effect over the earlier one, as IDO_APP2_CD does in the two-disc
  // test.
  std::vector<Option> options_;
};

// Covers the full round: nothing installed, all five run in order, all recorded, and a second call
// that repeats almost nothing.
TEST_F(AppInstallationTest, EveryApplicationIsInstalledInItsLanguageOnceAndOneAfterAnother) {
  Edition(options_);
  FirstDisc("12345");
  ASSERT_TRUE(cd.insert("PNQT_CD1"));
  FindMedia();
  ASSERT_EQ(std::string(g_szMediaRootPath), "D:\\");
  CSelectLanguage installer;
  EXPECT_EQ(installer.AreAppsInstalled(), 0);
  installer.InstallBundledApplications();
  // Application 5 leads because of IDO_APP5_FIRST, and the others follow by number. Comparing the
  // whole list also proves that no installer ran twice.
  EXPECT_EQ(postinstall::testing::ProgramRuns(),
            (std::vector<std::string>{"D:\\Apps\\App5\\setup.exe|/s", "D:\\Apps\\App1\\english\\setup.exe|/s",
                                      "D:\\Apps\\App2\\english\\setup.exe|/s", "D:\\Apps\\App3\\english\\setup.exe|/s",
                                      "D:\\Apps\\App4\\english\\setup.exe|/s"}));
  // The registry value is named after the slot's marker file, and its content is text, not a yes
  // or no flag.
  for (const char* marker : {"App1Mark", "App2Mark", "App3Mark", "App4Mark", "App5Mark"})
    EXPECT_EQ(Record(marker), "1033") << marker;
  EXPECT_EQ(installer.AreAppsInstalled(), 1);
  // The marker flags are down again once the installers have finished. Slots count from 1, so
  // index 0 is left out.
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(g_bProgramMarker[n]) << n;
  // Once installed, only the forced application 1 runs again.
  installer.InstallBundledApplications();
  // The log keeps growing across calls: five runs from the first call and one from the second make
  // six.
  EXPECT_EQ(postinstall::testing::ProgramRuns().size(), 6u);
  EXPECT_EQ(postinstall::testing::ProgramRuns().back(), "D:\\Apps\\App1\\english\\setup.exe|/s");
}

// Media copied to a hard disk: the installer's folder holds a blank, and a
// file is planted where the path's first words lead. The installer starts
// by its own path, its arguments apart.
TEST_F(AppInstallationTest, AnInstallerStartsByItsOwnPathNeverByAFileWhereItsFirstWordsLead) {
  std::vector<Option> options = options_;
  // The blank in "App 1" is the point of the test. The path ends in a backslash because the
  // language folder and the file name follow it.
  options.push_back(text("IDO_BUNDLED_APP1_PATH", "Apps\\App 1\\"));
  Edition(options);
  // The tag and the marker in the root of C: make the hard disk pass for disc 1 with a single
  // slot, so exactly one run is expected.
  File("C:\\pnqtcd1.tag");
  File("C:\\App1Mark");
  File("C:\\Apps\\App 1\\english\\setup.exe");
  // Given an unquoted command line, Windows tries the text before each blank as a program, so
  // C:\Apps\App would be tried before the real installer.
  File("C:\\Apps\\App");
  FindMedia();
  ASSERT_EQ(std::string(g_szMediaRootPath), "C:\\");
  CSelectLanguage installer;
  installer.InstallBundledApplications();
  EXPECT_EQ(postinstall::testing::ProgramRuns(), std::vector<std::string>{"C:\\Apps\\App 1\\english\\setup.exe|/s"});
  EXPECT_TRUE(g_bAppInstalled[1]);
}

// A marker without an installer must neither stop the remaining slots nor count as a success.
TEST_F(AppInstallationTest, AnInstallerThatCannotBeStartedIsNotCountedAsInstalled) {
  Edition(options_);
  // Slots 1, 2 and 3 are marked, but slot 2 has no setup.exe, which leaves two programs that can
  // run.
  FirstDisc("123", "2");
  ASSERT_TRUE(cd.insert("PNQT_CD1"));
  FindMedia();
  CSelectLanguage installer;
  installer.InstallBundledApplications();
  EXPECT_EQ(postinstall::testing::ProgramRuns().size(), 2u);
  EXPECT_TRUE(g_bAppInstalled[1]);
  EXPECT_FALSE(g_bAppInstalled[2]);
  EXPECT_TRUE(g_bAppInstalled[3]);
  // Two of the three marked slots succeeded, and the overall answer is still 0.
  EXPECT_EQ(installer.AreAppsInstalled(), 0);
}

TEST_F(AppInstallationTest, TheDiscPromptAsksUntilTheRightDiscIsInAndCancelGivesUp) {
  Edition(options_);
  FirstDisc("1");
  std::ofstream(cd.discFolder("OTHER") + "/readme.txt") << "1";
  ASSERT_TRUE(cd.insert("PNQT_CD1"));
  // The media is looked up while the right disc is in; the swap to the wrong one comes afterwards,
  // so only the disc check itself meets it.
  FindMedia();
  ASSERT_TRUE(cd.insert("OTHER"));
  CSelectLanguage installer;
  // The call blocks while its prompt is open, so the first lambda makes the call and the second
  // plays the user.
  const int found = shownWhileDriven<int>([&] { return installer.IsCDInstalled("pnqtcd1.tag"); },
                                          [&](UiDriver& ui) {
                                            HWND prompt = ui.waitFor(Query::ofText("Printer software setup"));
                                            // A failed ASSERT inside a lambda leaves that lambda
                                            // only; the test body goes on after it.
                                            ASSERT_NE(prompt, nullptr);
                                            // The wrong disc: Continue brings the prompt back.
                                            ui.click(ui.child(prompt, 6036));
                                            // The next prompt has the same caption. Without this
                                            // wait, the search below could return the old window
                                            // while it is still closing.
                                            ASSERT_TRUE(ui.waitUntilGone(prompt));
                                            prompt = ui.waitFor(Query::ofText("Printer software setup"));
                                            ASSERT_NE(prompt, nullptr);
                                            // The disc goes in before the click, because Continue
                                            // makes the check run again.
                                            ASSERT_TRUE(cd.insert("PNQT_CD1"));
                                            ui.click(ui.child(prompt, 6036));
                                            ASSERT_TRUE(ui.waitUntilGone(prompt));
                                          });
  EXPECT_NE(found, 0);
  // With the drive empty the check cannot succeed by itself, so the prompt must appear and its
  // answer decides the result.
  cd.eject();
  const int cancelled = shownWhileDriven<int>([&] { return installer.IsCDInstalled("pnqtcd1.tag"); },
                                              [&](UiDriver& ui) {
                                                HWND prompt = ui.waitFor(Query::ofText("Printer software setup"));
                                                ASSERT_NE(prompt, nullptr);
                                                // Escape stands for Cancel, and the call then
                                                // returns 0 instead of asking again.
                                                ui.pressKey(ui.child(prompt, 6036), VK_ESCAPE);
                                                ASSERT_TRUE(ui.waitUntilGone(prompt));
                                              });
  EXPECT_EQ(cancelled, 0);
}

TEST_F(AppInstallationTest, TheSecondDiscIsAskedForAndItsApplicationsInstalledFromIt) {
  std::vector<Option> options = options_;
  options.push_back(number("IDO_SUPPORT_TWO_CDS", 1));
  // SetUp already set this option to disc 1's tag; the later entry moves application 2 to disc 2.
  options.push_back(text("IDO_APP2_CD", "pnqtcd2.tag"));
  Edition(options);
  FirstDisc("12");
  // Application 2's installer is on disc 2 only.
  std::filesystem::remove_all(cd.discFolder("PNQT_CD1") + "/Apps/App2");
  const std::string second = cd.discFolder("PNQT_CD2");
  std::ofstream(second + "/pnqtcd2.tag") << "1";
  std::filesystem::create_directories(second + "/Apps/App2/english");
  std::ofstream(second + "/Apps/App2/english/setup.exe") << "1";
  ASSERT_TRUE(cd.insert("PNQT_CD1"));
  FindMedia();
  CSelectLanguage installer;
  // The installation returns to the test only after the prompt is answered, so it needs a driver
  // too. The 0 merely satisfies the helper's int result.
  shownWhileDriven<int>(
      [&] {
        installer.InstallBundledApplications();
        return 0;
      },
      [&](UiDriver& ui) {
        HWND prompt = ui.waitFor(Query::ofText("Files Needed"));
        ASSERT_NE(prompt, nullptr);
        // The volume name in the prompt comes from IDO_CD2_VOLUME, so the user is told which disc
        // to insert.
        EXPECT_EQ(ui.text(ui.child(prompt, kDiskPromptText)), "Insert PNQT_CD2 and click OK.");
        ASSERT_TRUE(cd.insert("PNQT_CD2"));
        ui.click(ui.child(prompt, IDOK));
        ASSERT_TRUE(ui.waitUntilGone(prompt));
      });
  // Both paths start with D: because the discs share one drive. Application 1 ran from disc 1
  // before application 2 ran from disc 2.
  EXPECT_EQ(postinstall::testing::ProgramRuns(), (std::vector<std::string>{"D:\\Apps\\App1\\english\\setup.exe|/s",
                                                                           "D:\\Apps\\App2\\english\\setup.exe|/s"}));
  EXPECT_TRUE(g_bAppInstalled[2]);
}

}  // namespace

namespace {

TEST_F(AppInstallationTest, PreloadedApplicationsRunTheMakersCommandFromTheProductFolderOnly) {
  Edition(options_);
  // The folder that preloaded commands must lie in is read from this machine value, so it is set
  // before the media is looked up.
  postinstall::testing::SetMachineText("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                                       "C:\\Program Files");
  File("C:\\Program Files\\Maker\\setup.exe");
  // This file exists as well, so application 4 is held back by its location and not by a missing
  // installer.
  File("C:\\Maker\\setup.exe");
  Preload("[Apps]\nApp3=C:\\Program Files\\Maker\\setup.exe /q\nApp4=C:\\Maker\\setup.exe /q\n");
  FindMedia();
  ASSERT_TRUE(g_PostInstall.preloadedApps);
  CSelectLanguage installer;
  installer.InstallBundledApplications();
  EXPECT_EQ(postinstall::testing::ProgramRuns(), std::vector<std::string>{"C:\\Program Files\\Maker\\setup.exe|/q"});
  EXPECT_TRUE(g_bAppInstalled[3]);
  EXPECT_FALSE(g_bAppInstalled[4]);
  // A preloaded installation raises the slot's flag but leaves no record in the registry.
  EXPECT_EQ(Record("App3Mark"), "");
}

// Disc 1 gets Apps/App2/english but no Kor folder. The Korean installer has the same file name as
// the ordinary one, so falling back to the english folder would show up as a run.
TEST_F(AppInstallationTest, KoreanTextRecognitionWithoutItsPackageLaunchesNothing) {
  std::vector<Option> options = options_;
  for (Option option :
       {number("IDO_AIO_FAMILY", 1), number("IDO_BUNDLED_APP2_SPECIALPARAMS", 1),
        text("IDO_BUNDLED_APP2_DIRECTORY_FOR_KOREAN", "Kor"), text("IDO_BUNDLED_APP2_NAME_FOR_KOREAN", "setup.exe")})
    options.push_back(option);
  Edition(options);
  Language("korean");
  FirstDisc("2");
  ASSERT_TRUE(cd.insert("PNQT_CD1"));
  // InstallApp2 is called directly here, so the state that looking up the media would provide is
  // set by hand: root, language and available slot. The root keeps its trailing backslash because
  // paths are appended to it.
  std::strcpy(g_szMediaRootPath, "D:\\");
  g_PostInstall.languageName = "korean";
  g_PostInstall.appAvailable[2] = TRUE;
  g_PostInstall.appsOnMedia = TRUE;
  CSelectLanguage installer;
  EXPECT_EQ(installer.InstallApp2(), 0);
  EXPECT_TRUE(postinstall::testing::ProgramRuns().empty());
  EXPECT_FALSE(g_bAppInstalled[2]);
}

// The Korean edition with its text-recognition package on the disc: the
// package unpacks into the model's folder below the program files, then
// the batch file it leaves there runs; the slot counts as installed by the
// unpacking.
TEST_F(AppInstallationTest, KoreanTextRecognitionUnpacksItsPackageThenRunsItsBatchFile) {
  std::vector<Option> options = options_;
  for (Option option :
       {number("IDO_AIO_FAMILY", 1), number("IDO_BUNDLED_APP2_SPECIALPARAMS", 1),
        text("IDO_BUNDLED_APP2_DIRECTORY_FOR_KOREAN", "Kor"), text("IDO_BUNDLED_APP2_NAME_FOR_KOREAN", "korocr.exe"),
        text("IDO_BUNDLED_APP2_BATNAME_FOR_KOREAN", "korocr.bat"), text("IDO_PRINTER_MODEL", "K470")})
    options.push_back(option);
  Edition(options);
  Language("korean");
  postinstall::testing::SetMachineText("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                                       "C:\\Program Files");
  // The package and its batch file are two program names, and each needs its own registration with
  // the double.
  ASSERT_TRUE(
      platform::registerProgram("korocr.exe", platform::testing::programFolder() + "/postinstall_program_double"));
  ASSERT_TRUE(
      platform::registerProgram("korocr.bat", platform::testing::programFolder() + "/postinstall_program_double"));
  FirstDisc("2");
  std::filesystem::create_directories(cd.discFolder("PNQT_CD1") + "/Apps/App2/Kor");
  std::ofstream(cd.discFolder("PNQT_CD1") + "/Apps/App2/Kor/korocr.exe") << "1";
  // What the unpacking leaves in the model's folder.
  File("C:\\Program Files\\K470\\korocr.bat");
  ASSERT_TRUE(cd.insert("PNQT_CD1"));
  std::strcpy(g_szMediaRootPath, "D:\\");
  g_PostInstall.languageName = "korean";
  g_PostInstall.appAvailable[2] = TRUE;
  g_PostInstall.appsOnMedia = TRUE;
  CSelectLanguage installer;
  // A positive result means the package was started; the test without the package gets 0 from the
  // same call.
  EXPECT_GT(installer.InstallApp2(), 0);
  // The target folder joins ProgramFilesDir and IDO_PRINTER_MODEL: C:\Program Files plus K470. The
  // batch file receives the drive and the full folder as two arguments, and the blank in "Program
  // Files" does not split the second.
  EXPECT_EQ(postinstall::testing::ProgramRuns(),
            (std::vector<std::string>{"D:\\Apps\\App2\\Kor\\korocr.exe|/T:C:\\Program Files\\K470",
                                      "C:\\Program Files\\K470\\korocr.bat|C:|C:\\Program Files\\K470"}));
  EXPECT_TRUE(g_bAppInstalled[2]);
}

// A printer on a network port (5 to 7) or one that cannot be reached (9),
// whose applications were all skipped by the wizard, still gets them
// installed as the wizard starts, and the wizard opens past its alignment;
// a local printer installs nothing at that point and starts at the top.
TEST_F(AppInstallationTest, ANetworkOrUnreachablePrinterInstallsTheApplicationsAsTheWizardStarts) {
  Edition(options_);
  FirstDisc("12345");
  ASSERT_TRUE(cd.insert("PNQT_CD1"));
  // Each row pairs a port type with whether the applications must be installed at the start; 3 is
  // the local printer that serves as the counter-case.
  const struct {
    DWORD port;
    bool installs;
  } cases[] = {{5, true}, {6, true}, {7, true}, {9, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    // The log is removed for each port so that the count below belongs to this round alone;
    // otherwise the second port would already show ten runs.
    std::remove((platform::rootPath() + "/program-runs.log").c_str());
    ResetPostInstallState();
    // Flags left by the previous port would make its applications look installed, and this round
    // would run fewer than five.
    for (BOOL& installed : g_bAppInstalled) installed = FALSE;
    window->m_InkInfo.InkStyle = 1;
    window->m_PortInfo.iPortType = c.port;
    // Every application is skipped by the wizard's own pages.
    window->m_bShowPostInstallDialogs = 0;
    // The sheet looks for the media while it is constructed, so the port and the reset state must
    // be in place before this line.
    CInstallBackendWizardSheet sheet(400, nullptr);
    ASSERT_TRUE(sheet.CreateModeless(false));
    // Position 2 is the opening past the alignment, and 0 is the top of the wizard.
    EXPECT_EQ(sheet.StartPosition(), c.installs ? 2 : 0);
    EXPECT_EQ(postinstall::testing::ProgramRuns().size(), c.installs ? 5u : 0u);
    EXPECT_EQ(g_bAppInstalled[2], c.installs ? TRUE : FALSE);
  }
}

}  // namespace
