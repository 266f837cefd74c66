/*
 * Records documents through the start, page and end hooks, collects what the journal passes to its
 * output function, and parses those bytes again with JournalReader. The cache and colour tests
 * also look straight into the device's JournalState. The collected bytes, the piece sizes and the
 * refusal switch are globals because the output is a plain function pointer with no context
 * argument. A test ends its document before parsing, since until then bytes can still wait in the
 * buffer and the page table is still growing.
 */
#include "driver/render/journal/JournalRecording.h"

#include "driver/render/journal/JournalHooks.h"
#include "platform/spooler/journal/JournalReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace driver::qemf {
namespace {

// What the journal handed to the spooler, and how.
std::vector<BYTE> spooled;
std::vector<DWORD> pieces;
bool spoolerRefuses = false;

// Follows WritePrinter's contract. The size is noted before the refusal check, so a refused
// attempt still shows in pieces while spooled stays unchanged.
BOOL captureOutput(HANDLE, LPVOID data, DWORD size, LPDWORD written) {
  pieces.push_back(size);
  if (spoolerRefuses) {
    *written = 0;
    return FALSE;
  }
  const auto* p = static_cast<const BYTE*>(data);
  spooled.insert(spooled.end(), p, p + size);
  *written = size;
  return TRUE;
}

class JournalRecording : public ::testing::Test {
 protected:
  // The globals outlive each test's device, so they are cleared here or one test would parse the
  // bytes of another.
  void SetUp() override {
    spooled.clear();
    pieces.clear();
    spoolerRefuses = false;
    device.wOrientTag = kPortraitTag;
    device.devmode.pub.dmOrientation = DMORIENT_PORTRAIT;
    device.devmode.pub.dmPaperSize = 9;
    device.devmode.pub.dmDuplex = 1;
    device.devmode.pub.dmCopies = 1;
    device.geometry = PageGeometry{2480, 3508, 2400, 3400, 40, 50, 40, 0, 0, 0, 0};
    device.wResolution = 300;
    device.wCopies = 1;
    device.wPaperSize = 9;
    // The state has to exist before its output can be set, because the function pointer lives
    // inside it.
    ASSERT_NE(JournalOf(device), nullptr);
    device.pJournal->output = &captureOutput;
  }

  // Ends the document it starts, so a test can call this several times on one device. A failing
  // ASSERT leaves only this helper; the calling test carries on.
  void print(int pages) {
    ASSERT_TRUE(DrvStartDocQEMF(device, nullptr, 1));
    for (int i = 0; i < pages; ++i) {
      ASSERT_TRUE(DrvStartPageQEMF(device));
      ASSERT_TRUE(DrvSendPageQEMF(device));
    }
    ASSERT_TRUE(DrvEndDocQEMF(device));
  }

  std::vector<DWORD> typesOf(const JournalReader& reader) {
    std::vector<DWORD> types;
    for (const Record& r : reader.records()) types.push_back(r.type);
    return types;
  }

  // A parse failure is reported with the reader's own reason but does not stop the test. The bytes
  // stay in spooled, so a test that records again clears them first.
  JournalReader read() {
    JournalReader reader;
    EXPECT_TRUE(reader.open(spooled.data(), spooled.size())) << reader.problem();
    return reader;
  }

