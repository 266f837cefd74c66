#include "transports/usb1/print/NpaProtocol.h"

#include <gtest/gtest.h>

#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;

class NpaProtocolTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    protocol.setPeer(0, &upper);
  }

  void deliver(const std::string& text) {
    Data data = dataOf(hex(text));
    protocol.doAccept(data);
  }

  RecordingPeer upper;
  NpaProtocol protocol;
};

TEST_F(NpaProtocolTest, ReassemblesAContinuedReplyIntoOnePacket) {
  deliver("A5 00 04 70 E0 81 01");  // continued, 2 payload bytes
  deliver("A5 00 03 70 E0 02");     // continued, 1
  EXPECT_TRUE(upper.packets().empty());
  EXPECT_TRUE(protocol.getLastReply().size() == 0);
  deliver("A5 00 04 50 E0 03 04");  // last, 2
  ASSERT_EQ(upper.packets().size(), 1u);
  EXPECT_EQ(upper.packets()[0], hex("A5 00 07 50 E0 81 01 02 03 04"));
  EXPECT_EQ(bytesOf(protocol.getLastReply()), hex("A5 00 07 50 E0 81 01 02 03 04"));
}

TEST_F(NpaProtocolTest, KeepWaitingMarksBusyAndGoesNoFurther) {
  EXPECT_FALSE(protocol.isBusy());
  deliver("A5 00 05 40 FF 80 00 00");
  EXPECT_TRUE(protocol.isBusy());
  EXPECT_TRUE(upper.packets().empty());
}

TEST_F(NpaProtocolTest, AlertsGoUpWithoutTouchingTheLastReply) {
  deliver("A5 00 09 50 F0 73 01 01 10 01 10 00");
  ASSERT_EQ(upper.packets().size(), 1u);
  EXPECT_EQ(protocol.getLastReply().size(), 0);
  // A continued alert comes up whole, once.
  deliver("A5 00 04 70 F0 73 01");
  deliver("A5 00 03 50 F0 01");
  ASSERT_EQ(upper.packets().size(), 2u);
  EXPECT_EQ(upper.packets()[1], hex("A5 00 05 50 F0 73 01 01"));
}

TEST_F(NpaProtocolTest, WhatIsNoSequenceOfWholePacketsGoesUpUnchanged) {
  const char* cases[] = {"A5 00 02 00 03 A5 00", "01 02 03 04 05", "A5 00 09 50", "A5 00 00"};
  for (const char* text : cases) {
    RecordingPeer peer;
    NpaProtocol fresh;
    fresh.setPeer(0, &peer);
    Data data = dataOf(hex(text));
    fresh.doAccept(data);
    ASSERT_EQ(peer.packets().size(), 1u) << text;
    EXPECT_EQ(peer.packets()[0], hex(text)) << text;
  }
}

TEST_F(NpaProtocolTest, TwoRepliesInOneBufferGoUpInOrder) {
  deliver("A5 00 03 50 05 00 A5 00 03 50 05 01");
  ASSERT_EQ(upper.packets().size(), 2u);
  EXPECT_EQ(upper.packets()[0], hex("A5 00 03 50 05 00"));
  EXPECT_EQ(bytesOf(protocol.getLastReply()), hex("A5 00 03 50 05 01"));
}

TEST_F(NpaProtocolTest, AMessageThatNeverEndsIsDroppedAtItsLimit) {
  sim::Bytes piece = {0xA5, 0x10, 0x02, 0x70, 0xE0};
  piece.resize(0x1002 + 3, 0x55);
  for (int i = 0; i < 20; ++i) {
    Data data = dataOf(piece);
    protocol.doAccept(data);
  }
  deliver("A5 00 03 50 E0 01");
  // The message was given up at its limit and the pieces after that began
  // a new one: what comes up never exceeds the limit.
  ASSERT_EQ(upper.packets().size(), 1u);
  EXPECT_LE(upper.packets()[0].size(), static_cast<std::size_t>(NpaProtocol::kMaxMessageSize));
  EXPECT_EQ(upper.packets()[0].size(), 4101u + 3 * 4096u + 1u);
}

}  // namespace
