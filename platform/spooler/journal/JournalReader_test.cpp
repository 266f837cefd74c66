/*
 * Builds page journals in memory with JournalBuilder, opens them with JournalReader and compares
 * what comes back with what went in. Small helpers assemble the bytes of one record. The
 * round-trip tests put such a record on a page and read it again, and the compression tests run
 * the two codecs directly on byte vectors. The refusal tests start from a journal that opens,
 * overwrite or cut off bytes at computed offsets and expect open() to fail. Those offsets are sums
 * of record sizes, so a change to a record layout or to what the builder emits around a page must
 * be carried into them.
 */
#include "platform/spooler/journal/JournalReader.h"

#include "platform/spooler/journal/JournalCompression.h"
#include "platform/spooler/journal/testing/JournalBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace platform::spooler::qemf {
namespace {

using testing::JournalBuilder;

// Joins header, colour table and pixel data without gaps, so a record that carries the result must
// place its pixel data at the bitmap offset + 40 + 4 per colour entry. With one entry and a bitmap
// at 104 that is 104 + 44 = 148. The number of entries written is independent of info.biClrUsed.
std::vector<BYTE> bitmapBody(const BitmapInfoHeader& info, const std::vector<DWORD>& colours,
                             const std::vector<BYTE>& pixels) {
  std::vector<BYTE> out;
  JournalBuilder::append(out, info);
  JournalBuilder::append(out, colours.data(), colours.size() * 4);
  JournalBuilder::append(out, pixels.data(), pixels.size());
  return out;
}

// Fields not set here stay zero from the value initialisation, among them the compression field.
// The height is passed through with its sign, and callers use a negative one for rows stored top
// down.
BitmapInfoHeader infoOf(LONG width, LONG height, WORD bits, DWORD colours) {
  BitmapInfoHeader info{};
  info.biSize = 40;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = bits;
  info.biClrUsed = colours;
  return info;
}

// A 4 x 2 8-bit bitmap, a 3 x 2 24-bit bitmap.
const std::vector<DWORD> kGrey256 = [] {
  std::vector<DWORD> table(256);
  // The multiplication copies the index into the three low bytes and leaves the top byte 0: entry
  // 1 is 0x00010101 and entry 255 is 0x00FFFFFF.
  for (DWORD i = 0; i < 256; ++i) table[i] = i * 0x010101;
  return table;
}();
// Four 8-bit pixels fill a 4-byte stride exactly, so these rows have no padding.
const std::vector<BYTE> kPixels8 = {1, 2, 3, 4, 5, 6, 7, 8};
// Three 24-bit pixels take 9 bytes and are padded with three zeros to the 12-byte stride. The same
// 24 bytes also serve as two unpadded rows of four pixels, since 4 * 3 is 12 as well.
const std::vector<BYTE> kPixels24 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};

// A raw 24-bit transfer of 4-pixel rows (stride 12).
std::vector<BYTE> bitBlt() {
  const auto info = infoOf(4, 2, 24, 0);
  const std::vector<BYTE>& pixels = kPixels24;
  const std::vector<BYTE>& stored = pixels;
  BitBltRecord r{};
  // One colour entry is stored although the header says 0 colours used. It accounts for the last 4
  // bytes of the 44-byte bitmap info and carries no meaning for 24-bit pixels.
  const std::vector<BYTE> bitmap = bitmapBody(info, {0}, stored);
  r.hdr = {REC_BITBLT, static_cast<DWORD>(sizeof r + bitmap.size())};
  r.xDest = 10, r.yDest = 20, r.cxDest = 3, r.cyDest = 2, r.rop = 0xCC;
  // The bitmap is appended directly behind the fixed part, so its info starts at 104 and its
  // pixels at 104 + 44 = 148. With 24 pixel bytes the record is 172 bytes long, a length the
  // hostile tests rely on to find the record that follows.
  r.offBmiSrc = 104, r.cbBmiSrc = 44, r.offBitsSrc = 148, r.cbBitsSrc = static_cast<DWORD>(stored.size());
  // Without the compression bit the stored and the decoded lengths are the same number.
  r.cbBitsRaw = static_cast<DWORD>(pixels.size());
  std::vector<BYTE> out;
  JournalBuilder::append(out, r);
  JournalBuilder::append(out, bitmap.data(), bitmap.size());
  return out;
}

// Copies the object as it lies in memory, so the size a caller writes into the header has to equal
// sizeof(T). It suits records without a variable tail.
template <typename T>
std::vector<BYTE> bytesOf(const T& record) {
  std::vector<BYTE> out;
  JournalBuilder::append(out, record);
  return out;
}

// One record kind under test. make returns the complete record including its header, and check
// looks at the fields after the generic comparisons in the loop have run.
struct RoundTrip {
  const char* name;
  std::function<std::vector<BYTE>()> make;
  std::function<void(const Record&)> check;
};

