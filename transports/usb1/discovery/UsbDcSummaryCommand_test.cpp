#include "transports/usb1/discovery/UsbDcSummaryCommand.h"

#include "export/Common/Data.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A device summary reply: header, 34 bytes up to offset 39, then text
// fields of a length byte and their bytes.
Bytes summary(const std::vector<Bytes>& fields, std::size_t padTo = 39) {
  Bytes reply = {0xA5, 0x00, 0x00, 0x50, 0x01, 0x00};
  reply.resize(padTo, 0);
  for (const Bytes& field : fields) {
    reply.push_back(static_cast<unsigned char>(field.size()));
    reply.insert(reply.end(), field.begin(), field.end());
  }
  const std::size_t length = reply.size() - 3;
  reply[1] = static_cast<unsigned char>(length >> 8);
  reply[2] = static_cast<unsigned char>(length);
  return reply;
}

Bytes text(const std::string& value) { return Bytes(value.begin(), value.end()); }

// A reply with raw bytes after its fields (the length word kept right).
Bytes withTail(Bytes reply, const Bytes& tail) {
  reply.insert(reply.end(), tail.begin(), tail.end());
  const std::size_t length = reply.size() - 3;
  reply[1] = static_cast<unsigned char>(length >> 8);
  reply[2] = static_cast<unsigned char>(length);
  return reply;
}

TEST(UsbDcSummaryCommand, SerialNumberIsTheThirdFieldUpToItsZero) {
  const struct {
    const char* name;
    Bytes reply;
    bool found;
    std::string serial;
  } cases[] = {
      {"three fields", summary({text("MODEL"), text("V1"), text(std::string("SN123\0", 6))}), true, "SN123"},
      {"empty fields", summary({{}, {}, text(std::string("S\0", 2))}), true, "S"},
      {"no zero: up to the end", summary({text("M"), text("V"), text("SN9")}), true, "SN9"},
      {"empty third field", summary({text("M"), text("V"), {}}), true, ""},
      {"third field missing", summary({text("M"), text("V")}), false, ""},
      {"second field runs past the end", withTail(summary({text("M")}), {0xC8, 'a', 'b'}), false, ""},
      {"first field runs past the end", withTail(summary({}), {0xFF}), false, ""},
      {"reply ends at offset 39", summary({}), false, ""},
      {"short reply", Bytes{0xA5, 0x00, 0x02, 0x50, 0x01}, false, ""},
      {"another command", Bytes{0xA5, 0x00, 0x03, 0x50, 0x02, 0x00}, false, ""},
      {"another sub-command", Bytes{0xA5, 0x00, 0x03, 0x50, 0x01, 0x01}, false, ""},
  };
  const UsbDcSummaryCommand command;
  for (const auto& c : cases) {
    std::string serial = "unchanged";
    const Data reply(c.reply.data(), static_cast<int>(c.reply.size()));
    EXPECT_EQ(command.getSerialNumber(reply, serial), c.found) << c.name;
    EXPECT_EQ(serial, c.found ? c.serial : "unchanged") << c.name;
  }
}

TEST(UsbDcSummaryCommand, LengthBytesThatPointAnywhereNeverReadPastTheReply) {
  for (int first = 0; first < 256; first += 17) {
    for (int second = 0; second < 256; second += 31) {
      Bytes reply = summary({});
      reply.push_back(static_cast<unsigned char>(first));
      reply.resize(reply.size() + 20, 'x');
      reply.push_back(static_cast<unsigned char>(second));
      const Data data(reply.data(), static_cast<int>(reply.size()));
      std::string serial;
      UsbDcSummaryCommand().getSerialNumber(data, serial);
      EXPECT_LE(serial.size(), reply.size());
    }
  }
}

TEST(UsbDcSummaryCommand, TheRequestIsTheDeviceSummary) {
  const UsbDcSummaryCommand command;
  const Data& packet = command.getPacket();
  EXPECT_EQ(Bytes(packet.getBuffer(), packet.getBuffer() + packet.size()), (Bytes{0xA5, 0x00, 0x03, 0x50, 0x01, 0x00}));
}

}  // namespace
