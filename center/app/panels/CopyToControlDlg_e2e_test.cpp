// Copy Now end to end, as a person presses it: the copy panel's copy task
// in the task framework scans the simulated all-in-one's glass on USB
// through the real scan core, and prints the page on a printer of the
// system's driver through the spooler, the print monitor, the client
// library and the server back into the same device. The page it received
// holds the glass where it lay, at the size the panel asked for, as many
// times as the copies; a device lost while printing is a failure told to
// the main window, with no page printed.
#include "center/app/panels/CopyToControlDlg.h"

#include "center/app/panels/PanelMessages.h"
#include "center/app/panels/testing/CopyPanelHost.h"
#include "center/app/panels/testing/CopyPanelTesting.h"
#include "center/testing/TaskDoubles.h"
#include "center/util/AIOLocale.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace driver::testing;
using center::panels::testing::CopyPanelHostRun;
using center::panels::testing::Message;
using platform::user::testing::UiDriver;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kPortName = "USB003";  // the rig's device
constexpr DWORD kBound = 60000;
constexpr int kColourDocumentRow = 0;

// The glass: white, with a black bar of 1 x 0.5 inch at (2, 2) inches.
constexpr int kGlassDpi = 100;
constexpr float kBarLeft = 2, kBarTop = 2, kBarWidth = 1, kBarHeight = 0.5f;

std::shared_ptr<const sim::Glass> barGlass() {
  const int width = 850, height = 1170;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 0xFF);
  for (int y = static_cast<int>(kBarTop * kGlassDpi); y < static_cast<int>((kBarTop + kBarHeight) * kGlassDpi); ++y)
    for (int x = static_cast<int>(kBarLeft * kGlassDpi); x < static_cast<int>((kBarLeft + kBarWidth) * kGlassDpi); ++x)
      std::fill_n(rgb.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3, 3, 0);
  return sim::Glass::withPicture(rgb, width, height, kGlassDpi);
}

class CopyNowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    center::panels::testing::useControlsCodePage();
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    ASSERT_EQ(rig.start(), "");
    rig.device().setGlass(barGlass());
    ASSERT_TRUE(monitor_testing::addPortMonitor("Copy Model Port"));
    // One device for the scan and the print: the printer bears the
    // scanner's name, as the center's start finds it.
    printer = rig.deviceName();
    ASSERT_TRUE(InstallDriverPrinter(printer, kPortName));
    ASSERT_NE(center::testing::taskDialogsScript(), nullptr);
    // The printer's DEVMODE the settings holder read: A6 pages in draft,
    // spooled as a journal whose print processor plays the copies.
    const std::string processor = ProgramFolder() + "qemfproc.so";
    ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>(processor.c_str()),
                                   const_cast<LPSTR>("Test Journal Print Processor")));
    driver::DriverDevmode record = SmallPageDevmode(kDriverName);
    record.dmSpoolMode = SpoolMode();
    const driver::NarrowDriverDevmode devmode = Narrowed(record);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof devmode);
    std::memcpy(GlobalLock(block), &devmode, sizeof devmode);
    GlobalUnlock(block);
    GetDevModeHolder().SetPrinterDevMode(block);
    GetDevModeHolder().SetScanDeviceName(CString(printer.c_str()));
    HDC dc = CreateDCA("WINSPOOL", printer.c_str(), nullptr, reinterpret_cast<const DEVMODEA*>(&devmode));
    ASSERT_NE(dc, nullptr);
    width = GetDeviceCaps(dc, HORZRES);
    height = GetDeviceCaps(dc, VERTRES);
    dpi = GetDeviceCaps(dc, LOGPIXELSX);
    DeleteDC(dc);

    edition = std::make_unique<ui::testing::OptionLibrary>("pnqtjswr.dll", center::panels::testing::editionOptions());
    run = std::make_unique<CopyPanelHostRun>(false, [](center::panels::testing::CopyPanelHost& host) {
      host.m_panel.realTasks = true;
    });
    ASSERT_TRUE(run->ready());
    run->onHost([&] { run->panel().SetPanelSize(1); });
    // A document in colour, the whole page of the locale's paper, fast.
    ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kContentType), kColourDocumentRow));
    ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kQuality1)));
  }
  virtual BYTE SpoolMode() const { return driver::SPOOL_JOURNAL; }
  void TearDown() override {
    run.reset();
    GetDevModeHolder().SetPrinterDevMode(nullptr);
    GetDevModeHolder().SetScanDeviceName(CString(""));
    monitor_testing::endSpoolerRoad(kBound);
  }
  HWND Item(int id) { return run->item(id); }
  void TypeAndLeave(int edit, const std::string& text) {
    run->onHost([&] { ::SetWindowTextA(Item(edit), ""); });
    ASSERT_TRUE(ui.type(Item(edit), text));
    ASSERT_TRUE(ui.focusOn(Item(CopyToControlDlg::kCopies == edit ? CopyToControlDlg::kZoom : CopyToControlDlg::kCopies)));
  }
  // Presses Copy Now and waits for the job's result at the main window;
  // the pages the device received once the spooler's jobs have ended.
  std::vector<PageImage> CopyNow(WPARAM& answer) {
    const DWORD before = NewestJob(printer.c_str());
    ResetEvent(run->host().jobDone);
    // The copy runs in the click of its button: that click is taken by a
    // driver as patient as the wait for the job.
    const UiDriver patient(kBound);
    EXPECT_TRUE(patient.click(Item(CopyToControlDlg::kCopyButton)));
    EXPECT_EQ(WaitForSingleObject(run->host().jobDone, kBound), WAIT_OBJECT_0);
    const std::vector<Message> results =
        run->ask<std::vector<Message>>([&] { return run->host().of(center::panels::kMsgJobResult); });
    answer = results.empty() ? 0 : results.back().wParam;
    std::vector<PageImage> pages;
    jobs.clear();
    // A journal job's replay spools its raw job once it has ended.
    DWORD waited = before;
    for (DWORD newest = NewestJob(printer.c_str()); waited < newest; newest = NewestJob(printer.c_str())) {
      for (DWORD job = waited + 1; job <= newest; ++job) {
        DWORD status = 0;
        EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
        jobs.push_back(status);
      }
      waited = newest;
    }
    if (answer != AIO_TASK_SUCCESS) return pages;
    const Stream stream = ParseStream(rig.usbDevice()->printData());
    EXPECT_TRUE(stream.complete);
    for (const StreamPage& page : stream.pages) pages.push_back(StreamPageImage(page, width, height, false));
    scans = rig.device().flatbedScans();
    rig.usbDevice()->clearRecords();
    return pages;
  }

  UiDriver ui;
  ScanRig rig{Road::Usb};
  std::string printer;
  int width = 0;
  int height = 0;
  int dpi = 0;
  std::unique_ptr<ui::testing::OptionLibrary> edition;
  std::unique_ptr<CopyPanelHostRun> run;
  std::vector<DWORD> jobs;  // the statuses of the last copy's jobs
  std::vector<sim::ScanSettings> scans;
};

TEST_F(CopyNowTest, ThePagePrintedHoldsTheGlassWhereItLayAtItsOwnSize) {
  WPARAM answer = 0;
  const std::vector<PageImage> pages = CopyNow(answer);
  ASSERT_EQ(answer, static_cast<WPARAM>(AIO_TASK_SUCCESS));
  ASSERT_EQ(pages.size(), 1u);
  const PageBox box = DarkBox(pages[0]);
  const int tolerance = dpi / 40;
  EXPECT_NEAR(box.left, kBarLeft * dpi, tolerance);
  EXPECT_NEAR(box.top, kBarTop * dpi, tolerance);
  EXPECT_NEAR(box.right, (kBarLeft + kBarWidth) * dpi, tolerance);
  EXPECT_NEAR(box.bottom, (kBarTop + kBarHeight) * dpi, tolerance);
  // The whole page of the locale's paper was scanned, at the fast 150.
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].xMils, 0);
  EXPECT_EQ(scans[0].widthMils, CAIOLocale::GetDefaultUnits() == 1 ? 8500 : 8268);
  ASSERT_EQ(jobs.size(), 2u) << "the journal and its replay";
  for (DWORD status : jobs) EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
}

