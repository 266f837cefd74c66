// The center program pnqtaiox started as a person starts it, against the
// simulated all-in-one: its device comes from the query task through the
// real scan core, the client library and the server. One USB device opens
// the main window under the plain title; two offer the choice, whose Cancel
// ends the center; a network device on this network edition puts its name
// in the title. A second center for the device brings the first to the
// front, or hands it its command line, and ends; the device monitor runs
// once however many centers started it.
#include "center/app/shell/testing/CenterProgram.h"
#include "center/app/shell/testing/RunningCenterDouble.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/Pictures.h"
#include "driver/testing/InterfacePrinter.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "scan/testing/ScanRig.h"
#include "sim/SimDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using center::app::testing::centerValue;
using center::app::testing::forwardedLines;
using center::app::testing::installCenter;
using center::app::testing::makeRunningCenter;
using center::app::testing::processesNamed;
using center::app::testing::setCenterValue;
using center::app::testing::Started;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kTitle = "Scanner Center";

// The center's title for the device on this network-scanning edition.
std::string titleFor(const std::string& device) { return std::string(kTitle) + " - <" + device + ">"; }
constexpr DWORD kBound = 120000;

// The center's debug log, "C:\pnqtgui.log".
std::string guiLog() {
  std::ifstream stream(platform::rootPath() + "/drive_c/pnqtgui.log");
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string titleOf(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The center's main window: a dialog of the center's title (with the
// device's name after it on a network device).
Query mainWindow(const std::string& title) { return Query::ofClass("#32770").withText(title); }
// The fax set-up prompt, captioned with the center's name.
Query faxPrompt() { return Query::ofClass("#32770").withText("Scanner Center"); }

constexpr int kScanTab = 1014, kFileTab = 1013, kPreviewButton = 1020, kToolsLink = 1012, kInkLink = 1019;
// The right side sheet's album page, its paper list and its template list.
constexpr int kAlbumPage = 10, kAlbumPaperList = 2088, kAlbumTemplateList = 2076;

// What a person sees of the running center's views: the page each side
// sheet shows (asked of the sheets, the children of the main window that
// answer for a current page; the left one lies left) and the preview
// button.
struct View {
  int left = -1;
  int right = -1;
  bool previewShown = false;
  bool previewEnabled = false;
  bool operator==(const View&) const = default;
};

std::ostream& operator<<(std::ostream& out, const View& view) {
  return out << "left " << view.left << ", right " << view.right << ", preview " << (view.previewShown ? "shown" : "hidden")
             << (view.previewEnabled ? " enabled" : " disabled");
}

View viewOf(const UiDriver& ui, HWND window) {
  struct Sheet {
    HWND window;
    LONG left;
  };
  std::vector<Sheet> sheets;
  for (HWND child : ui.children(window)) {
    const LRESULT page = SendMessageA(child, PSM_GETCURRENTPAGEHWND, 0, 0);
    if (page) sheets.push_back({child, ui.screenRect(child).left});
  }
  View view;
  if (sheets.size() != 2) return view;
  if (sheets[1].left < sheets[0].left) std::swap(sheets[0], sheets[1]);
  auto shown = [](HWND sheet) {
    const LRESULT page = SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    return static_cast<int>(SendMessageA(sheet, PSM_HWNDTOINDEX, static_cast<WPARAM>(page), 0));
  };
  view.left = shown(sheets[0].window);
  view.right = shown(sheets[1].window);
  HWND preview = ui.child(window, kPreviewButton);
  view.previewShown = ui.isVisible(preview);
  view.previewEnabled = ui.isEnabled(preview);
  return view;
}

class CenterDevicesTest : public ::testing::Test {
 protected:
  void prepare(ScanRig& rig) {
    ASSERT_TRUE(center::testing::installConfigLibrary());
    platform::setRootSetting("screenwidth", "1024");
    platform::setRootSetting("screenheight", "768");
    platform::setRootSetting("displaybits", "32");
    // The printer settings' notice (no printer of the device's name here).
    platform::setRootSetting("messagebox", "ok");
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const DWORD toFile = 1;
    RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&toFile), sizeof toFile);
    RegCloseKey(key);
    ASSERT_TRUE(platform::registerProgram("pnqtaiox", installCenter()));
    const std::string started = rig.start();
    if (rig.skipped()) GTEST_SKIP() << started;
    ASSERT_EQ(started, "");
  }
  // A start that has seen its list and its fax prompt before.
  void seenBefore() {
    setCenterValue("AppListSize", 0);
    setCenterValue("DisplayFaxSetupDlg", 0);
  }
  void TearDown() override {
    if (processesNamed("pnqtmon") == 0) return;
    Started closing;
    ASSERT_TRUE(closing.start("pnqtmon -u"));
    EXPECT_EQ(closing.waitEnd(), 0u);
  }
  // Closes the center's main window (its close box) and waits for the
  // program's end.
  void closeCenter(HWND window, Started& center) {
    ASSERT_TRUE(PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0));
    EXPECT_EQ(center.waitEnd(kBound), 0u);
  }
};

