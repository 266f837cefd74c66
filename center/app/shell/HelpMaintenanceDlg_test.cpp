// The help and maintenance dialog as a person uses it: each status link
// starts the status program by its full path in the printer driver's
// folder on its tab (the product name first when the edition names one),
// a program that cannot start is told in message 33 with the dialog
// staying, the help links open their topics, the About link the About
// box; the VSI-only layout and the fax part follow the edition.
#include "center/app/shell/HelpMaintenanceDlg.h"

#include "center/testing/CenterResources.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDoubles.h"
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace help_maintenance_dlg_test {
namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// The expected path on NT systems after NT 4. The tests that don't set an "os" of their own rely
// on the test system being one of these.
constexpr char kDriverProgram[] = "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\pnqtpswx.exe";

// Reads the expected wording from the same string resources as the dialog, so a changed text needs
// no change here.
std::string loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text.str();
}

// The program double's runs: the program as started, then its arguments.
std::vector<std::vector<std::string>> programRuns() {
  // Each log line is one run, its words separated by tabs. A log that doesn't exist reads as no
  // runs, which the test of a failing start depends on.
  std::vector<std::vector<std::string>> all;
  std::ifstream log(platform::rootPath() + "/program-runs.log");
  for (std::string line; std::getline(log, line);) {
    std::vector<std::string> words;
    std::stringstream split(line);
    for (std::string word; std::getline(split, word, '\t');) words.push_back(word);
    all.push_back(words);
  }
  return all;
}

// The arguments of a run as one line, as the status program reads them.
std::string argumentLine(const std::vector<std::string>& run) {
  std::string line;
  // Index 0 is the program itself and is skipped. A run of program, "/T=100" and "/L=a" gives
  // "/T=100 /L=a", and a run without arguments gives an empty line. Joining also puts back
  // together a product name that was split at its spaces.
  for (std::size_t i = 1; i < run.size(); ++i) line += (i > 1 ? " " : "") + run[i];
  return line;
}

std::vector<std::string> helpTopicsOpened() {
  std::vector<std::string> topics;
  std::ifstream log(platform::rootPath() + "/user/help.log");
  for (std::string line; std::getline(log, line);) {
    // The first field names the help file; lines for other help files are passed over, so they
    // can't upset the counts.
    if (line.substr(0, line.find('\t')).find("pnqtsccp.hlp") == std::string::npos) continue;
    // The topic is the last field. In a line without a tab rfind gives npos, and npos + 1 wraps to
    // 0, so the whole line is taken.
    topics.push_back(line.substr(line.rfind('\t') + 1));
  }
  return topics;
}

// The place of a control in the window's client coordinates, the ones the dialog uses for its
// layout. A null source window means the screen, and the count of 2 converts both corners of the
// rectangle in one call.
RECT placeIn(HWND window, HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// A test first calls Edition, since the dialog reads the settings while it opens, and then Run
// with the steps to carry out on the open window. Run returns DoModal's result, so each test can
// also check how the dialog was ended.
class HelpMaintenanceDlgTest : public ::testing::Test {
 protected:
  // The dialog's template and texts come from this module; a failed assertion here keeps the
  // test's body from running.
  void SetUp() override { ASSERT_NE(resources.module(), nullptr); }
  void Edition(DWORD vsiOnly, DWORD standaloneFax) {
    // Held in a member so that the settings outlast this call and are still there when the dialog
    // paints.
    edition = std::make_unique<ui::testing::OptionLibrary>(
        "pnqtjswr.dll", std::vector<ui::testing::Option>{ui::testing::number("IDO_AIO_VSIONLY", vsiOnly),
                                                         ui::testing::number("IDO_STANDALONEFAX", standaloneFax)});
  }
  // The steps run while DoModal is in its message loop. DoModal returns only when the dialog ends,
  // so the steps have to finish by closing the window.
  INT_PTR Run(const std::function<void(UiDriver&, HWND)>& drive) {
    auto dialog = std::make_unique<CHelpMaintenanceDlg>();
    return platform::user::testing::shownWhileDriven<INT_PTR>([&] { return dialog->DoModal(); },
                                                              [&](UiDriver& ui) {
                                                                // "#32770" is the window class of every standard
                                                                // Windows dialog, message boxes included, so the
                                                                // title is needed to pick out this one.
                                                                HWND window = ui.waitFor(Query::ofClass("#32770").withText(
                                                                    "Tools and Maintenance"));
                                                                ASSERT_NE(window, nullptr);
                                                                drive(ui, window);
                                                              });
  }
  // A link takes a click on its picture or its text, which start at its left.
  static bool ClickLink(UiDriver& ui, HWND window, int id) {
    HWND link = ui.child(window, id);
    const RECT place = ui.clientScreenRect(link);
    // 22 pixels from the left at half the height: a link 30 pixels high is clicked at (22, 15).
    return ui.clickAt(link, POINT{22, (place.bottom - place.top) / 2});
  }
  // Ends the dialog by its own button, which makes Run return 1. An assertion that fails here
  // leaves this helper only, not the test that called it.
  static void Close(UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.click(ui.child(window, CHelpMaintenanceDlg::kClose)));
    ASSERT_TRUE(ui.waitUntilGone(window));
  }

  center::testing::CenterResources resources;
  std::unique_ptr<ui::testing::OptionLibrary> edition;
};