TEST(JournalReader, ReadsBackEveryRecordKindAsWritten) {
  // The sizes in the headers are written out by hand, so each case also pins the layout: a struct
  // that grows or gains padding no longer matches its number.
  const RoundTrip cases[] = {
      {"value", [] { return bytesOf(ValueRecord{{REC_TEXTCOLOR, 12}, 0x123456}); },
       [](const Record& r) { EXPECT_EQ(r.fixed<ValueRecord>().value, 0x123456u); }},
      {"begin path", [] { return bytesOf(EmptyRecord{{REC_BEGINPATH, 8}}); },
       [](const Record& r) { EXPECT_EQ(r.size, 8u); }},
      {"move to", [] { return bytesOf(PointRecord{{REC_MOVETO, 16}, -5, 7}); },
       [](const Record& r) {
         // A negative coordinate shows that the sign survives the trip.
         EXPECT_EQ(r.fixed<PointRecord>().x, -5);
         EXPECT_EQ(r.fixed<PointRecord>().y, 7);
       }},
      {"polyline of two points",
       [] {
         std::vector<BYTE> out;
         // The fixed part is 28 bytes (header 8, bounds 16, count 4) and each point adds 8, so two
         // points give 44.
         JournalBuilder::append(out, PolyRecord{{REC_POLYLINETO, 44}, {}, 2});
         JournalBuilder::append(out, JPoint{1, 2});
         JournalBuilder::append(out, JPoint{3, 4});
         return out;
       },
       [](const Record& r) {
         EXPECT_EQ(r.fixed<PolyRecord>().cpts, 2u);
         // Offset 40 is the y of the second point: 28 for the fixed part, 8 for the first point, 4
         // for the second point's x.
         EXPECT_EQ(r.word(40), 4u);
       }},
      {"Bezier of three points",
       [] {
         std::vector<BYTE> out;
         // Three points make 28 + 3 * 8 = 52 bytes. The count must be a multiple of 3 for this
         // record, which a separate test covers.
         JournalBuilder::append(out, PolyRecord{{REC_POLYBEZIERTO, 52}, {}, 3});
         for (int i = 0; i < 3; ++i) JournalBuilder::append(out, JPoint{i, i});
         return out;
       },
       [](const Record& r) { EXPECT_EQ(r.fixed<PolyRecord>().cpts, 3u); }},
      {"colour adjustment", [] { return bytesOf(ColorAdjustmentRecord{{REC_COLORADJUSTMENT, 32}, {24, 0, 0, 10000}}); },
       [](const Record& r) { EXPECT_EQ(r.fixed<ColorAdjustmentRecord>().fields[3], 10000); }},
      {"clip reset", [] { return bytesOf(ClipResetRecord{{REC_CLIPRESET, 20}, 0, 5, 0}); },
       [](const Record& r) { EXPECT_EQ(r.fixed<ClipResetRecord>().iMode, 5u); }},
      {"pen", [] { return bytesOf(PenRecord{{REC_PEN, 28}, 3, 0, 2, 0, 0xFF}); },
       [](const Record& r) {
         EXPECT_EQ(r.fixed<PenRecord>().ihPen, 3u);
         EXPECT_EQ(r.fixed<PenRecord>().color, 0xFFu);
       }},
      {"brush", [] { return bytesOf(BrushRecord{{REC_BRUSH, 24}, 4, 2, 0xFF00, 3}); },
       [](const Record& r) { EXPECT_EQ(r.fixed<BrushRecord>().hatch, 3u); }},
      {"extended pen with two style entries",
       [] {
         std::vector<BYTE> out;
         // The fixed part is 52 bytes, and the two style entries at 52 and 56 bring the record to
         // 60.
         ExtPenRecord pen{{REC_EXTPEN, 60}, 5, 0, 0, 0, 0, 0x10007, 9, 0, 0x00FF00, 0, 2};
         JournalBuilder::append(out, pen);
         JournalBuilder::append(out, DWORD{4});
         JournalBuilder::append(out, DWORD{2});
         return out;
       },
       [](const Record& r) {
         EXPECT_EQ(r.fixed<ExtPenRecord>().numEntries, 2u);
         EXPECT_EQ(r.word(56), 2u);
       }},
      {"extended pen without style entries",
       [] {
         std::vector<BYTE> out;
         JournalBuilder::append(out, ExtPenRecord{{REC_EXTPEN, 56}, 6, 0, 0, 0, 0, 0x10000, 9, 0, 0, 0, 0});
         // A pen with no style entries still carries one DWORD behind its 52 fixed bytes, hence a
         // size of 56 and not 52.
         JournalBuilder::append(out, DWORD{0});
         return out;
       },
       [](const Record& r) { EXPECT_EQ(r.size, 56u); }},
      {"pattern brush",
       [] {
         const auto bitmap = bitmapBody(infoOf(4, -2, 8, 256), kGrey256, kPixels8);
         std::vector<BYTE> out;
         // The bitmap starts at 32, directly after the fixed part. Its info is 40 + 256 * 4 = 1064
         // bytes, so the 8 pixel bytes begin at 1096.
         JournalBuilder::append(out, PatternBrushRecord{{REC_PATTERNBRUSH, static_cast<DWORD>(32 + bitmap.size())}, 7,
                                                        0, 32, 40 + 1024, 32 + 40 + 1024, 8});
         JournalBuilder::append(out, bitmap.data(), bitmap.size());
         return out;
       },
       [](const Record& r) {
         Bitmap b;
         ASSERT_TRUE(JournalReader::bitmapOf(r, b));
         EXPECT_EQ(b.info.biHeight, -2);
         EXPECT_EQ(b.pixels, kPixels8);
         EXPECT_EQ(b.colours[255], 0xFFFFFFu);
       }},
      {"bitmap transfer, raw", [] { return bitBlt(); },
       [](const Record& r) {
         EXPECT_FALSE(r.compressed);
         EXPECT_EQ(r.fixed<BitBltRecord>().xDest, 10);
         Bitmap b;
         ASSERT_TRUE(JournalReader::bitmapOf(r, b));
         EXPECT_EQ(b.pixels, kPixels24);
       }},
      {"stretched bitmap, run-length coded",
       [] {
         // Forty 24-bit pixels make a 120-byte stride, and four rows make 480 bytes. A uniform
         // white image is sure to shrink, so the encoder yields code and does not decline.
         std::vector<BYTE> white(3 * 40 * 4, 0xFF);
         std::vector<BYTE> code;
         // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does
         // not compile in a lambda that returns a vector.
         EXPECT_TRUE(EncodeRle24(white.data(), 120, 4, code));
         const auto bitmap = bitmapBody(infoOf(40, 4, 24, 0), {0}, code);
         StretchBitsRecord s{};
         // The compression bit travels in the record number. The reader removes it from
         // Record::type and reports it in Record::compressed, which the check below tests
         // separately.
         s.hdr = {REC_STRETCHBITS | kCompressedBit, static_cast<DWORD>(84 + bitmap.size())};
         s.cxSrc = 40, s.cySrc = 4, s.offBmiSrc = 84, s.cbBmiSrc = 44, s.offBitsSrc = 128;
         // cbBitsSrc is the length of the code as stored, while cbBitsRaw is the length after
         // decoding. The two differ only for compressed data.
         s.cbBitsSrc = static_cast<DWORD>(code.size());
         s.cbBitsRaw = 480;
         s.rop = 0xCC, s.cxDest = 80, s.cyDest = 8;
         std::vector<BYTE> out;
         JournalBuilder::append(out, s);
         JournalBuilder::append(out, bitmap.data(), bitmap.size());
         return out;
       },
       [](const Record& r) {
         EXPECT_TRUE(r.compressed);
         EXPECT_EQ(r.type, static_cast<DWORD>(REC_STRETCHBITS));
         Bitmap b;
         ASSERT_TRUE(JournalReader::bitmapOf(r, b));
         EXPECT_EQ(b.pixels, std::vector<BYTE>(480, 0xFF));
       }},
      {"stretched 8-bit bitmap with a four-byte raster operation",
       [] {
         const auto bitmap = bitmapBody(infoOf(4, -2, 8, 256), kGrey256, kPixels8);
         StretchBitsRecord s{};
         s.hdr = {REC_STRETCHBITS, static_cast<DWORD>(84 + bitmap.size())};
         s.xDest = 5, s.yDest = 6, s.xSrc = 1, s.cxSrc = 3, s.cySrc = 2;
         // The 256-entry table makes the bitmap info 1064 bytes long, so the pixels start at 84 +
         // 1064 = 1148.
         s.offBmiSrc = 84, s.cbBmiSrc = 40 + 4 * 256, s.offBitsSrc = 84 + 40 + 4 * 256;
         s.cbBitsSrc = s.cbBitsRaw = static_cast<DWORD>(kPixels8.size());
         s.rop = 0xCCCC, s.cxDest = 30, s.cyDest = 20;
         std::vector<BYTE> out;
         JournalBuilder::append(out, s);
         JournalBuilder::append(out, bitmap.data(), bitmap.size());
         return out;
       },
       [](const Record& r) {
         EXPECT_FALSE(r.compressed);
         const auto s = r.fixed<StretchBitsRecord>();
         EXPECT_EQ(s.rop, 0xCCCCu);
         EXPECT_EQ(s.xSrc, 1);
         EXPECT_EQ(s.cxDest, 30);
         Bitmap b;
         ASSERT_TRUE(JournalReader::bitmapOf(r, b));
         EXPECT_EQ(b.info.biHeight, -2);
         EXPECT_EQ(b.colours, kGrey256);
         EXPECT_EQ(b.pixels, kPixels8);
       }},
      {"pattern transfer", [] { return bytesOf(PatBltRecord{{REC_PATBLT, 44}, {}, 1, 2, 3, 4, 0xF0}); },
       [](const Record& r) { EXPECT_EQ(r.fixed<PatBltRecord>().rop, 0xF0u); }},
      {"font",
       [] {
         // Value initialisation zeroes the fields that are not set, so the byte comparison in the
         // loop works on defined content.
         FontRecord f{};
         f.hdr = {REC_FONT, 332};
         f.ihFont = 9;
         f.height = -50;
         f.faceName[0] = u'A';
         f.panose[9] = 7;
         return bytesOf(f);
       },
       [](const Record& r) {
         const auto f = r.fixed<FontRecord>();
         EXPECT_EQ(f.height, -50);
         EXPECT_EQ(f.faceName[0], u'A');
         EXPECT_EQ(f.panose[9], 7);
       }},
      {"text of three characters (odd: advances unaligned)",
       [] {
         TextRecord t{};
         t.hdr = {REC_TEXT, 76 + 18};
         // Three characters of 2 bytes follow the 76 fixed bytes, so the advances start at 82,
         // which is not a multiple of 4. Three advances of 4 bytes end the record at 94. Reading
         // them needs a copy such as Record::word(), not a cast pointer.
         t.xReference = 100, t.yReference = 200, t.nChars = 3, t.offString = 76, t.offDx = 82;
         std::vector<BYTE> out;
         JournalBuilder::append(out, t);
         for (char16_t c : std::u16string(u"abc")) JournalBuilder::append(out, c);
         for (DWORD d : {10u, 11u, 0u}) JournalBuilder::append(out, d);
         return out;
       },
       [](const Record& r) {
         EXPECT_EQ(r.size, 94u);
         EXPECT_EQ(r.word(82), 10u);
         EXPECT_EQ(r.word(86), 11u);
       }},
      {"devmode",
       [] {
         DevmodeRecord d{};
         d.hdr = {REC_DEVMODE, 1708};
         d.devmode[919] = 0x80;
         return bytesOf(d);
       },
       [](const Record& r) { EXPECT_EQ(r.bytes[8 + 919], 0x80); }},
      {"page-end value", [] { return bytesOf(ValueRecord{{REC_PAGEENDVALUE, 12}, 60}); },
       [](const Record& r) { EXPECT_EQ(r.fixed<ValueRecord>().value, 60u); }},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    JournalBuilder builder;
    const std::vector<BYTE> record = c.make();
    builder.page(1, record);
    const std::vector<BYTE> journal = builder.finish();
    JournalReader reader;
    // A fatal assertion leaves the whole test, so the cases after a failing one do not run.
    ASSERT_TRUE(reader.open(journal.data(), journal.size())) << reader.problem();
    ASSERT_EQ(reader.pages().size(), 1u);
    // The builder opens a page with a page header record, which is record 0. The record under test
    // is therefore record 1.
    const Record& read = reader.records()[1];
    RecordHeader header;
    std::memcpy(&header, record.data(), sizeof header);
    // The header in the source bytes may still hold the compression bit, which Record::type never
    // does, so it is masked out before comparing.
    EXPECT_EQ(read.type, header.iType & ~kCompressedBit);
    EXPECT_EQ(read.size, record.size());
    // The whole record is compared, including the header with its compression bit: the reader
    // points at the stored bytes and does not rewrite them.
    EXPECT_EQ(std::vector<BYTE>(read.bytes, read.bytes + read.size), record);
    c.check(read);
  }
}

