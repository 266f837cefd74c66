// The ESC request layer and the ESC reply filter of a DOV3 scanner
// connection, stacked as the factory stacks them, between the recording
// component (the core above) and a device side below that takes writes in
// pieces or fails part-way and answers through the filter, cut anywhere. And
// the NPA exchange of the NPA layer on the same device side.
#include "transports/dov3/session/Dov3EscCommandLayer.h"
#include "transports/dov3/session/Dov3EscFilterLayer.h"
#include "transports/dov3/session/Dov3NpaProtocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/net/net.h"
#include "transports/dov3/channel/Dov3ConnectionLostVisitor.h"
#include "transports/dov3/testing/ComponentProbe.h"

using namespace dov3::testing;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const Bytes kVersionRequest = {0x1B, 0x53, 0x56, 0, 0, 0, 0, 0};
const Bytes kVersionReply = {0x1B, 0x73, 0x76, 0x03, 0x00, 0, 0, 0, 'A', 'B', 'C'};
const Bytes kStatus = {0x1B, 0x53, 0x53, 0x00, 0, 0, 0, 0};
const Bytes kNpaRequest = {0xA5, 0x00, 0x03, 0x50, 0x10, 0x7F};
const Bytes kNpaReply = {0xA5, 0x00, 0x03, 0x00, 0x10, 0x7F};
const Bytes kAlert = {0xA5, 0x00, 0x05, 0x40, 0xFF, 0x01, 0x00, 0x00};

// The device side of the connection: takes at most `piece` bytes a write
// (as a TCP send may), fails once `failAfter` bytes went, and answers each
// whole request it recognises with its scripted bytes, handed up in pieces
// of `answerPiece`, or instead reports the connection lost up the chain, as
// the TCP adapter does.
class DeviceSide : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  DWORD doOpen() override { return 0; }
  DWORD doClose() override { return 0; }
  void doWrite(Data& data) override {
    std::lock_guard<std::mutex> hold(lock);
    int take = std::min(data.size(), piece);
    if (failAfter >= 0 && static_cast<int>(received.size()) + take > failAfter) {
      take = failAfter - static_cast<int>(received.size());
      received.insert(received.end(), data.getBuffer(), data.getBuffer() + take);
      ++writes;
      data.setTransferred(take);
      data.setErrorCode(failure);
      return;
    }
    received.insert(received.end(), data.getBuffer(), data.getBuffer() + take);
    ++writes;
    data.setTransferred(take);
    data.setErrorCode(0);
    if (received == answerAfter && loseAfterRequest) {
      Dov3ConnectionLostVisitor lost;
      lost.setTarget(this);
      getPeer(0)->doAccept(lost);
    } else if (received == answerAfter && !answer.empty()) {
      for (size_t at = 0; at < answer.size(); at += static_cast<size_t>(answerPiece)) {
        Data bytes(answer.data() + at, static_cast<int>(std::min(answer.size() - at, static_cast<size_t>(answerPiece))));
        getPeer(0)->doAccept(bytes);
      }
    }
  }

  std::mutex lock;
  int piece = 1 << 20;
  int failAfter = -1;
  int failure = 0;
  Bytes answerAfter;
  Bytes answer;
  int answerPiece = 1 << 20;
  bool loseAfterRequest = false;
  Bytes received;
  int writes = 0;
};

// The layers as the scanner connection's factory stacks them.
struct Stack {
  Stack() {
    command.setPeer(0, &core);
    command.setPeer(1, &filter);
    filter.setPeer(0, &command);
    filter.setPeer(1, &device);
    device.setPeer(0, &filter);
  }

  // One request through the layer's exchange: its error code, the count
  // that went, and how long it took.
  struct Outcome {
    DWORD error;
    int transferred;
    milliseconds took;
  };
  Outcome exchange(const Bytes& request) {
    Data data(request.data(), static_cast<int>(request.size()));
    const auto start = Clock::now();
    command.doWriteEsc(data);
    return {data.getErrorCode(), data.getTransferred(),
            std::chrono::duration_cast<milliseconds>(Clock::now() - start)};
  }

  ComponentProbe core;
  Dov3EscCommandLayer command;
  Dov3EscFilterLayer filter;
  DeviceSide device;
};

// The NPA layer of a printer or HID connection over the same device side.
struct NpaStack {
  NpaStack() {
    npa.setPeer(0, &core);
    npa.setPeer(1, &device);
    device.setPeer(0, &npa);
  }

