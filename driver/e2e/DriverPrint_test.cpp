// The printer driver end to end: an application prints a page in direct
// mode on a printer whose driver is PNQTDR5C and whose port belongs to the
// print monitor PNQTlmpm; the rendering library renders it band by band into
// the print engine double, whose data goes back through WritePrinter, the
// spooler process, the monitor, the client library and the communication
// server to the simulated USB device, which must receive every line of the
// page as the drawing module draws it into a bitmap.
//
// In journal mode the application's pages are recorded into the page
// journal, spooled as "QEMF", replayed by the print processor in the
// spooler process into a raw job of their own and delivered the same way:
// what the device receives must equal the same document printed directly,
// and when the device takes part of each write or vanishes mid-job, no
// byte is lost or made up and a lost job fails.
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "driver/testing/SamePages.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "sim/SimDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace driver {
namespace {

using namespace driver::testing;

constexpr std::uint32_t kUsbPort = 5;
constexpr const char* kPortName = "USB005";
constexpr const char* kPrinter = "Driven Printer";
constexpr DWORD kBound = 60000;

class DriverPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    device = monitor_testing::usbPrinter(kUsbPort, "DRV0005");
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_TRUE(monitor_testing::addPortMonitor("Test Model Port"));
    ASSERT_TRUE(InstallDriverPrinter(kPrinter, kPortName));
  }

  void TearDown() override {
    monitor_testing::endSpoolerRoad(kBound);
    device.reset();
  }

  // What the device received of a printed job, once the document's end
  // arrived: a job ends as soon as its last write is on its way, before
  // the device has taken it.
  std::vector<BYTE> receivedDocument() {
    EXPECT_TRUE(
        device->waitFor([&] { return ParseStream(device->printData()).complete; }, std::chrono::milliseconds(kBound)))
        << device->printData().size() << " bytes";
    return device->printData();
  }

  std::unique_ptr<sim::SimDevice> device;
};

// A document of several pages, each of one kind of drawing, in the spool
// mode given, and its jobs.
class JournalToDeviceTest : public DriverPrintTest {
 protected:
  static constexpr const char* kProcessor = "Test Journal Print Processor";

  void SetUp() override {
    DriverPrintTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string library = ProgramFolder() + "qemfproc.so";
    ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>(library.c_str()), const_cast<LPSTR>(kProcessor)))
        << GetLastError();
  }

  // Prints the document; answers the job that went to the port (a journal
  // job's is the raw job its replay made) with its final status.
  enum Kind { Fills, Lines, Bitmap, Shapes, Text };

  DWORD print(BYTE spoolMode, DWORD& status) {
    DriverDevmode record = DefaultDevmode(kDriverName);
    record.pub.dmPaperSize = 266;  // A6, to keep the data small
    record.tz.dmPaperSize = 266;
    record.dmQualityId = 1;  // draft: 300 dpi
    record.dmResolution = 300;
    record.dmSpoolMode = spoolMode;
    ComputePageGeometry(record);
    const DWORD before = NewestJob(kPrinter);
    // The narrow call takes the narrow record.
    const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);
    HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
    EXPECT_NE(dc, nullptr) << GetLastError();
    if (!dc) return 0;
    width = GetDeviceCaps(dc, HORZRES);
    height = GetDeviceCaps(dc, VERTRES);
    DOCINFOA doc{sizeof(DOCINFOA), "Three pages", nullptr, nullptr, 0};
    const int started = StartDocA(dc, &doc);
    EXPECT_GT(started, 0) << GetLastError();
    for (Kind kind : kinds) {
      EXPECT_GT(StartPage(dc), 0) << GetLastError();
      drawPage(dc, kind);
      EXPECT_GT(EndPage(dc), 0) << GetLastError();
    }
    EXPECT_GT(EndDoc(dc), 0) << GetLastError();
    DeleteDC(dc);
    DWORD job = NewestJob(kPrinter);
    EXPECT_GT(job, before);
    EXPECT_EQ(static_cast<DWORD>(started), job);  // the spooler's job, not a count of this program's
    EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
    if (spoolMode != SPOOL_JOURNAL) return job;
    // The journal job has printed once its replay spooled its raw job.
    EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
    const DWORD journalJob = job;
    job = NewestJob(kPrinter);
    EXPECT_EQ(job, journalJob + 1);
    EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
    return job;
  }

  void drawPage(HDC dc, Kind kind) {
    switch (kind) {
      case Fills: {
        HBRUSH brush = CreateSolidBrush(RGB(40, 0, 200));
        const RECT area{width / 8, height / 8, width / 2, height / 4};
        EXPECT_TRUE(FillRect(dc, &area, brush));
        DeleteObject(brush);
        PatBlt(dc, width / 2, height * 3 / 4, width / 5, height / 10, BLACKNESS);
        break;
      }
      case Lines: {
        HPEN pen = CreatePen(PS_SOLID, std::max(1, width / 200), RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        for (int i = 0; i < 8; ++i) {
          MoveToEx(dc, width / 20, height / 20 + i * height / 40, nullptr);
          LineTo(dc, width - width / 20, height / 10 + i * height / 30);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
        break;
      }
      case Shapes: {
        HBRUSH red = CreateSolidBrush(RGB(220, 30, 30));
        HGDIOBJ old = SelectObject(dc, red);
        Rectangle(dc, width / 10, height / 3, width / 2, height / 2);
        const POINT star[] = {{width / 2, height / 3}, {width * 3 / 4, height / 2}, {width - width / 10, height / 3},
                              {width * 3 / 5, height * 3 / 5}};
        Polygon(dc, star, 4);
        SelectObject(dc, old);
        DeleteObject(red);
        break;
      }
      case Text: {
        HFONT font = CreateFontA(-std::max(8, height / 25), 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 120, 0));
        TextOutA(dc, width / 10, height * 6 / 10, "Journal", 7);
        SelectObject(dc, old);
        DeleteObject(font);
        break;
      }
      case Bitmap: {
        std::uint32_t bits[16 * 16];
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x)
            bits[y * 16 + x] =
                (static_cast<std::uint32_t>(x * 16) << 16) | (static_cast<std::uint32_t>(y * 16) << 8) | 0x80;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 16;
        info.bmiHeader.biHeight = -16;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        StretchDIBits(dc, width / 10, height * 7 / 10, width / 3, height / 5, 0, 0, 16, 16, bits, &info, DIB_RGB_COLORS,
                      SRCCOPY);
        break;
      }
    }
  }

  // The document printed directly, as the device received it.
  std::vector<BYTE> printDirectly() {
    DWORD status = 0;
    const DWORD job = print(SPOOL_RAW, status);
    EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
    std::vector<BYTE> data = receivedDocument();
    device->clearRecords();
    return data;
  }

  std::vector<Kind> kinds{Fills, Lines, Bitmap};
  int width = 0;
  int height = 0;
};