TEST(JournalReader, ReadsADocumentWithoutPages) {
  const std::vector<BYTE> journal = JournalBuilder().finish();
  // A page table without entries takes 12 bytes of header plus 4 for the size repeated at its end.
  // The remaining 4 of the 20 bytes are the magic.
  ASSERT_EQ(journal.size(), 20u);
  JournalReader reader;
  ASSERT_TRUE(reader.open(journal.data(), journal.size())) << reader.problem();
  EXPECT_TRUE(reader.pages().empty());
  EXPECT_TRUE(reader.records().empty());
}

TEST(JournalReader, SplitsPagesAtTheirTableOffsets) {
  JournalBuilder builder;
  builder.page(1, bytesOf(ValueRecord{{REC_BKMODE, 12}, 2}));
  builder.page(2);
  builder.page(3, bytesOf(EmptyRecord{{REC_BEGINPATH, 8}}));
  // Asks for 16-byte table entries, so that the reader has to step by the entry size the table
  // declares.
  const auto journal = builder.finish(16);
  JournalReader reader;
  ASSERT_TRUE(reader.open(journal.data(), journal.size())) << reader.problem();
  ASSERT_EQ(reader.pages().size(), 3u);
  EXPECT_EQ(reader.entrySize(), 16);
  // The builder adds a page header and a closing record around the body: one body record gives 3
  // records, an empty page 2.
  EXPECT_EQ(reader.pages()[0].endRecord - reader.pages()[0].firstRecord, 3u);
  EXPECT_EQ(reader.pages()[1].endRecord - reader.pages()[1].firstRecord, 2u);
  // The last page ends with the record list, since the page table is not itself listed as a
  // record.
  EXPECT_EQ(reader.pages()[2].endRecord, reader.records().size());
}

