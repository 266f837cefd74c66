#include "transports/dov3/channel/Dov3Protocol.h"

#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/channel/Dov3ConnectionLostVisitor.h"
#include "transports/dov3/core/Dov3Frames.h"
#include "transports/dov3/testing/ComponentProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace dov3::testing;

namespace {

std::string channelText(LONG channelId) {
  std::string text;
  setLongProperty(text, PropertyKey::ChannelId, channelId);
  return text;
}

const Bytes kTickle = streamFrame({});

// A protocol between two probes. By default the lower probe acknowledges
// the open frame at once with a tickle, as a device does.
struct Chain {
  explicit Chain(LONG channelId = 1) : protocol(channelText(channelId)) {
    protocol.setPeer(0, &upper);
    protocol.setPeer(1, &lower);
    lower.onWrite = [this](const Bytes& bytes) {
      if (acknowledge && bytes.size() == 9) feed(kTickle);
    };
    protocol.openTimeout = 2000;
    protocol.requestTimeout = 2000;
  }
  ~Chain() { protocol.setPeer(0, nullptr); }

  void feed(const Bytes& bytes) {
    Data data(bytes.data(), static_cast<int>(bytes.size()));
    protocol.doAccept(data);
  }

  ComponentProbe upper;
  ComponentProbe lower;
  bool acknowledge = true;
  Dov3Protocol protocol;
};

const unsigned char kUniqueId[6] = {1, 2, 3, 4, 5, 6};

}  // namespace

TEST(Dov3ProtocolTest, OpenSendsTheOpenFrameAndSucceedsOnTheTickle) {
  Chain chain(2);
  ASSERT_EQ(chain.protocol.doOpen(), 0);
  ASSERT_EQ(chain.lower.written().size(), 1u);
  EXPECT_EQ(chain.lower.written()[0], (Bytes{'D', 'O', 'V', '3', 0, 0, 0, 0, 2}));
  EXPECT_TRUE(chain.protocol.isMonitorRunning());
  EXPECT_EQ(chain.protocol.doClose(), 0);
  EXPECT_EQ(chain.lower.closes(), 1);
}

TEST(Dov3ProtocolTest, OpenFailuresCloseTheLowerComponentAgain) {
  struct Case {
    const char* name;
    int openResult;
    int writeResult;
    bool acknowledge;
    int expected;
    int closes;
  } cases[] = {
      {"lower open fails", 10061, 0, true, 31, 0},
      {"open frame not written", 0, 10054, true, 31, 1},
      {"no acknowledgement", 0, 0, false, 170, 1},
  };
  for (const Case& c : cases) {
    Chain chain;
    chain.protocol.openTimeout = 50;
    chain.lower.openResult = c.openResult;
    chain.lower.writeResult = c.writeResult;
    chain.acknowledge = c.acknowledge;
    EXPECT_EQ(chain.protocol.doOpen(), c.expected) << c.name;
    EXPECT_EQ(chain.lower.closes(), c.closes) << c.name;
    EXPECT_FALSE(chain.protocol.isMonitorRunning()) << c.name;
  }
}

TEST(Dov3ProtocolTest, FramesAfterATickleInTheSameReadArePassedUpAtOnce) {
  Chain chain;
  chain.feed(concat({kTickle, streamFrame(bytesOf("alert")), kTickle, streamFrame(bytesOf("more"))}));
  EXPECT_EQ(chain.upper.accepted(), (std::vector<Bytes>{bytesOf("alert"), bytesOf("more")}));
}

TEST(Dov3ProtocolTest, OnlyAWholeMessageIsTakenForAMessage) {
  Chain chain(2);
  // A scan request followed in the same read by more bytes is not read as
  // a request: it is stream data (whose magic starts a frame header that
  // waits for its length).
  chain.feed(concat({message(1, 2, 0, 5, {7, 7}), streamFrame(bytesOf("data"))}));
  EXPECT_TRUE(chain.lower.written().empty());
  EXPECT_TRUE(chain.upper.accepted().empty());
  chain.protocol.onConnectionLost();
  // A message framed as stream data is data.
  const Bytes framed = streamFrame(message(1, 2, 0, 5, {}));
  chain.feed(framed);
  EXPECT_TRUE(chain.lower.written().empty());
  EXPECT_EQ(chain.upper.accepted(), std::vector<Bytes>{message(1, 2, 0, 5, {})});
  // A message that states more than it holds is not acted on.
  chain.feed(message(1, 2, 0, 5, {1}, 8));
  EXPECT_TRUE(chain.lower.written().empty());
}

