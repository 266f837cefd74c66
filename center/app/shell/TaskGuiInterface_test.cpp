// The center's task dialog bridge against the real task dialogs library
// beside the test program: every place of the center that shows a task
// dialog, as a person answers it, gives the result that place reads; the
// library is mapped only while a dialog is shown.
#include "center/app/shell/TaskGuiInterface.h"

#include "center/dialogs/NoticeDialogs.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDialogsCaller.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using center::testing::storedText;
using center::testing::storeSwitch;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr const char* kCaption = "Scanner Tasks";

// Asks for the running program's own file, keeps everything up to and including the last backslash
// and adds the library's name, so a program at C:\t\tests.exe gives C:\t\pnqtatg.dll. The full
// path matters because a module of the same name from another folder must not count.
std::string libraryPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\') + 1) + "pnqtatg.dll";
}

// GetModuleHandleA only looks a loaded module up and adds no reference, so asking neither loads
// the library nor keeps it loaded.
bool libraryMapped() { return GetModuleHandleA(libraryPath().c_str()) != nullptr; }

// The settings are stored as text and stay until set again. The colour depth is the same each
// time, so only the size differs between rows.
void setScreen(const char* width, const char* height) {
  platform::setRootSetting("screenwidth", width);
  platform::setRootSetting("screenheight", height);
  platform::setRootSetting("displaybits", "32");
}

// What the person does with what the call shows.
using Person = std::function<void(UiDriver&)>;

// IDOK and IDCANCEL are given as Return and Escape to the dialog, while any other number is taken
// as the id of a child to click. IDOK is 1, so the rows that pass 1 press Return too, and 2011 is
// clicked.
Person pressesIn(const char* caption, int button) {
  return [caption, button](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText(caption));
    ASSERT_NE(dialog, nullptr) << caption;
    if (button == IDCANCEL) ASSERT_TRUE(ui.pressKey(dialog, VK_ESCAPE));
    else if (button == IDOK) ASSERT_TRUE(ui.pressKey(dialog, VK_RETURN));
    else ASSERT_TRUE(ui.click(ui.child(dialog, button))) << button;
  };
}

// Only the pointer is captured, so the text must live until the person has answered; the test's
// faxSetUp string outlives the whole table.
Person answersTheMessageBox(const char* text) {
  return [text](UiDriver& ui) {
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui.messageBoxText(box), text);
    ui.answerMessageBox(box, IDOK);
  };
}

// Passes when no window with the caption turns up. The driver handed in is ignored in favour of
// one made here with 300.
Person seesNothing() {
  return [](UiDriver&) { EXPECT_EQ(UiDriver(300).waitFor(Query::ofText(kCaption)), nullptr); };
}

// One place that shows a dialog: the setting it needs, the arguments it passes, what the person
// does, and the value DisplayTaskDlg must then return. An empty `before` means nothing has to be
// prepared.
struct CallSite {
  const char* caller;
  int type;
  int a;
  std::function<void()> before;
  Person person;
  int result;
};

int showThroughTheBridge(int type, int a, void* c, const Person& person) {
  const int result = shownWhileDriven<int>(
      [&] {
        // The bridge lives only inside this function, so its destructor has run before the check
        // below that the library is gone.
        CTaskGuiInterface bridge;
        return bridge.DisplayTaskDlg(type, a, nullptr, c);
      },
      person);
  EXPECT_FALSE(libraryMapped()) << "type " << type;
  return result;
}