  ComponentProbe core;
  Dov3NpaProtocol npa;
  DeviceSide device;
};

class Dov3EscLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::createInstance(nullptr);
    QmxSettings settings;
    ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "NpaTimeout", 300, 1));
    stack = std::make_unique<Stack>();
  }
  void TearDown() override {
    stack.reset();
    Localize::destroyInstance();
  }

  std::unique_ptr<Stack> stack;
};

TEST_F(Dov3EscLayersTest, TheReplyTimeOutIsTheTransportsSharedNpaSetting) {
  EXPECT_EQ(EscProtocol::getEscTimeout(), 300u);
}

// However the send cuts the request and the device's bytes are cut, the
// device gets the request once and whole, the exchange ends with the
// reply, and every packet (the status before the reply too) reaches the
// core once, on its own.
TEST_F(Dov3EscLayersTest, ARequestSentInPiecesGetsItsReplyWhereverTheAnswerIsCut) {
  for (int piece : {1, 3, 8}) {
    for (int answerPiece : {1, 5, 64}) {
      SCOPED_TRACE("piece " + std::to_string(piece) + " answer piece " + std::to_string(answerPiece));
      Stack at;
      at.device.piece = piece;
      at.device.answerAfter = kVersionRequest;
      at.device.answer = concat({kStatus, kVersionReply});
      at.device.answerPiece = answerPiece;
      const Stack::Outcome outcome = at.exchange(kVersionRequest);
      EXPECT_EQ(outcome.error, 0);
      EXPECT_EQ(outcome.transferred, static_cast<int>(kVersionRequest.size()));
      EXPECT_EQ(at.device.received, kVersionRequest);
      EXPECT_EQ(at.core.accepted(), (std::vector<Bytes>{kStatus, kVersionReply}));
      EXPECT_FALSE(at.command.isWaiting());
    }
  }
}

// The connection fails part-way through a request: the exchange fails at
// once with the connection's code, counts only what went, and waits for no
// reply.
TEST_F(Dov3EscLayersTest, ALossMidRequestCountsOnlyWhatWentAndWaitsForNothing) {
  stack->device.piece = 3;
  stack->device.failAfter = 5;
  stack->device.failure = WSAECONNRESET;
  const Stack::Outcome outcome = stack->exchange(kVersionRequest);
  EXPECT_EQ(outcome.error, WSAECONNRESET);
  EXPECT_EQ(outcome.transferred, 5);
  EXPECT_EQ(stack->device.received, Bytes(kVersionRequest.begin(), kVersionRequest.begin() + 5));
  EXPECT_LT(outcome.took, milliseconds(300)) << "no wait for a reply to a request that did not go";
  EXPECT_FALSE(stack->command.isWaiting());
}

// A layer below that takes nothing and names no failure ends the write
// instead of spinning.
TEST_F(Dov3EscLayersTest, ALayerBelowThatTakesNothingFailsTheWrite) {
  stack->device.piece = 0;
  const Stack::Outcome outcome = stack->exchange(kVersionRequest);
  EXPECT_EQ(outcome.error, ERROR_IO_DEVICE);
  EXPECT_EQ(outcome.transferred, 0);
  EXPECT_EQ(stack->device.writes, 1);
}

TEST_F(Dov3EscLayersTest, AReplyThatDoesNotComeTimesOutAfterTheSetting) {
  const Stack::Outcome outcome = stack->exchange(kVersionRequest);
  EXPECT_EQ(outcome.error, ERROR_TIMEOUT);
  EXPECT_EQ(outcome.transferred, static_cast<int>(kVersionRequest.size()));
  EXPECT_GE(outcome.took, milliseconds(250));
  EXPECT_LT(outcome.took, milliseconds(5000));
}

// The session's own writes go down whole too.
TEST_F(Dov3EscLayersTest, APlainWriteGoesDownWholeInPieces) {
  stack->device.piece = 2;
  Bytes big(1000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i * 7);
  Data data(big.data(), static_cast<int>(big.size()));
  stack->command.doWrite(data);
  EXPECT_EQ(data.getErrorCode(), 0);
  EXPECT_EQ(data.getTransferred(), 1000);
  EXPECT_EQ(data.size(), 0) << "what went leaves the data";
  EXPECT_EQ(stack->device.received, big);
}

