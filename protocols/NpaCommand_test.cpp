#include "protocols/NpaCommand.h"

#include "protocols/testing/Hex.h"

#include <gtest/gtest.h>

using protocols_testing::hex;
using protocols_testing::hexOf;

namespace {

struct PredicateCase {
  const char* packet;
  bool valid, lengthConsistent, continued, rejected, final, alert;
};

TEST(NpaCommandTest, PredicatesOnTheHeldPacket) {
  const PredicateCase cases[] = {
      {"A5 00 03 50 01 00", true, true, false, false, true, false},
      {"A5 00 03 70 01 00", true, true, true, false, false, false},
      {"A5 00 03 D0 01 00", true, true, false, true, true, false},
      {"A5 00 05 50 01 00 00", true, false, false, false, false, false},
      // Alerts: more than 7 bytes with command 0xF0-0xFF.
      {"A5 00 04 50 F3 01 00", true, true, false, false, true, false},
      {"A5 00 05 50 F3 01 00 00", true, true, false, false, true, true},
      {"A5 00 05 50 FF 01 00 00", true, true, false, false, true, true},
      {"A5 00 05 50 EF 01 00 00", true, true, false, false, true, false},
      // A length field that lies does not make an alert less an alert.
      {"A5 FF FF 50 F0 01 00 00", true, false, false, false, false, true},
      // Too short for flags: nothing but valid (and the length test).
      {"A5 00 01 50", true, true, false, false, false, false},
      {"A5 00", true, false, false, false, false, false},
      {"A5", true, false, false, false, false, false},
      {"", false, false, false, false, false, false},
      {"A4 00 03 50 01 00", false, false, false, false, false, false},
  };
  for (const PredicateCase& c : cases) {
    SCOPED_TRACE(c.packet);
    const NpaCommand command(hex(c.packet));
    EXPECT_EQ(command.isValid(), c.valid);
    EXPECT_EQ(command.isLengthConsistent(), c.lengthConsistent);
    EXPECT_EQ(command.isContinued(), c.continued);
    EXPECT_EQ(command.isRejected(), c.rejected);
    EXPECT_EQ(command.isFinal(), c.final);
    EXPECT_EQ(command.isAlert(), c.alert);
  }
}

struct ReplyCase {
  const char* request;
  const char* reply;
  bool matches;
};

TEST(NpaCommandTest, RepliesMatchByCommandAndSubCommand) {
  const ReplyCase cases[] = {
      // Cache request: byte 7 may be 0xF0 in place of 0xFF.
      {"A5 00 05 50 E0 81 00 FF", "A5 00 06 50 E0 81 00 F0 12", true},
      {"A5 00 05 50 E0 81 00 FF", "A5 00 06 50 E0 81 00 FF 12", true},
      {"A5 00 05 50 E0 81 00 FF", "A5 00 06 50 E0 81 00 F1 12", false},
      {"A5 00 05 50 E0 81 00 FF", "A5 00 06 50 E0 82 00 FF 12", false},
      {"A5 00 05 50 E0 81 00 FF", "A5 00 06 50 E0 81 01 FF 12", false},
      // Compared only as far as the reply reaches.
      {"A5 00 05 50 E0 81 00 FF", "A5 00 02 50 E0", true},
      {"A5 00 05 50 E0 81 00 FF", "A5 00 03 50 E0 81", true},
      {"A5 00 05 50 E0 81 00 FF", "A5 00 02 50", false},
      // Flags and length of the reply do not count.
      {"A5 00 05 50 E0 81 00 FF", "A5 12 34 D0 E0 81 00 FF", true},
      // Byte 7 is compared only for 0x81 requests.
      {"A5 00 0D 50 E0 84 00 01 00 00", "A5 00 05 50 E0 84 00 77", true},
      {"A5 00 0D 50 E0 84 00 01 00 00", "A5 00 05 50 E0 84 01 01", false},
      // Byte 6 is compared only for command 0xE0.
      {"A5 00 06 50 05 00 00 00 00", "A5 00 06 50 05 00 33 12 34", true},
      {"A5 00 06 50 05 00 00 00 00", "A5 00 06 50 05 01 00 12 34", false},
      {"A5 00 06 50 05 00 00 00 00", "A5 00 06 50 06 00 00 12 34", false},
      {"A5 00 06 50 05 00 00 00 00", "A6 00 06 50 05 00 00 12 34", false},
      // A request too short to hold a byte the reply has cannot match it.
      {"A5 00 02 50 E0", "A5 00 03 50 E0 81", false},
      {"A5 00 02 50 E0", "A5 00 02 50 E0", true},
      {"A5 00 01 50", "A5 00 02 50 E0", false},
      {"", "A5 00 02 50 E0", false},
      {"A4 00 02 50 E0", "A5 00 02 50 E0", false},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(std::string(c.request) + " <- " + c.reply);
    EXPECT_EQ(NpaCommand(hex(c.request)).matchesReply(hex(c.reply)), c.matches);
  }
}

TEST(NpaCommandTest, ObjectStorePacketsAreUnwrapped) {
  const struct {
    const char* packet;
    const char* payload;
  } cases[] = {
      {"BB 00 00 00 00 00 00 03 41 42 43 44", "41 42 43"},
      {"12 00 00 00 00 00 00 03 41 42 43 44", "12 00 00 00 00 00 00 03 41 42 43 44"},
      {"CC 00 00 00 00 00 00 09 41 42 43", "41 42 43"},
      {"DD 00 00 00 FF FF FF FF 41", "41"},
      {"AA 00 00 00 00 00 00 00", ""},
      {"EE 00 00 00 00 00 00", "EE 00 00 00 00 00 00"},
      {"FF 00 00 00 00 00 00 01 7A", "7A"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packet);
    EXPECT_EQ(hexOf(unwrapObjectStorePacket(hex(c.packet))), c.payload);
  }
  EXPECT_EQ(packetToText(hex("3C 61 3E 00 62")), std::string("<a>\0b", 5));
}

TEST(NpaCommandTest, PacketIsACopyOfTheBytesGiven) {
  const unsigned char bytes[] = {0xA5, 0x00, 0x03, 0x50, 0x01, 0x00};
  NpaCommand command(bytes, sizeof bytes);
  EXPECT_EQ(command.size(), 6);
  EXPECT_EQ(hexOf(command.getPacket()), "A5 00 03 50 01 00");
  EXPECT_EQ(NpaCommand(nullptr, 4).size(), 0);
  EXPECT_EQ(NpaCommand::packetByte(command.getPacket(), 5), 0x00);
  EXPECT_EQ(NpaCommand::packetByte(command.getPacket(), 6), -1);
  EXPECT_EQ(NpaCommand::packetByte(command.getPacket(), -1), -1);
}

}  // namespace
