// The printer driver end to end: an application prints a page in direct
// mode on a printer whose driver is PNQTDR5C and whose port belongs to the
// print monitor PNQTlmpm; the rendering library renders it band by band into
// the print engine double, whose data goes back through WritePrinter, the
// spooler process, the monitor, the client library and the communication
// server to the simulated USB device, which must receive every line of the
// page as the drawing module draws it into a bitmap.
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "export/Common/QmxSettings.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "server/testing/ComTestSetup.h"
#include "sim/SimDevice.h"

#include <gtest/gtest.h>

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
    ASSERT_TRUE(com_testing::registerServer());
    ASSERT_TRUE(com_testing::useUsbTransport());
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Runtime", "DefaultModelName", "Test_Model", 0));
    ASSERT_TRUE(settings.setLong("Settings\\", "TeojInterval", 50, 0));
    sim::Config config;
    config.scanner = sim::Generation::None;
    config.hid = false;
    config.identity.portNumber = kUsbPort;
    config.identity.serialNumber = "DRV0005";
    device = std::make_unique<sim::SimDevice>(config);
    ASSERT_EQ(device->plugIn(), 0u);
    MONITOR_INFO_2A monitor{const_cast<LPSTR>("Test Model Port"), nullptr, const_cast<LPSTR>("PNQTlmpm.dll")};
    ASSERT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor)));
    ASSERT_TRUE(InstallDriverPrinter(kPrinter, kPortName));
  }

  void TearDown() override {
    EXPECT_TRUE(platform::spooler::stopSpooler(kBound));
    // The monitor's start installed the server as a service, which the
    // client library then started: it is stopped (and removed) here.
    EXPECT_NE(com_testing::runProgram("PNQTcoms -suspend"), STILL_ACTIVE);
    device.reset();
  }

  std::unique_ptr<sim::SimDevice> device;
};

TEST_F(DriverPrintTest, APageDrawnByAnApplicationReachesTheDeviceLineByLine) {
  DriverDevmode record = DefaultDevmode(kDriverName);
  record.pub.dmPaperSize = 266;  // A6, to keep the data small
  record.dmQualityId = 1;        // draft: 300 dpi
  record.dmResolution = 300;
  record.dmSpoolMode = SPOOL_RAW;
  ComputePageGeometry(record);

  HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(&record));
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

  const Stream stream = ParseStream(device->printData());
  ASSERT_TRUE(stream.complete) << device->printData().size() << " bytes";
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

}  // namespace
}  // namespace driver