  DEVICE device;
};

// What a page without drawing contains, in recorded order: its header, nine records of default
// state and its end. Tests compare whole vectors, so a change in order fails as surely as a lost
// record.
const std::vector<DWORD> kPageRecords = {REC_PAGEHEADER, REC_BKMODE,     REC_ROP2,    REC_FILLMODE,
                                         REC_STRETCHMODE, REC_TEXTALIGN, REC_BKCOLOR, REC_TEXTCOLOR,
                                         REC_CLIPRESET,  REC_MITERLIMIT, REC_PAGEEND};

TEST_F(JournalRecording, ADocumentWithoutPagesIsTheMagicAndAnEmptyTable) {
  print(0);
  // Twenty bytes: four of magic, then sixteen for a table without entries, with multi-byte values
  // stored low byte first.
  const std::vector<BYTE> expected = {'Q', 'E', 'M', 'F', 14, 0, 0, 0, 16, 0, 0, 0, 0, 0, 8, 0, 16, 0, 0, 0};
  EXPECT_EQ(spooled, expected);
}

TEST_F(JournalRecording, OnePageHasTheJobRecordsItsDevmodeAndItsDefaultState) {
  print(1);
  JournalReader reader = read();
  std::vector<DWORD> expected = {REC_JOBHEADER, REC_JOBOPTIONS, REC_DEVMODE};
  // Three job records come before the page's own eleven, which is why the page header is looked up
  // below as record 3.
  expected.insert(expected.end(), kPageRecords.begin(), kPageRecords.end());
  EXPECT_EQ(typesOf(reader), expected);
  ASSERT_EQ(reader.pages().size(), 1u);
  EXPECT_EQ(reader.entrySize(), 8);
  // The first page starts at its devmode, which renders directly on replay.
  const Record& devmode = reader.records()[reader.pages()[0].firstRecord];
  EXPECT_EQ(devmode.type, static_cast<DWORD>(REC_DEVMODE));
  // The 8 steps over the record's type and size to reach the devmode behind them.
  EXPECT_EQ(devmode.bytes[8 + offsetof(DriverDevmode, dmSpoolMode)], SPOOL_REPLAY);
  const auto header = reader.records()[3].fixed<PageHeaderRecord>();
  EXPECT_EQ(header.pageNumber, 1u);
  EXPECT_EQ(header.printable.rect.right, 40 + 2400);
  EXPECT_EQ(header.resolution.value, 300u);
  const auto end = reader.records().back().fixed<PageEndRecord>();
  EXPECT_EQ(end.colour.value, 1u);
}

// Sending a page opens it when no start call did. Such a page has its default state, but the job
// records and the devmode do not appear.
TEST_F(JournalRecording, SendPageWithoutStartPageRecordsAnEmptyPageWithoutJobRecords) {
  ASSERT_TRUE(DrvStartDocQEMF(device, nullptr, 1));
  ASSERT_TRUE(DrvSendPageQEMF(device));
  ASSERT_TRUE(DrvEndDocQEMF(device));
  JournalReader reader = read();
  EXPECT_EQ(typesOf(reader), kPageRecords);
  ASSERT_EQ(reader.pages().size(), 1u);
}

TEST_F(JournalRecording, PageCallsOutsideADocumentFailAndASecondStartIsRefused) {
  EXPECT_FALSE(DrvStartPageQEMF(device));
  EXPECT_FALSE(DrvSendPageQEMF(device));
  EXPECT_TRUE(DrvEndDocQEMF(device));
  EXPECT_TRUE(spooled.empty());
  ASSERT_TRUE(DrvStartDocQEMF(device, nullptr, 1));
  // Cleared first, so that the error read afterwards must come from the refused call.
  SetLastError(0);
  EXPECT_FALSE(DrvStartDocQEMF(device, nullptr, 1));
  EXPECT_EQ(GetLastError(), ERROR_NO_SPOOL_SPACE);
}

TEST_F(JournalRecording, TwoSidedDocumentsGetTheirAppendedPages) {
  struct Case {
    int pages;
    SHORT duplex;
    DWORD instructionSheet;
    bool bitmap;
    std::size_t expected;
  };
  // Two-sided printing brings 3 pages to 4, and instruction sheet setting 2 brings them to 5 with
  // or without a bitmap. A single page stays alone, and duplex 1 leaves 3 pages as they are.
  const Case cases[] = {
      {1, 2, 0, false, 1}, {3, 2, 0, false, 4}, {3, 1, 0, false, 3}, {3, 2, 2, true, 5}, {3, 2, 2, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages * 100 + c.duplex * 10 + static_cast<int>(c.instructionSheet));
    spooled.clear();
    device.devmode.pub.dmDuplex = c.duplex;
    device.devmode.tz.dmPrintInstructionSheet = c.instructionSheet;
    device.highResBuffer.clear();
    if (c.bitmap) {
      // A packed 8 x 2 one-bit bitmap with its two colours.
      std::vector<BYTE> dib(40 + 8 + 8, 0);
      // The fourth value packs two 16-bit fields, one plane and one bit per pixel. The vector
      // holds 40 header bytes, two 4-byte colours and two rows that each pad to 4 bytes.
      const DWORD header[] = {40, 8, 2, 0x00010001, 0, 0, 0, 0, 2, 0};
      std::memcpy(dib.data(), header, sizeof header);
      // Makes the second colour white; the first stays black from the zero fill.
      dib[40 + 4] = 0xFF, dib[40 + 5] = 0xFF, dib[40 + 6] = 0xFF;
      device.highResBuffer = dib;
    }
    print(c.pages);
    JournalReader reader = read();
    EXPECT_EQ(reader.pages().size(), c.expected);
    if (c.bitmap) {
      const auto types = typesOf(reader);
      EXPECT_NE(std::find(types.begin(), types.end(), static_cast<DWORD>(REC_STRETCHBITS)), types.end());
      // The bitmap is used up by the document, so a later document on this device would need it
      // supplied again.
      EXPECT_TRUE(device.highResBuffer.empty());
    }
  }
}

TEST_F(JournalRecording, TheInstructionBitmapIsDrawnWithItsOwnPixelsOrLeftOutWhenTheJournalCannotCarryIt) {
  struct Case {
    WORD bits;
    DWORD coloursUsed;
    DWORD ownEntries;  // colour table entries in the packed bitmap
    DWORD compression;
    bool drawn;
  };
  const Case cases[] = {
      {24, 0, 0, 0, true},       // the usual 24-bit resource, without a colour table
      {24, 2, 2, 0, true},       // a 24-bit bitmap with an optional table
      {8, 0, 256, 0, true},      {1, 2, 2, 0, true},
      {8, 257, 257, 0, false},   // more colours than 8 bits index
      {8, 0, 256, 1, false},     // run-length coded pixels
  };
  device.devmode.pub.dmDuplex = 2;
  device.devmode.tz.dmPrintInstructionSheet = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits * 10000 + c.coloursUsed * 10 + c.compression);
    spooled.clear();
    const DWORD width = 3, height = 2;
    // DIB rows pad to four bytes: 3 pixels of 24 bits take 9 bytes and occupy 12, so two rows make
    // 24.
    const auto stride = static_cast<std::size_t>(bitmapStride(width, c.bits));
    std::vector<BYTE> pixels(stride * height);
    // Pixel bytes count up from 1 while the colour table is all zero, so pixels read from a wrong
    // offset cannot compare equal.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i + 1);
    std::vector<BYTE> dib(40 + 4 * c.ownEntries, 0);
    const DWORD header[] = {40, width, height, 1u | (DWORD{c.bits} << 16), c.compression, 0, 0, 0, c.coloursUsed, 0};
    std::memcpy(dib.data(), header, sizeof header);
    dib.insert(dib.end(), pixels.begin(), pixels.end());
    device.highResBuffer = dib;
    print(3);
    JournalReader reader = read();
    const std::vector<Record>& records = reader.records();
    const auto stretch = std::find_if(records.begin(), records.end(),
                                      [](const Record& r) { return r.type == static_cast<DWORD>(REC_STRETCHBITS); });
    // Must be an ASSERT, because the iterator is dereferenced below whenever the case expects a
    // drawn bitmap.
    ASSERT_EQ(stretch != records.end(), c.drawn);
    if (!c.drawn) continue;
    ::platform::spooler::qemf::Bitmap bitmap;
    ASSERT_TRUE(JournalReader::bitmapOf(*stretch, bitmap));
    EXPECT_EQ(bitmap.info.biBitCount, c.bits);
    EXPECT_EQ(bitmap.pixels, pixels);
    EXPECT_TRUE(device.highResBuffer.empty());
  }
}

