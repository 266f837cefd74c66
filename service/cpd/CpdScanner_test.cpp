// A Cpd scanner through the fake transport: opening, a scan from scan-go to
// the device's status reply, a cancelled scan, a connection lost during a
// scan, and what the states refuse.
#include "service/cpd/CpdScanner.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdScannerEndJobPending.h"
#include "service/cpd/CpdScannerInterface.h"
#include "service/cpd/CpdScannerScanning.h"
#include "service/cpd/CpdScannerState.h"
#include "service/model/events/AlertClient.h"
#include "service/model/plugins/Transports.h"
#include "service/testing/CpdTesting.h"
#include "service/testing/FakeTransportHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>

namespace {

using namespace cpd_testing;

constexpr DWORD kHandle = 80;
const Bytes kScanGo = {0x1B, 0x53, 0x47, 0x00, 0x00, 0x00, 0x00, 0x00};
const Bytes kScanAbort = {0x1B, 0x53, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00};
const Bytes kScanData = {0x1B, 0x73, 0x64, 0x03, 0x00, 0x00, 0x00, 0x00, 0x11, 0x22, 0x33};
const Bytes kStatus = {0x1B, 0x53, 0x53, 0x00, 0x00, 0x00, 0x00, 0x00};
const Bytes kStatusGet = {0x1B, 0x53, 0x4B, 0x00, 0x00, 0x00, 0x00, 0x00};

// The scanner whose state the clients' callback reports.
std::atomic<CpdScanner*> observed{nullptr};

const char* stateName() {
  CpdScanner* scanner = observed.load();
  if (!scanner) return "?";
  return scanner->getState().getName().c_str();
}

LONG recordScanData(DWORD clientId, DWORD, DWORD handle, DWORD, const unsigned char* bytes, DWORD length) {
  Recorder::instance().add("data " + std::to_string(handle) + " " + toHexString(bytes, static_cast<int>(length)) +
                           " client " + std::to_string(clientId) + " in " + stateName());
  return 0;
}

std::string line(const Bytes& bytes, const char* state) {
  return "data " + std::to_string(kHandle) + " " + hex(bytes) + " client 1 in " + state;
}

class CpdScannerTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    fake_transport::registerTransport();
    scanner = std::make_unique<CpdScannerInterface>();
    scanner->setTransportString(fake_transport::deviceText(kHandle, "CpdScanner"));
    Transports::getInstance()->getConnectionManager(device()->getTransportString());
    control = fake_transport::control();
    ASSERT_NE(control, nullptr);
    observed = device();
  }
  void TearDown() override {
    if (control) control->waitIdle(kWait);
    observed = nullptr;
    scanner.reset();
    ServiceFixture::TearDown();
  }

  CpdScanner* device() { return scanner->getCpdScanner(); }
  std::string state() { return device()->getState().getName(); }

  void openAndRegister() {
    ASSERT_EQ(scanner->open(1), 0);
    ASSERT_EQ(scanner->registerForAsyncData(AlertClient(0x1, 1, recordScanData)), 0);
  }

  std::vector<std::string> deliver(const Bytes& packet) {
    control->deliverPacket(kHandle, packet);
    EXPECT_TRUE(control->waitIdle(kWait));
    return Recorder::instance().take();
  }

  std::vector<std::string> writes() {
    std::vector<std::string> lines;
    for (const std::string& visit : control->getVisits(kHandle)) {
      if (visit.rfind("write ", 0) == 0) lines.push_back(visit.substr(6));
    }
    return lines;
  }

  std::unique_ptr<CpdScannerInterface> scanner;
  FakeTransportControl* control = nullptr;
};

