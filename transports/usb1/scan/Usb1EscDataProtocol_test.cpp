// The Cpd scanner's ESC data protocol between a recording upper peer and a
// scripted adapter: packets cut out of the received stream whatever the
// read boundaries, scan image data gathered into blocks (by size, by the
// buffer's monitor, before any other packet), the discard setting, reset
// after a lost connection, and writes cut into packets.
#include "transports/usb1/scan/Usb1EscDataProtocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/scan/Usb1ScanDataBuffer.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;
using std::chrono::milliseconds;

const sim::Bytes kStatus = {0x1B, 0x53, 0x53, 0x00, 0, 0, 0, 0};

sim::Bytes scanPacket(std::size_t size, unsigned char fill) {
  sim::Bytes packet = {0x1B, 0x73, 0x64, static_cast<unsigned char>(size & 0xFF),
                       static_cast<unsigned char>(size >> 8), 0, 0, 0};
  packet.insert(packet.end(), size, fill);
  return packet;
}

sim::Bytes concat(std::initializer_list<sim::Bytes> parts) {
  sim::Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The adapter's place: records each packet written and answers as scripted.
class AdapterSide : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doWrite(Data& data) override {
    const std::size_t index = writes.size();
    writes.push_back(bytesOf(data));
    const int taken = takes(index, data.size());
    data.setTransferred(taken);
    data.setErrorCode(errorOf(index));
  }
  std::vector<sim::Bytes> writes;
  std::function<int(std::size_t, int)> takes = [](std::size_t, int size) { return size; };
  std::function<int(std::size_t)> errorOf = [](std::size_t) { return 0; };
};

class Usb1EscDataProtocolTest : public PrintFixture {
 protected:
  void build(const std::string& transportString = {}) {
    protocol = std::make_unique<Usb1EscDataProtocol>(transportString);
    protocol->setPeer(0, &upper);
    protocol->setPeer(1, &adapter);
  }
  void TearDown() override {
    protocol.reset();
    PrintFixture::TearDown();
  }
  void receive(const sim::Bytes& bytes) {
    Data data = dataOf(bytes);
    protocol->doAccept(data);
  }
  static std::string withWritePacketSize(LONG size) {
    std::string text;
    setLongProperty(text, PropertyKey::WritePacketSize, size);
    return text;
  }

  RecordingPeer upper;
  AdapterSide adapter;
  std::unique_ptr<Usb1EscDataProtocol> protocol;
};

TEST_F(Usb1EscDataProtocolTest, APacketSplitAcrossReadsGoesUpOnceWhole) {
  build();
  const sim::Bytes reply = {0x1B, 0x73, 0x76, 0x04, 0x00, 0, 0, 0, 'S', 'I', 'M', '1'};
  for (std::size_t cut : {1u, 3u, 8u, 11u}) {
    SCOPED_TRACE(cut);
    const std::size_t before = upper.packets().size();
    receive(sim::Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_EQ(upper.packets().size(), before);
    receive(sim::Bytes(reply.begin() + static_cast<std::ptrdiff_t>(cut), reply.end()));
    ASSERT_EQ(upper.packets().size(), before + 1);
    EXPECT_EQ(upper.packets().back(), reply);
  }
}

TEST_F(Usb1EscDataProtocolTest, ScanDataGoesUpAsOneBlockBeforeTheNextOtherPacket) {
  build();
  const sim::Bytes a = scanPacket(100, 0xA1), b = scanPacket(50, 0xB2);
  // Two data packets and a status in one read, another status on its own.
  receive(concat({a, b, kStatus}));
  receive(kStatus);
  const auto packets = upper.packets();
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[0], concat({a, b}));
  EXPECT_EQ(packets[1], kStatus);
  EXPECT_EQ(packets[2], kStatus);
}

TEST_F(Usb1EscDataProtocolTest, ScanDataThatStopsArrivingIsHandedUpByTheMonitor) {
  build();
  const sim::Bytes a = scanPacket(300, 0x5A);
  const auto start = std::chrono::steady_clock::now();
  receive(a);
  ASSERT_TRUE(upper.waitFor([](const std::vector<sim::Bytes>& p) { return p.size() == 1; }, kBound));
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(Usb1ScanDataBuffer::kMonitorInterval - 20));
  EXPECT_EQ(upper.packets()[0], a);
}

TEST_F(Usb1EscDataProtocolTest, AFullBufferGoesUpInBlocksOfAtMostItsSize) {
  build();
  // 20 packets of 16 KiB (plus headers): the buffer fills after 7 of them.
  sim::Bytes all;
  std::size_t total = 0;
  for (int i = 0; i < 20; ++i) {
    const sim::Bytes packet = scanPacket(16384, static_cast<unsigned char>(i));
    total += packet.size();
    receive(packet);
    all.insert(all.end(), packet.begin(), packet.end());
  }
  receive(kStatus);
  const auto packets = upper.packets();
  ASSERT_GE(packets.size(), 4u);
  sim::Bytes joined;
  for (std::size_t i = 0; i + 1 < packets.size(); ++i) {
    EXPECT_LE(packets[i].size(), static_cast<std::size_t>(Usb1ScanDataBuffer::kMaxAllowedSize));
    EXPECT_GT(packets[i].size(), 16384u);
    joined.insert(joined.end(), packets[i].begin(), packets[i].end());
  }
  EXPECT_EQ(joined.size(), total);
  EXPECT_EQ(joined, all);
  EXPECT_EQ(packets.back(), kStatus);
}

TEST_F(Usb1EscDataProtocolTest, TheDiscardSettingDropsScanDataAndKeepsReplies) {
  setSetting("EscDataProtocolDiscardScanData", 1);
  build();
  EXPECT_TRUE(protocol->getDiscardScanData());
  receive(concat({scanPacket(64, 1), kStatus, scanPacket(64, 2)}));
  protocol->getScanDataBuffer().flush();
  EXPECT_EQ(upper.packets(), std::vector<sim::Bytes>{kStatus});
}

