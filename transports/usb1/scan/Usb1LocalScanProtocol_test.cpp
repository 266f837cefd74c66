// The framing of the Bpd scanner chain on its own: packets up (markers,
// object-store messages, cut and bad lengths, read failures), blocks down,
// and the object-store visitor through the two protocols.
#include "transports/usb1/scan/Usb1LocalScanProtocol.h"

#include <gtest/gtest.h>

#include "transports/usb1/scan/Usb1BpdScanPacket.h"
#include "transports/usb1/scan/Usb1ObjectStoreDataVisitor.h"
#include "transports/usb1/scan/Usb1ObjectStoreProtocol.h"
#include "transports/usb1/testing/BpdScanTesting.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;

sim::Bytes packet(unsigned char type, const std::string& payload, DWORD declared) {
  sim::Bytes bytes = {type, 0, 0, 0, static_cast<unsigned char>(declared >> 24), static_cast<unsigned char>(declared >> 16),
                      static_cast<unsigned char>(declared >> 8), static_cast<unsigned char>(declared)};
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

sim::Bytes packet(unsigned char type, const std::string& payload) {
  return packet(type, payload, static_cast<DWORD>(payload.size()));
}

class Usb1LocalScanProtocolTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    protocol.setPeer(0, &upper);
    protocol.setPeer(1, &lower);
  }

  void deliver(const sim::Bytes& bytes, int errorCode = 0) {
    Data data = dataOf(bytes);
    data.setErrorCode(errorCode);
    protocol.doAccept(data);
  }

  RecordingScanner upper;
  ScriptedLower lower;
  Usb1LocalScanProtocol protocol;
};

