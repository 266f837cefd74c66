// A motion print from the 3D page end to end: two photos dropped into its
// frames in the main window's right-side sheet, the page's print through
// the task framework's 3D print task, the 3D library's double and the data
// director on a printer of the system's driver, through the spooler, the
// print monitor, the client library and the server into the simulated
// all-in-one on USB, which receives one page holding the picture.
#include "center/app/pages/MainRightSidePage.h"
#include "center/app/pages/ThreeDPage.h"
#include "center/app/pages/testing/PageHost.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/testing/PageLayouts.h"
#include "center/app/testing/PrintRoad.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/CenterResources.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "center/util/templates/QZVTemplate.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace three_d_print_e2e {
namespace {

using namespace driver::testing;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kPortName = "USB003";  // the rig's device
constexpr DWORD kBound = 60000;

constexpr char kLayouts[] = "C:\\Layouts";
const char* const kPhotos[] = {"C:\\Photos\\one.bmp", "C:\\Photos\\two.bmp", "C:\\Photos\\three.bmp",
                               "C:\\Photos\\four.bmp", "C:\\Photos\\five.bmp"};

class ThreeDPrintPageTest : public center::app::testing::RigPrinterTest {
 protected:
  ThreeDPrintPageTest() : RigPrinterTest("ThreeD Page Port", kPortName, kBound) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RigPrinterTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(center::app::testing::writeThreeDLayout(kLayouts));
    ASSERT_TRUE(SetCurrentDirectoryA(kLayouts));
    ASSERT_TRUE(CreateDirectoryA("C:\\Photos", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    int width = 400;
    for (const char* photo : kPhotos) ASSERT_TRUE(center::testing::writePicture(photo, width += 20, 300, 96));
    thread = std::make_unique<WindowThread>([&] {
      // As the program does: the frames' drop targets need OLE.
      AfxOleInit();
      InitControlsDLL();
      main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 480, 640), nullptr, 0);
      program = std::make_unique<CWinThread>();
      program->m_pMainWnd = &main;
      sheet.AddPage(&mainPage);
      sheet.AddPage(&page);
      sheet.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      sheet.SetActivePage(&page);
    });
    ASSERT_NE(page.m_hWnd, nullptr);
  }
  void TearDown() override {
    if (main.m_hWnd)
      OnThread([&] {
        if (sheet.m_hWnd) sheet.DestroyWindow();
        main.DestroyWindow();
        program.reset();
      });
    thread.reset();
    RigPrinterTest::TearDown();
  }
  void OnThread(const std::function<void()>& work) {
    ASSERT_TRUE(platform::user::runOnWindowThread(main.m_hWnd, work, 120000));
  }
  void Drop(int index, const char* photo) {
    int before = 0;
    OnThread([&] { before = page.FilledFrames(); });
    OnThread([&] { page.Frame(index).DropFile(photo, CPoint(-1, -1)); });
    ASSERT_TRUE(ui.waitUntil([&] {
      int now = 0;
      OnThread([&] { now = page.FilledFrames(); });
      return now == before + 1;
    }));
  }

  center::pages::testing::MainWindowDouble main;
  std::unique_ptr<CWinThread> program;
  center::pages::testing::SheetDouble sheet;
  MainRightSidePage mainPage;
  CThreeDPage page;
  std::unique_ptr<WindowThread> thread;
  UiDriver ui{120000};
};

TEST_F(ThreeDPrintPageTest, AMotionPrintOfTwoPhotosReachesTheDeviceAsOnePage) {
  Drop(0, kPhotos[0]);
  Drop(1, kPhotos[1]);
  const DWORD job = NewestJob(printer.c_str());
  HWND action = ui.child(page.m_hWnd, CThreeDPage::kAction);
  ASSERT_TRUE(ui.isEnabled(action));
  ASSERT_TRUE(ui.click(action));
  PageImage image;
  ASSERT_NO_FATAL_FAILURE(center::app::testing::expectOnePagePrinted(rig, printer, job, kBound, image));
  EXPECT_GT(center::app::testing::inkedSamples(image), 100) << "the page holds the motion picture";
}

}  // namespace
}  // namespace three_d_print_e2e
