// A template repeat copy from the page end to end: a layout of four frames
// chosen on the page in the main window's right-side sheet, shown on the
// left sheet's album view page, and the page's copy through the task
// framework's template copy task, which scans the chosen area of the
// simulated all-in-one's glass through the real scan core and prints the
// layout on a printer of the system's driver, through the spooler, the
// print monitor, the client library and the server into the same device.
#include "center/app/pages/AlbumViewPage.h"
#include "center/app/pages/MainRightSidePage.h"
#include "center/app/pages/ScanPreviewPage.h"
#include "center/testing/BedPreview.h"
#include "center/app/pages/TemplateRepeatPage.h"
#include "center/app/pages/testing/PageHost.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/testing/PageLayouts.h"
#include "center/app/testing/PrintRoad.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/CenterResources.h"
#include "center/testing/TaskDoubles.h"
#include "center/util/templates/QZVTemplate.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace template_repeat_copy_e2e {
namespace {

using namespace driver::testing;
using center::pages::testing::Sent;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kPortName = "USB003";  // the rig's device
constexpr DWORD kBound = 60000;
constexpr char kLayouts[] = "C:\\RepeatLayouts";
constexpr AIO_SCAN_AREA kArea{0.5f, 2.0f, 3.0f, 2.0f, 1};
constexpr UINT kGetLeftPage = 1541, kShowLeftPage = 1542, kTaskResult = 1540, kGetScanArea = 1526;

// The program's main window: hands out the left sheet's album view and
// scan preview pages and shows them, answers the area chosen on the preview
// (the default page's first photo: in inches for the scan, in the preview
// control's pixels for the picture cut from the preview), keeps the task's
// result.
class RepeatMainWindow : public CWnd {
 public:
  CPropertySheet* left = nullptr;
  CPropertyPage* albumView = nullptr;
  ScanPreviewPage* preview = nullptr;
  std::vector<WPARAM> results;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kGetLeftPage:
        return wParam == 1 ? reinterpret_cast<LRESULT>(albumView)
                           : wParam == 2 ? reinterpret_cast<LRESULT>(preview) : 0;
      case kShowLeftPage:
        if (wParam == 2 && left) left->SetActivePage(albumView);
        return 0;
      case kGetScanArea:
        if (wParam == 0 && lParam) *reinterpret_cast<AIO_SCAN_AREA*>(lParam) = kArea;
        if (wParam == 3 && lParam && preview) {
          // The area in the preview control's pixels over the whole glass.
          CRect shown;
          preview->GetPreviewControl().GetClientRect(&shown);
          const float x = shown.Width() / 8.5f, y = shown.Height() / 11.7f;
          *reinterpret_cast<RECT*>(lParam) =
              RECT{static_cast<LONG>(kArea.left * x), static_cast<LONG>(kArea.top * y),
                   static_cast<LONG>((kArea.left + kArea.width) * x), static_cast<LONG>((kArea.top + kArea.height) * y)};
        }
        return 0;
      case kTaskResult:
        results.push_back(wParam);
        return 0;
      case AIO_MSG_IS_FILE_VIEW:
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

class TemplateRepeatCopyTest : public center::app::testing::RigPrinterTest {
 protected:
  TemplateRepeatCopyTest() : RigPrinterTest("Repeat Page Port", kPortName, kBound) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RigPrinterTest::SetUp());
    ASSERT_TRUE(CreateDirectoryA(kLayouts, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    std::vector<QZVTemplate> layouts;
    std::vector<std::vector<TemplateItem>> items;
    center::app::testing::addFramesLayout(layouts, items, 41, 2, 4, "Four of a kind");
    ASSERT_NO_FATAL_FAILURE(center::app::testing::writeLayoutFile("C:\\RepeatLayouts\\Repeat.sdf", layouts, items));
    ASSERT_TRUE(SetCurrentDirectoryA(kLayouts));
    thread = std::make_unique<WindowThread>([&] {
      InitControlsDLL();
      main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 760, 640), nullptr, 0);
      program = std::make_unique<CWinThread>();
      program->m_pMainWnd = &main;
      left.AddPage(&preview);
      left.AddPage(&albumView);
      left.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = left.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      main.left = &left;
      main.albumView = &albumView;
      main.preview = &preview;
      sheet.AddPage(&mainPage);
      sheet.AddPage(&page);
      sheet.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      sheet.SetWindowPos(nullptr, 440, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      sheet.SetActivePage(&page);
    });
    ASSERT_NE(page.m_hWnd, nullptr);
  }
  void TearDown() override {
    if (main.m_hWnd)
      OnThread([&] {
        if (sheet.m_hWnd) sheet.DestroyWindow();
        if (left.m_hWnd) left.DestroyWindow();
        main.DestroyWindow();
        program.reset();
      });
    thread.reset();
    CAIOReturn none;
    GetDevModeHolder().SetPreviewResult(none);
    RigPrinterTest::TearDown();
  }
  void OnThread(const std::function<void()>& work) {
    ASSERT_TRUE(platform::user::runOnWindowThread(main.m_hWnd, work, 120000));
  }

