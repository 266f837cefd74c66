// The print processor's copies, pages per sheet and posters: journals of numbered
// pages, each with a black block whose width tells its number, replayed by
// the processor into a printer whose rendering library keeps the dark
// rectangles of each sheet it is sent.
#include "platform/gdi/engine/ddi.h"
#include "platform/gdi/gdi.h"
#include "platform/modules/modules.h"
#include "platform/spooler/journal/testing/JournalBuilder.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace platform::spooler::qemf;
using platform::spooler::qemf::testing::JournalBuilder;

// Each test builds a journal in memory with journalOf, passes it to printed, and compares the
// rectangles that come back with positions worked out by arithmetic. printed writes the journal to
// a spool file, drives the processor through its exported open, print and close functions, then
// reads the log that the rendering library appended to while the job ran. That log is the one link
// between the two sides, so it has to be removed before each job, or sheets of an earlier job
// would count for the next. Pages count from 0 in the tests and from 1 in the journal.
constexpr const char* kPrinter = "Sheet Printer";
constexpr SHORT kPortrait = 1;
constexpr SHORT kLandscape = 2;
// Page i's block: at (30, 30), 60 high and 60 (i + 1) wide.
constexpr LONG kBlockAt = 30;
constexpr LONG kBlockHeight = 60;

// The spooler's structures take non-const strings, hence the cast. The pointer refers into the
// string passed, so the string must outlive the structure that holds it; SetUp keeps the library
// path in a named local for this.
LPSTR text(const std::string& value) { return const_cast<LPSTR>(value.c_str()); }
LPSTR text(const char* value) { return const_cast<LPSTR>(value); }

std::string programFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  const std::string name = path;
  // Keeps the trailing backslash, so a file name can be appended directly. Without a backslash
  // find_last_of gives npos, npos + 1 wraps to 0, and the folder is empty.
  return name.substr(0, name.find_last_of('\\') + 1);
}

std::string sheetsLog() { return platform::rootPath() + "/processor-sheets.log"; }

struct Rect {
  LONG left, top, right, bottom;
};
struct Sheet {
  LONG width = 0;
  LONG height = 0;
  std::vector<Rect> blocks;
};

// Reads one sheet per line, in the order sent, with its rectangles in the order the recorder found
// them. A line with just a width and a height gives a sheet without blocks, which the poster test
// needs for blank tiles; a log that does not exist gives no sheets at all.
std::vector<Sheet> receivedSheets() {
  std::vector<Sheet> sheets;
  std::ifstream in(sheetsLog());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Sheet sheet;
    fields >> sheet.width >> sheet.height;
    std::string block;
    while (fields >> block) {
      Rect r{};
      if (std::sscanf(block.c_str(), "%d,%d,%d,%d", &r.left, &r.top, &r.right, &r.bottom) == 4)
        sheet.blocks.push_back(r);
    }
    sheets.push_back(sheet);
  }
  return sheets;
}

// What the job header says of copies and pages per sheet.
struct JobItems {
  // The test tables fill these fields by position, so a new field belongs at the end: {true, 2, 1,
  // 4, 2, 2} reads as written, two copies, collated, four pages a sheet in two columns and two
  // rows.
  bool written = true;  // false: a job header without them
  DWORD copies = 1;
  DWORD collate = 0;
  DWORD pagesPerSheet = 1;
  DWORD columns = 1;
  DWORD rows = 1;
  // A poster: rows by columns sheets (none when 0), the tile count the
  // tile item states and its mask of tiles left out.
  DWORD posterRows = 0;
  DWORD posterColumns = 0;
  DWORD tiles = 0;
  // Bit n leaves out tile n, counted along the rows from 0: 0x6 has bits 1 and 2 set, so a 2 x 2
  // poster keeps tiles 0 and 3.
  DWORD skippedTiles = 0;
};

