// The utility library on the simulated device. The test page goes through a
// printer context of the spooler made by the printer's name alone, as the
// library makes it: the printer's driver (rendering and interface library)
// renders it band by band, the spooler process hands the job to the print
// monitor, and the client library, the server and the service library
// carry it to the simulated USB printer, which must receive the job's data
// byte for byte; a device lost mid-page fails the job. The host's device
// session, asked for by the window, is opened with the client library.
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "driver/testing/InterfacePrinter.h"
#include "monitor/binding/QmxClient.h"
#include "monitor/testing/PrintCommand.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/com/com.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "sim/SimDevice.h"
#include "ui/testing/HostDouble.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/window/TestPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using monitor_testing::Bytes;
using ui::testing::HostDouble;

constexpr std::uint32_t kUsbPort = 5;
constexpr const char* kPortName = "USB005";
constexpr const char* kSerialNumber = "XKU0005";
constexpr const char* kPrinter = "Utility Printer";
constexpr DWORD kDeviceHandle = 0x2000 | kUsbPort;
constexpr DWORD kBound = 60000;
constexpr std::int32_t kOpenSession = 7;

bool contains(const Bytes& haystack, const Bytes& needle) {
  return !needle.empty() &&
         std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

class TestPageOnDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    device = monitor_testing::usbPrinter(kUsbPort, kSerialNumber);
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_TRUE(monitor_testing::addPortMonitor("Utility Model Port"));
    ASSERT_TRUE(driver::testing::InstallInterfacePrinter(kPrinter, kPortName));
    ASSERT_TRUE(settleSmallPages());
    ASSERT_NE(resources, nullptr);
    AfxSetResourceHandle(resources);
  }
  void TearDown() override {
    AfxSetResourceHandle(AfxGetInstanceHandle());
    monitor_testing::endSpoolerRoad(kBound);
    device.reset();
  }

  // The printer's own settings, which a context made by its name alone
  // prints with: A6 in draft (300 dpi), to keep the page's data small.
  static bool settleSmallPages() {
    return driver::testing::SetPrintersOwnSettings(kPrinter,
                                                   driver::testing::SmallPageDevmode(driver::testing::kDriverName));
  }

  // Prints the test page; its job.
  DWORD printTestPage() {
    const DWORD before = driver::testing::NewestJob(kPrinter);
    PrintTestPage(kPrinter);
    const DWORD job = driver::testing::NewestJob(kPrinter);
    EXPECT_GT(job, before);
    return job;
  }
  DWORD endOf(DWORD job) {
    DWORD status = 0;
    EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status)) << std::hex << status;
    return status;
  }

  std::unique_ptr<sim::SimDevice> device;
  HMODULE resources = LoadLibraryA("pnqtxkur.dll");
};

TEST_F(TestPageOnDeviceTest, TheTestPageReachesTheDeviceByteForByte) {
  // The device holds its end of the job: the job keeps its data until then.
  device->setJobsPending(1000000);
  const DWORD job = printTestPage();
  const Bytes spooled = monitor_testing::readFile(monitor_testing::spoolFile(job));
  ASSERT_FALSE(spooled.empty());
  ASSERT_TRUE(device->waitUntil([&](const sim::SimDevice& d) { return d.count("printBytes") >= spooled.size(); },
                                std::chrono::milliseconds(kBound)));
  // The driver rendered one whole page of the page bitmap, band by band.
  const driver::testing::Stream stream = driver::testing::ParseStream(spooled);
  EXPECT_TRUE(stream.complete);
  ASSERT_EQ(stream.pages.size(), 1u);
  EXPECT_FALSE(stream.pages[0].lines.empty());
  EXPECT_TRUE(contains(device->printData(), spooled)) << device->printData().size() << " of " << spooled.size();
  device->setJobsPending(0);
  const DWORD status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
}

// Nothing is reported printed that did not arrive: the device vanishes
// once a megabyte of the page (some megabytes) arrived, and the job fails
// without its last page reported.
TEST_F(TestPageOnDeviceTest, ADeviceLostMidPageFailsTheTestPageJob) {
  constexpr std::size_t kArrives = 1 << 20;
  device->disconnectAfterPrintBytes(kArrives);
  const DWORD job = printTestPage();
  const DWORD status = endOf(job);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_NE(platform::spooler::jobError(job), 0u);
  EXPECT_EQ(platform::spooler::jobControls(job) & (1u << JOB_CONTROL_LAST_PAGE_EJECTED), 0u);
  const Bytes received = device->printData();
  EXPECT_GE(received.size(), kArrives / 2);
  EXPECT_LT(received.size(), 2 * kArrives);
  EXPECT_FALSE(driver::testing::ParseStream(received).complete);
}

// The cleaning topic asks the host for its device session before its
// wizard: the host opens the printer with the client library.
TEST_F(TestPageOnDeviceTest, TheWindowsSessionIsOpenedOnTheDeviceByTheHost) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  DWORD opened = ERROR_GEN_FAILURE;
  {
    // The host's binding of the client library, loaded by name.
    QmxClient client("PNQTcomc.dll", "", false);
    HostDouble host("pnqtxku.dll", "XKUFilterDllMsg", kBound);
    ASSERT_TRUE(host.loaded());
    host.setAction(kOpenSession, [&](void*, std::int32_t, std::int32_t) {
      if (client.discovery("USB1", "") == 0) opened = client.openPrinter(kDeviceHandle);
      return opened == 0 ? 1 : 0;
    });
    PORTINFO port{};
    port.iPortType = 3;
    std::strcpy(port.SerialNumber, kSerialNumber);
    INKINFO ink{};
    ink.InkStyle = 2;
    ALIGNINFO align{};
    STATUSINFO status{};
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
    using Init =
        INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, std::int32_t(*)(std::int32_t, void*, std::int32_t, std::int32_t));
    EXPECT_EQ(host.onHostThread(
                  [&] { return host.entry<Init>("XKUInit")(kPrinter, 305, &status, &port, &HostDouble::callback); }),
              1);
    EXPECT_TRUE(host.waitForCall(kOpenSession));
    EXPECT_EQ(opened, 0u);
    host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
    if (opened == 0) {
      EXPECT_EQ(client.closePrinter(kDeviceHandle), 0u);
    }
  }
  CoUninitialize();
}

}  // namespace
