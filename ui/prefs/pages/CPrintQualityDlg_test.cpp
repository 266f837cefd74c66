// The print quality dialog as a person uses it: a quality chosen by its
// radio or picture, what OK, Cancel and the close box leave in the
// settings, the edition without the maximum quality, and the buttons that
// open the status program's topics and help.
#include "ui/prefs/pages/CPrintQualityDlg.h"

#include "driver/common/TzDevMode.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/testing/PreferencesRun.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace print_quality_dialog_test {

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::util::testing::windowPixel;

constexpr const char* kTitle = "Print Quality";

// Counts the refreshes that OnOK asks of the main dialog. The counter is atomic because the
// dialog's thread raises it while the test's thread resets and reads it.
class MainDialog : public PPMainSheetView {
 public:
  void RepaintAll() override {}
  void UpdateMediaButton() override { ++updates; }
  std::atomic<int> updates{0};
};

// Two threads share these members: the worker runs the modal dialog and stores result, while the
// test drives the window through ui. result may be read once close() has joined the worker. The
// manager is shared without a lock here, so the tests change it while no dialog is open.
class PrintQualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsLibrary::Instance().Init();
    TZDEVMODE record{};
    std::strcpy(record.dmPrinterFriendlyName, "Desk Printer");
    manager.CopyFromDevMode(&record);
    // Port 1 is outside the group 5, 6, 7 and 9 for which the dialog disables its topic buttons.
    manager.SetPortType(1);
  }
  void TearDown() override {
    // A worker is still joinable here when a failed assertion ended the test with the dialog open.
    // Cancelling lets DoModal return; without the join the thread's destructor would end the whole
    // program. This comes before Terminate because the dialog uses the library's resources.
    if (worker.joinable()) {
      if (HWND dialog = ui.find(Query::ofText(kTitle))) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      worker.join();
    }
    PrefsLibrary::Instance().Terminate();
  }
  // Runs the dialog on a window thread of its own, as the task menu does.
  HWND open(LONG quality) {
    manager.Quality().SetSlot(prefs::kPrintQuality, quality);
    // None of the tests has the dialog write 7, so a saved quality still at 7 shows that OK wrote
    // nothing.
    manager.Quality().SetSlot(prefs::kSavePrintQuality, 7);
    // Assigning to a thread that is still joinable ends the program, so close() has to finish
    // before open() is called again. The owner is set before DoModal because OnInitDialog skips
    // its set-up without a manager.
    worker = std::thread([this] {
      AfxSetResourceHandle(PrefsLibrary::Instance().ResourceLibrary());
      CPrintQualityDlg dialog;
      dialog.SetOwner(&manager, &mainDialog);
      result = dialog.DoModal();
    });
    window = ui.waitFor(Query::ofText(kTitle));
    return window;
  }
  void close(UINT how) {
    // The argument is either a button's id or WM_CLOSE, whose value 16 cannot be confused with
    // IDOK (1) or IDCANCEL (2).
    if (how == WM_CLOSE) {
      PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
      ASSERT_TRUE(ui.click(ui.child(window, static_cast<int>(how))));
    }
    ASSERT_TRUE(ui.waitUntilGone(window));
    // The window disappears before DoModal has returned, so it is the join that makes result ready
    // to read.
    worker.join();
  }
  LONG quality() { return manager.Quality().GetSlot(prefs::kPrintQuality); }
  LONG savedQuality() { return manager.Quality().GetSlot(prefs::kSavePrintQuality); }

  PPDevModeManager manager;
  MainDialog mainDialog;
  std::thread worker;
  UiDriver ui;
  HWND window = nullptr;
  INT_PTR result = 0;
};

