// Drawing of the platform layer: device contexts, bitmaps and DIB sections,
// pens, brushes, fonts and text, regions, palettes, block transfers with
// raster operations, the system colours, the drawing helpers that controls
// paint with (DrawTextA, DrawEdge, DrawFocusRect, DrawIconEx), and image
// files (BMP, PNG, JPEG, TIFF). Used by the window system (platform/user),
// which paints every control through these calls, by the user-interface
// libraries, and by the printer driver.
//
// Behaviour the system relies on:
// - Every GDI object lives in one table per process. Handles of different
//   kinds never collide; a handle that is not open (or of the wrong kind)
//   fails the call with ERROR_INVALID_HANDLE. DeleteObject refuses (FALSE)
//   an object still selected into a device context; stock objects ignore
//   DeleteObject and answer TRUE.
// - Pixels are kept as the bitmap says: a DIB section's bits are the ones
//   the caller got from CreateDIBSection (1, 4, 8, 16, 24 or 32 bits a pixel,
//   bottom-up or top-down, rows padded to 4 bytes) and may be written
//   directly between calls; device-compatible bitmaps have 32 bits a pixel.
//   The top byte of a 32-bit pixel is only read by AlphaBlend; drawing
//   writes it 0, copies carry it.
// - Drawing follows the system's pixel rules where controls depend on them:
//   no anti-aliasing of shapes, rectangles exclude their right and bottom
//   edges, LineTo leaves out its end point, the pen of a shape is drawn
//   inside its bounds. Text is anti-aliased unless the font asks for
//   NONANTIALIASED_QUALITY; exact glyph pixels are not part of the contract,
//   extents and metrics are (see the font section).
// - Coordinates pass through the mapping mode (window and viewport origins
//   and extents) and clip to the selected clip region, the visible region of
//   a window context and the surface.
// - Bitmaps over ImageByteLimit() (1 GiB by default) are refused with
//   ERROR_NOT_ENOUGH_MEMORY (NULL from the create calls, 0 from the blits
//   that would need one), never a crash.
// - Objects and device contexts may be made and used on any thread; one
//   device context (and the bitmap selected into it) is used by one thread
//   at a time, as on the system.
//
// Rectangle arithmetic (SetRect, IntersectRect ...) lives here: drawing and
// windows both need it, and the window system builds on this module.
#pragma once

#include "platform/base/base.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------- types

using COLORREF = DWORD;
using LPCOLORREF = DWORD*;
using LPINT = INT*;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using PRECT = RECT*;
using LPCRECT = const RECT*;
static_assert(sizeof(RECT) == 16);

struct POINT {
  LONG x;
  LONG y;
};
using LPPOINT = POINT*;
using PPOINT = POINT*;
static_assert(sizeof(POINT) == 8);

// The point of the drag-and-drop calls and the drivers' interface.
struct POINTL {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};
using LPSIZE = SIZE*;
using PSIZE = SIZE*;
static_assert(sizeof(SIZE) == 8);

struct HDC__;
using HDC = HDC__*;
using HGDIOBJ = void*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HRGN__;
using HRGN = HRGN__*;
struct HPALETTE__;
using HPALETTE = HPALETTE__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF color) { return static_cast<BYTE>(color & 0xFF); }
constexpr BYTE GetGValue(COLORREF color) { return static_cast<BYTE>((color >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF color) { return static_cast<BYTE>((color >> 16) & 0xFF); }
// A colour taken from the selected palette: by index, or the nearest entry.
constexpr COLORREF PALETTEINDEX(WORD index) { return 0x01000000u | index; }
constexpr COLORREF PALETTERGB(BYTE red, BYTE green, BYTE blue) { return 0x02000000u | RGB(red, green, blue); }

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
inline constexpr int GDI_ERROR = -1;
inline const HGDIOBJ HGDI_ERROR = reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(-1));

// ------------------------------------------------------ rectangle arithmetic
// Each answers FALSE (ERROR_INVALID_PARAMETER) for a null pointer. Empty
// means right <= left or bottom <= top.

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT destination, const RECT* source);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* first, const RECT* second);
// Right and bottom edges are outside the rectangle.
BOOL PtInRect(const RECT* rect, POINT point);
// An empty intersection sets `destination` empty (all zero) and answers FALSE.
BOOL IntersectRect(LPRECT destination, const RECT* first, const RECT* second);
// The smallest rectangle holding both; empty inputs are ignored.
BOOL UnionRect(LPRECT destination, const RECT* first, const RECT* second);
// `first` less `second` when that leaves a rectangle, else `first`.
BOOL SubtractRect(LPRECT destination, const RECT* first, const RECT* second);

// ------------------------------------------------------- device contexts

// Device contexts: memory contexts draw into the bitmap selected into them
// (a 1 x 1 monochrome bitmap at first); "DISPLAY" contexts stand for the
// screen; a printer context records its device name and draws its pages into
// a page bitmap (the printer driver takes the pages, gdi_internal.h). Window
// contexts are made by the window system (gdi_internal.h).

struct DEVMODEA;  // the spooler's narrow record; a printer's driver gets it widened