TEST_F(DriverPrintTest, APageDrawnByAnApplicationReachesTheDeviceLineByLine) {
  DriverDevmode record = DefaultDevmode(kDriverName);
  record.pub.dmPaperSize = 266;  // A6, to keep the data small
  record.dmQualityId = 1;        // draft: 300 dpi
  record.dmResolution = 300;
  record.dmSpoolMode = SPOOL_RAW;
  ComputePageGeometry(record);

  // The narrow call takes the narrow record.

  const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);

  HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
  ASSERT_NE(dc, nullptr) << GetLastError();
  ASSERT_NE(platform::gdi::printerDriverModule(dc), nullptr);
  const int width = GetDeviceCaps(dc, HORZRES);
  const int height = GetDeviceCaps(dc, VERTRES);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
  DOCINFOA doc{sizeof(DOCINFOA), "Driver end to end", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0) << GetLastError();
  ASSERT_GT(StartPage(dc), 0);
  DrawTestPage(dc, width, height);
  ASSERT_GT(EndPage(dc), 0) << GetLastError();
  ASSERT_GT(EndDoc(dc), 0) << GetLastError();
  DeleteDC(dc);

  const DWORD job = NewestJob(kPrinter);
  ASSERT_NE(job, 0u);
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);

  const Stream stream = ParseStream(receivedDocument());
  ASSERT_TRUE(stream.complete);
  ASSERT_EQ(stream.pages.size(), 1u);
  const PageImage expected = ReferencePage(width, height);
  const PageImage received = StreamPageImage(stream.pages[0], width, height, false);
  long wrong = 0;
  for (std::size_t i = 0; i < expected.pixels.size(); ++i) wrong += expected.pixels[i] != received.pixels[i];
  EXPECT_EQ(wrong, 0);
  // Every inked row of the page arrived as one line.
  std::size_t inkedRows = 0;
  for (int y = 0; y < height; ++y) {
    bool ink = false;
    for (int x = 0; x < width && !ink; ++x) ink = expected.at(x, y) != 0xFFFFFF;
    inkedRows += ink;
  }
  EXPECT_EQ(stream.pages[0].lines.size(), inkedRows);
}