class CenterOnUsbTest : public CenterDevicesTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(prepare(rig)); }
  ScanRig rig{Road::Usb};
};

// The first start: the application list is built, the fax prompt asked
// (and put off), then the main window opens.
TEST_F(CenterOnUsbTest, OneDeviceOpensTheMainWindowAfterTheFirstStartsPrompts) {
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox"));
  UiDriver ui(kBound);
  HWND prompt = ui.waitFor(faxPrompt());
  ASSERT_NE(prompt, nullptr) << guiLog();
  // The list was built before the prompt came.
  EXPECT_EQ(centerValue("AppListSize") >= 0, true);
  EXPECT_EQ(centerValue("DisplayFaxSetupDlg"), 1);
  ASSERT_TRUE(ui.click(ui.child(prompt, IDCANCEL)));
  HWND window = ui.waitFor(mainWindow(titleFor(rig.deviceName())));
  ASSERT_NE(window, nullptr) << guiLog();
  EXPECT_NE(guiLog().find("AIOMainApp::SetScanDeviceInfo Device info queried successfully\n"), std::string::npos);
  EXPECT_EQ(centerValue("RestartBmgr"), 0);
  EXPECT_EQ(processesNamed("pnqtmon"), 1);
  closeCenter(window, center);
}

// The scan view on the main pages with the preview, then the file view and
// back, as the tabs are clicked in the running program.
TEST_F(CenterOnUsbTest, OneDeviceOpensInTheScanViewOnTheMainPagesAndTheTabsSwitch) {
  seenBefore();
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox"));
  UiDriver ui(kBound);
  HWND window = ui.waitFor(mainWindow(titleFor(rig.deviceName())));
  ASSERT_NE(window, nullptr) << guiLog();
  const View scanView{0, 0, true, true};
  const View fileView{1, 1, true, false};
  EXPECT_EQ(viewOf(ui, window), scanView);
  ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
  EXPECT_TRUE(ui.waitUntil([&] { return viewOf(ui, window) == fileView; })) << viewOf(ui, window);
  ASSERT_TRUE(ui.click(ui.child(window, kScanTab)));
  EXPECT_TRUE(ui.waitUntil([&] { return viewOf(ui, window) == scanView; })) << viewOf(ui, window);
  closeCenter(window, center);
}

