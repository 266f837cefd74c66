// Whole print connections, as the factories build them, in conversation
// with the simulated printer: print data, NPA exchanges through the
// visitors, true end of job polling, alerts, the NUL flush of a cancel,
// and a Bpd printer's wrapped data with its accept and refuse answers.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>

#include "protocols/TransportNames.h"
#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/core/Usb1VisitorManager.h"
#include "transports/usb1/print/Usb1ActivateNpaModePrintVisitor.h"
#include "transports/usb1/print/Usb1BidiPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1FlushPrintBufferVisitor.h"
#include "transports/usb1/print/Usb1NonBlockingWriteVisitor.h"
#include "transports/usb1/print/Usb1NpaBidiPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1NpaPrintVisitor.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;
using namespace std::chrono_literals;

class PrintConnectionTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    npaData = std::make_unique<Usb1NpaPrintVisitor>();
    nonBlocking = std::make_unique<Usb1NonBlockingWriteVisitor>();
    startNpaMode = std::make_unique<Usb1ActivateNpaModePrintVisitor>();
    flush = std::make_unique<Usb1FlushPrintBufferVisitor>();
    bidi = std::make_unique<Usb1BidiPrintConnectionFactory>();
    npaBidi = std::make_unique<Usb1NpaBidiPrintConnectionFactory>();
  }

  void TearDown() override {
    if (connection) {
      connection->close();
      (bpd ? static_cast<ConnectionFactory*>(npaBidi.get()) : bidi.get())->doUnMake(connection);
    }
    npaBidi.reset();
    bidi.reset();
    PrintFixture::TearDown();
  }

  // Faults of the write pipe are the device's answer to an open, so they
  // are set before the connection opens.
  void connect(sim::Generation generation, const sim::Fault* writeFault = nullptr) {
    sim::Config config;
    config.printer = generation;
    bpd = generation == sim::Generation::Bpd;
    device = std::make_unique<sim::SimDevice>(config);
    if (writeFault) device->setFault(sim::InterfaceKind::Printer, "\\PIPE00", *writeFault);
    ASSERT_EQ(device->plugIn(), 0u);
    const std::string text = printerRecord(*device, bpd ? "BpdPrinter" : "CpdPrinter").getAttributes();
    connection =
        bpd ? npaBidi->doForceMake(&upper, "printernpaBidi", text) : bidi->doForceMake(&upper, "printerbidi", text);
    ASSERT_FALSE(NullConnectable::isNull(connection));
    ASSERT_EQ(connection->open(), 0);
  }

  // What the core's exchange task does: a visitor by name, loaded with the
  // data, its target the device above the chain.
  DWORD visit(const char* name, Data* data) {
    Usb1VisitorManager* manager = Usb1VisitorManager::getInstance();
    Visitor* visitor = manager->doGet(name);
    visitor->setData(data);
    visitor->setTarget(&upper);
    connection->doAccept(*visitor);
    const DWORD result = visitor->getErrorCode();
    manager->doRelease(visitor);
    return result;
  }

  DWORD exchange(const std::string& request, int* transferred = nullptr) {
    Data data = dataOf(hex(request));
    const DWORD visited = visit(VisitorName::npaData, &data);
    if (transferred) *transferred = data.getTransferred();
    return visited ? visited : data.getErrorCode();
  }

  static sim::Bytes pattern(std::size_t size) {
    sim::Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), 3);
    return bytes;
  }

  RecordingPeer upper;
  std::unique_ptr<sim::SimDevice> device;
  std::unique_ptr<Usb1NpaPrintVisitor> npaData;
  std::unique_ptr<Usb1NonBlockingWriteVisitor> nonBlocking;
  std::unique_ptr<Usb1ActivateNpaModePrintVisitor> startNpaMode;
  std::unique_ptr<Usb1FlushPrintBufferVisitor> flush;
  std::unique_ptr<Usb1BidiPrintConnectionFactory> bidi;
  std::unique_ptr<Usb1NpaBidiPrintConnectionFactory> npaBidi;
  LinkedComponent* connection = nullptr;
  bool bpd = false;
};

TEST_F(PrintConnectionTest, CpdPrintDataGoesOutWhole) {
  connect(sim::Generation::Cpd);
  sim::Bytes all;
  for (std::size_t size : {1u, 4096u, 10000u, 70000u}) {
    const sim::Bytes bytes = pattern(size);
    Data data = dataOf(bytes);
    connection->doWrite(data);
    EXPECT_EQ(data.getErrorCode(), 0);
    EXPECT_EQ(data.getTransferred(), static_cast<int>(size));
    all.insert(all.end(), bytes.begin(), bytes.end());
  }
  ASSERT_TRUE(device->waitUntil([&](const sim::SimDevice& d) { return d.count("printBytes") >= all.size(); }, kBound));
  EXPECT_EQ(device->printData(), all);
}