// ------------------------------------------------------- compression

TEST(JournalCompression, WhiteRowsTakeTwoBytesPerRunOfAtMost16383Pixels) {
  const std::size_t width = 20000;
  std::vector<BYTE> row(width * 3, 0xFF);
  std::vector<BYTE> code;
  ASSERT_TRUE(EncodeRle24(row.data(), row.size(), 1, code));
  // A white run is two bytes: the bits 10 and a 14-bit count, high part first. 20000 pixels split
  // into 16383 (0xBF 0xFF) and 3617 = 14 * 256 + 33 (0x8E 0x21), so 60000 bytes become 4.
  EXPECT_EQ(code, (std::vector<BYTE>{0x80 | 0x3F, 0xFF, 0x80 | (3617 >> 8), 3617 & 0xFF}));
  std::vector<BYTE> back;
  ASSERT_TRUE(DecodeRle24(code.data(), code.size(), row.size(), 1, back));
  EXPECT_EQ(back, row);
}

TEST(JournalCompression, RoundTripsMixedRowsAndKeepsRawDataThatWouldNotShrink) {
  // Three pixels a row: stride 12, padding not coded.
  std::vector<BYTE> rows = {1, 2, 3, 1, 2, 3, 1, 2, 3, 0, 0, 0, 255, 255, 255, 255, 255, 255, 9, 9, 9, 0, 0, 0};
  std::vector<BYTE> code;
  ASSERT_TRUE(EncodeRle24(rows.data(), 12, 2, code));
  std::vector<BYTE> back;
  ASSERT_TRUE(DecodeRle24(code.data(), code.size(), 12, 2, back));
  // Whole 12-byte rows are compared, so the three trailing zeros of each row must come back too.
  EXPECT_EQ(back, rows);

  std::vector<BYTE> noise;
  // Neighbouring bytes differ by 7 or 8 modulo 256 and bytes three apart by 21 or 22, so neither
  // codec finds a byte or a pixel that repeats.
  for (int i = 0; i < 300; ++i) noise.push_back(static_cast<BYTE>(i * 7 + (i >> 3)));
  EXPECT_FALSE(EncodeRle24(noise.data(), 300, 1, code));
  EXPECT_FALSE(EncodePackBits(noise.data(), noise.size(), code));
  // Two different bytes are the smallest such input: any code for them would be at least as long
  // as the data.
  EXPECT_FALSE(EncodePackBits(noise.data(), 2, code));

  std::vector<BYTE> runs(500, 7);
  // The odd byte splits the data into a run of 100, a single byte and a run of 399. The last is
  // longer than one count byte can express, so the encoder has to emit several runs for it.
  runs[100] = 1;
  ASSERT_TRUE(EncodePackBits(runs.data(), runs.size(), code));
  ASSERT_TRUE(DecodePackBits(code.data(), code.size(), runs.size(), back));
  EXPECT_EQ(back, runs);
}