TEST(Dov3ProtocolTest, ValidMessagesOfUnhandledTypesAreDropped) {
  Chain chain;
  chain.feed(message(1, 1, 0, 0x80000005, {}));
  chain.feed(message(1, 1, 0, 2, Bytes(12, 0)));
  chain.feed(message(1, 1, 0, 1, {}));
  EXPECT_TRUE(chain.upper.accepted().empty());
  EXPECT_TRUE(chain.lower.written().empty());
}

TEST(Dov3ProtocolTest, ScanRequestIsAnsweredAndItsPayloadPassedUp) {
  Chain chain(2);
  chain.feed(message(2, 2, 0x11223344, 5, bytesOf("scan")));
  ASSERT_EQ(chain.lower.written().size(), 1u);
  EXPECT_EQ(chain.lower.written()[0], message(2, 2, 0x11223344, 0x80000005, {}));
  EXPECT_EQ(chain.upper.accepted(), std::vector<Bytes>{bytesOf("scan")});
}

TEST(Dov3ProtocolTest, CacheReplyTravelsUpAsAnNpaPacket) {
  Chain chain;
  chain.lower.onWrite = [&chain](const Bytes& bytes) {
    if (bytes == message(0xFFFFFFFF, 1, 0, 1, {}))
      chain.feed(message(1, 1, 0, 0x80000001, concat({Bytes(16, 0), {1, 2, 3, 4, 5, 0xC0, 0xDE}})));
  };
  EXPECT_EQ(chain.protocol.getCache(), 0);
  EXPECT_EQ(chain.upper.accepted(), (std::vector<Bytes>{{0xA5, 0, 7, 0x50, 0xE0, 0x81, 0x00, 0xFF, 0xC0, 0xDE}}));
}

TEST(Dov3ProtocolTest, CacheRequestTimesOutOnAShortOrMissingReply) {
  const Bytes replies[] = {
      message(1, 1, 0, 0x80000001, Bytes(21, 0)),      // payload of 5 bytes
      message(1, 1, 0, 0x80000001, Bytes(21, 0), 40),  // length lies: more than came
      {},
  };
  for (const Bytes& reply : replies) {
    Chain chain;
    chain.protocol.requestTimeout = 50;
    chain.lower.onWrite = [&chain, reply](const Bytes&) {
      if (!reply.empty()) chain.feed(reply);
    };
    EXPECT_EQ(chain.protocol.getCache(), 1460);
    EXPECT_TRUE(chain.upper.accepted().empty());
  }
}

// The device copies the request word of the registration into its reply;
// a reply with another word (a late one to an earlier request), a tickle
// or a signal of another request is no answer to it.
TEST(Dov3ProtocolTest, RegistrationResultsMapAndShortRepliesAreNotRead) {
  struct Case {
    Bytes reply;
    DWORD registered;
    DWORD unregistered;
    bool ownWord = true;
  } cases[] = {
      {message(1, 2, 0, 0x80000004, {0, 0, 0, 0}), 0, 0},
      {message(1, 2, 0, 0x80000004, {0, 0, 0, 1}), 52, 52},
      {message(1, 2, 0, 0x80000004, {0, 0, 0, 2}), 122, 122},
      {message(1, 2, 0, 0x80000004, {0, 0, 0, 3}), 1796, 1796},
      {message(1, 2, 0, 0x80000004, {0, 0, 0, 9}), 31, 31},
      {message(1, 2, 0, 3, {}), 0, 0},
      // No result word: the reply is not read past its end, the request
      // waits out its time.
      {message(1, 2, 0, 0x80000004, {}), 1460, 0},
      {message(1, 2, 0, 0x80000004, {}, 4), 1460, 0},
      {{}, 1460, 0},
      {message(1, 2, 0, 0x80000004, {0, 0, 0, 0}), 1460, 0, false},
      {message(1, 2, 0, 0x80000004, {0, 0, 0, 1}), 1460, 0, false},
      {message(1, 2, 0, 3, {}), 1460, 0, false},
      {kTickle, 1460, 0},
  };
  int index = 0;
  for (const Case& c : cases) {
    for (bool registerHost : {true, false}) {
      Chain chain(4);
      chain.protocol.requestTimeout = 50;
      const Case* each = &c;
      chain.lower.onWrite = [&chain, each](const Bytes& request) {
        Bytes reply = each->reply;
        if (reply.size() < 24) {
          if (!reply.empty()) chain.feed(reply);
          return;
        }
        // The request word, copied or another one's.
        for (int i = 12; i < 16; ++i) reply[i] = request[i];
        if (!each->ownWord) reply[15] ^= 1;
        chain.feed(reply);
      };
      const DWORD result = registerHost ? chain.protocol.registerScanHost("PC", "1234", 1252, kUniqueId)
                                        : chain.protocol.unregisterScanHost("PC", "1234", 1252, kUniqueId);
      EXPECT_EQ(result, registerHost ? c.registered : c.unregistered) << index << " register=" << registerHost;
      ASSERT_EQ(chain.lower.written().size(), 1u);
      EXPECT_EQ(chain.lower.written()[0][27], registerHost ? 1 : 0);
    }
    ++index;
  }
}