// CreateCompatibleDC(NULL) makes a memory context compatible with the
// screen. A context of another kind gives a memory context of its
// resolution. ERROR_INVALID_HANDLE for a handle that is not a context.
HDC CreateCompatibleDC(HDC dc);
// "DISPLAY" (driver or device, without case) makes a screen context; any
// other device name makes a printer context of that name (the port is
// recorded, not checked). A null driver and device fails with
// ERROR_INVALID_PARAMETER; so does, for a printer with a driver, a device
// mode too small to state its sizes (see DEVMODEA).
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devMode);
// An information context: a context of the same kind (drawing into it is
// allowed and lands nowhere visible).
HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devMode);
// Deletes any context this module made (window contexts included). The
// objects selected into it stay alive and may be deleted afterwards.
BOOL DeleteDC(HDC dc);

// Saves the whole state (objects, colours, modes, mapping, clip region,
// current position); answers the new depth (1 for the first), 0 on error.
int SaveDC(HDC dc);
// A positive `saved` returns to that depth; a negative one goes back that
// many levels. A depth not saved fails with FALSE.
BOOL RestoreDC(HDC dc, int saved);

// Capabilities. Screen: resolution from the root's settings "screenwidth"
// and "screenheight" (1024 x 768), 96 dots per inch, 32 bits a pixel, or 8
// bits with RC_PALETTE when the setting "displaybits" is 8. Printer: a
// letter page at 300 dots per inch, 24 bits, with a quarter-inch offset.
// Memory contexts answer as the screen. Unknown indices answer 0.
int GetDeviceCaps(HDC dc, int index);
inline constexpr int DRIVERVERSION = 0;
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMBRUSHES = 16;
inline constexpr int NUMPENS = 18;
inline constexpr int NUMFONTS = 22;
inline constexpr int NUMCOLORS = 24;
inline constexpr int ASPECTX = 40;
inline constexpr int ASPECTY = 42;
inline constexpr int ASPECTXY = 44;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int NUMRESERVED = 106;
inline constexpr int COLORRES = 108;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
inline constexpr int VREFRESH = 116;
inline constexpr int SHADEBLENDCAPS = 120;
inline constexpr int DT_PLOTTER = 0;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_BITMAP64 = 0x0008;
inline constexpr int RC_DI_BITMAP = 0x0080;
inline constexpr int RC_PALETTE = 0x0100;
inline constexpr int RC_DIBTODEV = 0x0200;
inline constexpr int RC_STRETCHBLT = 0x0800;
inline constexpr int RC_STRETCHDIB = 0x2000;

// Mapping: logical (x, y) reaches the device at
// (x - windowOrg.x) * viewportExt.cx / windowExt.cx + viewportOrg.x, and so
// for y. MM_TEXT is 1:1; the metric and English modes have y growing
// upwards and units of 0.1 mm, 0.01 mm, 0.01 inch, 0.001 inch and 1/1440
// inch at the device's resolution; MM_ISOTROPIC keeps both axes at one
// scale (the smaller), MM_ANISOTROPIC takes the extents as set. Setting
// extents is ignored (TRUE) in the fixed modes; a zero extent fails.
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous);
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous);
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
BOOL GetWindowExtEx(HDC dc, LPSIZE extent);
BOOL GetViewportExtEx(HDC dc, LPSIZE extent);
BOOL DPtoLP(HDC dc, LPPOINT points, int count);
BOOL LPtoDP(HDC dc, LPPOINT points, int count);
// Advanced mode is recorded (text escapement is honoured in either mode).
int SetGraphicsMode(HDC dc, int mode);
int GetGraphicsMode(HDC dc);
inline constexpr int GM_COMPATIBLE = 1;
inline constexpr int GM_ADVANCED = 2;

// Colours and modes. The setters answer the previous value (CLR_INVALID or
// 0 for a bad handle).
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
// Pen and brush drawing modes (binary raster operations).
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;
// BLACKONWHITE, WHITEONBLACK and COLORONCOLOR sample the nearest pixel;
// HALFTONE averages (bilinear).
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
inline constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
inline constexpr int STRETCH_ORSCANS = WHITEONBLACK;
inline constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
inline constexpr int STRETCH_HALFTONE = HALFTONE;
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetBrushOrgEx(HDC dc, LPPOINT origin);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);
// The colour of the stock DC_BRUSH and DC_PEN while they are selected.
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF SetDCPenColor(HDC dc, COLORREF color);