TEST(JournalCompression, DecodersRefuseCodeThatOverrunsEitherBuffer) {
  std::vector<BYTE> out;
  // The target is one row of 6 bytes, that is two pixels. 0xBF 0xFF asks for 16383 white pixels,
  // far beyond that, while 0xC2 alone ends before the rest of its code.
  const std::vector<std::vector<BYTE>> rle = {{0x05, 1, 2, 3}, {0xBF, 0xFF}, {0xC2}, {0x00}, {0x01, 1, 2, 3, 0x01}};
  for (const auto& code : rle) EXPECT_FALSE(DecodeRle24(code.data(), code.size(), 6, 1, out));
  // The target here is 2 bytes. The list mixes codes that end too early, such as 0x81 with nothing
  // behind it, with a code of three literal bytes that would write one too many.
  const std::vector<std::vector<BYTE>> packbits = {{0x05, 1, 2}, {0x81}, {0x81, 4}, {0x02, 1, 2, 3}};
  for (const auto& code : packbits) EXPECT_FALSE(DecodePackBits(code.data(), code.size(), 2, out));
}

// ------------------------------------------------------------ hostile

// A valid two-page journal with a bitmap, a text and an item list.
std::vector<BYTE> validJournal(std::vector<DWORD>* offsets = nullptr) {
  JournalBuilder builder;
  std::vector<BYTE> items;
  JournalBuilder::append(items, ValueItem{{ITEM_OPTION_47, 12}, 1});
  JournalBuilder::append(items, ValueItem{{ITEM_END, 12}, 0});
  // The item list starts at 16, after the fixed part, and holds two items of 12 bytes, so the
  // record is 16 + 24 = 40 bytes long. The header must count the items although they are added by
  // the separate call that follows.
  const DWORD options = builder.add(JobOptionsRecord{{REC_JOBOPTIONS, 16 + 24}, 24, 16});
  builder.addBytes(items.data(), items.size());
  std::vector<BYTE> body = bitBlt();
  TextRecord t{};
  t.hdr = {REC_TEXT, 76 + 6};
  // One character takes the bytes 76 and 77, so its advance starts at 78 and the record ends at
  // 82.
  t.nChars = 1, t.offString = 76, t.offDx = 78;
  JournalBuilder::append(body, t);
  JournalBuilder::append(body, char16_t{u'x'});
  JournalBuilder::append(body, DWORD{0});
  // page() returns the offset of the page's header record, not of the body. Callers add the
  // header's size to reach the first body record.
  const DWORD first = builder.page(1, body);
  const DWORD second = builder.page(2);
  // The offsets are handed out in the order options, first page, second page. A caller that needs
  // only the bytes passes nothing.
  if (offsets) *offsets = {options, first, second};
  return builder.finish();
}

