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
#include "monitor/testing/PrintCommand.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/com/com.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "service/api/QmxApi.h"
#include "sim/SimDevice.h"
#include "ui/testing/HostDouble.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/window/TestPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

using monitor_testing::Bytes;
using ui::testing::HostDouble;

constexpr std::uint32_t kUsbPort = 5;
constexpr const char* kPortName = "USB005";
constexpr const char* kSerialNumber = "XKU0005";
constexpr const char* kPrinter = "Utility Printer";
// The same printer on a port of the spooler's test monitor, which keeps
// what it receives: the page as the driver renders it.
constexpr const char* kFilePrinter = "Utility File Printer";
constexpr const char* kFilePort = "TMON1:";
constexpr DWORD kDeviceHandle = 0x2000 | kUsbPort;
constexpr DWORD kBound = 60000;
constexpr std::int32_t kOpenSession = 7;

bool contains(const Bytes& haystack, const Bytes& needle) {
  return !needle.empty() &&
         std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// The Qmx functions of the client library, loaded by name as a host does.
struct ClientApi {
  decltype(&::QmxInitialize) initialize = nullptr;
  decltype(&::QmxUninitialize) uninitialize = nullptr;
  decltype(&::QmxGetClientId) clientId = nullptr;
  decltype(&::QmxDiscovery) discovery = nullptr;
  decltype(&::QmxOpenPrinter) openPrinter = nullptr;
  decltype(&::QmxClosePrinter) closePrinter = nullptr;

  bool load(const char* file) {
    HMODULE module = LoadLibraryA(file);
    if (!module) return false;
    auto find = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
          reinterpret_cast<void*>(GetProcAddress(module, name)));
      return function != nullptr;
    };
    return find(initialize, "QmxInitialize") && find(uninitialize, "QmxUninitialize") &&
           find(clientId, "QmxGetClientId") && find(discovery, "QmxDiscovery") && find(openPrinter, "QmxOpenPrinter") &&
           find(closePrinter, "QmxClosePrinter");
  }
};

class TestPageOnDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    device = monitor_testing::usbPrinter(kUsbPort, kSerialNumber);
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_TRUE(monitor_testing::addPortMonitor("Utility Model Port"));
    ASSERT_TRUE(driver::testing::InstallInterfacePrinter(kPrinter, kPortName));
    ASSERT_TRUE(driver::testing::InstallTestMonitorPort(kFilePort));
    ASSERT_TRUE(driver::testing::InstallInterfacePrinter(kFilePrinter, kFilePort));
    ASSERT_TRUE(settleSmallPages(kPrinter));
    ASSERT_TRUE(settleSmallPages(kFilePrinter));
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
  static bool settleSmallPages(const char* name) {
    driver::DriverDevmode record = driver::testing::DefaultDevmode(driver::testing::kDriverName);
    record.pub.dmPaperSize = 266;
    record.tz.dmPaperSize = 266;
    record.dmQualityId = 1;
    record.dmResolution = 300;
    record.dmSpoolMode = driver::SPOOL_RAW;
    driver::ComputePageGeometry(record);
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterA(const_cast<LPSTR>(name), &printer, &access)) return false;
    DWORD needed = 0;
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed ? needed : 1);
    bool settled = needed && GetPrinterA(printer, 2, info.data(), needed, &needed);
    if (settled) {
      reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pDevMode = reinterpret_cast<DEVMODEA*>(&record);
      settled = SetPrinterA(printer, 2, info.data(), 0) != FALSE;
    }
    ClosePrinter(printer);
    return settled;
  }

  // Prints the test page; its job, ended within the bound, with its status.
  DWORD printTestPage(DWORD& status, const char* printer = kPrinter) {
    const DWORD before = driver::testing::NewestJob(printer);
    PrintTestPage(printer);
    const DWORD job = driver::testing::NewestJob(printer);
    EXPECT_GT(job, before);
    EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status)) << std::hex << status;
    return job;
  }

  std::unique_ptr<sim::SimDevice> device;
  HMODULE resources = LoadLibraryA("pnqtxkur.dll");
};

TEST_F(TestPageOnDeviceTest, TheTestPageReachesTheDeviceByteForByte) {
  DWORD status = 0;
  printTestPage(status, kFilePrinter);
  const Bytes rendered = driver::testing::TestMonitorOutput(kFilePort);
  // The driver rendered one whole page of the page bitmap.
  const driver::testing::Stream stream = driver::testing::ParseStream(rendered);
  EXPECT_TRUE(stream.complete);
  ASSERT_EQ(stream.pages.size(), 1u);
  EXPECT_FALSE(stream.pages[0].lines.empty());
  const DWORD job = printTestPage(status);
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
  EXPECT_TRUE(contains(device->printData(), rendered)) << device->printData().size() << " of " << rendered.size();
}

// Nothing is reported printed that did not arrive: the job fails, and the
// device holds the job's beginning and nothing made up.
TEST_F(TestPageOnDeviceTest, ADeviceLostMidPageFailsTheTestPageJob) {
  DWORD status = 0;
  printTestPage(status, kFilePrinter);
  const Bytes spooled = driver::testing::TestMonitorOutput(kFilePort);
  ASSERT_GT(spooled.size(), 8192u);
  device->disconnectAfterPrintBytes(spooled.size() / 2);
  const DWORD job = printTestPage(status);
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_NE(platform::spooler::jobError(job), 0u);
  EXPECT_EQ(platform::spooler::jobControls(job) & (1u << JOB_CONTROL_LAST_PAGE_EJECTED), 0u);
  const Bytes received = device->printData();
  ASSERT_LT(received.size(), spooled.size());
  EXPECT_FALSE(contains(received, spooled));
}

// The cleaning topic asks the host for its device session before its
// wizard: the host opens the printer with the client library.
TEST_F(TestPageOnDeviceTest, TheWindowsSessionIsOpenedOnTheDeviceByTheHost) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  ClientApi api;
  ASSERT_TRUE(api.load("PNQTcomc.dll"));
  ASSERT_EQ(api.initialize(), 0u);
  DWORD clientId = 0;
  DWORD opened = ERROR_GEN_FAILURE;
  {
    HostDouble host("pnqtxku.dll", "XKUFilterDllMsg", kBound);
    ASSERT_TRUE(host.loaded());
    host.setAction(kOpenSession, [&](void*, std::int32_t, std::int32_t) {
      if (api.clientId(&clientId, nullptr) == 0 && api.discovery(clientId, "USB1", "") == 0)
        opened = api.openPrinter(clientId, kDeviceHandle);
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
  }
  if (opened == 0) {
    EXPECT_EQ(api.closePrinter(clientId, kDeviceHandle), 0u);
  }
  EXPECT_EQ(api.uninitialize(), 0u);
  CoUninitialize();
}

}  // namespace
