// The print and bidi stack (session, NPA layer, protocol, UDP adapter)
// against the simulated device: recovery after the device went away, a
// print job that survives it, the back-off between failed reopens, and a
// close that wins over a recovery.
#include "transports/daz1/session/Daz1Session.h"

#include "sim/NetDevice.h"
#include "sim/NetPackets.h"
#include "sim/testing/NetPeer.h"
#include "transports/daz1/protocol/Daz1Protocol.h"
#include "transports/daz1/protocol/Daz1UdpAdapter.h"
#include "transports/daz1/session/Daz1NpaProtocol.h"
#include "service/model/testing/ComponentProbe.h"
#include "transports/daz1/testing/SimDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using namespace model_testing;

namespace {

const Bytes kRecovery(std::begin(Daz1Session::kRecoveryPacket), std::end(Daz1Session::kRecoveryPacket));

struct Stack {
  Stack(ULONG address, USHORT port) : adapter(address, port) {
    session.setPeer(0, &upper);
    session.setPeer(1, &npa);
    npa.setPeer(0, &session);
    npa.setPeer(1, &protocol);
    protocol.setPeer(0, &npa);
    protocol.setPeer(1, &adapter);
    adapter.setPeer(0, &protocol);
    session.setProtocol(&protocol);
    session.firstBackOff = 50;
    session.largestBackOff = 400;
    protocol.answerTimeout = 600;
    protocol.keepAliveInterval = 100;
    protocol.unownedPause = 50;
    protocol.holdTimeout = 20000;
  }
  ~Stack() {
    session.close();
    protocol.shutdown();
    adapter.setPeer(0, nullptr);
  }
  std::size_t recoveries() {
    const auto accepted = upper.accepted();
    return static_cast<std::size_t>(std::count(accepted.begin(), accepted.end(), kRecovery));
  }
  ComponentProbe upper;
  Daz1Session session;
  Daz1NpaProtocol npa;
  Daz1Protocol protocol;
  Daz1UdpAdapter adapter;
};

Bytes printBytes(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 13 + seed) % 251 + 1);
  bytes[0] = 0x1B;
  return bytes;
}

sim::NetFault silent() {
  sim::NetFault fault;
  fault.silent = true;
  return fault;
}

// The session opens the device received, answered or not (a silent device
// takes no notice of them).
std::size_t opensReceived(const sim::NetDevice& device) {
  std::size_t opens = 0;
  for (const sim::NetReceived& each : device.received()) {
    sim::daz1::Frame frame;
    if (sim::daz1::parseFrame(each.bytes, frame) && frame.command == sim::daz1::kOpen) ++opens;
  }
  return opens;
}

// A simulated device on the stage, and the stack made for it (not opened).
class Daz1SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PNQT_REQUIRE_STAGE(stage);
    device = std::make_unique<sim::NetDevice>(daz1::testing::simConfig(stage.device, stage.daz1Port));
    ASSERT_EQ(device->start(), "");
    stack = std::make_unique<Stack>(stage.device, stage.daz1Port);
  }

  // The device falls silent; the session notices and starts its recovery.
  void silenceDevice() {
    device->setFault(silent());
    ASSERT_TRUE(device->waitFor([&] { return stack->session.isRecovering(); }, 10s));
  }

  sim::testing::Stage stage{false};
  std::unique_ptr<sim::NetDevice> device;
  std::unique_ptr<Stack> stack;
};

}  // namespace

TEST_F(Daz1SessionTest, APrintJobSurvivesADeviceThatGoesAwayAndComesBack) {
  ASSERT_EQ(stack->session.open(), 0);
  const Bytes first = printBytes(5000, 1);
  Data firstData(first.data(), static_cast<int>(first.size()));
  stack->session.doWrite(firstData);
  ASSERT_EQ(firstData.getErrorCode(), 0);
  device->setFault(silent());
  const Bytes second = printBytes(8000, 2);
  Data secondData(second.data(), static_cast<int>(second.size()));
  std::thread writer([&] { stack->session.doWrite(secondData); });
  ASSERT_TRUE(device->waitFor([&] { return stack->session.isRecovering(); }, 10s));
  device->setFault({});
  writer.join();
  EXPECT_EQ(secondData.getErrorCode(), 0);
  EXPECT_EQ(secondData.getTransferred(), 8000);
  Bytes expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(device->printData(), expected);
  ASSERT_TRUE(stack->upper.waitFor([&] { return stack->recoveries() == 1; }));
  EXPECT_EQ(stack->recoveries(), 1u);
}

TEST_F(Daz1SessionTest, AfterARecoveryTheDeviceObjectGetsTheRecoveryPacketOnce) {
  ASSERT_EQ(stack->session.open(), 0);
  const std::size_t opens = device->count("daz1Opens");
  ASSERT_NO_FATAL_FAILURE(silenceDevice());
  device->setFault({});
  ASSERT_TRUE(device->waitFor([&] { return stack->recoveries() == 1 && !stack->session.isRecovering(); }, 10s));
  EXPECT_GT(device->count("daz1Opens"), opens);
  // The link is up again: writes go through, keep-alives are answered.
  const Bytes more = printBytes(300, 3);
  Data data(more.data(), static_cast<int>(more.size()));
  stack->session.doWrite(data);
  EXPECT_EQ(data.getErrorCode(), 0);
  const std::size_t keepAlives = device->count("keepAlives");
  ASSERT_TRUE(device->waitFor([&] { return device->count("keepAlives") >= keepAlives + 3; }, 10s));
  EXPECT_EQ(stack->recoveries(), 1u);
}

