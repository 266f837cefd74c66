/*
 * Tests the scan session between recording probes: one stands for the upper peer, one for the scan
 * channel. The first tests feed replies straight into the session and compare what reaches the
 * upper probe. The open and close tests also install a fake connection lookup that serves a real
 * HID session over a third probe, so the order, the undoing of a half-done open and the balance of
 * references can be checked.
 */
#include "transports/dov3/session/Dov3ScanSession.h"

#include <gtest/gtest.h>

#include "export/Common/Data.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/channel/Dov3ConnectionLostVisitor.h"
#include "transports/dov3/core/Dov3ConnectionLookup.h"
#include "transports/dov3/hid/Dov3HidSession.h"
#include "transports/dov3/testing/ComponentProbe.h"

using namespace dov3::testing;

namespace {

// The size must be at least 3, because the first three bytes are overwritten after the fill.
Bytes reply(unsigned char second, unsigned char third, std::size_t size, unsigned char fill = 0x11) {
  Bytes bytes(size, fill);
  bytes[0] = 0x1B;
  bytes[1] = second;
  bytes[2] = third;
  return bytes;
}
Bytes scanData(std::size_t size, unsigned char fill = 0x11) { return reply('s', 'd', size, fill); }
Bytes endOfData() { return reply('S', 'S', 8); }
Bytes status() { return reply('s', 't', 12); }

// The links must be set before any call: the session finds its upper side as peer 0 and its scan
// channel as peer 1.
struct ScanChain {
  ScanChain() : session("<Device>CpdScanner</Device>") {
    session.setPeer(0, &core);
    session.setPeer(1, &lower);
    lower.setPeer(0, &session);
  }
  void receive(const Bytes& bytes) {
    Data data(bytes.data(), static_cast<int>(bytes.size()));
    session.doAccept(data);
  }
  ComponentProbe core;
  Dov3ScanSession session;
  ComponentProbe lower;
};

Bytes joined(std::initializer_list<Bytes> parts) { return concat(parts); }

// What goes up for a sequence of replies.
TEST(Dov3ScanSessionTest, ScanDataAreGatheredIntoBlocksAndOtherRepliesGoUpAtOnce) {
  // The first two replies add up to 131072 bytes, exactly the block size, and the 10 bytes of the
  // third push the buffer past it. Different fill bytes make a wrong order visible.
  const Bytes a = scanData(65536, 0x21), b = scanData(65536, 0x22), c = scanData(10, 0x23);
  const struct {
    const char* name;
    std::vector<Bytes> received;
    std::vector<Bytes> up;
  } cases[] = {
      {"131072 bytes stay buffered", {a, b}, {}},
      {"the reply past 131072 goes up with them as one block", {a, b, c}, {joined({a, b, c})}},
      {"end of data sends the block, then itself", {a, c, endOfData()}, {joined({a, c}), endOfData()}},
      {"end of data with nothing buffered goes up alone", {endOfData()}, {endOfData()}},
      {"another reply while data are pending goes up ahead of them",
       {a, status(), endOfData()},
       {status(), a, endOfData()}},
  };
  for (const auto& c : cases) {
    // A new chain for each case keeps buffered bytes from leaking into the next one.
    ScanChain chain;
    for (const Bytes& bytes : c.received) chain.receive(bytes);
    EXPECT_EQ(chain.core.accepted(), c.up) << c.name;
  }
}

TEST(Dov3ScanSessionTest, ALostConnectionDropsTheBufferAndGoesOnToTheDevice) {
  ScanChain chain;
  chain.receive(scanData(1000));
  ASSERT_EQ(chain.session.bufferedSize(), 1000u);
  Dov3ConnectionLostVisitor lost;
  lost.setTarget(&chain.lower);
  // The visitor has to do two things here: make the session drop its 1000 bytes, and travel on to
  // the upper probe, which records its name. The empty accepted list shows that the bytes were
  // dropped and not flushed.
  chain.session.doAccept(lost);
  EXPECT_EQ(chain.session.bufferedSize(), 0u);
  EXPECT_EQ(chain.core.visitors(), std::vector<std::string>{"ConnectionLost"});
  EXPECT_TRUE(chain.core.accepted().empty());
}

// The device's HID connection as the connection manager holds it.
struct HidConnections : Dov3ConnectionLookup {
  HidConnections() : hid("<Device>CpdHid</Device>") {
    hid.setPeer(0, &hidOwner);
    hid.setPeer(1, &hidChannel);
  }
  // Answers only for the kind and the device name that the session must ask for, so a wrong lookup
  // shows up as a missing HID connection. Each hit counts one reference, which releaseConnection
  // takes back.
  LinkedComponent* findConnection(const std::string& text, const std::string& kind) override {
    std::string device;
    getStringProperty(text, PropertyKey::Device, device);
    if (!present || kind != "report" || device != "CpdHid") return nullptr;
    ++references;
    return &hid;
  }
  bool hasConnection(const std::string&, const std::string&) override { return present; }
  void releaseConnection(LinkedComponent*) override { --references; }

