/*
 * Compares the simulator's packet builders and parsers with bytes written out by hand, so a change
 * of layout on either side shows as a failed test. Expected bytes are mostly hexadecimal text
 * turned into Bytes by the helper below; the builders run on fixed arguments and need no device.
 * The stream tests also look at what remains in the stream after the call, since the takers
 * consume whole units and leave an unfinished one for the next call.
 */
#include "sim/Packets.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

// Dereferences the optional unchecked, so the text must be valid pairs of digits. Malformed
// packets in the tests below are still well-formed hexadecimal; an empty text gives empty Bytes.
Bytes hex(const std::string& text) { return *parseHex(text); }

TEST(SimPackets, HexTextRoundTripsAndRefusesBrokenText) {
  EXPECT_EQ(parseHex("A5 00 06"), (Bytes{0xA5, 0x00, 0x06}));
  EXPECT_EQ(parseHex("a50006"), (Bytes{0xA5, 0x00, 0x06}));
  EXPECT_EQ(parseHex(""), Bytes{});
  // "A 5" and "A5 0" show that a blank may stand between pairs but does not complete or split one.
  for (const char* bad : {"A", "A 5", "G0", "A5 0"}) EXPECT_FALSE(parseHex(bad)) << bad;
  EXPECT_EQ(hexText({0xA5, 0x00, 0x0C}), "A5 00 0C");
}

// The replies and alerts a device gives, byte for byte where the host reads them.
TEST(SimPackets, NpaRepliesAndAlertsHaveTheirLayouts) {
  // The size covers the whole packet, while start pins down just its leading bytes, so bytes after
  // start are compared only where a later check names them.
  struct Case {
    const char* name;
    Bytes packet;
    std::size_t size;
    Bytes start;  // the first bytes
  } cases[] = {
      {"job start", npa::jobStartReply(0x0102), 9, hex("A5 00 06 50 05 00 00 01 02")},
      {"job end", npa::jobEndReply(hex("A5 00 06 50 05 01 00 00 07")), 9, hex("A5 00 06 50 05 01 00 00 07")},
      {"jobs completed", npa::jobsCompletedReply(true, 3), 26, hex("A5 00 17 50 05 02")},
      {"jobs not yet completed", npa::jobsCompletedReply(false, 3), 11, hex("A5 00 08 50 05 02")},
      {"cache", npa::cacheReply(0x01, 0x0203), 24, hex("A5 00 15 50 E0 81 00 FF")},
      {"serial number", npa::serialNumberReply("AB123"), 16, hex("A5 00 0D 50 E0 81 00 02 00 16 05 41 42 31 32 33")},
      {"power-on reset", npa::powerOnResetAlert(), 8, hex("A5 00 05 50 FF 01 00 00")},
      {"status alert", npa::statusAlert(0x11, 0x2233), 24, hex("A5 00 15 50 F0 73 01 01 10 01 10 00")},
      {"cancel acknowledged", npa::cancelAcknowledgedAlert(), 12, hex("A5 00 09 50 F0 73 01 01 08 01 08 00")},
      {"extension alert", npa::extensionAlert(0x04), 8, hex("A5 00 05 50 F0 03 04")},
      {"panel alert", npa::panelAlert({0x01}), 8, hex("A5 00 05 50 F0 E1 01")},
      {"ink alert", npa::inkAlert(), 8, hex("A5 00 05 50 F0 01")},
      {"wrapped accepted", npa::wrappedDataAnswer(true), 5, hex("A5 00 02 00 00")},
      {"wrapped refused", npa::wrappedDataAnswer(false), 5, hex("A5 00 02 80 00")},
      {"echo", npa::echoReply(hex("A5 00 05 50 E0 E1 03 01")), 8, hex("A5 00 05 50 E0 E1 03 01")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.packet.size(), c.size) << c.name;
    // Must stop the test here when the packet is too short, because the next line builds a range
    // of start.size() bytes from it.
    ASSERT_GE(c.packet.size(), c.start.size()) << c.name;
    EXPECT_EQ(Bytes(c.packet.begin(), c.packet.begin() + static_cast<std::ptrdiff_t>(c.start.size())), c.start) << c.name;
    // Every packet's length field counts the bytes after it.
    EXPECT_EQ((c.packet[1] << 8 | c.packet[2]) + 3u, c.packet.size()) << c.name;
  }
  const Bytes status = npa::statusAlert(0x11, 0x2233);
  EXPECT_EQ(status[18], 0x11);
  EXPECT_EQ(status[22], 0x22);
  EXPECT_EQ(status[23], 0x33);
  const Bytes cache = npa::cacheReply(0x01, 0x0203);
  // Each field is a 16-bit number, a length byte and its value: 00 11 is field 17 with one byte
  // 01, and 00 12 is field 18 with two bytes 02 03.
  EXPECT_EQ(Bytes(cache.begin() + 15, cache.end()), hex("00 11 01 01 00 12 02 02 03"));
}

TEST(SimPackets, DeviceSummaryCarriesPacketSizeAndSerialNumber) {
  const Bytes summary = npa::deviceSummaryReply(0x1000, "MODEL", "SN42");
  ASSERT_GE(summary.size(), 31u);
  EXPECT_EQ(summary[29] << 8 | summary[30], 0x1000);
  EXPECT_EQ((summary[1] << 8 | summary[2]) + 3u, summary.size());
  // Past two length-prefixed fields from offset 39 the third holds the serial.
  std::size_t p = 39;
  // Steps over the length byte and the data it counts. The first length is 39, so the second field
  // starts at 39 + 1 + 39 = 79.
  for (int field = 0; field < 2; ++field) p += 1 + summary[p];
  ASSERT_LT(p + 1, summary.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&summary[p + 1])), "SN42");
  EXPECT_EQ(summary[39], 39);  // the same fields when byte 39 is taken for their position
}

