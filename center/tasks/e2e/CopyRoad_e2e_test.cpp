// The copy and print tasks end to end: PNQTafcn loads the real scan core,
// which scans the simulator's glass on USB; the page goes to the data
// director, which prints it on a printer of the system's driver, through
// the spooler, the print monitor, the client library and the server back
// into the same simulated device, whose received page must hold the
// glass's content (or the printed file's) at the place and size asked for.
#include "center/tasks/CopyTask.h"
#include "center/tasks/PreviewTask.h"
#include "center/tasks/PrintTask.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/gdi/gdi.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace driver::testing;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kPortName = "USB003";  // the rig's device
constexpr DWORD kBound = 60000;

// The glass: white, with a black bar of 1 x 0.5 inch at (2, 2) inches.
constexpr int kGlassDpi = 100;
constexpr float kBarLeft = 2, kBarTop = 2, kBarWidth = 1, kBarHeight = 0.5f;

// A white glass with a black bar (inches).
std::shared_ptr<const sim::Glass> barGlass(float left, float top, float barWidth, float barHeight) {
  const int width = 850, height = 1170;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 0xFF);
  for (int y = static_cast<int>(top * kGlassDpi); y < static_cast<int>((top + barHeight) * kGlassDpi); ++y)
    for (int x = static_cast<int>(left * kGlassDpi); x < static_cast<int>((left + barWidth) * kGlassDpi); ++x)
      std::fill_n(rgb.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3, 3, 0);
  return sim::Glass::withPicture(rgb, width, height, kGlassDpi);
}

// A black picture of width x height pixels at `dpi`.
HGLOBAL blackDib(int width, int height, int dpi) {
  HGLOBAL dib = center::testing::makeDib(width, height, dpi);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  std::memset(header + 1, 0, stride * static_cast<std::size_t>(height));
  GlobalUnlock(dib);
  return dib;
}

class CopyRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    ASSERT_EQ(rig.start(), "");
    rig.device().setGlass(barGlass(kBarLeft, kBarTop, kBarWidth, kBarHeight));
    ASSERT_TRUE(monitor_testing::addPortMonitor("Copy Model Port"));
    // The center names one device for the scan and the print: the printer
    // bears the scanner's name.
    printer = rig.deviceName();
    ASSERT_TRUE(InstallDriverPrinter(printer, kPortName));
    ASSERT_NE(center::testing::taskDialogsScript(), nullptr);
    devmode = Narrowed(SmallPageDevmode(kDriverName));
    HDC dc = CreateDCA("WINSPOOL", printer.c_str(), nullptr, reinterpret_cast<const DEVMODEA*>(&devmode));
    ASSERT_NE(dc, nullptr);
    width = GetDeviceCaps(dc, HORZRES);
    height = GetDeviceCaps(dc, VERTRES);
    dpi = GetDeviceCaps(dc, LOGPIXELSX);
    DeleteDC(dc);
  }
  void TearDown() override { monitor_testing::endSpoolerRoad(kBound); }

  // Runs the copy; answers the pages the device received (none when the
  // task failed).
  std::vector<PageImage> copy(int layoutKind, int percentage, AIO_SCAN_AREA area, int& answer) {
    const DWORD before = NewestJob(printer.c_str());
    CAIOReturn result;
    {
      CopyTask task;
      task.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, layoutKind, 1, percentage, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, area, 0,
                         reinterpret_cast<DEVMODEA*>(&devmode), rig.deviceName().c_str());
      answer = task.DoTask(&result);
    }
    code = result.GetHResult();
    std::vector<PageImage> pages;
    if (answer != AIO_TASK_SUCCESS) return pages;
    DWORD waited = before;
    for (DWORD newest = NewestJob(printer.c_str()); waited < newest; newest = NewestJob(printer.c_str())) {
      for (DWORD job = waited + 1; job <= newest; ++job) {
        DWORD status = 0;
        EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
        EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
      }
      waited = newest;
    }
    EXPECT_GT(waited, before);
    const Stream stream = ParseStream(rig.usbDevice()->printData());
    EXPECT_TRUE(stream.complete);
    received = stream.pages;
    for (const StreamPage& page : stream.pages) pages.push_back(StreamPageImage(page, width, height, false));
    scans = rig.device().flatbedScans();
    rig.usbDevice()->clearRecords();
    return pages;
  }

  ScanRig rig{Road::Usb};
  driver::NarrowDriverDevmode devmode{};
  int width = 0;
  int height = 0;
  int dpi = 0;
  std::string printer;
  long code = 0;
  std::vector<sim::ScanSettings> scans;  // of the last copy  // the scan core's last answer
  std::vector<StreamPage> received;      // of the last copy, as the device got them
};

