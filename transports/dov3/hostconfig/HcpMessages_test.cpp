// The host-configuration wire formats, with answers built here byte by byte
// (not by the simulator), including lying lengths and hostile strings.
#include "transports/dov3/hostconfig/HcpMessages.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A plain dotted reader, so that these cases need no Winsock.
ULONG dottedAddress(const std::string& text) {
  in_addr a{};
  return ::inet_pton(AF_INET, text.c_str(), &a) == 1 ? ntohl(a.s_addr) : 0xFFFFFFFF;
}

void label(Bytes& out, const std::string& text) {
  out.push_back(static_cast<unsigned char>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// A response: `questions` copies of the query's question, then one answer
// of `type` for "<instance>.<service>._udp.local" with the strings.
Bytes answer(const std::vector<std::string>& strings, int questions = 0, const std::string& service = "_host-config",
             int type = 16, int answers = 1) {
  Bytes out = {0, 0, 0x84, 0, 0, static_cast<unsigned char>(questions), 0, static_cast<unsigned char>(answers),
               0, 0, 0,    0};
  for (int i = 0; i < questions; ++i) {
    label(out, "_host-config");
    label(out, "_udp");
    label(out, "local");
    out.insert(out.end(), {0, 0, 33, 0, 1});
  }
  label(out, "SIMPRN");
  label(out, service);
  label(out, "_udp");
  label(out, "local");
  out.push_back(0);
  Bytes data;
  for (const auto& s : strings) label(data, s);
  out.insert(out.end(), {0, static_cast<unsigned char>(type), 0x80, 1, 0, 0, 0x11, 0x94,
                         static_cast<unsigned char>(data.size() >> 8), static_cast<unsigned char>(data.size())});
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

bool read(const Bytes& bytes, HcpDeviceRecord& record) {
  return hcp::readAnswer(bytes.data(), bytes.size(), record, dottedAddress);
}

}  // namespace

TEST(HcpMessagesTest, TheQueryIsTheFixed41Bytes) {
  auto query = hcp::makeQuery();
  ASSERT_EQ(query->size(), 41);
  const Bytes head(query->getBuffer(), query->getBuffer() + 12);
  EXPECT_EQ(head, (Bytes{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(query->getBuffer() + 13), 12), "_host-config");
  EXPECT_EQ(Bytes(query->getBuffer() + 36, query->getBuffer() + 41), (Bytes{0, 0, 33, 0, 1}));
}

TEST(HcpMessagesTest, AnAnswerFillsTheRecordFromItsKeys) {
  HcpDeviceRecord record;
  // The MAC as the device sends it: each byte's bits reversed.
  ASSERT_TRUE(
      read(answer({"IPADDRESS \"192.168.1.20\"", "IPNETMASK \"255.255.255.0\"", "PRINTERVIDPID 1\"0ABC0005\"",
                   "IPGATEWAY \"192.168.1.1\"", "IPNAME \"printer one\"", "MACUAA \"00005588DD44\"",
                   "IPADDRSOURCE \"1\"", "PASSWORDSET \"TRUE\"", "1284STRID MFG:X;\"MDL:Y;\"", "CPDATTACHED \"A 1\"",
                   "CPDATTACHED \"A 2\"", "ADAPTERNAME \"eth\"", "ipaddress \"10.0.0.1\"", "NOBLANK"},
                  1),
           record));
  EXPECT_EQ(record.getAddress(), 0xC0A80114u);
  EXPECT_EQ(record.getNetMask(), 0xFFFFFF00u);
  EXPECT_EQ(record.getGateway(), 0xC0A80101u);
  EXPECT_EQ(record.getVidPidKind(), 1);
  EXPECT_EQ(record.getVendorId(), 0x0ABCu);
  EXPECT_EQ(record.getProductId(), 0x0005u);
  EXPECT_EQ(record.getMacAddress(), "0000AA11BB22");
  EXPECT_EQ(record.getHostName(), "printer one");
  EXPECT_EQ(record.getAddressSource(), 1);
  EXPECT_TRUE(record.getPasswordSet());
  EXPECT_EQ(record.getDeviceIds(), (std::list<std::string>{"MDL:Y;"}));
  EXPECT_EQ(record.getAttached(), (std::list<LONG>{1, 0}));
  EXPECT_EQ(record.getAdapterName(), "eth");
}

TEST(HcpMessagesTest, KeyValueStringsFollowTheirRules) {
  const struct {
    const char* text;
    const char* mac;
    ULONG address;
    size_t ids;
    LONG attached;  // -1: none added
    LONG port;
  } cases[] = {
      {"IPADDRESS 10.0.0.9", "", 0x0A000009, 0, -1, 1},   // unquoted
      {"IPADDRESS \"not an address\"", "", 0, 0, -1, 1},  // ignored
      {"IPADDRESS \"255.255.255.255\"", "", 0xFFFFFFFF, 0, -1, 1},
      {"MACUAA \"0000AA11BB2\"", "", 0, 0, -1, 1},  // 11 digits: no MAC
      {"MACUAA \"0000AA11BBZZ\"", "", 0, 0, -1, 1},
      {"MACUAA 00005588DD44", "0000AA11BB22", 0, 0, -1, 1},
      {"1284STRID MFG:X;", "", 0, 0, -1, 1},  // no quote: nothing
      {"CPDATTACHED \"1\"", "", 0, 0, 0, 1},  // no blank: not attached
      {"CPDATTACHED \"x 1\"", "", 0, 0, 1, 1},
      {"PRINTERVIDPID 2\"0ABC0005\"", "", 0, 0, -1, 2},
      {"PRINTERVIDPID X\"0ABC0005\"", "", 0, 0, -1, 1},  // no port digit: ignored
  };
  for (const auto& c : cases) {
    HcpDeviceRecord record;
    hcp::readKeyValue(c.text, record, dottedAddress);
    EXPECT_EQ(record.getMacAddress(), c.mac) << c.text;
    EXPECT_EQ(record.getAddress(), c.address) << c.text;
    EXPECT_EQ(record.getDeviceIds().size(), c.ids) << c.text;
    if (c.attached < 0) EXPECT_TRUE(record.getAttached().empty()) << c.text;
    else EXPECT_EQ(record.getAttached(), (std::list<LONG>{c.attached})) << c.text;
    EXPECT_EQ(record.getVidPidKind(), c.port) << c.text;
  }
}

TEST(HcpMessagesTest, DatagramsThatAreNoServiceAnswerLeaveTheRecordAlone) {
  const auto made = hcp::makeQuery();
  const Bytes query(made->getBuffer(), made->getBuffer() + made->size());
  Bytes lying = answer({"IPADDRESS \"10.0.0.1\""});
  lying[lying.size() - 21 - 2] = 0x40;  // RDATA length far past the end
  Bytes cutName = answer({"IPADDRESS \"10.0.0.1\""});
  cutName.resize(20);
  Bytes pointer = answer({"IPADDRESS \"10.0.0.1\""});
  pointer[12] = 0xC0;  // a compression pointer in the answer's name
  Bytes noAnswers = answer({"IPADDRESS \"10.0.0.1\""}, 0, "_host-config", 16, 0);
  Bytes manyClaimed = answer({"IPADDRESS \"10.0.0.1\""}, 0, "_other", 16, 200);  // count lies
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"our own query", query},
      {"12 bytes", Bytes(12, 0x80)},
      {"another service", answer({"IPADDRESS \"10.0.0.1\""}, 0, "_printer")},
      {"no TXT", answer({"IPADDRESS \"10.0.0.1\""}, 0, "_host-config", 33)},
      {"lying data length", lying},
      {"name cut short", cutName},
      {"compression pointer", pointer},
      {"no answer counted", noAnswers},
      {"answer count past the end", manyClaimed},
  };
  for (const auto& c : cases) {
    HcpDeviceRecord record;
    record.setHostName("before");
    EXPECT_FALSE(read(c.bytes, record)) << c.what;
    EXPECT_EQ(record.getHostName(), "before") << c.what;
    EXPECT_EQ(record.getAddress(), 0u) << c.what;
  }
}

TEST(HcpMessagesTest, AHugeTxtRecordIsBoundedAndAStringRunningPastItsDataIsDropped) {
  // 200 strings of 252 bytes: near the 16-bit data length.
  std::vector<std::string> strings(200, "1284STRID \"" + std::string(240, 'x') + "\"");
  strings.push_back("IPNAME \"" + std::string(240, 'n') + "\"");
  HcpDeviceRecord record;
  ASSERT_TRUE(read(answer(strings), record));
  EXPECT_EQ(record.getDeviceIds().size(), HcpDeviceRecord::kMaxListEntries);
  EXPECT_EQ(record.getHostName(), std::string(240, 'n'));

  Bytes cut = answer({"IPNAME \"a\"", "IPADDRESS \"10.0.0.1\""});
  cut[cut.size() - 21] = 200;  // the second string claims more than its record holds
  HcpDeviceRecord partial;
  ASSERT_TRUE(read(cut, partial));
  EXPECT_EQ(partial.getHostName(), "a");
  EXPECT_EQ(partial.getAddress(), 0u);
}

TEST(HcpMessagesTest, SetAddressDatagramsCarryThePermutedMacAndTheirText) {
  HcpDeviceRecord dhcp;
  dhcp.setMacAddress("0000AA11BB22");
  dhcp.setAddress(0xC0A80114);
  dhcp.setAddressSource(1);
  HcpDeviceRecord fixed = dhcp;
  fixed.setAddressSource(0);
  fixed.setNewAddress(0x0A000005);
  fixed.setNewNetMask(0xFF000000);
  fixed.setNewGateway(0x0A000001);
  const struct {
    const HcpDeviceRecord* request;
    std::string text;
  } cases[] = {{&dhcp, "IPDHCPENABLE 1\n"}, {&fixed, "IPADDRESS 10.0.0.5\nIPNETMASK 255.0.0.0\nIPGATEWAY 10.0.0.1\n"}};
  for (const auto& c : cases) {
    auto datagram = hcp::makeSetAddress(*c.request);
    ASSERT_TRUE(datagram);
    const Bytes bytes(datagram->getBuffer(), datagram->getBuffer() + datagram->size());
    ASSERT_EQ(bytes.size(), 34 + c.text.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12),
              (Bytes{'H', 'C', 'P', '1', 0, 1, 0, 0, 0x55, 0x88, 0xDD, 0x44}));
    EXPECT_EQ(Bytes(bytes.begin() + 22, bytes.begin() + 28), (Bytes{0xC0, 0xA8, 0x01, 0x14, 0, 1}));
    EXPECT_EQ(bytes[33], c.text.size());
    EXPECT_EQ(std::string(bytes.begin() + 34, bytes.end()), c.text);
  }
}