// The rows run in order and share their settings. The forced display warning still finds the 640
// by 480 set by the small-screen rows, since no row between them calls setScreen.
TEST(TaskGuiInterfaceTest, EveryCallSiteOfTheCenterReadsTheAnswerOfWhatThePersonDid) {
  // The printer has to be there before the fax printer row runs. Its driver name, not its printer
  // name, is what the last check finds stored.
  ASSERT_TRUE(center::testing::addPrinter("Office Laser", "Laser Class Driver"));
  const std::string faxSetUp = "The fax set-up is being started. Follow its steps, then send the fax again.";
  const CallSite sites[] = {
      // Start-up goes on only for 2.
      {"start-up display check, a large screen", 13, 0, [] { setScreen("1024", "768"); }, seesNothing(), 2},
      {"start-up display check, a small screen, OK", 13, 0, [] { setScreen("640", "480"); }, pressesIn(kCaption, IDOK),
       2},
      {"start-up display check, a small screen, Cancel: the center ends", 13, 0, [] { setScreen("640", "480"); },
       pressesIn(kCaption, IDCANCEL), 3},
      {"start-up fax set-up prompt, the fax program already running", 21, 0, nullptr,
       answersTheMessageBox(faxSetUp.c_str()), 2},
      {"preview of an area beyond the bed", 23, 1, nullptr, pressesIn(kCaption, IDCANCEL), 1},
      {"preview with paper in the feeder, reminder on", 11, 0, [] { storeSwitch("ADFRemind", 5); },
       pressesIn(kCaption, 1), 1},
      {"preview with paper in the feeder, reminder off", 11, 0, [] { storeSwitch("ADFRemind", 0); }, seesNothing(), 2},
      {"fax printer choice of the scan settings, network page and open-with dialog", 8, 0, nullptr,
       pressesIn(kCaption, IDOK), 1},
      {"help and maintenance fax set-up, the fax program already running", 21, 0, nullptr,
       answersTheMessageBox(faxSetUp.c_str()), 2},
      {"scan preview memory warning, status 6", 14, 6, nullptr, pressesIn(kCaption, 1), 1},
      {"scan preview memory warning, status 9", 14, 9, nullptr, pressesIn(kCaption, 1), 1},
      {"screen tester 201: the display warning forced", 13, 1, nullptr, pressesIn(kCaption, IDCANCEL), 3},
      {"screen tester 204: one page only", 18, 0, nullptr, pressesIn(kCaption, 2011), 2},
  };
  for (const CallSite& site : sites) {
    SCOPED_TRACE(site.caller);
    // Calling an empty std::function throws, so rows with nullptr here must be skipped.
    if (site.before) site.before();
    EXPECT_EQ(showThroughTheBridge(site.type, site.a, nullptr, site.person), site.result);
  }
  // The fax printer choice stored the printer the person took.
  EXPECT_EQ(storedText("FaxDriver"), "Laser Class Driver");
}

// The screen tester hands records to the dialogs through the last argument.
TEST(TaskGuiInterfaceTest, ARecordsAddressReachesTheDialogWhole) {
  // Only the record's address is passed on, so the record has to stay alive until the call
  // returns.
  center::dialogs::CImageSizeRecord size{1, 0, 0.0, 0, 0};
  const int sized = showThroughTheBridge(15, 1, &size, [](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText(kCaption));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ui.text(ui.child(dialog, 18017)), "Large attachment");  // the record's first field
    ui.pressKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(sized, 1);
  CStringList devices;
  devices.AddTail("Corvexa AIO Device 1");
  devices.AddTail("Corvexa AIO Device 2");
  const int chosen = showThroughTheBridge(17, 1, &devices, [](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText(kCaption));
    ASSERT_NE(dialog, nullptr);
    HWND list = ui.child(dialog, 18101);
    EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Corvexa AIO Device 1", "Corvexa AIO Device 2"}));
    // Items count from zero, so 1 picks the second device.
    ui.select(list, 1);
    ui.click(ui.child(dialog, 18104));
  });
  EXPECT_EQ(chosen, 5);
  // The list's head was Device 1 before the call, so finding Device 2 there shows that the choice
  // comes back through the caller's own list.
  EXPECT_EQ(std::string(devices.GetHead()), "Corvexa AIO Device 2");
}

// Each call maps the library for itself: two dialogs one after the other
// load it twice, and nothing of it survives either.
TEST(TaskGuiInterfaceTest, TheLibraryIsMappedOnlyWhileADialogIsShown) {
  // The first round ends with the library unmapped, so the second has to load it afresh.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Starts false, so the check after the call also fails when the person's part never got as far
    // as asking.
    std::atomic<bool> mapped{false};
    const int result = shownWhileDriven<int>([] { return CTaskGuiInterface().DisplayTaskDlg(23, 1, nullptr, nullptr); },
                                             [&](UiDriver& ui) {
                                               HWND dialog = ui.waitFor(Query::ofText(kCaption));
                                               ASSERT_NE(dialog, nullptr);
                                               // Asked before Escape is pressed: once the dialog
                                               // closes, the call may already have freed the
                                               // library.
                                               mapped = libraryMapped();
                                               ui.pressKey(dialog, VK_ESCAPE);
                                             });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(mapped);
    EXPECT_FALSE(libraryMapped());
  }
  // Types that show nothing load and free it too.
  for (int type : {0, 6, 16, 26}) EXPECT_EQ(CTaskGuiInterface().DisplayTaskDlg(type, 0, nullptr, nullptr), 1);
  // One check serves all four calls, because a load left without its free would keep the library
  // mapped until here.
  EXPECT_FALSE(libraryMapped());
}

}  // namespace