TEST(Dov3ProtocolTest, SilenceOnPrintAndScanChannelsIsReportedOnceAndHidIsNotWatched) {
  for (LONG channel : {1, 2, 4}) {
    Chain chain(channel);
    chain.protocol.monitorTick = 10;
    chain.protocol.silenceLimit = 100;
    ASSERT_EQ(chain.protocol.doOpen(), 0);
    if (channel == 4) {
      EXPECT_FALSE(chain.protocol.isMonitorRunning());
      EXPECT_EQ(chain.protocol.doClose(), 0);
      continue;
    }
    EXPECT_TRUE(chain.upper.waitFor([&] { return !chain.upper.visitors().empty(); })) << channel;
    EXPECT_EQ(chain.upper.visitors(), std::vector<std::string>{"ConnectionLost"});
    EXPECT_EQ(chain.protocol.doClose(), 0);
    EXPECT_EQ(chain.upper.visitors().size(), 1u);
  }
}

TEST(Dov3ProtocolTest, DataKeepsTheChannelAliveAndAReopenWatchesAgain) {
  Chain chain(1);
  chain.protocol.monitorTick = 10;
  chain.protocol.silenceLimit = 300;
  ASSERT_EQ(chain.protocol.doOpen(), 0);
  // Tickles for well past the silence limit: no loss.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
  while (std::chrono::steady_clock::now() < until) {
    chain.feed(kTickle);
    chain.upper.waitFor([] { return false; }, std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(chain.upper.visitors().empty());
  EXPECT_EQ(chain.protocol.doClose(), 0);
  EXPECT_FALSE(chain.protocol.isMonitorRunning());
  ASSERT_EQ(chain.protocol.doOpen(), 0);
  EXPECT_TRUE(chain.protocol.isMonitorRunning());
  EXPECT_EQ(chain.protocol.doClose(), 0);
}

// A session that recovers inside the loss report closes and reopens the
// channel on the monitor's own thread.
TEST(Dov3ProtocolTest, AReopenInsideTheMonitorsLossReportStartsANewMonitor) {
  Chain chain(2);
  chain.protocol.monitorTick = 10;
  chain.protocol.silenceLimit = 100;
  std::atomic<int> reopened{-1};
  chain.upper.onVisitor = [&](const std::string&) {
    if (reopened != -1) return;
    chain.protocol.doClose();
    reopened = chain.protocol.doOpen();
  };
  ASSERT_EQ(chain.protocol.doOpen(), 0);
  ASSERT_TRUE(chain.upper.waitFor([&] { return reopened != -1; }));
  EXPECT_EQ(reopened, 0);
  EXPECT_TRUE(chain.upper.waitFor([&] { return chain.upper.visitors().size() >= 2; }));
  EXPECT_EQ(chain.protocol.doClose(), 0);
}

TEST(Dov3ProtocolTest, ConnectionLostEmptiesTheStreamBufferAndGoesOn) {
  Chain chain;
  chain.feed({'D', 'O', 'V', '3', 0, 0, 0, 0, 4, 'a', 'b'});
  Dov3ConnectionLostVisitor visitor;
  visitor.setTarget(&chain.lower);
  chain.protocol.doAccept(visitor);
  EXPECT_EQ(chain.upper.visitors(), std::vector<std::string>{"ConnectionLost"});
  chain.feed(streamFrame(bytesOf("fresh")));
  EXPECT_EQ(chain.upper.accepted(), std::vector<Bytes>{bytesOf("fresh")});
}

TEST(Dov3ProtocolTest, WriteRemovesWhatWasSent) {
  Chain chain;
  Data data(std::string("payload"));
  chain.protocol.doWrite(data);
  EXPECT_EQ(data.size(), 0);
  EXPECT_EQ(data.getErrorCode(), 0);
  chain.lower.writeResult = 10054;
  Data failed(std::string("more"));
  chain.protocol.doWrite(failed);
  EXPECT_EQ(failed.size(), 4);
  EXPECT_EQ(failed.getErrorCode(), 10054);
}