// Each case opens a dialog of its own and compares the settings after the click and again after
// closing. The automatic case clicks nothing: -99 shows as -2, and OK writes -2 to both slots.
TEST_F(PrintQualityTest, OkWritesTheChosenQualityAndCancelOrTheCloseBoxWriteNothing) {
  struct Case {
    const char* name;
    LONG before;
    int shown;  // the radio checked at opening, 0 for none
    int click;  // 0 for none
    UINT close;
    LONG quality;
    LONG saved;
  };
  const Case cases[] = {
      {"automatic shows and becomes normal", -99, IDC_PQ_NORMAL, 0, IDOK, -2, -2},
      {"draft radio", -2, IDC_PQ_NORMAL, IDC_PQ_DRAFT, IDOK, -1, -1},
      {"best picture", -2, IDC_PQ_NORMAL, IDC_PQ_BEST_PICTURE, IDOK, -3, -3},
      {"maximum radio", -3, IDC_PQ_BEST, IDC_PQ_MAXIMUM, IDOK, -4, -4},
      {"normal picture from maximum", -4, IDC_PQ_MAXIMUM, IDC_PQ_NORMAL_PICTURE, IDOK, -2, -2},
      {"cancel", -1, IDC_PQ_DRAFT, IDC_PQ_MAXIMUM, IDCANCEL, -1, 7},
      {"close box", -1, IDC_PQ_DRAFT, IDC_PQ_BEST, WM_CLOSE, -1, 7},
      {"a quality no radio shows is kept", 3, 0, 0, IDOK, 3, 3},
  };
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_BESTPRINTQUALITY", 1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the count has to restart for each of them.
    mainDialog.updates = 0;
    ASSERT_NE(open(c.before), nullptr);
    for (int radio : {IDC_PQ_DRAFT, IDC_PQ_NORMAL, IDC_PQ_BEST, IDC_PQ_MAXIMUM})
      EXPECT_EQ(ui.checkState(ui.child(window, radio)), radio == c.shown ? BST_CHECKED : BST_UNCHECKED) << radio;
    if (c.click) {
      ASSERT_TRUE(ui.click(ui.child(window, c.click)));
      // The choice shows at once; the settings wait for OK.
      const int radio = c.click == IDC_PQ_BEST_PICTURE     ? IDC_PQ_BEST
                        : c.click == IDC_PQ_NORMAL_PICTURE ? IDC_PQ_NORMAL
                                                           : c.click;
      // The click is handled on the dialog's thread, so the check mark is polled. For a picture it
      // is the matching radio that is watched.
      EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(ui.child(window, radio)) == BST_CHECKED; }));
      EXPECT_EQ(quality(), c.before);
    }
    close(c.close);
    // OnCancel ends the dialog with IDOK too, so the result cannot tell the cases apart; the slots
    // and the refresh count do.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(quality(), c.quality);
    EXPECT_EQ(savedQuality(), c.saved);
    EXPECT_EQ(mainDialog.updates, c.close == IDOK ? 1 : 0);
  }
}