// Printing on a printer context: each page is drawn into a page bitmap
// that EndPage hands to the printer driver (gdi_internal.h); without a
// driver the pages are dropped. StartDocA answers a job number (> 0), or
// SP_ERROR (ERROR_INVALID_HANDLE) on a context that is not a printer's.
// EndDoc and AbortDoc after a failed StartDocA answer SP_ERROR. A printer
// whose driver has an interface library with document events hears of each
// call (the engine, platform/gdi/engine); a call whose event it refuses
// fails with its error (ExtEscape: SP_ERROR), except AbortDoc and DeleteDC,
// which go on.
struct DOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
};
inline constexpr int SP_ERROR = -1;
int StartDocA(HDC dc, const DOCINFOA* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
// Escapes of a printer context's driver: the driver's answer (0: not
// supported or no driver; negative: an error). QUERYESCSUPPORT asks whether
// the escape given as a 32-bit code is supported; the engine answers it for
// a context without a driver (0). Any other context: 0 with
// ERROR_INVALID_HANDLE.
int ExtEscape(HDC dc, int escape, int inSize, LPCSTR in, int outSize, LPSTR out);
// The older form: the output's size is not known (0 is passed on).
int Escape(HDC dc, int escape, int inSize, LPCSTR in, LPVOID out);
inline constexpr int QUERYESCSUPPORT = 8;
inline constexpr int SETCOPYCOUNT = 17;
inline constexpr int PASSTHROUGH = 19;

// ----------------------------------------------------------------- objects

inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
inline constexpr DWORD OBJ_MEMDC = 10;

// Selecting a pen, brush, font or bitmap answers the object it replaced;
// a bitmap already selected into another context, or one whose format does
// not suit a memory context, fails with NULL. Selecting a region copies it
// as the clip region and answers SIMPLEREGION/COMPLEXREGION/NULLREGION
// (cast to HGDIOBJ). Failure: NULL (HGDI_ERROR for a region), with
// ERROR_INVALID_HANDLE for a handle that is not open.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a pen, brush, font, bitmap, region or palette. FALSE for an
// object still selected into a context and for a handle that is not open.
BOOL DeleteObject(HGDIOBJ object);
// Fills LOGPEN, LOGBRUSH, LOGFONTA, BITMAP (or DIBSECTION for a DIB section
// given that many bytes), a WORD count of palette entries; answers the bytes
// written, or with a null buffer the bytes needed. 0 on error.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int DC_BRUSH = 18;
inline constexpr int DC_PEN = 19;
// NULL (ERROR_INVALID_PARAMETER) for another index.
HGDIOBJ GetStockObject(int index);

// Pens. Width 0 and 1 draw one pixel; the dashed styles are drawn one pixel
// wide, their gaps in the background colour when the background mode is
// OPAQUE.
struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};
static_assert(sizeof(LOGPEN) == 16);
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
inline constexpr int PS_STYLE_MASK = 0x0000000F;
// An unknown style fails with NULL (ERROR_INVALID_PARAMETER).
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);

// Brushes. Hatched brushes draw their lines in the brush colour on the
// background colour (OPAQUE) or on what is there (TRANSPARENT). A pattern
// brush copies the bitmap (8 x 8 or any size): a monochrome pattern takes the
// text colour for 0 bits and the background colour for 1 bits.
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;
inline constexpr UINT BS_DIBPATTERN = 5;
inline constexpr UINT BS_DIBPATTERNPT = 6;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;
HBRUSH CreateSolidBrush(COLORREF color);
// An unknown hatch style fails with NULL (ERROR_INVALID_PARAMETER).
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// BS_SOLID, BS_NULL, BS_HATCHED and BS_PATTERN (lbHatch holds the HBITMAP).
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// ----------------------------------------------------------------- bitmaps

#pragma pack(push, 2)
// The 14 bytes that open a BMP file.
struct BITMAPFILEHEADER {
  WORD bfType;  // "BM"
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // > 0: rows from the bottom; < 0: from the top
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;
using PBITMAPINFOHEADER = BITMAPINFOHEADER*;
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;
using PBITMAPINFO = BITMAPINFO*;
static_assert(sizeof(BITMAPINFO) == 44);

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr DWORD BI_JPEG = 4;
inline constexpr DWORD BI_PNG = 5;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;
inline constexpr DWORD CBM_INIT = 0x04;

// The bytes of one DIB row: bits * width rounded up to 4 bytes.
constexpr DWORD dibRowBytes(LONG width, WORD bitCount) {
  return static_cast<DWORD>(((static_cast<ULONGLONG>(width) * bitCount + 31) / 32) * 4);
}

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;  // rows padded to 2 bytes (device bitmaps), 4 (DIB sections)
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;  // a DIB section's bits; null for a device bitmap
};
using LPBITMAP = BITMAP*;

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

// A device bitmap of 1 bit (monochrome) or 32 bits a pixel; other depths
// are kept as 32 bits. `bits` (rows padded to 2 bytes, top row first) is
// copied in when given. Width or height 0 answers the stock 1 x 1
// monochrome bitmap. Negative sizes or planes other than 1 fail with
// ERROR_INVALID_PARAMETER; too large with ERROR_NOT_ENOUGH_MEMORY.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A 32-bit bitmap for a colour context, a monochrome one for a memory
// context holding a monochrome bitmap (as the system does). Cleared to
// black. Width or height 0 gives the stock 1 x 1 bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap whose bits the caller reaches in *bits: BI_RGB at 1, 4, 8, 16,
// 24 or 32 bits, or BI_BITFIELDS at 16 and 32 (masks after the header), with
// the colour table of `info` (DIB_RGB_COLORS; DIB_PAL_COLORS indexes the
// context's palette). Bits are zeroed. `section` must be null (mapped
// sections are not offered: ERROR_NOT_SUPPORTED). A bad header
// (biSize < 40, width <= 0, height 0, an unsupported depth or compression)
// fails with ERROR_INVALID_PARAMETER; too large with
// ERROR_NOT_ENOUGH_MEMORY.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// A device bitmap of the DIB's size, filled from `bits` when `init` holds
// CBM_INIT.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);

