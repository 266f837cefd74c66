// The ESC reply filter between two recording components: whatever way the
// stream is cut, each whole ESC packet goes up once, on its own and in
// order; writes, opens and closes go down.
#include "transports/esc/EscDataProtocol.h"

#include <gtest/gtest.h>

#include "service/model/testing/ComponentProbe.h"

namespace {

using model_testing::Bytes;
using model_testing::ComponentProbe;

// An 8-byte header whose byte 3 gives the payload length: 3 for the letters, 11 bytes in all. The
// status below has length 0 and is a header only; the scan data has length 4 and takes 12 bytes.
const Bytes kVersionReply = {0x1B, 0x73, 0x76, 0x03, 0x00, 0, 0, 0, 'A', 'B', 'C'};
const Bytes kStatus = {0x1B, 0x53, 0x53, 0x00, 0, 0, 0, 0};
const Bytes kScanData = {0x1B, 0x73, 0x64, 0x04, 0x00, 0x00, 0x00, 0x00, 1, 2, 3, 4};

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class EscDataProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The filter sends packets to peer 0 and writes, opens and closes to peer 1.
    filter.setPeer(0, &above);
    filter.setPeer(1, &below);
    above.setPeer(0, &filter);
    below.setPeer(0, &filter);
  }

  void feed(const Bytes& bytes) {
    Data data(bytes.data(), static_cast<int>(bytes.size()));
    filter.doAccept(data);
  }

  ComponentProbe above;
  EscDataProtocol filter;
  ComponentProbe below;
};

TEST_F(EscDataProtocolTest, EveryCutOfTheStreamGivesTheSamePacketsOnce) {
  const Bytes stream = concat({kVersionReply, kScanData, kStatus});
  // The stream has 31 bytes, so the cuts run from 0 to 31. The two end values make one half empty,
  // which must neither add nor lose a packet.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    ComponentProbe probe;
    // A new filter for each cut, so no rest of an earlier round can complete a packet.
    EscDataProtocol layer;
    layer.setPeer(0, &probe);
    Data first(stream.data(), static_cast<int>(cut));
    Data second(stream.data() + cut, static_cast<int>(stream.size() - cut));
    layer.doAccept(first);
    layer.doAccept(second);
    EXPECT_EQ(probe.accepted(), (std::vector<Bytes>{kVersionReply, kScanData, kStatus})) << "cut at " << cut;
  }
}

TEST_F(EscDataProtocolTest, BytesThatCannotStartAPacketAreDroppedAndTheRestGoesUp) {
  // Neither of the two leading bytes is ESC, so the filter has to skip both to find the status
  // packet.
  feed(concat({Bytes{0x00, 0x42}, kStatus}));
  EXPECT_EQ(above.accepted(), std::vector<Bytes>{kStatus});
}

TEST_F(EscDataProtocolTest, AHalfPacketWaitsAndResetForgetsIt) {
  // Nine of the 11 bytes: the header and one letter. Without the reset, the first two bytes of the
  // status would be taken as the missing payload.
  feed(Bytes(kVersionReply.begin(), kVersionReply.begin() + 9));
  EXPECT_TRUE(above.accepted().empty());
  filter.resetStream();
  feed(kStatus);
  EXPECT_EQ(above.accepted(), std::vector<Bytes>{kStatus});
}

TEST_F(EscDataProtocolTest, WritesOpensAndClosesGoDown) {
  Data request(kStatus.data(), static_cast<int>(kStatus.size()));
  filter.doWrite(request);
  // The lower probe's count of written bytes has to come back through the same Data object.
  EXPECT_EQ(request.getTransferred(), static_cast<int>(kStatus.size()));
  EXPECT_EQ(below.written(), std::vector<Bytes>{kStatus});
  EXPECT_EQ(filter.doOpen(), 0);
  EXPECT_EQ(filter.doClose(), 0);
  EXPECT_EQ(below.opens(), 1);
  EXPECT_EQ(below.closes(), 1);
}

}  // namespace