TEST_F(JournalRecording, EntrySizesFollowHalftoningAndColourMode) {
  struct Case {
    DWORD halftoning;
    DWORD colorMode;
    WORD entry;
  };
  // Halftoning 5 decides first and gives 16 bytes even with colour mode 3; colour mode 3 without
  // it gives 12, and the remaining case 8.
  for (const Case& c : {Case{5, 0, 16}, Case{5, 3, 16}, Case{0, 3, 12}, Case{1, 1, 8}}) {
    spooled.clear();
    device.devmode.tz.dmHalftoning = c.halftoning;
    device.devmode.tz.dmColorMode = c.colorMode;
    print(2);
    JournalReader reader = read();
    EXPECT_EQ(reader.entrySize(), c.entry) << c.halftoning << "/" << c.colorMode;
  }
}

TEST_F(JournalRecording, ObjectIndicesGrowAcrossPagesAndCachesEmptyAtEachPage) {
  ASSERT_TRUE(DrvStartDocQEMF(device, nullptr, 1));
  ASSERT_TRUE(DrvStartPageQEMF(device));
  const LONG first = NextObjectIndex(device);
  AddBrush(device, 0, 0xFF, first);
  EXPECT_EQ(FindBrush(device, 0, 0xFF), first);
  ASSERT_TRUE(DrvSendPageQEMF(device));
  ASSERT_TRUE(DrvStartPageQEMF(device));
  EXPECT_EQ(FindBrush(device, 0, 0xFF), -1);
  // The default state of the second page takes no object index, so numbering continues directly
  // after the first page's brush.
  EXPECT_EQ(NextObjectIndex(device), first + 1);
}