// Reads rows of `bitmap` (not selected into a context that draws into it
// meanwhile) in the layout of `info`. With null `bits` it only completes
// the header (width, height, bits, biSizeImage, colour table for depths up
// to 8) when biBitCount is 0, or biSizeImage and the colour table otherwise.
// Answers the rows copied, 0 on error (ERROR_INVALID_PARAMETER for a bad
// header or a start past the end).
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);
// The colour table of the DIB section selected into `dc` (depths up to 8):
// entries `start` on, at most `count`; answers the entries copied, 0 when
// the context holds no such bitmap or `start` is past its table.
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
// Replaces those entries; later drawing of the section uses them.
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);
// Writes `lines` rows (counted from the bottom of the DIB) into `bitmap`.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// Draws rows of a DIB 1:1 into the context; answers the rows drawn.
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// Stretches (or shrinks, or mirrors with negative sizes) part of a DIB into
// the context with a raster operation; answers the source rows used, 0 or
// GDI_ERROR on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, LPVOID bits);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);

// ----------------------------------------------------- raster operations

// The ternary codes: any of the 256 is carried out, bit by bit on the
// pattern (the selected brush), the source and the destination.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;
inline constexpr DWORD NOMIRRORBITMAP = 0x80000000u;
inline constexpr DWORD CAPTUREBLT = 0x40000000u;

// Copies between contexts with a raster operation. A monochrome source
// drawn on colour takes the destination's text colour for 0 and its
// background colour for 1; a colour source drawn on monochrome gives 1
// where it has the source's background colour and 0 elsewhere. Source and
// destination may be one context (overlap is handled). A raster operation
// that needs a source fails with ERROR_INVALID_PARAMETER when `source` is
// null. Both contexts' mapping modes apply.
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
// Negative sizes mirror (x + w + 1 .. x is covered). The stretch mode of
// the destination chooses the sampling; HALFTONE holds the source rectangle
// and the visible part of the destination in memory, and fails with
// ERROR_NOT_ENOUGH_MEMORY past ImageByteLimit().
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Copies all pixels except those of `transparent` (compared on the source
// colour, after stretching by nearest pixel).
BOOL TransparentBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT transparent);

struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};
static_assert(sizeof(BLENDFUNCTION) == 4);
inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;
// dst = src * constant + dst * (1 - constant * srcAlpha), with the source's
// per-pixel alpha (premultiplied, 32-bit sources) under AC_SRC_ALPHA.
// Mirroring (negative sizes) and a source rectangle outside the source fail
// with ERROR_INVALID_PARAMETER.
BOOL AlphaBlend(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend);

// ----------------------------------------------------------------- drawing

// The colour of a pixel, CLR_INVALID outside the surface or the clip.
COLORREF GetPixel(HDC dc, int x, int y);
// Answers the colour set (nearest the surface can hold), CLR_INVALID when
// the point is clipped.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
// From the current position up to, not including, (x, y); the position
// moves to (x, y).
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
// Outline with the pen, inside with the brush; the right and bottom edges
// are outside.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// The path bracket: between BeginPath and EndPath, MoveToEx, LineTo,
// PolylineTo, PolyBezierTo and CloseFigure build a path instead of
// drawing (each begun figure starts at the current position); FillPath
// then fills it with the brush, the polygon fill mode and the mix mode,
// and discards it. A printer context hands a solid fill to its driver as
// one path fill, in the order of the page's other drawing. Calls that need
// an open bracket (CloseFigure, EndPath) or an ended one (FillPath), and a
// PolyBezierTo of a count that is not a multiple of three, fail with
// ERROR_INVALID_PARAMETER.
BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
BOOL CloseFigure(HDC dc);
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count);
BOOL FillPath(HDC dc);
// Fills the area of one colour (FLOODFILLSURFACE) or up to a border colour
// (FLOODFILLBORDER) with the brush. FALSE when the start point is clipped
// or has the border colour. On a printer context whose driver takes the
// drawing, the area is found on the context's own page bitmap (which holds
// none of the driver's drawing) and painted through the driver.
BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type);
inline constexpr UINT FLOODFILLBORDER = 0;
inline constexpr UINT FLOODFILLSURFACE = 1;
// These three take the rectangle in logical units and ignore the pen;
// FillRect also accepts (HBRUSH)(COLOR_xxx + 1) for a system colour.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);

// ------------------------------------------------------------------ regions
//
// Regions are sets of pixels in device units: rectangles, unions of them,
// and ellipses, rounded rectangles and polygons as their pixel rows.

inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// `destination` receives first op second (RGN_COPY: first); it may be one of
// the sources. Answers the kind of the result, ERROR on a bad handle.
int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
// The bounding box and the kind (NULLREGION gives an empty box).
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
// A region as its rectangles: a header and then nCount RECTs (rows of
// equal height, top to bottom, each row's rectangles left to right).
inline constexpr DWORD RDH_RECTANGLES = 1;
struct RGNDATAHEADER {
  DWORD dwSize;    // sizeof(RGNDATAHEADER)
  DWORD iType;     // RDH_RECTANGLES
  DWORD nCount;    // rectangles
  DWORD nRgnSize;  // bytes of the rectangles (0 is allowed)
  RECT rcBound;
};
struct RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];  // the RECTs
};
// A transform of coordinates: x' = eM11 x + eM21 y + eDx,
// y' = eM12 x + eM22 y + eDy.
struct XFORM {
  float eM11;
  float eM12;
  float eM21;
  float eM22;
  float eDx;
  float eDy;
};
// Copies the region's data into `data` (`size` bytes) and answers `size`;
// with a null `data`, the bytes needed. Too small a size: 0 with
// ERROR_INSUFFICIENT_BUFFER; a bad region: 0.
DWORD GetRegionData(HRGN region, DWORD size, RGNDATA* data);
// A region from its data (`size` bytes, as GetRegionData writes them),
// moved and scaled by `transform` when given (a rotation or shear is
// refused). A header that is not RDH_RECTANGLES, a count that the size
// does not hold, or a rectangle set the wrong way round: NULL with
// ERROR_INVALID_PARAMETER.
HRGN ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN first, HRGN second);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL InvertRgn(HDC dc, HRGN region);

// Clipping. The clip region is in device units (as on the system); null
// removes it. Each answers the kind of the new clip (ERROR on failure).
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
// The smallest logical rectangle around what can be drawn (clip region,
// window's visible region and surface).
int GetClipBox(HDC dc, LPRECT rect);
// 1 and a copy of the clip region into `region`, 0 when there is none, -1
// on error.
int GetClipRgn(HDC dc, HRGN region);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);

// ---------------------------------------------------------------- palettes
//
// Drawing is in true colour; palettes translate PALETTEINDEX colours and
// DIB_PAL_COLORS tables, and answer the calls of palette-aware code.

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
static_assert(sizeof(PALETTEENTRY) == 4);
struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};
inline constexpr BYTE PC_RESERVED = 0x01;
inline constexpr BYTE PC_EXPLICIT = 0x02;
inline constexpr BYTE PC_NOCOLLAPSE = 0x04;
// 1 to 1024 entries, else NULL (ERROR_INVALID_PARAMETER).
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// The entries mapped: the palette's count on a palette display
// ("displaybits" 8), 0 in true colour; GDI_ERROR (as UINT) on error. On a
// palette display a palette selected for the foreground takes the system
// palette's free entries (10 to 245) for its colours that no static colour
// shows; one selected with `forceBackground` only maps to what is there.
// A window's context takes them only while its window is the foreground
// window or inside it (else it maps as in the background); when that
// changed the system palette, every top-level window is sent
// WM_PALETTECHANGED with the context's window.
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
COLORREF GetNearestColor(HDC dc, COLORREF color);
// The system palette: the 20 static colours at both ends, between them the
// colours of the last foreground realisation (black before any).
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);

// ------------------------------------------------------------------- fonts
//
// Windows face names map to installed families with the same metrics:
// "Arial", "MS Sans Serif", "MS Shell Dlg", "Microsoft Sans Serif", "Tahoma",
// "Helvetica", "System" and an empty name to Liberation Sans; "Times New
// Roman", "Times", "MS Serif" to Liberation Serif; "Courier New", "Courier",
// "Lucida Console", "Fixedsys", "Terminal" to Liberation Mono; "Verdana" to
// DejaVu Sans. Any other name follows its pitch and family (FF_ROMAN serif,
// FF_MODERN or FIXED_PITCH mono, else sans). lfHeight < 0 asks for that
// character height (em size) in logical units, > 0 for that cell height
// (ascent + descent), 0 for a default of 13 pixels a cell. Weights up to
// 550 are regular, above bold. lfEscapement (tenths of a degree,
// counter-clockwise) turns the text about its reference point.

inline constexpr int LF_FACESIZE = 32;
struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONTA = LOGFONTA*;
using PLOGFONTA = LOGFONTA*;
static_assert(sizeof(LOGFONTA) == 60);
using LOGFONT = LOGFONTA;

inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_REGULAR = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE OEM_CHARSET = 255;
inline constexpr BYTE MAC_CHARSET = 77;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr BYTE HANGUL_CHARSET = 129;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE CHINESEBIG5_CHARSET = 136;
inline constexpr BYTE GREEK_CHARSET = 161;
inline constexpr BYTE TURKISH_CHARSET = 162;
inline constexpr BYTE HEBREW_CHARSET = 177;
inline constexpr BYTE ARABIC_CHARSET = 178;
inline constexpr BYTE BALTIC_CHARSET = 186;
inline constexpr BYTE RUSSIAN_CHARSET = 204;
inline constexpr BYTE THAI_CHARSET = 222;
inline constexpr BYTE EASTEUROPE_CHARSET = 238;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE OUT_RASTER_PRECIS = 6;
inline constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE FF_SCRIPT = 0x40;
inline constexpr BYTE FF_DECORATIVE = 0x50;

// NULL (ERROR_INVALID_PARAMETER) for a null pointer; a face name without
// its NUL within 32 bytes is cut there.
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face);

