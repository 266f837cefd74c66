// Leaving the post-install wizard: the icons placed, the programs started
// (recorded by the program double) and the reminders' install dates, for
// the closing page and the early exit, with and without the computer
// maker's preload answers; and how programs are started and waited for.
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "platform/testing/TempRoot.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/ProgramLaunch.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using postinstall::testing::number;
using postinstall::testing::Option;
using postinstall::testing::text;

// The codes sent to the host, in order. The host callback is a plain function pointer that cannot
// carry the fixture, hence a global, which SetUp empties for each case.
std::vector<std::int32_t> g_calls;
std::int32_t RecordCall(std::int32_t code, void*, std::int32_t, std::int32_t) {
  g_calls.push_back(code);
  return 1;
}

// The subkey option "SOFTWARE\Nuvela\" followed by the printer's name; the reminder answers and
// install dates are kept below it.
constexpr const char* kPrinterValues = "SOFTWARE\\Nuvela\\Test Printer";

// Sets up a printer, a desktop and two registered programs that are played by one recording
// double. Exit drives a whole wizard session to its end, and Runs and InstallTimeWritten then show
// what it left behind.
class WizardExitTest : public postinstall::testing::PostInstallTest {
 protected:
  void SetUp() override {
    PostInstallTest::SetUp();
    g_calls.clear();
    window->m_pfnHostCallback = &RecordCall;
    postinstall::testing::SetMachineText("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                                         "C:\\Program Files");
    postinstall::testing::SetMachineText(
        "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Test Printer\\PrinterDriverData", "OriginalFriendlyName",
        "Test Printer");
    postinstall::testing::SetMachineText(kPrinterValues, "Probe", "x");
    HKEY values = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrinterValues, 0, KEY_ALL_ACCESS, &values) == ERROR_SUCCESS) {
      // A date left by an earlier case would otherwise pass for one written by the exit under
      // test.
      RegDeleteValueA(values, "RegistrationInstallTime");
      RegCloseKey(values);
    }
    // The desktop, as the shell names it when a user logs on.
    char desktop[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_COMMON_DESKTOPDIRECTORY, TRUE));
    const std::string double_ = platform::testing::programFolder() + "/postinstall_program_double";
    // Both names lead to the same double, so a recorded run is told apart by the program path at
    // its start.
    ASSERT_TRUE(platform::registerProgram("center.exe", double_));
    ASSERT_TRUE(platform::registerProgram("launchpad.exe", double_));
    // Starts at zero and is counted up once for each recorded run. The name is what lets the
    // double, a separate process, reach it.
    runs_ = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
    ASSERT_NE(runs_, nullptr);
  }
  void TearDown() override {
    if (runs_) CloseHandle(runs_);
    // Cleared because the tests with tables call TearDown themselves and the framework calls it
    // again; the handle must not be closed twice.
    runs_ = nullptr;
    PostInstallTest::TearDown();
  }
  static std::vector<Option> EditionOptions(std::vector<Option> extra) {
    std::vector<Option> options{number("IDO_SUPPORT_AUTOALIGNMENT", 1),
                                text("IDO_AIO_EXECUTABLENAME_PATH", "\\Center\\"),
                                text("IDO_AIO_EXE", "center.exe"),
                                text("IDO_LAUNCHPAD_EXECUTABLENAME_PATH", "\\Pad\\"),
                                text("IDO_LAUNCHPAD_EXE", "launchpad.exe"),
                                text("IDO_QCTR_APPSEARCH_PARAM", "/appsearch"),
                                text("IDO_PRELOAD_KEY_DESKTOPICON1", "DesktopIcon1"),
                                text("IDO_PRELOAD_KEY_DESKTOPICON2", "DesktopIcon2"),
                                text("IDO_PRELOAD_KEY_LAUNCHAIO", "LaunchCenter"),
                                text("IDO_PRELOAD_KEY_LAUNCHAIO_APPSEARCH", "LaunchCenterAppSearch"),
                                text("IDO_PRELOAD_KEY_LAUNCHTHELAUNCHPAD", "LaunchTheLaunchPad"),
                                text("IDO_SHOWREGISTRATIONREMINDER_KEYNAME", "ShowRegistrationReminder"),
                                text("IDO_REGISTRATIONINSTALLTIME_KEYNAME", "RegistrationInstallTime"),
                                text("IDO_WINNT_SUBKEY", "SOFTWARE\\Nuvela\\")};
    options.insert(options.end(), extra.begin(), extra.end());
    return options;
  }
  // Runs the exit on a wizard of the session, as a page does, and lets the
  // session that the exit ended go.
  void Exit(BOOL placeIcon, BOOL launchApp, BOOL lastPage) {
    // Made with new because the exit may delete the sheet; after ExitInstallBackendWizard the
    // pointer must not be used.
    auto* sheet = new CInstallBackendWizardSheet(400, nullptr);
    window->m_pInstallWizard = sheet;
    sheet->Track(window->m_pInstallWizard);
    ASSERT_TRUE(sheet->CreateModeless(false));
    sheet->ExitInstallBackendWizard(placeIcon, launchApp, lastPage);
    // The session retired itself with the wizard's end.
    EXPECT_EQ(theCXKUTabDlg, nullptr);
    // The session has retired itself, so the fixture gives up its ownership first; otherwise it
    // would delete an object that the collection below takes care of.
    window.release();
    utility::CollectRetiredSessions();
  }
  // The runs of the program double, "program|argument|...", once `count`
  // of them are recorded.
  std::vector<std::string> Runs(std::size_t count) {
    // Each wait takes one count from the semaphore, so a run is consumed once and a later call
    // waits for new ones. With a count of 0 the log is read at once, which suits programs that
    // were already waited for.
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(WaitForSingleObject(runs_, 20000), WAIT_OBJECT_0);
    return postinstall::testing::ProgramRuns();
  }
  static bool InstallTimeWritten() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrinterValues, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    // Asks only whether the value exists; its content is not compared. A key that cannot be opened
    // counts as no date.
    const bool there =
        RegQueryValueExA(key, "RegistrationInstallTime", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return there;
  }

  HANDLE runs_ = nullptr;
};

