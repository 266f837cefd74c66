/*
 * Checks a whole page journal in memory and indexes it into records and pages. The path starts at
 * the end of the data, where the last word leads to the page table; then the records are walked
 * from the magic up to that table, and last the table's offsets are matched to the records found.
 * Each record passes through checkRecord, which hands item lists and bitmaps to their own checks.
 * The first fault ends the reading through fail, which empties both lists. Records point into the
 * caller's buffer, so it must stay in place and unchanged while they are used.
 */
#include "platform/spooler/journal/JournalReader.h"

#include "platform/spooler/journal/JournalCompression.h"

#include <algorithm>
#include <cstdint>

namespace platform::spooler::qemf {

namespace {

using u64 = std::uint64_t;

// The exact size of each record of fixed length; 0: of variable length.
DWORD fixedSizeOf(DWORD type) {
  // A fixed-length record added to the format has to be listed here: one that is missing gets 0,
  // and checkRecord then passes it as unknown without checking its size.
  switch (type) {
    case REC_BRUSHORIGIN:
    case REC_MOVETO:
      return sizeof(PointRecord);
    case REC_BKMODE:
    case REC_FILLMODE:
    case REC_ROP2:
    case REC_STRETCHMODE:
    case REC_TEXTALIGN:
    case REC_TEXTCOLOR:
    case REC_BKCOLOR:
    case REC_SELECTOBJECT:
    case REC_DELETEOBJECT:
    case REC_MITERLIMIT:
    case REC_SELECTCLIPPATH:
    case REC_PAGEENDVALUE:
      return sizeof(ValueRecord);
    case REC_COLORADJUSTMENT:
      return sizeof(ColorAdjustmentRecord);
    case REC_PEN:
      return sizeof(PenRecord);
    case REC_BRUSH:
      return sizeof(BrushRecord);
    case REC_BEGINPATH:
    case REC_ENDPATH:
    case REC_CLOSEFIGURE:
      return sizeof(EmptyRecord);
    case REC_FILLPATH:
    case REC_STROKEANDFILLPATH:
    case REC_STROKEPATH:
      return sizeof(PathDrawRecord);
    case REC_CLIPRESET:
      return sizeof(ClipResetRecord);
    case REC_FONT:
      return sizeof(FontRecord);
    case REC_DEVMODE:
      return sizeof(DevmodeRecord);
    case REC_PAGEHEADER:
      return sizeof(PageHeaderRecord);
    case REC_PATBLT:
      return sizeof(PatBltRecord);
    case REC_PAGEEND:
      return sizeof(PageEndRecord);
    default:
      // Unknown numbers and the page table end up here too; the second switch in checkRecord tells
      // them apart from the variable kinds.
      return 0;
  }
}

// Where a bitmap record keeps its bitmap's offsets and sizes.
struct BitmapFields {
  // Both offsets count from the start of the record, not from the journal's start.
  DWORD offBmi = 0;
  DWORD cbBmi = 0;
  DWORD offBits = 0;
  DWORD cbBits = 0;
  // The size before compression. Record types that store none repeat cbBits here, so that the
  // comparison of the two in decodeBitmap holds.
  DWORD cbRaw = 0;
  // Stays false for record types without a bitmap and for an extended pen whose bitmap header size
  // is 0.
  bool present = false;
  bool alpha = false;  // the 32-bit bitmap of an alpha blend
};

// The numbers are byte offsets into the packed structs of JournalFormat.h, 84 being offBmiSrc of
// BitBltRecord for instance. A change to one of those layouts must be repeated here and in
// checkRecord, which reads by the same numbers.
BitmapFields bitmapFieldsOf(const Record& record) {
  BitmapFields f;
  switch (record.type) {
    case REC_BITBLT:
      f = {record.word(84), record.word(88), record.word(92), record.word(96), record.word(100), true};
      break;
    case REC_STRETCHBITS:
      f = {record.word(48), record.word(52), record.word(56), record.word(60), record.word(64), true};
      break;
    case REC_PATTERNBRUSH:
      f = {record.word(16), record.word(20), record.word(24), record.word(28), record.word(28), true};
      break;
    case REC_EXTPEN:
      f = {record.word(12), record.word(16), record.word(20), record.word(24), record.word(24), record.word(16) != 0};
      break;
    case REC_ALPHABLEND:
      f = {record.word(84), record.word(88), record.word(92), record.word(96), record.word(96), true, true};
      break;
    default:
      break;
  }
  return f;
}

// Decodes (and so checks) a bitmap; `why` names the first fault.
bool decodeBitmap(const Record& record, const BitmapFields& f, Bitmap& bitmap, std::string& why) {
  // The sum is made in 64 bits because two 32-bit fields can wrap: offset 0xFFFFFFF0 plus 40 would
  // come out as 24 and seem to lie inside the record.
  if (f.cbBmi < sizeof(BitmapInfoHeader) || u64{f.offBmi} + f.cbBmi > record.size) {
    why = "bitmap header outside the record";
    return false;
  }
  if (u64{f.offBits} < u64{f.offBmi} + f.cbBmi || u64{f.offBits} + f.cbBits > record.size) {
    why = "pixel data outside the record";
    return false;
  }
  BitmapInfoHeader& info = bitmap.info;
  std::memcpy(&info, record.bytes + f.offBmi, sizeof info);
  const WORD bits = info.biBitCount;
  // An alpha blend takes 32 bits only, and no other record may use that depth.
  const bool knownBits = f.alpha ? bits == 32 : bits == 1 || bits == 4 || bits == 8 || bits == 24;
  if (info.biSize != sizeof(BitmapInfoHeader) || info.biPlanes != 1 || info.biCompression != 0 || !knownBits) {
    why = "bitmap header not of the journal's forms";
    return false;
  }
  // A negative height is allowed and marks rows stored top-down. INT32_MIN is refused because its
  // positive counterpart does not fit a LONG.
  if (info.biWidth <= 0 || info.biHeight == 0 || info.biHeight == INT32_MIN) {
    why = "bitmap size not positive";
    return false;
  }
  // With 8 bits up to 256 colours may be used; with 24 or 32 bits the field must be 0.
  const u64 maxColours = bits >= 24 ? 0 : (u64{1} << bits);
  if (info.biClrUsed > maxColours) {
    why = "more colours than the bit count allows";
    return false;
  }
  // Colours used 0 means a whole table of 2^bits entries to whoever draws
  // the bitmap; the journal keeps it for 24 bits only.
  if (bits < 24 && info.biClrUsed == 0) {
    why = "indexed bitmap without its colours";
    return false;
  }
  // Even a bitmap without a palette carries one 4-byte entry, so its header part is 44 bytes. An
  // 8-bit bitmap using 256 colours has 40 + 1024 = 1064.
  const u64 entries = std::max<u64>(info.biClrUsed, 1);
  if (f.cbBmi != sizeof(BitmapInfoHeader) + 4 * entries) {
    why = "colour table size does not match the colours used";
    return false;
  }
  bitmap.colours.resize(static_cast<std::size_t>(entries));
  std::memcpy(bitmap.colours.data(), record.bytes + f.offBmi + sizeof info, static_cast<std::size_t>(4 * entries));
  const u64 rows = static_cast<u64>(info.biHeight < 0 ? -static_cast<std::int64_t>(info.biHeight) : info.biHeight);
  const u64 stride = bitmapStride(static_cast<u64>(info.biWidth), bits);
  // Each factor is compared alone first, so the product is only formed from two numbers already
  // within the limit.
  if (stride > kMaxBitmapBytes || rows > kMaxBitmapBytes || stride * rows > kMaxBitmapBytes) {
    why = "bitmap larger than the reader's limit";
    return false;
  }
  const u64 needed = stride * rows;
  const BYTE* data = record.bytes + f.offBits;
  if (!record.compressed) {
    // Surplus bytes after the last row are accepted here and not copied. The raw size must repeat
    // the stored size or be 0.
    if (f.cbBits < needed || (f.cbRaw != f.cbBits && f.cbRaw != 0)) {
      why = "pixel data shorter than the bitmap";
      return false;
    }
    bitmap.pixels.assign(data, data + needed);
    return true;
  }
  // Compressed data must state its unpacked size exactly. A 24-bit bitmap 10 pixels wide has a
  // stride of 32 (30 bytes and 2 of padding), so 5 rows need 160.
  if (f.cbRaw != needed) {
    why = "uncompressed size does not match the bitmap";
    return false;
  }
  // The 24-bit code works row by row and needs the stride; PackBits sees all rows as one stream,
  // in which a run may cross from one row to the next.
  const bool decoded = bits == 24 ? DecodeRle24(data, f.cbBits, static_cast<std::size_t>(stride),
                                                static_cast<std::size_t>(rows), bitmap.pixels)
                                  : DecodePackBits(data, f.cbBits, static_cast<std::size_t>(needed), bitmap.pixels);
  if (!decoded) {
    why = "compressed pixel data does not decode to the bitmap";
    return false;
  }
  return true;
}

}  // namespace

// Always returns false, so a check can report and leave in one statement. Both lists are emptied
// so that no caller works on the part read before the fault.
bool JournalReader::fail(const std::string& what) {
  error_ = ERROR_INVALID_DATA;
  problem_ = what;
  records_.clear();
  pages_.clear();
  return false;
}

// Decodes afresh on each call, since the check made by open does not keep its result. A failure
// here leaves error_ and problem_ as they were, and the bitmap may then be partly filled.
bool JournalReader::bitmapOf(const Record& record, Bitmap& bitmap) {
  const BitmapFields fields = bitmapFieldsOf(record);
  if (!fields.present) return false;
  std::string why;
  return decodeBitmap(record, fields, bitmap, why);
}

// Walks the list item by item and leaves only through a fault or a well-formed end item. Items
// with other ids are stepped over by their size, without a look at their contents.
bool JournalReader::checkItems(const Record& record, DWORD offItems, DWORD itemBytes) {
  const std::string at = "record " + std::to_string(record.type) + " at " + std::to_string(record.offset) + ": ";
  if (u64{offItems} + itemBytes > record.size) return fail(at + "item list outside the record");
  DWORD pos = offItems;
  const DWORD end = offItems + itemBytes;
  while (true) {
    if (end - pos < sizeof(ItemHeader)) return fail(at + "item list without its end item");
    ItemHeader item;
    std::memcpy(&item, record.bytes + pos, sizeof item);
    // A size of at least 8 makes every turn advance, and one within the rest keeps pos from
    // passing end, so end - pos cannot wrap.
    if (item.size < sizeof(ItemHeader) || item.size > end - pos) return fail(at + "item size outside the list");
    if (item.id == ITEM_END) {
      // The end item is 12 bytes and must close the list exactly; nothing may follow it.
      if (item.size != sizeof(ValueItem) || pos + item.size != end) return fail(at + "end item malformed");
      return true;
    }
    if (item.id == ITEM_FIELDS) {
      if (item.size < sizeof(ValueItem)) return fail(at + "field list item too short");
      const DWORD count = record.word(pos + 8);
      // The count sits after the item header and 4 bytes per field follow it: three fields make an
      // item of 24 bytes.
      if (u64{count} * 4 + sizeof(ValueItem) != item.size) return fail(at + "field count does not match its item");
    }
    pos += item.size;
  }
}

bool JournalReader::checkBitmap(const Record& record, DWORD offBmi, DWORD cbBmi, DWORD offBits, DWORD cbBits,
                                DWORD cbRaw, bool mayBeCompressed) {
  const std::string at = "record " + std::to_string(record.type) + " at " + std::to_string(record.offset) + ": ";
  if (record.compressed && !mayBeCompressed) return fail(at + "compressed data where none is allowed");
  // Decoded only to prove that it can be; the result is dropped on return.
  Bitmap bitmap;
  std::string why;
  if (!decodeBitmap(record, BitmapFields{offBmi, cbBmi, offBits, cbBits, cbRaw, true, record.type == REC_ALPHABLEND},
                    bitmap, why))
    return fail(at + why);
  // The pixel data must be the last thing in the record, without padding after it.
  if (u64{offBits} + cbBits != record.size) return fail(at + "record size does not match its bitmap");
  return true;
}

bool JournalReader::checkRecord(const Record& r) {
  const std::string at = "record " + std::to_string(r.type) + " at " + std::to_string(r.offset) + ": ";
  if (r.compressed && r.type != REC_BITBLT && r.type != REC_STRETCHBITS)
    return fail(at + "compression bit on a record without pixel data");
  // Fixed-length records are settled in this block, and the size test comes first because the
  // reads by offset after it rely on the full length.
  if (const DWORD fixed = fixedSizeOf(r.type)) {
    if (r.size != fixed) return fail(at + "size " + std::to_string(r.size) + " instead of " + std::to_string(fixed));
    if (r.type == REC_PAGEHEADER) {
      if (r.word(12) != 120 || r.word(16) != 20) return fail(at + "page header items misplaced");
      return checkItems(r, 20, 120);
    }
    if (r.type == REC_PAGEEND) {
      // The word at 40 is the record's size once more, 44, after the two items of 12 bytes.
      if (r.word(8) != 24 || r.word(12) != 16 || r.word(40) != sizeof(PageEndRecord))
        return fail(at + "page end items misplaced");
      return checkItems(r, 16, 24);
    }
    return true;
  }
  switch (r.type) {
    case REC_POLYBEZIERTO:
    case REC_POLYLINETO: {
      if (r.size < sizeof(PolyRecord)) return fail(at + "shorter than its header");
      const DWORD n = r.word(24);
      // Three points make 24 + 28 = 52 bytes. In 32 bits a count of 0x20000000 would multiply to 0
      // and pass in a record of 28 bytes.
      if (u64{n} * 8 + sizeof(PolyRecord) != r.size) return fail(at + "point count does not match the size");
      // Each cubic curve takes two control points and an end point.
      if (r.type == REC_POLYBEZIERTO && n % 3 != 0) return fail(at + "Bezier point count not a multiple of 3");
      return true;
    }
    case REC_TEXT: {
      if (r.size < sizeof(TextRecord)) return fail(at + "shorter than its header");
      const DWORD n = r.word(44);
      // Each character takes 2 bytes of text and 4 of advance. Five characters give 76 + 30 = 106
      // bytes, with the advances starting at 86.
      if (u64{n} * 6 + sizeof(TextRecord) != r.size) return fail(at + "character count does not match the size");
      if (r.word(48) != sizeof(TextRecord) || u64{r.word(72)} != sizeof(TextRecord) + u64{n} * 2)
        return fail(at + "text offsets misplaced");
      return true;
    }
    case REC_PATTERNBRUSH: {
      if (r.size < sizeof(PatternBrushRecord)) return fail(at + "shorter than its header");
      if (r.word(16) != sizeof(PatternBrushRecord)) return fail(at + "bitmap offset misplaced");
      // The colour table holds colours; pixel data follows it directly.
      if (r.word(12) != 0) return fail(at + "colour usage other than colours");
      // With a two-colour table the header part is 48 bytes, so the pixels must start at 32 + 48 =
      // 80.
      if (u64{r.word(24)} != u64{sizeof(PatternBrushRecord)} + r.word(20)) return fail(at + "pixel data misplaced");
      return checkBitmap(r, r.word(16), r.word(20), r.word(24), r.word(28), r.word(28), false);
    }
    case REC_EXTPEN: {
      if (r.size < sizeof(ExtPenRecord)) return fail(at + "shorter than its header");
      const DWORD n = r.word(48);
      // Without style entries one zero word still stands in their place, so 0 and 1 entries both
      // give 56 bytes and 2 give 60.
      const u64 header = n ? sizeof(ExtPenRecord) + u64{n} * 4 : sizeof(ExtPenRecord) + 4;
      if (header > r.size) return fail(at + "style entries outside the record");
      const DWORD offBmi = r.word(12), cbBmi = r.word(16), offBits = r.word(20), cbBits = r.word(24);
      // A pen without a pattern must have its other bitmap fields zero and end right after the
      // style entries.
      if (cbBmi == 0) {
        if (offBmi != 0 || offBits != 0 || cbBits != 0 || header != r.size)
          return fail(at + "size does not match its style entries");
        return true;
      }
      if (offBmi != header) return fail(at + "bitmap offset misplaced");
      return checkBitmap(r, offBmi, cbBmi, offBits, cbBits, cbBits, false);
    }
    case REC_BITBLT: {
      if (r.size < sizeof(BitBltRecord)) return fail(at + "shorter than its header");
      if (r.word(84) != sizeof(BitBltRecord)) return fail(at + "bitmap offset misplaced");
      return checkBitmap(r, r.word(84), r.word(88), r.word(92), r.word(96), r.word(100), true);
    }
    case REC_STRETCHBITS: {
      if (r.size < sizeof(StretchBitsRecord)) return fail(at + "shorter than its header");
      if (r.word(48) != sizeof(StretchBitsRecord)) return fail(at + "bitmap offset misplaced");
      return checkBitmap(r, r.word(48), r.word(52), r.word(56), r.word(60), r.word(64), true);
    }
    case REC_ALPHABLEND: {
      if (r.size < sizeof(AlphaBlendRecord)) return fail(at + "shorter than its header");
      const auto blend = r.fixed<AlphaBlendRecord>();
      if (blend.offBmiSrc != sizeof(AlphaBlendRecord)) return fail(at + "bitmap offset misplaced");
      if (blend.usageSrc != 0) return fail(at + "colour usage other than colours");
      // Operation 0 (over), alpha format 0 or 1 (the source's own alpha).
      if ((blend.blend & 0xFF) != 0 || (blend.blend >> 24) > 1) return fail(at + "blend function not known");
      if (blend.cxDest < 0 || blend.cyDest < 0) return fail(at + "destination size negative");
      // The call has already recorded its fault, so a plain false keeps that message.
      if (!checkBitmap(r, blend.offBmiSrc, blend.cbBmiSrc, blend.offBitsSrc, blend.cbBitsSrc, blend.cbBitsSrc, false))
        return false;
      // Read again because checkBitmap keeps nothing; only its success makes this offset known to
      // lie inside the record.
      BitmapInfoHeader info;
      std::memcpy(&info, r.bytes + blend.offBmiSrc, sizeof info);
      const std::int64_t rows = info.biHeight < 0 ? -std::int64_t{info.biHeight} : info.biHeight;
      if (blend.cxSrc != info.biWidth || blend.cySrc != rows) return fail(at + "source size does not match its bitmap");
      return true;
    }
    case REC_JOBHEADER: {
      if (r.size < sizeof(JobHeaderRecord)) return fail(at + "shorter than its header");
      // The items must fill the record from the end of the fixed part to its last byte.
      if (r.word(60) != sizeof(JobHeaderRecord) || u64{r.word(56)} + sizeof(JobHeaderRecord) != r.size)
        return fail(at + "item bytes do not match the size");
      return checkItems(r, sizeof(JobHeaderRecord), r.word(56));
    }
    case REC_JOBOPTIONS: {
      if (r.size < sizeof(JobOptionsRecord)) return fail(at + "shorter than its header");
      if (r.word(12) != sizeof(JobOptionsRecord) || u64{r.word(8)} + sizeof(JobOptionsRecord) != r.size)
        return fail(at + "item bytes do not match the size");
      return checkItems(r, sizeof(JobOptionsRecord), r.word(8));
    }
    case REC_PAGETABLE:
      // The walk in open stops where the real table starts, so a table met here is a second one.
      return fail(at + "page table before the end of the journal");
    default:
      // A record this reader does not know is skipped by its size.
      return true;
  }
}

// May be called again on the same reader, as the results of the last call are dropped first. The
// steps build on one another: the table gives the end of the records, and the records give the
// boundaries that page offsets must hit. A journal with an empty table is accepted and has no
// pages.
bool JournalReader::open(const BYTE* data, std::size_t size) {
  error_ = ERROR_SUCCESS;
  problem_.clear();
  records_.clear();
  pages_.clear();
  entrySize_ = 0;
  if (!data || size > kMaxJournal) return fail("no journal, or larger than the reader's limit");
  // 16 bytes is the smallest table: 12 of header, no entries and the closing size word.
  if (size < sizeof kMagic + 16 || std::memcmp(data, kMagic, sizeof kMagic) != 0)
    return fail("not a page journal (magic)");

  // The page table, from the end.
  DWORD tableSize = 0;
  std::memcpy(&tableSize, data + size - 4, 4);
  if (tableSize < 16 || tableSize > size - sizeof kMagic) return fail("page table size outside the journal");
  const std::size_t tableStart = size - tableSize;
  PageTableHeader table;
  std::memcpy(&table, data + tableStart, sizeof table);
  // The size is stored in the table's header and in the journal's last word, and both must agree.
  if (table.hdr.iType != REC_PAGETABLE || table.hdr.nSize != tableSize) return fail("page table record malformed");
  if (table.cbEntry != 8 && table.cbEntry != 12 && table.cbEntry != 16) return fail("page table entry size not 8, 12 or 16");
  // Three pages with entries of 12 bytes make a table of 36 + 16 = 52.
  if (u64{table.cPages} * table.cbEntry + 16 != tableSize) return fail("page count does not match the page table size");
  entrySize_ = table.cbEntry;

  // The records, each inside the journal and checked by its kind.
  std::size_t pos = sizeof kMagic;
  while (pos < tableStart) {
    if (tableStart - pos < sizeof(RecordHeader)) return fail("record header cut at " + std::to_string(pos));
    RecordHeader header;
    std::memcpy(&header, data + pos, sizeof header);
    // The lower bound keeps the loop moving; the upper one makes the last record end exactly where
    // the table starts.
    if (header.nSize < sizeof(RecordHeader) || header.nSize > tableStart - pos)
      return fail("record at " + std::to_string(pos) + " has size " + std::to_string(header.nSize) +
                  " outside the journal");
    Record record;
    // Type 0x8000004C becomes 76, a bit block transfer, with its compressed flag set.
    record.type = header.iType & ~kCompressedBit;
    record.compressed = (header.iType & kCompressedBit) != 0;
    record.offset = static_cast<DWORD>(pos);
    record.size = header.nSize;
    record.bytes = data + pos;
    if (!checkRecord(record)) return false;
    records_.push_back(record);
    pos += header.nSize;
  }

  // The pages: offsets on record boundaries, in order, each with its header.
  const BYTE* entries = data + tableStart + sizeof table;
  DWORD previous = 0;
  for (WORD i = 0; i < table.cPages; ++i) {
    Page page;
    // Only cbEntry bytes are copied: entries of 8 bytes leave colorMode and halftoning untouched,
    // and entrySize_ tells which fields were stored.
    std::memcpy(&page.entry, entries + static_cast<std::size_t>(i) * table.cbEntry, table.cbEntry);
    const DWORD offset = page.entry.offset;
    // The binary search relies on the walk above having added the records by rising offset.
    auto found = std::lower_bound(records_.begin(), records_.end(), offset,
                                  [](const Record& r, DWORD value) { return r.offset < value; });
    if (found == records_.end() || found->offset != offset)
      return fail("page " + std::to_string(i + 1) + " does not start on a record");
    // Equal offsets are refused too, so each page holds at least one record.
    if (i > 0 && offset <= previous) return fail("page " + std::to_string(i + 1) + " starts before its predecessor");
    previous = offset;
    page.firstRecord = static_cast<std::size_t>(found - records_.begin());
    // A page runs up to the first record of the next. Records before the first page belong to
    // none.
    if (!pages_.empty()) pages_.back().endRecord = page.firstRecord;
    pages_.push_back(page);
  }
  if (!pages_.empty()) pages_.back().endRecord = records_.size();
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const Page& page = pages_[i];
    // The header is searched for in the whole page because a page's devmode may stand before it.
    const bool hasHeader = std::any_of(records_.begin() + static_cast<std::ptrdiff_t>(page.firstRecord),
                                       records_.begin() + static_cast<std::ptrdiff_t>(page.endRecord),
                                       [](const Record& r) { return r.type == REC_PAGEHEADER; });
    if (!hasHeader) return fail("page " + std::to_string(i + 1) + " has no page header");
  }
  return true;
}

}  // namespace platform::spooler::qemf
