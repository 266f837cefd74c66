// Alerts from the device to the alert window: the status host's part is
// played by the host double, which registers for the printer's alerts with
// the client library (server, service library and USB simulator behind
// it) and hands each alert's code to the alert library, as the status host
// does. A paper-out and a cover-open raised by the simulator reach the
// paper-out window and the cover-open notice.
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"
#include "server/testing/ComTestSetup.h"
#include "service/api/QmxApi.h"
#include "sim/Packets.h"
#include "sim/SimDevice.h"
#include "ui/alerts/AlertTypes.h"
#include "ui/testing/HostDouble.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;

using Display = INT (*)(LPCSTR, BYTE*, DWORD, PORTINFO*, INKINFO*, PSWCALLBACK);

constexpr std::uint32_t kPort = 3;
constexpr DWORD kPrinter = 0x2000 | kPort;
// Where a status alert of the device carries its two-byte alert code.
constexpr std::size_t kAlertCodeAt = 22;

struct ClientApi {
  decltype(&::QmxInitialize) initialize = nullptr;
  decltype(&::QmxUninitialize) uninitialize = nullptr;
  decltype(&::QmxGetClientId) clientId = nullptr;
  decltype(&::QmxDiscovery) discovery = nullptr;
  decltype(&::QmxOpenPrinter) openPrinter = nullptr;
  decltype(&::QmxClosePrinter) closePrinter = nullptr;
  decltype(&::QmxRegisterForAlertsPrinter) registerForAlerts = nullptr;
  decltype(&::QmxUnregisterForAlertsPrinter) unregisterForAlerts = nullptr;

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
           find(closePrinter, "QmxClosePrinter") && find(registerForAlerts, "QmxRegisterForAlertsPrinter") &&
           find(unregisterForAlerts, "QmxUnregisterForAlertsPrinter");
  }
};

HostDouble* statusHost = nullptr;
PORTINFO port{};
INKINFO ink{};

// The status host's alert callback: the alert's code goes to the alert
// library on the host's thread.
void onAlert(DWORD, const unsigned char* bytes, DWORD length, DWORD) {
  if (!statusHost || length < kAlertCodeAt + 2) return;
  BYTE code[2] = {bytes[kAlertCodeAt], bytes[kAlertCodeAt + 1]};
  HostDouble* host = statusHost;
  host->onHostThread([host, code]() mutable {
    return host->entry<Display>("PSWDisplayAlert")("Office Printer", code, 2, &port, &ink, &HostDouble::alertCallback);
  });
}

class AlertsFromDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_testing::registerServer());
    ASSERT_TRUE(com_testing::useUsbTransport());
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ASSERT_TRUE(api.load("PNQTcomc.dll"));
    ASSERT_EQ(api.initialize(), 0u);
    ASSERT_TRUE(host.loaded());
    statusHost = &host;
    port.iPortType = 3;
    std::strcpy(port.SerialNumber, "AIO0003");
  }
  void TearDown() override {
    if (registered) {
      EXPECT_EQ(api.unregisterForAlerts(clientId, kPrinter), 0u);
    }
    if (opened) {
      EXPECT_EQ(api.closePrinter(clientId, kPrinter), 0u);
    }
    EXPECT_EQ(api.uninitialize(), 0u);
    statusHost = nullptr;
    host.onHostThread([this] { return host.entry<INT (*)()>("PSWTerminate")(); });
    device.reset();
    CoUninitialize();
  }

  ClientApi api;
  HostDouble host{"pnqtpsw.dll", "PSWFilterDllMsg", 30000};
  std::unique_ptr<sim::SimDevice> device;
  DWORD clientId = 0;
  bool opened = false;
  bool registered = false;
  UiDriver ui{30000};
};

TEST_F(AlertsFromDeviceTest, APaperOutAndACoverOpenRaisedByTheDeviceReachTheirAlertWindows) {
  sim::Config config;
  config.printer = sim::Generation::Cpd;
  config.scanner = sim::Generation::Cpd;
  config.hid = true;
  config.identity.portNumber = kPort;
  config.identity.serialNumber = "AIO0003";
  device = std::make_unique<sim::SimDevice>(config);
  ASSERT_EQ(device->plugIn(), 0u);
  ASSERT_EQ(api.clientId(&clientId, nullptr), 0u);
  ASSERT_EQ(api.discovery(clientId, "USB1", ""), 0u);
  ASSERT_EQ(api.openPrinter(clientId, kPrinter), 0u);
  opened = true;
  ASSERT_EQ(api.registerForAlerts(clientId, kPrinter, 0xFFFFFFFF, &onAlert), 0u);
  registered = true;

  // Paper out at the automatic feeder.
  device->sendOnPrinterPipe(sim::npa::statusAlert(3, 0x8001));
  HWND paper = ui.waitFor(Query::ofText("Office Printer (USB)"));
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(ui.text(ui.child(paper, 1008)), "Out of paper");
  // The window stays in front of all others until it has painted; a notice
  // raised before then would open behind it.
  ASSERT_TRUE(ui.waitUntil([&] { return (::GetWindowLongA(paper, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0; }));

  // The cover opened: the notice of the alert, answered by the person.
  device->sendOnPrinterPipe(sim::npa::statusAlert(3, 0x8003));
  HWND notice = ui.waitForMessageBox();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(ui.messageBoxText(notice), "cover open");
  ASSERT_TRUE(ui.answerMessageBox(notice, IDOK));
  EXPECT_TRUE(ui.waitUntilGone(notice));
  // The paper-out window is still there for the person to answer.
  EXPECT_TRUE(ui.isVisible(paper));
}

}  // namespace