TEST_F(PrintQualityTest, WithoutTheMaximumQualityItCannotBeChosenAndACurrentMaximumIsKept) {
  OptionLibrary options("pnqtjswr.dll",
                        {number("IDO_SUPPORT_BESTPRINTQUALITY", 0), number("IDO_SUPPORT_PHOTOPRINTQUALITY", 1)});
  ASSERT_NE(open(-4), nullptr);
  EXPECT_FALSE(ui.isVisible(ui.child(window, IDC_PQ_MAXIMUM)));
  EXPECT_FALSE(ui.isEnabled(ui.child(window, IDC_PQ_MAXIMUM)));
  EXPECT_FALSE(ui.isVisible(ui.child(window, IDC_PQ_MAXIMUM_PICTURE)));
  // OnInitDialog sets the marks by comparing quality values, whatever the radio's visibility, so
  // -4 checks this one.
  EXPECT_EQ(ui.checkState(ui.child(window, IDC_PQ_MAXIMUM)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(ui.text(ui.child(window, IDC_PQ_BEST)), "&Photo");
  EXPECT_EQ(ui.text(ui.child(window, IDC_PQ_HEADING_ABOUT)), "About the three qualities");
  close(IDOK);
  // No radio was clicked, so m_lQuality still holds the -4 read at opening and OK writes it back.
  EXPECT_EQ(quality(), -4);
}

// The panel under the pointer takes the highlight colour across its bar
// and opens its bubble; pointing elsewhere gives both back.
TEST_F(PrintQualityTest, PointingAtAnExplainingPanelHighlightsItAndPointingElsewhereDoesNot) {
  ASSERT_NE(open(-2), nullptr);
  HWND panel = ui.child(window, IDC_PQ_PANEL1);
  const RECT place = ui.clientScreenRect(panel);
  const RECT dialog = ui.clientScreenRect(window);
  // The sampled point lies 10 pixels from the panel's right edge, well away from the pointer at
  // its middle, so it shows that the colour spans the bar.
  const int barX = place.right - place.left - 10;
  // Screen positions are turned into dialog coordinates. For a panel from 100 to 300 in a dialog
  // starting at 40, x is 200 - 40 = 160.
  ASSERT_TRUE(ui.moveTo(window, POINT{(place.left + place.right) / 2 - dialog.left, place.top + 4 - dialog.top}));
  EXPECT_TRUE(ui.waitUntil([&] { return windowPixel(panel, barX, 3) == ::GetSysColor(COLOR_HIGHLIGHT); }));
  // Its bubble opens at its right edge with the panel's heading and text.
  HWND bubble = nullptr;
  // The bubble is a top-level window and not a child of the dialog, so it is picked by the text of
  // its control 5247.
  ASSERT_TRUE(ui.waitUntil([&] {
    for (HWND top : ui.topLevelWindows())
      if (top != window && ui.text(ui.child(top, 5247)) == "Draft and normal quality") bubble = top;
    return bubble != nullptr;
  }));
  EXPECT_TRUE(ui.isVisible(bubble));
  EXPECT_EQ(ui.text(ui.child(bubble, 5248)),
            "Draft prints fastest with the least ink, for text you only read once; normal suits most documents.");
  // The bubble may overlap the panel by up to 30 pixels: with a right edge at 300, its left must
  // be 270 or more.
  EXPECT_GE(ui.screenRect(bubble).left, place.right - 30);
  EXPECT_EQ(platform::user::testing::galleryPicture(bubble, "prefs-print-quality-bubble"), std::vector<std::string>{});
  ASSERT_TRUE(ui.moveTo(window, POINT{4, 4}));
  EXPECT_TRUE(ui.waitUntil([&] { return windowPixel(panel, barX, 3) == ::GetSysColor(COLOR_BTNSHADOW); }));
  EXPECT_TRUE(ui.waitUntilGone(bubble, true));
  close(IDCANCEL);
}

// The status program takes the printer name as an argument of its own; the
// topics follow the buttons. Ports that cannot reach it disable both.
TEST_F(PrintQualityTest, TheTopicButtonsStartTheStatusProgramAndHelpOpensItsTopic) {
  // Starting pnqtdiro.exe runs a recorder instead, whose log is read further down.
  ASSERT_TRUE(
      platform::registerProgram("pnqtdiro.exe", platform::testing::programFolder() + "/prefs_argument_recorder"));
  // The count starts at 0, so each wait below blocks until a started program has released the
  // semaphore. Waiting between the two clicks also keeps the log in click order.
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PrefsArgumentRecorder");
  ASSERT_NE(ran, nullptr);
  OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_BESTPRINTQUALITY", 1)});
  ASSERT_NE(open(-2), nullptr);
  EXPECT_EQ(platform::user::testing::galleryPicture(window, "prefs-print-quality-dialog"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(ui.child(window, IDC_PQ_TIPS)));
  ASSERT_EQ(WaitForSingleObject(ran, 30000), WAIT_OBJECT_0);
  ASSERT_TRUE(ui.click(ui.child(window, IDC_PQ_DIAGNOSTICS)));
  ASSERT_EQ(WaitForSingleObject(ran, 30000), WAIT_OBJECT_0);
  ASSERT_TRUE(ui.click(ui.child(window, IDC_PQ_HELP)));
  close(IDCANCEL);
  CloseHandle(ran);

  std::ifstream in(platform::rootPath() + "/arguments.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Each run leaves three arguments and an empty line. Tips was clicked first, so topic 305
  // precedes 304.
  EXPECT_EQ(lines, (std::vector<std::string>{"/F=Desk Printer", "/T=305", "/L=a", "", "/F=Desk Printer", "/T=304",
                                             "/L=a", ""}));
  std::ifstream helpIn(platform::rootPath() + "/user/help.log");
  std::stringstream help;
  help << helpIn.rdbuf();
  // OnHelpButton passes command 1 and topic 42, which stand next to each other in the log,
  // separated by tabs.
  EXPECT_NE(help.str().find("\t1\t42"), std::string::npos) << help.str();

  // The port is changed between two dialogs because OnInitDialog reads it once, at opening.
  manager.SetPortType(6);
  ASSERT_NE(open(-2), nullptr);
  EXPECT_FALSE(ui.isEnabled(ui.child(window, IDC_PQ_TIPS)));
  EXPECT_FALSE(ui.isEnabled(ui.child(window, IDC_PQ_DIAGNOSTICS)));
  close(IDOK);
}

// The dialog as the preferences window offers it: from the task menu, its
// choice reaching the record the driver keeps.
class PrintQualityTaskTest : public prefs::testing::PreferencesRun {};

TEST_F(PrintQualityTaskTest, TheTaskMenuOpensTheDialogAndItsChoiceReachesTheRecord) {
  // Both fields start at -2, so finding -1 in each at the end proves that this run changed them.
  record.dmPrintQuality = record.dmSavePrintQuality = -2;
  ASSERT_NE(open(), nullptr);
  ASSERT_TRUE(ui.click(ui.child(window, IDC_MENU_WANTTO)));
  HWND menu = ui.waitFor(Query::ofText("I Want To"));
  ASSERT_NE(menu, nullptr);
  // The menu window can be found before it is shown, so the click waits for it to become visible.
  ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(menu); }));
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_WANT_QUALITY)));
  HWND dialog = ui.waitFor(Query::ofText(kTitle));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.click(ui.child(dialog, IDC_PQ_DRAFT_PICTURE)));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  // The quality page shows the new quality at once.
  EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(control(IDC_QUALITY_DRAFT)) == BST_CHECKED; }));
  // The dialog's OK changes the settings of the running preferences; the record is compared after
  // the preferences have been finished with OK as well.
  finish(IDOK);
  EXPECT_EQ(record.dmPrintQuality, -1);
  EXPECT_EQ(record.dmSavePrintQuality, -1);
}

}  // namespace

}  // namespace print_quality_dialog_test
