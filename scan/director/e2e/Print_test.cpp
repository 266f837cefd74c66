// Scans sent to the printer and as copies, end to end: the data director
// prints on a printer whose driver is the system's rendering library and
// whose port is the print monitor's, through the spooler, the monitor, the
// client library and the communication server to the simulated USB device,
// which must receive the page at the place and size the send record asks.
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/gdi/gdi.h"
#include "platform/spooler/spooler.h"
#include "scan/director/PackedDib.h"
#include "scan/director/testing/DirectorTesting.h"
#include "sim/SimDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace scan {
namespace {

using namespace driver::testing;
using namespace scan::testing;

constexpr std::uint32_t kUsbPort = 6;
constexpr const char* kPortName = "USB006";
constexpr const char* kPrinter = "Scan Printer";
constexpr DWORD kBound = 60000;

// A black picture of width x height inches at 100 dots per inch.
platform::DibImage blackPicture(double width, double height) {
  platform::DibImage image;
  makeImage(static_cast<long long>(width * 100), static_cast<long long>(height * 100), 24, image);
  image.header.biXPelsPerMeter = pixelsPerMeter(100);
  image.header.biYPelsPerMeter = pixelsPerMeter(100);
  return image;
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    device = monitor_testing::usbPrinter(kUsbPort, "SCN0006");
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_TRUE(monitor_testing::addPortMonitor("Test Model Port"));
    ASSERT_TRUE(InstallDriverPrinter(kPrinter, kPortName));
    ASSERT_TRUE(lib.loaded());
    devmode = SmallPageDevmode(kDriverName);
    // The printable area and its place on the paper, as the director sees them.
    // The narrow call takes the narrow record.
    const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&devmode);
    HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
    ASSERT_NE(dc, nullptr);
    width = GetDeviceCaps(dc, HORZRES);
    height = GetDeviceCaps(dc, VERTRES);
    offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    dpi = GetDeviceCaps(dc, LOGPIXELSX);
    DeleteDC(dc);
    ASSERT_EQ(dpi, 300);
  }

  void TearDown() override {
    monitor_testing::endSpoolerRoad(kBound);
    device.reset();
  }

  CSendInfo* printRecord(int destination) {
    CSendInfo* record = lib.record();
    record->SetSendDestination(destination);
    record->SetPrinterName(kPrinter);
    record->SetPrintJobName("Scanned page");
    // The record carries the narrow settings, as the center hands them on.
    narrowDevmode = platform::spooler::narrowDevmode(&devmode);
    record->SetDevMode(reinterpret_cast<const DEVMODEA*>(narrowDevmode.data()));
    return record;
  }

  // Sends the picture, waits for the job (and for its replay when the
  // print was journalled), and answers the pages the device received.
  std::vector<PageImage> print(CSendInfo* record, const std::vector<platform::DibImage>& pictures, int& jobs) {
    const DWORD before = NewestJob(kPrinter);
    std::vector<std::unique_ptr<GlobalBlock>> blocks;
    std::vector<std::string> names;
    int answer = DDS_SUCCESS;
    if (pictures.size() == 1) {
      GlobalBlock block(makePackedDib(pictures[0]));
      answer = lib.director().SendImage(block.block, record);
    } else {
      std::vector<const char*> list;
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        names.push_back("C:\\page" + std::to_string(i) + ".png");
        EXPECT_TRUE(platform::writeImageFile(hostPath(names.back()), platform::ImageFormat::Png, pictures[i]) == 0);
      }
      for (const std::string& name : names) list.push_back(name.c_str());
      record->SetInFileList(list.data(), static_cast<int>(list.size()));
      answer = lib.director().SendImage(nullptr, record);
    }
    EXPECT_EQ(answer, DDS_SUCCESS);
    // A journal's replay is a job of its own, made while the journal prints.
    DWORD waited = before;
    for (DWORD newest = NewestJob(kPrinter); waited < newest; newest = NewestJob(kPrinter)) {
      for (DWORD job = waited + 1; job <= newest; ++job) {
        DWORD status = 0;
        EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
        EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
      }
      waited = newest;
    }
    jobs = static_cast<int>(waited - before);
    const Stream stream = ParseStream(device->printData());
    EXPECT_TRUE(stream.complete);
    std::vector<PageImage> pages;
    for (const StreamPage& page : stream.pages) pages.push_back(StreamPageImage(page, width, height, false));
    device->clearRecords();
    return pages;
  }

  void expectBox(const PageImage& page, int left, int top, int right, int bottom) {
    const PageBox box = DarkBox(page);
    EXPECT_NEAR(box.left, std::max(0, left), 2);
    EXPECT_NEAR(box.top, std::max(0, top), 2);
    EXPECT_NEAR(box.right, std::min(width, right), 2);
    EXPECT_NEAR(box.bottom, std::min(height, bottom), 2);
  }

  std::unique_ptr<sim::SimDevice> device;
  LoadedDirector lib;
  driver::DriverDevmode devmode{};
  std::vector<BYTE> narrowDevmode;
  int width = 0;
  int height = 0;
  int offsetX = 0;
  int offsetY = 0;
  int dpi = 0;
};