// The task changes the public paper and quality of the printer's record
// (A6, draft): the device prints the page on that paper at that quality,
// not the page the driver's own part of the record still describes.
TEST_F(CopyRoadTest, ThePaperAndQualityOfTheCopysSettingsAreThoseTheDevicePrints) {
  struct Case {
    short paper;
    short quality;  // the center's: -1 draft, -2 normal, -3 best
    double paperWidth, paperHeight;  // inches
    DWORD printed;                   // the engine's quality
  };
  const Case cases[] = {
      {driver::DMPAPER_A4, -3, 8.27, 11.69, 3},
      {driver::DMPAPER_LETTER, -1, 8.5, 11.0, 1},
      {266, -2, 4.13, 5.83, 2},  // the printer's own A6
  };
  ASSERT_TRUE(AddInterfaceLibrary());
  for (const Case& each : cases) {
    SCOPED_TRACE(testing::Message() << "paper " << each.paper << " quality " << each.quality);
    devmode = Narrowed(SmallPageDevmodeOfTheCentersModel());
    devmode.pub.dmPaperSize = each.paper;
    devmode.pub.dmPrintQuality = each.quality;
    int answer = 0;
    copy(AIO_LAYOUT_PERCENTAGE, 100, AIO_SCAN_AREA{1, 1, 3, 3, 0}, answer);
    ASSERT_EQ(answer, AIO_TASK_SUCCESS) << code;
    ASSERT_EQ(received.size(), 1u);
    const StreamPage& page = received[0];
    ASSERT_GT(page.resolution, 0u);
    // The printable page lies within the paper, its margins under half an inch.
    const double wide = static_cast<double>(page.width) / page.resolution;
    const double high = static_cast<double>(page.height) / page.resolution;
    EXPECT_LE(wide, each.paperWidth + 0.01);
    EXPECT_GT(wide, each.paperWidth - 0.6);
    EXPECT_LE(high, each.paperHeight + 0.01);
    EXPECT_GT(high, each.paperHeight - 0.8);
    EXPECT_EQ(page.printQuality, each.printed);
  }
}

// An area of the glass at 100 percent, top left: the bar lies on the page
// where it lay in the area, at its own size.
TEST_F(CopyRoadTest, AChosenAreaAtFullSizeComesOutWhereItLayOnTheGlass) {
  int answer = 0;
  const std::vector<PageImage> pages = copy(AIO_LAYOUT_PERCENTAGE, 100, AIO_SCAN_AREA{1, 1, 3, 3, 0}, answer);
  ASSERT_EQ(answer, AIO_TASK_SUCCESS) << code << " dialogs " << center::testing::taskDialogsScript()->kinds().size();
  ASSERT_EQ(pages.size(), 1u);
  const PageBox box = DarkBox(pages[0]);
  const int tolerance = dpi / 50;
  EXPECT_NEAR(box.left, (kBarLeft - 1) * dpi, tolerance);
  EXPECT_NEAR(box.top, (kBarTop - 1) * dpi, tolerance);
  EXPECT_NEAR(box.right, (kBarLeft + kBarWidth - 1) * dpi, tolerance);
  EXPECT_NEAR(box.bottom, (kBarTop + kBarHeight - 1) * dpi, tolerance);
  // The device scanned the area asked for.
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].xMils, 1000);
  EXPECT_EQ(scans[0].widthMils, 3000);
}

// Half size: the bar comes out half as large, from the area's corner.
TEST_F(CopyRoadTest, AChosenAreaAtHalfSizeComesOutHalfAsLarge) {
  int answer = 0;
  const std::vector<PageImage> pages = copy(AIO_LAYOUT_PERCENTAGE, 50, AIO_SCAN_AREA{1, 1, 3, 3, 0}, answer);
  ASSERT_EQ(answer, AIO_TASK_SUCCESS) << code << " dialogs " << center::testing::taskDialogsScript()->kinds().size();
  ASSERT_EQ(pages.size(), 1u);
  const PageBox box = DarkBox(pages[0]);
  const int tolerance = dpi / 50;
  EXPECT_NEAR(box.left, (kBarLeft - 1) * dpi / 2, tolerance);
  EXPECT_NEAR(box.top, (kBarTop - 1) * dpi / 2, tolerance);
  EXPECT_NEAR(box.right - box.left, kBarWidth * dpi / 2, tolerance);
  EXPECT_NEAR(box.bottom - box.top, kBarHeight * dpi / 2, tolerance);
}

