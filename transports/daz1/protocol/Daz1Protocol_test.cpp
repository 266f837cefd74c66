// The datagram protocol over the UDP adapter: against the simulated device
// with its datagram faults (loss, duplication, reordering, late and missing
// acknowledgements, refusals), and against a hand-driven peer that answers
// with hostile datagrams. The invariant under every fault: the device takes
// every byte once and in order, and no byte is reported written that the
// device did not acknowledge.
#include "transports/daz1/protocol/Daz1Protocol.h"

#include "platform/net/testing/RawSocket.h"
#include "sim/NetDevice.h"
#include "sim/testing/NetPeer.h"
#include "transports/daz1/protocol/Daz1UdpAdapter.h"
#include "service/model/testing/ComponentProbe.h"
#include "transports/daz1/testing/SimDevices.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using namespace model_testing;
using platform::net::testing::kLoopback;
using platform::net::testing::RawSocket;

namespace {

// Protocol over adapter, a probe above, with waits short enough for tests.
struct Connection {
  // Wires the layers both ways: peer 0 of a component is its upper neighbour and peer 1 its lower
  // one, so the adapter hands datagrams to the protocol and the protocol hands packets to the
  // probe. The keepAliveInterval of 60000 keeps keep-alives out of the tests that do not lower it.
  Connection(ULONG address, USHORT port) : adapter(address, port) {
    protocol.setPeer(0, &upper);
    protocol.setPeer(1, &adapter);
    adapter.setPeer(0, &protocol);
    protocol.answerTimeout = 300;
    protocol.cacheTimeout = 1000;
    protocol.keepAliveInterval = 60000;
    protocol.unownedPause = 50;
    protocol.holdTimeout = 300;
  }
  // As the connection's stack does: the protocol's threads stop, then the
  // adapter goes first (the members' reverse order), its receiving thread
  // with it, before the layers that thread calls.
  ~Connection() { protocol.shutdown(); }
  ComponentProbe upper;
  Daz1Protocol protocol;
  Daz1UdpAdapter adapter;
};

// Print data that no NPA reader takes for a packet, each byte telling its place.
Bytes printBytes(std::size_t size, unsigned seed = 0) {
  // The values run from 1 to 251 and repeat only after 251 bytes, so a lost, doubled or swapped
  // chunk shows up in a comparison. With seed 0, index 1 gives 8 and index 36 gives 252 % 251 + 1
  // = 2. The size must be at least 1, because the first byte is overwritten.
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + seed) % 251 + 1);
  bytes[0] = 0x1B;
  return bytes;
}

// Builds a datagram with a 14-byte header: the magic in bytes 0 to 3, the command in byte 5, the
// sequence number in byte 6 and the payload length in bytes 12 and 13, high byte first. A payload
// of 300 bytes is stated as 1, 44.
Bytes frame(unsigned char command, unsigned char sequence, const Bytes& payload = {}) {
  Bytes bytes = {'D', 'A', 'Z', '1', 0, command, sequence, 0, 0, 0, 0, 0, static_cast<unsigned char>(payload.size() >> 8),
                 static_cast<unsigned char>(payload.size())};
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

// A Reply naming an owner, with `cacheBytes` bytes of cache data.
Bytes replyFrame(std::uint32_t owner, std::uint16_t ownerPort, int cacheBytes = 4) {
  // The owner's address stands at payload offset 12 and its port at 16, both high byte first, and
  // the cache data starts at 41. The default four cache bytes, C0 to C3, make a payload of 45
  // bytes and a datagram of 59.
  Bytes payload(36 + 5 + static_cast<std::size_t>(cacheBytes), 0);
  payload[12] = static_cast<unsigned char>(owner >> 24), payload[13] = static_cast<unsigned char>(owner >> 16);
  payload[14] = static_cast<unsigned char>(owner >> 8), payload[15] = static_cast<unsigned char>(owner);
  payload[16] = static_cast<unsigned char>(ownerPort >> 8), payload[17] = static_cast<unsigned char>(ownerPort);
  for (int i = 0; i < cacheBytes; ++i) payload[41 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(0xC0 + i);
  return frame(0x00, 0, payload);
}

// What a write left in its Data: the error code, the count reported as written, and the bytes
// still waiting in it.
struct Written {
  DWORD status;
  int transferred;
  int left;
};

// doWrite returns nothing, so the outcome is read back from the Data after the call.
Written write(Daz1Protocol& protocol, const Bytes& bytes) {
  Data data(bytes.data(), static_cast<int>(bytes.size()));
  protocol.doWrite(data);
  return {data.getErrorCode(), data.getTransferred(), data.size()};
}

}  // namespace

// The job is long enough to reach the largest chunk: the fourteen growing chunks carry 100 + 200 +
// ... + 1400 = 10500 bytes, and the other 19500 go in chunks of at most 1400.
TEST(Daz1ProtocolTest, AnOpenSessionCarriesEveryByteInOrderInGrowingChunks) {
  sim::testing::Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(daz1::testing::simConfig(stage.device, stage.daz1Port));
  ASSERT_EQ(device.start(), "");
  Connection connection(stage.device, stage.daz1Port);
  ASSERT_EQ(connection.protocol.doOpen(), 0);
  const Bytes job = printBytes(30000);
  const Written written = write(connection.protocol, job);
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.transferred, 30000);
  EXPECT_EQ(written.left, 0);
  EXPECT_EQ(device.printData(), job);
  // 100, 200, ... 1400 and then 1400s.
  EXPECT_EQ(connection.protocol.getChunkSize(), 1400u);
  // Only a refusal freezes the size, and this device refuses nothing.
  EXPECT_FALSE(connection.protocol.isChunkSizeFrozen());
  EXPECT_EQ(connection.protocol.doClose(), 0);
  EXPECT_EQ(device.count("daz1Closes"), 1u);
}

