// The center program started by name in a process of its own, as the
// device monitor's menu and other programs start it: it ends without a
// window when its resources are missing, and a second center for the same
// device hands its command line to the running one and ends.
#include "center/app/shell/testing/CenterProgram.h"
#include "center/app/shell/testing/RunningCenterDouble.h"
#include "center/testing/CenterTesting.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using center::app::testing::centerValue;
using center::app::testing::forwardedLines;
using center::app::testing::makeRunningCenter;
using center::app::testing::processesNamed;
using center::app::testing::setCenterValue;
using center::app::testing::Started;

constexpr const char* kTitle = "Scanner Center";

std::string programFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string host;
  platform::toHostPath(path, host);
  return std::filesystem::path(host).parent_path().string();
}

// The device monitor's window: the WM_CLOSE it was sent.
int closes = 0;

LRESULT CALLBACK monitorWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    ++closes;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class CenterProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(center::testing::installConfigLibrary());
    platform::setRootSetting("screenwidth", "1024");
    platform::setRootSetting("screenheight", "768");
    platform::setRootSetting("displaybits", "32");
    // The printer settings' notice of a start without a printer.
    platform::setRootSetting("messagebox", "ok");
  }
  void TearDown() override {
    // The monitor the center started ends with the root.
    if (processesNamed("pnqtmon") == 0) return;
    Started closing;
    ASSERT_TRUE(closing.start("pnqtmon -u"));
    EXPECT_EQ(closing.waitEnd(), 0u);
  }
};

TEST_F(CenterProgramTest, WithoutItsResourceLibraryTheCenterEndsWithNoWindowAndNoMonitor) {
  // The program alone in a folder of its own.
  const std::filesystem::path folder = std::filesystem::path(platform::rootPath()) / "bare";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::filesystem::path(programFolder()) / "pnqtaiox", folder / "pnqtaiox");
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", (folder / "pnqtaiox").string()));
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox"));
  EXPECT_EQ(center.waitEnd(), 0u);
  EXPECT_EQ(FindWindowA(nullptr, kTitle), nullptr);
  EXPECT_EQ(processesNamed("pnqtmon"), 0);
}

// Without the task dialogs library the display check is not answered, so
// the center ends before it starts the device monitor. (The application
// search asks no device, so the start reaches the check without one.)
TEST_F(CenterProgramTest, WithoutTheTaskDialogsLibraryTheCenterEndsBeforeTheMonitor) {
  const std::filesystem::path folder = std::filesystem::path(platform::rootPath()) / "no-dialogs";
  std::filesystem::create_directories(folder);
  for (const char* file : {"pnqtaiox", "pnqtaior.so"})
    std::filesystem::copy_file(std::filesystem::path(programFolder()) / file, folder / file);
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", (folder / "pnqtaiox").string()));
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox /m=3"));
  EXPECT_EQ(center.waitEnd(), 0u);
  EXPECT_EQ(processesNamed("pnqtmon"), 0);
  // The monitor's switch is only looked at after the check.
  EXPECT_EQ(centerValue("RestartBmgr"), -1);
}

