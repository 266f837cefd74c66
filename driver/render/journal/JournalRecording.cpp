// The journal's framing: the magic, the job records before the first page,
// each page's header, default state and closing records, the pages added
// for two-sided jobs and the page table at the end.
#include "driver/render/journal/JournalRecording.h"

#include "config/GetConfigData.h"
#include "driver/render/DriverLog.h"
#include "driver/render/Escapes.h"
#include "driver/render/Settings.h"
#include "driver/render/journal/JournalHooks.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace driver::qemf {

namespace {

constexpr WORD kPaperTwoSided274 = 274;
constexpr WORD kPaperTwoSided275 = 275;

bool pageOpen(const DEVICE& device) { return (device.fsJob & JOB_ENGINE_PAGE) != 0; }
bool documentOpen(const DEVICE& device) { return static_cast<SHORT>(device.fsJob) > 0; }
bool uniformPaper(WORD paper) { return paper == kPaperTwoSided274 || paper == kPaperTwoSided275; }

ValueItem valueItem(DWORD id, DWORD value) { return ValueItem{{id, sizeof(ValueItem)}, value}; }

class ItemList {
 public:
  void value(DWORD id, DWORD v) { words(id, {v}); }
  void words(DWORD id, std::initializer_list<DWORD> values) {
    append(ItemHeader{id, static_cast<DWORD>(sizeof(ItemHeader) + 4 * values.size())});
    for (DWORD v : values) append(v);
  }
  template <typename T>
  void append(const T& value) {
    const auto* p = reinterpret_cast<const BYTE*>(&value);
    bytes_.insert(bytes_.end(), p, p + sizeof value);
  }
  void end() { append(valueItem(ITEM_END, 0)); }
  const std::vector<BYTE>& bytes() const { return bytes_; }