// These have to match what GetCenterPath and GetLaunchPadPath build from the program-files folder
// in SetUp and the options in EditionOptions.
const std::string kCenter = "C:\\Program Files\\Center\\center.exe";
const std::string kPad = "C:\\Program Files\\Pad\\launchpad.exe";

TEST_F(WizardExitTest, TheExitPlacesTheIconsAndStartsTheProgramsThePagesOrThePreloadAnswersAsk) {
  struct Case {
    const char* what;
    std::vector<Option> options;
    std::string preload;
    bool center, pad;
    // Handed to Exit as they are. In the case where the preload declines the icons, icon and
    // launch are both 1, yet nothing appears: last is 0, so DesktopIcon2=0 and LaunchCenter=0
    // decide.
    BOOL icon, launch, last;
    // The links found on the common desktop; an empty text means that there must be none.
    std::string links;
    // Must be listed in sorted order, since the recorded runs are sorted before they are compared.
    std::vector<std::string> runs;
    bool installTime;
  };
  const Case cases[] = {
      {"the Exit button without preload file",
       {number("IDO_AIO_FAMILY", 1), number("IDO_LAUNCH_QCTR_APPSEARCH", 1)},
       "",
       true,
       false,
       1,
       1,
       0,
       "Photo and Imaging Center.lnk",
       {kCenter + "|/appsearch"},
       true},
      {"the closing page with both boxes cleared still searches",
       {number("IDO_AIO_FAMILY", 1), number("IDO_LAUNCH_QCTR_APPSEARCH", 1)},
       "",
       true,
       false,
       0,
       0,
       1,
       "",
       {kCenter + "|/appsearch"},
       false},
      {"the preload file declines the icons of an early exit",
       {number("IDO_AIO_FAMILY", 1)},
       "[Preload]\nDesktopIcon2=0\nLaunchCenter=0\n",
       true,
       false,
       1,
       1,
       0,
       "",
       {},
       true},
      {"the launch pad edition shows only the launch pad's icon",
       {number("IDO_AIO_FAMILY", 1), number("IDO_SUPPORT_LAUNCHPAD", 1)},
       "",
       true,
       true,
       1,
       1,
       1,
       "Printer Launch Pad.lnk",
       {kCenter, kPad},
       false},
      {"nothing present: nothing placed or started",
       {number("IDO_AIO_FAMILY", 1)},
       "",
       false,
       false,
       1,
       1,
       0,
       "",
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Afresh();
    SetUp();
    // The edition follows SetUp so that the case's own options are in force before the wizard is
    // made.
    Edition(EditionOptions(c.options));
    if (!c.preload.empty()) Preload(c.preload);
    if (c.center) File(kCenter);
    if (c.pad) File(kPad);
    Exit(c.icon, c.launch, c.last);
    EXPECT_EQ(postinstall::testing::LinksIn(CSIDL_COMMON_DESKTOPDIRECTORY), c.links);
    std::vector<std::string> runs = Runs(c.runs.size());
    // These programs run side by side and may record themselves in either order, so sorting makes
    // the comparison steady: "...\Center\..." comes before "...\Pad\...".
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(InstallTimeWritten(), c.installTime);
    // The session with the printer has to be closed before anything else is reported to the host.
    EXPECT_EQ(g_calls.front(), CBCloseSession);
    ::unlink((platform::rootPath() + "/program-runs.log").c_str());
    TearDown();
  }
}

TEST_F(WizardExitTest, AReminderDeclinedBeforeLosesItsInstallTimeAtAnEarlyExitOnly) {
  Edition(EditionOptions({}));
  // A date is stored first, so that its absence at the end proves a deletion and not merely that
  // nothing was written.
  postinstall::testing::SetMachineText(kPrinterValues, "RegistrationInstallTime", "01012026");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrinterValues, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const DWORD declined = 0;
  RegSetValueExA(key, "ShowRegistrationReminder", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&declined),
                 sizeof declined);
  RegCloseKey(key);
  Exit(1, 1, 0);
  EXPECT_FALSE(InstallTimeWritten());
}