struct TEXTMETRICA {
  LONG tmHeight;  // ascent + descent
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;  // tmHeight - em size
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;  // TMPF_ bits with the family
  BYTE tmCharSet;
};
using LPTEXTMETRICA = TEXTMETRICA*;
using TEXTMETRIC = TEXTMETRICA;
static_assert(sizeof(TEXTMETRICA) == 56);
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;  // set for proportional fonts, as on the system
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;

// Metrics of the selected font in logical units (whole pixels at MM_TEXT).
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
// The width and height (tmHeight) of `count` bytes of code page 1252 text
// in the selected font; count 0 gives width 0. Widths are whole pixels per
// character (hinted advances), so the width of a string is the sum of its
// characters' widths.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size);
// Widths of the characters first..last.
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, LPINT widths);
int GetTextFaceA(HDC dc, int count, LPSTR face);
// Spacing added after each character, in logical units.
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);

// Alignment of TextOutA and ExtTextOutA to their reference point.
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

// Text in the text colour, on a background-colour box when the background
// mode is OPAQUE. FALSE for a negative count.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;
// ETO_OPAQUE fills `rect` with the background colour; ETO_CLIPPED clips the
// text to it. `dx` (when given) holds each character's advance.
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx);

// Formatted text in a rectangle. A count of -1 takes the text to its NUL.
// '&' marks the next character as the mnemonic (underlined; "&&" is one
// '&') unless DT_NOPREFIX. Lines break at CR, LF and CR LF unless
// DT_SINGLELINE (which leaves them out); DT_WORDBREAK also breaks where a line would pass the
// rectangle's right edge (between words, and in the double-byte ANSI page
// before and after each of its characters; a word longer than the line
// keeps its line). Text is in the ANSI code page: in 936 a lead byte and
// the byte after it are one character, never cut apart. DT_VCENTER and DT_BOTTOM apply to single lines only.
// DT_END_ELLIPSIS shortens each line that does not fit with "...".
// DT_CALCRECT draws nothing and sets the rectangle's right (for a single
// line, or the widest line) and bottom to fit the text. Answers the height
// of the text (with DT_VCENTER or DT_BOTTOM, the offset of its bottom from
// the rectangle's top), 0 on error. DT_PATH_ELLIPSIS and DT_WORD_ELLIPSIS
// shorten like DT_END_ELLIPSIS; DT_MODIFYSTRING and DT_RTLREADING are
// ignored; DT_EXPANDTABS stops every 8 average characters (or
// DRAWTEXTPARAMS.iTabLength).
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
struct DRAWTEXTPARAMS {
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
};
int DrawTextExA(HDC dc, LPSTR text, int count, LPRECT rect, UINT format, DRAWTEXTPARAMS* params);
inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_TABSTOP = 0x00000080;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_INTERNAL = 0x00001000;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_RTLREADING = 0x00020000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;
inline constexpr UINT DT_PREFIXONLY = 0x00200000;

// Font enumeration lists the Windows faces this layer maps (Arial, Courier
// New, MS Sans Serif, Tahoma, Times New Roman, Verdana) plus any face added
// with AddFontResourceA, each of ANSI_CHARSET: MS Sans Serif as a raster
// face (RASTER_FONTTYPE) of 8, 10, 12, 14, 18 and 24 points, the others as
// TrueType faces. A LOGFONTA with an empty face name (or a null one) asks
// for every face, the raster one once at its smallest size; a face name
// asks for that face only, the raster one once for each of its sizes (the
// font's lfHeight and the metrics of that size, at the context's
// LOGPIXELSY). A printer's context has no raster face. The callback answers non-zero to go
// on; the call answers the last value the callback returned (1 when it was
// never called).
struct ENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[64];
  BYTE elfStyle[32];
  BYTE elfScript[32];
};
struct NEWTEXTMETRICA {
  TEXTMETRICA ntmTm;  // the TEXTMETRICA members in their order
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};
struct NEWTEXTMETRICEXA {
  NEWTEXTMETRICA ntmTm;
  FONTSIGNATURE ntmFontSig;
};
inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
using LPARAM = LONG_PTR;
// Called with an ENUMLOGFONTEXA and a NEWTEXTMETRICEXA.
using FONTENUMPROCA = int (*)(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM parameter);
int EnumFontFamiliesExA(HDC dc, LOGFONTA* font, FONTENUMPROCA callback, LPARAM parameter, DWORD flags);

// Drawing is finished when each call returns (the bits of a DIB section
// may be read at once); answers TRUE.
BOOL GdiFlush();

// Makes a font file's families available to every context of the process;
// answers the number of faces added, 0 when the file is missing or no font
// (`path` is a Windows path).
int AddFontResourceA(LPCSTR path);

// ----------------------------------------------------------- system colours
//
// The system's standard scheme ("Windows Standard"), or "r g b" from the
// root setting "syscolor<index>" (for example "syscolor15=236 233 216").

inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_DESKTOP = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_3DFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_3DSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DHIGHLIGHT = 20;
inline constexpr int COLOR_3DHILIGHT = 20;
inline constexpr int COLOR_BTNHILIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_HOTLIGHT = 26;
inline constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int COLOR_MENUHILIGHT = 29;
inline constexpr int COLOR_MENUBAR = 30;
// 0 for an index out of range.
DWORD GetSysColor(int index);
// A stock brush of the colour (DeleteObject leaves it); NULL out of range.
HBRUSH GetSysColorBrush(int index);

// -------------------------------------------------- control drawing helpers

inline constexpr UINT BDR_RAISEDOUTER = 0x0001;
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_RAISEDINNER = 0x0004;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
inline constexpr UINT BDR_OUTER = 0x0003;
inline constexpr UINT BDR_INNER = 0x000C;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
inline constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
inline constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr UINT BF_MIDDLE = 0x0800;
inline constexpr UINT BF_SOFT = 0x1000;
inline constexpr UINT BF_ADJUST = 0x2000;
inline constexpr UINT BF_FLAT = 0x4000;
inline constexpr UINT BF_MONO = 0x8000;
// The 3-D border in the system colours (outer ring: light/dark shadow,
// inner ring: highlight/shadow). BF_MIDDLE fills the inside with
// COLOR_BTNFACE; BF_ADJUST shrinks `rect` by the border drawn.
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
// A dotted rectangle drawn by inverting every other pixel: drawn twice it
// disappears.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

inline constexpr UINT DFC_CAPTION = 1;
inline constexpr UINT DFC_MENU = 2;
inline constexpr UINT DFC_SCROLL = 3;
inline constexpr UINT DFC_BUTTON = 4;
inline constexpr UINT DFCS_BUTTONCHECK = 0x0000;
inline constexpr UINT DFCS_BUTTONRADIO = 0x0004;
inline constexpr UINT DFCS_BUTTONPUSH = 0x0010;
inline constexpr UINT DFCS_CAPTIONCLOSE = 0x0000;
inline constexpr UINT DFCS_SCROLLUP = 0x0000;
inline constexpr UINT DFCS_SCROLLDOWN = 0x0001;
inline constexpr UINT DFCS_SCROLLLEFT = 0x0002;
inline constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
inline constexpr UINT DFCS_INACTIVE = 0x0100;
inline constexpr UINT DFCS_PUSHED = 0x0200;
inline constexpr UINT DFCS_CHECKED = 0x0400;
inline constexpr UINT DFCS_FLAT = 0x4000;
inline constexpr UINT DFCS_MONO = 0x8000;
// Buttons (push, check, radio), caption close and scroll arrows, in the
// system colours; other kinds fail with FALSE.
BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);

// Icons: a colour bitmap and an AND mask (1 = keep the background). A
// 32-bit colour bitmap with any non-zero alpha is blended by its alpha.
struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;
// Copies both bitmaps; a null mask or colour bitmap fails.
HICON CreateIconIndirect(PICONINFO info);
// Answers copies of the bitmaps (the caller deletes them).
BOOL GetIconInfo(HICON icon, PICONINFO info);
BOOL DestroyIcon(HICON icon);
HICON CopyIcon(HICON icon);
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;
// Draws the icon at its size (width and height 0) or stretched; `brush`
// and `step` (flicker-free drawing) are accepted and ignored.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH brush, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// ------------------------------------------------------------ image files

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_MONOCHROME = 0x0001;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_LOADTRANSPARENT = 0x0020;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
// The colour-table greys 128, 192 and 223 become the system colours of
// button shadow, button face and light 3-D edge (pictures of 8 bits or less).
inline constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;
inline constexpr UINT LR_SHARED = 0x8000;
// Loads a BMP file (IMAGE_BITMAP with LR_LOADFROMFILE; `name` is a Windows
// path): a DIB section of the file's depth and colours with
// LR_CREATEDIBSECTION, else a device bitmap. Without LR_LOADFROMFILE the
// picture is the module's resource (IMAGE_BITMAP, IMAGE_ICON or
// IMAGE_CURSOR), found through the lookup that the resources module
// installs (platform::setModuleImageLookup; without one:
// ERROR_RESOURCE_TYPE_NOT_FOUND, as for other kinds); an icon or cursor
// gets an empty mask. A missing file fails with ERROR_FILE_NOT_FOUND, a
// damaged one with ERROR_INVALID_DATA; `width` and `height` (when not 0)
// stretch it.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);

namespace platform {

// A decoded image in the layout of a packed DIB: the 40-byte header
// (biHeight > 0: rows bottom-up), the colour table (depths up to 8), rows
// padded to 4 bytes. The readers give 1, 4, 8 (palette or grey), 24 or 32
// bits a pixel, BI_RGB.
struct DibImage {
  BITMAPINFOHEADER header{};
  std::vector<RGBQUAD> colors;
  std::vector<BYTE> bits;
  // The colour profile (ICC) the file carried: PNG, JPEG and TIFF keep one;
  // empty when there is none. The pixels are as stored, not converted. The
  // PNG, JPEG and TIFF writers embed it.
  std::vector<BYTE> colorProfile;