 private:
  std::vector<BYTE> bytes_;
};

void gridOf(DWORD pages, DWORD& a, DWORD& b) {
  switch (pages) {
    case 2: a = 1, b = 2; break;
    case 3: a = 1, b = 3; break;
    case 4: a = 2, b = 2; break;
    case 6: a = 3, b = 2; break;
    case 8: a = 2, b = 4; break;
    case 9: a = 3, b = 3; break;
    case 12: a = 4, b = 3; break;
    case 16: a = 4, b = 4; break;
    default: a = 1, b = pages; break;
  }
}

void writeJobHeader(DEVICE& device) {
  DriverDevmode& dm = device.devmode;
  TZDEVMODE& tz = dm.tz;
  tz.dmPosterOverlap = 0;
  ItemList items;
  items.value(ITEM_NUP_BORDERS, tz.dmNupPageBorders);
  if (tz.dmJFOption == 1) {
    DWORD a = 0, b = 0;
    gridOf(tz.dmNupPages, a, b);
    if (dm.pub.dmOrientation != DMORIENT_PORTRAIT) std::swap(a, b);
    items.words(ITEM_NUP, {static_cast<DWORD>(tz.dmNupPages), a, b, 0, 1});
  }
  if (tz.dmJFOption == 4) {
    const float overlap = 0.0f;
    DWORD overlapBits = 0;
    std::memcpy(&overlapBits, &overlap, 4);
    const DWORD rows = static_cast<DWORD>(tz.dmPosterRows);
    const DWORD columns = static_cast<DWORD>(tz.dmPosterColumns);
    items.words(ITEM_POSTER, {rows, columns, overlapBits, static_cast<DWORD>(tz.dmPosterCropMarks)});
    const DWORD tiles = rows * columns;
    DWORD mask = 0;
    for (DWORD i = 0; i < 16 && i < tiles; ++i)
      if (PosterTile(dm, static_cast<int>(i)) == 0) mask |= 1u << i;
    items.words(ITEM_TILES, {tiles, mask});
  }
  if (tz.dmJFOption == 2) items.words(ITEM_BOOKLET, {0, 6u << 16});
  items.value(ITEM_PAGE_ORDER, tz.dmPageOrder == 1 ? 1 : 0);
  if (dm.dmCustomPaperItem != 0 && dm.pub.dmPaperSize == 300) items.value(ITEM_CUSTOM_PAPER, 1);
  items.value(ITEM_COLLATE, static_cast<DWORD>(dm.pub.dmCollate));
  items.value(ITEM_COPIES, static_cast<DWORD>(dm.pub.dmCopies));
  items.value(ITEM_DUPLEX, static_cast<DWORD>(dm.pub.dmDuplex));
  items.value(ITEM_INSTRUCTION_SHEET, tz.dmPrintInstructionSheet == 2 ? 1 : 0);
  if (tz.dmHalftoning == 5)
    items.words(ITEM_FIELDS, {3, kFieldPageContent, kFieldColorMode, kFieldHalftoning});
  else if (tz.dmColorMode == 3)
    items.words(ITEM_FIELDS, {2, kFieldPageContent, kFieldColorMode});
  else
    items.words(ITEM_FIELDS, {1, kFieldPageContent});
  items.end();
  JobHeaderRecord header{};
  header.hdr = {REC_JOBHEADER, static_cast<DWORD>(sizeof header + items.bytes().size())};
  header.two1 = 2;
  header.two2 = 2;
  std::memcpy(header.driverName, dm.dmDriverName, sizeof header.driverName);
  header.itemBytes = static_cast<DWORD>(items.bytes().size());
  header.offItems = sizeof header;
  JournalWriteRecord(device, header);
  JournalWrite(device, items.bytes().data(), items.bytes().size());
}

bool extraJobOptions() {
  HMODULE library = LoadConfigLibrary();
  if (!library) return false;
  bool extra = false;
  if (auto get = reinterpret_cast<GetConfigDataFunction>(
          reinterpret_cast<void (*)()>(GetProcAddress(library, kGetConfigDataName)))) {
    DWORD value = 0;
    DWORD size = sizeof value;
    extra = get(0, CONFIG_JOB_OPTIONS, 0, &value, &size) == ERROR_CONFIG_SUCCESS && value == 1;
  }
  FreeLibrary(library);
  return extra;
}

void writeJobOptions(DEVICE& device) {
  ItemList items;
  items.value(ITEM_OPTION_47, 1);
  if (extraJobOptions()) {
    items.value(ITEM_OPTION_24, 11);
    items.value(ITEM_OPTION_25, 10);
  }
  items.end();
  JobOptionsRecord options{};
  options.hdr = {REC_JOBOPTIONS, static_cast<DWORD>(sizeof options + items.bytes().size())};
  options.itemBytes = static_cast<DWORD>(items.bytes().size());
  options.offItems = sizeof options;
  JournalWriteRecord(device, options);
  JournalWrite(device, items.bytes().data(), items.bytes().size());
}

void writeDevmode(DEVICE& device, const DriverDevmode& devmode) {
  DevmodeRecord record{};
  record.hdr = {REC_DEVMODE, sizeof record};
  std::memcpy(record.devmode, &devmode, kDevmodeBytes);
  // The replaying context renders directly.
  record.devmode[offsetof(DriverDevmode, dmSpoolMode)] = SPOOL_REPLAY;
  JournalWriteRecord(device, record);
}

// The entry of page `number` (1-based), made when the table is short of it.
PageTableEntry& entryOf(JournalState& state, std::size_t number) {
  if (state.entries.size() < number) state.entries.resize(number);
  return state.entries[number - 1];
}

// Counts a page; false (ERROR_NO_SPOOL_SPACE) when the table is full.
bool countPage(DEVICE& device) {
  JournalState& state = *device.pJournal;
  if (device.cPages >= kMaxPages) {
    Log(LOG_FAILURE, "CMNQEMF: page table full, page refused");
    SetLastError(ERROR_NO_SPOOL_SPACE);
    return false;
  }
  ++device.cPages;
  try {
    entryOf(state, device.cPages);
  } catch (const std::bad_alloc&) {
    --device.cPages;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  return true;
}

void writeInstructionBitmap(DEVICE& device) {
  const std::vector<BYTE>& dib = device.highResBuffer;
  if (dib.size() < sizeof(BitmapInfoHeader)) return;
  BitmapInfoHeader info;
  std::memcpy(&info, dib.data(), sizeof info);
  const WORD bits = info.biBitCount;
  // A bitmap the journal's records cannot carry (coded pixels, more colours
  // than its bits index) is left out: written, it would make the whole
  // journal unreadable.
  if (info.biSize != sizeof info || info.biWidth <= 0 || info.biHeight == 0 || info.biPlanes != 1 ||
      info.biCompression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
    return;
  if (info.biClrUsed == 0 && bits <= 8) info.biClrUsed = 1u << bits;
  if (bits <= 8 && info.biClrUsed > (1u << bits)) return;
  // The packed bitmap's own table; a 24-bit one usually has none, while the
  // record always carries a single zero entry for it.
  const std::uint64_t ownColours = info.biClrUsed;
  if (bits == 24) info.biClrUsed = 0;
  const std::uint64_t colours = std::max<DWORD>(info.biClrUsed, 1);
  const std::uint64_t rows = static_cast<std::uint64_t>(info.biHeight < 0 ? -static_cast<std::int64_t>(info.biHeight)
                                                                          : info.biHeight);
  const std::uint64_t pixels = bitmapStride(static_cast<std::uint64_t>(info.biWidth), bits) * rows;
  const std::uint64_t ownBmi = sizeof info + 4 * ownColours;
  const std::uint64_t cbBmi = sizeof info + 4 * colours;
  if (ownBmi + pixels > dib.size() || cbBmi + pixels > 0x7FFFFFFF) return;

  const PageGeometry& g = device.geometry;
  double width = 4.0 * device.wResolution;
  double height = width * static_cast<double>(rows) / info.biWidth;
  const double overX = width / std::max<LONG>(g.cxPrintable, 1);
  const double overY = height / std::max<LONG>(g.cyPrintable, 1);
  if (overX > 1.0 || overY > 1.0) {
    const double over = std::max(overX, overY);
    width /= over;
    height /= over;
  }
  const LONG cx = std::max<LONG>(1, static_cast<LONG>(width));
  const LONG cy = std::max<LONG>(1, static_cast<LONG>(height));
  StretchBitsRecord record{};
  record.hdr = {REC_STRETCHBITS, static_cast<DWORD>(sizeof record + cbBmi + pixels)};
  record.xDest = std::max(g.xOffset, (g.cxPaper - cx) / 2);
  record.yDest = std::max(g.yOffset, (g.cyPaper - cy) / 2);
  record.cxSrc = info.biWidth;
  record.cySrc = static_cast<LONG>(rows);
  record.offBmiSrc = sizeof record;
  record.cbBmiSrc = static_cast<DWORD>(cbBmi);
  record.offBitsSrc = static_cast<DWORD>(sizeof record + cbBmi);
  record.cbBitsSrc = static_cast<DWORD>(pixels);
  record.cbBitsRaw = 0;
  record.rop = 0xCC;
  record.cxDest = cx;
  record.cyDest = cy;
  JournalWriteRecord(device, record);
  JournalWriteRecord(device, info);
  // The colour table as given (none for 24 bits), padded with black to the
  // record's colour count.
  const std::size_t given = bits == 24 ? 0 : static_cast<std::size_t>(4 * colours);
  JournalWrite(device, dib.data() + sizeof info, given);
  const std::vector<BYTE> pad(static_cast<std::size_t>(4 * colours) - given, 0);
  JournalWrite(device, pad.data(), pad.size());
  JournalWrite(device, dib.data() + ownBmi, static_cast<std::size_t>(pixels));
  device.highResBuffer.clear();
  device.highResBuffer.shrink_to_fit();
}

void makeUniform(DEVICE& device) {
  JournalState& state = *device.pJournal;
  std::vector<PageTableEntry>& entries = state.entries;
  const std::size_t count = std::min<std::size_t>(device.cPages, entries.size());
  if (count == 0) return;
  if (state.tableFlags & TABLE_HALFTONING) {
    DWORD v = entries[0].halftoning;
    for (std::size_t i = 1; i < count; ++i) {
      if (v == 2 && entries[i].halftoning == 1)
        v = 1;
      else if (v == 4)
        v = entries[i].halftoning;
      else
        break;
    }
    for (std::size_t i = 0; i < count; ++i) entries[i].halftoning = v;
  }
  if (state.tableFlags & (TABLE_HALFTONING | TABLE_COLOUR_MODE)) {
    DWORD v = entries[0].colorMode;
    for (std::size_t i = 1; i < count; ++i) {
      if (v == 0)
        v = entries[i].colorMode;
      else if (v == 1 && entries[i].colorMode == 2)
        v = 2;
      else
        break;
    }
    for (std::size_t i = 0; i < count; ++i) entries[i].colorMode = v;
  }
  DWORD all = 0;
  for (std::size_t i = 0; i < count; ++i) all |= entries[i].content;
  for (std::size_t i = 0; i < count; ++i) entries[i].content = all;
}

void writePageTable(DEVICE& device) {
  JournalState& state = *device.pJournal;
  const WORD count = device.cPages;
  const DWORD size = 16 + static_cast<DWORD>(count) * state.cbEntry;
  PageTableHeader header{{REC_PAGETABLE, size}, count, state.cbEntry};
  JournalWriteRecord(device, header);
  for (WORD i = 0; i < count; ++i) {
    const PageTableEntry entry = i < state.entries.size() ? state.entries[i] : PageTableEntry{};
    JournalWrite(device, &entry, state.cbEntry);
  }
  JournalWrite(device, &size, sizeof size);
}

LONG findIn(CacheEntry* cache, WORD count, DWORD key1, DWORD key2) {
  for (WORD i = 0; i < count; ++i) {
    if (cache[i].key1 != key1 || cache[i].key2 != key2) continue;
    const WORD old = cache[i].age;
    for (WORD k = 0; k < count; ++k)
      if (cache[k].age < old) ++cache[k].age;
    cache[i].age = 1;
    return cache[i].index;
  }
  return -1;
}

void addTo(CacheEntry* cache, WORD& count, std::size_t capacity, DWORD key1, DWORD key2, LONG index) {
  std::size_t slot = count;
  if (count >= capacity) {
    // Full: the oldest entry gives way.
    slot = 0;
    for (std::size_t k = 1; k < capacity; ++k)
      if (cache[k].age > cache[slot].age) slot = k;
  } else {
    ++count;
  }
  for (WORD k = 0; k < count; ++k)
    if (k != slot) ++cache[k].age;
  cache[slot] = CacheEntry{index, key1, key2, 1};
}

}  // namespace

JournalState* JournalOf(DEVICE& device) {
  if (!device.pJournal) {
    device.pJournal.reset(new (std::nothrow) JournalState);
    if (device.pJournal) device.pJournal->output = &WritePrinter;
  }
  return device.pJournal.get();
}

void JournalFlush(DEVICE& device) {
  JournalState& state = *device.pJournal;
  std::size_t done = 0;
  while (done < state.buffer.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(state.buffer.size() - done, kJournalBufferSize));
    DWORD written = 0;
    if (!state.output || !state.output(device.hPrinter, state.buffer.data() + done, piece, &written) || written == 0)
      break;
    done += std::min<DWORD>(written, piece);
  }
  state.buffer.clear();
}

void JournalWrite(DEVICE& device, const void* bytes, std::size_t count) {
  JournalState& state = *device.pJournal;
  state.ulJournalPos += static_cast<DWORD>(count);
  const auto* p = static_cast<const BYTE*>(bytes);
  while (count > 0) {
    if (state.buffer.size() + count >= kJournalBufferSize) JournalFlush(device);
    const std::size_t piece = std::min(count, kJournalBufferSize - state.buffer.size());
    state.buffer.insert(state.buffer.end(), p, p + piece);
    if (state.buffer.size() >= kJournalBufferSize) JournalFlush(device);
    p += piece;
    count -= piece;
  }
}

void JournalWriteValue(DEVICE& device, DWORD type, DWORD value) {
  JournalWriteRecord(device, ValueRecord{{type, sizeof(ValueRecord)}, value});
}
void JournalWriteEmpty(DEVICE& device, DWORD type) {
  JournalWriteRecord(device, EmptyRecord{{type, sizeof(EmptyRecord)}});
}
void JournalWritePoint(DEVICE& device, DWORD type, LONG x, LONG y) {
  JournalWriteRecord(device, PointRecord{{type, sizeof(PointRecord)}, x, y});
}

void ClassifyColour(DEVICE& device, DWORD colour) {
  const BYTE red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  if (red == green && green == blue) {
    if (red != 0 && red != 0xFF) SetPageFlags(device, PAGE_GREY);
    return;
  }
  SetPageFlags(device, PAGE_GREY | PAGE_CHROMATIC);
}

void SetPageFlags(DEVICE& device, DWORD flags) {
  if (JournalState* state = JournalOf(device)) state->pageFlags |= flags;
}

LONG NextObjectIndex(DEVICE& device) {
  JournalState& state = *device.pJournal;
  if (state.iNextObject == 0) state.iNextObject = 1;
  return static_cast<LONG>(state.iNextObject++);
}

void PageBegin(DEVICE& device) {
  JournalState& state = *device.pJournal;
  PageTableEntry& entry = entryOf(state, device.cPages);
  if (entry.offset == 0) entry.offset = state.ulJournalPos;
  const PageGeometry& g = device.geometry;
  PageHeaderRecord header{};
  header.hdr = {REC_PAGEHEADER, sizeof header};
  header.pageNumber = device.cPages;
  header.itemBytes = 120;
  header.offItems = offsetof(PageHeaderRecord, orientation);
  header.orientation = valueItem(1, static_cast<DWORD>(device.devmode.pub.dmOrientation));
  header.paperSize = valueItem(2, static_cast<DWORD>(device.devmode.pub.dmPaperSize));
  header.printable = RectItem{{3, sizeof(RectItem)}, {g.xOffset, g.yOffset, g.xOffset + g.cxPrintable, g.yOffset + g.cyPrintable}};
  header.page = RectItem{{4, sizeof(RectItem)}, {0, 0, g.cxPaper, g.cyPaper}};
  header.copies = valueItem(5, device.wCopies);
  header.paperSource = valueItem(6, device.wDefaultSource);
  header.resolution = valueItem(7, device.wResolution);
  header.end = valueItem(ITEM_END, 0);
  JournalWriteRecord(device, header);

  JournalWriteValue(device, REC_BKMODE, 1);
  JournalWriteValue(device, REC_ROP2, 13);
  JournalWriteValue(device, REC_FILLMODE, 1);
  JournalWriteValue(device, REC_STRETCHMODE, 1);
  JournalWriteValue(device, REC_TEXTALIGN, 24);
  JournalWriteValue(device, REC_BKCOLOR, 0xFFFFFF);
  JournalWriteValue(device, REC_TEXTCOLOR, 0);
  JournalWriteRecord(device, ClipResetRecord{{REC_CLIPRESET, sizeof(ClipResetRecord)}, 0, 5, 0});
  const float miter = 10.0f;
  DWORD miterBits = 0;
  std::memcpy(&miterBits, &miter, 4);
  JournalWriteValue(device, REC_MITERLIMIT, miterBits);
  state.iBkMode = 1;
  state.iRop2 = 13;
  state.iFillMode = 1;
  state.iStretchMode = 1;
  state.crBkColor = 0xFFFFFF;
  state.crTextColor = 0;
  state.eMiterLimit = miter;
  state.bClipActive = false;
  state.iClipUniq = 0;
  state.iClipComplexity = 0;
  state.rclClip = {};
  if (state.iNextObject == 0) state.iNextObject = 1;
  state.clearCaches();
}

void DrvAutoPageDataQEMF(DEVICE& device) {
  JournalState& state = *device.pJournal;
  if (device.cPages == 0) return;
  PageTableEntry& entry = entryOf(state, device.cPages);
  const DWORD flags = state.pageFlags & 0xFFFF;
  entry.content = flags;
  DWORD colorMode = 0;
  if (state.tableFlags & TABLE_HALFTONING) {
    if (flags & PAGE_GREY) {
      entry.halftoning = 1;
      if (state.tableFlags & TABLE_COLOUR_MODE)
        colorMode = (flags & (PAGE_PALETTE256 | PAGE_TRUECOLOUR)) ? 2 : 1;
      else
        colorMode = device.ulColorMode;
    } else {
      colorMode = 0;
      entry.halftoning = (device.iPrintMode == 1 || device.iPrintMode == 2) ? 2 : 1;
    }
    entry.colorMode = colorMode;
  } else if (state.tableFlags & TABLE_COLOUR_MODE) {
    colorMode = !(flags & PAGE_GREY) ? 0 : (flags & (PAGE_PALETTE256 | PAGE_TRUECOLOUR)) ? 2 : 1;
    entry.colorMode = colorMode;
  }
  if (device.devmode.dmPageEndRecord != 0 && (flags & (PAGE_TEXT | PAGE_DRAWING))) {
    DWORD value = 30;
    if (device.iPrintMode == 1)
      value = 10;
    else if (device.ulMediaType == 1)
      value = 20;
    else if (device.ulMediaType == 2)
      value = 60;
    JournalWriteValue(device, REC_PAGEENDVALUE, value);
  }
  if (pageOpen(device)) {
    PageEndRecord end{};
    end.hdr = {REC_PAGEEND, sizeof end};
    end.itemBytes = 24;
    end.offItems = 16;
    end.colour = valueItem(ITEM_PAGE_COLOUR, colorMode != 0 ? 2 : 1);
    end.end = valueItem(ITEM_END, 0);
    end.trailingSize = sizeof end;
    JournalWriteRecord(device, end);
  }
}

LONG FindFont(DEVICE& device, DWORD uniqueId) {
  JournalState& s = *device.pJournal;
  return findIn(s.fontCache.data(), s.cFontCache, uniqueId, 0);
}
void AddFont(DEVICE& device, DWORD uniqueId, LONG index) {
  JournalState& s = *device.pJournal;
  addTo(s.fontCache.data(), s.cFontCache, s.fontCache.size(), uniqueId, 0, index);
}
LONG FindBrush(DEVICE& device, DWORD kind, DWORD key) {
  JournalState& s = *device.pJournal;
  return findIn(s.brushCache.data(), s.cBrushCache, kind, key);
}
void AddBrush(DEVICE& device, DWORD kind, DWORD key, LONG index) {
  JournalState& s = *device.pJournal;
  addTo(s.brushCache.data(), s.cBrushCache, s.brushCache.size(), kind, key, index);
}
LONG FindPen(DEVICE& device, DWORD width, DWORD colour) {
  JournalState& s = *device.pJournal;
  return findIn(s.penCache.data(), s.cPenCache, width, colour);
}
void AddPen(DEVICE& device, DWORD width, DWORD colour, LONG index) {
  JournalState& s = *device.pJournal;
  addTo(s.penCache.data(), s.cPenCache, s.penCache.size(), width, colour, index);
}

}  // namespace driver::qemf

