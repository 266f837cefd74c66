// The print-engine gate's page settings and the usage counters, computed
// from device records as the rendering library fills them.
#include "driver/render/Gate.h"

#include "driver/render/UsageCounters.h"
#include "driver/testing/DevmodeFixture.h"
#include "platform/files/files.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace driver {
namespace {

// Brings a device to the state the tests below start from. The geometry is copied out of the
// devmode, so a test that changes device.geometry leaves devmode.geometry as it was. ASSERT_TRUE
// needs a void function and ends only this helper, not the test that called it.
void prepare(DEVICE& device) {
  device.devmode = testing::DefaultDevmode();
  device.wOrientTag = kPortraitTag;
  device.geometry = device.devmode.geometry;
  ASSERT_TRUE(CreateGateState(device));
}

// The type depends on both ids and on which cartridges stay in use: 0x31 with 0x51 gives 4 while
// both count, and 1 when either is dropped. The pair 0x99, 0x99 gives type 0, the value on which
// DirectStartDoc refuses the document, yet both cartridges still count as present.
TEST(GateTest, TheCartridgeCombinationFollowsCartridgesContentMediaAndMode) {
  const struct {
    DWORD cart1, cart2, completeToPrint, pageContent, media, printMode;
    WORD type;
    DWORD present1, present2;
  } cases[] = {
      {0x31, 0x51, 0, 0xFFFF, 1, 2, 4, 1, 1},
      {0x31, 0x51, 0, 0, 1, 2, 1, 0, 1},       // text only on plain paper: one cartridge
      {0x31, 0x51, 0, 0, 3, 2, 4, 1, 1},       // photo paper keeps both
      {0x31, 0x51, 0, 0x01, 1, 2, 4, 1, 1},    // flag 1 keeps both
      {0x31, 0x51, 0, 0x04, 1, 1, 1, 0, 1},    // draft mode: one cartridge
      {0x31, 0x51, 1, 0xFFFF, 1, 2, 1, 1, 0},  // complete-to-print drops the second
      {0x71, 0x51, 0, 0xFFFF, 1, 2, 6, 1, 1},
      {0x50, 0x30, 0, 0xFFFF, 1, 2, 4, 1, 1},
      {0x99, 0x99, 0, 0xFFFF, 1, 2, 0, 1, 1},
  };
  // A fresh DEVICE for each row keeps the presence flags and the type of one combination from
  // passing as the result of the next.
  for (const auto& each : cases) {
    DEVICE device;
    prepare(device);
    device.cartridgeId1 = each.cart1;
    device.cartridgeId2 = each.cart2;
    device.dwCompleteToPrint = each.completeToPrint;
    device.devmode.dmPageContent = each.pageContent;
    device.ulMediaType = each.media;
    device.iPrintMode = each.printMode;
    initDvDataRec(device);
    EXPECT_EQ(device.wDataRecordType, each.type) << std::hex << each.cart1 << " " << each.cart2 << " " << each.pageContent;
    EXPECT_EQ(device.pEngineState->cartridgePresent[0], each.present1);
    EXPECT_EQ(device.pEngineState->cartridgePresent[1], each.present2);
  }
}

// In landscape the engine sees the sheet turned: its physical width is the paper's height, 4960,
// and its printable height the printable width, 6855. The space right of the printable area is
// 7015 - 100 - 6855 = 60, the top margin expected when mirrored; unmirrored, the top margin is the
// x offset, 100.
TEST(GateTest, MarginsOfAMirroredLandscapePage) {
  DEVICE device;
  prepare(device);
  device.wOrientTag = kLandscapeTag;
  device.devmode.tz.dmMirror = 1;
  device.geometry.cxPaper = 7015;
  device.geometry.cyPaper = 4960;
  device.geometry.cxPrintable = 6855;
  device.geometry.cyPrintable = 4800;
  device.geometry.xOffset = 100;
  device.geometry.yOffset = 60;
  initDvDataRec(device);
  EXPECT_EQ(device.pEngineState->topMargin, 60u);
  EXPECT_EQ(device.pEngineState->leftMargin, 60u);
  EXPECT_EQ(device.pEngineState->physicalWidth, 4960u);
  EXPECT_EQ(device.pEngineState->printableHeight, 6855u);
  // The same device is computed a second time, so initDvDataRec must replace the margins of the
  // first call.
  device.devmode.tz.dmMirror = 0;
  initDvDataRec(device);
  EXPECT_EQ(device.pEngineState->topMargin, 100u);
  EXPECT_EQ(device.pEngineState->leftMargin, 100u);  // 4960 - 60 - 4800
}

// Print modes 1, 2, 4 and 5 give qualities 1 to 4, but quality id 0xFF9D overrides the mode: with
// mode 2 the last row expects 5 instead of 2. Sources 7 and 8 share tray 2. The source kept in the
// device changes only for 7, which becomes 1; 4, 2 and 8 stay.
TEST(GateTest, TraysMediaAndQualityCodes) {
  const struct {
    SHORT source;
    DWORD printMode, media;
    WORD qualityId;
    DWORD tray, mediaCode, quality;
    WORD source2;
  } cases[] = {
      {7, 1, 1, 1, 2, 1, 1, 1},   {4, 2, 3, 2, 1, 3, 2, 4},     {2, 4, 258, 2, 3, 5, 3, 2},
      {8, 5, 269, 2, 2, 10, 4, 8}, {7, 2, 2, 0xFF9D, 2, 4, 5, 1},
  };
  for (const auto& each : cases) {
    DEVICE device;
    prepare(device);
    device.devmode.pub.dmDefaultSource = each.source;
    device.iPrintMode = each.printMode;
    device.ulMediaType = each.media;
    device.devmode.dmQualityId = each.qualityId;
    initDvDataRec(device);
    EXPECT_EQ(device.pEngineState->paperTray, each.tray) << each.source;
    EXPECT_EQ(device.pEngineState->mediaCode, each.mediaCode) << each.media;
    EXPECT_EQ(device.pEngineState->printQuality, each.quality) << each.printMode;
    EXPECT_EQ(device.wDefaultSource, each.source2) << each.source;
  }
}

// Runs the usage functions on a device with an open printer, whose driver and port names make up
// the section of the counter file. The helpers read that section's name from the counters record,
// so they look where the usage code writes.
class UsageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prepare(device);
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<LPSTR>("Counted");
    info.pPortName = const_cast<LPSTR>("LPT1:");
    info.pDriverName = const_cast<LPSTR>("PNQT Test Driver");
    device.hPrinter = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(device.hPrinter, nullptr);
    device.pUsageCounters = std::make_unique<UsageCounters>();
    // These values choose the keys unless a test changes them: paper 1 counts in "PS 1", media 1
    // in "PT1", and print mode 2 adds the letter N.
    device.wPaperSize = 1;
    device.ulMediaType = 1;
    device.iPrintMode = 2;
    UsageStartDoc(device);
  }
  void TearDown() override { ClosePrinter(device.hPrinter); }
  // The default of -1 tells a missing key from one that holds 0. Numbers from 2^31 up come back
  // negative through int, so tests that expect such numbers cast the result to DWORD.
  int key(const std::string& name) {
    return GetPrivateProfileIntA(device.pUsageCounters->section.c_str(), name.c_str(), -1, UsageFilePath().c_str());
  }
  // A key's number, 0 while it is missing.
  std::int64_t count(const std::string& name) { return std::max(key(name), 0); }
  // A null value makes WritePrivateProfileStringA delete the key, which is how a test gets back to
  // "no key yet".
  void setKey(const std::string& name, const char* value) {
    ASSERT_TRUE(WritePrivateProfileStringA(device.pUsageCounters->section.c_str(), name.c_str(), value,
                                           UsageFilePath().c_str()));
  }
  // A document in the print mode whose pages carry these drop counts.
  void document(DWORD printMode, const std::vector<std::vector<std::pair<int, DWORD>>>& pages) {
    // The mode is set before the document starts and then left alone, because a change of mode
    // between pages flushes the drops gathered so far.
    device.iPrintMode = printMode;
    UsageStartDoc(device);
    for (const auto& page : pages) {
      // The record outlives the page, so without this reset a page would count the drops of the
      // one before it again.
      for (DWORD& drop : device.drops) drop = 0;
      // Drop counts are numbered from 1 but the array starts at 0: count 11 is drops[10].
      for (const auto& [number, drops] : page) device.drops[number - 1] = drops;
      ASSERT_TRUE(UsagePageDone(device));
    }
    // The end is marked in fsJob before the call, in the order DirectEndDoc keeps before
    // FinishDoc.
    device.fsJob = JOB_END;
    ASSERT_TRUE(UsageEndDoc(device));
  }
  DEVICE device;
};