// Each size mode and position of the record, one job each: the device's
// page holds the picture's dark box where they put it.
TEST_F(PrintTest, APrintedPageLiesAtThePlaceAndSizeTheRecordAsks) {
  struct Case {
    const char* what;
    int mode;
    int position;
    int percent;
    float customWidth;
    float customHeight;
    // The expected box from the printable area's size (w, h) and offsets.
    PageBox (*expected)(int w, int h, int offsetX, int offsetY);
  };
  // The picture: 1 x 0.5 inch, 300 x 150 printer pixels at its own size.
  const Case cases[] = {
      {"own size, top left", SC_PRINT_DEFAULT, SC_PRINT_TOP_LEFT, 100, 0, 0,
       [](int, int, int, int) {
         return PageBox{0, 0, 300, 150};
       }},
      {"200 percent, centred", SC_PRINT_PERCENTAGE, SC_PRINT_CENTER_CENTER, 200, 0, 0,
       [](int w, int h, int, int) {
         return PageBox{(w - 600) / 2, (h - 300) / 2, (w - 600) / 2 + 600, (h - 300) / 2 + 300};
       }},
      {"50 percent, bottom right", SC_PRINT_PERCENTAGE, SC_PRINT_BOTTOM_RIGHT, 50, 0, 0,
       [](int w, int h, int, int) {
         return PageBox{w - 150, h - 75, w, h};
       }},
      {"fit to the page, top centre", SC_PRINT_AUTOFIT, SC_PRINT_TOP_CENTER, 100, 0, 0,
       [](int w, int, int, int) {
         return PageBox{0, 0, w, w / 2};
       }},
      {"custom 2 x 2 inches, centre left", SC_PRINT_CUSTOMSIZE, SC_PRINT_CENTER_LEFT, 100, 2, 2,
       [](int, int h, int, int) {
         return PageBox{0, (h - 300) / 2, 600, (h - 300) / 2 + 300};
       }},
      {"custom 1 x 1 inch filled", SC_PRINT_CUSTOMSIZE_CLIP, SC_PRINT_TOP_LEFT, 100, 1, 1,
       [](int, int, int, int) {
         return PageBox{0, 0, 300, 300};
       }},
      {"at the paper's corner", SC_PRINT_DEFAULT, SC_PRINT_MARGIN_ADJUST, 100, 0, 0,
       [](int, int, int x, int y) {
         return PageBox{-x, -y, 300 - x, 150 - y};
       }},
  };
  const platform::DibImage picture = blackPicture(1.0, 0.5);
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    CSendInfo* record = printRecord(DDS_PRINTER);
    record->SetPrintSizeMode(item.mode);
    record->SetPrintPosition(item.position);
    record->SetPrintSizePercentage(item.percent);
    record->SetCustomWidth(item.customWidth);
    record->SetCustomHeight(item.customHeight);
    int jobs = 0;
    const std::vector<PageImage> pages = print(record, {picture}, jobs);
    EXPECT_EQ(jobs, 1);
    ASSERT_EQ(pages.size(), 1u);
    const PageBox box = item.expected(width, height, offsetX, offsetY);
    expectBox(pages[0], box.left, box.top, box.right, box.bottom);
  }
}