// An application's own devmode of this driver, its settings out of range
// (copies -5 and 70000, an unknown orientation, a custom size of 0 x 0 and no
// page geometry), still prints a sound job: the country's paper in
// portrait, every line where the page drew it.
TEST_F(DriverPrintTest, AnApplicationsDevmodeOutOfRangeStillPrintsASoundJob) {
  const DriverDevmode record = OutOfRangeDevmode(SmallPageDevmode(kDriverName));

  DriverDevmode expected = SmallPageDevmode(kDriverName);
  expected.pub.dmPaperSize = IsLetterCountry() ? DMPAPER_LETTER : DMPAPER_A4;
  ComputePageGeometry(expected.geometry, PaperRowOf(expected.pub.dmPaperSize), expected, DMORIENT_PORTRAIT, 0);

  const BlockPage printed = PrintBlockPage(kPrinter, &record, kBound);
  ASSERT_TRUE(printed.printed) << std::hex << printed.status << " " << platform::spooler::jobError(printed.job);
  EXPECT_EQ(printed.width, expected.geometry.cxPrintable);
  EXPECT_EQ(printed.height, expected.geometry.cyPrintable);
  const RECT& block = printed.block;
  const Stream stream = ParseStream(receivedDocument());
  ASSERT_TRUE(stream.complete);
  ASSERT_EQ(stream.pages.size(), 1u);
  const StreamPage& page = stream.pages[0];
  EXPECT_EQ(page.resolution, 300u);
  // Portrait: the lines are the block's rows, each from its left edge.
  ASSERT_EQ(page.lines.size(), static_cast<std::size_t>(block.bottom - block.top));
  EXPECT_EQ(page.lines.begin()->first, static_cast<DWORD>(block.top));
  EXPECT_EQ(page.lines.begin()->second.first, static_cast<DWORD>(block.left));
  EXPECT_EQ(page.lines.begin()->second.second.size(), static_cast<std::size_t>(block.right - block.left) * 3);
}

// StartDoc answers the job the spooler made for the document, which the
// application's SetJob and the job's records name, also after another
// program's job.
TEST_F(JournalToDeviceTest, StartDocAnswersTheSpoolersJobOfTheDocumentAfterAnotherProgramsJob) {
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(kPrinter), &printer, nullptr));
  DOC_INFO_1A raw{const_cast<LPSTR>("Another program's"), nullptr, const_cast<LPSTR>("RAW")};
  const DWORD other = StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&raw));
  EXPECT_NE(other, 0u) << GetLastError();
  EXPECT_TRUE(EndDocPrinter(printer));
  ClosePrinter(printer);
  ASSERT_NE(other, 0u);
  DWORD status = 0;
  EXPECT_GT(print(SPOOL_RAW, status), other);  // print() holds StartDoc's answer against the job
}

TEST_F(JournalToDeviceTest, ADocumentPrintedInJournalModeReachesTheDeviceAsItsDirectPrint) {
  const Stream direct = ParseStream(printDirectly());
  ASSERT_EQ(direct.pages.size(), kinds.size());
  for (const StreamPage& page : direct.pages) EXPECT_FALSE(page.lines.empty());
  DWORD status = 0;
  const DWORD job = print(SPOOL_JOURNAL, status);
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
  ExpectSamePages(direct, ParseStream(receivedDocument()));
}

// Outlined shapes with a brush, and text (as glyph outlines). Curved
// shapes are left out: the journal keeps whole device pixels, so a curve's
// fractional control points replay slightly moved.
TEST_F(JournalToDeviceTest, ShapesAndTextPrintedInJournalModeReachTheDeviceAsTheirDirectPrint) {
  kinds = {Shapes, Text};
  const Stream direct = ParseStream(printDirectly());
  ASSERT_EQ(direct.pages.size(), kinds.size());
  for (const StreamPage& page : direct.pages) EXPECT_FALSE(page.lines.empty());
  DWORD status = 0;
  print(SPOOL_JOURNAL, status);
  ExpectSamePages(direct, ParseStream(receivedDocument()));
}

TEST_F(JournalToDeviceTest, ADeviceTakingPartOfEachWriteStillGetsEveryByteOfTheReplay) {
  const std::vector<BYTE> direct = printDirectly();
  sim::Fault fault;
  fault.writeTakes = 1000;
  device->setFault(sim::InterfaceKind::Printer, "\\PIPE00", fault);
  DWORD status = 0;
  const DWORD job = print(SPOOL_JOURNAL, status);
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
  const std::vector<BYTE> received = device->printData();
  EXPECT_EQ(received.size(), direct.size());
  ExpectSamePages(ParseStream(direct), ParseStream(received));
}

TEST_F(JournalToDeviceTest, ADeviceLostMidReplayFailsTheJobAndGetsOnlyWhatWasSentInOrder) {
  const std::vector<BYTE> direct = printDirectly();
  ASSERT_GT(direct.size(), 4096u);
  // Each write ends once the device took it: the host cannot send the
  // rest of the job ahead of the device vanishing and end it as printed.
  sim::Fault acknowledged;
  acknowledged.acknowledgeWrites = true;
  device->setFault(sim::InterfaceKind::Printer, "\\PIPE00", acknowledged);
  device->disconnectAfterPrintBytes(direct.size() / 2);
  DWORD status = 0;
  const DWORD job = print(SPOOL_JOURNAL, status);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_NE(platform::spooler::jobError(job), 0u);
  // What arrived is the stream's beginning, nothing more and nothing made
  // up: the device vanished once half had arrived.
  const std::vector<BYTE> received = device->printData();
  EXPECT_GE(received.size(), direct.size() / 2);
  ASSERT_LT(received.size(), direct.size());
  EXPECT_TRUE(std::equal(received.begin(), received.end(), direct.begin()));
  EXPECT_FALSE(ParseStream(received).complete);
}

}  // namespace
}  // namespace driver
