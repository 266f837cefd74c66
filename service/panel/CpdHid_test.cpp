// A Cpd operator panel through the fake transport: opens and closes of the
// "alert" connection, the second client's reopen, report registration by
// state, reports and notifications handed to the managers, the panel state
// and the device record.
#include "service/panel/CpdHid.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"
#include "service/model/events/HidNotificationManager.h"
#include "service/model/events/HidReportManager.h"
#include "service/model/events/NotificationClient.h"
#include "service/model/events/ReportCallback.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/plugins/Transports.h"
#include "service/panel/CpdHidInterface.h"
#include "service/panel/CpdHidState.h"
#include "service/testing/CpdTesting.h"
#include "service/testing/FakeTransportHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace cpd_testing;

constexpr DWORD kHandle = 90;

void recordReport(DWORD clientId, DWORD handle, const unsigned char* report, DWORD length) {
  Recorder::instance().add("report " + std::to_string(handle) + " " + toHexString(report, static_cast<int>(length)) +
                           " client " + std::to_string(clientId));
}

class CpdHidTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    fake_transport::registerTransport();
    panel = std::make_unique<CpdHidInterface>();
    panel->setTransportString(fake_transport::deviceText(kHandle, "CpdHid"));
    Transports::getInstance()->getConnectionManager(device()->getTransportString());
    control = fake_transport::control();
    ASSERT_NE(control, nullptr);
  }
  void TearDown() override {
    if (control) control->waitIdle(kWait);
    panel.reset();
    ServiceFixture::TearDown();
  }

  CpdHid* device() { return panel->getCpdHid(); }
  std::string state() { return device()->getState().getName(); }

  std::unique_ptr<CpdHidInterface> panel;
  FakeTransportControl* control = nullptr;
};

TEST_F(CpdHidTest, ReportsCanBeRegisteredOnlyWhileOpen) {
  const ReportCallback client(1, recordReport);
  EXPECT_EQ(panel->registerForReports(client), 1);
  EXPECT_EQ(panel->unregisterForReports(1), 1);
  ASSERT_EQ(panel->open(1), 0);
  EXPECT_EQ(panel->registerForReports(client), 0);
  EXPECT_EQ(panel->unregisterForReports(1), 0);
  EXPECT_EQ(panel->close(1), 0);
}

TEST_F(CpdHidTest, SecondOpenReopensThePanelChannelAndTheLastCloseReleasesIt) {
  EXPECT_EQ(device()->doClose(), 0);
  ASSERT_EQ(panel->open(1), 0);
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::alert), 1);
  ASSERT_EQ(panel->open(2), 0);
  EXPECT_EQ(control->getVisits(kHandle), (std::vector<std::string>{VisitorName::openHid}));
  EXPECT_EQ(device()->getOpenCount(), 2u);
  // A transport without a reopen of its own (1) counts the open all the
  // same; any other failure does not count.
  control->setVisitorResult(VisitorName::openHid, 1);
  EXPECT_EQ(panel->open(3), 0);
  control->setVisitorResult(VisitorName::openHid, 31);
  EXPECT_EQ(panel->open(4), 31);
  EXPECT_EQ(device()->getOpenCount(), 3u);
  EXPECT_EQ(panel->close(1), 0);
  EXPECT_EQ(panel->close(3), 0);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::alert), 0);
  EXPECT_EQ(state(), "open");
  EXPECT_EQ(panel->close(2), 0);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::alert), 1);
  EXPECT_EQ(state(), "closed");
  EXPECT_EQ(device()->doClose(), 0);
}

TEST_F(CpdHidTest, ReportsAndNotificationsReachTheManagersClients) {
  ASSERT_EQ(panel->open(1), 0);
  ASSERT_EQ(HidReportManager::getInstance()->registerForReports(kHandle, ReportCallback(1, recordReport)), 0);
  ASSERT_EQ(HidNotificationManager::getInstance()->registerClient(
                kHandle, NotificationClient(2, 7, 0, nullptr, recordNotification)),
            0);
  control->deliverPacket(kHandle, {0x04, 0x01, 0x02});
  control->deliverNotification(kHandle, 7, 5);
  ASSERT_TRUE(control->waitIdle(kWait));
  EXPECT_EQ(Recorder::instance().take(),
            (std::vector<std::string>{"report 90 040102 client 1", "note 90 2 5 client 2"}));
  LONG value = 0;
  EXPECT_EQ(panel->getCurrentState(value), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(device()->doSetCurrentState(2), 0);
  EXPECT_EQ(panel->getCurrentState(value), 0);
  EXPECT_EQ(value, 2);
  // The connection lost is only noted: the panel stays open.
  EXPECT_EQ(device()->onConnectionLost(), 0);
  EXPECT_EQ(state(), "open");
  EXPECT_EQ(panel->close(1), 0);

  // A report of a closed panel is handed on all the same.
  Data report = data({0x04, 0x09});
  device()->doAccept(report);
  EXPECT_EQ(Recorder::instance().take(), (std::vector<std::string>{"report 90 0409 client 1"}));
}

TEST_F(CpdHidTest, RecordIsStoredUnderItsHandle) {
  device()->doPersist();
  std::string stored;
  EXPECT_EQ(PersistentDeviceLoader::getInstance()->loadHid(kHandle, stored), 0);
  EXPECT_EQ(stored, device()->getTransportString());
  CpdHid unnamed;
  unnamed.setTransportString("<Device>CpdHid</Device>");
  unnamed.doUpdate();
  std::list<std::string> records;
  ASSERT_EQ(PersistentDeviceLoader::getInstance()->enumerateHids(records), 0u);
  EXPECT_EQ(records.size(), 1u);
}

}  // namespace