TEST_F(Usb1EscDataProtocolTest, TheDiscardSettingIsCreatedOff) {
  build();
  EXPECT_FALSE(protocol->getDiscardScanData());
  DWORD value = 7;
  ASSERT_TRUE(getSetting("EscDataProtocolDiscardScanData", value));
  EXPECT_EQ(value, 0u);
}

TEST_F(Usb1EscDataProtocolTest, ResetHandsUpHeldDataAndForgetsAHalfPacket) {
  build();
  const sim::Bytes a = scanPacket(32, 0x33);
  receive(concat({a, sim::Bytes(kStatus.begin(), kStatus.begin() + 5)}));
  EXPECT_EQ(protocol->reset(), 0);
  EXPECT_EQ(upper.packets(), std::vector<sim::Bytes>{a});
  // The rest of the half packet no longer completes anything.
  receive(sim::Bytes(kStatus.begin() + 5, kStatus.end()));
  receive(kStatus);
  EXPECT_EQ(upper.packets(), (std::vector<sim::Bytes>{a, kStatus}));
}

TEST_F(Usb1EscDataProtocolTest, ResetHandsUpWhatArrivedOfAScanPacketCutShortAfterTheHeldData) {
  const sim::Bytes held = scanPacket(32, 0x33);
  const sim::Bytes cut = scanPacket(100, 0x44);
  const sim::Bytes version = {0x1B, 0x73, 0x76, 0x04, 0x00, 0, 0, 0, 'S', 'I', 'M', '1'};
  const auto head = [](const sim::Bytes& bytes, std::size_t n) {
    return sim::Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
  };
  struct Case {
    const char* name;
    sim::Bytes received;
    bool discard;
    // The bytes handed up by the time the reset returns.
    sim::Bytes up;
  };
  const Case cases[] = {
      {"cut in the payload", concat({held, head(cut, 8 + 10)}), false, concat({held, scanPacket(10, 0x44)})},
      {"cut one byte into the payload", head(cut, 9), false, scanPacket(1, 0x44)},
      {"cut after the header", concat({held, head(cut, 8)}), false, held},
      {"cut in the header", concat({held, head(cut, 5)}), false, held},
      {"a reply cut short", concat({held, head(version, 10)}), false, held},
      {"scan data discarded", concat({held, head(cut, 50)}), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    if (c.discard) protocol->setDiscardScanData();
    const std::size_t before = upper.packets().size();
    // What went up since the case began, joined (the monitor may have
    // handed the held data up on its own already).
    const auto upSince = [&] {
      const auto packets = upper.packets();
      sim::Bytes joined;
      for (std::size_t i = before; i < packets.size(); ++i)
        joined.insert(joined.end(), packets[i].begin(), packets[i].end());
      return joined;
    };
    receive(c.received);
    EXPECT_EQ(protocol->reset(), 0);
    EXPECT_EQ(upSince(), c.up);
    // The stream starts clean: the rest of the cut packet completes nothing.
    receive(sim::Bytes(cut.begin() + 50, cut.end()));
    receive(kStatus);
    EXPECT_EQ(upSince(), concat({c.up, kStatus}));
  }
}

TEST_F(Usb1EscDataProtocolTest, WritesAreCutIntoPacketsOfTheWritePacketSize) {
  struct Case {
    const char* name;
    std::string transportString;
    int size;
    std::vector<std::size_t> packets;
  };
  const Case cases[] = {
      {"no size in the transport string", "", 10, {10}},
      {"size 4", withWritePacketSize(4), 10, {4, 4, 2}},
      {"exact multiple", withWritePacketSize(5), 10, {5, 5}},
      {"empty data", withWritePacketSize(4), 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adapter.writes.clear();
    build(c.transportString);
    Data data(c.size, 0x77);
    protocol->doWrite(data);
    EXPECT_EQ(data.getErrorCode(), 0);
    EXPECT_EQ(data.getTransferred(), c.size);
    std::vector<std::size_t> sizes;
    for (const auto& w : adapter.writes) sizes.push_back(w.size());
    EXPECT_EQ(sizes, c.packets);
  }
}

TEST_F(Usb1EscDataProtocolTest, AFailedOrStuckChunkEndsTheWrite) {
  struct Case {
    const char* name;
    std::function<int(std::size_t, int)> takes;
    std::function<int(std::size_t)> errorOf;
    int error;
    int transferred;
    std::size_t writes;
  };
  const Case cases[] = {
      {"second chunk fails", [](std::size_t, int size) { return size; },
       [](std::size_t i) { return i == 1 ? ERROR_GEN_FAILURE : 0; }, ERROR_GEN_FAILURE, 4, 2},
      {"short chunks are resumed", [](std::size_t, int size) { return size > 3 ? 3 : size; },
       [](std::size_t) { return 0; }, 0, 10, 4},
      {"no byte taken, no error", [](std::size_t i, int size) { return i == 0 ? size : 0; },
       [](std::size_t) { return 0; }, ERROR_IO_DEVICE, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adapter.writes.clear();
    adapter.takes = c.takes;
    adapter.errorOf = c.errorOf;
    build(withWritePacketSize(4));
    Data data(10, 0x55);
    protocol->doWrite(data);
    EXPECT_EQ(data.getErrorCode(), c.error);
    EXPECT_EQ(data.getTransferred(), c.transferred);
    EXPECT_EQ(adapter.writes.size(), c.writes);
    // What was not written stays at the front of the data.
    EXPECT_EQ(data.size(), 10 - c.transferred);
  }
}

}  // namespace