// No area: the whole bed is scanned, the sheet found on it trimmed and
// printed from the page's corner: at its own size when it fits the page,
// made smaller to fit it when not.
TEST_F(CopyRoadTest, WithoutAnAreaTheSheetFoundOnTheGlassIsTrimmedAndFittedToThePage) {
  int answer = 0;
  std::vector<PageImage> pages = copy(AIO_LAYOUT_FIT_TO_PAGE, 100, AIO_SCAN_AREA{-1, -1, -1, -1, 0}, answer);
  ASSERT_EQ(answer, AIO_TASK_SUCCESS) << code;
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].widthMils, 8500);
  const int tolerance = dpi / 20;
  PageBox box = DarkBox(pages[0]);
  EXPECT_NEAR(box.left, 0, tolerance);
  EXPECT_NEAR(box.top, 0, tolerance);
  EXPECT_NEAR(box.right, kBarWidth * dpi, tolerance);
  EXPECT_NEAR(box.bottom, kBarHeight * dpi, tolerance);

  // A sheet wider than the page.
  rig.device().setGlass(barGlass(1, 3, 6, 3));
  pages = copy(AIO_LAYOUT_FIT_TO_PAGE, 100, AIO_SCAN_AREA{-1, -1, -1, -1, 0}, answer);
  ASSERT_EQ(answer, AIO_TASK_SUCCESS) << code;
  ASSERT_EQ(pages.size(), 1u);
  box = DarkBox(pages[0]);
  EXPECT_NEAR(box.left, 0, tolerance);
  EXPECT_NEAR(box.top, 0, tolerance);
  EXPECT_NEAR(box.right, width, tolerance);
  EXPECT_NEAR(box.bottom, width / 2, tolerance);
}

// A file printed at 50 percent, centred: half its size in the middle of
// the printable area.
TEST_F(CopyRoadTest, AFilePrintedAtHalfSizeCentredLandsInTheMiddleOfThePage) {
  HGLOBAL picture = blackDib(200, 100, 100);  // 2 x 1 inches
  ASSERT_TRUE(center::testing::writeBmp("C:\\bar.bmp", picture));
  GlobalFree(picture);
  const DWORD before = NewestJob(printer.c_str());
  CAIOReturn result;
  {
    PrintTask task;
    task.SetTaskParams(2, AIO_LAYOUT_PERCENTAGE, AIO_POSITION_CENTER, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                       CString("C:\\bar.bmp"), 0, reinterpret_cast<DEVMODEA*>(&devmode), printer.c_str());
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS) << result.GetHResult();
  }
  const DWORD job = NewestJob(printer.c_str());
  ASSERT_GT(job, before);
  for (DWORD each = before + 1; each <= job; ++each) {
    DWORD status = 0;
    EXPECT_TRUE(platform::spooler::waitForJobEnd(each, kBound, status));
  }
  const Stream stream = ParseStream(rig.usbDevice()->printData());
  EXPECT_TRUE(stream.complete);
  ASSERT_EQ(stream.pages.size(), 1u);
  const PageBox box = DarkBox(StreamPageImage(stream.pages[0], width, height, false));
  const int tolerance = dpi / 50;
  EXPECT_NEAR(box.left, (width - dpi) / 2, tolerance);
  EXPECT_NEAR(box.top, (height - dpi / 2) / 2, tolerance);
  EXPECT_NEAR(box.right, (width + dpi) / 2, tolerance);
  EXPECT_NEAR(box.bottom, (height + dpi / 2) / 2, tolerance);
}

