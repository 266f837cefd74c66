#include "transports/dov3/session/Dov3NpaProtocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "transports/dov3/testing/ComponentProbe.h"

using namespace dov3::testing;

namespace {

const Bytes kAlert = {0xA5, 0x00, 0x05, 0x40, 0xFF, 0x01, 0x00, 0x00};
const Bytes kReply = {0xA5, 0x00, 0x03, 0x00, 0x10, 0x7F};

// The layer between probes for the layers above (peer 0) and below (peer 1).
struct Wired {
  Wired() {
    npa.setPeer(0, &upper);
    npa.setPeer(1, &lower);
  }
  ComponentProbe upper;
  ComponentProbe lower;
  Dov3NpaProtocol npa;
};

// The device's bytes as frames cut them: whole packets go up one by one,
// a packet cut by a frame waits for its rest, anything else goes up as is.
TEST(Dov3NpaProtocolTest, FramesAreCutIntoWholePacketsWhereverTheyEnd) {
  const Bytes stream = concat({kAlert, kReply, kAlert});
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    ComponentProbe upper;
    Dov3NpaProtocol npa;
    npa.setPeer(0, &upper);
    Data first(stream.data(), static_cast<int>(cut));
    Data second(stream.data() + cut, static_cast<int>(stream.size() - cut));
    npa.doAccept(first);
    npa.doAccept(second);
    EXPECT_EQ(upper.accepted(), (std::vector<Bytes>{kAlert, kReply, kAlert})) << "cut at " << cut;
  }
}

// What the last connection cut off is forgotten by the next open: the new
// connection's first packet comes up alone, not behind the old head.
TEST(Dov3NpaProtocolTest, APacketCutOffBeforeTheConnectionOpensAgainIsForgotten) {
  Wired wired;
  Dov3NpaProtocol& npa = wired.npa;
  Data head(kAlert.data(), 4);
  npa.doAccept(head);
  ASSERT_EQ(npa.open(), 0u);
  Data reply(kReply.data(), static_cast<int>(kReply.size()));
  npa.doAccept(reply);
  EXPECT_EQ(wired.upper.accepted(), (std::vector<Bytes>{kReply}));
}

// The HID report listener's thread hands reports up while the core opens
// and closes the connection again: each open only marks what to forget, so
// the reports still come up whole and the two threads share no bytes.
TEST(Dov3NpaProtocolTest, ReportsHandedUpWhileTheConnectionOpensAgainComeUpWhole) {
  Wired wired;
  Dov3NpaProtocol& npa = wired.npa;
  constexpr int kReports = 200;
  std::thread receiver([&] {
    for (int i = 0; i < kReports; ++i) {
      Data report(kAlert.data(), static_cast<int>(kAlert.size()));
      npa.doAccept(report);
    }
  });
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(npa.open(), 0u);
    EXPECT_EQ(npa.close(), 0u);
  }
  receiver.join();
  EXPECT_EQ(wired.upper.accepted(), std::vector<Bytes>(kReports, kAlert));
}

// A reply split over the stream's frames at any byte, sent as a continued
// packet and its rest, behind a keep-waiting alert: the request waiting for
// it gets it, and the layer above gets the reply once, whole, and not the
// alert.
TEST(Dov3NpaProtocolTest, AReplySplitAtEveryByteReachesTheRequestWhole) {
  Localize::createInstance(nullptr);
  const Bytes request = {0xA5, 0x00, 0x05, 0x50, 0xE0, 0x81, 0x00, 0xFF};
  const Bytes keepWaiting = {0xA5, 0x00, 0x05, 0x40, 0xFF, 0x80, 0x00, 0x00};
  const Bytes first = {0xA5, 0x00, 0x06, 0x70, 0xE0, 0x81, 0x00, 0xFF, 0x01};  // continued
  const Bytes rest = {0xA5, 0x00, 0x04, 0x50, 0xE0, 0x02, 0x03};
  const Bytes whole = {0xA5, 0x00, 0x08, 0x50, 0xE0, 0x81, 0x00, 0xFF, 0x01, 0x02, 0x03};
  const Bytes stream = concat({keepWaiting, first, rest});
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    Wired wired;
    Dov3NpaProtocol& npa = wired.npa;
    wired.lower.onWrite = [&](const Bytes&) {
      Data head(stream.data(), static_cast<int>(cut));
      Data tail(stream.data() + cut, static_cast<int>(stream.size() - cut));
      npa.doAccept(head);
      npa.doAccept(tail);
    };
    Data data(request.data(), static_cast<int>(request.size()));
    EXPECT_EQ(npa.exchange(data), 0u) << "cut at " << cut;
    EXPECT_EQ(wired.upper.accepted(), std::vector<Bytes>{whole}) << "cut at " << cut;
    EXPECT_EQ(bytesOf(npa.getLastReply()), whole) << "cut at " << cut;
  }
  Localize::destroyInstance();
}

