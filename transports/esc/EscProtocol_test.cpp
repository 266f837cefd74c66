// The ESC request and reply engine between a recording upper peer and a
// scripted lower one: reply matching by the command classes, packets that
// are not the reply (passed up, the wait goes on), time-outs from a short
// "EscTimeout", commands that expect nothing, failed writes, a request
// abandoned when the connection below is lost.
#include "transports/esc/EscProtocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "service/model/testing/ComponentProbe.h"

namespace {

using model_testing::Bytes;
using model_testing::bytesOf;
using model_testing::ComponentProbe;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

Data dataOf(const Bytes& bytes) { return Data(bytes.data(), static_cast<int>(bytes.size())); }

const Bytes kVersionRequest = {0x1B, 0x53, 0x56, 0, 0, 0, 0, 0};
const Bytes kVersionReply = {0x1B, 0x73, 0x76, 0x03, 0x00, 0, 0, 0, 'A', 'B', 'C'};
const Bytes kStatus = {0x1B, 0x53, 0x53, 0x00, 0, 0, 0, 0};
const Bytes kScanGo = {0x1B, 0x53, 0x47, 0, 0, 0, 0, 0};

// Below the engine: takes every write (or fails it) and runs a script that
// stands for the device's answer.
class DeviceSide : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doWrite(Data& data) override {
    writes.push_back(bytesOf(data));
    data.setErrorCode(error);
    data.setTransferred(error == 0 ? data.size() - shortBy : 0);
    if (error == 0) data.consume(data.size(), false);
    if (onWrite) onWrite();
  }
  // Hands a packet up to the engine, as the reader thread does.
  void send(const Bytes& packet) {
    Data data = dataOf(packet);
    getPeer(0)->doAccept(data);
  }

  std::vector<Bytes> writes;
  DWORD error = 0;
  int shortBy = 0;
  std::function<void()> onWrite;
};

class EscProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override { Localize::createInstance(nullptr); }
  void TearDown() override {
    threads.clear();
    protocol.reset();
    Localize::destroyInstance();
  }

  void build(DWORD escTimeout) {
    ASSERT_TRUE(QmxSettings().setLong("Settings\\", "EscTimeout", escTimeout, 0));
    protocol = std::make_unique<EscProtocol>();
    protocol->setPeer(0, &upper);
    protocol->setPeer(1, &device);
    device.setPeer(0, protocol.get());
  }
  // Sends the packets from another thread once the engine waits.
  void answerLater(std::vector<Bytes> packets) {
    device.onWrite = [this, packets] {
      threads.emplace_back([this, packets] {
        for (const auto& packet : packets) device.send(packet);
      });
    };
  }
  DWORD exchange(const Bytes& request, milliseconds* took = nullptr) {
    Data command = dataOf(request);
    const auto start = Clock::now();
    protocol->doWriteEsc(command);
    if (took) *took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    EXPECT_FALSE(protocol->isWaiting());
    return command.getErrorCode();
  }

  ComponentProbe upper;
  DeviceSide device;
  std::unique_ptr<EscProtocol> protocol;
  std::vector<std::jthread> threads;
};

TEST_F(EscProtocolTest, TheMatchingReplyEndsTheWaitAndGoesUp) {
  build(4000);
  answerLater({kVersionReply});
  milliseconds took{};
  EXPECT_EQ(exchange(kVersionRequest, &took), 0);
  EXPECT_LT(took, milliseconds(3000));
  EXPECT_EQ(device.writes, std::vector<Bytes>{kVersionRequest});
  EXPECT_EQ(upper.accepted(), std::vector<Bytes>{kVersionReply});
}

TEST_F(EscProtocolTest, AReplyThatComesBeforeTheWaitBeginsIsNotLost) {
  build(4000);
  // Answered on the writing thread itself, inside the write.
  device.onWrite = [this] { device.send(kVersionReply); };
  EXPECT_EQ(exchange(kVersionRequest), 0);
  EXPECT_EQ(upper.accepted(), std::vector<Bytes>{kVersionReply});
}

TEST_F(EscProtocolTest, PacketsBeforeTheReplyGoUpAndTheWaitGoesOn) {
  build(4000);
  const Bytes lateReply = {0x1B, 0x53, 0x4B, 0x00, 0, 0, 0, 0};
  answerLater({kStatus, lateReply, kVersionReply});
  EXPECT_EQ(exchange(kVersionRequest), 0);
  EXPECT_EQ(upper.accepted(), (std::vector<Bytes>{kStatus, lateReply, kVersionReply}));
}