TEST_F(WizardExitTest, TheMutexGoesWithTheExitAndASuppressedWizardEndsAtOnce) {
  Edition(EditionOptions({}));
  auto* sheet = new CInstallBackendWizardSheet(400, nullptr);
  window->m_pInstallWizard = sheet;
  sheet->Track(window->m_pInstallWizard);
  ASSERT_TRUE(sheet->CreateModeless(false));
  HANDLE probe = OpenMutexA(SYNCHRONIZE, FALSE, "PnqtInstallMutex");
  ASSERT_NE(probe, nullptr);
  // Closed at once: a handle kept here would hold the named mutex alive, and the check after the
  // exit would still find it.
  CloseHandle(probe);
  // The utility window's road for a computer whose maker suppressed the
  // dialogs: the closing page's finish on the hidden wizard.
  sheet->OnCheckChanged();
  EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, "PnqtInstallMutex"), nullptr);
  // The whole sequence is compared, so a second close of the session or a notice sent too early
  // fails the test as well.
  EXPECT_EQ(g_calls, (std::vector<std::int32_t>{CBCloseSession, CBNotifyXKUClosed}));
  window.release();
  utility::CollectRetiredSessions();
  // A start value that differs from the expected 0, so a read that fails and leaves the variable
  // alone cannot pass.
  DWORD running = 2;
  DWORD size = sizeof running;
  CRegistry registry;
  registry.SetFriendlyName("Test Printer");
  ASSERT_TRUE(registry.Open(nullptr, "XKU", 0, KEY_READ));
  DWORD type = REG_DWORD;
  registry.Read(reinterpret_cast<BYTE*>(&running), &size, &type, "Install Running");
  EXPECT_EQ(running, 0u);
}

