// The whole Bpd scanner connection as its factory builds it, against the
// simulated scanner: the object-store conversation through the visitor,
// events, scan jobs with flatbed and feeder pages reaching the scanner
// object whole, a cancel mid-page, the scanner lost mid-scan and taken up
// again; and the factory's refusals.
#include "transports/usb1/scan/Usb1BpdScanBidiConnectionFactory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1VisitorManager.h"
#include "transports/usb1/scan/Usb1BpdScanAdapter.h"
#include "transports/usb1/scan/Usb1LocalScanProtocol.h"
#include "transports/usb1/scan/Usb1ObjectStoreDataVisitor.h"
#include "transports/usb1/scan/Usb1ObjectStoreProtocol.h"
#include "transports/usb1/testing/BpdScanTesting.h"

namespace {

using namespace usb1_testing;
using namespace std::chrono_literals;

constexpr char kObserver[] = "8596_Observer";

class Usb1BpdScanChainTest : public BpdScanFixture {
 protected:
  void SetUp() override {
    BpdScanFixture::SetUp();
    factory = std::make_unique<Usb1BpdScanBidiConnectionFactory>();
    prototype = std::make_unique<Usb1ObjectStoreDataVisitor>();
    transportString = scannerRecord().getAttributes();
  }
  void TearDown() override {
    if (connection && !NullConnectable::isNull(connection)) {
      connection->close();
      factory->doUnMake(connection);
    }
    prototype.reset();
    factory.reset();
    BpdScanFixture::TearDown();
  }

  // Makes the chain through the factory manager, as a scanner's "bidi"
  // request is routed, and opens it.
  void openChain() {
    connection = Usb1ConnectionFactoryManager::getInstance()->doMake(&scanner, "bidi", transportString);
    ASSERT_FALSE(NullConnectable::isNull(connection));
    adapter()->setPauses(0, 20, 0);
    ASSERT_EQ(connection->open(), 0);
  }

  Usb1BpdScanAdapter* adapter() {
    return dynamic_cast<Usb1BpdScanAdapter*>(connection->getPeer(1)->getPeer(1));
  }

  // One request through the object-store visitor, as the core sends it:
  // the data's error code.
  DWORD send(const std::string& text) {
    Visitor* visitor = Usb1VisitorManager::getInstance()->doGet("objectStoreDataVisitor");
    Data data(text);
    visitor->setData(&data);
    visitor->setTarget(&scanner);
    connection->doAccept(*visitor);
    const DWORD visitResult = visitor->getErrorCode();
    Usb1VisitorManager::getInstance()->doRelease(visitor);
    return visitResult != 0 ? visitResult : data.getErrorCode();
  }

  // The opening conversation of a job, up to its start.
  void startJob(const std::string& job) {
    ASSERT_EQ(send(addObserver(nextId++, "Observer_System", "system", "systemUpdate")), 0);
    ASSERT_EQ(send(callMethod(nextId++, "system", "enterHostUSBSendMode")), 0);
    ASSERT_TRUE(scanner.waitForText("Enter HostSend OK"));
    ASSERT_EQ(send(callMethod(nextId++, "jobFactory", "create")), 0);
    ASSERT_TRUE(scanner.waitForText(job));
    ASSERT_EQ(send(addObserver(nextId++, kObserver, job, "stateChanged")), 0);
    ASSERT_EQ(send(addObserver(nextId++, kObserver, job, "pageScanned")), 0);
    ASSERT_EQ(send(callMethod(nextId++, job, "start")), 0);
  }

  bool jobEnded() {
    return scanner.waitFor([](const std::vector<Arrival>& all) {
      return std::any_of(all.begin(), all.end(), [](const Arrival& a) { return a.text() == "<Job.End>"; });
    });
  }