TEST(Daz1ProtocolTest, SequenceNumbersWrapFrom255To0) {
  sim::testing::Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(daz1::testing::simConfig(stage.device, stage.daz1Port));
  ASSERT_EQ(device.start(), "");
  Connection connection(stage.device, stage.daz1Port);
  ASSERT_EQ(connection.protocol.doOpen(), 0);
  Bytes all;
  // Each five-byte piece fits the first chunk size of 100 and so takes one frame. 300 frames carry
  // the one-byte sequence number past 255 once, and the changing seed makes neighbouring pieces
  // differ.
  for (unsigned i = 0; i < 300; ++i) {
    const Bytes piece = printBytes(5, i);
    ASSERT_EQ(write(connection.protocol, piece).status, 0) << i;
    all.insert(all.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(device.printData(), all);
  // Exactly one frame for each write: a wrap handled wrongly would show here as repeated frames,
  // or below as frames out of order or refused.
  EXPECT_EQ(device.count("forwardData"), 300u);
  EXPECT_EQ(device.count("outOfOrder") + device.count("nacks"), 0u);
}

TEST(Daz1ProtocolTest, LossDuplicationReorderingAndLateAcknowledgementsLoseNoByte) {
  struct Case {
    const char* name;
    sim::NetFault fault;
  } cases[] = {
      {"drop", [] { sim::NetFault f; f.drop = 4; return f; }()},
      {"duplicate", [] { sim::NetFault f; f.duplicate = 10; return f; }()},
      {"reorder", [] { sim::NetFault f; f.reorder = 6; return f; }()},
      {"late", [] { sim::NetFault f; f.ackLate = 450ms; return f; }()},
  };
  for (const Case& c : cases) {
    sim::testing::Stage stage(false);
    PNQT_REQUIRE_STAGE(stage);
    sim::NetDevice device(daz1::testing::simConfig(stage.device, stage.daz1Port));
    ASSERT_EQ(device.start(), "");
    Connection connection(stage.device, stage.daz1Port);
    // Twice the default of three tries, so that a frame hit by the fault several times in a row
    // still gets through and the write does not fail.
    connection.protocol.sendTries = 6;
    ASSERT_EQ(connection.protocol.doOpen(), 0) << c.name;
    // Set only after the open, so the fault meets the data frames and not the opening exchange. In
    // the late case the acknowledgement takes 450 ms against an answerTimeout of 300, so frames
    // are repeated although the device already has them.
    device.setFault(c.fault);
    const Bytes job = printBytes(12000);
    const Written written = write(connection.protocol, job);
    EXPECT_EQ(written.status, 0) << c.name;
    EXPECT_EQ(written.transferred, 12000) << c.name;
    // The exact comparison catches both a missing byte and a repeated frame that was printed
    // twice.
    EXPECT_EQ(device.printData(), job) << c.name;
    EXPECT_EQ(device.count("outOfOrder"), 0u) << c.name;
  }
}

// A refused frame is sent again: a passing refusal costs nothing but the
// chunk size, which freezes at the last size the device took; a refusal
// that lasts through every try fails the write with a device error (no
// longer "buffer too small"), only acknowledged bytes counted.
TEST(Daz1ProtocolTest, ARefusedFrameIsSentAgainAndOnlyALastingRefusalFailsTheWrite) {
  struct Case {
    const char* name;
    int nacks;
    DWORD status;
    int transferred;
  } cases[] = {
      {"one refusal", 1, 0, 1000},
      {"refused up to the last try", 2, 0, 1000},
      {"refused every time", 3, ERROR_WRITE_FAULT, 0},
  };
  for (const Case& c : cases) {
    sim::testing::Stage stage(false);
    PNQT_REQUIRE_STAGE(stage);
    sim::NetDevice device(daz1::testing::simConfig(stage.device, stage.daz1Port));
    ASSERT_EQ(device.start(), "");
    Connection connection(stage.device, stage.daz1Port);
    // The table counts on three tries: two refusals leave one try that succeeds, three leave none.
    ASSERT_EQ(connection.protocol.sendTries, 3) << c.name;
    ASSERT_EQ(connection.protocol.doOpen(), 0);
    ASSERT_EQ(write(connection.protocol, printBytes(300)).status, 0);  // chunks of 100 and 200
    // getChunkSize tells the size of the next chunk, so after chunks of 100 and 200 it is 300, a
    // size the device has not yet taken.
    EXPECT_EQ(connection.protocol.getChunkSize(), 300u);
    sim::NetFault fault;
    fault.nack = c.nacks;
    // The refusals meet the first frame of the next write, the first one larger than 200. The size
    // therefore falls back from 300 to 200 and stays there, even after a single refusal.
    device.setFault(fault);
    const Bytes job = printBytes(1000, 3);
    const Written written = write(connection.protocol, job);
    EXPECT_EQ(written.status, c.status) << c.name;
    EXPECT_EQ(written.transferred, c.transferred) << c.name;
    // The lasting refusal hits the very first frame, so nothing was acknowledged and all 1000
    // bytes stay in the Data.
    EXPECT_EQ(written.left, 1000 - c.transferred) << c.name;
    // The count equals the refusals ordered, so the fault is used up and a later write meets a
    // willing device.
    EXPECT_EQ(device.count("nacks"), static_cast<std::size_t>(c.nacks)) << c.name;
    EXPECT_TRUE(connection.protocol.isChunkSizeFrozen()) << c.name;
    EXPECT_EQ(connection.protocol.getChunkSize(), 200u) << c.name;
    // What a failed write left is sent by the next one, in frozen chunks.
    if (written.left > 0) {
      // Nothing of the job was counted, so the whole job is written again. The device must still
      // end up with it once, which shows that the refused frames left no bytes behind.
      EXPECT_EQ(write(connection.protocol, job).status, 0) << c.name;
    }
    Bytes expected = printBytes(300);
    expected.insert(expected.end(), job.begin(), job.end());
    EXPECT_EQ(device.printData(), expected) << c.name;
    EXPECT_EQ(connection.protocol.getChunkSize(), 200u) << c.name;
  }
}

TEST(Daz1ProtocolTest, TwoMissedKeepAlivesReportTheLossAndLaterWritesFailWithNothingCounted) {
  sim::testing::Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(daz1::testing::simConfig(stage.device, stage.daz1Port));
  ASSERT_EQ(device.start(), "");
  Connection connection(stage.device, stage.daz1Port);
  connection.protocol.keepAliveInterval = 100;
  // Long enough that a loaded machine does not miss two answers in a row.
  connection.protocol.answerTimeout = 1000;
  ASSERT_EQ(connection.protocol.doOpen(), 0);
  // Answered keep-alives keep the link.
  ASSERT_TRUE(device.waitFor([&] { return device.count("keepAlives") >= 3; }, 10s));
  EXPECT_TRUE(connection.upper.visitors().empty());
  sim::NetFault fault;
  fault.noAck = true;
  device.setFault(fault);
  // No write is under way here, so the keep-alives alone have to discover the loss.
  ASSERT_TRUE(connection.upper.waitFor([&] { return !connection.upper.visitors().empty(); }));
  EXPECT_EQ(connection.upper.visitors(), (std::vector<std::string>{"Daz1ConnectionLostVisitor"}));
  EXPECT_EQ(connection.protocol.getLink(), Daz1Protocol::Link::Lost);
  // Taken after the loss, so that an unchanged count proves that the failing write sent no frame
  // at all. Nothing above the protocol reopens the link in this test.
  const std::size_t sentBefore = device.count("forwardData");
  const Written written = write(connection.protocol, printBytes(500));
  EXPECT_EQ(written.status, ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(written.transferred, 0);
  EXPECT_EQ(written.left, 500);
  EXPECT_EQ(device.count("forwardData"), sentBefore);
}

TEST(Daz1ProtocolTest, AWriteHeldWhileTheLinkIsLostGoesOnOnceItIsReopened) {
  sim::testing::Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(daz1::testing::simConfig(stage.device, stage.daz1Port));
  ASSERT_EQ(device.start(), "");
  Connection connection(stage.device, stage.daz1Port);
  // The 300 set by Connection could run out before the recovery has closed and reopened the link,
  // and the held write would then fail.
  connection.protocol.holdTimeout = 20000;
  ASSERT_EQ(connection.protocol.doOpen(), 0);
  const Bytes first = printBytes(700);
  ASSERT_EQ(write(connection.protocol, first).status, 0);
  sim::NetFault silent;
  silent.silent = true;
  // From here the device answers nothing, so the second write itself runs into the loss and the
  // probe is told of it.
  device.setFault(silent);
  // The recovery above the protocol: close, then open again once the device answers.
  std::thread recovery;
  // The recovery runs on a thread of its own so that the visitor's call can return. Closing and
  // reopening inside the call would hold up the protocol thread that is still reporting the loss.
  connection.upper.onVisitor = [&](const std::string&) {
    recovery = std::thread([&] {
      connection.protocol.doClose();
      device.setFault({});
      // The open is the loop's condition, so the body stays empty. It is tried at most 20 times
      // and ends at the first success.
      for (int tries = 0; tries < 20 && connection.protocol.doOpen() != 0; ++tries) {
      }
    });
  };
  const Bytes second = printBytes(3000, 9);
  const Written written = write(connection.protocol, second);
  // Joined before any check, because a failed ASSERT returns at once and destroying a joinable
  // thread ends the process. It is not joinable when no loss was reported.
  if (recovery.joinable()) recovery.join();
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.transferred, 3000);
  ASSERT_EQ(connection.upper.visitors().size(), 1u);
  // The device starts a new stream at every open: the second write's bytes
  // reach it whole after the reopen.
  const Bytes data = device.printData();
  ASSERT_GE(data.size(), second.size());
  // Only the tail is compared, so whatever the device holds ahead of the second write does not
  // matter.
  EXPECT_EQ(Bytes(data.end() - static_cast<long>(second.size()), data.end()), second);
}

TEST(Daz1ProtocolTest, WritesOnAClosedLinkFailAtOnce) {
  sim::testing::Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(daz1::testing::simConfig(stage.device, stage.daz1Port));
  ASSERT_EQ(device.start(), "");
  Connection connection(stage.device, stage.daz1Port);
  // A link that was never opened refuses a write just like one that was opened and closed again
  // below.
  EXPECT_EQ(write(connection.protocol, printBytes(10)).status, ERROR_DEVICE_NOT_CONNECTED);
  ASSERT_EQ(connection.protocol.doOpen(), 0);
  ASSERT_EQ(connection.protocol.doClose(), 0);
  const Written written = write(connection.protocol, printBytes(10));
  EXPECT_EQ(written.status, ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(written.left, 10);
  EXPECT_EQ(device.count("forwardData"), 0u);
}

// 170 is ERROR_BUSY and 29 is ERROR_WRITE_FAULT. A device that names no owner is asked five times,
// while one held by another host is asked once, since asking again would not change its owner. The
// silent device counts no open.
TEST(Daz1ProtocolTest, OpenAnswersByTheDevicesOwner) {
  struct Case {
    const char* name;
    sim::NetConfig::Owner owner;
    bool silent;
    int expected;
    std::size_t opens;
  } cases[] = {
      {"free", sim::NetConfig::Owner::Auto, false, 0, 1},
      {"never owned", sim::NetConfig::Owner::None, false, 170, 5},
      {"another host", sim::NetConfig::Owner::Fixed, false, 170, 1},
      {"silent", sim::NetConfig::Owner::Auto, true, 29, 0},
  };
  for (const Case& c : cases) {
    sim::testing::Stage stage(false);
    PNQT_REQUIRE_STAGE(stage);
    sim::NetConfig config = daz1::testing::simConfig(stage.device, stage.daz1Port);
    config.owner = c.owner;
    config.fixedOwner = {0x0A090063, 5000};
    sim::NetDevice device(config);
    ASSERT_EQ(device.start(), "");
    if (c.silent) {
      sim::NetFault fault;
      fault.silent = true;
      device.setFault(fault);
    }
    Connection connection(stage.device, stage.daz1Port);
    EXPECT_EQ(connection.protocol.doOpen(), c.expected) << c.name;
    EXPECT_EQ(device.count("daz1Opens"), c.opens) << c.name;
    // Keep-alives may run only on a link that opened, so a failed open must leave none behind.
    EXPECT_EQ(connection.protocol.isKeepAliveRunning(), c.expected == 0) << c.name;
  }
}

TEST(Daz1ProtocolTest, DeviceDataIsAcknowledgedAndPassedUpOnceEvenWhenRepeated) {
  sim::testing::Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetConfig config = daz1::testing::simConfig(stage.device, stage.daz1Port);
  config.deviceDataRetry = 100ms;
  sim::NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  Connection connection(stage.device, stage.daz1Port);
  ASSERT_EQ(connection.protocol.doOpen(), 0);
  sim::NetFault fault;
  fault.duplicate = 20;
  device.setFault(fault);
  // The flags byte 0x10 asks for an answer. The length, 3, counts the bytes after itself: 10 05
  // 00.
  const Bytes jobStart = {0xA5, 0x00, 0x03, 0x10, 0x05, 0x00};
  ASSERT_EQ(write(connection.protocol, jobStart).status, 0);
  // Only one answer has been asked for so far, so a second acknowledgement belongs to a repeat of
  // it: repeats are acknowledged too, though not passed up.
  ASSERT_TRUE(device.waitFor([&] { return device.count("deviceDataAcks") >= 2; }, 10s));
  // The open's Reply brought the cache up first.
  ASSERT_TRUE(connection.upper.waitFor([&] { return connection.upper.accepted().size() >= 2; }));
  // Another request and its answer: the first answer came up only once.
  ASSERT_EQ(write(connection.protocol, jobStart).status, 0);
  ASSERT_TRUE(connection.upper.waitFor([&] { return connection.upper.accepted().size() >= 3; }));
  const auto accepted = connection.upper.accepted();
  // The cache packet and the two answers. The last byte numbers the answers, so a repeat passed up
  // would show as a fourth packet or as a second 01.
  ASSERT_EQ(accepted.size(), 3u);
  EXPECT_EQ(accepted[1], (Bytes{0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x01}));
  EXPECT_EQ(accepted[2], (Bytes{0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x02}));
  EXPECT_EQ(device.count("deviceDataLost"), 0u);
}

TEST(Daz1ProtocolTest, HostileDatagramsNeitherCompleteAnOpenNorConfirmAWrite) {
  RawSocket peer = RawSocket::openUdp(kLoopback);
  ASSERT_TRUE(peer.valid());
  Connection connection(kLoopback, peer.port());
  // Long enough for the whole series of bad datagrams to fall within one wait. A repeated open
  // request would be read by the peer as the first data frame and end its thread early.
  connection.protocol.answerTimeout = 3000;
  // Gives false on a timeout, an error or an empty datagram, and otherwise trims the buffer to
  // what arrived.
  const auto receive = [&](Bytes& bytes, std::uint32_t& from, std::uint16_t& port) {
    bytes.assign(2048, 0);
    const long n = peer.receiveFrom(bytes.data(), bytes.size(), 5000, &from, &port);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return n > 0;
  };
  // Plays the device for one open and one write. An unexpected request ends the thread without an
  // answer, and the checks on the main thread then fail.
  std::thread device([&] {
    Bytes request;
    std::uint32_t from = 0;
    std::uint16_t port = 0;
    if (!receive(request, from, port) || request.size() < 14 || request[5] != 0x03) return;
    const auto send = [&](const Bytes& bytes) { peer.sendTo(bytes.data(), bytes.size(), from, port); };
    Bytes lying = replyFrame(from, port);
    lying[13] += 1;  // states a byte more than it holds
    Bytes otherMagic = replyFrame(from, port);
    otherMagic[0] = 'X';
    Bytes reserved = replyFrame(from, port);
    reserved[4] = 1;
    const Bytes shortReply = frame(0x00, 0, Bytes(30, 0));
    // Each of these is wrong in its own way: empty, cut off after the magic, a false length, a
    // wrong magic, a set reserved byte, a payload too short, no cache data, an acknowledgement
    // nobody waits for, and a command not used elsewhere here.
    for (const Bytes& bad : {Bytes{}, Bytes{'D', 'A', 'Z', '1'}, lying, otherMagic, reserved, shortReply,
                             replyFrame(from, port, 0), frame(0x30, 1), frame(0x77, 0)})
      send(bad);
    send(replyFrame(from, port));
    // The first ForwardData: wrong acknowledgements first, then its own.
    if (!receive(request, from, port) || request.size() < 14 || request[5] != 0x20) return;
    const unsigned char sequence = request[6];
    const Bytes ack = frame(0x30, sequence);
    // The next sequence number, another command with a foreign number, and the right
    // acknowledgement one byte short of a header. The cast lets 255 go on to 0.
    for (const Bytes& bad : {frame(0x30, static_cast<unsigned char>(sequence + 1)), frame(0x31, 7),
                             Bytes(ack.begin(), ack.begin() + 13)})
      send(bad);
    send(frame(0x30, sequence));
  });
  // In the packet expected below, the length 9 counts the five bytes 50 E0 81 00 FF and the four
  // cache bytes.
  EXPECT_EQ(connection.protocol.doOpen(), 0);
  // Only the good Reply's cache came up.
  EXPECT_EQ(connection.upper.accepted(),
            (std::vector<Bytes>{{0xA5, 0x00, 0x09, 0x50, 0xE0, 0x81, 0x00, 0xFF, 0xC0, 0xC1, 0xC2, 0xC3}}));
  // 50 bytes fit the first chunk, so a single acknowledgement completes the write.
  const Written written = write(connection.protocol, printBytes(50));
  device.join();
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.transferred, 50);
  // The peer's thread has ended, so a wait for an answer during teardown would run its full time.
  // This keeps it short.
  connection.protocol.answerTimeout = 100;
}

TEST(Daz1ProtocolTest, GetCacheNeedsAReplyWithCacheData) {
  struct Case {
    int cacheBytes;
    int expected;
  } cases[] = {{0, 1460}, {1, 0}};
  // 1460 is ERROR_TIMEOUT: a Reply without cache data does not end the wait, so that case lasts
  // the full cacheTimeout. A single cache byte is enough.
  for (const Case& c : cases) {
    RawSocket peer = RawSocket::openUdp(kLoopback);
    ASSERT_TRUE(peer.valid());
    Connection connection(kLoopback, peer.port());
    connection.protocol.cacheTimeout = 500;
    std::thread device([&] {
      unsigned char request[64];
      std::uint32_t from = 0;
      std::uint16_t port = 0;
      // The request is expected to be a bare header of 14 bytes without payload.
      if (peer.receiveFrom(request, sizeof request, 5000, &from, &port) != 14) return;
      // The owner is zero, since fetching the cache does not depend on owning the device. No open
      // comes before it either.
      const Bytes reply = replyFrame(0, 0, c.cacheBytes);
      peer.sendTo(reply.data(), reply.size(), from, port);
    });
    EXPECT_EQ(connection.protocol.getCache(), c.expected) << c.cacheBytes;
    device.join();
    EXPECT_EQ(connection.upper.accepted().size(), c.cacheBytes > 0 ? 1u : 0u);
  }
}
