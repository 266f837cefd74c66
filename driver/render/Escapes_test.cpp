// The direct side's printer escapes: which codes it answers, each answer
// and the settings it changes, and the devmode escapes both sides share.
#include "driver/render/Escapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace driver {
namespace {

class EscapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.wOrientTag = kPortraitTag;
    device.bSpoolMode = SPOOL_RAW;
    surface.dhpdev = &device;
  }
  LONG escape(ULONG code, std::vector<BYTE> in = {}, void* out = nullptr, ULONG outSize = 0) {
    return static_cast<LONG>(DrvEscapeDirect(&surface, code, static_cast<ULONG>(in.size()),
                                             in.empty() ? nullptr : in.data(), outSize, out));
  }
  static std::vector<BYTE> word32(DWORD value) {
    std::vector<BYTE> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
  }

  DEVICE device;
  SURFOBJ surface{};
};

TEST_F(EscapesTest, QueryEscSupportAnswersTheDirectList) {
  const struct {
    ULONG code;
    LONG supported;
  } cases[] = {
      {ESC_QUERYESCSUPPORT, 1}, {ESC_SETCOPYCOUNT, 1},  {ESC_PASSTHROUGH, 1},  {EDF_SEPARATOR_DEVMODE, 1},
      {0x3FFB, 0},              {EDF_DEVMODES_MERGE, 1}, {SCANNER_JOB, 1},     {SCANNER_NUP, 0},
      {SCANNER_POSTER, 0},      {SCANNER_SEND_DATA, 1}, {IS_SCANNER_JOB, 1},   {ENGINENOTIFYESC, 1},
      {SENDBITMAPESC, 0},       {WANTBITMAPESC, 0},     {SENDFONTNAMEESC, 1},  {ISQEMFESC, 1},
      {0x7FFFFFFC, 0},          {NOPAGECOUNTESC, 1},    {ISMANUALFEEDESC, 1},  {12345, 0},
  };
  for (const auto& each : cases) EXPECT_EQ(escape(ESC_QUERYESCSUPPORT, word32(each.code)), each.supported) << each.code;
  EXPECT_EQ(escape(ESC_QUERYESCSUPPORT), 0) << "no code given";
}