  LONG width() const { return header.biWidth; }
  LONG height() const { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }
  DWORD rowBytes() const { return dibRowBytes(header.biWidth, header.biBitCount); }
};

enum class ImageFormat { Bmp, Png, Jpeg, Tiff };

// The most bytes a decoded image, or a bitmap, may take (1 GiB at first).
// Larger images are refused with ERROR_NOT_ENOUGH_MEMORY before anything is
// allocated. Tests and fuzz targets lower it.
std::size_t ImageByteLimit();

// The number of text layouts the drawing module has used in this process
// (every measurement of a text and every line drawn makes one, or takes
// again the one a thread made for the same short text), and the UTF-8 bytes
// of text they held. Tests check with them that the cost of a
// text does not grow with its length beyond what they allow.
std::uint64_t textLayoutCount();
std::uint64_t textBytesLaidOut();

// Where LoadImageA finds a module's picture: the bytes of a BMP or PNG file
// in `file`, or false with the last error set. NULL removes it.
using ModuleImageLookup = bool (*)(HINSTANCE instance, LPCSTR name, UINT type, std::vector<BYTE>& file);
void setModuleImageLookup(ModuleImageLookup lookup);
void setImageByteLimit(std::size_t bytes);

// The format of a file's first bytes (signature), or false.
bool detectImageFormat(const void* data, std::size_t size, ImageFormat* format);

// Decodes one image (the page `page` of a TIFF file; other formats only have
// page 0). Errors: ERROR_INVALID_DATA for a damaged, truncated or unknown
// file (`message`, when given, says what was wrong), ERROR_NOT_SUPPORTED for
// a valid file of a kind not read (BMP with JPEG data, TIFF tiles of an
// unusual layout), ERROR_NOT_ENOUGH_MEMORY past ImageByteLimit(),
// ERROR_NO_MORE_ITEMS for a page past the last. 16-bit samples are reduced
// to 8; alpha is kept only in 32-bit BMP and PNG with alpha (32 bits).
DWORD decodeImage(const void* data, std::size_t size, DibImage* image, std::string* message = nullptr,
                  int page = 0);
// A JPEG file decoded `shrink` times smaller (2, 4 or 8; 1 is the whole
// picture; each side rounded up) by the decoder itself, at a fraction of
// the cost of the whole picture: what thumbnails are made from.
// `fullWidth` and `fullHeight` (when given) receive the file's own size.
// Errors as decodeImage, ERROR_NOT_SUPPORTED for a file of another format,
// ERROR_INVALID_PARAMETER for another shrink.
DWORD decodeJpegReduced(const void* data, std::size_t size, int shrink, DibImage* image, LONG* fullWidth = nullptr,
                        LONG* fullHeight = nullptr, std::string* message = nullptr);
// The number of pages (1 for formats other than TIFF).
DWORD countImagePages(const void* data, std::size_t size, int* pages);
// The bytes of an image file (host path); a file larger than
// ImageByteLimit() is refused unread with ERROR_NOT_ENOUGH_MEMORY (it could
// hardly decode to less). ERROR_FILE_NOT_FOUND or the file error when it
// cannot be read.
DWORD readImageFileBytes(const std::string& hostPath, std::vector<BYTE>* bytes);
// Host paths: the file's bytes, then decodeImage. ERROR_FILE_NOT_FOUND or
// the file error when it cannot be read.
DWORD readImageFile(const std::string& hostPath, DibImage* image, std::string* message = nullptr, int page = 0);

// Encodes an image: BMP keeps the depth and colours; PNG keeps palettes,
// grey and alpha (32 bits); JPEG takes 8 (grey) or 24 bits (quality 1-100);
// TIFF writes every image given as one page of a multi-page file (LZW).
// ERROR_INVALID_PARAMETER for an image whose header and bits disagree.
DWORD encodeImage(ImageFormat format, const DibImage& image, std::vector<BYTE>* bytes, int jpegQuality = 90);
DWORD encodeTiffPages(const std::vector<DibImage>& pages, std::vector<BYTE>* bytes);
// Host paths; the file is written whole or not at all (temporary file, then
// rename).
DWORD writeImageFile(const std::string& hostPath, ImageFormat format, const DibImage& image, int jpegQuality = 90);
DWORD writeTiffFile(const std::string& hostPath, const std::vector<DibImage>& pages);

// The pixels of a bitmap as a DIB: its own depth for a DIB section, 32 bits
// (alpha cleared) or 1 bit for a device bitmap. ERROR_INVALID_HANDLE for a
// handle that is not a bitmap.
DWORD bitmapToDib(HBITMAP bitmap, DibImage* image);
// A DIB section holding the image (its depth and colours).
HBITMAP dibToBitmap(const DibImage& image);
// The image's BITMAPINFO: its header, sized as a plain header and counting
// its colours, then the colours.
std::vector<BYTE> bitmapInfoOf(const DibImage& image);
// Saves any bitmap as a PNG file (host path): what the window system's test
// driver calls to keep a picture of a window.
DWORD saveBitmapAsPng(HBITMAP bitmap, const std::string& hostPath);
// A 32-bit DIB section of width x height, top row first (BGRX), its pixels
// at *bits; null when it cannot be made.
HBITMAP createTopDownBitmap(int width, int height, void** bits);

}  // namespace platform
