// The alerts of a Cpd printer: how packets are classified into alert type
// bits, how the printer is registered for the union of the clients' masks,
// which clients an alert reaches, the registration after a power-on reset,
// status alerts folded into the cache, and clients that come and go while
// the transport's reader thread delivers.
#include "service/cpd/CpdPrinterAlertTask.h"

#include "export/Common/Data.h"
#include "protocols/NpaCommands.h"
#include "protocols/RegisterForAlertsCommands.h"
#include "service/cpd/CpdPrinter.h"
#include "service/cpd/CpdPrinterInterface.h"
#include "service/model/events/AlertClient.h"
#include "service/model/plugins/Transports.h"
#include "service/testing/CpdTesting.h"
#include "service/testing/FakeTransportHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using namespace cpd_testing;

constexpr DWORD kHandle = 60;

TEST(PrinterAlertClassification, EachAlertFallsIntoOneTypeBit) {
  struct Case {
    Bytes packet;
    DWORD type;
  };
  const Case cases[] = {
      {{0xA5, 0x00, 0x02, 0x50, 0xF3}, 0},                                 // not enough data
      {{0xA4, 0x00, 0x05, 0x50, 0xF3, 0x03, 0x10, 0x00}, 0},               // not NPA
      {{0xA5, 0x00, 0x05, 0x50, 0xE0, 0x03, 0x10, 0x00}, 0},               // not an alert
      {{0xA5, 0x00, 0x05, 0x50, 0xF3, 0x03, 0x10, 0x00}, 0x4000},          // extension 0x10
      {{0xA5, 0x00, 0x05, 0x50, 0xF3, 0x03, 0x30, 0x00}, 0},               // two bits at once
      {{0xA5, 0x00, 0x05, 0x50, 0xF3, 0x03, 0x80, 0x00}, 0x20000},         // extension 0x80
      {{0xA5, 0x00, 0x05, 0x50, 0xF3, 0x03, 0x01, 0x00}, 0x400},           // extension 0x01
      {{0xA5, 0x00, 0x03, 0x50, 0xF3, 0x03}, 0},                           // extension without byte 6
      {{0xA5, 0x00, 0x05, 0x50, 0xF0, 0x01, 0x00, 0x00}, 0x100000},        // printer alert
      {{0xA5, 0x00, 0x05, 0x50, 0xFF, 0x80, 0x00, 0x00}, 0x100000},        // printer alert
      {{0xA5, 0x00, 0x05, 0x50, 0xF0, 0x73, 0x00, 0x01}, 0x100000},        // extended, byte 7
      {{0xA5, 0x00, 0x07, 0x50, 0xF0, 0x73, 0, 0, 0, 0x01}, 0x200000},     // extended, byte 9
      {{0xA5, 0x00, 0x08, 0x50, 0xF0, 0x73, 0, 0, 0, 0, 0x01}, 0x400000},  // extended, byte 10
      {{0xA5, 0x00, 0x08, 0x50, 0xF0, 0x73, 0, 0, 0, 0, 0x02}, 0x800000},
      {{0xA5, 0x00, 0x08, 0x50, 0xF0, 0x73, 0, 0, 0, 0, 0x04}, 0x1000000},
      {{0xA5, 0x00, 0x08, 0x50, 0xF0, 0x73, 0, 0, 0, 0, 0x03}, 0},
      {{0xA5, 0x00, 0x05, 0x50, 0xF0, 0x73, 0x00, 0x00}, 0},  // extended, bytes 9-10 missing
      {{0xA5, 0x00, 0x03, 0x50, 0xF0, 0xE1}, 0x80000},        // panel
      {{0xA5, 0x00, 0x05, 0x50, 0xF0, 0x55, 0x00, 0x00}, 0},  // unknown kind
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrinterAlertTask::getAlertType(data(c.packet)), c.type) << hex(c.packet);
  }
}

Bytes registration(RegisterForAlertsCommand&& command, DWORD mask) {
  command.encodeMask(mask);
  return bytesOf(command.getPacket());
}

std::string alertLine(const Bytes& packet, DWORD clientId) {
  return "alert " + std::to_string(kHandle) + " " + hex(packet) + " client " + std::to_string(clientId);
}