TEST_F(Usb1LocalScanProtocolTest, PacketsComeUpWithoutTheirHeaders) {
  const std::string xml = "<?xml version=\"1.0\"?><response requestID=\"3\"/>";
  const struct {
    sim::Bytes in;
    std::string up;
  } cases[] = {
      {packet(0xCC, "twenty bytes of text"), "twenty bytes of text"},
      {packet(0xCC, xml), xml},
      {packet(0xAA, ""), "<Job.Start>"},
      {packet(0xBB, ""), "<Page.Start>"},
      {packet(0xDD, "image"), "<Scan.Data>image"},
      {packet(0xEE, ""), "<Page.End>"},
      {packet(0xFF, ""), "<Job.End>"},
      // Marker packets keep a payload after their tag.
      {packet(0xEE, "xy"), "<Page.End>xy"},
      // A header that claims more than arrived gives what arrived.
      {packet(0xCC, "short", 100), "short"},
      {packet(0xDD, "cut", 0x17FFF), "<Scan.Data>cut"},
      // A header that claims less gives no more than it claims.
      {packet(0xCC, "abcdef", 3), "abc"},
      // Bytes that are no packet go up as they are.
      {sim::Bytes{'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}, "plain text"},
      // Too short to be a packet: nothing is taken off, nothing breaks.
      {sim::Bytes{0xCC, 0x00, 0x01}, std::string("\xCC\x00\x01", 3)},
      {sim::Bytes{0xEE, 0x00}, std::string("<Page.End>\xEE\x00", 12)},
  };
  for (const auto& c : cases) {
    upper.clear();
    deliver(c.in);
    const auto up = upper.arrivals();
    ASSERT_EQ(up.size(), 1u) << c.up;
    EXPECT_EQ(up[0].text(), c.up);
    EXPECT_EQ(up[0].errorCode, 0);
  }
}

TEST_F(Usb1LocalScanProtocolTest, AnEmptyMessageArrivesEmpty) {
  deliver(packet(0xCC, ""));
  const auto up = upper.arrivals();
  ASSERT_EQ(up.size(), 1u);
  EXPECT_TRUE(up[0].bytes.empty());
  EXPECT_EQ(up[0].errorCode, 0);
}

TEST_F(Usb1LocalScanProtocolTest, OnlyAFailureComesUpEmpty) {
  deliver({}, ERROR_GEN_FAILURE);
  deliver({}, 0);
  const auto up = upper.arrivals();
  ASSERT_EQ(up.size(), 1u);
  EXPECT_TRUE(up[0].bytes.empty());
  EXPECT_EQ(up[0].errorCode, ERROR_GEN_FAILURE);
}

TEST_F(Usb1LocalScanProtocolTest, ABlockGoesDownAsOneMessagePacket) {
  Data block = dataOf({1, 2, 3, 4, 5});
  protocol.doWrite(block);
  ASSERT_EQ(lower.writes.size(), 1u);
  EXPECT_EQ(lower.writes[0], (sim::Bytes{0xCC, 0, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5}));
  EXPECT_EQ(block.getTransferred(), 5);
  EXPECT_EQ(block.getErrorCode(), 0);
}

TEST_F(Usb1LocalScanProtocolTest, WhatTheCallerSeesOfAShortOrFailedWrite) {
  const struct {
    int takes;
    int error;
    int transferred;
  } cases[] = {{10, 0, 2}, {6, 0, 0}, {0, ERROR_GEN_FAILURE, 5}, {3, ERROR_DEVICE_NOT_CONNECTED, 0}};
  for (const auto& c : cases) {
    lower.takes = c.takes;
    lower.errorOf = [&](std::size_t) { return c.error; };
    Data block = dataOf({1, 2, 3, 4, 5});
    protocol.doWrite(block);
    EXPECT_EQ(block.getTransferred(), c.transferred) << c.takes;
    EXPECT_EQ(block.getErrorCode(), c.error);
  }
}

TEST_F(Usb1LocalScanProtocolTest, WithoutAnAdapterWritesAndOpensFail) {
  Usb1LocalScanProtocol alone;
  Data block = dataOf({1});
  alone.doWrite(block);
  EXPECT_EQ(block.getErrorCode(), ERROR_INTERNAL_ERROR);
  EXPECT_EQ(alone.doOpen(), ERROR_INTERNAL_ERROR);
}

TEST_F(Usb1LocalScanProtocolTest, OpenAndCloseCountTheAdapter) {
  struct Counting : LinkedComponent {
    int opens = 0;
    int closes = 0;
    DWORD doOpen() override { return ++opens, 0; }
    DWORD doClose() override { return ++closes, 0; }
  } adapter;
  Usb1ObjectStoreProtocol top;
  top.setPeer(1, &protocol);
  protocol.setPeer(0, &top);
  protocol.setPeer(1, &adapter);
  EXPECT_EQ(top.open(), 0);
  EXPECT_EQ(top.open(), 0);
  EXPECT_EQ(adapter.opens, 1);
  EXPECT_EQ(top.close(), 0);
  EXPECT_EQ(adapter.closes, 0);
  EXPECT_EQ(top.close(), 0);
  EXPECT_EQ(adapter.closes, 1);
}

TEST(Usb1BpdScanPacketTest, HeadersAreCheckedByEveryRule) {
  const struct {
    sim::Bytes header;
    bool valid;
  } cases[] = {
      {{0xCC, 0x00, 0, 0, 0, 0, 0, 0}, true},
      {{0xAA, 0x7F, 0, 0, 0, 0, 0, 0}, true},   // byte 1 may hold anything
      {{0xFF, 0, 0, 0, 0, 1, 0x7F, 0xFF}, true},  // the largest payload
      {{0xDD, 0, 0, 0, 0, 1, 0x80, 0x00}, false},  // one more
      {{0xDD, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, false},
      {{0x11, 0, 0, 0, 0, 0, 0, 0}, false},
      {{0xBB, 0, 1, 0, 0, 0, 0, 0}, false},
      {{0xBB, 0, 0, 1, 0, 0, 0, 0}, false},
      {{0xEE, 0, 0, 0, 0, 0, 0}, false},  // seven bytes
  };
  for (const auto& c : cases)
    EXPECT_EQ(Usb1BpdScanPacket::isValidHeader(c.header.data(), static_cast<DWORD>(c.header.size())), c.valid)
        << sim::hexText(c.header);
  EXPECT_FALSE(Usb1BpdScanPacket::isValidHeader(nullptr, 8));
}

// The object-store visitor through both protocols, a device below that
// answers on the spot.
class ObjectStoreChainTest : public Usb1LocalScanProtocolTest {
 protected:
  void SetUp() override {
    Usb1LocalScanProtocolTest::SetUp();
    top.setPeer(0, &upper);
    top.setPeer(1, &protocol);
    top.setReplyWait(300);
    protocol.setPeer(0, &top);
    protocol.setPeer(1, &answering);
  }

  struct Answering : ScriptedLower {
    void doWrite(Data& data) override {
      ScriptedLower::doWrite(data);
      for (const sim::Bytes& answer : answers) {
        Data reply = dataOf(answer);
        up->doAccept(reply);
      }
    }
    LinkedComponent* up = nullptr;
    std::vector<sim::Bytes> answers;
  };

  int visit(Data& request) {
    Usb1ObjectStoreDataVisitor visitor(Usb1Visitor::Registration::None);
    visitor.setData(&request);
    visitor.setTarget(&upper);
    top.doAccept(visitor);
    return visitor.getErrorCode();
  }

  Usb1ObjectStoreProtocol top;
  Answering answering;
};

TEST_F(ObjectStoreChainTest, ARequestGoesDownFramedAndItsReplyEndsTheWait) {
  answering.up = &protocol;
  const std::string event = sim::objectstore::systemEvent("Observer_System", "Enter HostSend OK");
  const std::string reply = sim::objectstore::response(7, 0);
  answering.answers = {packet(0xCC, event), packet(0xCC, reply)};
  const std::string text = callMethod(7, "system", "enterHostUSBSendMode");
  Data request(text);
  EXPECT_EQ(visit(request), 0);
  EXPECT_EQ(request.getErrorCode(), 0);
  ASSERT_EQ(answering.writes.size(), 1u);
  EXPECT_EQ(answering.writes[0], packet(0xCC, text));
  // Event and reply both reached the scanner object, headers off.
  const auto up = upper.arrivals();
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0].text(), event);
  EXPECT_EQ(up[1].text(), reply);
}

TEST_F(ObjectStoreChainTest, NoReplyIs1460AndAFailedWriteKeepsItsCode) {
  answering.up = &protocol;
  Data unanswered(callMethod(8, "system", "exitHostUSBSendMode"));
  visit(unanswered);
  EXPECT_EQ(unanswered.getErrorCode(), ERROR_TIMEOUT);

  answering.errorOf = [](std::size_t) { return ERROR_GEN_FAILURE; };
  Data failed(callMethod(9, "system", "exitHostUSBSendMode"));
  visit(failed);
  EXPECT_EQ(failed.getErrorCode(), ERROR_GEN_FAILURE);
}

TEST_F(ObjectStoreChainTest, TheVisitorWithoutDataRefusesAndOthersPassBy) {
  Usb1ObjectStoreDataVisitor visitor(Usb1Visitor::Registration::None);
  visitor.setTarget(&upper);
  top.doAccept(visitor);
  EXPECT_EQ(visitor.getErrorCode(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(answering.writes.empty());
  std::unique_ptr<Usb1Visitor> copy(visitor.clone());
  EXPECT_EQ(copy->getVisitorName(), "objectStoreDataVisitor");
}

}  // namespace