TEST_F(PrintTest, SeveralInFilesPrintAsPagesOfOneJob) {
  CSendInfo* record = printRecord(DDS_PRINTER);
  record->SetPrintPosition(SC_PRINT_TOP_LEFT);
  int jobs = 0;
  const std::vector<PageImage> pages = print(record, {blackPicture(1.0, 0.5), blackPicture(0.5, 1.0)}, jobs);
  EXPECT_EQ(jobs, 1);
  ASSERT_EQ(pages.size(), 2u);
  expectBox(pages[0], 0, 0, 300, 150);
  expectBox(pages[1], 0, 0, 150, 300);
}

// A copy asks the driver's fast-path copy, which prints the job raw without
// a page break between its pages: two pages of a copy reach the device as
// one page, two printed pages as two.
TEST_F(PrintTest, ACopyGoesToTheDeviceWithTheFastPathEscape) {
  const std::vector<platform::DibImage> pictures = {blackPicture(1.0, 0.5), blackPicture(0.5, 1.0)};
  const struct {
    int destination;
    bool fastPath;
    std::size_t devicePages;
    int right;  // of the first device page's box: the pages of a copy are one
    int bottom;
  } cases[] = {{DDS_PRINTER, false, 2, 300, 150},
               {DDS_FAX, false, 2, 300, 150},  // a fax prints on its printer
               {DDS_COPY, false, 1, 150, 300},
               {DDS_PRINTER, true, 1, 150, 300}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.destination * 10 + item.fastPath);
    CSendInfo* record = printRecord(item.destination);
    // A printer record that asks for the fast path is a copy too.
    record->SetDoFastPathCopy(item.fastPath);
    record->SetPrintPosition(SC_PRINT_TOP_LEFT);
    int jobs = 0;
    const std::vector<PageImage> pages = print(record, pictures, jobs);
    EXPECT_EQ(jobs, 1);
    ASSERT_EQ(pages.size(), item.devicePages);
    expectBox(pages[0], 0, 0, item.right, item.bottom);
  }
}

// The journal's side of the driver refuses the escape: the copy then goes
// through the journal as any print, and still arrives.
TEST_F(PrintTest, ACopyOnAPrinterThatJournalsItsPagesIsPrintedThroughTheJournal) {
  const std::string library = ProgramFolder() + "qemfproc.so";
  ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>(library.c_str()),
                                 const_cast<LPSTR>("Test Journal Print Processor")));
  devmode.dmSpoolMode = driver::SPOOL_JOURNAL;
  CSendInfo* copy = printRecord(DDS_COPY);
  copy->SetPrintPosition(SC_PRINT_CENTER_CENTER);
  int jobs = 0;
  const std::vector<PageImage> pages = print(copy, {blackPicture(1.0, 0.5)}, jobs);
  EXPECT_EQ(jobs, 2);  // the journal, then its replay
  ASSERT_EQ(pages.size(), 1u);
  expectBox(pages[0], (width - 300) / 2, (height - 150) / 2, (width - 300) / 2 + 300, (height - 150) / 2 + 150);
}

TEST_F(PrintTest, AMissingPrinterIsASendFailure) {
  CSendInfo* record = printRecord(DDS_PRINTER);
  record->SetPrinterName("No Such Printer");
  GlobalBlock block(makePackedDib(blackPicture(1.0, 0.5)));
  EXPECT_EQ(lib.director().SendImage(block.block, record), DDS_ERROR_SEND);
  EXPECT_TRUE(device->printData().empty());
}

}  // namespace
}  // namespace scan
