// The page journal's bytes: the magic, the record layouts and the item
// lists that the rendering library writes in spool mode 4 and the print
// processor reads back at despooling. Every record is a fixed-layout,
// packed, little-endian struct checked here by size; records are read and
// written with memcpy, never through a pointer into the journal (records
// need not start on a 4-byte boundary).
//
// A journal: "QEMF", the job records before the first page, per page its
// devmode (when it changed), page header, drawing records and page end, and
// last the page table, found from the final 32-bit word (its size).
#pragma once

#include "platform/base/base.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace platform::spooler::qemf {

static_assert(std::endian::native == std::endian::little, "the journal is little-endian and read by memcpy");

inline constexpr BYTE kMagic[4] = {'Q', 'E', 'M', 'F'};

// Bit 31 of a bitmap record's type: its pixel data is compressed.
inline constexpr DWORD kCompressedBit = 0x80000000u;

// Record numbers.
enum RecordType : DWORD {
  REC_POLYBEZIERTO = 5,
  REC_POLYLINETO = 6,
  REC_BRUSHORIGIN = 13,
  REC_PAGETABLE = 14,
  REC_BKMODE = 18,
  REC_FILLMODE = 19,
  REC_ROP2 = 20,
  REC_STRETCHMODE = 21,
  REC_TEXTALIGN = 22,
  REC_COLORADJUSTMENT = 23,
  REC_TEXTCOLOR = 24,
  REC_BKCOLOR = 25,
  REC_MOVETO = 27,
  REC_SELECTOBJECT = 37,
  REC_PEN = 38,
  REC_BRUSH = 39,
  REC_DELETEOBJECT = 40,
  REC_MITERLIMIT = 58,
  REC_BEGINPATH = 59,
  REC_ENDPATH = 60,
  REC_CLOSEFIGURE = 61,
  REC_FILLPATH = 62,
  REC_STROKEANDFILLPATH = 63,
  REC_STROKEPATH = 64,
  REC_SELECTCLIPPATH = 67,
  REC_CLIPRESET = 75,
  REC_BITBLT = 76,
  REC_STRETCHBITS = 81,
  REC_FONT = 82,
  REC_TEXT = 84,
  REC_PATTERNBRUSH = 94,
  REC_EXTPEN = 95,
  REC_DEVMODE = 105,
  REC_PAGEHEADER = 106,
  REC_PATBLT = 108,
  REC_PAGEENDVALUE = 110,
  REC_JOBHEADER = 112,
  REC_ALPHABLEND = 114,
  REC_PAGEEND = 115,
  REC_JOBOPTIONS = 116,
};

// Page content flags (page table entries, dmPageContent).
inline constexpr DWORD PAGE_GREY = 0x01;
inline constexpr DWORD PAGE_CHROMATIC = 0x02;
inline constexpr DWORD PAGE_PALETTE256 = 0x04;
inline constexpr DWORD PAGE_TRUECOLOUR = 0x08;
inline constexpr DWORD PAGE_TEXT = 0x10;
inline constexpr DWORD PAGE_DRAWING = 0x20;
inline constexpr DWORD PAGE_RASTEROP = 0x40;

#pragma pack(push, 1)

struct RecordHeader {
  DWORD iType;
  DWORD nSize;
};
static_assert(sizeof(RecordHeader) == 8);