// Overwrites sizeof(T) bytes in place without a bounds check, so the field must lie inside the
// vector. Naming T at the call fixes the width: put<WORD> leaves the two bytes after the field
// alone.
template <typename T>
void put(std::vector<BYTE>& bytes, std::size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A way to spoil a valid journal.
struct Spoiling {
  const char* name;
  std::function<void(std::vector<BYTE>&)> spoil;
};

// Each spoiled copy of a valid journal is refused with ERROR_INVALID_DATA
// and a reason, and the reader keeps neither records nor pages.
void expectEachRefused(const std::vector<BYTE>& valid, const std::vector<Spoiling>& cases) {
  // One reader serves all cases and first opens the valid journal. The empty lists expected after
  // a refusal therefore also show that open() drops the results of an earlier success.
  JournalReader reader;
  ASSERT_TRUE(reader.open(valid.data(), valid.size())) << reader.problem();
  for (const Spoiling& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps the faults apart, so a refusal is never owed to the case
    // before.
    std::vector<BYTE> journal = valid;
    c.spoil(journal);
    EXPECT_FALSE(reader.open(journal.data(), journal.size()));
    EXPECT_EQ(reader.error(), ERROR_INVALID_DATA);
    EXPECT_FALSE(reader.problem().empty());
    EXPECT_TRUE(reader.records().empty());
    EXPECT_TRUE(reader.pages().empty());
  }
}

TEST(JournalReader, RefusesHostileJournalsWithInvalidData) {
  std::vector<DWORD> at;
  const std::vector<BYTE> valid = validJournal(&at);
  const DWORD options = at[0], page1 = at[1], page2 = at[2];
  // Guards the arithmetic below: the empty second page is a 140-byte header plus a 44-byte closing
  // record, and the 32-byte page table ends the journal.
  ASSERT_EQ(page2 + 140 + 44, valid.size() - 32);
  // Within this record the bitmap's offset is at 84, its info size at 88 and the stored pixel size
  // at 96. The bitmap header starts at 104, with width at +4, height at +8, bit count at +14 and
  // colours used at +32.
  const DWORD blt = page1 + 140;
  // The text record follows the transfer's 104 fixed bytes, 44 bytes of bitmap info and 24 bytes
  // of pixels.
  const DWORD text = blt + 104 + 44 + 24;
  // The 32 bytes are a 12-byte table header, two entries of 8 and the 4-byte size at the very end,
  // so the page offsets lie at +12 and +20.
  const std::size_t table = valid.size() - 32;  // two 8-byte entries
  // Several values are picked to wrap in 32-bit arithmetic: 104 + 0xFFFFFFF0 gives 88, and
  // 0x40000000 characters times 4 gives 0, so a sum or product checked in a DWORD would look
  // small. Others stay plausible: table - 44 is the start of a real record, just not of a page
  // header.
  const std::vector<Spoiling> cases = {
      {"magic", [](auto& j) { j[0] = 'X'; }},
      {"table size beyond the journal", [](auto& j) { put<DWORD>(j, j.size() - 4, 0x7FFFFFFF); }},
      {"table size below its header", [](auto& j) { put<DWORD>(j, j.size() - 4, 8); }},
      {"table type", [table](auto& j) { put<DWORD>(j, table, 13); }},
      {"page count lies", [table](auto& j) { put<WORD>(j, table + 8, 3); }},
      {"entry size 10", [table](auto& j) { put<WORD>(j, table + 10, 10); }},
      {"page offset inside a record", [table](auto& j) { put<DWORD>(j, table + 12, 6); }},
      {"page offset beyond the records", [table](auto& j) { put<DWORD>(j, table + 20, 0x10000000); }},
      {"pages out of order", [table, page2](auto& j) { put<DWORD>(j, table + 12, page2); }},
      {"page without header", [table](auto& j) { put<DWORD>(j, table + 20, static_cast<DWORD>(table - 44)); }},
      {"record size zero", [page1](auto& j) { put<DWORD>(j, page1 + 4, 0); }},
      {"record size past the table", [page1](auto& j) { put<DWORD>(j, page1 + 4, 0x00FFFFFF); }},
      {"fixed record with another size", [page1](auto& j) { put<DWORD>(j, page1 + 4, 136); }},
      {"item list without end", [options](auto& j) { put<DWORD>(j, options + 16 + 12, 5); }},
      {"item size past its list", [options](auto& j) { put<DWORD>(j, options + 16 + 4, 400); }},
      {"item bytes lie", [options](auto& j) { put<DWORD>(j, options + 8, 12); }},
      {"bitmap offset lies", [blt](auto& j) { put<DWORD>(j, blt + 84, 100); }},
      {"bitmap info size lies", [blt](auto& j) { put<DWORD>(j, blt + 88, 0xFFFFFFF0); }},
      {"pixel size lies", [blt](auto& j) { put<DWORD>(j, blt + 96, 4); }},
      {"bitmap width huge", [blt](auto& j) { put<LONG>(j, blt + 104 + 4, 0x7FFFFFFF); }},
      {"bitmap height most negative", [blt](auto& j) { put<LONG>(j, blt + 104 + 8, INT32_MIN); }},
      {"bit count 16", [blt](auto& j) { put<WORD>(j, blt + 104 + 14, 16); }},
      {"colours past the bit count", [blt](auto& j) { put<DWORD>(j, blt + 104 + 32, 300); }},
      {"compressed data that does not decode", [blt](auto& j) { put<DWORD>(j, blt, REC_BITBLT | kCompressedBit); }},
      {"compression bit on a text", [text](auto& j) { put<DWORD>(j, text, REC_TEXT | kCompressedBit); }},
      {"character count lies", [text](auto& j) { put<DWORD>(j, text + 44, 0x40000000); }},
      {"advance offset lies", [text](auto& j) { put<DWORD>(j, text + 72, 76); }},
      {"page table in the middle", [page2](auto& j) { put<DWORD>(j, page2, REC_PAGETABLE); }},
  };
  expectEachRefused(valid, cases);
}

TEST(JournalReader, RefusesEveryTruncationAndKeepsNothing) {
  const std::vector<BYTE> valid = validJournal();
  JournalReader reader;
  // The table is located from the end, so each cut moves the place where its size is read. Size 0
  // is included, where data() of an empty vector may be null.
  for (std::size_t size = 0; size < valid.size(); ++size) {
    // The copy has exactly the cut length, so a read beyond it would not quietly land on the rest
    // of the valid journal.
    std::vector<BYTE> cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(reader.open(cut.data(), cut.size())) << size;
    EXPECT_TRUE(reader.records().empty());
  }
}

// A one-page journal whose page holds a 1-bit 8 x 2 pattern brush record
// (its offset in `at`).
std::vector<BYTE> patternJournal(DWORD& at) {
  // Eight 1-bit pixels are one byte, padded to a stride of 4, which makes 8 bytes for two rows.
  // The info is 40 + 2 * 4 = 48 bytes, so the pixels start at 32 + 48 = 80 and the record is 88
  // bytes long.
  const auto bitmap = bitmapBody(infoOf(8, -2, 1, 2), {0x000000, 0xFFFFFF}, {0xAA, 0, 0, 0, 0x55, 0, 0, 0});
  std::vector<BYTE> body;
  JournalBuilder::append(body, PatternBrushRecord{{REC_PATTERNBRUSH, static_cast<DWORD>(32 + bitmap.size())}, 1, 0,
                                                  32, 48, 80, 8});
  JournalBuilder::append(body, bitmap.data(), bitmap.size());
  JournalBuilder builder;
  at = builder.page(1, body) + sizeof(PageHeaderRecord);
  return builder.finish();
}

TEST(JournalReader, RefusesHostilePatternBrushRecords) {
  DWORD at = 0;
  const std::vector<BYTE> valid = patternJournal(at);
  const std::size_t info = at + 32;
  JournalReader reader;
  ASSERT_TRUE(reader.open(valid.data(), valid.size())) << reader.problem();
  Bitmap bitmap;
  ASSERT_TRUE(JournalReader::bitmapOf(reader.records()[1], bitmap));
  EXPECT_EQ(bitmap.pixels, (std::vector<BYTE>{0xAA, 0, 0, 0, 0x55, 0, 0, 0}));
  // The record's own fields are spoiled relative to `at`, the bitmap header's relative to `info`.
  // Near misses are used on purpose: 28 is 4 bytes inside the 32-byte fixed part, and 76 is 4
  // bytes before the colour table ends.
  const std::vector<Spoiling> cases = {
      {"shorter than its header", [at](auto& j) { put<DWORD>(j, at + 4, 24); }},
      {"compression bit", [at](auto& j) { put<DWORD>(j, at, REC_PATTERNBRUSH | kCompressedBit); }},
      {"colour usage of palette indices", [at](auto& j) { put<DWORD>(j, at + 12, 1); }},
      {"bitmap offset inside the header", [at](auto& j) { put<DWORD>(j, at + 16, 28); }},
      {"bitmap info size past the record", [at](auto& j) { put<DWORD>(j, at + 20, 0xFFFFFFF0); }},
      {"pixel data inside the colour table", [at](auto& j) { put<DWORD>(j, at + 24, 76); }},
      {"pixel data past the record", [at](auto& j) { put<DWORD>(j, at + 28, 0x7FFFFFF0); }},
      {"pixel data shorter than the rows", [at](auto& j) { put<DWORD>(j, at + 28, 4); }},
      {"width zero", [info](auto& j) { put<LONG>(j, info + 4, 0); }},
      {"rows past the pixel data", [info](auto& j) { put<LONG>(j, info + 8, -3000); }},
      {"height most negative", [info](auto& j) { put<LONG>(j, info + 8, INT32_MIN); }},
      {"bit count 32", [info](auto& j) { put<WORD>(j, info + 14, 32); }},
      {"compressed bitmap", [info](auto& j) { put<DWORD>(j, info + 16, 1); }},
      {"more colours than one bit has", [info](auto& j) { put<DWORD>(j, info + 32, 3); }},
      {"colour table shorter than its colours", [info](auto& j) { put<DWORD>(j, info + 32, 0); }},
  };
  expectEachRefused(valid, cases);
}

// An indexed bitmap with colours used 0 would be drawn with a table of
// 2^bits colours, of which its record holds a single entry: refused. One
// colour used, in that same entry, is read.
TEST(JournalReader, RefusesAnIndexedBitmapWithoutItsColours) {
  struct Case {
    WORD bits;
    DWORD colours;
    bool valid;
  };
  // The bytes stored are the same size in each case and only the bit count and the colours used
  // vary. With 0 used, 1 bit needs 2 entries, 4 bits 16 and 8 bits 256, while the 44-byte info has
  // room for one.
  const Case cases[] = {{1, 1, true}, {1, 0, false}, {4, 1, true}, {4, 0, false}, {8, 1, true}, {8, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.colours) + " colours used");
    // 4 x 2 pixels: a 4-byte stride at each of these bit counts.
    const auto bitmap = bitmapBody(infoOf(4, -2, c.bits, c.colours), {0}, kPixels8);
    StretchBitsRecord s{};
    s.hdr = {REC_STRETCHBITS, static_cast<DWORD>(84 + bitmap.size())};
    s.cxSrc = 4, s.cySrc = 2, s.offBmiSrc = 84, s.cbBmiSrc = 44, s.offBitsSrc = 84 + 44;
    s.cbBitsSrc = s.cbBitsRaw = static_cast<DWORD>(kPixels8.size());
    s.rop = 0xCC, s.cxDest = 4, s.cyDest = 2;
    std::vector<BYTE> body = bytesOf(s);
    JournalBuilder::append(body, bitmap.data(), bitmap.size());
    JournalBuilder builder;
    builder.page(1, body);
    const std::vector<BYTE> journal = builder.finish();
    JournalReader reader;
    EXPECT_EQ(reader.open(journal.data(), journal.size()), c.valid) << reader.problem();
    // A successful open leaves error() at ERROR_SUCCESS, so the code is checked for both outcomes.
    EXPECT_EQ(reader.error(), c.valid ? ERROR_SUCCESS : ERROR_INVALID_DATA);
  }
}