TEST_F(EscProtocolTest, NoReplyOrOnlyOtherPacketsTimeOutAfterEscTimeout) {
  struct Case {
    const char* name;
    std::vector<Bytes> packets;
  };
  const Case cases[] = {{"silence", {}}, {"status only", {kStatus}}, {"two others", {kStatus, kStatus}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(250);
    EXPECT_EQ(EscProtocol::getEscTimeout(), 250u);
    const std::size_t before = upper.accepted().size();
    answerLater(c.packets);
    milliseconds took{};
    EXPECT_EQ(exchange(kVersionRequest, &took), ERROR_TIMEOUT);
    EXPECT_GE(took, milliseconds(240));
    EXPECT_LT(took, milliseconds(3000));
    EXPECT_EQ(upper.accepted().size() - before, c.packets.size());
    threads.clear();
  }
}

TEST_F(EscProtocolTest, AReplyWithMoreBytesThanThePrefixIsAccepted) {
  build(4000);
  const Bytes statusGet = {0x1B, 0x53, 0x4B, 0x00, 0, 0, 0, 0};
  Bytes longer = statusGet;
  longer.insert(longer.end(), {1, 2, 3, 4});
  answerLater({longer});
  EXPECT_EQ(exchange(statusGet), 0);
}

TEST_F(EscProtocolTest, CommandsThatExpectNoReplyAreWrittenWithoutWaiting) {
  build(4000);
  // Scan go, and a packet of no known kind whose header does not ask for
  // an answer (bit 7 of byte 6 clear).
  const Bytes generic = {0x1B, 0x7A, 0x7A, 0x7A, 0x00, 0x00, 0x00, 0x00};
  for (const Bytes& request : {kScanGo, generic}) {
    Data command = dataOf(request);
    command.setErrorCode(77);
    const auto start = Clock::now();
    protocol->doWriteEsc(command);
    EXPECT_LT(Clock::now() - start, milliseconds(1000));
    // The lower layer's code, untouched by the engine.
    EXPECT_EQ(command.getErrorCode(), 0);
    EXPECT_EQ(command.getTransferred(), 8);
  }
  EXPECT_EQ(device.writes, (std::vector<Bytes>{kScanGo, generic}));
}

TEST_F(EscProtocolTest, AGenericCommandThatAsksForAnAnswerMatchesItsIdentifier) {
  build(4000);
  const Bytes generic = {0x1B, 0x7A, 0x7B, 0x7C, 0x00, 0x00, 0x80, 0x00};
  const Bytes other = {0x1B, 0x7A, 0x7B, 0x7D, 0x00, 0x00, 0x00, 0x00};
  const Bytes answer = {0x1B, 0x7A, 0x7B, 0x7C, 0x00, 0x00, 0x00, 0x00};
  answerLater({other, answer});
  EXPECT_EQ(exchange(generic), 0);
  EXPECT_EQ(upper.accepted(), (std::vector<Bytes>{other, answer}));
}

TEST_F(EscProtocolTest, AFailedOrShortWriteDoesNotWait) {
  struct Case {
    DWORD error;
    int shortBy;
    DWORD expected;
  };
  const Case cases[] = {{31, 0, 31}, {0, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    build(4000);
    device.error = c.error;
    device.shortBy = c.shortBy;
    milliseconds took{};
    EXPECT_EQ(exchange(kVersionRequest, &took), c.expected);
    EXPECT_LT(took, milliseconds(1000));
  }
}

TEST_F(EscProtocolTest, PacketsWithNoRequestPendingOnlyGoUp) {
  build(4000);
  device.send(kStatus);
  device.send(kVersionReply);
  EXPECT_EQ(upper.accepted(), (std::vector<Bytes>{kStatus, kVersionReply}));
  EXPECT_FALSE(protocol->isWaiting());
}

TEST_F(EscProtocolTest, AMissingTimeOutIsCreatedWithTheCurrentValue) {
  build(300);
  protocol.reset();
  QmxSettings().deleteValue("Settings\\", "EscTimeout", 0);
  protocol = std::make_unique<EscProtocol>();
  EXPECT_EQ(EscProtocol::getEscTimeout(), 300u);
  DWORD stored = 0;
  ASSERT_TRUE(QmxSettings().getLong("Settings\\", "EscTimeout", stored, 0));
  EXPECT_EQ(stored, 300u);
}

// The connection below is lost while a request waits: the wait ends at
// once with 1460 and the engine takes the next request afresh; with no
// request waiting, abandoning changes nothing.
TEST_F(EscProtocolTest, AnAbandonedRequestFailsAtOnceAndTheNextOneIsServed) {
  build(20000);
  protocol->abandonRequest();
  // The request waits from before its write on: the loss may come at once.
  device.onWrite = [this] { protocol->abandonRequest(); };
  milliseconds took{};
  EXPECT_EQ(exchange(kVersionRequest, &took), ERROR_TIMEOUT);
  EXPECT_LT(took, milliseconds(10000));
  answerLater({kVersionReply});
  EXPECT_EQ(exchange(kVersionRequest), 0);
  EXPECT_EQ(upper.accepted(), std::vector<Bytes>{kVersionReply});
}

}  // namespace