TEST_F(Daz1SessionTest, ReopensRefusedAtOnceAreSpacedByAPause) {
  ASSERT_EQ(stack->session.open(), 0);
  // Another host takes the device while it is away from us: every reopen
  // is refused at once (170).
  stack->session.firstBackOff = 150;
  stack->session.largestBackOff = 300;
  ASSERT_NO_FATAL_FAILURE(silenceDevice());
  device->release();
  sim::testing::Udp other(stage.host, 0);
  device->setFault({});
  ASSERT_TRUE(other.send(stage.device, stage.daz1Port, sim::testing::daz1(0x03, 0)));
  // The other host's open may be counted after this: the opens measured
  // are ours alone from the second on. Each pause is at least 150 ms.
  const std::size_t before = device->count("daz1Opens");
  ASSERT_TRUE(device->waitFor([&] { return device->count("daz1Opens") >= before + 2; }, 10s));
  const auto first = std::chrono::steady_clock::now();
  ASSERT_TRUE(device->waitFor([&] { return device->count("daz1Opens") >= before + 5; }, 10s));
  EXPECT_GE(std::chrono::steady_clock::now() - first, 400ms);
  EXPECT_TRUE(stack->session.isRecovering());
}

// A reopen that waited out its answer time (600 ms, longer than the
// back-off) for a silent device has paused already: the next goes at once,
// and the back-off does not grow, so that a device that comes back is found
// within one open's wait.
TEST_F(Daz1SessionTest, ReopensOfASilentDeviceFollowEachOtherWithoutAPause) {
  ASSERT_EQ(stack->session.open(), 0);
  stack->session.firstBackOff = 300;
  stack->session.largestBackOff = 16000;
  ASSERT_NO_FATAL_FAILURE(silenceDevice());
  const std::size_t before = opensReceived(*device);
  // Five opens take about 3 s; with a growing pause after each, the fifth
  // would come 4.5 s later still.
  EXPECT_TRUE(device->waitFor([&] { return opensReceived(*device) >= before + 5; }, 5s));
  // The device is back: the next open finds it.
  device->setFault({});
  ASSERT_TRUE(device->waitFor([&] { return stack->recoveries() == 1 && !stack->session.isRecovering(); }, 10s));
}

TEST_F(Daz1SessionTest, ACloseWinsOverARecoveryAndLeavesNoThread) {
  // Every open waits long for an answer that does not come.
  stack->protocol.answerTimeout = 3000;
  ASSERT_EQ(stack->session.open(), 0);
  stack->protocol.answerTimeout = 600;
  ASSERT_NO_FATAL_FAILURE(silenceDevice());
  stack->protocol.answerTimeout = 3000;
  const auto start = std::chrono::steady_clock::now();
  stack->session.close();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
  EXPECT_FALSE(stack->session.isRecovering());
  EXPECT_EQ(stack->protocol.getLink(), Daz1Protocol::Link::Closed);
  // No recovery thread is left to reopen the closed session.
  device->setFault({});
  EXPECT_EQ(stack->recoveries(), 0u);
  // A write on the closed session fails with its bytes left.
  const Bytes more = printBytes(50, 4);
  Data data(more.data(), static_cast<int>(more.size()));
  stack->session.doWrite(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(data.size(), 50);
  // And it opens again on request.
  stack->protocol.answerTimeout = 1000;
  EXPECT_EQ(stack->session.open(), 0);
}

TEST(Daz1ConfigurationSessionTest, CannotBeOpenedAndSendsNothing) {
  Daz1ConfigurationSession session;
  ComponentProbe lower;
  session.setPeer(1, &lower);
  EXPECT_EQ(session.doOpen(), ERROR_BUSY);
  EXPECT_EQ(session.doClose(), ERROR_BUSY);
  Data data(std::string("x"));
  session.doWrite(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_INVALID_FUNCTION);
  EXPECT_TRUE(lower.written().empty());
  EXPECT_EQ(lower.opens(), 0);
}

TEST_F(Daz1SessionTest, TheNpaExchangeWaitsForTheReplyOnlyWhenOneIsAsked) {
  ASSERT_EQ(stack->session.open(), 0);
  const unsigned char jobStart[] = {0xA5, 0x00, 0x03, 0x10, 0x05, 0x00};
  Data request(jobStart, 6);
  EXPECT_EQ(stack->npa.exchange(request), 0);
  const Data reply = stack->npa.getLastReply();
  ASSERT_EQ(reply.size(), 9);
  EXPECT_EQ(reply.getBuffer()[4], 0x05);
  // Without the reply flag nothing is awaited, and a dropped reply times out.
  sim::NpaRule rule;
  rule.prefix = {0xA5, 0x00, 0x03, 0x10, 0x05};
  rule.action = sim::NpaRule::Action::Drop;
  device->addNpaRule(rule);
  stack->npa.npaTimeout = 300;
  Data again(jobStart, 6);
  EXPECT_EQ(stack->npa.exchange(again), 1460);
  const unsigned char noReply[] = {0xA5, 0x00, 0x03, 0x00, 0x05, 0x00};
  Data quiet(noReply, 6);
  EXPECT_EQ(stack->npa.exchange(quiet), 0);
}