// Builds one record as raw bytes, the form JournalBuilder takes for a page's body. The record
// starts zeroed, so fields not set here are 0, and its bounds cover the same rectangle as the
// fill.
std::vector<BYTE> blackness(LONG x, LONG y, LONG cx, LONG cy) {
  PatBltRecord block{};
  block.hdr = {REC_PATBLT, sizeof block};
  block.x = x;
  block.y = y;
  block.cx = cx;
  block.cy = cy;
  block.bounds = {x, y, x + cx, y + cy};
  block.rop = 0x00;  // blackness
  std::vector<BYTE> bytes(sizeof block);
  std::memcpy(bytes.data(), &block, sizeof block);
  return bytes;
}

// The widest block the tests draw, page 4's, runs from 30 to 330 on a page at least 600 wide. It
// therefore stays clear of the page's edges, and at half size of its cell's too, so clipping never
// changes the width that tells the number.
std::vector<BYTE> numberedBlock(int page) { return blackness(kBlockAt, kBlockAt, 60 * (page + 1), kBlockHeight); }

// Lays out the job header with its items, then the devmode, then the pages. The items are gathered
// first because the header states their total size: a plain job has 16 words of them, so itemBytes
// is 64.
std::vector<BYTE> journalOf(int pages, SHORT orientation, const JobItems& items,
                            const std::function<std::vector<BYTE>(int)>& body = numberedBlock) {
  std::vector<DWORD> words;
  auto item = [&words](DWORD id, std::initializer_list<DWORD> values) {
    words.push_back(id);
    // An item's size is in bytes and counts its own id and size words: one value makes 12, the
    // five values of ITEM_NUP make 28.
    words.push_back(static_cast<DWORD>(8 + 4 * values.size()));
    words.insert(words.end(), values);
  };
  if (items.written) {
    // A job of one page a sheet carries no such item, so a grid given with pagesPerSheet 1 never
    // reaches the journal.
    if (items.pagesPerSheet > 1) item(ITEM_NUP, {items.pagesPerSheet, items.columns, items.rows, 0, 1});
    // Rows alone decide whether the poster items are written, so a poster of 2 rows and 0 columns
    // still reaches the processor, as the out of range test needs.
    if (items.posterRows) {
      item(ITEM_POSTER, {items.posterRows, items.posterColumns, 0, 0});
      item(ITEM_TILES, {items.tiles, items.skippedTiles});
    }
    item(ITEM_PAGE_ORDER, {0});
    item(ITEM_COLLATE, {items.collate});
    item(ITEM_COPIES, {items.copies});
  }
  item(ITEM_FIELDS, {1, kFieldPageContent});
  item(ITEM_END, {0});
  JournalBuilder builder;
  JobHeaderRecord header{};
  // The record's size spans the header and the items, and offItems places them right behind the
  // header. The items must therefore be added directly after it, with nothing between.
  header.hdr = {REC_JOBHEADER, static_cast<DWORD>(sizeof header + 4 * words.size())};
  header.two1 = header.two2 = 2;
  header.itemBytes = static_cast<DWORD>(4 * words.size());
  header.offItems = sizeof header;
  builder.add(header);
  builder.addBytes(words.data(), 4 * words.size());
  DevmodeRecord devmode{};
  devmode.hdr = {REC_DEVMODE, sizeof devmode};
  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  dm.dmFields = 0x1;  // DM_ORIENTATION
  // The recorder takes its sheet size from this field: 800 x 600 for landscape, otherwise 600 x
  // 800.
  dm.dmOrientation = orientation;
  std::memcpy(devmode.devmode, &dm, sizeof dm);
  builder.add(devmode);
  for (int i = 0; i < pages; ++i) builder.page(static_cast<DWORD>(i + 1), body(i));
  return builder.finish();
}