struct JRect {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
static_assert(sizeof(JRect) == 16);

struct JPoint {
  LONG x;
  LONG y;
};
static_assert(sizeof(JPoint) == 8);

// Background mode, fill mode, mix, stretch mode, text alignment, colours,
// select and delete object, miter limit (a float's bits), select clip
// path, page-end value.
struct ValueRecord {
  RecordHeader hdr;
  DWORD value;
};
static_assert(sizeof(ValueRecord) == 12);

// Begin path, end path, close figure.
struct EmptyRecord {
  RecordHeader hdr;
};
static_assert(sizeof(EmptyRecord) == 8);

// Brush origin and move to.
struct PointRecord {
  RecordHeader hdr;
  LONG x;
  LONG y;
};
static_assert(sizeof(PointRecord) == 16);

struct ColorAdjustmentRecord {
  RecordHeader hdr;
  WORD fields[12];
};
static_assert(sizeof(ColorAdjustmentRecord) == 32);

struct ClipResetRecord {
  RecordHeader hdr;
  DWORD cbRgnData;
  DWORD iMode;
  DWORD reserved;
};
static_assert(sizeof(ClipResetRecord) == 20);

// Polyline-to and poly-Bezier-to: cpts points follow.
struct PolyRecord {
  RecordHeader hdr;
  JRect bounds;
  DWORD cpts;
};
static_assert(sizeof(PolyRecord) == 28);

// Fill, stroke-and-fill and stroke path.
struct PathDrawRecord {
  RecordHeader hdr;
  JRect bounds;
};
static_assert(sizeof(PathDrawRecord) == 24);

struct PenRecord {
  RecordHeader hdr;
  DWORD ihPen;
  DWORD style;
  LONG widthX;
  LONG widthY;
  DWORD color;
};
static_assert(sizeof(PenRecord) == 28);

// Extended pen: this header, then numEntries 32-bit style entries (or one
// zero word when there are none), then the bitmap part of a pattern.
struct ExtPenRecord {
  RecordHeader hdr;
  DWORD ihPen;
  DWORD offBmi;
  DWORD cbBmi;
  DWORD offBits;
  DWORD cbBits;
  DWORD penStyle;
  DWORD width;
  DWORD brushStyle;
  DWORD color;
  DWORD hatch;
  DWORD numEntries;
};
static_assert(sizeof(ExtPenRecord) == 52);

struct BrushRecord {
  RecordHeader hdr;
  DWORD ihBrush;
  DWORD style;
  DWORD color;
  DWORD hatch;
};
static_assert(sizeof(BrushRecord) == 24);

struct PatternBrushRecord {
  RecordHeader hdr;
  DWORD ihBrush;
  DWORD usage;
  DWORD offBmi;
  DWORD cbBmi;
  DWORD offBits;
  DWORD cbBits;
};
static_assert(sizeof(PatternBrushRecord) == 32);

struct BitmapInfoHeader {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

struct BitBltRecord {
  RecordHeader hdr;
  JRect bounds;
  LONG xDest;
  LONG yDest;
  LONG cxDest;
  LONG cyDest;
  DWORD rop;
  LONG xSrc;
  LONG ySrc;
  BYTE xformSrc[24];
  DWORD bkColorSrc;
  DWORD usageSrc;
  DWORD offBmiSrc;
  DWORD cbBmiSrc;
  DWORD offBitsSrc;
  DWORD cbBitsSrc;
  DWORD cbBitsRaw;
};
static_assert(sizeof(BitBltRecord) == 104);
static_assert(offsetof(BitBltRecord, offBmiSrc) == 84);

struct StretchBitsRecord {
  RecordHeader hdr;
  JRect bounds;
  LONG xDest;
  LONG yDest;
  LONG xSrc;
  LONG ySrc;
  LONG cxSrc;
  LONG cySrc;
  DWORD offBmiSrc;
  DWORD cbBmiSrc;
  DWORD offBitsSrc;
  DWORD cbBitsSrc;
  DWORD cbBitsRaw;
  DWORD usageSrc;
  DWORD rop;
  LONG cxDest;
  LONG cyDest;
};
static_assert(sizeof(StretchBitsRecord) == 84);
static_assert(offsetof(StretchBitsRecord, rop) == 72);

// Alpha blend: the source part as a 32-bit top-down bitmap (blue, green,
// red, alpha; never compressed) stretched from cxSrc x cySrc to the
// destination and blended over the page by the blend function's four
// bytes (operation, flags, constant alpha, alpha format: 1 when the
// source's alpha counts).
struct AlphaBlendRecord {
  RecordHeader hdr;
  JRect bounds;
  LONG xDest;
  LONG yDest;
  LONG cxDest;
  LONG cyDest;
  DWORD blend;
  LONG xSrc;
  LONG ySrc;
  BYTE xformSrc[24];
  DWORD bkColorSrc;
  DWORD usageSrc;
  DWORD offBmiSrc;
  DWORD cbBmiSrc;
  DWORD offBitsSrc;
  DWORD cbBitsSrc;
  LONG cxSrc;
  LONG cySrc;
};
static_assert(sizeof(AlphaBlendRecord) == 108);
static_assert(offsetof(AlphaBlendRecord, offBmiSrc) == 84);

struct PatBltRecord {
  RecordHeader hdr;
  JRect bounds;
  LONG x;
  LONG y;
  LONG cx;
  LONG cy;
  DWORD rop;
};
static_assert(sizeof(PatBltRecord) == 44);

struct FontRecord {
  RecordHeader hdr;
  DWORD ihFont;
  LONG height;
  LONG width;
  LONG escapement;
  LONG orientation;
  LONG weight;
  BYTE italic;
  BYTE underline;
  BYTE strikeOut;
  BYTE charSet;
  BYTE outPrecision;
  BYTE clipPrecision;
  BYTE quality;
  BYTE pitchAndFamily;
  WORD faceName[32];
  WORD fullName[64];
  WORD styleName[32];
  DWORD version;
  DWORD styleSize;
  DWORD match;
  DWORD reserved;
  BYTE vendorId[4];
  DWORD culture;
  BYTE panose[10];
  BYTE padding[2];
};
static_assert(sizeof(FontRecord) == 332);
static_assert(offsetof(FontRecord, faceName) == 40);
static_assert(offsetof(FontRecord, fullName) == 104);
static_assert(offsetof(FontRecord, styleName) == 232);
static_assert(offsetof(FontRecord, vendorId) == 312);
static_assert(offsetof(FontRecord, panose) == 320);

// Text: this header, nChars 16-bit characters, nChars 32-bit advances.
struct TextRecord {
  RecordHeader hdr;
  JRect bounds;
  DWORD graphicsMode;
  float exScale;
  float eyScale;
  LONG xReference;
  LONG yReference;
  DWORD nChars;
  DWORD offString;
  DWORD options;
  JRect opaque;
  DWORD offDx;
};
static_assert(sizeof(TextRecord) == 76);

inline constexpr std::size_t kDevmodeBytes = 1700;
struct DevmodeRecord {
  RecordHeader hdr;
  BYTE devmode[kDevmodeBytes];
};
static_assert(sizeof(DevmodeRecord) == 1708);

struct ItemHeader {
  DWORD id;
  DWORD size;
};
static_assert(sizeof(ItemHeader) == 8);

struct ValueItem {
  ItemHeader hdr;
  DWORD value;
};
static_assert(sizeof(ValueItem) == 12);

struct RectItem {
  ItemHeader hdr;
  JRect rect;
};
static_assert(sizeof(RectItem) == 24);

struct PageHeaderRecord {
  RecordHeader hdr;
  DWORD pageNumber;
  DWORD itemBytes;
  DWORD offItems;
  ValueItem orientation;
  ValueItem paperSize;
  RectItem printable;
  RectItem page;
  ValueItem copies;
  ValueItem paperSource;
  ValueItem resolution;
  ValueItem end;
};
static_assert(sizeof(PageHeaderRecord) == 140);
static_assert(offsetof(PageHeaderRecord, orientation) == 20);

struct PageEndRecord {
  RecordHeader hdr;
  DWORD itemBytes;
  DWORD offItems;
  ValueItem colour;
  ValueItem end;
  DWORD trailingSize;
};
static_assert(sizeof(PageEndRecord) == 44);

// Job header: this fixed part, then its items.
struct JobHeaderRecord {
  RecordHeader hdr;
  DWORD two1;
  DWORD two2;
  DWORD reserved[2];
  char driverName[32];
  DWORD itemBytes;
  DWORD offItems;
};
static_assert(sizeof(JobHeaderRecord) == 64);

// Job options: this fixed part, then its items.
struct JobOptionsRecord {
  RecordHeader hdr;
  DWORD itemBytes;
  DWORD offItems;
};
static_assert(sizeof(JobOptionsRecord) == 16);

// Page table: this part, the entries, and the size once more.
struct PageTableHeader {
  RecordHeader hdr;
  WORD cPages;
  WORD cbEntry;
};
static_assert(sizeof(PageTableHeader) == 12);

struct PageTableEntry {
  DWORD offset;
  DWORD content;     // the value for dmPageContent (flags in the low 16 bits)
  DWORD colorMode;   // entries of 12 or 16 bytes
  DWORD halftoning;  // entries of 16 bytes
};
static_assert(sizeof(PageTableEntry) == 16);

#pragma pack(pop)

// Item ids of the job header and page records.
inline constexpr DWORD ITEM_END = 0;
inline constexpr DWORD ITEM_NUP_BORDERS = 12;
inline constexpr DWORD ITEM_NUP = 17;
inline constexpr DWORD ITEM_POSTER = 18;
inline constexpr DWORD ITEM_TILES = 26;
inline constexpr DWORD ITEM_BOOKLET = 19;
inline constexpr DWORD ITEM_PAGE_ORDER = 15;
inline constexpr DWORD ITEM_CUSTOM_PAPER = 46;
inline constexpr DWORD ITEM_COLLATE = 10;
inline constexpr DWORD ITEM_COPIES = 5;
inline constexpr DWORD ITEM_DUPLEX = 9;
inline constexpr DWORD ITEM_INSTRUCTION_SHEET = 16;
inline constexpr DWORD ITEM_FIELDS = 14;
inline constexpr DWORD ITEM_OPTION_47 = 47;
inline constexpr DWORD ITEM_OPTION_24 = 24;
inline constexpr DWORD ITEM_OPTION_25 = 25;
inline constexpr DWORD ITEM_PAGE_COLOUR = 8;

// Field descriptors of item 14: size in the low 16 bits, devmode offset in
// the high 16 bits.
inline constexpr DWORD fieldDescriptor(DWORD offset, DWORD size) { return (offset << 16) | size; }
inline constexpr DWORD kFieldPageContent = fieldDescriptor(920, 4);
inline constexpr DWORD kFieldColorMode = fieldDescriptor(540, 4);
inline constexpr DWORD kFieldHalftoning = fieldDescriptor(544, 4);

// The stride of a stored bitmap row of `width` pixels: the row rounded up
// to 4 bytes.
inline constexpr std::uint64_t bitmapStride(std::uint64_t width, unsigned bitCount) {
  return (width * bitCount + 31) / 32 * 4;
}

}  // namespace platform::spooler::qemf