TEST(HcpMessagesTest, OnlyAReplyForThePendingMacEndsTheRequest) {
  HcpDeviceRecord request;
  request.setMacAddress("0000AA11BB22");
  auto reply = [](Bytes mac, unsigned status) {
    Bytes bytes(30, 0);
    std::copy(mac.begin(), mac.end(), bytes.begin() + 6);
    bytes[26] = static_cast<unsigned char>(status >> 8);
    bytes[27] = static_cast<unsigned char>(status);
    return bytes;
  };
  const Bytes wire = {0, 0, 0x55, 0x88, 0xDD, 0x44};
  Bytes shortReply = reply(wire, 0);
  shortReply.resize(27);
  const struct {
    Bytes bytes;
    bool matched;
    DWORD result;
  } cases[] = {
      {reply(wire, 0), true, 0},
      {reply(wire, 1), true, 1325},
      {reply(wire, 7), true, 1117},
      {reply({0, 0, 0xAA, 0x11, 0xBB, 0x22}, 0), false, 99},  // the MAC unpermuted: another device
      {shortReply, false, 99},
  };
  for (const auto& c : cases) {
    DWORD result = 99;
    EXPECT_EQ(hcp::checkSetAddressReply(c.bytes.data(), c.bytes.size(), request, result), c.matched);
    EXPECT_EQ(result, c.result);
  }
  HcpDeviceRecord noMac;
  EXPECT_EQ(hcp::makeSetAddress(noMac), nullptr);
}

TEST(HcpMessagesTest, TheMacMappingIsItsOwnInverseAndMovesBytes) {
  int moved = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const unsigned char b = static_cast<unsigned char>(byte);
    EXPECT_EQ(hcp::permuteMacByte(hcp::permuteMacByte(b)), b);
    moved += hcp::permuteMacByte(b) != b;
  }
  EXPECT_GT(moved, 200);
}
