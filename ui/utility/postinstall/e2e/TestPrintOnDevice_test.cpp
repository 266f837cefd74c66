// End to end: the post-install wizard's test print on the simulated device.
// The host double loads the utility library by name and opens the wizard on
// its test print page (or, in the demo edition's two-step wizard, on the
// congratulations page); the person clicks "Print test page", and the page
// goes through a printer context of the spooler made by the printer's name:
// the printer's driver renders it, the spooler process hands the job to the
// print monitor, and the client library, the server and the service library
// carry it to the simulated USB printer, which must receive the job's data
// byte for byte. Next (Finish) then closes the host's device session, which
// the host carries out with the client library.
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "driver/testing/InterfacePrinter.h"
#include "monitor/testing/PrintCommand.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/com/com.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "sim/SimDevice.h"
#include "ui/testing/DeviceHost.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/window/CXKUTabDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using monitor_testing::Bytes;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::DeviceHost;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::text;

constexpr std::uint32_t kUsbPort = 6;
constexpr const char* kPortName = "USB006";
constexpr const char* kSerialNumber = "PIW0006";
constexpr const char* kPrinter = "Setup Printer";
constexpr DWORD kDeviceHandle = 0x2000 | kUsbPort;
constexpr DWORD kBound = 60000;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);

bool contains(const Bytes& haystack, const Bytes& needle) {
  return !needle.empty() &&
         std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

class TestPrintOnDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    device = monitor_testing::usbPrinter(kUsbPort, kSerialNumber);
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_TRUE(monitor_testing::addPortMonitor("Setup Model Port"));
    ASSERT_TRUE(driver::testing::InstallInterfacePrinter(kPrinter, kPortName));
    ASSERT_TRUE(settleSmallPages());
  }
  void TearDown() override {
    monitor_testing::endSpoolerRoad(kBound);
    device.reset();
  }

  // The printer's own settings, which a context made by its name alone
  // prints with: A6 in draft, to keep the page's data small.
  static bool settleSmallPages() {
    return driver::testing::SetPrintersOwnSettings(kPrinter,
                                                   driver::testing::SmallPageDevmode(driver::testing::kDriverName));
  }

  std::unique_ptr<sim::SimDevice> device;
};

// The wizard's page with a "Print test page" button: the person prints, the
// page must reach the device byte for byte, and the page's forward button
// (`forward`) must end the host's device session. Answers the sheet's
// window for what follows.
void printAndGoOn(sim::SimDevice& device, int forward, const std::function<void(UiDriver&, HWND, HostDouble&)>& after) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  {
    // The host's device part: the session the wizard's first page asked
    // for is open.
    DeviceHost deviceHost(kDeviceHandle, "C:\\PnqtHost\\");
    ASSERT_EQ(deviceHost.discover(), 0u);
    ASSERT_EQ(deviceHost.openSession(), 0u);
    HostDouble host("pnqtxku.dll", "XKUFilterDllMsg", kBound);
    ASSERT_TRUE(host.loaded());
    deviceHost.serve(host, {CBOpenSession, CBCloseSession, CBSendFile});
    PORTINFO port{};
    port.iPortType = 3;
    std::strcpy(port.SerialNumber, kSerialNumber);
    INKINFO ink{};
    ink.InkStyle = 2;
    ink.iLogCartID1 = 80;
    ink.iLogCartID2 = 48;
    ALIGNINFO align{};
    STATUSINFO status{};
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
    // Topic 413 opens the wizard on the page after the alignment and the
    // language choice.
    ASSERT_EQ(host.onHostThread([&] {
      return host.entry<InitFunction>("XKUInit")(kPrinter, 413, &status, &port, &HostDouble::callback);
    }),
              1);
    UiDriver ui(kBound);
    HWND sheet = ui.waitFor(Query::ofText("Printer software setup"));
    ASSERT_NE(sheet, nullptr);
    HWND print = ui.waitFor(Query().in(sheet).withId(6004));
    ASSERT_NE(print, nullptr);

    // The device holds its end of the job: the job keeps its data until then.
    device.setJobsPending(1000000);
    const DWORD before = driver::testing::NewestJob(kPrinter);
    ASSERT_TRUE(ui.click(print));
    // The click's handler has printed once the host's thread takes the next call.
    host.onHostThread([] { return 1; });
    const DWORD job = driver::testing::NewestJob(kPrinter);
    ASSERT_GT(job, before);
    const Bytes spooled = monitor_testing::readFile(monitor_testing::spoolFile(job));
    ASSERT_FALSE(spooled.empty());
    ASSERT_TRUE(device.waitUntil([&](const sim::SimDevice& d) { return d.count("printBytes") >= spooled.size(); },
                                 std::chrono::milliseconds(kBound)));
    const driver::testing::Stream stream = driver::testing::ParseStream(spooled);
    EXPECT_TRUE(stream.complete);
    EXPECT_EQ(stream.pages.size(), 1u);
    EXPECT_TRUE(contains(device.printData(), spooled)) << device.printData().size() << " of " << spooled.size();
    device.setJobsPending(0);
    DWORD jobStatus = 0;
    EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, jobStatus)) << std::hex << jobStatus;
    EXPECT_NE(jobStatus & JOB_STATUS_PRINTED, 0u) << std::hex << jobStatus;

    ASSERT_TRUE(ui.click(ui.find(Query().in(sheet).withId(forward))));
    host.onHostThread([] { return 1; });
    EXPECT_FALSE(deviceHost.sessionOpen());
    EXPECT_EQ(deviceHost.errors(), std::vector<DWORD>{});
    after(ui, sheet, host);
    host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
  }
  CoUninitialize();
}

// The test print page of an edition with the registration page: Next ends
// the device session and goes on to the registration.
TEST_F(TestPrintOnDeviceTest, TheTestPrintPagesTestPageReachesTheDeviceAndNextClosesTheHostsSession) {
  OptionLibrary edition("pnqtjswr.dll", {number("IDO_SUPPORT_AUTOALIGNMENT", 1), text("IDO_INSTALL_MUTEX", "PnqtSetup"),
                                         text("IDO_DEFAULTSTRING", "Default")});
  printAndGoOn(*device, 6000, [](UiDriver& ui, HWND sheet, HostDouble&) {
    EXPECT_NE(ui.waitFor(Query().in(sheet).withId(6109)), nullptr);
  });
}

// The demo edition's two-step wizard ends on its congratulations page, which
// prints the test page too; Finish ends the session and the wizard.
TEST_F(TestPrintOnDeviceTest, TheCongratulationsPagesTestPageReachesTheDeviceAndFinishEndsTheSession) {
  printAndGoOn(*device, 6000, [](UiDriver& ui, HWND sheet, HostDouble& host) {
    EXPECT_TRUE(ui.waitUntilGone(sheet));
    EXPECT_TRUE(host.waitForCall(CBNotifyXKUClosed));
  });
}

}  // namespace