TEST_F(HelpMaintenanceDlgTest, EachStatusLinkStartsTheStatusProgramOnItsTabWithTheProductName) {
  Edition(0, 0);
  ASSERT_TRUE(center::testing::installConfigLibrary());
  // Puts the double in the status program's place under the same file name, so the dialog's own
  // path and start code run unchanged.
  ASSERT_TRUE(platform::registerProgram("pnqtpswx.exe", platform::testing::programFolder() + "/postinstall_program_double"));
  // The semaphore starts at 0 and is shared with the double by name, so it must exist before the
  // first click.
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  ASSERT_NE(ran, nullptr);
  const struct {
    int link;
    int tab;
  } cases[] = {{CHelpMaintenanceDlg::kStatusLink, 100}, {CHelpMaintenanceDlg::kInkLink, 101},
               {CHelpMaintenanceDlg::kCleanLink, 102},  {CHelpMaintenanceDlg::kAlignLink, 103},
               {CHelpMaintenanceDlg::kTestPageLink, 104}, {CHelpMaintenanceDlg::kSettingsLink, 105}};
  EXPECT_EQ(Run([&](UiDriver& ui, HWND window) {
              for (const auto& c : cases) {
                SCOPED_TRACE(c.tab);
                ASSERT_TRUE(ClickLink(ui, window, c.link));
                // Waiting for each run before the next click keeps the log in the order of the
                // cases, which the comparison by index below needs.
                ASSERT_EQ(WaitForSingleObject(ran, 10000), WAIT_OBJECT_0);
              }
              Close(ui, window);
            }),
            1);
  CloseHandle(ran);
  const auto runs = programRuns();
  // Must stop the test on a mismatch, because the loop uses one index for both the runs and the
  // cases.
  ASSERT_EQ(runs.size(), std::size(cases));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(cases[i].tab);
    EXPECT_EQ(runs[i][0], kDriverProgram);
    // Compares the whole line, so the order of the switches and the absence of extra ones are
    // checked too; the ink link has to end in "/T=101 /L=a".
    EXPECT_EQ(argumentLine(runs[i]), std::string("/M=") + center::testing::kProductName + " /T=" +
                                         std::to_string(cases[i].tab) + " /L=a");
  }
}

// Unlike the test before it, this one installs no configuration library, so the product name can't
// be read and the /M switch has to be missing altogether, not merely empty.
TEST_F(HelpMaintenanceDlgTest, WithoutAProductNameTheTabAndLanguageAreAllTheProgramGets) {
  Edition(0, 0);
  ASSERT_TRUE(platform::registerProgram("pnqtpswx.exe", platform::testing::programFolder() + "/postinstall_program_double"));
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  ASSERT_NE(ran, nullptr);
  EXPECT_EQ(Run([&](UiDriver& ui, HWND window) {
              ASSERT_TRUE(ClickLink(ui, window, CHelpMaintenanceDlg::kStatusLink));
              ASSERT_EQ(WaitForSingleObject(ran, 10000), WAIT_OBJECT_0);
              Close(ui, window);
            }),
            1);
  CloseHandle(ran);
  const auto runs = programRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0][0], kDriverProgram);
  EXPECT_EQ(argumentLine(runs[0]), "/T=100 /L=a");
}