  bool present = true;
  int references = 0;
  ComponentProbe hidOwner;
  Dov3HidSession hid;
  ComponentProbe hidChannel;
};

class Dov3ScanSessionOpenTest : public ::testing::Test {
 protected:
  void SetUp() override { Dov3ConnectionLookup::set(&connections); }
  // The lookup is global and points into the fixture, so it is cleared before the fixture is
  // destroyed.
  void TearDown() override { Dov3ConnectionLookup::set(nullptr); }
  HidConnections connections;
};

TEST_F(Dov3ScanSessionOpenTest, OpenOpensTheHidChannelFirstAndCloseClosesBoth) {
  ScanChain chain;
  ASSERT_EQ(chain.session.open(), 0);
  EXPECT_EQ(connections.hidChannel.opens(), 1);
  EXPECT_EQ(chain.lower.opens(), 1);
  EXPECT_EQ(chain.session.close(), 0);
  EXPECT_EQ(connections.hidChannel.closes(), 1);
  EXPECT_EQ(chain.lower.closes(), 1);
  EXPECT_EQ(connections.references, 0) << "every reference found is given back";
}

TEST_F(Dov3ScanSessionOpenTest, FailuresOfEitherChannelLeaveBothClosed) {
  {
    ScanChain chain;
    // 31 is the value of ERROR_GEN_FAILURE, which the session must return as it got it.
    connections.hidChannel.openResult = 31;
    EXPECT_EQ(chain.session.open(), ERROR_GEN_FAILURE);
    EXPECT_EQ(chain.lower.opens(), 0) << "no scan channel without the HID channel";
    connections.hidChannel.openResult = 0;
  }
  {
    ScanChain chain;
    chain.lower.openResult = 10061;
    // The fixture's HID probe is shared by both blocks, so opens are compared with the count so
    // far. The close count of 1 below also shows that the failed HID open above led to no close.
    const int opens = connections.hidChannel.opens();
    EXPECT_EQ(chain.session.open(), 10061);
    EXPECT_EQ(connections.hidChannel.opens(), opens + 1);
    EXPECT_EQ(connections.hidChannel.closes(), 1) << "the HID channel is closed again";
  }
  EXPECT_EQ(connections.references, 0);
}

TEST_F(Dov3ScanSessionOpenTest, WithoutAHidConnectionOnlyTheScanChannelOpens) {
  // The lookup now returns null, which the session must treat as a device without a HID channel
  // and not as a failure.
  connections.present = false;
  ScanChain chain;
  EXPECT_EQ(chain.session.open(), 0);
  EXPECT_EQ(chain.lower.opens(), 1);
  EXPECT_EQ(chain.session.close(), 0);
  EXPECT_EQ(connections.hidChannel.opens(), 0);
}

}  // namespace
