// The panel path against the simulated device's HID interface: the read end
// point, the HID adapter (reports, open and error notifications, recovery,
// its mutex and settings) and the "hidalert" chain its factory makes.
#include "transports/usb1/hid/Usb1HidAdapter.h"

#include "export/Common/Data.h"
#include "export/Common/Localize.h"
#include "export/Common/PersistenceStore.h"
#include "service/model/events/Notification.h"
#include "service/model/events/NotificationIds.h"
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1ConnectionManager.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/core/UsbHid.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"
#include "transports/usb1/hid/Usb1AlertHidConnectionFactory.h"
#include "transports/usb1/hid/Usb1HidAdapterClosed.h"
#include "transports/usb1/hid/Usb1HidAdapterOpen.h"
#include "transports/usb1/hid/Usb1HidAdapterOpenError.h"
#include "transports/usb1/hid/Usb1HidReadEndPoint.h"
#include "transports/usb1/testing/PrintTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace usb1_testing;
using namespace std::chrono_literals;

constexpr int kPort = 1;

// Stands above the adapter as the core's HID device does: records reports
// and notification ids, and can hold a notification (to keep the adapter's
// mutex busy) until released.
class PanelPeer : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doAccept(Data& data) override {
    std::lock_guard guard(mutex);
    reports.push_back(bytesOf(data));
    codes.push_back(data.getErrorCode());
    changed.notify_all();
  }
  void doAccept(Notification& notification) override {
    std::unique_lock lock(mutex);
    notifications.push_back({notification.getCategory(), notification.getId()});
    changed.notify_all();
    changed.wait(lock, [&] { return !holding; });
  }

  bool waitForReports(std::size_t count, std::chrono::milliseconds timeout = kBound) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return reports.size() >= count; });
  }
  // Waits until `count` notifications came, the last with this id.
  bool waitForNotification(std::size_t count, DWORD id, std::chrono::milliseconds timeout = kBound) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout,
                            [&] { return notifications.size() >= count && notifications[count - 1].second == id; });
  }
  std::vector<std::pair<DWORD, DWORD>> notificationList() {
    std::lock_guard guard(mutex);
    return notifications;
  }
  std::vector<sim::Bytes> reportList() {
    std::lock_guard guard(mutex);
    return reports;
  }
  void hold() {
    std::lock_guard guard(mutex);
    holding = true;
  }
  void letGo() {
    std::lock_guard guard(mutex);
    holding = false;
    changed.notify_all();
  }

  std::vector<int> codes;

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<sim::Bytes> reports;
  std::vector<std::pair<DWORD, DWORD>> notifications;
  bool holding = false;
};

// The panel record as discovery and correlation leave it in the cache.
UsbDevice panelRecord(const sim::SimDevice& device) {
  UsbHid record;
  record.setVid(device.config().identity.vendorId);
  record.setPid(device.config().identity.productId);
  record.setSerialNumber(device.config().identity.serialNumber);
  record.setDevicePath(device.path(sim::InterfaceKind::Hid));
  record.setReadPacketSize(device.config().hidReportLength);
  record.setPortNumber(kPort);
  record.setPortnameFromNumber(kPort);
  record.setHandle(hidHandle(kPort));
  return record;
}

sim::Config panelConfig() {
  sim::Config config;
  config.identity.portNumber = kPort;
  config.scanner = sim::Generation::None;
  return config;
}

class HidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::createInstance(nullptr);
    ASSERT_EQ(device.plugIn(), 0u);
  }
  void TearDown() override {
    Usb1ConnectionManager::destroy();
    UsbDevices::destroyInstance();
    Usb1AuthorizationManager::destroyInstance();
    Usb1DiscovererManager::destroyInstance();
    Usb1ConnectionFactoryManager::destroyInstance();
    PersistenceStore::destroyInstance();
    Localize::destroyInstance();
  }

  sim::SimDevice device{panelConfig()};
};