const Bytes kExtensionAlert = {0xA5, 0x00, 0x05, 0x50, 0xF3, 0x03, 0x10, 0x00};
const Bytes kPanelAlert = {0xA5, 0x00, 0x05, 0x50, 0xF0, 0xE1, 0x00, 0x00};
const Bytes kPrinterAlert = {0xA5, 0x00, 0x05, 0x50, 0xF0, 0x01, 0x00, 0x00};
const Bytes kPowerOnReset = {0xA5, 0x00, 0x05, 0x50, 0xFF, 0x01, 0x00, 0x00};

class PrinterAlertTaskTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    fake_transport::registerTransport();
    printer = std::make_unique<CpdPrinterInterface>();
    printer->setTransportString(fake_transport::deviceText(kHandle, "CpdPrinter"));
    Transports::getInstance()->getConnectionManager(printer->getPrinter()->getTransportString());
    control = fake_transport::control();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(printer->open(1), 0);
  }
  void TearDown() override {
    if (control) control->waitIdle(kWait);
    // The test may have ended before its open.
    if (printer) (void)printer->close(1);
    printer.reset();
    ServiceFixture::TearDown();
  }

  CpdPrinter* cpd() { return printer->getCpdPrinter(); }

  void answer(std::initializer_list<unsigned char> body) {
    control->queueReply(kHandle, npa(0x00, Bytes(body)), FakeReplyMode::OnTime);
  }

  std::vector<std::string> deliver(const Bytes& packet) {
    control->deliverPacket(kHandle, packet);
    EXPECT_TRUE(control->waitIdle(kWait));
    return Recorder::instance().take();
  }

  std::unique_ptr<CpdPrinterInterface> printer;
  FakeTransportControl* control = nullptr;
};

TEST_F(PrinterAlertTaskTest, AlertsReachOnlyTheClientsWhoseMaskHoldsTheirBit) {
  answer({0xE0, 0x03});
  EXPECT_EQ(printer->registerForAlerts(AlertClient(0x4000, 1, recordAlert)), 0);
  EXPECT_TRUE(cpd()->getAlertsRegistered());
  // A second client for bits already covered sends nothing.
  EXPECT_EQ(printer->registerForAlerts(AlertClient(0x4000, 2, recordAlert)), 0);
  // One for a new bit sends only the command that covers it.
  answer({0xE0, 0xE1});
  EXPECT_EQ(printer->registerForAlerts(AlertClient(0x80000, 3, recordAlert)), 0);
  EXPECT_EQ(printer->registerForAlerts(AlertClient(0, 4, recordAlert)), 87);
  // The printer takes no registration for this bit: the client is not kept.
  EXPECT_EQ(printer->registerForAlerts(AlertClient(0x100000, 5, recordAlert)), 1);
  EXPECT_EQ(exchanges(control, kHandle),
            (std::vector<std::string>{
                "npaDataVisitor " + hex(registration(RegisterForCorvexaExtensionAlertsCommand(), 0x4000)),
                "npaDataVisitor " + hex(registration(RegisterForPanelAlertsCommand(), 0x84000)),
                "npaDataVisitor " + hex(registration(RegisterForCorvexaExtendedAlertsCommand(), 0x184000))}));

  EXPECT_EQ(deliver(kExtensionAlert),
            (std::vector<std::string>{alertLine(kExtensionAlert, 1), alertLine(kExtensionAlert, 2)}));
  EXPECT_EQ(deliver(kPanelAlert), (std::vector<std::string>{alertLine(kPanelAlert, 3)}));
  EXPECT_TRUE(deliver(kPrinterAlert).empty());
  // Seven bytes are no alert, nor is a reply.
  EXPECT_TRUE(deliver(npa(0x50, {0xF3, 0x03, 0x10})).empty());
  EXPECT_TRUE(deliver(npa(0x00, {0x05, 0x00, 0x00, 0x00, 0x00})).empty());

  EXPECT_EQ(printer->unregisterForAlerts(9), 1);
  EXPECT_EQ(printer->unregisterForAlerts(3), 0);
  EXPECT_TRUE(deliver(kPanelAlert).empty());
  EXPECT_EQ(printer->unregisterForAlerts(1), 0);
  EXPECT_EQ(printer->unregisterForAlerts(2), 0);
  EXPECT_FALSE(cpd()->getAlertsRegistered());
  EXPECT_TRUE(deliver(kExtensionAlert).empty());
  EXPECT_EQ(cpd()->getObserverCount(), 0);
}