// Four pages: two on paper 1, two on paper 9; three in mode 2, one in mode 3. So "TP" is 4, "TPN"
// 3, and each paper key 2. "TCCP" is 3 because the third page has no drops at all, while the
// fourth counts although its mode has no drop key.
TEST_F(UsageTest, DropsAreKeptInThousandsAndPagesPerPaperMediaAndMode) {
  device.drops[1] = 999;  // drop count 2: "TCD"
  ASSERT_TRUE(UsagePageDone(device));
  device.drops[1] = 2500;
  ASSERT_TRUE(UsagePageDone(device));
  device.drops[1] = 0;
  device.wPaperSize = 9;
  ASSERT_TRUE(UsagePageDone(device));
  // The mode change flushed the drops of mode 2: 999 + 2500 = 3499 -> 3.
  device.iPrintMode = 3;
  device.drops[2] = 5000;
  ASSERT_TRUE(UsagePageDone(device));
  device.fsJob = JOB_END;
  ASSERT_TRUE(UsageEndDoc(device));
  EXPECT_EQ(key("TCD"), 3);
  EXPECT_EQ(key("TCDN"), 3);
  EXPECT_EQ(key("TMD"), -1) << "drops of print mode 3 have no key";
  EXPECT_EQ(key("PS 1"), 2);
  EXPECT_EQ(key("PS 9"), 2);
  EXPECT_EQ(key("TPN"), 3);
  EXPECT_EQ(key("PT1"), 4);
  EXPECT_EQ(key("TP"), 4);
  EXPECT_EQ(key("TCCP"), 3);
  EXPECT_EQ(key("TPJ"), 1);
  EXPECT_EQ(device.pUsageCounters->section, "PNQT Test Driver, LPT1:");
}