// ------------------------------------------------------------ read end point

TEST_F(HidTest, ReadEndPointReadsOneReportPerRead) {
  Usb1HidReadEndPoint reader(panelRecord(device));
  Data closed = dataOf(hex("01"));
  reader.read(closed);
  EXPECT_EQ(closed.getErrorCode(), ERROR_NOT_READY);
  EXPECT_EQ(closed.size(), 1);

  ASSERT_EQ(reader.open(), 0u);
  device.queueHidReport(hex("01 02 03 04 05 06 07 08"));
  device.queueHidReport(hex("11 12 13 14 15 16 17 18"));
  Data first;
  reader.read(first);
  EXPECT_EQ(first.getErrorCode(), 0);
  EXPECT_EQ(first.getTransferred(), 8);
  EXPECT_EQ(bytesOf(first), hex("01 02 03 04 05 06 07 08"));
  Data second;
  reader.read(second);
  EXPECT_EQ(bytesOf(second), hex("11 12 13 14 15 16 17 18"));
  EXPECT_EQ(reader.close(), 0u);
  EXPECT_EQ(reader.close(), 0u);
  EXPECT_FALSE(reader.isOpen());
}

TEST_F(HidTest, ReadEndPointTimesOutAfterASecondWithNothing) {
  Usb1HidReadEndPoint reader(panelRecord(device));
  ASSERT_EQ(reader.open(), 0u);
  Data data;
  const auto start = std::chrono::steady_clock::now();
  reader.read(data);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
  EXPECT_EQ(data.getErrorCode(), ERROR_TIMEOUT);
  EXPECT_EQ(data.size(), 0);
  // The cancelled read took nothing: the next report is whole.
  device.queueHidReport(hex("0A 0B 0C 0D 0E 0F 10 11"));
  Data next;
  reader.read(next);
  EXPECT_EQ(bytesOf(next), hex("0A 0B 0C 0D 0E 0F 10 11"));
}

TEST_F(HidTest, ReadEndPointStopsAtOnce) {
  Usb1HidReadEndPoint reader(panelRecord(device));
  ASSERT_EQ(reader.open(), 0u);
  // A stop given before the read ends the next read.
  reader.setContinueReadingOff();
  Data early;
  auto start = std::chrono::steady_clock::now();
  reader.read(early);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  EXPECT_EQ(early.getErrorCode(), 0);
  EXPECT_EQ(early.size(), 0);

  // A stop during a pending read.
  Data pending;
  start = std::chrono::steady_clock::now();
  std::thread stopper([&] { reader.setContinueReadingOff(); });
  reader.read(pending);
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
  EXPECT_EQ(pending.getErrorCode(), 0);
  EXPECT_EQ(pending.size(), 0);
}

TEST_F(HidTest, ReadEndPointReportsRefusedOpensAndLostDevices) {
  sim::Fault refuse;
  refuse.refuseOpen = ERROR_ACCESS_DENIED;
  device.setFault(sim::InterfaceKind::Hid, "", refuse);
  Usb1HidReadEndPoint reader(panelRecord(device));
  EXPECT_EQ(reader.open(), ERROR_ACCESS_DENIED);
  device.clearFaults();
  ASSERT_EQ(reader.open(), 0u);
  device.unplug();
  Data data;
  const auto start = std::chrono::steady_clock::now();
  reader.read(data);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
  EXPECT_NE(data.getErrorCode(), 0);
  EXPECT_NE(data.getErrorCode(), ERROR_TIMEOUT);
  EXPECT_EQ(reader.close(), 0u);
  EXPECT_EQ(reader.open(), ERROR_FILE_NOT_FOUND);
}

// ------------------------------------------------------------------- adapter

class HidAdapterTest : public HidTest {
 protected:
  void make() {
    adapter = std::make_unique<Usb1HidAdapter>(panelRecord(device));
    adapter->setPeer(0, &upper);
    adapter->setRecoveryInterval(50);
  }
  void TearDown() override {
    upper.letGo();
    adapter.reset();
    HidTest::TearDown();
  }

