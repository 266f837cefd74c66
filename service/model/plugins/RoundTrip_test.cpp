// Device records, stores, factories and devices driven end to end through
// the real transport loader and the fake transport plug-in.
#include "export/Common/Data.h"
#include "export/Common/PersistenceStore.h"
#include "protocols/TransportNames.h"
#include "service/model/events/AlertClient.h"
#include "service/model/events/HidNotificationManager.h"
#include "service/model/events/HidReportManager.h"
#include "service/model/events/Notification.h"
#include "service/model/events/NotificationClient.h"
#include "service/model/events/ReportCallback.h"
#include "service/model/frame/HidStore.h"
#include "service/model/frame/PrinterStore.h"
#include "service/model/frame/ScannerStore.h"
#include "service/model/plugins/DiscoveryManager.h"
#include "service/model/plugins/Transports.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/TestDevices.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr DWORD kWait = 10000;

std::mutex seenLock;
std::vector<std::string> seen;

void record(const std::string& line) {
  std::lock_guard<std::mutex> guard(seenLock);
  seen.push_back(line);
}

std::vector<std::string> takeSeen() {
  std::lock_guard<std::mutex> guard(seenLock);
  std::vector<std::string> lines;
  lines.swap(seen);
  return lines;
}

void onNotification(DWORD handle, DWORD category, DWORD id, const unsigned char*, DWORD, DWORD clientId) {
  record("note " + std::to_string(handle) + " " + std::to_string(category) + " " + std::to_string(id) + " " +
         std::to_string(clientId));
}

void onReport(DWORD clientId, DWORD handle, const unsigned char* report, DWORD length) {
  record("report " + std::to_string(clientId) + " " + std::to_string(handle) + " " + toHexString(report, length));
}

LONG onAsyncData(DWORD clientId, DWORD, DWORD handle, DWORD, const unsigned char* data, DWORD length) {
  record("scan " + std::to_string(clientId) + " " + std::to_string(handle) + " " + toHexString(data, length));
  return 0;
}

class RoundTripTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    takeSeen();
    fake_transport::registerTransport();
  }
  void store(const char* storeName, DWORD handle, const char* kind) {
    ASSERT_EQ(PersistenceStore::getInstance()->setEntry(storeName, handle, fake_transport::deviceText(handle, kind)), 0u);
  }
  TestPrinterFactory printers;
  TestScannerFactory scanners;
  TestHidFactory hids;
};

TEST_F(RoundTripTest, StoredPrinterIsRecreatedOpenedAndDrivenThroughItsTransport) {
  store("PrinterStore", 70, "CpdPrinter");
  PrinterStore* printerStore = PrinterStore::getInstance();
  auto& printer = static_cast<TestPrinterInterface&>(printerStore->acquire(70));
  ASSERT_NE(&printer, &PrinterInterface::getUnbound());
  printerStore->acquire(70);

  // Two clients open: the transport's channel is opened once.
  ASSERT_EQ(printer.open(1), 0);
  ASSERT_EQ(printer.open(2), 0);
  FakeTransportControl* control = fake_transport::control();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->getOpenCount(70, ConnectionName::bidi), 1);

  // An NPA exchange goes out through the transport and its answer comes back
  // through the device's observers.
  const Bytes request = {0xA5, 0x00, 0x03, 0x50, 0x10, 0x20};
  const Bytes answer = {0xA5, 0x00, 0x04, 0x00, 0x10, 0x20, 0x07};
  control->queueReply(70, answer, FakeReplyMode::OnTime);
  Data requestData(request.data(), static_cast<int>(request.size()));
  Data reply;
  EXPECT_EQ(printer.exchangeNpa(1, requestData, reply), 0);
  EXPECT_EQ(Bytes(reply.getBuffer(), reply.getBuffer() + reply.size()), answer);

  // Notification clients of the printer.
  EXPECT_EQ(printer.registerForNotifications(NotificationClient(2, 1, 0, nullptr, onNotification)), 0);
  Notification n;
  n.setCategory(1);
  n.setId(2);
  printer.printer()->doDeliverNotification(n);
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"note 70 1 2 2"}));
  EXPECT_EQ(printer.unregisterForNotifications(2), 0);

  // A broken connection reaches the device on the transport's thread.
  control->loseConnection(70);
  ASSERT_TRUE(control->waitIdle(kWait));
  EXPECT_EQ(printer.printer()->connectionLost.load(), 1);

  EXPECT_EQ(printer.close(1), 0);
  EXPECT_EQ(control->getCloseCount(70, ConnectionName::bidi), 0);
  EXPECT_EQ(printer.close(2), 0);
  EXPECT_EQ(control->getCloseCount(70, ConnectionName::bidi), 1);

  // The last user's release deletes the device, which gives its connection back.
  printerStore->release(70);
  EXPECT_GT(control->getConnectionUsers(70), 0);
  printerStore->release(70);
  EXPECT_FALSE(printerStore->contains(70));
  EXPECT_EQ(control->getConnectionUsers(70), 0);
}