// The device goes away while the page is scanned: the copy fails and
// nothing is printed.
TEST_F(CopyRoadTest, ADeviceLostDuringTheCopyGivesFailureNeverSuccess) {
  rig.usbDevice()->disconnectAfterScanBytes(60000);
  const DWORD before = NewestJob(printer.c_str());
  int answer = 0;
  copy(AIO_LAYOUT_PERCENTAGE, 100, AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0}, answer);
  EXPECT_EQ(answer, AIO_TASK_FAILURE);
  EXPECT_EQ(NewestJob(printer.c_str()), before);
}

// The scan preview of the device's default page, band by band from the
// real scan core: the whole bed at the device's preview resolution, its
// photos where they lie and white around them; the window's picture is
// kept for the gallery.
TEST_F(CopyRoadTest, AScanPreviewShowsTheGlassWithItsPhotosWhereTheyLie) {
  rig.device().setGlass(sim::Glass::defaultPage());
  HWND window = CreateWindowExA(0, "STATIC", "preview", WS_POPUP, 0, 0, 200, 275, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  CAIOReturn result;
  {
    PreviewTask task;
    task.SetTaskParams(CWnd::FromHandle(window), SC_COLOR_RGB, 0, 60, rig.deviceName().c_str());
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS) << result.GetHResult();
  }
  DestroyWindow(window);
  auto* whole = static_cast<HGLOBAL>(result.GetDIB());
  ASSERT_NE(whole, nullptr);
  const int resolution = result.GetPreviewResolution();
  ASSERT_GT(resolution, 0);
  float bedWidth = 0, bedLength = 0;
  result.GetImageDimensions(bedWidth, bedLength);
  EXPECT_NEAR(center::testing::dibWidth(whole), bedWidth * resolution, 1);
  EXPECT_NEAR(center::testing::dibHeight(whole), bedLength * resolution, 1);
  for (const sim::DefaultPage::Photo& photo : sim::DefaultPage::photos()) {
    const DWORD centre = center::testing::dibPixel(whole, static_cast<int>(photo.centreX * resolution),
                                                   static_cast<int>(photo.centreY * resolution));
    EXPECT_NE(centre, 0xFFFFFFu) << photo.centreX << ", " << photo.centreY;
  }
  // The bands lie in their order: each chart patch shows its colour.
  for (const sim::DefaultPage::Patch& patch : sim::DefaultPage::chart()) {
    const DWORD shown = center::testing::dibPixel(whole, static_cast<int>((patch.left + patch.width / 2) * resolution),
                                                  static_cast<int>((patch.top + patch.height / 2) * resolution));
    const int red = static_cast<int>(shown >> 16 & 0xFF), green = static_cast<int>(shown >> 8 & 0xFF),
              blue = static_cast<int>(shown & 0xFF);
    EXPECT_NEAR(red, patch.red, 24) << patch.left << ", " << patch.top;
    EXPECT_NEAR(green, patch.green, 24) << patch.left << ", " << patch.top;
    EXPECT_NEAR(blue, patch.blue, 24) << patch.left << ", " << patch.top;
  }
  EXPECT_EQ(center::testing::dibPixel(whole, 2, 2), 0xFFFFFFu);
  BITMAP shown{};
  ASSERT_NE(GetObjectA(result.GetHBmp(), sizeof shown, &shown), 0);
  EXPECT_EQ(shown.bmWidth, 200);
  EXPECT_TRUE(center::testing::keepForGallery(result.GetHBmp(), "center-scan-preview"));
}

// The device goes away once part of the printed page reached it: the
// spooler's job fails after the send has returned, and the task that
// queued it reports the failure (copies of an area and of the sheet found
// on the glass, and a file printed). Spooled raw, the job the task queued
// is the one that fails; spooled as a journal, the task's job ends printed
// once its print processor has queued the replay, and the replay fails.
enum class PrintRoad { CopyOfAnArea, CopyOfTheSheet, FilePrinted };

// The driver's own print processor replays the page journal, as installing
// a printer records it (the model of the test configuration library).
bool SpoolThroughTheJournal(const std::string& printer) {
  constexpr const char* kDriverProcessor = "DV Sablequist R7430 Print Processor";
  const std::string library = ProgramFolder() + "qemfproc.so";
  if (!AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>(library.c_str()), const_cast<LPSTR>(kDriverProcessor)))
    return false;
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &handle, &access)) return false;
  DWORD needed = 0;
  GetPrinterA(handle, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed ? needed : 1);
  bool set = needed && GetPrinterA(handle, 2, buffer.data(), needed, &needed);
  if (set) {
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    info->pPrintProcessor = const_cast<LPSTR>(kDriverProcessor);
    info->pDatatype = const_cast<LPSTR>("QEMF");
    set = SetPrinterA(handle, 2, buffer.data(), 0) != FALSE;
  }
  ClosePrinter(handle);
  return set;
}