TEST_F(CpdScannerTest, ScanRunsFromScanGoToTheStatusReply) {
  EXPECT_EQ(scanner->startJob(1, "parameters"), 1);
  EXPECT_EQ(scanner->registerForAsyncData(AlertClient(0x1, 1, recordScanData)), 1);
  openAndRegister();
  EXPECT_EQ(state(), "CpdScannerOpen");
  EXPECT_EQ(scanner->cancelJob(1), 1);
  ASSERT_EQ(scanner->startJob(1, "parameters"), 0);
  EXPECT_EQ(writes(), (std::vector<std::string>{hex(kScanAbort), hex(kScanGo)}));
  EXPECT_EQ(state(), "CpdScannerScanning");
  EXPECT_EQ(device()->doEndJob(1), 1);

  EXPECT_EQ(deliver(kScanData), (std::vector<std::string>{line(kScanData, "CpdScannerScanning")}));
  // The clients hear of the status once the scan has ended.
  EXPECT_EQ(deliver(kStatus), (std::vector<std::string>{line(kStatus, "CpdScannerEndJobPending")}));
  EXPECT_EQ(scanner->cancelJob(1), 0);
  EXPECT_EQ(scanner->endJob(1), 0);
  EXPECT_EQ(state(), "CpdScannerOpen");
  LONG code = -1;
  EXPECT_EQ(scanner->getCurrentState(code), 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(scanner->close(1), 0);
  EXPECT_EQ(state(), "CpdScannerClosed");
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
}

TEST_F(CpdScannerTest, CancelledScanDropsLateDataAndEndsWithTheStatus) {
  openAndRegister();
  ASSERT_EQ(scanner->startJob(1, ""), 0);
  EXPECT_EQ(scanner->cancelJob(1), 0);
  EXPECT_EQ(state(), "CpdScannerCancel");
  EXPECT_EQ(writes(), (std::vector<std::string>{hex(kScanAbort), hex(kScanGo), hex(kScanAbort)}));
  EXPECT_EQ(scanner->cancelJob(1), 0);
  EXPECT_TRUE(deliver(kScanData).empty());
  // The clients hear of the status once the cancel has ended.
  EXPECT_EQ(deliver(kStatus), (std::vector<std::string>{line(kStatus, "CpdScannerEndJobPending")}));
  EXPECT_EQ(state(), "CpdScannerEndJobPending");
  EXPECT_EQ(scanner->endJob(1), 0);
  EXPECT_EQ(scanner->close(1), 0);
}

// A client that ends the job from its callback, as soon as it hears the
// status that closes a cancelled scan, leaves the scanner open for its next
// request (it was left pending again, its exchanges refused).
CpdScannerInterface* endingScanner = nullptr;
LONG endJobOnStatus(DWORD clientId, DWORD, DWORD, DWORD, const unsigned char* bytes, DWORD length) {
  if (endingScanner && length >= 3 && bytes[1] == 0x53 && bytes[2] == 0x53)
    Recorder::instance().add("endJob " + std::to_string(endingScanner->endJob(clientId)));
  return 0;
}

TEST_F(CpdScannerTest, AJobEndedAsSoonAsTheCancelsStatusIsHeardLeavesTheScannerOpen) {
  ASSERT_EQ(scanner->open(1), 0);
  ASSERT_EQ(scanner->registerForAsyncData(AlertClient(0x1, 1, endJobOnStatus)), 0);
  endingScanner = scanner.get();
  ASSERT_EQ(scanner->startJob(1, ""), 0);
  ASSERT_EQ(scanner->cancelJob(1), 0);
  EXPECT_EQ(deliver(kStatus), (std::vector<std::string>{"endJob 0"}));
  endingScanner = nullptr;
  EXPECT_EQ(state(), "CpdScannerOpen");
  EXPECT_EQ(scanner->close(1), 0);
}

// What a scan cut short left at the device comes in while the scanner
// opens: the open aborts it and waits for the answer to a status request,
// which the device sends after the rest of the old scan, so none of it is
// taken for the next scan's data or its end.
TEST_F(CpdScannerTest, OpeningEndsAScanLeftAtTheDeviceBeforeAnyClientCanStartOne) {
  control->deliverAfterWrites(kHandle, 1, kScanData);
  control->deliverAfterWrites(kHandle, 1, kStatus);
  control->queueReply(kHandle, kStatusGet, FakeReplyMode::OnTime);
  openAndRegister();
  EXPECT_EQ(control->getVisits(kHandle),
            (std::vector<std::string>{"write " + hex(kScanAbort), "escCommandVisitor " + hex(kStatusGet)}));
  EXPECT_EQ(state(), "CpdScannerOpen");
  ASSERT_EQ(scanner->startJob(1, ""), 0);
  EXPECT_EQ(deliver(kScanData), (std::vector<std::string>{line(kScanData, "CpdScannerScanning")}));
  EXPECT_EQ(deliver(kStatus), (std::vector<std::string>{line(kStatus, "CpdScannerEndJobPending")}));
  EXPECT_EQ(scanner->endJob(1), 0);
  EXPECT_EQ(scanner->close(1), 0);
}

// A device that leaves the abort and the status request unanswered, or
// cannot be written to, still opens: the client's own requests then tell.
TEST_F(CpdScannerTest, AnUnansweredOrFailedAbortStillOpensTheScanner) {
  ASSERT_EQ(scanner->open(1), 0);
  EXPECT_EQ(control->getVisits(kHandle),
            (std::vector<std::string>{"write " + hex(kScanAbort), "escCommandVisitor " + hex(kStatusGet)}));
  ASSERT_EQ(scanner->close(1), 0);
  const std::size_t before = control->getVisits(kHandle).size();
  control->setWriteResult(kHandle, 0, 31);
  ASSERT_EQ(scanner->open(1), 0);
  EXPECT_EQ(state(), "CpdScannerOpen");
  const std::vector<std::string> visits = control->getVisits(kHandle);
  EXPECT_EQ(std::vector<std::string>(visits.begin() + static_cast<std::ptrdiff_t>(before), visits.end()),
            (std::vector<std::string>{"write " + hex(kScanAbort)}));
  control->setWriteResult(kHandle, 0, 0);
  EXPECT_EQ(scanner->close(1), 0);
}

TEST_F(CpdScannerTest, LostConnectionEndsTheScanForTheClients) {
  openAndRegister();
  EXPECT_EQ(device()->onConnectionLost(), 1);
  ASSERT_EQ(scanner->startJob(1, ""), 0);
  control->loseConnection(kHandle);
  ASSERT_TRUE(control->waitIdle(kWait));
  EXPECT_EQ(
      Recorder::instance().take(),
      (std::vector<std::string>{line({0x1B, 0x53, 0x53, 0x0B, 0x00, 0x00, 0x00, 0x00}, "CpdScannerEndJobPending")}));
  EXPECT_EQ(scanner->endJob(1), 0);
  EXPECT_EQ(scanner->close(1), 0);
}

// Closing stops the connection's reader and waits for the packet it is
// handing up; the status that ends the scan changes the state on that
// reader, which must not need the lock the closing client holds.
TEST_F(CpdScannerTest, CloseWaitsForAStatusInFlightWithoutDeadlock) {
  openAndRegister();
  ASSERT_EQ(scanner->startJob(1, ""), 0);
  control->deliverOnClose(kHandle, kStatus);
  EXPECT_EQ(scanner->close(1), 0);
  EXPECT_TRUE(control->getCloseWaitedForDelivery(kHandle));
  EXPECT_EQ(Recorder::instance().take(), (std::vector<std::string>{line(kStatus, "CpdScannerEndJobPending")}));
  EXPECT_EQ(state(), "CpdScannerClosed");
}

TEST_F(CpdScannerTest, FailedScanGoLeavesTheScannerOpen) {
  openAndRegister();
  control->setWriteResult(kHandle, 0, 31);
  EXPECT_EQ(scanner->startJob(1, ""), 31);
  EXPECT_EQ(state(), "CpdScannerOpen");
  control->setWriteResult(kHandle, 0, 0);
  EXPECT_EQ(scanner->close(1), 0);
}

TEST_F(CpdScannerTest, TwoOpensKeepTheConnectionUntilTheSecondClose) {
  ASSERT_EQ(scanner->open(1), 0);
  ASSERT_EQ(scanner->open(2), 0);
  EXPECT_EQ(device()->getOpenCount(), 2u);
  EXPECT_EQ(scanner->close(1), 0);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 0);
  EXPECT_EQ(scanner->close(2), 0);
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_EQ(state(), "CpdScannerClosed");
  EXPECT_EQ(device()->getOpenCount(), 0u);
}

TEST_F(CpdScannerTest, PacketsOfAnOpenScannerGoToItsObserversAndWritesToTheDevice) {
  ASSERT_EQ(scanner->open(1), 0);
  Data written = data({0x1B, 0x53, 0x56, 0x00, 0x00, 0x00, 0x00, 0x00});
  EXPECT_EQ(scanner->exchangeData(1, written), 0);
  EXPECT_EQ(writes(), (std::vector<std::string>{hex(kScanAbort), "1b53560000000000"}));
  // A closed scanner refuses data from the transport.
  ASSERT_EQ(scanner->close(1), 0);
  Data packet = data(kScanData);
  device()->doAccept(packet);
  EXPECT_EQ(packet.getErrorCode(), ERROR_INVALID_FUNCTION);
  Data other = data({1, 2});
  EXPECT_EQ(scanner->exchangeData(1, other), 1);
}

}  // namespace
