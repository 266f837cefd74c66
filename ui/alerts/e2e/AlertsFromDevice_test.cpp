// Alerts from the device to the alert window: the status host's part is
// played by the host double, which registers for the printer's alerts with
// the client library (server, service library and USB simulator behind
// it) and hands each alert's code to the alert library, as the status host
// does. A paper-out and a cover-open raised by the simulator reach the
// paper-out window and the cover-open notice; the device's error status,
// asked for by the host at an alert, reaches the skinned error windows.
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"
#include "server/testing/ComTestSetup.h"
#include "service/api/QmxApi.h"
#include "sim/Packets.h"
#include "sim/SimDevice.h"
#include "ui/alerts/AlertTypes.h"
#include "ui/testing/DeviceHost.h"
#include "ui/testing/HostDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::DeviceHost;
using ui::testing::ErrorStatus;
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

// The error road: at an alert the status host asks the device for its
// error status with a request of its own and hands the bytes to the alert
// library. The device reports its cover open (error byte 3, bit 0x20): the
// skinned cover-open window shows; once the cover is shut, the person's
// Continue asks the host again, which asks the device, and the window ends.
// An alert that the device sends while the cover is shut shows nothing.
struct AlertInbox {
  std::mutex mutex;
  std::condition_variable changed;
  int alerts = 0;
} inbox;

void countAlert(DWORD, const unsigned char*, DWORD, DWORD) {
  std::lock_guard lock(inbox.mutex);
  ++inbox.alerts;
  inbox.changed.notify_all();
}

sim::NpaRule errorStatusRule(BYTE byte3) {
  sim::NpaRule rule;
  rule.prefix = {0xA5, 0x00, 0x03, ui::testing::kHostRequestFlags, ui::testing::kErrorStatusCommand};
  rule.reply = sim::npa::packet(0x50, ui::testing::kErrorStatusCommand, {0x00, 0, 0, 0, byte3, 0, 0});
  return rule;
}

TEST_F(AlertsFromDeviceTest, ACoverOpenInTheDevicesErrorStatusShowsTheSkinnedWindowUntilTheCoverIsShut) {
  sim::Config config;
  config.identity.portNumber = kPort;
  config.identity.serialNumber = "AIO0003";
  device = std::make_unique<sim::SimDevice>(config);
  ASSERT_EQ(device->plugIn(), 0u);
  device->addNpaRule(errorStatusRule(0x20));
  ASSERT_EQ(api.clientId(&clientId, nullptr), 0u);
  ASSERT_EQ(api.discovery(clientId, "USB1", ""), 0u);
  ASSERT_EQ(api.openPrinter(clientId, kPrinter), 0u);
  opened = true;
  ASSERT_EQ(api.registerForAlerts(clientId, kPrinter, 0xFFFFFFFF, &countAlert), 0u);
  registered = true;
  DeviceHost deviceHost(kPrinter, "");
  // The library's re-query is answered with the device's status as it
  // stands then.
  host.setAction(alerts::kCallbackQueryError, [&](void* buffer, std::int32_t size, std::int32_t) {
    ErrorStatus now{};
    if (deviceHost.errorStatus(now) == 0 && buffer && size > 0)
      std::copy_n(now.begin(), std::min<std::size_t>(now.size(), static_cast<std::size_t>(size)),
                  static_cast<BYTE*>(buffer));
    return 1;
  });
  // The host at an alert: the device's error status, shown when it has a bit.
  auto alertCame = [&](int count) {
    std::unique_lock lock(inbox.mutex);
    return inbox.changed.wait_for(lock, std::chrono::seconds(30), [&] { return inbox.alerts >= count; });
  };
  auto showStatus = [&] {
    ErrorStatus bytes{};
    if (deviceHost.errorStatus(bytes) != 0) return -2;
    if (std::all_of(bytes.begin(), bytes.end(), [](BYTE b) { return b == 0; })) return -1;
    return host.onHostThread([&] {
      return host.entry<Display>("PSWDisplayOtherError")("Office Printer", bytes.data(),
                                                         static_cast<DWORD>(bytes.size()), &port, &ink,
                                                         &HostDouble::alertCallback);
    });
  };
  const int before = inbox.alerts;

  device->sendOnPrinterPipe(sim::npa::extensionAlert(0x80));
  ASSERT_TRUE(alertCame(before + 1));
  int shown = 0;
  std::thread statusHost([&] { shown = showStatus(); });
  HWND cover = ui.waitFor(Query::ofText("Office Printer (USB)"));
  if (!cover) statusHost.join();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(ui.text(ui.child(cover, 5018)), "The scanner lid or top cover is open");
  // Its buttons are the skinned kind, drawn by the window.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(ui.child(cover, 1), GWL_STYLE)) & BS_TYPEMASK, BS_OWNERDRAW);
  // Continue while the cover is still open: the device says so again, and
  // the window comes again.
  ASSERT_TRUE(ui.click(ui.child(cover, 1)));
  EXPECT_TRUE(ui.waitUntilGone(cover));
  HWND again = ui.waitFor(Query::ofText("Office Printer (USB)"));
  ASSERT_NE(again, nullptr);
  // The person shuts the cover, then answers Continue: the window ends.
  device->clearNpaRules();
  device->addNpaRule(errorStatusRule(0x00));
  ASSERT_TRUE(ui.click(ui.child(again, 1)));
  statusHost.join();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(ui.waitUntilGone(again));
  EXPECT_EQ(deviceHost.errors(), std::vector<DWORD>{});

  // The device's next alert, with the cover shut, shows nothing.
  device->sendOnPrinterPipe(sim::npa::extensionAlert(0x80));
  ASSERT_TRUE(alertCame(before + 2));
  EXPECT_EQ(showStatus(), -1);
}

}  // namespace
