// The panel's 8-byte report read field by field, every value bounded.
#include "scan/monitor/PanelReport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs byte 2 through readPanelReport, the code tables and extentOf together. 0x23 is resolution 3
// and paper 2: 300 * 7.1653 = 2149.59, expected as 2149, so rounding instead of truncating would
// fail here.
TEST(PanelReportTest, ResolutionAndPaperCodesGiveDotsAndPixelsOrTheDefaults) {
  struct Case {
    BYTE field;  // byte 2: resolution in bits 0-2, paper in bits 4-7
    LONG dpi;
    LONG width;
    LONG height;
  };
  const Case cases[] = {
      {0x23, 300, 2149, 3035},  // the panel's letter-sized A-series request
      {0x11, 75, 637, 825},     {0x32, 150, 1240, 1753}, {0x44, 600, 3496, 4960},
      {0x53, 300, 1240, 1748},  {0x63, 300, 750, 1050},  {0xB3, 300, 1051, 1500},
      {0xC3, 300, 1500, 2100},
      {0x00, 150, 0, 0},        // no resolution, no paper: the whole bed at 150
      {0x05, 150, 0, 0},        {0x07, 150, 0, 0},       {0xD3, 300, 0, 0},
      {0xF4, 600, 0, 0},
  };
  for (const Case& each : cases) {
    const unsigned char bytes[8] = {1, 0, each.field, 0, 0, 0, 1, 2};
    const auto report = readPanelReport(bytes, sizeof bytes);
    ASSERT_TRUE(report.has_value());
    // The cast prints the byte as a number; a BYTE would be streamed as a character.
    EXPECT_EQ(report->dpi(), each.dpi) << int(each.field);
    EXPECT_EQ(extentOf(report->dpi(), report->paperWidth()), each.width) << int(each.field);
    EXPECT_EQ(extentOf(report->dpi(), report->paperHeight()), each.height) << int(each.field);
  }
}

TEST(PanelReportTest, OnlyAWholeReportHasFields) {
  // The ninth byte must not disturb the result, and the fields checked below hold different values
  // (1, 2, 153, 9), so a mix-up between them shows.
  const unsigned char bytes[9] = {1, 2, 0x23, 0, 0, 0, 153, 9, 0x55};
  EXPECT_FALSE(readPanelReport(nullptr, 8).has_value());
  for (DWORD length = 0; length < 8; ++length) EXPECT_FALSE(readPanelReport(bytes, length).has_value()) << length;
  for (DWORD length : {8u, 9u}) {
    const auto report = readPanelReport(bytes, length);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->kind, 1);
    EXPECT_EQ(report->requestClass, 2);
    EXPECT_EQ(report->code, 153);
    EXPECT_EQ(report->appIndex, 9);
  }
}

TEST(PanelReportTest, TheLogTextShowsEveryByteInLowerCaseHex) {
  // 0x01 and 0x00 need their leading zero, 0xAB must come out in lower case, and the blank after
  // the last byte belongs to the text.
  const unsigned char bytes[] = {0x01, 0x00, 0x23, 0xAB, 0xff};
  EXPECT_EQ(reportText(bytes, sizeof bytes), "01 00 23 ab ff ");
  EXPECT_EQ(reportText(nullptr, 4), "");
}

}  // namespace