// The tools link of the running center opens the help and maintenance
// dialog, whose ink link starts the status program from the printer
// driver's folder with the edition's product name, on its ink tab.
TEST_F(CenterOnUsbTest, TheToolsDialogsInkLinkStartsTheStatusProgramOnItsTab) {
  seenBefore();
  ASSERT_TRUE(platform::registerProgram("pnqtpswx.exe", platform::programFolder() + "/postinstall_program_double"));
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  ASSERT_NE(ran, nullptr);
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox"));
  UiDriver ui(kBound);
  HWND window = ui.waitFor(mainWindow(titleFor(rig.deviceName())));
  ASSERT_NE(window, nullptr) << guiLog();
  ASSERT_TRUE(ui.click(ui.child(window, kToolsLink)));
  HWND tools = ui.waitFor(Query::ofClass("#32770").withText("Tools and Maintenance"));
  ASSERT_NE(tools, nullptr) << guiLog();
  HWND ink = ui.child(tools, kInkLink);
  const RECT place = ui.clientScreenRect(ink);
  // On the link's text, which starts after its picture.
  ASSERT_TRUE(ui.clickAt(ink, POINT{22, (place.bottom - place.top) / 2}));
  EXPECT_EQ(WaitForSingleObject(ran, kBound), WAIT_OBJECT_0);
  CloseHandle(ran);
  ASSERT_TRUE(PostMessageA(tools, WM_COMMAND, IDCANCEL, 0));
  ASSERT_TRUE(ui.waitUntilGone(tools));
  std::ifstream log(platform::rootPath() + "/program-runs.log");
  std::string run;
  std::getline(log, run);
  // The program as started, then its arguments as one line again.
  const std::size_t program = run.find('\t');
  ASSERT_NE(program, std::string::npos) << run;
  std::string arguments = run.substr(program + 1);
  std::replace(arguments.begin(), arguments.end(), '\t', ' ');
  EXPECT_EQ(run.substr(0, program), "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\pnqtpswx.exe");
  EXPECT_EQ(arguments, std::string("/M=") + center::testing::kProductName + " /T=101 /L=a");
  closeCenter(window, center);
}

