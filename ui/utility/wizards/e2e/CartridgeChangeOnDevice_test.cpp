// End to end: a cartridge change from the utility library's topics. The
// host's part is played by the host double, which carries the library's
// device actions out with the client library (server, service library and
// USB simulator behind it): the cartridges the wizard sees are the ones the
// simulated device reports to the host's status request, a change in the
// device while the wizard is open is seen on "Check again", and the change
// count reset that ends a good change reaches the device.
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"
#include "server/testing/ComTestSetup.h"
#include "sim/Packets.h"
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
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::DeviceHost;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::text;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using NoArguments = INT (*)();

constexpr std::uint32_t kCartridgePort = 4;
constexpr DWORD kCartridgePrinter = 0x2000 | kCartridgePort;
// The host's own requests: the cartridges (answered with the request's
// byte, the two ids and the two change counts) and the change count reset.
constexpr std::uint8_t kAskReply = 0x10;
constexpr std::uint8_t kCartridgeCommand = 0xE5;
constexpr std::uint8_t kResetCommand = 0xE6;

DeviceHost* g_deviceHost = nullptr;
std::mutex cartridgeHostLock;
std::vector<DWORD> hostErrors;
std::vector<INKINFO> cartridgesSeen;

void failed(DWORD error) {
  std::lock_guard lock(cartridgeHostLock);
  hostErrors.push_back(error);
}

// The host's status: the cartridges as the device reports them, asked
// while the library holds a session (before it, the host answers from what
// it knew).
void readCartridges(STATUSINFO& status) {
  if (!g_deviceHost || !g_deviceHost->sessionOpen()) return;
  const sim::Bytes packet = sim::npa::packet(kAskReply, kCartridgeCommand, {0x00});
  unsigned char reply[256] = {};
  DWORD length = 0;
  if (const DWORD error = g_deviceHost->client().exchangeNpaPrinter(
          g_deviceHost->printer(), packet.data(), static_cast<DWORD>(packet.size()), reply, sizeof reply, &length))
    return failed(error);
  // A5, length, flags, command, the request's byte, then the two ids and
  // the two counts.
  if (length < 10 || reply[0] != 0xA5 || reply[4] != kCartridgeCommand) return failed(ERROR_INVALID_DATA);
  INKINFO& ink = *status.lpInk;
  ink.InkStyle = 2;
  ink.iPhysCartID1 = ink.iLogCartID1 = reply[6];
  ink.iPhysCartID2 = ink.iLogCartID2 = reply[7];
  ink.iChangedCartCount1 = reply[8];
  ink.iChangedCartCount2 = reply[9];
  ink.iCart1AlignRequired = ink.iCart2AlignRequired = 0;
  std::lock_guard lock(cartridgeHostLock);
  cartridgesSeen.push_back(ink);
}

// Sessions and files as the host double serves them; the status and the
// change count reset with the host's own packets.
std::int32_t cartridgeHost(std::int32_t code, void* data, std::int32_t b, std::int32_t c) {
  const std::int32_t result = HostDouble::callback(code, data, b, c);
  if (code == CBGetStatus && data) readCartridges(*static_cast<STATUSINFO*>(data));
  if (code == CBResetChangeCount && data && g_deviceHost)
    if (const DWORD error = g_deviceHost->exchange(sim::npa::packet(kAskReply, kResetCommand, {0x00}))) failed(error);
  return result;
}

class CartridgeChangeOnDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_testing::registerServer());
    ASSERT_TRUE(com_testing::useUsbTransport());
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ASSERT_TRUE(host.loaded());
    host.onHostThread([] { return static_cast<int>(CoInitializeEx(nullptr, COINIT_MULTITHREADED)); });
    {
      std::lock_guard lock(cartridgeHostLock);
      hostErrors.clear();
      cartridgesSeen.clear();
    }
    sim::Config config;
    config.identity.portNumber = kCartridgePort;
    config.identity.serialNumber = "AIO0004";
    device = std::make_unique<sim::SimDevice>(config);
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_EQ(deviceHost->discover(), 0u);
    deviceHost->serve(host, {CBOpenSession, CBCloseSession, CBSendFile});
    g_deviceHost = deviceHost.get();
    port.iPortType = 4;
    std::strcpy(port.SerialNumber, "AIO0004");
    ink.InkStyle = 2;
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
    INKINFO scripted{};
    scripted.InkStyle = 2;
    host.pushStatus({1, 0, 0, scripted, {}});
  }
  void TearDown() override {
    if (runner.joinable()) runner.join();
    host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
    g_deviceHost = nullptr;
    EXPECT_EQ(deviceHost->closeSession(), 0u);
    deviceHost.reset();
    host.onHostThread([] {
      CoUninitialize();
      return 1;
    });
    device.reset();
    CoUninitialize();
  }
  // The device reports these cartridges from now on.
  void deviceHolds(std::uint8_t colourHolder, std::uint8_t blackHolder, std::uint8_t changes) {
    device->clearNpaRules();
    sim::NpaRule rule;
    rule.prefix = {0xA5, 0x00, 0x03, kAskReply, kCartridgeCommand};
    rule.reply = sim::npa::packet(0x50, kCartridgeCommand, {0x00, colourHolder, blackHolder, changes, changes});
    device->addNpaRule(rule);
  }
  // A topic whose wizard runs modally: the host's call returns at its end.
  void initInBackground(int topic) {
    runner = std::thread([this, topic] {
      result = host.onHostThread(
          [&] { return host.entry<InitFunction>("XKUInit")("Office Printer", topic, &status, &port, &cartridgeHost); });
    });
  }
  int finish() {
    if (runner.joinable()) runner.join();
    return result;
  }
  HWND visibleText(HWND window, const std::string& wanted) {
    HWND found = ui.find(Query::ofText(wanted).in(window));
    return found && ui.isVisible(found) ? found : nullptr;
  }
  std::size_t requestsOf(std::uint8_t command) {
    const auto requests = device->npaRequests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const sim::Bytes& request) {
      return request.size() > 4 && request[0] == 0xA5 && request[4] == command;
    }));
  }

  // The edition: the problem report page as the result page, sessions
  // opened and closed by the wizard.
  OptionLibrary options{"pnqtjswr.dll",
                        {number("IDO_PRINTSTYLE", 2), number("IDO_PRINTHEADFORMAT", 1),
                         number("IDO_PRINTER_CART_INSTALL_ONLY", 0), number("IDO_ORDER_INKCART_BUTTONS_OPTION", 0),
                         text("IDO_PRINTER_MODEL", "Nuvela K470"), text("IDO_DEFAULTSTRING", "Default")}};
  std::unique_ptr<DeviceHost> deviceHost = std::make_unique<DeviceHost>(kCartridgePrinter, "C:\\");
  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg", 30000};
  std::unique_ptr<sim::SimDevice> device;
  UiDriver ui{30000};
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSINFO status{};
  std::thread runner;
  int result = -1;
};

// The device's change (topic 405) with both holders empty: the wizard says
// so; the person puts the cartridges in and checks again, which the device
// now answers with them, and the wizard ends.
TEST_F(CartridgeChangeOnDeviceTest, CartridgesPutInWhileTheWizardIsOpenAreSeenOnCheckAgain) {
  deviceHolds(32, 32, 1);
  initInBackground(405);
  HWND sheet = ui.waitFor(Query::ofText("Office Printer (USB)"));
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(ui.waitFor(Query::ofText("Cartridges missing").in(sheet)), nullptr);
  const std::size_t asked = requestsOf(kCartridgeCommand);
  EXPECT_GE(asked, 3u);

  deviceHolds(80, 48, 1);
  HWND recheck = visibleText(sheet, "Check again");
  ASSERT_NE(recheck, nullptr);
  ASSERT_TRUE(ui.click(recheck));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(requestsOf(kCartridgeCommand), asked + 1);
  {
    std::lock_guard lock(cartridgeHostLock);
    EXPECT_EQ(hostErrors, std::vector<DWORD>{});
    EXPECT_EQ(deviceHost->errors(), std::vector<DWORD>{});
    ASSERT_FALSE(cartridgesSeen.empty());
    EXPECT_EQ(cartridgesSeen.back().iPhysCartID1, 80);
    EXPECT_EQ(cartridgesSeen.back().iPhysCartID2, 48);
  }
  ASSERT_TRUE(host.waitForCall(CBNotifyXKUClosed));
}

// An installation from its topic (404): Next after the instructions tests
// the cartridges the device reports; in order, the change count reset
// reaches the device and the wizard ends with the device session closed.
TEST_F(CartridgeChangeOnDeviceTest, AGoodChangeResetsTheDevicesChangeCount) {
  deviceHolds(80, 48, 1);
  initInBackground(404);
  HWND sheet = ui.waitFor(Query::ofText("Cartridge check"));
  ASSERT_NE(sheet, nullptr);
  HWND next = ui.waitFor(Query::ofText("Next").in(sheet));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(requestsOf(kResetCommand), 0u);
  ASSERT_TRUE(ui.click(next));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_EQ(finish(), 1);
  ASSERT_TRUE(device->waitFor([&] { return requestsOf(kResetCommand) == 1; }, 30s));
  const auto requests = device->npaRequests();
  EXPECT_NE(std::find(requests.begin(), requests.end(), sim::npa::packet(kAskReply, kResetCommand, {0x00})),
            requests.end());
  ASSERT_TRUE(host.waitForCall(CBNotifyXKUClosed));
  std::vector<std::int32_t> codes;
  for (const auto& call : host.calls()) codes.push_back(call.code);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBResetChangeCount), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBCloseSession), 1);
  EXPECT_EQ(codes.back(), CBNotifyXKUClosed);
  EXPECT_EQ(deviceHost->errors(), std::vector<DWORD>{});
  std::lock_guard lock(cartridgeHostLock);
  EXPECT_EQ(hostErrors, std::vector<DWORD>{});
}

}  // namespace