// The media count only once found: media not found leave no root (the last
// drive walked would make the whole drive count). An unquoted line runs the
// program it names, never a file planted where its first word leads
// ("C:\\Program"), also when that file lies in an allowed folder.
TEST_F(WizardExitTest, ProgramsStartOnlyByTheirOwnPathFromTheProductOrTheMedia) {
  const struct {
    const char* what;
    std::string drives;  // drives besides C
    char media;          // the drive holding the media's file, or 0
  } setups[] = {
      {"media found on D:", "d", 'd'},
      {"media not found, D: walked last", "d", 0},
      {"media not found, C: walked last", "", 0},
      {"media found on C:", "", 'c'},
  };
  const struct {
    std::string line;
    // One digit for each setup, in the order of the table above. "1000" starts only with the media
    // on D:, and "0001" only with the media on C:, where the whole drive then counts. The path
    // with ".." is refused even there, and so is a bare program name.
    std::string started;  // per setup, '1' where it starts
    std::string run;
  } cases[] = {
      {"C:\\Program Files\\Center\\center.exe /x \"a b\"", "1111", kCenter + "|/x|a b"},
      {"\"C:\\Program Files\\Center\\center.exe\" /y", "1111", kCenter + "|/y"},
      {"D:\\Setup\\center.exe /m", "1000", "D:\\Setup\\center.exe|/m"},
      {"C:\\Elsewhere\\center.exe /z", "0001", "C:\\Elsewhere\\center.exe|/z"},
      {"C:\\Program Files\\Center\\..\\..\\Elsewhere\\center.exe", "0000", ""},
      {"center.exe", "0000", ""},
  };
  for (std::size_t i = 0; i < std::size(setups); ++i) {
    const auto& setup = setups[i];
    SCOPED_TRACE(setup.what);
    Afresh();
    SetUp();
    Edition(EditionOptions({}));
    for (char letter : setup.drives) Drive(letter);
    File(kCenter);
    // A program planted where an unquoted path's first word would lead.
    File("C:\\Program");
    // Present in each setup, so a refusal comes from the rule about folders and not from a missing
    // file.
    File("C:\\Elsewhere\\center.exe");
    if (setup.drives.find('d') != std::string::npos) File("D:\\Setup\\center.exe");
    // The tag must be in place before the sheet below is constructed, because that is when the
    // media are looked for; LaunchProgram is static and relies on the root this leaves.
    if (setup.media) File(std::string(1, setup.media) + ":\\pnqtcd1.tag");
    { CInstallBackendWizardSheet sheet(400, nullptr); }
    for (const auto& c : cases) {
      SCOPED_TRACE(c.line);
      const bool starts = c.started[i] == '1';
      ::unlink((platform::rootPath() + "/program-runs.log").c_str());
      // Waiting for the program means that its run is already in the log when the next line reads
      // it.
      EXPECT_EQ(CInstallBackendWizardSheet::LaunchProgram(c.line.c_str(), TRUE), starts ? 1 : -1);
      EXPECT_EQ(Runs(0), starts ? std::vector<std::string>{c.run} : std::vector<std::string>{});
    }
    TearDown();
  }
}

TEST_F(WizardExitTest, AWaitForAProgramEndsAtItsBoundOrWhenCancelled) {
  Edition(EditionOptions({}));
  File(kCenter);
  // Keeps the double running until the event below is set, so neither wait can end because the
  // program finished.
  platform::setRootSetting("programs.hold", "1");
  // A manual-reset event: one SetEvent at the end lets both held programs go.
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "PostInstallProgramsRelease");
  ASSERT_NE(release, nullptr);
  const DWORD bound = postinstall::ProgramWaitBound();
  // The bound outlives this test, so the old value is kept and put back right after the one start
  // that needs a short wait.
  postinstall::SetProgramWaitBound(300);
  EXPECT_EQ(CInstallBackendWizardSheet::LaunchProgram(kCenter.c_str(), TRUE), 0);
  postinstall::SetProgramWaitBound(bound);
  // Takes the first program's count from the semaphore. Without this the canceller would wake on
  // the first run and could cancel before the second wait had begun.
  EXPECT_EQ(WaitForSingleObject(runs_, 20000), WAIT_OBJECT_0);
  // The cancel has to come from another thread, since LaunchProgram blocks this one; it is sent
  // only once the second program has recorded its run.
  std::thread canceller([this] {
    EXPECT_EQ(WaitForSingleObject(runs_, 20000), WAIT_OBJECT_0);
    postinstall::CancelProgramWait();
  });
  EXPECT_EQ(CInstallBackendWizardSheet::LaunchProgram(kCenter.c_str(), TRUE), 0);
  canceller.join();
  SetEvent(release);
  CloseHandle(release);
}

}  // namespace