// The album start (file view, task 5) of the running center lists the
// templates lying beside the program, those of the paper chosen in the
// album page's paper list: Letter's, then A4's.
TEST_F(CenterOnUsbTest, TheAlbumPageListsTheTemplatesBesideTheProgramOnLetterAndOnA4) {
  seenBefore();
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox /m=1 /t=5"));
  UiDriver ui(kBound);
  HWND window = ui.waitFor(mainWindow(titleFor(rig.deviceName())));
  ASSERT_NE(window, nullptr) << guiLog();
  EXPECT_TRUE(ui.waitUntil([&] { return viewOf(ui, window).right == kAlbumPage; })) << viewOf(ui, window);
  HWND papers = ui.find(Query{}.withId(kAlbumPaperList).in(window));
  HWND templates = ui.find(Query{}.withId(kAlbumTemplateList).in(window));
  ASSERT_NE(papers, nullptr);
  ASSERT_NE(templates, nullptr);
  const struct {
    int paper;
    std::vector<std::string> names;
  } cases[] = {
      {0, {"Four photos", "One large and two small photos", "Photo with a caption", "Two photos on Letter"}},
      {1, {"A4 photo with a caption", "Two photos on A4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    ASSERT_TRUE(ui.select(papers, c.paper));
    std::vector<std::string> listed;
    EXPECT_TRUE(ui.waitUntil([&] {
      listed = ui.items(templates);
      std::sort(listed.begin(), listed.end());
      return listed == c.names;
    })) << ::testing::PrintToString(listed);
    EXPECT_TRUE(ui.isEnabled(templates));
  }
  closeCenter(window, center);
}

// The center reads the settings of the device's printer (the printer that
// bears its name, of the system's driver, in the spooler): without it the
// start says they could not be read, with it the main window opens
// without a word.
TEST_F(CenterOnUsbTest, ThePrinterOfTheDevicesNameGivesItsSettingsWithoutTheNotice) {
  seenBefore();
  for (bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "with the printer" : "without it");
    if (installed) ASSERT_TRUE(driver::testing::InstallInterfacePrinter(rig.deviceName(), "USB003"));
    std::remove((platform::rootPath() + "/user/messageboxes.log").c_str());
    Started center;
    ASSERT_TRUE(center.start("pnqtaiox"));
    UiDriver ui(kBound);
    HWND window = ui.waitFor(mainWindow(titleFor(rig.deviceName())));
    ASSERT_NE(window, nullptr) << guiLog();
    std::ifstream boxes(platform::rootPath() + "/user/messageboxes.log");
    const std::string shown{std::istreambuf_iterator<char>(boxes), std::istreambuf_iterator<char>()};
    EXPECT_EQ(shown.find("The printer's settings could not be read.") != std::string::npos, !installed) << shown;
    closeCenter(window, center);
  }
  EXPECT_TRUE(platform::spooler::stopSpooler(kBound));
}

// "Set up" in the first start's fax prompt starts the fax set-up program
// (a recording double here) with its option, and the main window follows
// with the fax switch of the device choice given back.
TEST_F(CenterOnUsbTest, SetUpInTheFaxPromptStartsTheFaxSetUpAndTheMainWindowFollows) {
  setCenterValue("AppListSize", 0);
  ASSERT_TRUE(platform::registerProgram("pnqtFax.exe", platform::programFolder() + "/postinstall_program_double"));
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  ASSERT_NE(ran, nullptr);
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox"));
  UiDriver ui(kBound);
  HWND prompt = ui.waitFor(faxPrompt());
  ASSERT_NE(prompt, nullptr) << guiLog();
  ASSERT_TRUE(ui.click(ui.child(prompt, IDOK)));
  EXPECT_EQ(WaitForSingleObject(ran, kBound), WAIT_OBJECT_0);
  CloseHandle(ran);
  HWND window = ui.waitFor(mainWindow(titleFor(rig.deviceName())));
  ASSERT_NE(window, nullptr) << guiLog();
  std::ifstream log(platform::rootPath() + "/program-runs.log");
  std::string run;
  std::getline(log, run);
  EXPECT_EQ(run, "C:\\Program Files\\Scanner Center\\pnqtFax.exe\tInvokeFSU");
  EXPECT_EQ(centerValue("FaxUsingSelectedDevice"), 0);
  closeCenter(window, center);
}

// While the fax program runs, "Set up" starts no other: the task dialogs'
// notice says the set-up is on its way, and the main window follows.
TEST_F(CenterOnUsbTest, SetUpWhileTheFaxProgramRunsStartsNoOtherAndSaysSo) {
  setCenterValue("AppListSize", 0);
  for (const char* program : {"pnqtFax.exe", "FaxCtr.exe"})
    ASSERT_TRUE(platform::registerProgram(program, platform::programFolder() + "/postinstall_program_double"));
  platform::setRootSetting("programs.hold", "1");
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "PostInstallProgramsRelease");
  ASSERT_NE(ran, nullptr);
  ASSERT_NE(release, nullptr);
  Started fax;
  ASSERT_TRUE(fax.start("FaxCtr.exe"));
  ASSERT_EQ(WaitForSingleObject(ran, kBound), WAIT_OBJECT_0);

  Started center;
  ASSERT_TRUE(center.start("pnqtaiox"));
  UiDriver ui(kBound);
  HWND prompt = ui.waitFor(faxPrompt());
  ASSERT_NE(prompt, nullptr) << guiLog();
  ASSERT_TRUE(ui.click(ui.child(prompt, IDOK)));
  HWND window = ui.waitFor(mainWindow(titleFor(rig.deviceName())));
  ASSERT_NE(window, nullptr) << guiLog();
  std::ifstream boxes(platform::rootPath() + "/user/messageboxes.log");
  const std::string shown{std::istreambuf_iterator<char>(boxes), std::istreambuf_iterator<char>()};
  EXPECT_NE(shown.find("Scanner Tasks\tThe fax set-up is being started."), std::string::npos) << shown;
  closeCenter(window, center);
  SetEvent(release);
  EXPECT_EQ(fax.waitEnd(kBound), 0u);
  // The one run is the fax program's own.
  std::ifstream log(platform::rootPath() + "/program-runs.log");
  std::vector<std::string> runs;
  for (std::string line; std::getline(log, line);) runs.push_back(line);
  EXPECT_EQ(runs, std::vector<std::string>{"FaxCtr.exe"});
  CloseHandle(release);
  CloseHandle(ran);
}