namespace driver {

using namespace qemf;

BOOL DrvStartDocQEMF(DEVICE& device, LPWSTR documentName, DWORD) {
  Log(LOG_ENTRY, "CMNQEMF:DrvStartDocQEMF -- entry");
  if (device.fsJob != 0) {
    SetLastError(ERROR_NO_SPOOL_SPACE);
    return FALSE;
  }
  JournalState* state = JournalOf(device);
  if (!state) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  if (documentName) device.docName = reinterpret_cast<const char16_t*>(documentName);
  device.fsJob = JOB_STARTED;
  device.cPages = 0;
  state->ulJournalPos = 0;
  state->buffer.clear();
  state->entries.clear();
  state->pageFlags = 0;
  JournalWrite(device, kMagic, sizeof kMagic);
  return TRUE;
}

BOOL DrvStartPageQEMF(DEVICE& device) {
  Log(LOG_ENTRY, "CMNQEMF:DrvStartPageQEMF -- entry");
  if (!documentOpen(device) || !device.pJournal) return FALSE;
  if (pageOpen(device)) return TRUE;
  JournalState& state = *device.pJournal;
  if (device.cPages == 0) {
    TZDEVMODE& tz = device.devmode.tz;
    state.tableFlags = 0;
    state.cbEntry = 8;
    if (tz.dmHalftoning == 5) {
      state.tableFlags |= TABLE_HALFTONING;
      state.cbEntry += 8;
    } else if (tz.dmColorMode == 3) {
      state.cbEntry += 4;
    }
    if (tz.dmColorMode == 3) state.tableFlags |= TABLE_COLOUR_MODE;
    if (uniformPaper(device.wPaperSize)) {
      device.devmode.pub.dmDuplex = 1;
      device.devmode.pub.dmCollate = 1;
      tz.dmPageOrder = 2;
    }
    writeJobHeader(device);
    writeJobOptions(device);
    if (!countPage(device)) return FALSE;
    entryOf(state, 1).offset = state.ulJournalPos;
    writeDevmode(device, device.devmode);
  } else if (!countPage(device)) {
    return FALSE;
  }
  state.pageFlags = 0;
  device.fsJob |= JOB_ENGINE_PAGE;
  PageBegin(device);
  return TRUE;
}

BOOL DrvSendPageQEMF(DEVICE& device) {
  Log(LOG_ENTRY, "CMNQEMF:DrvSendPageQEMF -- entry");
  if (!documentOpen(device) || !device.pJournal) return FALSE;
  if (!pageOpen(device)) {
    if (!countPage(device)) return FALSE;
    device.pJournal->pageFlags = 0;
    device.fsJob |= JOB_ENGINE_PAGE;
    PageBegin(device);
  }
  DrvAutoPageDataQEMF(device);
  device.fsJob &= static_cast<WORD>(~JOB_ENGINE_PAGE);
  return TRUE;
}

BOOL DrvEndDocQEMF(DEVICE& device) {
  Log(LOG_ENTRY, "CMNQEMF:DrvEndDocQEMF -- entry");
  JournalState* state = device.pJournal.get();
  if (!documentOpen(device) || !state) {
    if (state) state->iNextObject = 0;
    device.fsJob = 0;
    return TRUE;
  }
  if (pageOpen(device)) {
    DrvAutoPageDataQEMF(device);
    device.fsJob &= static_cast<WORD>(~JOB_ENGINE_PAGE);
  }
  DriverDevmode& dm = device.devmode;
  if (dm.pub.dmDuplex != 1 && device.cPages >= 2) {
    if (dm.tz.dmPrintInstructionSheet == 2 && device.cPages < kMaxPages - 1) {
      state->pageFlags = 0;
      countPage(device);
      if (dm.pub.dmOrientation != DMORIENT_PORTRAIT) {
        std::swap(device.geometry.cxPrintable, device.geometry.cyPrintable);
        std::swap(device.geometry.xOffset, device.geometry.yOffset);
      }
      PageTableEntry& entry = entryOf(*state, device.cPages);
      if (entry.offset == 0) entry.offset = state->ulJournalPos;
      DriverDevmode portrait = dm;
      portrait.pub.dmOrientation = DMORIENT_PORTRAIT;
      writeDevmode(device, portrait);
      device.wCopies = 1;
      device.fsJob |= JOB_ENGINE_PAGE;
      PageBegin(device);
      if (!device.highResBuffer.empty()) writeInstructionBitmap(device);
      state->pageFlags |= PAGE_DRAWING;
      DrvAutoPageDataQEMF(device);
      device.fsJob &= static_cast<WORD>(~JOB_ENGINE_PAGE);
    }
    if (countPage(device)) {
      state->pageFlags = 0;
      PageTableEntry& entry = entryOf(*state, device.cPages);
      if (entry.offset == 0) entry.offset = state->ulJournalPos;
      device.fsJob |= JOB_ENGINE_PAGE;
      PageBegin(device);
      DrvAutoPageDataQEMF(device);
      device.fsJob &= static_cast<WORD>(~JOB_ENGINE_PAGE);
    }
  }
  if (device.cPages >= 2 && uniformPaper(device.wPaperSize)) makeUniform(device);
  writePageTable(device);
  JournalFlush(device);
  state->iNextObject = 0;
  device.fsJob = 0;
  device.resultBuffer.clear();
  device.landscapeBuffer.clear();
  return TRUE;
}

BOOL DrvResetPDEVQEMF(DEVICE& oldDevice, DEVICE& newDevice) {
  Log(LOG_ENTRY, "CMNQEMF:DrvResetPDEVQEMF -- entry");
  if (pageOpen(oldDevice)) {
    newDevice.devmode.pub.dmDuplex = oldDevice.devmode.pub.dmDuplex;
    newDevice.devmode.pub.dmCollate = oldDevice.devmode.pub.dmCollate;
    newDevice.devmode.tz.dmPageOrder = oldDevice.devmode.tz.dmPageOrder;
  }
  newDevice.fsSpool = oldDevice.fsSpool;
  newDevice.cPages = oldDevice.cPages;
  newDevice.fsJob = oldDevice.fsJob;
  newDevice.bSettingsChanged = oldDevice.bSettingsChanged || oldDevice.wOrientTag != newDevice.wOrientTag ||
                               oldDevice.wDefaultSource != newDevice.wDefaultSource ||
                               oldDevice.wPaperSize != newDevice.wPaperSize;
  if (!oldDevice.pJournal) return TRUE;
  JournalFlush(oldDevice);
  // The journal goes on in the new record: its state, table and position
  // move over; the old record keeps nothing to write at its end.
  if (newDevice.fsJob != 0) {
    newDevice.pJournal = std::move(oldDevice.pJournal);
    JournalState& state = *newDevice.pJournal;
    oldDevice.devmode.dmAvailPhys = newDevice.devmode.dmAvailPhys;
    if (newDevice.cPages > 0 && std::memcmp(&oldDevice.devmode, &newDevice.devmode, sizeof(DriverDevmode)) != 0) {
      PageTableEntry& current = entryOf(state, newDevice.cPages);
      if (current.offset == 0) {
        current.offset = state.ulJournalPos;
      } else if (newDevice.cPages < kMaxPages) {
        PageTableEntry& next = entryOf(state, newDevice.cPages + 1u);
        if (next.offset == 0) next.offset = state.ulJournalPos;
      }
      writeDevmode(newDevice, newDevice.devmode);
    }
  }
  return TRUE;
}

}  // namespace driver
