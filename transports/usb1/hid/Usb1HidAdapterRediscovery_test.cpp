// The panel's adapter finding its panel again by its own rediscovery, after
// the panel came back under a new path: the discovery fixture of the HID
// discoverer's tests, with the adapter's chain above it.
#include "transports/usb1/hid/Usb1HidAdapter.h"

#include "export/Common/PersistenceStore.h"
#include "service/model/events/Notification.h"
#include "sim/SimDevice.h"
#include "transports/usb1/authorization/Usb1CpdHidAuthorization.h"
#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/discovery/Usb1HidDiscoverer.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"
#include "transports/usb1/hid/Usb1AlertHidConnectionFactory.h"
#include "transports/usb1/testing/DiscoveryTesting.h"
#include "transports/usb1/testing/PrinterDiscoveryStack.h"
#include "transports/usb1/testing/SimDiscoveryFixture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace usb1_testing;

sim::Config panelDevice(const std::string& serial, std::uint32_t port, std::uint16_t productId = 0x2F71) {
  sim::Config config;
  config.printer = sim::Generation::Cpd;
  config.scanner = sim::Generation::None;
  config.hid = true;
  config.identity.serialNumber = serial;
  config.identity.portNumber = port;
  config.identity.productId = productId;
  return config;
}

class HidDiscoveryTest : public SimDiscoveryFixture {
 protected:
  void SetUp() override {
    DiscoveryFixture::SetUp();
    enableKinds({"CpdPrinter", "CpdHid"});
    stack = std::make_unique<PrinterDiscoveryStack>(std::vector<std::string>{"CpdPrinter"});
    hidFilter = std::make_unique<Usb1CpdHidAuthorization>();
    discoverer = std::make_unique<Usb1HidDiscoverer>();
    watchManager();
  }
  void TearDown() override {
    observer.detachFromAll();
    discoverer.reset();
    hidFilter.reset();
    stack.reset();
    SimDiscoveryFixture::TearDown();
  }

  std::unique_ptr<PrinterDiscoveryStack> stack;
  std::unique_ptr<Usb1CpdHidAuthorization> hidFilter;
  std::unique_ptr<Usb1HidDiscoverer> discoverer;
};

// Stands above the panel's chain: counts reports and notification ids.
class PanelWatcher : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doAccept(Data&) override {
    std::lock_guard guard(mutex);
    ++reports;
    changed.notify_all();
  }
  void doAccept(Notification& notification) override {
    std::lock_guard guard(mutex);
    ids.push_back(notification.getId());
    changed.notify_all();
  }
  bool waitFor(std::size_t notifications, std::size_t reportCount) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kDiscoveryBound,
                            [&] { return ids.size() >= notifications && reports >= reportCount; });
  }
  std::vector<DWORD> notificationIds() {
    std::lock_guard guard(mutex);
    return ids;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<DWORD> ids;
  std::size_t reports = 0;
};

TEST_F(HidDiscoveryTest, TheAdapterFindsItsPanelUnderANewPathByItsOwnRediscovery) {
  sim::SimDevice& device = plug(panelDevice("PANEL01", 2));
  ASSERT_EQ(manager->doDiscover(""), 0);
  const std::vector<UsbDevice> panels = reported("CpdHid");
  ASSERT_EQ(panels.size(), 1u);
  // The core keeps the printer it found; the panel's rediscovery ties the
  // panel to it.
  ASSERT_EQ(PersistenceStore::getInstance()->setEntry("PrinterStore", printerHandle(2),
                                                      reported("CpdPrinter")[0].getAttributes()),
            0u);
  Usb1AlertHidConnectionFactory factory;
  PanelWatcher upper;
  LinkedComponent* connection =
      Usb1ConnectionFactoryManager::getInstance()->doMake(&upper, "alert", panels[0].getAttributes());
  ASSERT_FALSE(NullConnectable::isNull(connection));
  auto& adapter = dynamic_cast<Usb1HidAdapter&>(*connection);
  EXPECT_EQ(adapter.getDeviceRecord().getHandle(), hidHandle(2));
  adapter.setRecoveryInterval(50);
  ASSERT_EQ(connection->open(), 0);
  ASSERT_TRUE(upper.waitFor(1, 0));

  const std::string before = device.path(sim::InterfaceKind::Hid);
  device.unplug();
  ASSERT_TRUE(upper.waitFor(2, 0));
  ASSERT_EQ(device.replug(true), 0u);
  ASSERT_TRUE(upper.waitFor(3, 0));
  EXPECT_EQ(upper.notificationIds(), (std::vector<DWORD>{1, 2, 1}));
  EXPECT_NE(adapter.getDeviceRecord().getDevicePath(), before);
  EXPECT_EQ(adapter.getDeviceRecord().getDevicePath(), device.path(sim::InterfaceKind::Hid));
  device.queueHidReport({1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_TRUE(upper.waitFor(3, 1));

  EXPECT_EQ(connection->close(), 0);
  Usb1ConnectionFactoryManager::getInstance()->doUnMake(connection);
}

}  // namespace