TEST(SimPackets, NpaPacketsSplitOnlyWhenWhole) {
  std::vector<Bytes> packets;
  EXPECT_TRUE(npa::splitPackets(hex("A5 00 03 50 01 00 A5 00 02 00 03"), packets));
  EXPECT_EQ(packets.size(), 2u);
  // In turn: a length of 3 with two bytes behind it, a stray byte after a whole packet, a first
  // byte that is not A5, a length with no room for a command, and no packet at all.
  for (const char* bad : {"A5 00 03 50 01", "A5 00 03 50 01 00 00", "00 A5 00 02 00 03", "A5 00 01 50", ""})
    EXPECT_FALSE(npa::splitPackets(hex(bad), packets)) << bad;
}

TEST(SimPackets, EscRequestsAreCutFromTheStream) {
  // Holds a stray 00, an eight-byte request, a parameter set whose bytes 6-7 (03 00) announce
  // three payload bytes, and the first three bytes of an unfinished request.
  Bytes stream = hex("00 1B 53 44 01 00 00 00 00 1B 44 50 53 00 00 03 00 AA BB CC 1B 53 47");
  const auto requests = esc::takeRequests(stream);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].bytes, hex("1B 53 44 01 00 00 00 00"));
  EXPECT_EQ(requests[1].bytes, hex("1B 44 50 53 00 00 03 00 AA BB CC"));  // parameter set with its payload
  EXPECT_EQ(stream, hex("1B 53 47"));  // waits for the rest
  EXPECT_EQ(esc::classify(hex("1B 53 47 00 00 00 00 00")), esc::Kind::ScanGo);
  EXPECT_EQ(esc::classify(hex("1B 53 44 05 00 00 00 00")), esc::Kind::Status);
  EXPECT_EQ(esc::scanData({1, 2, 3}), hex("1B 73 64 03 00 00 00 00 01 02 03"));
  EXPECT_EQ(esc::status(7), hex("1B 53 53 07 00 00 00 00"));
}

TEST(SimPackets, ObjectStoreMessagesAreFramedAndRead) {
  const std::string request =
      "<?xml version=\"1.0\"?>\r\n<method name=\"callMethod\" requestID=\"1000\">\r\n"
      "  <arg name=\"objName\">jobFactory</arg>\r\n  <arg name=\"method\">create</arg>\r\n"
      "  <arg name=\"params\">\r\n  <ListElem>\r\n  </ListElem>\r\n</arg>\r\n</method>\r\n";
  Bytes stream = objectstore::frame(objectstore::PacketType::Message, bytesOf(request));
  EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 8),
            (Bytes{0xCC, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(request.size() >> 8), static_cast<std::uint8_t>(request.size())}));
  stream.push_back(0xCC);  // the start of the next one
  std::vector<std::string> messages;
  EXPECT_TRUE(objectstore::takeMessages(stream, messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(stream.size(), 1u);
  objectstore::Request parsed;
  ASSERT_TRUE(objectstore::parseRequest(messages[0], parsed));
  EXPECT_EQ(parsed.verb, "callMethod");
  EXPECT_EQ(parsed.requestId, 1000);
  EXPECT_EQ(parsed.args["objName"], "jobFactory");
  EXPECT_EQ(parsed.args["method"], "create");

  // The first byte is no known packet type, so the call fails and drops the whole stream.
  Bytes garbage = {0x12, 0, 0, 0, 0, 0, 0, 1, 0};
  EXPECT_FALSE(objectstore::takeMessages(garbage, messages));
  EXPECT_TRUE(garbage.empty());
  EXPECT_EQ(objectstore::response(7, -1),
            "<?xml version=\"1.0\"?>\r\n<response requestID=\"7\"><IntegerElem>-1</IntegerElem></response>\r\n");
}

TEST(SimPackets, UsbDescriptorsCarryIdsAndStrings) {
  const Bytes device = usb::deviceDescriptor(0x1A2B, 0x3C4D);
  ASSERT_EQ(device.size(), 18u);
  EXPECT_EQ(device[8] | device[9] << 8, 0x1A2B);
  EXPECT_EQ(device[10] | device[11] << 8, 0x3C4D);
  EXPECT_EQ(device[16], 3);  // the serial number string
  EXPECT_EQ(usb::configurationDescriptor()[6], 4);  // the configuration string
  const Bytes text = usb::stringDescriptor(3, "SN1");
  // 08 is the full length, two header bytes plus two for each of three characters; 03 marks a
  // string descriptor.
  EXPECT_EQ(text, hex("08 03 53 00 4E 00 31 00"));
  const Bytes pipes = usb::pipeConfiguration({{512, 0x81, 2}, {64, 0x02, 2}});
  // Four bytes of count and eight entries of eight bytes make 68, although just two pipes are
  // given.
  ASSERT_EQ(pipes.size(), 68u);
  EXPECT_EQ(pipes[0], 2);
  EXPECT_EQ(Bytes(pipes.begin() + 4, pipes.begin() + 20), hex("00 02 81 00 02 00 00 00 40 00 02 00 02 00 00 00"));
}

}  // namespace
}  // namespace sim