  RecordingScanner scanner;
  std::unique_ptr<Usb1BpdScanBidiConnectionFactory> factory;
  std::unique_ptr<Usb1ObjectStoreDataVisitor> prototype;
  std::string transportString;
  LinkedComponent* connection = nullptr;
  int nextId = 1000;
};

TEST_F(Usb1BpdScanChainTest, TheFactoryBuildsTheThreeComponentsUnderTheScanner) {
  connection = factory->doMake(&scanner, "bpdScannerbidi", transportString);
  ASSERT_FALSE(NullConnectable::isNull(connection));
  EXPECT_EQ(connection->getName(), "bpdScannerbidi");
  EXPECT_EQ(connection->getPeer(0), &scanner);
  ASSERT_NE(dynamic_cast<Usb1ObjectStoreProtocol*>(connection), nullptr);
  LinkedComponent* framing = connection->getPeer(1);
  ASSERT_NE(dynamic_cast<Usb1LocalScanProtocol*>(framing), nullptr);
  EXPECT_EQ(framing->getPeer(0), connection);
  ASSERT_NE(adapter(), nullptr);
  EXPECT_EQ(adapter()->getPeer(0), framing);
  EXPECT_EQ(adapter()->getDeviceRecord().getDevicePath(), device->path(sim::InterfaceKind::Scanner));
  EXPECT_TRUE(NullConnectable::isNull(factory->doForceMake(&scanner, "bpdScannerbidi", transportString)));
}

TEST_F(Usb1BpdScanChainTest, TheFactoryRefusesWhatIsNotItsOwn) {
  std::string withoutSize2 = transportString;
  const auto at = withoutSize2.find("<ReadPacketSize2>");
  const auto end = withoutSize2.find("</ReadPacketSize2>");
  ASSERT_NE(at, std::string::npos);
  withoutSize2.erase(at, end + std::string("</ReadPacketSize2>").size() - at);
  std::string unknownHandle = transportString;
  setLongProperty(unknownHandle, PropertyKey::Handle, 0x2777);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {{"scannerbidi", transportString},
               {"bpdScannerbidi", withoutSize2},
               {"bpdScannerbidi", unknownHandle},
               {"bpdScannerbidi", "<Transport>USB2</Transport>"}};
  for (const auto& c : cases)
    EXPECT_TRUE(NullConnectable::isNull(factory->doMake(&scanner, c.name, c.text))) << c.name << " " << c.text;

  // A connection of another factory is not deleted.
  LinkedComponent other;
  other.setName("printerbidi");
  factory->doUnMake(&other);
  factory->doUnMake(&NullConnectable::getInstance());
  factory->doUnMake(nullptr);
}

TEST_F(Usb1BpdScanChainTest, AJobWithFlatbedAndFeederPagesReachesTheScannerWhole) {
  const sim::Bytes flatbed = imagePattern(100000, 1);
  const sim::Bytes feeder1 = imagePattern(70001, 2);
  const sim::Bytes feeder2 = imagePattern(33, 3);
  device->setBpdJob({{"Flatbed", flatbed}, {"ADF", feeder1}, {"ADF", feeder2}}, 16384);
  openChain();
  startJob("ScanJob1");
  // The flatbed page is followed by another: the scanner waits for "done".
  ASSERT_TRUE(scanner.waitForText("Wait Next Original"));
  ASSERT_EQ(send(callMethod(nextId++, "ScanJob1.scanJob", "done")), 0);
  ASSERT_TRUE(jobEnded());
  ASSERT_TRUE(scanner.waitForText("Complete"));

  const auto arrivals = scanner.arrivals();
  sim::Bytes expected = flatbed;
  expected.insert(expected.end(), feeder1.begin(), feeder1.end());
  expected.insert(expected.end(), feeder2.begin(), feeder2.end());
  EXPECT_EQ(scanImage(arrivals), expected);
  EXPECT_EQ(markers(arrivals),
            (std::vector<std::string>{"<Job.Start>", "<Page.Start>", "<Page.End>", "<Page.Start>", "<Page.End>",
                                      "<Page.Start>", "<Page.End>", "<Job.End>"}));
  // Events came up as the device's messages, each page's source among them.
  int flatbedEvents = 0;
  int feederEvents = 0;
  for (const Arrival& arrival : arrivals) {
    const std::string text = arrival.text();
    if (text.find("pageScanned") == std::string::npos) continue;
    flatbedEvents += text.find("Flatbed") != std::string::npos;
    feederEvents += text.find("ADF") != std::string::npos;
  }
  EXPECT_EQ(flatbedEvents, 1);
  EXPECT_EQ(feederEvents, 2);
  for (const Arrival& arrival : arrivals) EXPECT_EQ(arrival.errorCode, 0);

  // The ending conversation, replies matched by id.
  EXPECT_EQ(send(callMethod(nextId++, "system", "exitHostUSBSendMode")), 0);
  ASSERT_TRUE(scanner.waitForText("HostSend Exited"));
  EXPECT_EQ(send(request("removeObserver", nextId++, {{"observer", kObserver}, {"objName", "ScanJob1"},
                                                     {"event", "stateChanged"}})),
            0);
  EXPECT_EQ(device->objectStoreRequests().size(), 9u);
}

TEST_F(Usb1BpdScanChainTest, ACancelMidPageIsAnsweredWhileThePageStillStreams) {
  // The simulated scanner has queued the whole page when the cancel comes
  // (it drops nothing then); what the chain must do is answer the cancel on
  // the control pipe at once, beside the data pipe, and keep the stream
  // whole and in order.
  const sim::Bytes whole = imagePattern(400000, 5);
  device->setBpdJob({{"ADF", whole}}, 1024);
  sim::Fault slow;
  slow.readDelay = 1ms;
  device->setFault(sim::InterfaceKind::Scanner, "", slow);
  openChain();
  startJob("ScanJob1");
  ASSERT_TRUE(scanner.waitFor([](const std::vector<Arrival>& all) { return scanImage(all).size() >= 2048; }));
  ASSERT_EQ(send(callMethod(nextId++, "ScanJob1", "cancel")), 0);
  EXPECT_LT(scanImage(scanner.arrivals()).size(), whole.size());
  ASSERT_TRUE(jobEnded());
  const auto arrivals = scanner.arrivals();
  EXPECT_EQ(scanImage(arrivals), whole);
  EXPECT_EQ(markers(arrivals),
            (std::vector<std::string>{"<Job.Start>", "<Page.Start>", "<Page.End>", "<Job.End>"}));
}

TEST_F(Usb1BpdScanChainTest, ACancelWhileTheScannerWaitsForTheNextOriginalEndsTheJob) {
  device->setBpdJob({{"Flatbed", imagePattern(3000, 6)}, {"ADF", imagePattern(3000, 7)}}, 1024);
  openChain();
  startJob("ScanJob1");
  ASSERT_TRUE(scanner.waitForText("Wait Next Original"));
  // The event may overtake the page on the other pipe; what the device has
  // not sent by the cancel it drops.
  ASSERT_TRUE(scanner.waitFor([](const std::vector<Arrival>& all) { return markers(all).size() == 3; }));
  ASSERT_EQ(send(callMethod(nextId++, "ScanJob1", "cancel")), 0);
  ASSERT_TRUE(jobEnded());
  ASSERT_TRUE(scanner.waitForText("Complete"));
  const auto arrivals = scanner.arrivals();
  EXPECT_EQ(scanImage(arrivals), imagePattern(3000, 6));
  EXPECT_EQ(markers(arrivals), (std::vector<std::string>{"<Job.Start>", "<Page.Start>", "<Page.End>", "<Job.End>"}));
}

TEST_F(Usb1BpdScanChainTest, AnExceptionReplyEndsTheWait) {
  device->failMethod("start");
  openChain();
  ASSERT_EQ(send(callMethod(nextId++, "jobFactory", "create")), 0);
  const int startId = nextId++;
  EXPECT_EQ(send(callMethod(startId, "ScanJob1", "start")), 0);
  EXPECT_TRUE(scanner.waitForText("<exception requestID=\"" + std::to_string(startId) + "\""));
}

TEST_F(Usb1BpdScanChainTest, AScannerLostMidScanIsReportedAndTakenUpAgain) {
  const sim::Bytes page = imagePattern(200000, 9);
  device->setBpdJob({{"ADF", page}}, 8192);
  device->disconnectAfterScanBytes(50000, 300ms, true);
  openChain();
  startJob("ScanJob1");
  // The readers hand the loss up as empty Data with the failure code.
  ASSERT_TRUE(scanner.waitFor([](const std::vector<Arrival>& all) {
    return std::any_of(all.begin(), all.end(), [](const Arrival& a) { return a.errorCode != 0 && a.bytes.empty(); });
  }));
  const sim::Bytes partial = scanImage(scanner.arrivals());
  EXPECT_TRUE(std::equal(partial.begin(), partial.end(), page.begin()));

  // Back under a new path: the chain takes it up by itself and a new job
  // runs through it.
  ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return d.isPlugged(); }, kScanBound));
  const sim::Bytes second = imagePattern(20000, 4);
  device->setBpdJob({{"ADF", second}}, 4096);
  bool created = false;
  for (int attempt = 0; attempt < 100 && !created; ++attempt) {
    const std::size_t seen = scanner.arrivals().size();
    created = send(callMethod(nextId++, "jobFactory", "create")) == 0;
    if (!created) scanner.waitFor([seen](const std::vector<Arrival>& all) { return all.size() > seen; }, 2s);
  }
  ASSERT_TRUE(created);
  EXPECT_EQ(adapter()->getDeviceRecord().getDevicePath(), device->path(sim::InterfaceKind::Scanner));
  scanner.clear();
  ASSERT_EQ(send(addObserver(nextId++, kObserver, "ScanJob2", "stateChanged")), 0);
  ASSERT_EQ(send(callMethod(nextId++, "ScanJob2", "start")), 0);
  ASSERT_TRUE(jobEnded());
  EXPECT_EQ(scanImage(scanner.arrivals()), second);
}

}  // namespace