TEST(JournalReader, RefusesABezierCountThatIsNotAMultipleOfThree) {
  JournalBuilder builder;
  std::vector<BYTE> body;
  // The size 28 + 2 * 8 = 44 agrees with the count of 2, so the record is consistent in itself and
  // only the rule on Bezier counts can refuse it.
  JournalBuilder::append(body, PolyRecord{{REC_POLYBEZIERTO, 44}, {}, 2});
  JournalBuilder::append(body, JPoint{});
  JournalBuilder::append(body, JPoint{});
  builder.page(1, body);
  const auto journal = builder.finish();
  JournalReader reader;
  EXPECT_FALSE(reader.open(journal.data(), journal.size()));
  // Looks for the reason as well, so that a refusal for another fault does not pass. Rewording
  // that message in the reader breaks this line.
  EXPECT_NE(reader.problem().find("multiple of 3"), std::string::npos);
}

// A journal of one page holding an alpha blend of a 2 x 2 source with its
// alpha; `at` is the record's offset.
std::vector<BYTE> blendJournal(DWORD& at) {
  // Two 32-bit pixels make an 8-byte row without padding. The fourth byte of each pixel is its
  // alpha: 0x80, 0xFF, 0 and 0x40.
  const std::vector<BYTE> pixels = {1, 2, 3, 0x80, 4, 5, 6, 0xFF, 7, 8, 9, 0, 10, 11, 12, 0x40};
  const std::vector<BYTE> bitmap = bitmapBody(infoOf(2, -2, 32, 0), {0}, pixels);
  AlphaBlendRecord r{};
  r.hdr = {REC_ALPHABLEND, static_cast<DWORD>(sizeof r + bitmap.size())};
  r.xDest = 10, r.yDest = 20, r.cxDest = 40, r.cyDest = 30;
  // In memory the bytes are 0, 0, 0xC8 and 1, from the low end. The refusal cases reach the
  // operation as the first of them, at 40 in the record, and the alpha format as the last, at 43.
  r.blend = 0x01C80000;  // over, constant alpha 200, the source's alpha
  // The fixed part is 108 bytes and the info 44, so the pixels start at 152 and the record ends at
  // 168.
  r.offBmiSrc = 108, r.cbBmiSrc = 44, r.offBitsSrc = 152, r.cbBitsSrc = static_cast<DWORD>(pixels.size());
  r.cxSrc = 2, r.cySrc = 2;
  std::vector<BYTE> body;
  JournalBuilder::append(body, r);
  JournalBuilder::append(body, bitmap.data(), bitmap.size());
  JournalBuilder builder;
  at = builder.page(1, body) + sizeof(PageHeaderRecord);
  return builder.finish();
}