class PrintLossTest : public CopyRoadTest, public ::testing::WithParamInterface<std::tuple<PrintRoad, BYTE>> {
 protected:
  PrintRoad Road() const { return std::get<0>(GetParam()); }
  bool Journal() const { return std::get<1>(GetParam()) == driver::SPOOL_JOURNAL; }
};

TEST_P(PrintLossTest, ADeviceLostMidPrintGivesFailureNeverSuccess) {
  if (Journal()) {
    // As installed: the interface library decides the spool mode from the
    // printer's print processor and data type.
    ASSERT_TRUE(AddInterfaceLibrary());
    ASSERT_TRUE(SpoolThroughTheJournal(printer));
    driver::DriverDevmode record = SmallPageDevmode(kDriverName);
    record.dmSpoolMode = driver::SPOOL_JOURNAL;
    devmode = Narrowed(record);
  }
  HGLOBAL picture = blackDib(200, 100, 100);
  ASSERT_TRUE(center::testing::writeBmp("C:\\bar.bmp", picture));
  GlobalFree(picture);
  constexpr std::size_t kLostAfter = 30000;  // of a page of about 140000 bytes
  rig.usbDevice()->disconnectAfterPrintBytes(kLostAfter);
  const DWORD before = NewestJob(printer.c_str());
  CAIOReturn result;
  int answer = 0;
  {
    CopyTask copy;
    PrintTask print;
    CAIOBaseTask* task = &copy;
    switch (Road()) {
      case PrintRoad::CopyOfAnArea:
      case PrintRoad::CopyOfTheSheet: {
        const AIO_SCAN_AREA area =
            Road() == PrintRoad::CopyOfAnArea ? AIO_SCAN_AREA{1, 1, 3, 3, 0} : AIO_SCAN_AREA{-1, -1, -1, -1, 0};
        copy.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, AIO_LAYOUT_PERCENTAGE, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                           area, 0, reinterpret_cast<DEVMODEA*>(&devmode), rig.deviceName().c_str());
        break;
      }
      case PrintRoad::FilePrinted:
        print.SetTaskParams(2, AIO_LAYOUT_PERCENTAGE, AIO_POSITION_CENTER, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                            CString("C:\\bar.bmp"), 0, reinterpret_cast<DEVMODEA*>(&devmode), printer.c_str());
        task = &print;
        break;
    }
    answer = task->DoTask(&result);
  }
  EXPECT_EQ(answer, AIO_TASK_FAILURE);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_SEND);
  // The page was queued and failed at the device, which took part of it.
  const DWORD job = NewestJob(printer.c_str());
  ASSERT_EQ(job, before + (Journal() ? 2 : 1));
  DWORD status = 0;
  if (Journal()) {
    ASSERT_TRUE(platform::spooler::waitForJobEnd(before + 1, kBound, status));
    EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << "the journal's job " << std::hex << status;
  }
  ASSERT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_GE(rig.usbDevice()->printData().size(), kLostAfter);
  EXPECT_FALSE(ParseStream(rig.usbDevice()->printData()).complete);
}

INSTANTIATE_TEST_SUITE_P(Roads, PrintLossTest,
                         ::testing::Combine(::testing::Values(PrintRoad::CopyOfAnArea, PrintRoad::CopyOfTheSheet,
                                                              PrintRoad::FilePrinted),
                                            ::testing::Values(driver::SPOOL_RAW, driver::SPOOL_JOURNAL)),
                         [](const ::testing::TestParamInfo<std::tuple<PrintRoad, BYTE>>& info) {
                           const char* road = "FilePrinted";
                           switch (std::get<0>(info.param)) {
                             case PrintRoad::CopyOfAnArea:
                               road = "CopyOfAnArea";
                               break;
                             case PrintRoad::CopyOfTheSheet:
                               road = "CopyOfTheSheet";
                               break;
                             default:
                               break;
                           }
                           return std::string(road) +
                                  (std::get<1>(info.param) == driver::SPOOL_JOURNAL ? "Journal" : "Raw");
                         });

}  // namespace
