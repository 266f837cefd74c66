// The album page end to end, as a person makes an album page: photos
// dragged from a file list of real pictures into the frames of a template
// (the layer's OLE drag and drop), then Print Now, which renders the page
// and prints it through the framework's template print, the real scan core
// and data director, on a printer of the system's driver through the
// spooler, the print monitor, the client library and the server into the
// simulated all-in-one on USB; the device's received page holds the two
// photos where the template's frames lie.
#include "center/app/pages/AlbumPage.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/controls/testing/AlbumPage.h"
#include "center/controls/testing/FileListPage.h"
#include "center/testing/CenterResources.h"
#include "center/testing/TaskDoubles.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/classlib/ole.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace album_page_e2e_test {
namespace {

using namespace driver::testing;
using center::testing::FileListPage;
using center::testing::Template;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kPortName = "USB003";  // the rig's device
constexpr DWORD kBound = 90000;
constexpr char kTemplates[] = "C:\\Albums";
constexpr char kPhotos[] = "C:\\Photos";
// A6 (105 x 148 millimetres): its frames over the upper and the lower half.
constexpr FRECT kUpper{10, 10, 95, 70}, kLower{10, 80, 95, 140};
constexpr float kWidthMm = 105, kHeightMm = 148;

struct Box {
  int left = -1, top = -1, right = -1, bottom = -1;
};

// The pixels of the page's part that are not paper white.
Box inkBox(const PageImage& page, int top, int bottom) {
  Box box;
  for (int y = std::max(top, 0); y < std::min(bottom, page.height); ++y)
    for (int x = 0; x < page.width; ++x) {
      const std::uint32_t pixel = page.at(x, y);
      if (((pixel >> 16) & 0xFF) > 235 && ((pixel >> 8) & 0xFF) > 235 && (pixel & 0xFF) > 235) continue;
      if (box.left < 0) box = Box{x, y, x + 1, y + 1};
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  return box;
}

class SheetDouble : public CPropertySheet, public AIORSSheetLink {
 public:
  void GoBack() override {}
};

class AlbumRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    platform::setRootSetting("codepage", "936");
    ASSERT_NE(InitControlsDLL(), 0);
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    ASSERT_EQ(rig.start(), "");
    ASSERT_TRUE(monitor_testing::addPortMonitor("Album Model Port"));
    // One device for the scan and the print, as the center's start finds it.
    printer = rig.deviceName();
    ASSERT_TRUE(InstallDriverPrinter(printer, kPortName));
    ASSERT_NE(center::testing::taskDialogsScript(), nullptr);
    const driver::NarrowDriverDevmode devmode = Narrowed(SmallPageDevmode(kDriverName));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof devmode);
    std::memcpy(GlobalLock(block), &devmode, sizeof devmode);
    GlobalUnlock(block);
    GetDevModeHolder().SetPrinterDevMode(block);
    GetDevModeHolder().SetScanDeviceName(CString(printer.c_str()));

    // The A6 paper's template (paper index 6) in the folder the page reads.
    ASSERT_TRUE(CreateDirectoryA(kTemplates, nullptr));
    Template two({kUpper, kLower}, {}, kWidthMm, kHeightMm);
    std::strcpy(two.t->lpTempString, "Two photos on A6");
    two.t->dwTemplateType = 2;
    two.t->iPaperSize = 6;
    two.t->iResolution = 150;
    std::string file = std::string(kTemplates) + "\\A6.sdf";
    ASSERT_EQ(CQZVTemplate().WriteQZVTemplate(two.t, file.data(), 1), 1);
    ASSERT_TRUE(SetCurrentDirectoryA(kTemplates));
    ASSERT_TRUE(CreateDirectoryA(kPhotos, nullptr));
    ASSERT_TRUE(center::testing::writePhoto("C:\\Photos\\a.bmp", 240, 160));
    ASSERT_TRUE(center::testing::writePhoto("C:\\Photos\\b.bmp", 240, 160));
    // The file list first, on the test program's own page templates.
    files = std::make_unique<FileListPage>(kPhotos);
    ASSERT_TRUE(files->waitForThumbnails());
  }
  void TearDown() override {
    if (thread) {
      onPage([this] {
        sheet.DestroyWindow();
        main.DestroyWindow();
        program.reset();
        resources.reset();
      });
      thread.reset();
    }
    files.reset();
    GetDevModeHolder().SetPrinterDevMode(nullptr);
    monitor_testing::endSpoolerRoad(kBound);
  }
  void Open() {
    thread = std::make_unique<WindowThread>([this] {
      AfxOleInit();
      resources = std::make_unique<center::testing::CenterResources>();
      program = std::make_unique<CWinThread>();
      main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(700, 0, 1000, 460), nullptr, 0);
      program->m_pMainWnd = &main;
      sheet.AddPage(&page);
      sheet.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
    });
    ASSERT_NE(page.m_hWnd, nullptr);
  }
  void onPage(const std::function<void()>& work) {
    ASSERT_TRUE(platform::user::runOnWindowThread(main.m_hWnd, work, kBound));
  }
  HWND Frame(int index) {
    HWND frame = nullptr;
    onPage([&] {
      if (CGUIFrameCtrl* f = page.GetAlbum().GetFrame(index)) frame = f->m_hWnd;
    });
    return frame;
  }
  CString FileOf(int index) {
    CString name;
    onPage([&] {
      if (CGUIFrameCtrl* f = page.GetAlbum().GetFrame(index)) f->GetFrameFileName(name);
    });
    return name;
  }
  // A person drags the list's item (its name without the extension) onto
  // the frame.
  bool DragOnto(const std::string& item, int frame) {
    const int index = files->itemNamed(item);
    if (index < 0) return false;
    HWND target = Frame(frame);
    RECT inside{};
    ::GetClientRect(target, &inside);
    const bool dragged =
        ui.dragOnto(files->window(), files->centreOf(index), target, POINT{inside.right / 2, inside.bottom / 2});
    platform::user::waitForQueueToDrain(page.m_hWnd, kBound);
    return dragged;
  }

  ScanRig rig{Road::Usb};
  std::string printer;
  std::unique_ptr<FileListPage> files;
  UiDriver ui{kBound};
  std::unique_ptr<center::testing::CenterResources> resources;
  std::unique_ptr<CWinThread> program;
  CWnd main;
  SheetDouble sheet;
  AlbumPage page;
  std::unique_ptr<WindowThread> thread;
};