  RepeatMainWindow main;
  std::unique_ptr<CWinThread> program;
  CPropertySheet left;
  ScanPreviewPage preview;
  AlbumViewPage albumView;
  center::pages::testing::SheetDouble sheet;
  MainRightSidePage mainPage;
  TemplateRepeatPage page;
  std::unique_ptr<WindowThread> thread;
  UiDriver ui{120000};
};

TEST_F(TemplateRepeatCopyTest, ACopyInALayoutOfFourScansTheAreaAndPrintsOnePageOnTheDevice) {
  // The preview of the glass as the main dialog takes it.
  CAIOReturn bed;
  ASSERT_EQ(center::testing::previewTheBed(rig.deviceName(), bed), AIO_TASK_SUCCESS);
  ASSERT_TRUE(GetDevModeHolder().SetPreviewResult(bed));
  if (bed.GetDIB()) GlobalFree(static_cast<HGLOBAL>(bed.GetDIB()));
  OnThread([&] { page.OnPreviewDone(); });
  ASSERT_TRUE(ui.click(ui.child(page.m_hWnd, TemplateRepeatPage::kUseTemplate)));
  // The area cut from the preview is the picture of the album's frames.
  BOOL written = FALSE;
  std::string picture;
  OnThread([&] {
    written = page.PictureWritten();
    picture = static_cast<LPCSTR>(page.PictureFile());
  });
  ASSERT_TRUE(written);
  EXPECT_NE(picture.find("TRPTempFile"), std::string::npos);
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-template-repeat-page-photo"), std::vector<std::string>{});
  const DWORD job = NewestJob(printer.c_str());
  ASSERT_TRUE(ui.click(ui.child(page.m_hWnd, TemplateRepeatPage::kAction)));
  ASSERT_TRUE(ui.waitUntil([&] {
    size_t told = 0;
    OnThread([&] { told = main.results.size(); });
    return told == 1;
  }));
  std::vector<WPARAM> results;
  OnThread([&] { results = main.results; });
  EXPECT_EQ(results, std::vector<WPARAM>{AIO_TASK_SUCCESS});
  // The glass was scanned for the preview and once more for the area.
  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 2u);
  PageImage image;
  ASSERT_NO_FATAL_FAILURE(center::app::testing::expectOnePagePrinted(rig, printer, job, kBound, image));
  EXPECT_GT(center::app::testing::inkedSamples(image), 100) << "the page holds the repeated picture";
  // A success goes back to the page before, and leaving removes the picture.
  int backs = 0;
  OnThread([&] { backs = sheet.goBackCalls; });
  EXPECT_EQ(backs, 1);
  OnThread([&] { sheet.SetActivePage(&mainPage); });
  EXPECT_EQ(GetFileAttributesA(picture.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace template_repeat_copy_e2e