TEST(JournalReader, ReadsAnAlphaBlendAndRefusesHostileOnes) {
  DWORD at = 0;
  const std::vector<BYTE> valid = blendJournal(at);
  const std::size_t info = at + 108;
  JournalReader reader;
  ASSERT_TRUE(reader.open(valid.data(), valid.size())) << reader.problem();
  // A reference into the reader's own list, valid until this reader opens another journal. The
  // refusals below use a reader of their own.
  const Record& record = reader.records()[1];
  ASSERT_EQ(record.type, REC_ALPHABLEND);
  const auto r = record.fixed<AlphaBlendRecord>();
  EXPECT_EQ(r.blend, 0x01C80000u);
  Bitmap bitmap;
  ASSERT_TRUE(JournalReader::bitmapOf(record, bitmap));
  EXPECT_EQ(bitmap.info.biBitCount, 32);
  EXPECT_EQ(bitmap.pixels.size(), 16u);
  // Byte 7 is the alpha of the second pixel, so the fourth byte of a pixel is kept as stored.
  EXPECT_EQ(bitmap.pixels[7], 0xFF);
  // Some cases leave the sizes consistent so that a single rule decides. With bit count 24 a row
  // of two pixels is 6 bytes, padded to the same 8, and the 16 pixel bytes still fit: only the bit
  // count is left to refuse.
  const std::vector<Spoiling> cases = {
      {"shorter than its header", [at](auto& j) { put<DWORD>(j, at + 4, 100); }},
      {"compression bit", [at](auto& j) { put<DWORD>(j, at, REC_ALPHABLEND | kCompressedBit); }},
      {"blend operation not over", [at](auto& j) { put<BYTE>(j, at + 40, 1); }},
      {"alpha format not known", [at](auto& j) { put<BYTE>(j, at + 43, 2); }},
      {"destination width negative", [at](auto& j) { put<LONG>(j, at + 32, -40); }},
      {"colour usage of palette indices", [at](auto& j) { put<DWORD>(j, at + 80, 1); }},
      {"bitmap offset inside the header", [at](auto& j) { put<DWORD>(j, at + 84, 100); }},
      {"pixel data past the record", [at](auto& j) { put<DWORD>(j, at + 96, 0x7FFFFFF0); }},
      {"pixel data shorter than the rows", [at](auto& j) { put<DWORD>(j, at + 96, 8); }},
      {"source wider than its bitmap", [at](auto& j) { put<LONG>(j, at + 100, 3); }},
      {"source taller than its bitmap", [at](auto& j) { put<LONG>(j, at + 104, 5); }},
      {"bit count 24", [info](auto& j) { put<WORD>(j, info + 14, 24); }},
      {"rows past the pixel data", [info](auto& j) { put<LONG>(j, info + 8, -3000); }},
      {"a colour table", [info](auto& j) { put<DWORD>(j, info + 32, 2); }},
  };
  expectEachRefused(valid, cases);
}

}  // namespace
}  // namespace platform::spooler::qemf