TEST_F(AlbumRoadTest, PhotosDraggedFromTheFileListIntoTheFramesPrintAsOnePageWhereTheFramesLie) {
  Open();
  // The printer's A6 paper chose the A6 templates.
  onPage([&] { page.SelectTemplateByIndex(186); });
  ASSERT_EQ(ui.text(ui.child(page.m_hWnd, 2092)), "Two photos on A6");
  ASSERT_TRUE(DragOnto("a", 0));
  ASSERT_TRUE(DragOnto("b", 1));
  ASSERT_EQ(FileOf(0), "C:\\Photos\\a.bmp");
  ASSERT_EQ(FileOf(1), "C:\\Photos\\b.bmp");
  ASSERT_TRUE(ui.isEnabled(ui.child(page.m_hWnd, 1011)));

  const DWORD before = NewestJob(printer.c_str());
  ASSERT_TRUE(ui.click(ui.child(page.m_hWnd, 1011)));
  ASSERT_TRUE(ui.waitUntil([&] { return NewestJob(printer.c_str()) > before; }));
  const DWORD newest = NewestJob(printer.c_str());
  for (DWORD job = before + 1; job <= newest; ++job) {
    DWORD status = 0;
    EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
    EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  }
  const Stream stream = ParseStream(rig.usbDevice()->printData());
  EXPECT_TRUE(stream.complete);
  ASSERT_EQ(stream.pages.size(), 1u);
  const StreamPage& sent = stream.pages[0];
  const PageImage sheetPrinted =
      StreamPageImage(sent, static_cast<int>(sent.width), static_cast<int>(sent.height), false);
  const double dotsPerMm = sent.resolution / 25.4;
  // Each half of the page holds its photo over its frame, laid from the
  // printable area's corner at the page's own size (the lower frame runs
  // past the printable area's end).
  const Box upper = inkBox(sheetPrinted, 0, static_cast<int>(75 * dotsPerMm));
  const Box lower = inkBox(sheetPrinted, static_cast<int>(75 * dotsPerMm), sheetPrinted.height);
  ASSERT_GE(upper.left, 0) << "the upper photo";
  ASSERT_GE(lower.left, 0) << "the lower photo";
  const double tolerance = 2 * dotsPerMm;
  for (const auto& [box, frame] : {std::pair{upper, kUpper}, std::pair{lower, kLower}}) {
    EXPECT_NEAR(box.left, frame.left * dotsPerMm, tolerance);
    EXPECT_NEAR(box.top, frame.top * dotsPerMm, tolerance);
    EXPECT_NEAR(box.right, frame.right * dotsPerMm, tolerance);
    EXPECT_NEAR(box.bottom, std::min<double>(frame.bottom * dotsPerMm, sheetPrinted.height), tolerance);
  }
  // Between the frames the paper stays white.
  EXPECT_LT(upper.bottom, lower.top - static_cast<int>(5 * dotsPerMm));
}

}  // namespace
}  // namespace album_page_e2e_test