// On a display of 256 colours the display check asks: Cancel ends the
// center before the device monitor's restart, OK lets the start go on.
TEST_F(CenterProgramTest, OnAPoorDisplayTheCheckDecidesWhetherTheCenterGoesOn) {
  using platform::user::testing::Query;
  using platform::user::testing::UiDriver;
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", programFolder() + "/pnqtaiox"));
  platform::setRootSetting("displaybits", "8");
  const struct {
    int button;
    bool goesOn;
  } cases[] = {{IDCANCEL, false}, {IDOK, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Started center;
    ASSERT_TRUE(center.start("pnqtaiox /m=3"));
    UiDriver ui(60000);
    HWND warning = ui.waitFor(Query::ofText("Scanner Tasks"));
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(ui.child(warning, 16086), nullptr);
    ASSERT_TRUE(ui.click(ui.child(warning, c.button)));
    EXPECT_EQ(center.waitEnd(), 0u);
    // The monitor's switch is looked at (made off) only after the check.
    EXPECT_EQ(centerValue("RestartBmgr"), c.goesOn ? 0 : -1);
  }
}

// The screen tester's switch: the screen is shown (a number it does not
// know gets its message) and the center ends without its main window or
// the device monitor.
TEST_F(CenterProgramTest, TheScreenSwitchShowsTheScreenAndEndsWithoutTheMonitor) {
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", programFolder() + "/pnqtaiox"));
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox /m=3 /TJ=999"));
  EXPECT_EQ(center.waitEnd(), 0u);
  std::ifstream log(platform::rootPath() + "/user/messageboxes.log");
  const std::string boxes{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  EXPECT_NE(boxes.find("The screen number does not exist: 999"), std::string::npos) << boxes;
  // No printer settings notice in a screen test.
  EXPECT_EQ(boxes.find("printer's settings"), std::string::npos) << boxes;
  EXPECT_EQ(processesNamed("pnqtmon"), 0);
  EXPECT_EQ(centerValue("RestartBmgr"), -1);
}

// The screen tester in the program's own process: the switch in any case,
// and with a file switch after it, shows the screen, which the person
// closes; the center then ends.
TEST_F(CenterProgramTest, TheScreenSwitchShowsItsDialogUntilThePersonClosesIt) {
  using platform::user::testing::Query;
  using platform::user::testing::UiDriver;
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", programFolder() + "/pnqtaiox"));
  const struct {
    const char* line;
    const char* title;
    int close;
  } cases[] = {{"pnqtaiox /m=3 /tj=253", "About Scanner Center", 2054},
               {"pnqtaiox /m=3 /TJ=349 /F=C:\\X.JPG", "Save As", IDCANCEL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Started center;
    ASSERT_TRUE(center.start(c.line));
    UiDriver ui(60000);
    HWND screen = ui.waitFor(Query::ofText(c.title));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ui.click(ui.child(screen, c.close)));
    EXPECT_EQ(center.waitEnd(), 0u);
  }
  EXPECT_EQ(processesNamed("pnqtmon"), 0);
}

// The application search asks no device, so the second center reaches the
// single-instance check without one.
TEST_F(CenterProgramTest, ASecondCenterForTheDeviceForwardsItsLowerCasedLineAndEnds) {
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", programFolder() + "/pnqtaiox"));
  HWND running = makeRunningCenter(kTitle);
  ASSERT_NE(running, nullptr);
  Started second;
  ASSERT_TRUE(second.start("pnqtaiox /M=3 /F=X.jpg"));
  EXPECT_EQ(second.waitEnd(), 0u);
  ASSERT_EQ(forwardedLines().size(), 1u);
  EXPECT_EQ(forwardedLines()[0], std::string("/m=3 /f=x.jpg", 14));
  DestroyWindow(running);
}

TEST_F(CenterProgramTest, AMissingRestartSwitchIsCreatedOff) {
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", programFolder() + "/pnqtaiox"));
  ASSERT_EQ(centerValue("RestartBmgr"), -1);
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox /m=3"));
  EXPECT_EQ(center.waitEnd(), 0u);
  EXPECT_EQ(centerValue("RestartBmgr"), 0);
}

TEST_F(CenterProgramTest, ARestartSwitchClosesTheMonitorsWindowAndIsTurnedOff) {
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", programFolder() + "/pnqtaiox"));
  setCenterValue("RestartBmgr", 1);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = monitorWindow;
  windowClass.lpszClassName = "MonitorWindowDouble";
  RegisterClassA(&windowClass);
  HWND monitor = CreateWindowExA(0, "MonitorWindowDouble", "pnqtMON", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(monitor, nullptr);
  closes = 0;
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox /m=3"));
  EXPECT_EQ(center.waitEnd(), 0u);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(centerValue("RestartBmgr"), 0);
  DestroyWindow(monitor);
}

}  // namespace
