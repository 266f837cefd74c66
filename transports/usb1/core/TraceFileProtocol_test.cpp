#include "transports/usb1/core/TraceFileProtocol.h"

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;

class TraceFileProtocolTest : public PrintFixture {
 protected:
  static std::string transportString(const std::string& portname) {
    std::string text;
    setStringProperty(text, PropertyKey::Portname, portname);
    return text;
  }

  static bool read(const std::string& name, sim::Bytes& bytes) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes.assign(GetFileSize(file, nullptr), 0);
    DWORD got = 0;
    if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    bytes.resize(got);
    return true;
  }
};

TEST_F(TraceFileProtocolTest, PortNamesKeepOnlySafeCharacters) {
  const struct {
    std::string portname;
    std::string file;
  } cases[] = {
      {"USB001", "USB001"},
      {"..\\..\\windows\\win", "windowswin"},
      {"c:/x:y*?\"<>|", "cxy"},
      {"USB_1-a", "USB_1-a"},
      {"\\\\.\\PIPE\\x", "PIPEx"},
      {std::string(100, 'a'), std::string(64, 'a')},
      {"../", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TraceFileProtocol::safeFileName(c.portname), c.file) << c.portname;
}

TEST_F(TraceFileProtocolTest, WithTracingOffItOnlyForwards) {
  TraceFileProtocol trace(transportString("USB001"));
  EXPECT_FALSE(trace.isTracingPrint());
  EXPECT_FALSE(trace.isTracingScan());
  ScriptedLower lower;
  trace.setPeer(1, &lower);
  Data data = dataOf(hex("01 02 03"));
  trace.doWrite(data);
  EXPECT_EQ(data.getTransferred(), 3);
  sim::Bytes none;
  EXPECT_FALSE(read("c:\\USB001.prn", none));
  // The settings were created off.
  DWORD value = 1;
  ASSERT_TRUE(getSetting("TracePrintData", value, "Settings\\"));
  EXPECT_EQ(value, 0u);
}

TEST_F(TraceFileProtocolTest, PrintTracingCopiesWhatTheWritesTook) {
  setSetting("TracePrintData", 1, "Settings\\");
  TraceFileProtocol trace(transportString("USB001"));
  ASSERT_TRUE(trace.isTracingPrint());
  EXPECT_EQ(trace.getPrintTraceName(), "c:\\USB001.prn");
  sim::Bytes content;
  ASSERT_TRUE(read("c:\\USB001.prn", content));
  EXPECT_TRUE(content.empty());
  ScriptedLower lower;
  lower.takes = 2;
  trace.setPeer(1, &lower);
  Data first = dataOf(hex("01 02 03"));
  trace.doWrite(first);
  Data second = dataOf(hex("04 05"));
  trace.doWrite(second);
  ASSERT_TRUE(read("c:\\USB001.prn", content));
  EXPECT_EQ(content, hex("01 02 04 05"));
}

TEST_F(TraceFileProtocolTest, AHostilePortNameNeverLeavesTheRootFolder) {
  setSetting("TracePrintData", 1, "Settings\\");
  TraceFileProtocol trace(transportString("..\\..\\evil"));
  EXPECT_EQ(trace.getPrintTraceName(), "c:\\evil.prn");
  TraceFileProtocol none(transportString("\\/:"));
  EXPECT_FALSE(none.isTracingPrint());
  TraceFileProtocol missing("");
  EXPECT_FALSE(missing.isTracingPrint());
}

TEST_F(TraceFileProtocolTest, ScanTracingKeepsThePayloadsOfLeadingScanDataPackets) {
  setSetting("TraceScanData", 1, "Settings\\");
  TraceFileProtocol trace(transportString("USB001"));
  ASSERT_TRUE(trace.isTracingScan());
  RecordingPeer upper;
  trace.setPeer(0, &upper);
  sim::Bytes buffer;
  for (std::size_t size : {10u, 20u}) {
    sim::Bytes packet = {0x1B, 0x73, 0x64, static_cast<std::uint8_t>(size), 0, 0, 0, 0};
    packet.resize(8 + size, static_cast<std::uint8_t>(size));
    buffer.insert(buffer.end(), packet.begin(), packet.end());
  }
  // A status packet ends the walk.
  const sim::Bytes status = hex("1B 53 53 00 00 00 00 00 1B 73 64 01 00 00 00 00 09");
  buffer.insert(buffer.end(), status.begin(), status.end());
  Data data = dataOf(buffer);
  trace.doAccept(data);
  ASSERT_EQ(upper.packets().size(), 1u);
  sim::Bytes content;
  ASSERT_TRUE(read("c:\\USB001.raw", content));
  sim::Bytes expected(10, 10);
  expected.insert(expected.end(), 20, 20);
  EXPECT_EQ(content, expected);
}

}  // namespace