// Holds the processor's module and its three entry points for one test. They are looked up by name
// at run time, so the tests go through the same exports a spooler would call.
class QemfProcessorTest : public ::testing::Test {
 protected:
  // The order matters: the printer names its driver, so the driver is added first. A failed
  // assertion here skips the test's body but not TearDown, which is why processor starts as null
  // and is checked before it is freed.
  void SetUp() override {
    const std::string library = programFolder() + "PNQTtshr.dll";
    DRIVER_INFO_3A driver{};
    driver.cVersion = 3;
    driver.pName = text("Sheet Recorder");
    driver.pDriverPath = text(library);
    ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
    PRINTER_INFO_2A info{};
    info.pPrinterName = text(kPrinter);
    info.pPortName = text("LPT1:");
    info.pDriverName = text("Sheet Recorder");
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer, nullptr);
    ClosePrinter(printer);
    processor = LoadLibraryA((programFolder() + "qemfproc.so").c_str());
    ASSERT_NE(processor, nullptr);
    auto find = [this](const char* name) { return reinterpret_cast<void (*)()>(GetProcAddress(processor, name)); };
    open = reinterpret_cast<OpenPrintProcessorFunction>(find("OpenPrintProcessor"));
    print = reinterpret_cast<PrintDocumentOnPrintProcessorFunction>(find("PrintDocumentOnPrintProcessor"));
    close = reinterpret_cast<ClosePrintProcessorFunction>(find("ClosePrintProcessor"));
    // A missing export leaves a null pointer; checking all three here stops the test before
    // printed could call one.
    ASSERT_TRUE(open && print && close);
  }
  void TearDown() override {
    if (processor) FreeLibrary(processor);
  }

  // The sheets the device receives for the journal.
  std::vector<Sheet> printed(const std::vector<BYTE>& journal) {
    // The recorder opens its log for appending. Removing it also makes a job that sends no sheet
    // read back as an empty list rather than as the previous job's sheets.
    std::remove(sheetsLog().c_str());
    const std::string spoolFile = platform::rootPath() + "/job.qemf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the processor opens it.
    std::ofstream(spoolFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(journal.data()), static_cast<std::streamsize>(journal.size()));
    // These strings and the spool file's path are locals because data holds bare pointers to them;
    // they stay alive until the handle is closed.
    std::u16string printer = u"Sheet Printer", datatype = u"QEMF", document = u"Sheets";
    PRINTPROCESSOROPENDATA data{};
    data.pDatatype = reinterpret_cast<LPWSTR>(datatype.data());
    data.pDocumentName = reinterpret_cast<LPWSTR>(document.data());
    data.JobId = 1;
    data.pPrinterName = reinterpret_cast<LPWSTR>(printer.data());
    data.pSpoolFile = spoolFile.c_str();
    HANDLE handle = open(reinterpret_cast<LPWSTR>(printer.data()), &data);
    EXPECT_NE(handle, nullptr);
    // The empty list could pass for a job that prints nothing, but the failed expectation above
    // has already marked the test as failed.
    if (!handle) return {};
    EXPECT_TRUE(print(handle, reinterpret_cast<LPWSTR>(document.data()))) << GetLastError();
    close(handle);
    return receivedSheets();
  }

  HMODULE processor = nullptr;
  OpenPrintProcessorFunction open = nullptr;
  PrintDocumentOnPrintProcessorFunction print = nullptr;
  ClosePrintProcessorFunction close = nullptr;
};

struct Case {
  const char* name;
  SHORT orientation;
  JobItems items;
  // The sheets' pages by number from 0 in their cells' order, sheets
  // parted by '|'.
  const char* sheets;
};