// Drop count n of a page goes, in thousands, to its first key, to its
// stem followed by the print mode's letter, to "TD", and for counts 11 to
// 16 to "TSD".
TEST_F(UsageTest, EachDropCountGoesToItsKeysWithThePrintModesLetter) {
  // Counts 6 and 8 share the first key "TPCD", and 7 and 9 share "TPMD"; only the stems tell them
  // apart, so a mix-up shows in the key with the letter.
  const struct {
    int number;
    const char* first;
    const char* stem;
  } kKeys[] = {
      {1, "TBD", "TBD"},    {2, "TCD", "TCD"},      {3, "TMD", "TMD"},      {4, "TYD", "TYD"},
      {5, "TPBD", "TBP"},   {6, "TPCD", "TCP"},     {7, "TPMD", "TMP"},     {8, "TPCD", "TPCD"},
      {9, "TPMD", "TPMD"},  {10, "TPYD", "TPYD"},   {11, "TSCD", "TSCD"},   {12, "TSMD", "TSMD"},
      {13, "TSYD", "TSYD"}, {14, "TSPCD", "TSPCD"}, {15, "TSPMD", "TSPMD"}, {16, "TSPYD", "TSPYD"},
  };
  // Mode 3 is left out because its drops go to no key of their own.
  const struct {
    DWORD mode;
    char letter;
  } kModes[] = {{1, 'D'}, {2, 'N'}, {4, 'H'}, {5, 'M'}};
  for (const auto& mode : kModes) {
    for (const auto& each : kKeys) {
      SCOPED_TRACE(std::string(each.first) + " in mode " + mode.letter);
      const std::string second = std::string(each.stem) + mode.letter;
      // The numbers are read before each document because the keys keep adding up over the 64
      // rounds; only the growth can be checked.
      const std::int64_t first = count(each.first), withLetter = count(second), all = count("TD"),
                         special = count("TSD");
      // 4321 drops are 4 whole thousands; the other 321 are not kept.
      document(mode.mode, {{{each.number, 4321}}});
      EXPECT_EQ(count(each.first), first + 4);
      EXPECT_EQ(count(second), withLetter + 4);
      EXPECT_EQ(count("TD"), all + 4);
      EXPECT_EQ(count("TSD"), special + (each.number >= 11 ? 4 : 0));
    }
  }
}