// A top-level window titled with the product's name, on a thread of its
// own (the center's message waits for it), counting the Cancel commands it
// is sent.
class ProductWindowDouble {
 public:
  ProductWindowDouble() {
    thread_ = std::thread([this] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = &ProductWindowDouble::procedure;
      windowClass.lpszClassName = "ProductWindowDouble";
      RegisterClassA(&windowClass);
      HWND window = CreateWindowExA(0, "ProductWindowDouble", center::testing::kProductName, WS_OVERLAPPED, 0, 0, 200,
                                    100, nullptr, nullptr, nullptr, nullptr);
      {
        std::lock_guard lock(mutex_);
        window_ = window;
        made_ = true;
      }
      madeChanged_.notify_all();
      MSG message{};
      while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
      DestroyWindow(window);
    });
    std::unique_lock lock(mutex_);
    madeChanged_.wait(lock, [this] { return made_; });
  }
  ~ProductWindowDouble() {
    if (window_) PostMessageA(window_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }
  static int cancels() { return cancels_; }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
      ++cancels_;
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  static inline std::atomic<int> cancels_{0};
  std::mutex mutex_;
  std::condition_variable madeChanged_;
  bool made_ = false;
  HWND window_ = nullptr;
  std::thread thread_;
};

// "-108" with no center running for the device cancels the window of the
// product's name, then the center opens as without options.
TEST_F(CenterOnUsbTest, TheCodeMinus108CancelsTheProductsWindowAndTheCenterOpens) {
  seenBefore();
  ProductWindowDouble product;
  ASSERT_NE(product.window(), nullptr);
  const int before = ProductWindowDouble::cancels();
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox -108"));
  UiDriver ui(kBound);
  HWND window = ui.waitFor(mainWindow(titleFor(rig.deviceName())));
  ASSERT_NE(window, nullptr) << guiLog();
  EXPECT_EQ(ProductWindowDouble::cancels() - before, 1);
  EXPECT_EQ(viewOf(ui, window), (View{0, 0, true, true}));
  closeCenter(window, center);
}