TEST_F(QemfProcessorTest, TheDeviceReceivesTheCopiesAndThePagesPerSheetTheJobAsks) {
  const Case cases[] = {
      {"one copy, one page a sheet", kPortrait, {true, 1, 0, 1, 1, 1}, "0|1|2|3|4"},
      {"a job header without copies or pages per sheet", kPortrait, {false}, "0|1|2|3|4"},
      {"one copy, one page a sheet, landscape", kLandscape, {true, 1, 1, 1, 1, 1}, "0|1|2|3|4"},
      {"two copies collated", kPortrait, {true, 2, 1, 1, 1, 1}, "0|1|2|3|4|0|1|2|3|4"},
      {"two copies not collated", kPortrait, {true, 2, 0, 1, 1, 1}, "0|0|1|1|2|2|3|3|4|4"},
      {"three copies collated, landscape", kLandscape, {true, 3, 1, 1, 1, 1}, "0|1|2|3|4|0|1|2|3|4|0|1|2|3|4"},
      {"two pages a sheet, one above the other", kPortrait, {true, 1, 0, 2, 1, 2}, "01|23|4"},
      {"two pages a sheet side by side, landscape", kLandscape, {true, 1, 0, 2, 2, 1}, "01|23|4"},
      {"two pages a sheet, two copies collated", kPortrait, {true, 2, 1, 2, 1, 2}, "01|23|4|01|23|4"},
      {"two pages a sheet, three copies not collated, landscape",
       kLandscape,
       {true, 3, 0, 2, 2, 1},
       "01|01|01|23|23|23|4|4|4"},
      {"four pages a sheet", kPortrait, {true, 1, 0, 4, 2, 2}, "0123|4"},
      {"four pages a sheet, landscape, two copies not collated", kLandscape, {true, 2, 0, 4, 2, 2}, "0123|0123|4|4"},
      {"four pages a sheet, three copies collated", kPortrait, {true, 3, 1, 4, 2, 2}, "0123|4|0123|4|0123|4"},
      {"four pages a sheet, landscape, three copies collated",
       kLandscape,
       {true, 3, 1, 4, 2, 2},
       "0123|4|0123|4|0123|4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Five pages leave the last sheet partly filled with two or four pages a sheet, so each grid
    // case also covers a sheet with empty cells.
    const std::vector<Sheet> sheets = printed(journalOf(5, c.orientation, c.items));
    const LONG width = c.orientation == kPortrait ? 600 : 800, height = c.orientation == kPortrait ? 800 : 600;
    const LONG columns = static_cast<LONG>(c.items.columns), rows = static_cast<LONG>(c.items.rows);
    const LONG cellWidth = width / columns, cellHeight = height / rows;
    // Each page scaled whole into its cell, centred: here by a half when
    // the sheet holds more than one.
    const bool shared = c.items.written && c.items.pagesPerSheet > 1;
    // Half size holds for the grids in the table: a 600 x 800 page fits a 600 x 400 cell at 300 x
    // 400, limited by height, and a 300 x 400 cell exactly.
    const LONG scale = shared ? 2 : 1;
    std::string got;
    for (const Sheet& sheet : sheets) {
      if (!got.empty()) got += '|';
      EXPECT_EQ(sheet.width, width);
      EXPECT_EQ(sheet.height, height);
      for (std::size_t slot = 0; slot < sheet.blocks.size(); ++slot) {
        const Rect& b = sheet.blocks[slot];
        const LONG blockHeight = b.bottom - b.top;
        ASSERT_GT(blockHeight, 0);
        // Width over height survives scaling, so the number can be read at any size: page 2's
        // block is 180 x 60, or 90 x 30 when halved, and both give 3 - 1 = 2. Adding half the
        // height rounds to the nearest, which absorbs a pixel of scaling error.
        const LONG page = ((b.right - b.left) + blockHeight / 2) / blockHeight - 1;
        got += static_cast<char>('0' + page);
        EXPECT_NEAR(blockHeight, kBlockHeight / scale, 1);
        // The slot is the block's place in the recorder's row by row scan. It equals the cell's
        // number because blocks in one row of cells share a top edge and pages fill the cells from
        // the first without gaps.
        const LONG cellLeft = cellWidth * (static_cast<LONG>(slot) % columns);
        const LONG cellTop = cellHeight * (static_cast<LONG>(slot) / columns);
        // For two pages one above the other, the cell is 600 wide and the halved page 300, so the
        // page starts at 150 and its block at 150 + 15 = 165.
        EXPECT_NEAR(b.left, cellLeft + (cellWidth - width / scale) / 2 + kBlockAt / scale, 1) << slot;
        EXPECT_NEAR(b.top, cellTop + (cellHeight - height / scale) / 2 + kBlockAt / scale, 1) << slot;
      }
    }
    EXPECT_EQ(got, c.sheets);
  }
}

// A page drawing beyond its edges, its clip reset first, stays in its cell.
TEST_F(QemfProcessorTest, APageSharingASheetDrawsWithinItsCell) {
  const auto band = [](int page) {
    ClipResetRecord reset{{REC_CLIPRESET, sizeof reset}, 0, 5, 0};
    std::vector<BYTE> body(sizeof reset);
    std::memcpy(body.data(), &reset, sizeof reset);
    // The bands lie at different heights on purpose. Clipped, they span 0 to 300 and 300 to 600,
    // and at equal heights the recorder would join them into one rectangle.
    const std::vector<BYTE> wide = blackness(-1000, 100 + 200 * page, 3000, 60);
    body.insert(body.end(), wide.begin(), wide.end());
    return body;
  };
  const std::vector<Sheet> sheets = printed(journalOf(2, kPortrait, {true, 1, 0, 4, 2, 2}, band));
  ASSERT_EQ(sheets.size(), 1u);
  ASSERT_EQ(sheets[0].blocks.size(), 2u);
  // Cells of 300 x 400, the pages at half their size.
  const Rect& first = sheets[0].blocks[0];
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(first.right, 300);
  EXPECT_NEAR(first.top, 50, 1);
  EXPECT_NEAR(first.bottom, 80, 1);
  const Rect& second = sheets[0].blocks[1];
  EXPECT_EQ(second.left, 300);
  EXPECT_EQ(second.right, 600);
  EXPECT_NEAR(second.top, 150, 1);
  EXPECT_NEAR(second.bottom, 180, 1);
}

JobItems posterOf(DWORD rows, DWORD columns, DWORD skipped = 0, DWORD copies = 1, DWORD collate = 0) {
  JobItems items;
  items.copies = copies;
  items.collate = collate;
  items.posterRows = rows;
  items.posterColumns = columns;
  // The count agrees with the grid by default; a test wanting a mismatch overwrites it afterwards.
  items.tiles = rows * columns;
  items.skippedTiles = skipped;
  return items;
}

// Page i's block of the poster: 300 x 400 at (100 + 10 i, 150), over the
// middle of the 600 x 800 page.
std::vector<BYTE> middleBlock(int page) { return blackness(100 + 10 * page, 150, 300, 400); }

struct PosterCase {
  const char* name;
  JobItems items;
  int pages;
  // The sheets: page and tile (numbered along the rows) of each.
  std::vector<std::pair<int, int>> sheets;
};

// Each sheet is one tile of the page enlarged to the poster's sheets: the
// page's part of a column's width and a row's height, clipped to the sheet.
TEST_F(QemfProcessorTest, APosterPrintsEachTileOfThePageEnlargedOnASheet) {
  const std::vector<PosterCase> cases = {
      {"2 x 2", posterOf(2, 2), 1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {"3 x 3", posterOf(3, 3), 1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}}},
      {"4 x 4 of 16 sheets", posterOf(4, 4), 1, {}},
      {"2 x 2 of two pages", posterOf(2, 2), 2, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}},
      {"2 x 2, the second and third tiles left out", posterOf(2, 2, 0x6), 1, {{0, 0}, {0, 3}}},
      {"2 x 2, every tile left out", posterOf(2, 2, 0xF), 1, {}},
      {"2 x 2, a mask beyond the tiles", posterOf(2, 2, 0xFFF0), 1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {"2 x 2, two copies collated",
       posterOf(2, 2, 0, 2, 1),
       1,
       {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {"2 x 2, two copies not collated",
       posterOf(2, 2, 0, 2, 0),
       1,
       {{0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 2}, {0, 2}, {0, 3}, {0, 3}}},
  };
  // Taken by value because the 4 x 4 case gets its sixteen sheets filled in below, while the table
  // is const.
  for (PosterCase c : cases) {
    SCOPED_TRACE(c.name);
    if (c.items.posterRows == 4)
      for (int tile = 0; tile < 16; ++tile) c.sheets.emplace_back(0, tile);
    const std::vector<Sheet> sheets = printed(journalOf(c.pages, kPortrait, c.items, middleBlock));
    ASSERT_EQ(sheets.size(), c.sheets.size());
    const LONG columns = static_cast<LONG>(c.items.posterColumns), rows = static_cast<LONG>(c.items.posterRows);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "sheet " << i);
      const auto [page, tile] = c.sheets[i];
      EXPECT_EQ(sheets[i].width, 600);
      EXPECT_EQ(sheets[i].height, 800);
      // The block enlarged, shifted by the tile's column and row of sheets,
      // and what of it falls on the sheet.
      const LONG column = tile % columns, row = tile / columns;
      const LONG left = 100 + 10 * page, top = 150;
      const auto onSheet = [](LONG at, LONG side) { return std::min(std::max(at, LONG{0}), side); };
      // Traced for 2 x 2, page 0: the block enlarged spans 200 to 800 across and 300 to 1100 down.
      // Tile 0 shows 200 to 600 by 300 to 800, and tile 3 shows 0 to 200 by 0 to 300.
      const Rect part{onSheet(left * columns - column * 600, 600), onSheet(top * rows - row * 800, 800),
                      onSheet((left + 300) * columns - column * 600, 600),
                      onSheet((top + 400) * rows - row * 800, 800)};
      // Clamping collapses a part that misses the sheet to no width or height. In the 3 x 3 case
      // the block ends at 1200, just where the third column begins, so tiles 2, 5 and 8 are blank,
      // yet their sheets must still be sent.
      if (part.left >= part.right || part.top >= part.bottom) {
        EXPECT_TRUE(sheets[i].blocks.empty());
        continue;
      }
      ASSERT_EQ(sheets[i].blocks.size(), 1u);
      const Rect& b = sheets[i].blocks[0];
      EXPECT_NEAR(b.left, part.left, 1);
      EXPECT_NEAR(b.top, part.top, 1);
      EXPECT_NEAR(b.right, part.right, 1);
      EXPECT_NEAR(b.bottom, part.bottom, 1);
    }
  }
}

