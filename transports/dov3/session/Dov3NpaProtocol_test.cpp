#include "transports/dov3/session/Dov3NpaProtocol.h"

#include <gtest/gtest.h>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "transports/dov3/testing/ComponentProbe.h"

using namespace dov3::testing;

namespace {

const Bytes kAlert = {0xA5, 0x00, 0x05, 0x40, 0xFF, 0x01, 0x00, 0x00};
const Bytes kReply = {0xA5, 0x00, 0x03, 0x00, 0x10, 0x7F};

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

TEST(Dov3NpaProtocolTest, BytesThatAreNoPacketGoUpAsTheyCame) {
  const struct {
    const char* name;
    Bytes in;
    std::vector<Bytes> up;
  } cases[] = {
      {"scan reply", {0x1B, 's', 'd', 1, 2}, {{0x1B, 's', 'd', 1, 2}}},
      {"packet then other bytes", concat({kReply, {0x1B, 1}}), {kReply, {0x1B, 1}}},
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