  PanelPeer upper;
  std::unique_ptr<Usb1HidAdapter> adapter;
};

TEST_F(HidAdapterTest, ReportsGoUpBetweenTheOpenAndTheCloseNotification) {
  make();
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterClosed::getInstance());
  EXPECT_EQ(adapter->doClose(), 0);
  const std::size_t opensBefore = device.count("opens");
  ASSERT_EQ(adapter->doOpen(), 0);
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterOpen::getInstance());
  EXPECT_TRUE(adapter->isReading());
  ASSERT_TRUE(upper.waitForNotification(1, kHidOpened));
  EXPECT_EQ(upper.notificationList()[0].first, kHidNotification);
  EXPECT_EQ(adapter->doOpen(), 0);  // already open: nothing more

  device.queueHidReport(hex("01 00 00 00 00 00 00 01"));
  device.queueHidReport(hex("02 00 00 00 00 00 00 02"));
  device.queueHidReport(hex("03 00 00 00 00 00 00 03"));
  ASSERT_TRUE(upper.waitForReports(3));
  EXPECT_EQ(upper.reportList(),
            (std::vector<sim::Bytes>{hex("01 00 00 00 00 00 00 01"), hex("02 00 00 00 00 00 00 02"),
                                     hex("03 00 00 00 00 00 00 03")}));
  EXPECT_EQ(upper.codes, (std::vector<int>{0, 0, 0}));
  // Every report was read on a handle of its own.
  EXPECT_GE(device.count("opens") - opensBefore, 3u);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(adapter->doClose(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterClosed::getInstance());
  EXPECT_FALSE(adapter->isReading());
  EXPECT_EQ(upper.notificationList().size(), 1u);
}

TEST_F(HidAdapterTest, AQuietPanelIsReadOnAFreshHandleEverySecond) {
  make();
  ASSERT_EQ(adapter->doOpen(), 0);
  const std::size_t opens = device.count("opens");
  // A read that times out is no error: the handle is closed and reopened.
  ASSERT_TRUE(device.waitUntil([&](const sim::SimDevice& d) { return d.count("opens") >= opens + 1; }, kBound));
  EXPECT_TRUE(upper.reportList().empty());
  EXPECT_EQ(upper.notificationList().size(), 1u);
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterOpen::getInstance());
}

TEST_F(HidAdapterTest, NothingComesDownOrUpAsData) {
  make();
  ASSERT_EQ(adapter->doOpen(), 0);
  Data down = dataOf(hex("01 02"));
  adapter->doWrite(down);
  EXPECT_EQ(down.getErrorCode(), ERROR_INVALID_FUNCTION);
  Data up = dataOf(hex("01 02"));
  adapter->doAccept(up);
  EXPECT_EQ(up.getErrorCode(), ERROR_INVALID_FUNCTION);
  EXPECT_EQ(device.count("hidReports"), 0u);
}

TEST_F(HidAdapterTest, AFailedOpenNotifiesTheErrorAndAnotherOpenTriesAgain) {
  sim::Fault refuse;
  refuse.refuseOpen = ERROR_SHARING_VIOLATION;
  device.setFault(sim::InterfaceKind::Hid, "", refuse);
  make();
  EXPECT_EQ(adapter->doOpen(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterOpenError::getInstance());
  EXPECT_FALSE(adapter->isReading());
  ASSERT_TRUE(upper.waitForNotification(1, kHidOpenError));

  // Nothing looks for the panel after a failed open: a second open does
  // the work again rather than answer success with nothing behind it.
  EXPECT_EQ(adapter->doOpen(), ERROR_SHARING_VIOLATION);
  device.clearFaults();
  EXPECT_EQ(adapter->doOpen(), 0);
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterOpen::getInstance());
  ASSERT_TRUE(upper.waitForNotification(3, kHidOpened));
  device.queueHidReport(hex("05 05 05 05 05 05 05 05"));
  ASSERT_TRUE(upper.waitForReports(1));

  EXPECT_EQ(adapter->doClose(), 0);
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterClosed::getInstance());
}