// A poster item out of range, or one the tile item does not match, prints
// the pages as they stand or every tile.
TEST_F(QemfProcessorTest, PosterValuesOutOfRangePrintThePageOrEveryTile) {
  struct Range {
    JobItems items;
    std::size_t sheets;
  };
  JobItems fiveRows = posterOf(5, 5);
  JobItems noColumns = posterOf(2, 0);
  JobItems oneByOne = posterOf(1, 1);
  JobItems otherCount = posterOf(2, 2, 0x3);
  otherCount.tiles = 9;
  // The first three grids fall back to the single plain page. The last is a valid 2 x 2 whose tile
  // item speaks of 9 tiles, so its mask 0x3 is ignored and all four sheets print.
  const Range cases[] = {{fiveRows, 1}, {noColumns, 1}, {oneByOne, 1}, {otherCount, 4}};
  for (const Range& range : cases) {
    SCOPED_TRACE(::testing::Message() << range.items.posterRows << " x " << range.items.posterColumns << ", "
                                      << range.items.tiles << " tiles");
    const std::vector<Sheet> sheets = printed(journalOf(1, kPortrait, range.items, middleBlock));
    EXPECT_EQ(sheets.size(), range.sheets);
  }
}

// Values no devmode can hold print the pages as they stand, once.
TEST_F(QemfProcessorTest, CopiesAndGridsOutOfRangePrintEachPageOnce) {
  // In turn: no copies, a grid of two cells for four pages, a grid without columns, and a grid of
  // a million cells for four pages.
  const JobItems cases[] = {
      {true, 0, 0, 1, 1, 1},
      {true, 1, 0, 4, 1, 2},
      {true, 1, 0, 4, 0, 4},
      {true, 1, 0, 4, 1000, 1000},
  };
  for (const JobItems& items : cases) {
    SCOPED_TRACE(::testing::Message() << items.copies << " copies, " << items.pagesPerSheet << " pages a sheet in "
                                      << items.columns << " x " << items.rows);
    const std::vector<Sheet> sheets = printed(journalOf(3, kPortrait, items));
    ASSERT_EQ(sheets.size(), 3u);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      ASSERT_EQ(sheets[i].blocks.size(), 1u);
      const Rect& b = sheets[i].blocks[0];
      // Exact comparisons, unlike the scaled cases: a page printed as it stands must not shift by
      // even a pixel.
      EXPECT_EQ(b.left, kBlockAt);
      EXPECT_EQ(b.top, kBlockAt);
      EXPECT_EQ(b.right - b.left, 60 * static_cast<LONG>(i + 1));
      EXPECT_EQ(b.bottom - b.top, kBlockHeight);
    }
  }
}

}  // namespace
