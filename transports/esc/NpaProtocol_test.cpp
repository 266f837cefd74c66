#include "transports/esc/NpaProtocol.h"

#include "protocols/NpaCommand.h"
#include "protocols/testing/Hex.h"
#include "service/model/testing/ComponentProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using model_testing::Bytes;
using model_testing::ComponentProbe;
using protocols_testing::bytesOf;
using protocols_testing::hex;

// The base with its request side opened up for the tests.
class TestNpaProtocol : public NpaProtocol {
 public:
  using NpaProtocol::awaitReply;
  using NpaProtocol::beginAwait;
  using NpaProtocol::endAwait;
  using NpaProtocol::getReplyEvent;
};

class NpaProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override { protocol.setPeer(0, &upper); }

  void deliver(const std::string& text) {
    Data data = hex(text);
    protocol.doAccept(data);
  }

  ComponentProbe upper;
  TestNpaProtocol protocol;
};

TEST_F(NpaProtocolTest, ReassemblesAContinuedReplyIntoOnePacket) {
  deliver("A5 00 04 70 E0 81 01");  // continued, 2 payload bytes
  deliver("A5 00 03 70 E0 02");     // continued, 1
  EXPECT_TRUE(upper.accepted().empty());
  EXPECT_TRUE(protocol.getLastReply().size() == 0);
  deliver("A5 00 04 50 E0 03 04");  // last, 2
  ASSERT_EQ(upper.accepted().size(), 1u);
  EXPECT_EQ(upper.accepted()[0], bytesOf("A5 00 07 50 E0 81 01 02 03 04"));
  EXPECT_EQ(model_testing::bytesOf(protocol.getLastReply()), bytesOf("A5 00 07 50 E0 81 01 02 03 04"));
}

TEST_F(NpaProtocolTest, KeepWaitingMarksBusyAndGoesNoFurther) {
  EXPECT_FALSE(protocol.isBusy());
  deliver("A5 00 05 40 FF 80 00 00");
  EXPECT_TRUE(protocol.isBusy());
  EXPECT_TRUE(upper.accepted().empty());
}

TEST_F(NpaProtocolTest, AlertsGoUpWithoutTouchingTheLastReply) {
  deliver("A5 00 09 50 F0 73 01 01 10 01 10 00");
  ASSERT_EQ(upper.accepted().size(), 1u);
  EXPECT_EQ(protocol.getLastReply().size(), 0);
  // A continued alert comes up whole, once.
  deliver("A5 00 04 70 F0 73 01");
  deliver("A5 00 03 50 F0 01");
  ASSERT_EQ(upper.accepted().size(), 2u);
  EXPECT_EQ(upper.accepted()[1], bytesOf("A5 00 05 50 F0 73 01 01"));
}

TEST_F(NpaProtocolTest, WhatIsNoSequenceOfWholePacketsGoesUpUnchanged) {
  const char* cases[] = {"A5 00 02 00 03 A5 00", "01 02 03 04 05", "A5 00 09 50", "A5 00 00",
                         // packets too short for flags and command, followed by a whole one
                         "A5 00 00 A5 00 02 00 03", "A5 00 01 50 A5 00 02 00 03"};
  for (const char* text : cases) {
    ComponentProbe peer;
    NpaProtocol fresh;
    fresh.setPeer(0, &peer);
    Data data = hex(text);
    fresh.doAccept(data);
    ASSERT_EQ(peer.accepted().size(), 1u) << text;
    EXPECT_EQ(peer.accepted()[0], bytesOf(text)) << text;
  }
}

TEST_F(NpaProtocolTest, TwoRepliesInOneBufferGoUpInOrder) {
  deliver("A5 00 03 50 05 00 A5 00 03 50 05 01");
  ASSERT_EQ(upper.accepted().size(), 2u);
  EXPECT_EQ(upper.accepted()[0], bytesOf("A5 00 03 50 05 00"));
  EXPECT_EQ(model_testing::bytesOf(protocol.getLastReply()), bytesOf("A5 00 03 50 05 01"));
}

TEST_F(NpaProtocolTest, AMessageThatNeverEndsIsDroppedAtItsLimit) {
  Bytes piece = {0xA5, 0x10, 0x02, 0x70, 0xE0};
  piece.resize(0x1002 + 3, 0x55);
  for (int i = 0; i < 20; ++i) {
    Data data(piece.data(), static_cast<int>(piece.size()));
    protocol.doAccept(data);
  }
  deliver("A5 00 03 50 E0 01");
  // The message was given up at its limit and the pieces after that began
  // a new one: what comes up never exceeds the limit.
  ASSERT_EQ(upper.accepted().size(), 1u);
  EXPECT_LE(upper.accepted()[0].size(), static_cast<std::size_t>(NpaProtocol::kMaxMessageSize));
  EXPECT_EQ(upper.accepted()[0].size(), 4101u + 3 * 4096u + 1u);
}

// The request side's wait: its own reply ends it, also one that came up
// before the wait began; keep-waiting alerts do not carry it past its
// total; a failure signal (a lost connection) ends it at once.
TEST_F(NpaProtocolTest, TheWaitEndsOnItsReplyItsTotalOrAFailureSignal) {
  const Data request = hex("A5 00 05 50 E0 81 00 FF");
  const NpaCommand command(request);
  const auto elapsed = [](std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
  };

  protocol.beginAwait(&command);
  deliver("A5 00 06 50 E0 81 00 FF 01");
  EXPECT_EQ(protocol.awaitReply(5000, 60000), 0u) << "the reply came before the wait";
  protocol.endAwait();

  protocol.beginAwait(&command);
  std::thread device([&] { deliver("A5 00 06 50 E0 81 00 FF 02"); });
  EXPECT_EQ(protocol.awaitReply(60000, 60000), 0u) << "the reply comes during the wait";
  device.join();
  protocol.endAwait();

  protocol.beginAwait(&command);
  deliver("A5 00 05 40 FF 80 00 00");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(protocol.awaitReply(5000, 200), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_LT(elapsed(start), 5000);
  EXPECT_TRUE(protocol.isBusy()) << "the device asked for more time";
  protocol.endAwait();

  protocol.beginAwait(&command);
  protocol.getReplyEvent().set(ERROR_DEVICE_NOT_CONNECTED);
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(protocol.awaitReply(60000, 60000), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_LT(elapsed(start), 5000);
  protocol.endAwait();
}

}  // namespace