// The whole-line start codes in the running program: the panel's and the
// tools' codes open the main window and end at once (the panel's only on an
// edition with a panel display, as this one), the printer's codes leave it
// open (minimised, which the main dialog's own tests see), "-101" runs the
// application editor instead; "-101" to "-104" as the whole line leave the
// monitor's restart switch alone.
TEST_F(CenterOnUsbTest, EachStartCodeGivesItsStartInTheRunningProgram) {
  seenBefore();
  enum Start { EndsAlone, StaysOpen, Editor };
  const struct {
    const char* line;
    Start start;
    long long restartSwitch;  // -1: never looked at
  } cases[] = {
      {"-104", EndsAlone, -1},  {"-102", StaysOpen, -1}, {"-103", StaysOpen, -1}, {"-101", Editor, -1},
      {"-104 7", EndsAlone, 0}, {"-105", EndsAlone, 0},  {"-106", EndsAlone, 0},  {"-107", EndsAlone, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Started center;
    ASSERT_TRUE(center.start(std::string("pnqtaiox ") + c.line));
    UiDriver ui(kBound);
    if (c.start == StaysOpen) {
      HWND window = ui.waitFor(mainWindow(titleFor(rig.deviceName())));
      ASSERT_NE(window, nullptr) << guiLog();
      closeCenter(window, center);
    } else if (c.start == Editor) {
      HWND editor = ui.waitFor(Query::ofClass("#32770").withText("Applications"));
      ASSERT_NE(editor, nullptr) << guiLog();
      EXPECT_EQ(ui.find(mainWindow(titleFor(rig.deviceName()))), nullptr);
      // Done, the editor's closing button.
      ASSERT_TRUE(ui.click(ui.child(editor, 2054)));
      EXPECT_EQ(center.waitEnd(kBound), 0u);
    } else {
      EXPECT_EQ(center.waitEnd(kBound), 0u);
    }
    EXPECT_EQ(centerValue("RestartBmgr"), c.restartSwitch);
  }
  EXPECT_TRUE(UiDriver(kBound).waitUntil([] { return processesNamed("pnqtmon") == 1; })) << processesNamed("pnqtmon");
}

// (Which window is in front is each process's own in the layer, so the
// test sees the second center end without a window of its own.)
TEST_F(CenterOnUsbTest, ASecondCenterForTheDeviceLeavesTheFirstAloneAndEnds) {
  seenBefore();
  Started first;
  ASSERT_TRUE(first.start("pnqtaiox"));
  UiDriver ui(kBound);
  HWND window = ui.waitFor(mainWindow(titleFor(rig.deviceName())));
  ASSERT_NE(window, nullptr) << guiLog();
  Started second;
  ASSERT_TRUE(second.start("pnqtaiox"));
  EXPECT_EQ(second.waitEnd(kBound), 0u);
  // Still the one main window, and the monitor that both started runs once:
  // the second's monitor finds the first's and ends, perhaps only after the
  // center that started it.
  EXPECT_EQ(ui.find(mainWindow(titleFor(rig.deviceName()))), window);
  // (An ended process may stay listed a moment after its end was seen.)
  EXPECT_TRUE(ui.waitUntil([] { return processesNamed("pnqtaiox") == 1; })) << processesNamed("pnqtaiox");
  EXPECT_TRUE(ui.waitUntil([] { return processesNamed("pnqtmon") == 1; })) << processesNamed("pnqtmon");
  closeCenter(window, first);
}

TEST_F(CenterOnUsbTest, ASecondCenterForTheDeviceHandsItsLowerCasedLineToTheRunningOne) {
  seenBefore();
  HWND running = makeRunningCenter(titleFor(rig.deviceName()).c_str());
  ASSERT_NE(running, nullptr);
  Started second;
  ASSERT_TRUE(second.start("pnqtaiox /m=1 /f=X.jpg"));
  EXPECT_EQ(second.waitEnd(kBound), 0u);
  ASSERT_EQ(forwardedLines().size(), 1u) << guiLog();
  EXPECT_EQ(forwardedLines()[0], std::string("/m=1 /f=x.jpg", 14));
  DestroyWindow(running);
}

// A second center started on a photo: the running center asks (answered
// OK by the root's setting), then shows the photo's folder in its file view
// with the photo chosen; the second ends without a window.
TEST_F(CenterOnUsbTest, ASecondCenterOnAPhotoMakesTheRunningOneShowItChosenInTheFileView) {
  seenBefore();
  ASSERT_TRUE(CreateDirectoryA("C:\\album", nullptr));
  for (const char* name : {"C:\\album\\pier.png", "C:\\album\\quay.png", "C:\\album\\tower.png"})
    ASSERT_TRUE(center::testing::writePicture(name, 160, 120, 96, platform::ImageFormat::Png));
  Started first;
  ASSERT_TRUE(first.start("pnqtaiox"));
  UiDriver ui(kBound);
  HWND window = ui.waitFor(mainWindow(titleFor(rig.deviceName())));
  ASSERT_NE(window, nullptr) << guiLog();
  EXPECT_EQ(viewOf(ui, window), (View{0, 0, true, true}));
  Started second;
  ASSERT_TRUE(second.start("pnqtaiox /m=1 /f=C:\\album\\Quay.png"));
  EXPECT_EQ(second.waitEnd(kBound), 0u);
  const View fileView{1, 1, true, false};
  EXPECT_TRUE(ui.waitUntil([&] { return viewOf(ui, window) == fileView; })) << viewOf(ui, window) << guiLog();
  // The file list of the left sheet's page.
  HWND list = nullptr;
  for (HWND child : ui.children(window)) {
    HWND page = reinterpret_cast<HWND>(SendMessageA(child, PSM_GETCURRENTPAGEHWND, 0, 0));
    if (page && ui.child(page, 1004)) list = ui.child(page, 1004);
  }
  ASSERT_NE(list, nullptr);
  // The folder's three photos in the order of their names, the middle one
  // alone chosen (the list draws its items' names itself).
  EXPECT_TRUE(ui.waitUntil([&] { return SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 3; }));
  EXPECT_EQ(ui.selection(list), 1);
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  std::ifstream boxes(platform::rootPath() + "/user/messageboxes.log");
  const std::string asked((std::istreambuf_iterator<char>(boxes)), std::istreambuf_iterator<char>());
  EXPECT_NE(asked.find("Scanner Center\tAnother start of the center asks it to open a page."), std::string::npos)
      << asked;
  closeCenter(window, first);
}

TEST_F(CenterOnUsbTest, WithTwoDevicesCancelInTheChoiceEndsTheCenterWithItsLogLine) {
  seenBefore();
  sim::Config config;
  config.identity.portNumber = 4;
  config.identity.serialNumber = "SCAN0004";
  sim::SimDevice second(config);
  ASSERT_EQ(second.plugIn(), 0u);
  ASSERT_EQ(rig.rediscover(), 0u);

  Started center;
  ASSERT_TRUE(center.start("pnqtaiox"));
  UiDriver ui(kBound);
  HWND choice = ui.waitFor(Query::ofText("Scanner Tasks"));
  ASSERT_NE(choice, nullptr) << guiLog();
  HWND list = ui.child(choice, 18101);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ui.items(list).size(), 2u);
  ASSERT_TRUE(ui.pressKey(list, VK_ESCAPE));
  EXPECT_EQ(center.waitEnd(kBound), 0u);
  const std::string log = guiLog();
  EXPECT_NE(log.find("AIOMainApp::SetScanDeviceInfo user cancelled\n"), std::string::npos) << log;
  EXPECT_NE(log.find("No device found or user exited multiple found dlg w cancel\n"), std::string::npos) << log;
  EXPECT_EQ(ui.find(Query::ofClass("#32770").withText(titleFor("USB003"))), nullptr);
  EXPECT_EQ(ui.find(Query::ofClass("#32770").withText(titleFor("USB004"))), nullptr);
  // It ended before it looked at the monitor.
  EXPECT_EQ(processesNamed("pnqtmon"), 0);
}