// Each flush adds count / 1000 to the number already kept: the remainder
// of a flush is not carried to the next.
TEST_F(UsageTest, ADropCountAddsItsWholeThousandsToTheKeysNumber) {
  const struct {
    const char* kept;  // null: no key yet
    DWORD drops;
    DWORD expected;
  } kCases[] = {
      {nullptr, 999, 0},
      {nullptr, 2500, 2},
      {"7", 999, 7},
      {"7", 1000, 8},
      {"7", 2999, 9},
      {"0", 4000000000u, 4000000},
      // The kept number times 1000 is past 32 bits.
      {"5000000", 2500, 5000002},
      {"4294967000", 5000, 4294967005},
  };
  for (const auto& each : kCases) {
    SCOPED_TRACE(std::string(each.kept ? each.kept : "none") + " + " + std::to_string(each.drops));
    setKey("TCD", each.kept);
    document(2, {{{2, each.drops}}});
    // 4294967005 does not fit in an int and arrives negative; the cast to DWORD restores it.
    EXPECT_EQ(static_cast<DWORD>(key("TCD")), each.expected);
  }
}

// Drops gather over a document's pages until the next flush: past 32 bits
// in one count, and in the sum of all sixteen, nothing is lost.
TEST_F(UsageTest, DropCountsPastThirtyTwoBitsAreCountedWhole) {
  // 20 pages of 300000000 drops make 6000000000. A 32-bit sum would wrap to 1705032704 and give
  // 1705032 instead of 6000000.
  std::vector<std::vector<std::pair<int, DWORD>>> pages(20, {{1, 300000000}});
  document(2, pages);
  EXPECT_EQ(key("TBD"), 6000000);
  EXPECT_EQ(key("TBDN"), 6000000);
  EXPECT_EQ(key("TBCP"), 20);

  std::vector<std::pair<int, DWORD>> everyCount;
  // 16 times 2^28 is exactly 2^32, which a 32-bit sum would turn into 0. The sum is taken before
  // the division: dividing each count first would give 16 * 268435 = 4294960, not 4294967.
  for (int number = 1; number <= 16; ++number) everyCount.push_back({number, 0x10000000});
  document(2, {everyCount});
  EXPECT_EQ(key("TD"), 6000000 + 4294967);  // 2^32 / 1000
  EXPECT_EQ(key("TSD"), 1610612);           // 6 * 2^28 / 1000

  // A key stays at the largest number it can hold.
  setKey("TP", "4294967295");
  // One page without drops is enough to push "TP" over its limit; a number that wrapped would read
  // 0.
  document(2, std::vector<std::vector<std::pair<int, DWORD>>>(1));
  EXPECT_EQ(static_cast<DWORD>(key("TP")), 4294967295u);
}

}  // namespace
}  // namespace driver
