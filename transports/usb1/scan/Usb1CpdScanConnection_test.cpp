// The Cpd scanner connection as Usb1CpdScanConnectionFactory builds it
// (session, ESC protocol, trace, ESC data protocol, adapter) against the
// simulated scanner: ESC exchanges through "escCommandVisitor", a scan whose
// image reaches the device object in large blocks, a scan aborted mid-page,
// and a scanner lost mid-scan that the session finds again. The scanner's
// record comes from a discovery cycle over a scripted interface discoverer
// (the printer record and the raw still-image interface), whose correlation
// probes the simulator; the session's rediscovery runs the same cycle.
#include "transports/usb1/scan/Usb1CpdScanConnectionFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "export/Common/QmxSettings.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/SimDevice.h"
#include "transports/usb1/authorization/Usb1CpdEndpointAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdPrinterAuthorization.h"
#include "transports/usb1/authorization/Usb1ScanAuthorization.h"
#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1VisitorManager.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"
#include "transports/usb1/scan/Usb1ConnectionLostVisitor.h"
#include "transports/usb1/scan/Usb1CpdScanAdapter.h"
#include "transports/usb1/scan/Usb1EscProtocol.h"
#include "transports/usb1/scan/Usb1EscVisitor.h"
#include "transports/usb1/scan/Usb1Session.h"
#include "transports/usb1/testing/DiscoveryTesting.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;
using std::chrono::milliseconds;

constexpr int kPort = 3;
const sim::Bytes kVersionRequest = {0x1B, 0x53, 0x56, 0, 0, 0, 0, 0};
const sim::Bytes kScanGo = {0x1B, 0x53, 0x47, 0, 0, 0, 0, 0};
const sim::Bytes kScanAbort = {0x1B, 0x53, 0x41, 0, 0, 0, 0, 0};
const sim::Bytes kStatusPrefix = {0x1B, 0x53, 0x53};
// Only three bytes can be compared, since the length of the payload follows in the next two.
const sim::Bytes kScanDataPrefix = {0x1B, 0x73, 0x64};