TEST_F(RoundTripTest, ScanDataOfTheTransportReachesTheRegisteredClients) {
  store("ScannerStore", 71, "CpdScanner");
  ScannerInterface& scanner = ScannerStore::getInstance()->acquire(71);
  ASSERT_NE(&scanner, &ScannerInterface::getUnbound());
  LinkedComponent* connection = scanner.getScanner()->getConnection(ConnectionName::bidi);
  EXPECT_EQ(scanner.registerForAsyncData(AlertClient(0x1000, 3, onAsyncData)), 0);
  FakeTransportControl* control = fake_transport::control();
  ASSERT_NE(control, nullptr);
  control->deliverPacket(71, {0x1B, 0x01});
  control->deliverPacket(71, {});
  ASSERT_TRUE(control->waitIdle(kWait));
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"scan 3 71 1b01"}));
  EXPECT_EQ(scanner.unregisterForAsyncData(3), 0);
  scanner.getScanner()->releaseConnection(connection);
  ScannerStore::getInstance()->release(71);
}

TEST_F(RoundTripTest, PanelReportsAndStatesReachTheRegisteredClients) {
  store("HidStore", 72, "CpdHid");
  HidInterface& hid = HidStore::getInstance()->acquire(72);
  ASSERT_NE(hid.getHid(), nullptr);
  LinkedComponent* connection = hid.getHid()->getConnection(ConnectionName::report);
  ASSERT_EQ(HidReportManager::getInstance()->registerForReports(72, ReportCallback(5, onReport)), 0);
  ASSERT_EQ(HidNotificationManager::getInstance()->registerClient(72, NotificationClient(5, 9, 0, nullptr, onNotification)),
            0);
  FakeTransportControl* control = fake_transport::control();
  ASSERT_NE(control, nullptr);
  control->deliverPacket(72, {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  control->deliverPacket(72, {0x02, 0x04});
  control->deliverNotification(72, 9, 3);
  control->deliverNotification(72, 9, 3);
  ASSERT_TRUE(control->waitIdle(kWait));
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"report 5 72 0204", "note 72 2 3 5"}));
  LONG state = 0;
  EXPECT_EQ(hid.getCurrentState(state), 0);
  EXPECT_EQ(state, 3);
  HidReportManager::getInstance()->unregisterForReports(5, 72);
  hid.getHid()->releaseConnection(connection);
  HidStore::getInstance()->release(72);
}

TEST_F(RoundTripTest, DiscoveredDeviceCanBeHadByItsHandle) {
  Transports::getInstance()->loadTransportDll(fake_transport::kDefaultName, false);
  FakeTransportControl* control = fake_transport::control();
  ASSERT_NE(control, nullptr);
  control->addDevice(fake_transport::deviceText(73, "CpdPrinter"));
  ASSERT_EQ(DiscoveryManager::getInstance()->discover(fake_transport::kDefaultName, ""), 0);
  PrinterInterface& printer = PrinterStore::getInstance()->acquire(73);
  ASSERT_NE(&printer, &PrinterInterface::getUnbound());
  EXPECT_EQ(printer.getPrinter()->getTransportString(), fake_transport::deviceText(73, "CpdPrinter"));
  PrinterStore::getInstance()->release(73);
}

}  // namespace