TEST_F(CopyNowTest, TwoCopiesGiveTwoPagesOfTheGlass) {
  TypeAndLeave(CopyToControlDlg::kCopies, "2");
  WPARAM answer = 0;
  const std::vector<PageImage> pages = CopyNow(answer);
  ASSERT_EQ(answer, static_cast<WPARAM>(AIO_TASK_SUCCESS));
  ASSERT_EQ(pages.size(), 2u);
  for (const PageImage& page : pages) {
    const PageBox box = DarkBox(page);
    EXPECT_NEAR(box.left, kBarLeft * dpi, dpi / 40);
    EXPECT_NEAR(box.right - box.left, kBarWidth * dpi, dpi / 40);
  }
}

TEST_F(CopyNowTest, AtFiftyPercentTheGlassComesOutHalfAsLarge) {
  TypeAndLeave(CopyToControlDlg::kZoom, "50");
  WPARAM answer = 0;
  const std::vector<PageImage> pages = CopyNow(answer);
  ASSERT_EQ(answer, static_cast<WPARAM>(AIO_TASK_SUCCESS));
  ASSERT_EQ(pages.size(), 1u);
  const PageBox box = DarkBox(pages[0]);
  const int tolerance = dpi / 40;
  EXPECT_NEAR(box.left, kBarLeft * dpi / 2, tolerance);
  EXPECT_NEAR(box.top, kBarTop * dpi / 2, tolerance);
  EXPECT_NEAR(box.right - box.left, kBarWidth * dpi / 2, tolerance);
  EXPECT_NEAR(box.bottom - box.top, kBarHeight * dpi / 2, tolerance);
}

// The device goes away once part of the page reached it: the main window
// hears of a failure and the page is not printed, whether the page went to
// the device as the job the copy queued (raw) or as the job the print
// processor queued to replay the copy's journal, after the journal's own
// job had ended printed.
class CopyNowLossTest : public CopyNowTest, public ::testing::WithParamInterface<BYTE> {
 protected:
  BYTE SpoolMode() const override { return GetParam(); }
};

TEST_P(CopyNowLossTest, ACopyThatLosesTheDeviceReportsFailureAndNoPagePrinted) {
  rig.usbDevice()->disconnectAfterPrintBytes(30000);
  WPARAM answer = 0;
  const std::vector<PageImage> pages = CopyNow(answer);
  EXPECT_EQ(answer, static_cast<WPARAM>(AIO_TASK_FAILURE));
  EXPECT_TRUE(pages.empty());
  ASSERT_EQ(jobs.size(), GetParam() == driver::SPOOL_JOURNAL ? 2u : 1u);
  if (GetParam() == driver::SPOOL_JOURNAL) EXPECT_NE(jobs.front() & JOB_STATUS_PRINTED, 0u) << std::hex << jobs.front();
  EXPECT_NE(jobs.back() & JOB_STATUS_ERROR, 0u) << std::hex << jobs.back();
  EXPECT_EQ(jobs.back() & JOB_STATUS_PRINTED, 0u) << std::hex << jobs.back();
  EXPECT_FALSE(ParseStream(rig.usbDevice()->printData()).complete);
  // The panel is there for the next copy.
  EXPECT_TRUE(ui.isEnabled(Item(CopyToControlDlg::kCopyButton)));
}

INSTANTIATE_TEST_SUITE_P(SpoolModes, CopyNowLossTest, ::testing::Values(driver::SPOOL_RAW, driver::SPOOL_JOURNAL),
                         [](const ::testing::TestParamInfo<BYTE>& info) {
                           return std::string(info.param == driver::SPOOL_JOURNAL ? "Journal" : "Raw");
                         });

}  // namespace