// The size is checked first, so an empty or short block gives false and is never read past its
// end.
bool startsWith(const sim::Bytes& bytes, const sim::Bytes& prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// The device object's place above the chain: records the packets and the
// visitors that come up.
class ScannerPeer : public RecordingPeer {
 public:
  using RecordingPeer::doAccept;
  void doAccept(Visitor& visitor) override {
    std::lock_guard guard(mutex);
    if (dynamic_cast<Usb1ConnectionLostVisitor*>(&visitor)) ++lost;
    changed.notify_all();
  }
  bool waitForLost(int count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kBound, [&] { return lost >= count; });
  }
  int lostCount() {
    std::lock_guard guard(mutex);
    return lost;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  int lost = 0;
};

// The image bytes of the scan-data packets in the blocks that came up, and
// whether every block before `end` held only whole scan-data packets.
sim::Bytes imageOf(const std::vector<sim::Bytes>& blocks, std::size_t end, bool& wellFormed) {
  sim::Bytes image;
  wellFormed = true;
  for (std::size_t i = 0; i < end; ++i) {
    const sim::Bytes& block = blocks[i];
    std::size_t at = 0;
    // A packet is an eight-byte header and its payload. The loop ends at the first bytes that are
    // not a complete scan-data header, whatever follows them.
    while (at + 8 <= block.size() && startsWith(sim::Bytes(block.begin() + static_cast<std::ptrdiff_t>(at),
                                                           block.begin() + static_cast<std::ptrdiff_t>(at + 3)),
                                                kScanDataPrefix)) {
      // Little-endian: the bytes 0x00 0x40 give 0x40 << 8, or 16384.
      const std::size_t length = block[at + 3] | (block[at + 4] << 8);
      // A payload running past the block's end adds nothing to the image. It leaves the position
      // short of the end, which the check after the loop turns into wellFormed = false.
      if (at + 8 + length > block.size()) break;
      image.insert(image.end(), block.begin() + static_cast<std::ptrdiff_t>(at + 8),
                   block.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
      at += 8 + length;
    }
    if (at != block.size()) wellFormed = false;
  }
  return image;
}

// The i / 251 term keeps the pattern from repeating every 256 bytes: position 0 holds 0, but
// position 256 holds (1792 + 1) & 0xFF = 1. A block lost, doubled or swapped therefore shows up in
// a comparison.
sim::Bytes pattern(std::size_t size) {
  sim::Bytes image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
  return image;
}

class Usb1CpdScanConnectionTest : public DiscoveryFixture {
 protected:
  void SetUp() override {
    DiscoveryFixture::SetUp();
    enableKinds({"CpdPrinter", "CpdScanner"});
    filters = std::make_unique<Filters>();
    factory = std::make_unique<Usb1CpdScanConnectionFactory>();
    escVisitor = std::make_unique<Usb1EscVisitor>();
    UsbDevices::getInstance();
    Usb1DiscovererManager::getInstance();
    interfaces.registerWithManager();

    sim::Config config;
    config.identity.serialNumber = "SN1";
    config.identity.portNumber = kPort;
    // The simulator offers only the scanner interface. The printer exists merely as the record
    // made by hand below, from which discovery can learn the port.
    config.printer = sim::Generation::None;
    config.hid = false;
    config.scanner = sim::Generation::Cpd;
    device = std::make_unique<sim::SimDevice>(config);
    ASSERT_EQ(device->plugIn(), 0u);
    const std::string printer =
        makeRecord("CpdPrinter", 0x0C5D, 0x2F71, "SN1", printerHandle(kPort), kPort, "printer-path").getAttributes();
    // Reported as the raw interface would be: another kind, and neither handle nor port. The
    // checks after the discovery cycle show that it was turned into a CpdScanner record under the
    // handle for kPort.
    const std::string scanner =
        makeRecord("BpdScanner", 0x0C5D, 0x2F71, "SN1", 0, 0, device->path(sim::InterfaceKind::Scanner))
            .getAttributes();
    interfaces.setReports({printer, scanner});
    ASSERT_EQ(Usb1DiscovererManager::getInstance()->doDiscover(""), 0);
    record = UsbDevices::getInstance()->get(scannerHandle(kPort));
    ASSERT_EQ(record.getHandle(), scannerHandle(kPort));
    ASSERT_EQ(record.getDevice(), "CpdScanner");
  }

  void TearDown() override {
    // The chain goes first, while the device and the factory that keeps it still exist. A test
    // that made no connection leaves the pointer null.
    if (connection) factory->doUnMake(connection);
    device.reset();
    interfaces.unregisterFromManager();
    factory.reset();
    escVisitor.reset();
    filters.reset();
    // The managers go last, because the factory's destructor unregisters it and needs to run
    // before them.
    Usb1ConnectionFactoryManager::destroyInstance();
    Usb1VisitorManager::destroyInstance();
    DiscoveryFixture::TearDown();
  }

  // A failed make gives the NullConnectable and not a null pointer, hence the first check. The
  // open goes to the session, which opens the components beneath it.
  void connect() {
    connection = factory->doMake(&peer, "scannerbidi", record.getAttributes());
    ASSERT_FALSE(NullConnectable::isNull(connection));
    session = dynamic_cast<Usb1Session*>(connection);
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(connection->open(), 0);
  }

  // One ESC request through the visitor, as the core's scanner sends it.
  int esc(const sim::Bytes& request, int* transferred = nullptr) {
    // The visitor is borrowed from the manager by name and has to be given back. It only points at
    // the local data, so the result can still be read after the release.
    Visitor* visitor = Usb1VisitorManager::getInstance()->doGet("escCommandVisitor");
    Data data = dataOf(request);
    visitor->setData(&data);
    visitor->setTarget(&peer);
    connection->doAccept(*visitor);
    Usb1VisitorManager::getInstance()->release(visitor);
    if (transferred) *transferred = data.getTransferred();
    return data.getErrorCode();
  }

  // Packets before the given index are ignored, so an older status cannot satisfy the wait.
  bool waitForStatusAfter(std::size_t from) {
    return peer.waitFor([&](const std::vector<sim::Bytes>& packets) {
      for (std::size_t i = from; i < packets.size(); ++i)
        if (startsWith(packets[i], kStatusPrefix)) return true;
      return false;
    });
  }
  // Gives the number of packets when there is no status, so the result can serve directly as the
  // end of the image blocks.
  std::size_t indexOfStatus(const std::vector<sim::Bytes>& packets, std::size_t from) {
    for (std::size_t i = from; i < packets.size(); ++i)
      if (startsWith(packets[i], kStatusPrefix)) return i;
    return packets.size();
  }

  // Grouped so that all three exist before the discovery cycle in SetUp and are dropped together
  // after it is no longer needed.
  struct Filters {
    Usb1CpdPrinterAuthorization cpdPrinters;
    Usb1ScanAuthorization scanners;
    Usb1CpdEndpointAuthorization endpoints;
  };
  std::unique_ptr<Filters> filters;
  std::unique_ptr<Usb1CpdScanConnectionFactory> factory;
  std::unique_ptr<Usb1EscVisitor> escVisitor;
  ScriptedDiscoverer interfaces{"interfaces", {"CpdPrinter", "CpdScanner"}};
  std::unique_ptr<sim::SimDevice> device;
  UsbDevice record;
  ScannerPeer peer;
  // Owned by the factory, which frees it in doUnMake; the session pointer below is the same object
  // under its own type.
  LinkedComponent* connection = nullptr;
  Usb1Session* session = nullptr;
};

TEST_F(Usb1CpdScanConnectionTest, TheFactoryBuildsTheFiveComponentChain) {
  connect();
  EXPECT_EQ(connection->getName(), "scannerbidi");
  EXPECT_EQ(peer.getPeer(0), connection);
  EXPECT_EQ(connection->getPeer(0), &peer);
  LinkedComponent* component = connection;
  int depth = 1;
  // Peer 1 leads down and peer 0 up. Each step also checks the link back, since data from the
  // scanner travels by the upward links.
  while (component->getPeer(1)) {
    EXPECT_EQ(component->getPeer(1)->getPeer(0), component);
    component = component->getPeer(1);
    ++depth;
  }
  EXPECT_EQ(depth, 5);
  auto* adapter = dynamic_cast<Usb1CpdScanAdapter*>(component);
  ASSERT_NE(adapter, nullptr);
  // Opening the topmost component alone must have reached the adapter and started its reader.
  EXPECT_TRUE(adapter->isReading());
  EXPECT_EQ(adapter->getReadSize(), record.getEndpoints()[0].getMaxPacketSize());
}

TEST_F(Usb1CpdScanConnectionTest, AWrongConnectionNameOrAForcedMakeGivesTheNullConnection) {
  EXPECT_TRUE(NullConnectable::isNull(factory->doMake(&peer, "scannerprint", record.getAttributes())));
  EXPECT_TRUE(NullConnectable::isNull(factory->doForceMake(&peer, "scannerbidi", record.getAttributes())));
  // A connection that is not the factory's is left alone.
  factory->doUnMake(&NullConnectable::getInstance());
  // It has the right name but was not made by the factory. It lives on the stack, so the factory
  // must refuse it by looking for its chain, not by its name.
  RecordingPeer stranger;
  stranger.setName("scannerbidi");
  factory->doUnMake(&stranger);
}

TEST_F(Usb1CpdScanConnectionTest, AnEscRequestThroughTheVisitorGetsItsReply) {
  connect();
  int transferred = 0;
  EXPECT_EQ(esc(kVersionRequest, &transferred), 0);
  EXPECT_EQ(transferred, 8);
  // Taken without a wait: the reply has to have come up by the time the request returns.
  const auto packets = peer.packets();
  ASSERT_FALSE(packets.empty());
  EXPECT_TRUE(startsWith(packets.back(), {0x1B, 0x73, 0x76}));
  ASSERT_EQ(device->escRequests().size(), 1u);
  EXPECT_EQ(device->escRequests()[0], kVersionRequest);
}

TEST_F(Usb1CpdScanConnectionTest, AScanReachesTheDeviceObjectInLargeBlocks) {
  const sim::Bytes image = pattern(600000);
  // At 16384 bytes a packet, 36 full packets carry 589824 bytes and the 37th the remaining 10176.
  device->setCpdScan(image, 16384);
  connect();
  EXPECT_EQ(esc(kScanGo), 0);
  ASSERT_TRUE(waitForStatusAfter(0));
  const auto packets = peer.packets();
  const std::size_t status = indexOfStatus(packets, 0);
  bool wellFormed = false;
  EXPECT_EQ(imageOf(packets, status, wellFormed), image);
  EXPECT_TRUE(wellFormed);
  // 37 scan-data packets from the device, read 4096 bytes at a time, go up
  // as a handful of blocks of up to 128 KiB.
  EXPECT_LE(status, 12u);
  // A full packet takes 16392 bytes with its header, so seven make 114744 and an eighth would pass
  // 131072. At least one block must come that close to the limit, which shows that packets are
  // really gathered. The bound of 12 blocks leaves room for some that go up partly filled.
  std::size_t largest = 0;
  for (std::size_t i = 0; i < status; ++i) largest = std::max(largest, packets[i].size());
  EXPECT_GT(largest, 100000u);
  EXPECT_LE(largest, 0x20000u);
  // The status comes last, so no image data was overtaken by it.
  EXPECT_EQ(status + 1, packets.size());
}

TEST_F(Usb1CpdScanConnectionTest, AnAbortMidPageEndsTheScanAndTheConnectionGoesOn) {
  // A large image and a delay on each read keep the scan running long enough for the abort to
  // arrive in the middle of it.
  const sim::Bytes image = pattern(3000000);
  device->setCpdScan(image, 16384);
  sim::Fault slowReads;
  slowReads.readDelay = milliseconds(1);
  device->setFault(sim::InterfaceKind::Scanner, "\\0", slowReads);
  connect();
  EXPECT_EQ(esc(kScanGo), 0);
  // The first block of image data has come up: the page is being read.
  ASSERT_TRUE(peer.waitFor([](const std::vector<sim::Bytes>& p) { return !p.empty(); }));
  EXPECT_EQ(esc(kScanAbort), 0);
  ASSERT_TRUE(waitForStatusAfter(0));
  const auto packets = peer.packets();
  const std::size_t status = indexOfStatus(packets, 0);
  bool wellFormed = false;
  const sim::Bytes received = imageOf(packets, status, wellFormed);
  EXPECT_TRUE(wellFormed);
  // Fewer bytes than the whole image show that the abort took effect. The next check shows that
  // those received are an unbroken beginning of it, with nothing missing or out of order.
  EXPECT_LT(received.size(), image.size());
  EXPECT_EQ(sim::Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(received.size())), received);
  // The delay is lifted before the last request, which shows that the same open connection still
  // answers after an abort.
  device->clearFaults();
  EXPECT_EQ(esc(kVersionRequest), 0);
}

TEST_F(Usb1CpdScanConnectionTest, ALostScannerIsFoundAgainAndWorks) {
  device->setCpdScan(pattern(400000), 16384);
  // The scanner vanishes after 100000 of the 400000 bytes and returns 200 ms later, so the
  // recovery has something to find.
  device->disconnectAfterScanBytes(100000, milliseconds(200));
  connect();
  // Set before the scan starts, so that the coming recovery already uses the short pause.
  session->setRecoveryPause(50);
  EXPECT_EQ(esc(kScanGo), 0);
  ASSERT_TRUE(peer.waitForLost(1));
  // Scan data received before the loss still came up.
  EXPECT_FALSE(peer.packets().empty());
  ASSERT_TRUE(session->waitForRecovery(20000));
  EXPECT_TRUE(session->holdsChain());
  // SetUp made the first plug-in; the second is the scanner's return.
  EXPECT_GE(device->count("plugIns"), 2u);
  // The rediscovery asked for this one scanner.
  const std::string parameters = interfaces.lastParameters();
  std::string kind, serial;
  LONG vid = 0;
  EXPECT_EQ(getStringProperty(parameters, PropertyKey::Device, kind), 0);
  EXPECT_EQ(kind, "CpdScanner");
  EXPECT_EQ(getStringProperty(parameters, PropertyKey::SerialNumber, serial), 0);
  EXPECT_EQ(serial, "SN1");
  EXPECT_EQ(getLongProperty(parameters, PropertyKey::Vid, vid), 0);
  EXPECT_EQ(vid, 0x0C5D);
  // The chain works again, and one close closes it.
  const std::size_t before = peer.packets().size();
  EXPECT_EQ(esc(kVersionRequest), 0);
  EXPECT_GT(peer.packets().size(), before);
  // The recovery and the renewed exchange must not report the same loss a second time.
  EXPECT_EQ(peer.lostCount(), 1);
  EXPECT_EQ(connection->close(), 0);
  EXPECT_FALSE(session->holdsChain());
  // The count of the component below the session. Zero after a single close means that the
  // recovery's reopening did not leave an extra open behind.
  EXPECT_EQ(connection->getPeer(1)->getOpenCount(), 0);
}

TEST_F(Usb1CpdScanConnectionTest, CloseDuringARecoveryEndsItAndALaterOpenOpensTheChain) {
  device->setCpdScan(pattern(400000), 16384);
  // Gone for good (until the test plugs it in again).
  device->disconnectAfterScanBytes(50000);
  connect();
  session->setRecoveryPause(50);
  EXPECT_EQ(esc(kScanGo), 0);
  ASSERT_TRUE(peer.waitForLost(1));
  // With the device gone for good the recovery cannot succeed, so it is certain to be running when
  // close is called.
  EXPECT_TRUE(session->isRecovering());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(connection->close(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(5000));
  EXPECT_FALSE(session->isRecovering());
  // A wait of zero only asks for the state: true means that no recovery is left to wait for.
  EXPECT_TRUE(session->waitForRecovery(0));
  // The recovery gave the chain's open back; close made no second close.
  EXPECT_EQ(connection->getPeer(1)->getOpenCount(), 0);

  // The simulated disconnect runs on its own, so the test lets it finish before plugging the
  // device in again; otherwise it could hit the new connection.
  ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return d.count("disconnects") >= 1; }, kBound));
  ASSERT_EQ(device->plugIn(), 0u);
  ASSERT_EQ(connection->open(), 0);
  // Exactly one: the later open counts once, with nothing left over from the recovery that was
  // ended.
  EXPECT_EQ(connection->getPeer(1)->getOpenCount(), 1);
  EXPECT_EQ(esc(kVersionRequest), 0);
}

TEST_F(Usb1CpdScanConnectionTest, AScannerMissingWhenOpenedFailsTheOpen) {
  device->unplug();
  // Making the chain does not need the scanner, since the components only read the transport
  // string; the absence shows at the open.
  connection = factory->doMake(&peer, "scannerbidi", record.getAttributes());
  ASSERT_FALSE(NullConnectable::isNull(connection));
  EXPECT_NE(connection->open(), 0);
  // A failed open must leave no open count beneath the session, or a later close and open would no
  // longer match.
  EXPECT_EQ(connection->getPeer(1)->getOpenCount(), 0);
  EXPECT_NE(esc(kVersionRequest), 0);
}

}  // namespace