TEST_F(HidAdapterTest, ALostPanelIsFoundAgainAndReportsFlowOn) {
  // The cache knows the panel, as after the discovery that found it.
  UsbDevices::getInstance()->doUpdate(panelRecord(device).getAttributes());
  make();
  ASSERT_EQ(adapter->doOpen(), 0);
  ASSERT_TRUE(upper.waitForNotification(1, kHidOpened));
  device.queueHidReport(hex("01 01 01 01 01 01 01 01"));
  ASSERT_TRUE(upper.waitForReports(1));

  device.unplug();
  ASSERT_TRUE(upper.waitForNotification(2, kHidOpenError));
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterOpenError::getInstance());
  EXPECT_TRUE(adapter->isReading());
  // While the panel is away, an open changes nothing.
  EXPECT_EQ(adapter->doOpen(), 0);

  ASSERT_EQ(device.replug(false), 0u);
  ASSERT_TRUE(upper.waitForNotification(3, kHidOpened));
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterOpen::getInstance());
  device.queueHidReport(hex("02 02 02 02 02 02 02 02"));
  ASSERT_TRUE(upper.waitForReports(2));
  EXPECT_EQ(upper.reportList()[1], hex("02 02 02 02 02 02 02 02"));
  EXPECT_EQ(adapter->doClose(), 0);
  EXPECT_EQ(upper.notificationList().size(), 3u);
}

TEST_F(HidAdapterTest, CloseEndsTheSearchForALostPanelAtOnce) {
  make();
  adapter->setRecoveryInterval(Usb1HidAdapter::kRecoveryInterval);
  ASSERT_EQ(adapter->doOpen(), 0);
  device.unplug();
  ASSERT_TRUE(upper.waitForNotification(2, kHidOpenError));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(adapter->doClose(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_FALSE(adapter->isReading());
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterClosed::getInstance());
}

TEST_F(HidAdapterTest, AnAdapterDeletedWhileOpenStopsItsReader) {
  make();
  ASSERT_EQ(adapter->doOpen(), 0);
  const auto start = std::chrono::steady_clock::now();
  adapter.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(HidAdapterTest, ItsSettingsAreReadAndCreated) {
  make();
  EXPECT_EQ(adapter->getMutexWait(), 4000u);
  EXPECT_EQ(adapter->getTerminateWait(), 7000u);
  DWORD value = 0;
  ASSERT_TRUE(getSetting(Usb1Settings::kMutexWait, value));
  EXPECT_EQ(value, 4000u);
  ASSERT_TRUE(getSetting(Usb1Settings::kTerminateThreadWait, value));
  EXPECT_EQ(value, 7000u);
  setSetting(Usb1Settings::kMutexWait, 250);
  setSetting(Usb1Settings::kTerminateThreadWait, 900);
  Usb1HidAdapter other(panelRecord(device));
  EXPECT_EQ(other.getMutexWait(), 250u);
  EXPECT_EQ(other.getTerminateWait(), 900u);
}

TEST_F(HidAdapterTest, AnOperationThatCannotHaveTheMutexAnswers1460) {
  setSetting(Usb1Settings::kMutexWait, 100);
  make();
  // The open notification goes up with the mutex held; the peer keeps it.
  upper.hold();
  std::atomic<int> opened{-1};
  std::thread opener([&] { opened = adapter->doOpen(); });
  ASSERT_TRUE(upper.waitForNotification(1, kHidOpened));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(adapter->doClose(), ERROR_TIMEOUT);
  EXPECT_EQ(adapter->doOpen(), ERROR_TIMEOUT);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 190ms);
  EXPECT_LT(waited, 2s);
  upper.letGo();
  opener.join();
  EXPECT_EQ(opened.load(), 0);
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterOpen::getInstance());
  EXPECT_EQ(adapter->doClose(), 0);
}