// StatusProgramPath is static and needs no window, so neither an edition nor an open dialog is set
// up.
TEST_F(HelpMaintenanceDlgTest, TheProgramLiesInTheDriverFolderOfTheSystemOrInTheSystemFolderOn9x) {
  const struct {
    const char* os;
    const char* path;
  } cases[] = {{"xp", kDriverProgram},
               {"2000", kDriverProgram},
               {"nt4", "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\2\\pnqtpswx.exe"},
               {"98", "C:\\WINDOWS\\system32\\pnqtpswx.exe"},
               {"me", "C:\\WINDOWS\\system32\\pnqtpswx.exe"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os);
    // The path is worked out afresh at each call, so changing the system between cases is enough.
    // The system folder is the same in all five; what varies is the part after it: folder 3,
    // folder 2 or none.
    platform::setRootSetting("os", c.os);
    EXPECT_EQ(CHelpMaintenanceDlg::StatusProgramPath(), CString(c.path));
  }
}

// No program is registered under the status program's name, which is what makes the start fail.
TEST_F(HelpMaintenanceDlgTest, AStatusProgramThatCannotStartIsToldInMessage33AndTheDialogStays) {
  Edition(0, 0);
  const struct {
    bool product;
    std::string caption;
  } cases[] = {{true, center::testing::kProductName}, {false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // The second case has to remove the library that the first one installed; otherwise the
    // product name would still be found and the caption wouldn't be empty.
    if (c.product) ASSERT_TRUE(center::testing::installConfigLibrary());
    else DeleteFileA((center::testing::systemFolder() + "\\pnqtcfg.so").c_str());
    EXPECT_EQ(Run([&](UiDriver& ui, HWND window) {
                ASSERT_TRUE(ClickLink(ui, window, CHelpMaintenanceDlg::kInkLink));
                HWND box = ui.waitForMessageBox();
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(ui.messageBoxText(box), loaded(33));
                EXPECT_EQ(ui.text(box), c.caption);
                // The dialog must own the box: that keeps it disabled until the box is answered.
                EXPECT_EQ(GetWindow(box, GW_OWNER), window);
                ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
                // The box has to be gone before the dialog can take the click on its close button.
                ASSERT_TRUE(ui.waitUntilGone(box));
                EXPECT_TRUE(ui.isVisible(window));
                Close(ui, window);
              }),
              1);
  }
  // Checked after both cases, so a start that went through in spite of the message would show up
  // here.
  EXPECT_TRUE(programRuns().empty());
}

TEST_F(HelpMaintenanceDlgTest, TheHelpLinksOpenTheirTopicsAndTheAboutLinkTheAboutBox) {
  Edition(0, 0);
  EXPECT_EQ(Run([&](UiDriver& ui, HWND window) {
              // Taken before any click, so the picture shows the dialog as it opens. An empty list
              // is the passing result.
              EXPECT_EQ(galleryPicture(window, "center-help-maintenance"), std::vector<std::string>{});
              for (int link : {CHelpMaintenanceDlg::kHelpLink1, CHelpMaintenanceDlg::kHelpLink2,
                               CHelpMaintenanceDlg::kHelpLink3}) {
                // Help gives no signal to wait on, so the test counts log entries. Waiting for one
                // more after each click also fixes the order checked at the end.
                const std::size_t before = helpTopicsOpened().size();
                ASSERT_TRUE(ClickLink(ui, window, link));
                ASSERT_TRUE(ui.waitUntil([&] { return helpTopicsOpened().size() == before + 1; }));
              }
              ASSERT_TRUE(ClickLink(ui, window, CHelpMaintenanceDlg::kAboutLink));
              HWND about = ui.waitFor(Query::ofClass("#32770").withText("About Scanner Center"));
              ASSERT_NE(about, nullptr);
              // Covers the parent that OnAbout sets: without it the About box would not be tied to
              // this dialog.
              EXPECT_EQ(GetWindow(about, GW_OWNER), window);
              ASSERT_TRUE(ui.click(ui.child(about, CAboutDlg::kClose)));
              ASSERT_TRUE(ui.waitUntilGone(about));
              EXPECT_TRUE(ui.isVisible(window));
              Close(ui, window);
            }),
            1);
  // Also shows that the About link opened no help topic, since the list must hold these three and
  // nothing more.
  EXPECT_EQ(helpTopicsOpened(), (std::vector<std::string>{"503", "504", "505"}));
}

TEST_F(HelpMaintenanceDlgTest, AVsiOnlyEditionHidesTheHelpLinksAndMovesTheOthersIntoTheirPlaces) {
  Edition(1, 0);
  EXPECT_EQ(Run([&](UiDriver& ui, HWND window) {
              for (int link : {CHelpMaintenanceDlg::kHelpLink1, CHelpMaintenanceDlg::kHelpLink2,
                               CHelpMaintenanceDlg::kHelpLink3})
                EXPECT_FALSE(ui.isVisible(ui.child(window, link))) << link;
              // Hidden windows keep their rectangles, and the layout moves neither the clean link
              // nor the help links, so the places measured here are still those that the dialog
              // started from.
              const RECT clean = placeIn(window, ui.child(window, CHelpMaintenanceDlg::kCleanLink));
              const RECT help = placeIn(window, ui.child(window, CHelpMaintenanceDlg::kHelpLink1));
              const LONG step = help.top - clean.top;
              // With a step of 0 all five links would be expected at one place, and the checks
              // below would prove nothing about their spacing.
              ASSERT_GT(step, 0);
              const struct {
                int link;
                int steps;
              } moved[] = {{CHelpMaintenanceDlg::kStatusLink, 0},   {CHelpMaintenanceDlg::kTestPageLink, 1},
                           {CHelpMaintenanceDlg::kInkLink, 2},      {CHelpMaintenanceDlg::kSettingsLink, 3},
                           {CHelpMaintenanceDlg::kAboutLink, 4}};
              // The order is the one on screen, with the test page before ink. With the clean link
              // at 40 and the help link at 60, the settings link belongs at 60 + 3 * 20 = 120.
              for (const auto& m : moved) {
                SCOPED_TRACE(m.link);
                HWND link = ui.child(window, m.link);
                EXPECT_TRUE(ui.isVisible(link));
                const RECT place = placeIn(window, link);
                EXPECT_EQ(place.left, clean.left);
                EXPECT_EQ(place.top, help.top + m.steps * step);
                EXPECT_EQ(place.right - place.left, clean.right - clean.left);
                EXPECT_EQ(place.bottom - place.top, clean.bottom - clean.top);
              }
              EXPECT_EQ(galleryPicture(window, "center-help-maintenance-vsi-only"), std::vector<std::string>{});
              Close(ui, window);
            }),
            1);
}

// Both values run through the same checks, so one pass shows the fax controls hidden and the other
// shows them visible, with a help link visible in both.
TEST_F(HelpMaintenanceDlgTest, TheFaxPartShowsOnlyInAStandaloneFaxEdition) {
  for (DWORD fax : {0u, 1u}) {
    SCOPED_TRACE(fax);
    Edition(0, fax);
    EXPECT_EQ(Run([&](UiDriver& ui, HWND window) {
                for (int control :
                     {CHelpMaintenanceDlg::kFaxLink, CHelpMaintenanceDlg::kFaxText, CHelpMaintenanceDlg::kFaxHeading})
                  EXPECT_EQ(ui.isVisible(ui.child(window, control)), fax == 1) << control;
                EXPECT_TRUE(ui.isVisible(ui.child(window, CHelpMaintenanceDlg::kHelpLink1)));
                // The dialog without the fax part already has its picture compared in the help
                // links' test, so only the fax edition is compared here.
                if (fax) EXPECT_EQ(galleryPicture(window, "center-help-maintenance-fax"), std::vector<std::string>{});
                Close(ui, window);
              }),
              1);
  }
}

TEST_F(HelpMaintenanceDlgTest, TheFaxLinkStartsTheFaxSetUp) {
  Edition(0, 1);
  ASSERT_TRUE(platform::registerProgram("pnqtFax.exe", platform::testing::programFolder() + "/postinstall_program_double"));
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  ASSERT_NE(ran, nullptr);
  EXPECT_EQ(Run([&](UiDriver& ui, HWND window) {
              ASSERT_TRUE(ClickLink(ui, window, CHelpMaintenanceDlg::kFaxLink));
              ASSERT_EQ(WaitForSingleObject(ran, 10000), WAIT_OBJECT_0);
              Close(ui, window);
            }),
            1);
  CloseHandle(ran);
  const auto runs = programRuns();
  ASSERT_EQ(runs.size(), 1u);
  // Only the file name is checked, as the folder is not this dialog's choice; the argument has to
  // match exactly.
  EXPECT_NE(runs[0][0].find("pnqtFax.exe"), std::string::npos) << runs[0][0];
  EXPECT_EQ(argumentLine(runs[0]), "InvokeFSU");
}

// While the fax program runs, the link starts no other: the task dialogs'
// OK notice (type 21) says so, and the dialog stays.
TEST_F(HelpMaintenanceDlgTest, TheFaxLinkWhileTheFaxProgramRunsStartsNoOtherAndShowsTheNotice) {
  Edition(0, 1);
  center::testing::TaskDialogsScript* dialogs = center::testing::taskDialogsScript();
  ASSERT_NE(dialogs, nullptr);
  // Clears what earlier use may have recorded, so that the wait for a notice below can't be met by
  // an old one.
  dialogs->reset();
  // The program the link would start is registered as well. A start that should not happen would
  // then succeed and appear in the log as a second run, instead of failing unnoticed.
  for (const char* program : {"pnqtFax.exe", "FaxCtr.exe"})
    ASSERT_TRUE(platform::registerProgram(program, platform::testing::programFolder() + "/postinstall_program_double"));
  // Has to be set before the fax program starts, so that it stays running while the link is
  // clicked.
  platform::setRootSetting("programs.hold", "1");
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  // A manual-reset event that starts unsignalled: once set it stays set, so it releases every
  // program waiting on it.
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "PostInstallProgramsRelease");
  ASSERT_NE(ran, nullptr);
  ASSERT_NE(release, nullptr);
  // CreateProcessA takes its command line as a writable buffer, which a string literal is not.
  std::string line = "FaxCtr.exe";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION fax{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &fax));
  // Makes sure that the fax program is up before the dialog opens; a click that came earlier could
  // find none running.
  ASSERT_EQ(WaitForSingleObject(ran, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(Run([&](UiDriver& ui, HWND window) {
              ASSERT_TRUE(ClickLink(ui, window, CHelpMaintenanceDlg::kFaxLink));
              // The notice goes to the scripted task dialogs, so the test watches their record and
              // not the screen.
              ASSERT_TRUE(ui.waitUntil([&] { return !dialogs->kinds().empty(); }));
              EXPECT_TRUE(ui.isVisible(window));
              Close(ui, window);
            }),
            1);
  // Exactly one entry: the notice is shown once, and no other task dialog comes with it.
  EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{21});
  // Released only now, after the dialog has closed, so the fax program was running through the
  // whole click. The wait that follows lets it end before its handles are closed.
  SetEvent(release);
  EXPECT_EQ(WaitForSingleObject(fax.hProcess, 10000), WAIT_OBJECT_0);
  CloseHandle(fax.hThread);
  CloseHandle(fax.hProcess);
  CloseHandle(release);
  CloseHandle(ran);
  // The one run is the fax program's own.
  const auto runs = programRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0][0], "FaxCtr.exe");
}

// Neither way goes through OnCloseButton; both end in the base class's cancel handling, so Run
// returns IDCANCEL and not the button's 1.
TEST_F(HelpMaintenanceDlgTest, EscapeAndTheCloseBoxCancel) {
  Edition(0, 0);
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape);
    EXPECT_EQ(Run([&](UiDriver& ui, HWND window) {
                // The close box is imitated by a posted message, which returns at once instead of
                // holding the driver until the dialog has handled it.
                if (escape)
                  ASSERT_TRUE(ui.pressKey(ui.child(window, CHelpMaintenanceDlg::kClose), VK_ESCAPE));
                else
                  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
                ASSERT_TRUE(ui.waitUntilGone(window));
              }),
              IDCANCEL);
  }
}

}  // namespace
}  // namespace help_maintenance_dlg_test