TEST(Dov3NpaProtocolTest, BytesThatAreNoPacketGoUpAsTheyCame) {
  const struct {
    const char* name;
    Bytes in;
    std::vector<Bytes> up;
  } cases[] = {
      {"scan reply", {0x1B, 's', 'd', 1, 2}, {{0x1B, 's', 'd', 1, 2}}},
      {"packet then other bytes", concat({kReply, {0x1B, 1}}), {kReply, {0x1B, 1}}},
      {"a head too short for a packet", {0xA5, 0x00, 0x01, 0x50}, {{0xA5, 0x00, 0x01, 0x50}}},
  };
  for (const auto& c : cases) {
    ComponentProbe upper;
    Dov3NpaProtocol npa;
    npa.setPeer(0, &upper);
    Data data(c.in.data(), static_cast<int>(c.in.size()));
    npa.doAccept(data);
    EXPECT_EQ(upper.accepted(), c.up) << c.name;
  }
}

TEST(Dov3NpaProtocolTest, TheTimeOutIsTheSharedSettingWrittenWhenAbsent) {
  Localize::createInstance(nullptr);
  QmxSettings settings;
  { Dov3NpaProtocol npa; }
  DWORD stored = 0;
  ASSERT_TRUE(settings.getLong("Dov3\\Settings\\", "NpaTimeout", stored, 1));
  EXPECT_EQ(stored, 4000u);
  ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "NpaTimeout", 2500, 1));
  { Dov3NpaProtocol npa; }
  EXPECT_EQ(Dov3NpaProtocol::getNpaTimeout(), 2500u);
}

}  // namespace

// A loss of the channel while a job is ending (its data all went, the core
// polls for its true end) fails the request it hits, or else the next one,
// with ERROR_DEVICE_NOT_CONNECTED, once; otherwise a loss only ends the
// wait for a reply (1460), and the job being over forgets it. Until the
// channel is open again, requests fail at once with nothing sent (they
// would wait behind the recovery's open).
TEST(Dov3NpaProtocolTest, ALossWhileAJobIsEndingFailsOneRequestAsTheDeviceGone) {
  const Bytes kQuery = {0xA5, 0x00, 0x08, 0x50, 0x05, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01};  // a reply wanted
  const Bytes kNotice = {0xA5, 0x00, 0x03, 0x40, 0x05, 0x02};                          // none wanted
  const struct {
    const char* name;
    bool ending;
    bool lostUnderRequest;  // else lost before the first request, nothing waiting
    bool overAfterLoss;     // setJobEnding(false): the next job's data went
    DWORD first, second;
    std::size_t writes;
    bool reopened = true;  // the channel is open again after the loss
  } cases[] = {
      {"no job ending, lost under a request", false, true, false, ERROR_TIMEOUT, 0, 2},
      {"job ending, lost under a request", true, true, false, ERROR_DEVICE_NOT_CONNECTED, 0, 2},
      {"job ending, lost between requests", true, false, false, ERROR_DEVICE_NOT_CONNECTED, 0, 1},
      {"no job ending, lost between requests", false, false, false, 0, 0, 2},
      {"job ending, lost, then over", true, false, true, 0, 0, 2},
      {"lost and not open again", false, false, false, ERROR_DEVICE_NOT_CONNECTED, ERROR_DEVICE_NOT_CONNECTED, 0,
       false},
  };
  Localize::createInstance(nullptr);
  for (const auto& c : cases) {
    ComponentProbe lower;
    Dov3NpaProtocol npa;
    npa.setPeer(1, &lower);
    npa.setJobEnding(c.ending);
    // The query's reply never comes; the loss under it comes right after it
    // was written (on this thread, before the wait).
    bool lose = c.lostUnderRequest;
    lower.onWrite = [&](const Bytes&) {
      if (lose) npa.onConnectionLost();
      lose = false;
    };
    if (!c.lostUnderRequest) npa.onConnectionLost();
    if (!c.lostUnderRequest && c.reopened) {
      EXPECT_EQ(npa.open(), 0u) << c.name;
    }
    if (c.overAfterLoss) npa.setJobEnding(false);
    const Bytes& firstRequest = c.lostUnderRequest ? kQuery : kNotice;
    Data first(firstRequest.data(), static_cast<int>(firstRequest.size()));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(npa.exchange(first), c.first) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(Dov3NpaProtocol::getNpaTimeout()))
        << c.name << ": the loss ends the wait";
    if (c.lostUnderRequest && c.reopened) {
      EXPECT_EQ(npa.open(), 0u) << c.name;
    }
    Data second(kNotice.data(), static_cast<int>(kNotice.size()));
    EXPECT_EQ(npa.exchange(second), c.second) << c.name;
    EXPECT_EQ(lower.written().size(), c.writes) << c.name;
  }
  Localize::destroyInstance();
}
