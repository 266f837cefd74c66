// The job status window fed from a real print job: a document of three
// pages is printed through the printer driver and the spooler process into
// the print monitor, the client library, the server and the simulated USB
// printer. The job status host's part is played by the host double: as the
// spooler counts the job's pages printed (each once the port took all of
// its data), it reads the job's record and hands the window the page and
// the job's percentage, which a person sees in the minimised window's
// caption. A device that reads slowly prints the pages one after the other
// while the window is open, which then shows the percentage rising page by
// page. A device lost mid-job fails the job, and the window never shows
// what was not printed.
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/gdi/gdi.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "sim/SimDevice.h"
#include "ui/testing/HostDouble.h"
#include "ui/util/HostRecords.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;

using JSWCALLBACK = void (*)(INT);
using Init = INT (*)(LPCSTR, LPCSTR, INT, INT, INT, INT, INT, INKINFO*, INT, INT, JSWCALLBACK);
using UpdateInfo = void (*)(INT, INT, INT, INT, INT, INKINFO*);
using NoArguments = void (*)();

constexpr std::uint32_t kUsbPort = 6;
constexpr const char* kPortName = "USB006";
constexpr const char* kPrinter = "Office Printer";
constexpr const char* kCaption = "Office Printer - Printing";
constexpr DWORD kBound = 60000;
constexpr INT kPrintJob = 1;

class JobProgressOnDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    device = monitor_testing::usbPrinter(kUsbPort, "JSW0006");
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_TRUE(monitor_testing::addPortMonitor("Job Status Model Port"));
    ASSERT_TRUE(driver::testing::InstallDriverPrinter(kPrinter, kPortName));
    ASSERT_TRUE(host.loaded());
    ink.InkStyle = 2;
  }
  void TearDown() override {
    if (window) {
      host.onHostThread([&] {
        host.entry<NoArguments>("JSWTerminate")();
        return 0;
      });
    }
    monitor_testing::endSpoolerRoad(kBound);
    device.reset();
  }

  // Spools a document of that many pages (A6 in draft, to keep the data
  // small); its job. A held job waits in the queue until it is let go.
  DWORD print(int pages, bool held = false) {
    const driver::DriverDevmode record = driver::testing::SmallPageDevmode(driver::testing::kDriverName);
    // The narrow call takes the narrow record.
    const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);
    HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
    EXPECT_NE(dc, nullptr) << GetLastError();
    if (!dc) return 0;
    const int width = GetDeviceCaps(dc, HORZRES);
    const int height = GetDeviceCaps(dc, VERTRES);
    DOCINFOA doc{sizeof(DOCINFOA), "Three pages", nullptr, nullptr, 0};
    const int started = StartDocA(dc, &doc);
    EXPECT_GT(started, 0) << GetLastError();
    if (held && started > 0) {
      EXPECT_TRUE(control(static_cast<DWORD>(started), JOB_CONTROL_PAUSE)) << GetLastError();
    }
    for (int page = 0; page < pages; ++page) {
      EXPECT_GT(StartPage(dc), 0);
      driver::testing::DrawTestPage(dc, width, height);
      EXPECT_GT(EndPage(dc), 0) << GetLastError();
    }
    EXPECT_GT(EndDoc(dc), 0) << GetLastError();
    DeleteDC(dc);
    return driver::testing::NewestJob(kPrinter);
  }

  static bool control(DWORD job, DWORD command) {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(kPrinter), &printer, nullptr)) return false;
    const bool done = SetJobA(printer, job, 0, nullptr, command) != FALSE;
    ClosePrinter(printer);
    return done;
  }

  // The job's pages as the host reads them: total and printed.
  static std::pair<DWORD, DWORD> pagesOf(DWORD job) {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(kPrinter), &printer, nullptr)) return {0, 0};
    DWORD needed = 0;
    GetJobA(printer, job, 1, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed ? needed : 1);
    std::pair<DWORD, DWORD> pages{0, 0};
    if (needed && GetJobA(printer, job, 1, buffer.data(), needed, &needed)) {
      const auto* info = reinterpret_cast<const JOB_INFO_1A*>(buffer.data());
      pages = {info->TotalPages, info->PagesPrinted};
    }
    ClosePrinter(printer);
    return pages;
  }

  // The host shows the job's window and minimises it, as a person does to
  // watch the percentage in its caption.
  void showJob(DWORD totalPages) {
    ASSERT_EQ(host.onHostThread([&] {
      return host.entry<Init>("JSWInit")(kPrinter, "Three pages", kPrintJob, 1, static_cast<INT>(totalPages), 1, 1,
                                         &ink, 1, 0, &HostDouble::callbackWithCode);
    }),
              1);
    window = ui.waitFor(Query::ofText(kCaption));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.text(window) == std::string("  0% - ") + kCaption; })) << ui.text(window);
  }

  // The host follows the job until it ends: at each page the spooler
  // counts printed, the window gets that page and the job's percentage.
  // Answers the percentages the caption showed, in order, from the pages
  // already reported on.
  std::vector<int> follow(DWORD job, DWORD reported = 0) {
    std::vector<int> shown;
    for (;;) {
      DWORD printed = 0;
      const bool more = platform::spooler::waitForJobPages(job, reported + 1, kBound, printed);
      const auto [total, done] = pagesOf(job);
      if (done > reported && total > 0) {
        reported = done;
        shown.push_back(showPages(done, total));
      }
      if (!more || (total > 0 && reported >= total)) break;
    }
    return shown;
  }

  // The window gets the page and the job's percentage; the percentage its
  // caption shows then.
  int showPages(DWORD done, DWORD total) {
    const INT percent = static_cast<INT>(done * 100 / total);
    host.onHostThread([&] {
      host.entry<UpdateInfo>("JSWUpdateInfo")(static_cast<INT>(done), 1, percent, 0, 0, &ink);
      return 0;
    });
    return percentInCaption();
  }

  int percentInCaption() {
    const std::string caption = ui.text(window);
    const std::size_t mark = caption.find('%');
    return mark == std::string::npos ? -1 : std::stoi(caption.substr(0, mark));
  }

  std::unique_ptr<sim::SimDevice> device;
  HostDouble host{"pnqtjsw.dll", "JSWFilterDllMsg", kBound};
  UiDriver ui{30000};
  INKINFO ink{};
  HWND window = nullptr;
};