TEST_F(EscapesTest, UnsupportedCodesAnswerZeroBeforeTheRecordIsChecked) {
  DEVICE stranger;
  surface.dhpdev = &stranger;
  SetLastError(0);
  EXPECT_EQ(escape(SCANNER_NUP, word32(2)), 0);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(escape(ESC_SETCOPYCOUNT, {5, 0}), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(EscapesTest, SettingsEscapesChangeTheRecord) {
  WORD copies = 0;
  EXPECT_EQ(escape(ESC_SETCOPYCOUNT, {150, 0}, &copies, 2), 1);
  EXPECT_EQ(copies, 99);
  EXPECT_EQ(device.wCopies, 99);
  EXPECT_EQ(escape(ESC_SETCOPYCOUNT, {98, 0}), 1);
  EXPECT_EQ(device.wCopies, 98);
  EXPECT_EQ(escape(ESC_SETCOPYCOUNT), -1);
  EXPECT_EQ(escape(SCANNER_JOB, word32(7)), 1);
  EXPECT_EQ(device.devmode.dmScannerJob, 7u);
  EXPECT_EQ(escape(IS_SCANNER_JOB), 1);
  EXPECT_EQ(escape(SCANNER_JOB, {1}), 1);
  EXPECT_EQ(device.devmode.dmScannerJob, 24u) << "anything but four bytes";
  EXPECT_EQ(escape(SCANNER_MIRROR, {1, 0, 0, 0}), 1);
  EXPECT_EQ(device.devmode.tz.dmMirror, 1u);
  EXPECT_EQ(escape(SCANNER_PAGE_ORDER, {2, 9, 9, 9}), 1);
  EXPECT_EQ(device.devmode.tz.dmPageOrder, 2u);
  EXPECT_EQ(escape(SCANNER_FAST_PATH_COPY), 1);
  EXPECT_TRUE(device.bFastPathCopy);
  EXPECT_EQ(escape(SCANNER_FAST_PATH_COPY, word32(0)), 1);
  EXPECT_FALSE(device.bFastPathCopy);
  EXPECT_EQ(escape(WRITEQEMFTOFILE), 1);
  EXPECT_EQ(device.fsSpool & 1, 1);
  EXPECT_EQ(escape(ISQEMFESC), 0) << "the journal is not written in direct mode";
  EXPECT_EQ(escape(SENDFONTNAMEESC, std::vector<BYTE>(64, 'a')), 1);
}

TEST_F(EscapesTest, PageCountsAreAnsweredOnceAndManualFeedFromTheSource) {
  device.devmode.dmPageCountEscapes = 1;
  device.fsJob = JOB_STARTED;
  device.cPagesPrinted = 3;
  DWORD out = 0;
  EXPECT_EQ(escape(PAGECOUNTESC, {}, &out, 4), 3);
  EXPECT_EQ(out & 0xFFFF, 3u);
  EXPECT_EQ(escape(PAGECOUNTESC, {}, &out, 4), 0) << "counted since the last answer";
  SetLastError(0);
  EXPECT_EQ(escape(PAGECOUNTESC, {}, &out, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  device.cPagesPrinted = 2;
  EXPECT_EQ(escape(NOPAGECOUNTESC, {1}), 1);
  EXPECT_EQ(escape(PAGECOUNTESC, {}, &out, 4), 0);
  EXPECT_EQ(escape(ENGINENOTIFYESC), 1);
  // Without page count escapes both answer as the manual feed question.
  device.devmode.dmPageCountEscapes = 0;
  const struct {
    WORD source, paper;
    LONG manual;
  } feeds[] = {{4, 9, 1}, {4, 274, 0}, {4, 275, 0}, {7, 9, 0}};
  for (const auto& each : feeds) {
    device.wDefaultSource = each.source;
    device.wPaperSize = each.paper;
    EXPECT_EQ(escape(ISMANUALFEEDESC), each.manual);
    EXPECT_EQ(escape(PAGECOUNTESC, {}, &out, 4), each.manual);
    EXPECT_EQ(escape(ENGINENOTIFYESC), each.manual);
  }
}

TEST_F(EscapesTest, PassThroughSendsNothingAfterTheFirstBandAndNeverPastItsInput) {
  device.iBand = 2;
  EXPECT_EQ(escape(ESC_PASSTHROUGH, {3, 0, 'a', 'b', 'c'}), 3);
  EXPECT_EQ(escape(ESC_PASSTHROUGH), 0);
  SetLastError(0);
  EXPECT_EQ(escape(ESC_PASSTHROUGH, {9, 0, 'a'}), 0) << "a count beyond the bytes given";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(EscapesTest, SendDataChecksItsSizesAndReportsACancelledJob) {
  DWORD out = 0;
  EXPECT_EQ(escape(SCANNER_SEND_DATA, {}, &out, 4), -1);
  EXPECT_EQ(escape(SCANNER_SEND_DATA, {1, 2}, &out, 2), -1);
  device.fsJob = JOB_STARTED | JOB_CANCELLED;
  EXPECT_EQ(escape(SCANNER_SEND_DATA, {}, &out, 4), -2);
  EXPECT_EQ(device.fsJob, 0);
}

TEST_F(EscapesTest, SeparatorDevmodeTurnsLandscapeIntoPortrait) {
  DriverDevmode record = DriverDevmode{};
  record.pub.dmOrientation = DMORIENT_LANDSCAPE;
  record.geometry.cxPaper = 7015;
  record.geometry.cyPaper = 4960;
  record.geometry.cxPrintable = 6855;
  record.geometry.cyPrintable = 4800;
  record.geometry.xOffset = 100;
  record.geometry.yOffset = 60;
  record.tz.dmMirror = 1;
  std::vector<BYTE> in(4 + sizeof record);
  std::memcpy(in.data() + 4, &record, sizeof record);
  std::vector<BYTE> out(in.size());
  EXPECT_EQ(escape(EDF_SEPARATOR_DEVMODE, in, out.data(), static_cast<ULONG>(out.size())), 1);
  DriverDevmode turned;
  std::memcpy(&turned, out.data() + 4, sizeof turned);
  EXPECT_EQ(turned.pub.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(turned.geometry.cxPaper, 4960);
  EXPECT_EQ(turned.geometry.cyPaper, 7015);
  EXPECT_EQ(turned.geometry.cxPrintable, 4800);
  EXPECT_EQ(turned.geometry.cyPrintable, 6855);
  EXPECT_EQ(turned.geometry.xOffset, 100);
  EXPECT_EQ(turned.geometry.yOffset, 100);
  EXPECT_EQ(turned.tz.dmMirror, 0u);
  // Too small an output, or an input without a whole devmode: untouched.
  std::vector<BYTE> small(100, 0xEE);
  EXPECT_EQ(escape(EDF_SEPARATOR_DEVMODE, in, small.data(), 100), 0);
  EXPECT_EQ(small[0], 0xEE);
  EXPECT_EQ(escape(EDF_SEPARATOR_DEVMODE, std::vector<BYTE>(10), out.data(), static_cast<ULONG>(out.size())), 0);
}

TEST_F(EscapesTest, MergedDevmodesCombineColourHalftoningAndContent) {
  const struct {
    DWORD first, second, merged;
  } modes[] = {{0, 3, 2}, {1, 0, 1}, {0, 1, 1}, {2, 0, 2}, {1, 2, 2}, {3, 3, 3}};
  for (const auto& each : modes) {
    DriverDevmode a = DriverDevmode{}, b = a;
    a.tz.dmColorMode = each.first;
    b.tz.dmColorMode = each.second;
    a.dmPageContent = 1;
    b.dmPageContent = 4;
    b.tz.dmHalftoning = a.tz.dmHalftoning + 1;
    std::vector<BYTE> in(4 + 2 * sizeof a);
    std::memcpy(in.data() + 4, &a, sizeof a);
    std::memcpy(in.data() + 4 + sizeof a, &b, sizeof b);
    std::vector<BYTE> out(1704);
    ASSERT_EQ(escape(EDF_DEVMODES_MERGE, in, out.data(), 1704), 1);
    DriverDevmode merged;
    std::memcpy(&merged, out.data() + 4, sizeof merged);
    EXPECT_EQ(merged.tz.dmColorMode, each.merged) << each.first << " and " << each.second;
    EXPECT_EQ(merged.dmPageContent, 5u);
    EXPECT_EQ(merged.tz.dmHalftoning, 1u);
    // The same pair is compatible.
    DWORD compatible = 9;
    std::vector<BYTE> pair(in.begin(), in.begin() + 3404);
    EXPECT_EQ(escape(EDF_DEVMODE_COMPATIBLE, pair, &compatible, 4), 1);
    EXPECT_EQ(compatible, 1u);
  }
  std::vector<BYTE> out(1704);
  EXPECT_EQ(escape(EDF_DEVMODES_MERGE, std::vector<BYTE>(4 + 1700), out.data(), 1700), -1);
  EXPECT_EQ(escape(EDF_DEVMODES_MERGE, std::vector<BYTE>(100), out.data(), 1704), -1);
}

TEST_F(EscapesTest, PhysicalAttributesComeFromTheGeometry) {
  DriverDevmode record = DriverDevmode{};
  record.geometry.cxPaper = 2480;
  record.geometry.cyPaper = 3508;
  record.geometry.xOffset = 40;
  record.geometry.yOffset = 50;
  record.geometry.cxPrintable = 2400;
  record.geometry.cyPrintable = 3400;
  record.pub.dmDefaultSource = 7;
  record.dmResolution = 600;
  std::vector<BYTE> in(sizeof record);
  std::memcpy(in.data(), &record, sizeof record);
  LONG out[8] = {};
  ASSERT_EQ(escape(EDF_GET_PHYS_ATTRIB, in, out, 32), 1);
  const LONG expected[8] = {2480, 3508, 40, 50, 2440, 3450, 7, 600};
  EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0);
  EXPECT_EQ(escape(EDF_GET_PHYS_ATTRIB, in, out, 16), -1);
}

// The journal side's answers (the journal's own records are its part).
class JournalEscapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.wOrientTag = kPortraitTag;
    device.bSpoolMode = SPOOL_JOURNAL;
  }
  LONG escape(ULONG code, std::vector<BYTE> in = {}, void* out = nullptr, ULONG outSize = 0) {
    return static_cast<LONG>(JournalEscapeAnswer(device, code, static_cast<ULONG>(in.size()),
                                                 in.empty() ? nullptr : in.data(), outSize, out, work));
  }
  DEVICE device;
  JournalEscapeWork work = JournalEscapeWork::None;
};

TEST_F(JournalEscapesTest, TheJournalAnswersItsOwnList) {
  const struct {
    ULONG code;
    LONG journal, direct;
  } cases[] = {
      {SCANNER_NUP, 1, 0},      {ISMANUALFEEDESC, 0, 1}, {SCANNER_POSTER, 1, 0}, {SCANNER_SEND_DATA, 0, 1},
      {SENDBITMAPESC, 1, 0},    {WANTBITMAPESC, 1, 0},   {ESC_QUERYESCSUPPORT, 0, 1}, {PAGECOUNTESC, 0, 1},
      {ESC_SETCOPYCOUNT, 1, 1}, {ISQEMFESC, 1, 1},
  };
  for (const auto& each : cases) {
    std::vector<BYTE> code(4);
    std::memcpy(code.data(), &each.code, 4);
    EXPECT_EQ(escape(ESC_QUERYESCSUPPORT, code), each.journal) << std::hex << each.code;
    EXPECT_EQ(static_cast<LONG>(IsEscapeSupported(each.code)), each.direct) << std::hex << each.code;
  }
  EXPECT_EQ(escape(ISQEMFESC), 1);
  EXPECT_EQ(escape(ESC_PASSTHROUGH, {1, 0, 'x'}), 0) << "nothing passes into the journal";
  EXPECT_EQ(escape(SCANNER_FAST_PATH_COPY, {1, 0, 0, 0}), -1);
  EXPECT_EQ(escape(0x1234), 0);
}

TEST_F(JournalEscapesTest, ACopyCountThatChangesOnAnOpenPageIsLeftForTheJournal) {
  device.devmode.pub.dmCopies = 1;
  WORD inForce = 0;
  EXPECT_EQ(escape(ESC_SETCOPYCOUNT, {150, 0}, &inForce, 2), 1);
  EXPECT_EQ(inForce, 99);
  EXPECT_EQ(device.devmode.pub.dmCopies, 99);
  EXPECT_EQ(work, JournalEscapeWork::None) << "no document open";
  device.fsJob = JOB_STARTED;
  device.cPages = 1;
  EXPECT_EQ(escape(ESC_SETCOPYCOUNT, {5, 0}), 1);
  EXPECT_EQ(work, JournalEscapeWork::CopyCountChanged);
  EXPECT_EQ(escape(ESC_SETCOPYCOUNT, {5, 0}), 1);
  EXPECT_EQ(work, JournalEscapeWork::None) << "the same count again writes nothing";
  EXPECT_EQ(escape(ESC_SETCOPYCOUNT), -1);
}

TEST_F(JournalEscapesTest, LayoutEscapesWriteTheDevmodeCopy) {
  std::vector<BYTE> nup(8);
  const DWORD pages = 4, borders = 1;
  std::memcpy(nup.data(), &pages, 4);
  std::memcpy(nup.data() + 4, &borders, 4);
  EXPECT_EQ(escape(SCANNER_NUP, nup), 1);
  EXPECT_EQ(device.devmode.tz.dmJFOption, 1u);
  EXPECT_EQ(device.devmode.tz.dmNupPages, 4u);
  EXPECT_EQ(device.devmode.tz.dmNupPageBorders, 1u);
  std::vector<BYTE> poster(80, 0);
  const DWORD values[3] = {2, 3, 1};
  std::memcpy(poster.data(), values, sizeof values);
  poster[12 + 4 * 5] = 1;  // tile 5 left out
  poster[76] = 9;
  EXPECT_EQ(escape(SCANNER_POSTER, poster), 1);
  EXPECT_EQ(device.devmode.tz.dmJFOption, 4u);
  EXPECT_EQ(device.devmode.tz.dmPosterRows, 2u);
  EXPECT_EQ(device.devmode.tz.dmPosterColumns, 3u);
  EXPECT_EQ(device.devmode.tz.dmPosterCropMarks, 1u);
  EXPECT_EQ(PosterTile(device.devmode, 5), 1u);
  EXPECT_EQ(PosterTile(device.devmode, 4), 0u);
  EXPECT_EQ(device.devmode.tz.dmPosterOverlap, 9u);
  EXPECT_EQ(escape(SCANNER_POSTER, {1, 2}), 1) << "the wrong size sets only the option";
  EXPECT_EQ(device.devmode.tz.dmPosterRows, 2u);
  // The instruction sheet is wanted from the second page of a duplex job.
  device.devmode.pub.dmDuplex = 2;
  device.devmode.tz.dmPrintInstructionSheet = 2;
  device.cPages = 1;
  EXPECT_EQ(escape(WANTBITMAPESC), 0);
  device.cPages = 2;
  EXPECT_EQ(escape(WANTBITMAPESC), 2);
  EXPECT_EQ(escape(SENDBITMAPESC, {1, 2, 3}), 1);
  EXPECT_EQ(work, JournalEscapeWork::HoldBitmap);
  EXPECT_EQ(escape(SENDFONTNAMEESC, std::vector<BYTE>(128, 0)), 1);
  EXPECT_EQ(work, JournalEscapeWork::HoldFontNames);
}

}  // namespace
}  // namespace driver