TEST_F(JournalRecording, CacheAgesStayAPermutationAndTheOldestGivesWay) {
  ASSERT_TRUE(DrvStartDocQEMF(device, nullptr, 1));
  ASSERT_TRUE(DrvStartPageQEMF(device));
  // Fills the cache exactly. Each index is its colour plus one, so a find that answered the key
  // instead of the index would show.
  for (DWORD i = 0; i < 64; ++i) AddPen(device, 1, i, static_cast<LONG>(i + 1));
  EXPECT_EQ(FindPen(device, 1, 0), 1);  // the oldest becomes the youngest
  AddPen(device, 1, 1000, 99);            // pen colour 1 is now the oldest
  EXPECT_EQ(FindPen(device, 1, 1), -1);
  EXPECT_EQ(FindPen(device, 1, 0), 1);
  EXPECT_EQ(FindPen(device, 1, 1000), 99);
  // Lookups, a failed find and a replacement have all happened by now, yet the ages must still be
  // 1 to 64, each once.
  std::vector<int> ages;
  for (const CacheEntry& e : device.pJournal->penCache) ages.push_back(e.age);
  std::sort(ages.begin(), ages.end());
  for (int i = 0; i < 64; ++i) EXPECT_EQ(ages[static_cast<std::size_t>(i)], i + 1);
}

TEST_F(JournalRecording, ColoursFoldIntoThePageFlagsAndUniformPaperSharesThem) {
  device.wPaperSize = 274;
  device.devmode.tz.dmColorMode = 3;
  ASSERT_TRUE(DrvStartDocQEMF(device, nullptr, 1));
  ASSERT_TRUE(DrvStartPageQEMF(device));
  // White and black leave the flags at zero, equal components between them count as grey, and
  // 0x0000FF, pure red in this byte order, counts as chromatic.
  ClassifyColour(device, 0xFFFFFF);
  ClassifyColour(device, 0x000000);
  EXPECT_EQ(device.pJournal->pageFlags, 0u);
  ClassifyColour(device, 0x808080);
  EXPECT_EQ(device.pJournal->pageFlags, PAGE_GREY);
  ASSERT_TRUE(DrvSendPageQEMF(device));
  ASSERT_TRUE(DrvStartPageQEMF(device));
  ClassifyColour(device, 0x0000FF);
  SetPageFlags(device, PAGE_TEXT);
  ASSERT_TRUE(DrvSendPageQEMF(device));
  ASSERT_TRUE(DrvEndDocQEMF(device));
  JournalReader reader = read();
  ASSERT_EQ(reader.pages().size(), 2u);
  // Text and red occur only on the second page, yet the first page's entry must carry them too, so
  // its flags cannot be final when that page is sent.
  for (const Page& page : reader.pages()) {
    EXPECT_EQ(page.entry.content, PAGE_GREY | PAGE_CHROMATIC | PAGE_TEXT);
    EXPECT_EQ(page.entry.colorMode, 1u);
  }
}

TEST_F(JournalRecording, ThePageTableGrowsPastItsOldFixedSize) {
  // The old fixed table held 4094 entries of 16 bytes.
  device.devmode.tz.dmHalftoning = 5;
  // 5000 entries of 16 bytes take 80,000 bytes, against 65,504 for the old table.
  print(5000);
  JournalReader reader = read();
  ASSERT_EQ(reader.pages().size(), 5000u);
  EXPECT_EQ(reader.entrySize(), 16);
  const Page& last = reader.pages().back();
  // Only the first page starts at a devmode; this one starts directly at its page header.
  EXPECT_EQ(reader.records()[last.firstRecord].fixed<PageHeaderRecord>().pageNumber, 5000u);
}

TEST_F(JournalRecording, APageBeyondTheTablesCountIsRefusedAndTheJournalStaysReadable) {
  ASSERT_TRUE(DrvStartDocQEMF(device, nullptr, 1));
  for (std::size_t i = 0; i < kMaxPages; ++i) {
    ASSERT_TRUE(DrvStartPageQEMF(device));
    ASSERT_TRUE(DrvSendPageQEMF(device));
  }
  SetLastError(0);
  EXPECT_FALSE(DrvStartPageQEMF(device));
  EXPECT_EQ(GetLastError(), ERROR_NO_SPOOL_SPACE);
  // Sending normally opens a page by itself, so it has to observe the limit separately from the
  // start call.
  EXPECT_FALSE(DrvSendPageQEMF(device));
  ASSERT_TRUE(DrvEndDocQEMF(device));
  JournalReader reader = read();
  EXPECT_EQ(reader.pages().size(), kMaxPages);
}

TEST_F(JournalRecording, HandsTheSpoolerPiecesOfAtMost32768BytesAndSurvivesARefusal) {
  print(150);
  for (DWORD piece : pieces) EXPECT_LE(piece, 32768u);
  EXPECT_GT(pieces.size(), 1u);
  read();

  spooled.clear();
  pieces.clear();
  // The hooks asserted in print must still succeed although every hand-over fails: a refusing
  // spooler loses bytes but does not fail the page calls.
  spoolerRefuses = true;
  print(150);
  EXPECT_TRUE(spooled.empty());
  EXPECT_FALSE(pieces.empty());
}

}  // namespace
}  // namespace driver::qemf