TEST_F(JobProgressOnDeviceTest, TheWindowsPercentageFollowsThePagesPrintedTo100) {
  const DWORD job = print(3);
  ASSERT_NE(job, 0u);
  EXPECT_EQ(pagesOf(job).first, 3u);
  showJob(3);
  const std::vector<int> shown = follow(job);
  ASSERT_FALSE(shown.empty());
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
  EXPECT_EQ(shown.back(), 100);
  EXPECT_EQ(ui.text(ui.child(window, 2042)), "Page 3 of 3 (Copy 1 of 1 )");
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
  EXPECT_EQ(pagesOf(job), std::make_pair(3u, 3u));
}

// A device that takes the job a little at a time: it holds each write of
// the port (a tenth of a page at most) until the host has looked at the
// job, so that the pages print one after the other while the window is
// open, whatever the machine's pace. The person sees the percentage rise
// page by page, not jump to its end.
TEST_F(JobProgressOnDeviceTest, TheWindowShowsThePercentageRisingWhileASlowDeviceReadsTheJob) {
  constexpr int kPages = 5;
  sim::Fault paced;
  paced.stallPrintData = true;
  paced.writeTakes = 1024;
  device->setFault(sim::InterfaceKind::Printer, "\\PIPE00", paced);
  // The window comes up before the first page goes out: the job waits for
  // it in the queue.
  const DWORD job = print(kPages, true);
  ASSERT_NE(job, 0u);
  showJob(kPages);
  ASSERT_TRUE(control(job, JOB_CONTROL_RESUME));
  // Each write the device holds: the host reads the job's record and hands
  // the window a page newly printed, then the device takes the write. The
  // last page counts only once the job ended, so the pacing ends before it.
  std::vector<int> shown;
  DWORD reported = 0;
  while (reported + 1 < kPages) {
    ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return d.heldWrites() > 0; },
                                  std::chrono::milliseconds(kBound)))
        << reported << " pages, " << device->printData().size() << " bytes, " << device->received().size()
        << " writes, " << device->count("opens") << " opens, " << platform::spooler::jobError(job);
    const DWORD done = pagesOf(job).second;
    if (done > reported) {
      reported = done;
      shown.push_back(showPages(done, kPages));
    }
    ASSERT_TRUE(device->releaseOldestHeldWrite());
  }
  device->clearFaults();
  const std::vector<int> rest = follow(job, reported);
  shown.insert(shown.end(), rest.begin(), rest.end());
  ASSERT_FALSE(shown.empty());
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
  EXPECT_EQ(shown.back(), 100);
  const std::set<int> before100(shown.begin(), shown.end() - 1);
  EXPECT_GE(before100.size(), 3u) << ::testing::PrintToString(shown) << " " << device->printData().size() << " bytes";
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
}

// The device goes away once a page and a half of the three reached it:
// the job fails, fewer pages count printed, and the window stops short.
TEST_F(JobProgressOnDeviceTest, ADeviceLostMidJobLeavesTheWindowShortOf100) {
  const DWORD first = print(1);
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(first, kBound, status));
  const std::size_t onePage = device->printData().size();
  ASSERT_GT(onePage, 8192u);
  device->clearRecords();
  device->disconnectAfterPrintBytes(onePage * 3 / 2);

  const DWORD job = print(3);
  ASSERT_NE(job, 0u);
  showJob(3);
  const std::vector<int> shown = follow(job);
  ASSERT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  const auto [total, printed] = pagesOf(job);
  EXPECT_EQ(total, 3u);
  EXPECT_LT(printed, 3u);
  for (int percent : shown) EXPECT_LT(percent, 100);
  EXPECT_NE(percentInCaption(), 100);
}

}  // namespace