TEST_F(HidAdapterTest, EmptyReportsGoNowhere) {
  make();
  ASSERT_EQ(adapter->doOpen(), 0);
  device.queueHidReport({});
  device.queueHidReport({});
  device.queueHidReport(hex("09 09 09 09 09 09 09 09"));
  ASSERT_TRUE(upper.waitForReports(1));
  EXPECT_EQ(upper.reportList(), (std::vector<sim::Bytes>{hex("09 09 09 09 09 09 09 09")}));
  EXPECT_EQ(&adapter->getState(), &Usb1HidAdapterOpen::getInstance());
}

// ------------------------------------------------------------------- factory

std::string panelTransportString(const sim::SimDevice& device) { return panelRecord(device).getAttributes(); }

TEST_F(HidTest, TheFactoryServesHidAlertOnly) {
  Usb1AlertHidConnectionFactory factory;
  EXPECT_EQ(factory.getName(), "hidalert");
  PanelPeer upper;
  const std::string text = panelTransportString(device);
  EXPECT_TRUE(NullConnectable::isNull(factory.doMake(&upper, "hidbidi", text)));
  EXPECT_TRUE(NullConnectable::isNull(factory.doForceMake(&upper, "hidalert", text)));

  LinkedComponent* connection = factory.doMake(&upper, "hidalert", text);
  ASSERT_FALSE(NullConnectable::isNull(connection));
  EXPECT_EQ(connection->getName(), "hidalert");
  EXPECT_EQ(connection->getPeer(0), &upper);
  EXPECT_EQ(connection->getPeer(1), nullptr);
  auto* adapter = dynamic_cast<Usb1HidAdapter*>(connection);
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->getDeviceRecord().getDevicePath(), device.path(sim::InterfaceKind::Hid));

  // A connection of another name is not deleted here.
  connection->setName("printeralert");
  factory.doUnMake(connection);
  factory.doUnMake(&NullConnectable::getInstance());
  connection->setName("hidalert");
  factory.doUnMake(connection);
}

TEST_F(HidTest, TheChainOfTheFactoryManagerCarriesReportsAndNotifications) {
  {
    Usb1AlertHidConnectionFactory factory;
    UsbDevices::getInstance()->doUpdate(panelTransportString(device));
    PanelPeer upper;
    // The core asks with its connection name; the kind "CpdHid" makes it
    // "hid" + "alert".
    LinkedComponent* connection =
        Usb1ConnectionFactoryManager::getInstance()->doMake(&upper, "alert", panelTransportString(device));
    ASSERT_FALSE(NullConnectable::isNull(connection));
    EXPECT_EQ(connection->getName(), "hidalert");
    dynamic_cast<Usb1HidAdapter&>(*connection).setRecoveryInterval(50);
    ASSERT_EQ(connection->open(), 0);
    ASSERT_TRUE(upper.waitForNotification(1, kHidOpened));
    device.queueHidReport(hex("A1 A2 A3 A4 A5 A6 A7 A8"));
    ASSERT_TRUE(upper.waitForReports(1));
    EXPECT_EQ(upper.reportList()[0], hex("A1 A2 A3 A4 A5 A6 A7 A8"));

    device.unplug();
    ASSERT_TRUE(upper.waitForNotification(2, kHidOpenError));
    ASSERT_EQ(device.replug(false), 0u);
    ASSERT_TRUE(upper.waitForNotification(3, kHidOpened));

    EXPECT_EQ(connection->close(), 0);
    Usb1ConnectionFactoryManager::getInstance()->doUnMake(connection);
  }
  // The factory's end took its registration away.
  PanelPeer upper;
  EXPECT_TRUE(NullConnectable::isNull(
      Usb1ConnectionFactoryManager::getInstance()->doMake(&upper, "alert", panelTransportString(device))));
}

}  // namespace