// A close drops the beginning of a reply the old connection cut off: the
// first reply of the next connection comes up whole, not glued to it.
TEST_F(Dov3EscLayersTest, AReopenStartsTheReplyStreamAfresh) {
  ASSERT_EQ(stack->command.open(), 0);
  Data half(kVersionReply.data(), 6);
  stack->filter.doAccept(half);
  ASSERT_EQ(stack->command.close(), 0);
  ASSERT_EQ(stack->command.open(), 0);
  Data status(kStatus.data(), static_cast<int>(kStatus.size()));
  stack->filter.doAccept(status);
  EXPECT_EQ(stack->core.accepted(), std::vector<Bytes>{kStatus});
  EXPECT_EQ(stack->command.close(), 0);
}

// The connection is lost while a request waits for its reply: the request
// layers fail it at once (1460) instead of waiting out the time-out, and the
// loss goes on up to the core.
TEST(Dov3RequestLossTest, ALossEndsTheWaitForAReplyAtOnce) {
  Localize::createInstance(nullptr);
  {
    QmxSettings settings;
    ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "NpaTimeout", 20000, 1));
  }
  {
    Stack esc;
    esc.device.answerAfter = kVersionRequest;
    esc.device.loseAfterRequest = true;
    const Stack::Outcome outcome = esc.exchange(kVersionRequest);
    EXPECT_EQ(outcome.error, ERROR_TIMEOUT);
    EXPECT_EQ(outcome.transferred, 8);
    EXPECT_LT(outcome.took, milliseconds(10000));
    EXPECT_EQ(esc.core.visitors(), std::vector<std::string>{"ConnectionLost"});
  }
  {
    NpaStack at;
    at.device.answerAfter = kNpaRequest;
    at.device.loseAfterRequest = true;
    Data request(kNpaRequest.data(), static_cast<int>(kNpaRequest.size()));
    const auto start = Clock::now();
    EXPECT_EQ(at.npa.exchange(request), ERROR_TIMEOUT);
    EXPECT_LT(Clock::now() - start, milliseconds(10000));
    EXPECT_EQ(at.core.visitors(), std::vector<std::string>{"ConnectionLost"});
  }
  Localize::destroyInstance();
}

// The NPA layer's exchange on the same kind of device side: the request
// goes whole in pieces, an alert before the reply goes up without ending
// the wait, and a reply that does not come or a loss fails the request.
TEST(Dov3NpaExchangeTest, RequestsGoWholeAndEndWithTheirReplyATimeOutOrTheLoss) {
  Localize::createInstance(nullptr);
  {
    QmxSettings settings;
    ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "NpaTimeout", 300, 1));
  }
  const struct {
    const char* name;
    int piece;
    int failAfter;
    Bytes answer;
    DWORD error;
    int transferred;
    std::vector<Bytes> up;
    int failure = WSAECONNRESET;
  } cases[] = {
      {"reply after an alert", 2, -1, concat({kAlert, kNpaReply}), 0, 6, {kAlert, kNpaReply}},
      {"no reply", 6, -1, {}, ERROR_TIMEOUT, 6, {}},
      {"only an alert", 6, -1, kAlert, ERROR_TIMEOUT, 6, {kAlert}},
      {"lost after 4 bytes", 3, 4, {}, WSAECONNRESET, 4, {}},
      // Nothing went: the channel is down, the device not connected.
      {"no channel", 6, 0, {}, ERROR_DEVICE_NOT_CONNECTED, 0, {}, WSAENOTCONN},
      {"reset before the first byte", 6, 0, {}, ERROR_DEVICE_NOT_CONNECTED, 0, {}},
  };
  for (const auto& c : cases) {
    NpaStack at;
    at.device.piece = c.piece;
    at.device.failAfter = c.failAfter;
    at.device.failure = c.failure;
    at.device.answerAfter = kNpaRequest;
    at.device.answer = c.answer;
    at.device.answerPiece = 3;
    Data request(kNpaRequest.data(), static_cast<int>(kNpaRequest.size()));
    EXPECT_EQ(at.npa.exchange(request), c.error) << c.name;
    EXPECT_EQ(request.getErrorCode(), c.error) << c.name;
    EXPECT_EQ(request.getTransferred(), c.transferred) << c.name;
    EXPECT_EQ(request.size(), static_cast<int>(kNpaRequest.size())) << c.name << ": the caller's request stays";
    EXPECT_EQ(at.core.accepted(), c.up) << c.name;
  }
  Localize::destroyInstance();
}

}  // namespace