class CenterOnNetworkTest : public CenterDevicesTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(prepare(rig)); }
  ScanRig rig{Road::Dov3};
};

TEST_F(CenterOnNetworkTest, ANetworkDevicePutsItsNameAndAddressInTheTitle) {
  seenBefore();
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox"));
  UiDriver ui(kBound);
  HWND window = ui.waitFor(Query::ofClass("#32770"));
  ASSERT_NE(window, nullptr) << guiLog();
  const std::string title = titleOf(window);
  EXPECT_EQ(title.rfind(std::string(kTitle) + " - <", 0), 0u) << title;
  EXPECT_EQ(title.back(), '>') << title;
  EXPECT_NE(title.find(rig.deviceName()), std::string::npos) << title;
  closeCenter(window, center);
}

// The network device starts the center in the file view; its scan view is
// the network page, whose preview button cannot be used.
TEST_F(CenterOnNetworkTest, ANetworkDeviceStartsInTheFileViewAndScansOnTheNetworkPageWithoutPreview) {
  seenBefore();
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox"));
  UiDriver ui(kBound);
  HWND window = ui.waitFor(Query::ofClass("#32770"));
  ASSERT_NE(window, nullptr) << guiLog();
  EXPECT_EQ(viewOf(ui, window), (View{1, 1, true, false}));
  ASSERT_TRUE(ui.click(ui.child(window, kScanTab)));
  const View networkScanView{0, 15, true, false};
  EXPECT_TRUE(ui.waitUntil([&] { return viewOf(ui, window) == networkScanView; })) << viewOf(ui, window);
  closeCenter(window, center);
}

}  // namespace