TEST_F(PrintConnectionTest, NpaRequestsAreAnsweredThroughTheChain) {
  connect(sim::Generation::Cpd);
  int transferred = 0;
  EXPECT_EQ(exchange("A5 00 06 50 05 00 00 00 00", &transferred), 0);
  EXPECT_EQ(transferred, 9);
  // The reply went up to the device before the exchange ended.
  EXPECT_TRUE(upper.waitForPrefix(hex("A5 00 06 50 05 00"), 0ms));
  EXPECT_EQ(device->count("jobs"), 1u);
  // The read-break echo never reaches the device object.
  connection->close();
  ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return d.count("readBreaks") == 1; }, kBound));
  for (const auto& packet : upper.packets()) EXPECT_NE(packet.size(), 15u);
  ASSERT_EQ(connection->open(), 0);
}

TEST_F(PrintConnectionTest, TrueEndOfJobPollingSeesNotYetThenDone) {
  connect(sim::Generation::Cpd);
  device->setJobsPending(2);
  std::vector<std::size_t> sizes;
  for (int i = 0; i < 3; ++i) {
    const std::size_t before = upper.packets().size();
    ASSERT_EQ(exchange("A5 00 08 50 05 02 00 00 00 00 01"), 0);
    const auto packets = upper.packets();
    ASSERT_GT(packets.size(), before);
    sizes.push_back(packets.back().size());
  }
  EXPECT_EQ(sizes[0], 11u);
  EXPECT_EQ(sizes[1], 11u);
  EXPECT_EQ(sizes[2], 26u);
}

TEST_F(PrintConnectionTest, AlertsReachTheDevice) {
  connect(sim::Generation::Cpd);
  device->sendOnPrinterPipe(sim::npa::statusAlert(3, 0x0102));
  EXPECT_TRUE(upper.waitForPrefix(sim::npa::statusAlert(3, 0x0102)));
  device->sendOnPrinterPipe(sim::npa::powerOnResetAlert());
  EXPECT_TRUE(upper.waitForPrefix(sim::npa::powerOnResetAlert()));
}

TEST_F(PrintConnectionTest, ACancelFlushesWithNulBlocksAndTheDeviceAcknowledges) {
  connect(sim::Generation::Cpd);
  device->setCancelAcknowledgeAfter(3);
  // A flush asked for while no write runs stops nothing, the NUL blocks
  // that follow least of all.
  EXPECT_EQ(visit(VisitorName::flushPrintBuffer, nullptr), 0);
  Data nuls = dataOf(sim::Bytes(3 * 4096, 0));
  connection->doWrite(nuls);
  EXPECT_EQ(nuls.getTransferred(), 3 * 4096);
  EXPECT_TRUE(upper.waitForPrefix(sim::npa::cancelAcknowledgedAlert()));
  EXPECT_EQ(device->count("nulBlocks"), 3u);
}

TEST_F(PrintConnectionTest, KeepWaitingAnswersStillSucceed) {
  connect(sim::Generation::Cpd);
  sim::NpaRule rule;
  rule.prefix = hex("A5 00 06 50 05 00");
  rule.keepWaiting = 3;
  device->addNpaRule(rule);
  EXPECT_EQ(exchange("A5 00 06 50 05 00 00 00 00"), 0);
}

TEST_F(PrintConnectionTest, AStalledPrinterFailsTheRequestAtTheWriteTimeOut) {
  setSetting(Usb1Settings::kNpaWriteTimeout, 300);
  sim::Fault stall;
  stall.stallWrites = true;
  connect(sim::Generation::Cpd, &stall);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(exchange("A5 00 06 50 05 00 00 00 00"), ERROR_IO_PENDING);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  device->clearFaults();
  // The failed write closed the pipe: the next request opens it afresh.
  EXPECT_EQ(exchange("A5 00 06 50 05 00 00 00 00"), 0);
}

TEST_F(PrintConnectionTest, BpdPrintDataIsWrappedAndARefusedPacketSentAgain) {
  connect(sim::Generation::Bpd);
  Data mode = dataOf(hex("A5 00 10 80 A4 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
  EXPECT_EQ(visit(VisitorName::startNpaMode, &mode), 0);
  EXPECT_EQ(mode.getErrorCode(), 0);
  ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return d.count("npaMode") == 1; }, kBound));

  device->refuseWrappedPackets(1);
  const sim::Bytes bytes = pattern(10000);
  Data data = dataOf(bytes);
  connection->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), 0);
  EXPECT_EQ(data.getTransferred(), 10000);
  EXPECT_EQ(device->printData(), bytes);
  EXPECT_EQ(device->count("refusedPackets"), 1u);
  EXPECT_EQ(device->count("wrappedPackets"), 4u);
  // The acknowledgements stopped at the wrapping protocol.
  for (const auto& packet : upper.packets()) EXPECT_FALSE(packet.size() == 5 && packet[4] == 0x00);
}

}  // namespace