TEST_F(PrinterAlertTaskTest, RegistrationNeedsAnOpenPrinter) {
  ASSERT_EQ(printer->close(1), 0);
  EXPECT_EQ(printer->registerForAlerts(AlertClient(0x4000, 1, recordAlert)), 1);
  EXPECT_TRUE(control->getVisits(kHandle).empty());
  ASSERT_EQ(printer->open(1), 0);
}

TEST_F(PrinterAlertTaskTest, PrinterResetIsRegisteredAgainForTheWholeUnion) {
  answer({0xE0, 0x03});
  ASSERT_EQ(printer->registerForAlerts(AlertClient(0x4000, 1, recordAlert)), 0);
  answer({0xE0, 0xE1});
  ASSERT_EQ(printer->registerForAlerts(AlertClient(0x80000, 2, recordAlert)), 0);
  EXPECT_FALSE(cpd()->getAlertTask()->isRegistrationNeeded());
  deliver(kPowerOnReset);
  EXPECT_TRUE(cpd()->getAlertTask()->isRegistrationNeeded());
  const std::size_t before = exchanges(control, kHandle).size();
  // A client that adds no bit: both commands go out again.
  answer({0xE0, 0x03});
  answer({0xE0, 0xE1});
  EXPECT_EQ(printer->registerForAlerts(AlertClient(0x4000, 3, recordAlert)), 0);
  const std::vector<std::string> sent = exchanges(control, kHandle);
  EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(before), sent.end()),
            (std::vector<std::string>{
                "npaDataVisitor " + hex(registration(RegisterForCorvexaExtensionAlertsCommand(), 0x84000)),
                "npaDataVisitor " + hex(registration(RegisterForPanelAlertsCommand(), 0x84000))}));
  EXPECT_FALSE(cpd()->getAlertTask()->isRegistrationNeeded());
  EXPECT_EQ(deliver(kExtensionAlert),
            (std::vector<std::string>{alertLine(kExtensionAlert, 1), alertLine(kExtensionAlert, 3)}));
}

TEST_F(PrinterAlertTaskTest, StatusAlertUpdatesTheStoredCache) {
  const Bytes cache = cachePacket(0x00, 0x00, 0x00);
  control->queueReply(kHandle, cache, FakeReplyMode::OnTime);
  CacheRequestCommand request;
  Data reply;
  ASSERT_EQ(printer->exchangeNpa(1, request.getPacket(), reply), 0);
  answer({0xE0, 0x73, 0x01});
  ASSERT_EQ(printer->registerForAlerts(AlertClient(0x100000, 1, recordAlert)), 0);
  Bytes status = {0xA5, 0x00, 0x15, 0x50, 0xF0, 0x73, 0x01, 0x01, 0x10, 0x01, 0x10, 0x00};
  status.resize(24, 0x00);
  status[18] = 0x09;
  status[22] = 0xAB;
  status[23] = 0xCD;
  EXPECT_EQ(deliver(status), (std::vector<std::string>{alertLine(status, 1)}));
  Bytes expected = cache;
  expected[18] = 0x09;
  expected[22] = 0xAB;
  expected[23] = 0xCD;
  EXPECT_EQ(bytesOf(cpd()->readCache()), expected);
}

TEST_F(PrinterAlertTaskTest, ClientsComeAndGoWhileAlertsAreDelivered) {
  answer({0xE0, 0x03});
  ASSERT_EQ(printer->registerForAlerts(AlertClient(0x4000, 1, recordAlert)), 0);
  constexpr int kAlerts = 300;
  for (int i = 0; i < kAlerts; ++i) control->deliverPacket(kHandle, kExtensionAlert);
  for (DWORD round = 0; round < 200; ++round) {
    const DWORD clientId = 10 + round % 7;
    EXPECT_EQ(printer->registerForAlerts(AlertClient(0x4000, clientId, recordAlert)), 0);
    EXPECT_EQ(printer->unregisterForAlerts(clientId), 0);
  }
  ASSERT_TRUE(control->waitIdle(kWait));
  int forFirst = 0;
  for (const std::string& line : Recorder::instance().take()) {
    if (line == alertLine(kExtensionAlert, 1)) ++forFirst;
  }
  EXPECT_EQ(forFirst, kAlerts);
  EXPECT_EQ(cpd()->getAlertTask()->getClientCount(), 1);
}

}  // namespace
