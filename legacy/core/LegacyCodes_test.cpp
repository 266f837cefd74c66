#include "legacy/core/LegacyCodes.h"

#include <gtest/gtest.h>

namespace legacy {
namespace {

TEST(LegacyCodesTest, Win32ResultsOfJobsAndWritesMapToLegacyResults) {
  struct Case {
    DWORD win32;
    LONG job;
    LONG write;
  };
  const Case cases[] = {
      {ERROR_SUCCESS, BCE_OKAY, BCE_OKAY},
      {ERROR_BUSY, BCE_PRNBUSY, BCE_FAIL},
      {ERROR_NOT_FOUND, DEVERR_CONNECT, DEVERR_CONNECT},
      {ERROR_INVALID_HANDLE, DEVERR_INVHANDLE, DEVERR_INVHANDLE},
      {ERROR_NOT_SUPPORTED, BCE_FAIL, DEVERR_PROTOCOL},
      {ERROR_INVALID_FUNCTION, BCE_FAIL, BCE_FAIL},
      {ERROR_MOD_NOT_FOUND, BCE_FAIL, BCE_FAIL},
      {ERROR_PROC_NOT_FOUND, BCE_FAIL, BCE_FAIL},
      {ERROR_INSUFFICIENT_BUFFER, BCE_FAIL, BCE_FAIL},
      {ERROR_INVALID_PARAMETER, BCE_FAIL, BCE_FAIL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jobResult(c.win32), c.job) << c.win32;
    EXPECT_EQ(writeResult(c.win32), c.write) << c.win32;
  }
  EXPECT_STREQ(resultName(BCE_PRNBUSY), "BCE_PRNBUSY");
  EXPECT_STREQ(resultName(DEVERR_PROTOCOL), "DEVERR_PROTOCOL");
  EXPECT_EQ(BCE_MOREDATA, -18);
  EXPECT_EQ(DEVERR_CONNECT, -10);
}

TEST(LegacyCodesTest, AJobsPortTypeMustSuitTheKindBitsOfItsHandle) {
  struct Case {
    DWORD portType;
    DWORD kind;
    bool suits;
  };
  const Case cases[] = {
      {PORT_ANY, 0x0000, true},     {PORT_ANY, 0x7800, true},     {PORT_USB, 0x2000, true},
      {PORT_OTHER, 0x4000, true},   {PORT_PARALLEL, 0x1000, true}, {PORT_PARALLEL, 0x6000, true},
      {PORT_PARALLEL, 0x2000, false}, {PORT_IPV4, 0x6000, true},   {PORT_IPV4, 0x4000, false},
      {PORT_NETWORK, 0x4000, true}, {PORT_NETWORK, 0x4800, true}, {PORT_NETWORK, 0x1000, true},
      {PORT_NETWORK, 0x6000, true}, {PORT_NETWORK, 0x2000, false}, {kTakeAnyPort, 0x2000, false},
      {kTakeAnyPort, 0x0000, false}, {0x1234, 0x4000, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isHandleOfPortType(c.portType, c.kind | 0x0003), c.suits) << c.portType << " " << c.kind;
}

TEST(LegacyCodesTest, HandlesTravelAsTheirLow16Bits) {
  EXPECT_EQ(handle16(0x12342003), 0x2003u);
  EXPECT_EQ(handle16(0xFFFF), 0xFFFFu);
  EXPECT_EQ(handle16(0x10000), 0u);
  // The kind bits are read from the low 16 bits only.
  EXPECT_FALSE(isHandleOfPortType(PORT_IPV4, handle16(0x60002000)));
}

TEST(LegacyCodesTest, TransportsGiveTheirPortTypesAndPortsMatchRequests) {
  EXPECT_EQ(portTypeOfTransport("usb1"), PORT_USB);
  EXPECT_EQ(portTypeOfTransport("DOV3"), PORT_NETWORK);
  EXPECT_EQ(portTypeOfTransport("daz1"), PORT_NETWORK);
  EXPECT_EQ(portTypeOfTransport("PAR1"), PORT_PARALLEL);
  EXPECT_EQ(portTypeOfTransport("ipv4"), PORT_IPV4);
  EXPECT_EQ(portTypeOfTransport(""), PORT_OTHER);
  struct Case {
    DWORD actual;
    DWORD requested;
    const char* port;
    bool matches;
  };
  const Case cases[] = {
      {PORT_USB, PORT_PARALLEL, "USB001", true},  {PORT_USB, PORT_NETWORK, "USB001", false},
      {PORT_USB, PORT_ANY, "USB001", true},       {PORT_NETWORK, PORT_NETWORK, "IP_1", true},
      {PORT_NETWORK, PORT_USB, "IP_1", false},    {PORT_PARALLEL, PORT_NETWORK, "LPT1", true},
      {PORT_PARALLEL, PORT_PARALLEL, "lpt1", false}, {PORT_PARALLEL, PORT_ANY, "P1", true},
      {PORT_IPV4, PORT_IPV4, "IP", true},         {PORT_OTHER, PORT_ANY, "X", true} /* 4095 has bit 0x10 */, {PORT_OTHER, PORT_USB, "X", false},
      {PORT_OTHER, kTakeAnyPort, "X", true},      {PORT_NETWORK, kTakeAnyPort | PORT_USB, "IP", true},
  };
  for (const Case& c : cases) EXPECT_EQ(portMatches(c.actual, c.requested, c.port), c.matches) << c.port;
}

}  // namespace
}  // namespace legacy
