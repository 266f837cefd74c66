// The graphics engine's side of the printer driver interface: the records
// and calls through which the engine enables a printer driver and its
// device, and the Eng* services the driver calls back. A printer context
// (CreateDCA on a printer of the spooler) loads the printer's rendering
// library through the spooler's driver record, enables it, and drives it:
// StartDocA, StartPage, EndPage (banding: DrvStartBanding, then one
// DrvNextBand per band until the origin (-1, -1)), EndDoc.
//
// Tables and records that hold pointers exist only inside a process and use
// this build's layout; the sizes passed with them are this build's sizeof.
//
// Drawing. Fills, strokes, block transfers, alpha blends and text that the
// context can describe (solid pens; solid, hatch and pattern brushes;
// device units) go
// to the driver as DDI calls with the objects below: at once on a surface
// that is not banded, through the hooks the surface has and the Eng*
// services otherwise; a banding driver receives the page's drawing again
// for each band, moved to the band's origin and clipped to it, after the
// band got what the context drew into its own page bitmap (24 bits: blue,
// green, red; 1 bit: set bits are white).
#pragma once

#include "platform/base/base.h"
#include "platform/gdi/gdi.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The system's wide device mode; a driver's private part follows it
// (dmDriverExtra bytes).
struct DEVMODEW {
  WCHAR dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  SHORT dmOrientation;
  SHORT dmPaperSize;
  SHORT dmPaperLength;
  SHORT dmPaperWidth;
  SHORT dmScale;
  SHORT dmCopies;
  SHORT dmDefaultSource;
  SHORT dmPrintQuality;
  SHORT dmColor;
  SHORT dmDuplex;
  SHORT dmYResolution;
  SHORT dmTTOption;
  SHORT dmCollate;
  WCHAR dmFormName[32];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmNup;
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEW) == 220);
static_assert(offsetof(DEVMODEW, dmFields) == 72);
static_assert(offsetof(DEVMODEW, dmMediaType) == 196);
using PDEVMODEW = DEVMODEW*;

struct HSURF__;
using HSURF = HSURF__*;
struct HDEV__;
using HDEV = HDEV__*;
using DHPDEV = void*;
using DHSURF = void*;
using PFN = void (*)();
using FLONG = ULONG;

struct SIZEL {
  LONG cx;
  LONG cy;
};
struct RECTL {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

// -------------------------------------------------------------- enabling

inline constexpr ULONG DDI_DRIVER_VERSION_NT5 = 0x00020000;

struct DRVFN {
  ULONG iFunc;
  PFN pfn;
};
struct DRVENABLEDATA {
  ULONG iDriverVersion;
  ULONG c;
  DRVFN* pdrvfn;
};

// The indices of the driver functions.
inline constexpr ULONG INDEX_DrvEnablePDEV = 0;
inline constexpr ULONG INDEX_DrvCompletePDEV = 1;
inline constexpr ULONG INDEX_DrvDisablePDEV = 2;
inline constexpr ULONG INDEX_DrvEnableSurface = 3;
inline constexpr ULONG INDEX_DrvDisableSurface = 4;
inline constexpr ULONG INDEX_DrvResetPDEV = 7;
inline constexpr ULONG INDEX_DrvRealizeBrush = 12;
inline constexpr ULONG INDEX_DrvDitherColor = 13;
inline constexpr ULONG INDEX_DrvStrokePath = 14;
inline constexpr ULONG INDEX_DrvFillPath = 15;
inline constexpr ULONG INDEX_DrvStrokeAndFillPath = 16;
inline constexpr ULONG INDEX_DrvBitBlt = 18;
inline constexpr ULONG INDEX_DrvCopyBits = 19;
inline constexpr ULONG INDEX_DrvStretchBlt = 20;
inline constexpr ULONG INDEX_DrvTextOut = 23;
inline constexpr ULONG INDEX_DrvEscape = 24;
inline constexpr ULONG INDEX_DrvStartPage = 32;
inline constexpr ULONG INDEX_DrvSendPage = 34;
inline constexpr ULONG INDEX_DrvStartDoc = 35;
inline constexpr ULONG INDEX_DrvEndDoc = 36;
inline constexpr ULONG INDEX_DrvQuerySpoolType = 37;
inline constexpr ULONG INDEX_DrvNextBand = 39;
inline constexpr ULONG INDEX_DrvStartBanding = 40;
inline constexpr ULONG INDEX_DrvGetGlyphMode = 41;
inline constexpr ULONG INDEX_DrvStretchBltROP = 69;
inline constexpr ULONG INDEX_DrvAlphaBlend = 71;

struct CIECHROMA {
  LONG x;
  LONG y;
  LONG Y;
};
struct COLORINFO {
  CIECHROMA Red;
  CIECHROMA Green;
  CIECHROMA Blue;
  CIECHROMA Cyan;
  CIECHROMA Magenta;
  CIECHROMA Yellow;
  CIECHROMA AlignmentWhite;
  LONG RedGamma;
  LONG GreenGamma;
  LONG BlueGamma;
  LONG MagentaInCyanDye;
  LONG YellowInCyanDye;
  LONG CyanInMagentaDye;
  LONG YellowInMagentaDye;
  LONG CyanInYellowDye;
  LONG MagentaInYellowDye;
};

struct GDIINFO {
  ULONG ulVersion;
  ULONG ulTechnology;
  ULONG ulHorzSize;
  ULONG ulVertSize;
  ULONG ulHorzRes;
  ULONG ulVertRes;
  ULONG cBitsPixel;
  ULONG cPlanes;
  ULONG ulNumColors;
  ULONG flRaster;
  ULONG ulLogPixelsX;
  ULONG ulLogPixelsY;
  ULONG flTextCaps;
  ULONG ulDACRed;
  ULONG ulDACGreen;
  ULONG ulDACBlue;
  ULONG ulAspectX;
  ULONG ulAspectY;
  ULONG ulAspectXY;
  LONG xStyleStep;
  LONG yStyleStep;
  LONG denStyleStep;
  POINTL ptlPhysOffset;
  SIZEL szlPhysSize;
  ULONG ulNumPalReg;
  COLORINFO ciDevice;
  ULONG ulDevicePelsDPI;
  ULONG ulPrimaryOrder;
  ULONG ulHTPatternSize;
  ULONG ulHTOutputFormat;
  ULONG flHTFlags;
  ULONG ulVRefresh;
  ULONG ulBltAlignment;
  ULONG ulPanningHorzRes;
  ULONG ulPanningVertRes;
  ULONG xPanningAlignment;
  ULONG yPanningAlignment;
  ULONG cxHTPat;
  ULONG cyHTPat;
  LPBYTE pHTPatA;
  LPBYTE pHTPatB;
  LPBYTE pHTPatC;
  ULONG flShadeBlend;
  ULONG ulPhysicalPixelCharacteristics;
  ULONG ulPhysicalPixelGamma;
};

inline constexpr ULONG PRIMARY_ORDER_ABC = 0;
inline constexpr ULONG HT_PATSIZE_8x8_M = 7;
inline constexpr ULONG HT_FORMAT_1BPP = 0;
inline constexpr ULONG HT_FORMAT_24BPP = 2;
inline constexpr ULONG HT_FLAG_HAS_BLACK_DYE = 0x00000002;

struct LOGFONTW {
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
  WCHAR lfFaceName[LF_FACESIZE];
};

struct DEVINFO {
  FLONG flGraphicsCaps;
  LOGFONTW lfDefaultFont;
  LOGFONTW lfAnsiVarFont;
  LOGFONTW lfAnsiFixFont;
  ULONG cFonts;
  ULONG iDitherFormat;
  USHORT cxDither;
  USHORT cyDither;
  HPALETTE hpalDefault;
  FLONG flGraphicsCaps2;
};

inline constexpr FLONG GCAPS_DONTJOURNAL = 0x00002000;

// Bitmap formats.
inline constexpr ULONG BMF_1BPP = 1;
inline constexpr ULONG BMF_4BPP = 2;
inline constexpr ULONG BMF_8BPP = 3;
inline constexpr ULONG BMF_16BPP = 4;
inline constexpr ULONG BMF_24BPP = 5;
inline constexpr ULONG BMF_32BPP = 6;
inline constexpr ULONG BMF_TOPDOWN = 0x0001;
inline constexpr ULONG BMF_USERMEM = 0x0008;

// Palettes of EngCreatePalette.
inline constexpr ULONG PAL_INDEXED = 1;
inline constexpr ULONG PAL_RGB = 8;

// Calls a device surface hooks.
inline constexpr FLONG HOOK_BITBLT = 0x0001;
inline constexpr FLONG HOOK_STRETCHBLT = 0x0002;
inline constexpr FLONG HOOK_TEXTOUT = 0x0008;
inline constexpr FLONG HOOK_STROKEPATH = 0x0040;
inline constexpr FLONG HOOK_FILLPATH = 0x0080;
inline constexpr FLONG HOOK_STROKEANDFILLPATH = 0x0100;
inline constexpr FLONG HOOK_COPYBITS = 0x0400;
inline constexpr FLONG HOOK_STRETCHBLTROP = 0x2000;
inline constexpr FLONG HOOK_ALPHABLEND = 0x10000;

// ------------------------------------------------------------- surfaces

inline constexpr USHORT STYPE_BITMAP = 0;
inline constexpr USHORT STYPE_DEVICE = 1;

struct SURFOBJ {
  DHSURF dhsurf;
  HSURF hsurf;
  DHPDEV dhpdev;
  HDEV hdev;
  SIZEL sizlBitmap;
  ULONG cjBits;
  PVOID pvBits;
  PVOID pvScan0;
  LONG lDelta;
  ULONG iUniq;
  ULONG iBitmapFormat;
  USHORT iType;
  USHORT fjBitmap;
};

// ----------------------------------------------------- drawing objects
//
// The objects a driver's drawing routines receive. Each public part is the
// first part of an engine object (platform::gdi::engine::*Object below)
// that keeps the engine's own state; the *OBJ_ services accept only objects
// the engine made.

using FIX = LONG;  // 28.4 fixed point
using FLOATL = float;
using MIX = ULONG;
using ROP4 = ULONG;
using HGLYPH = ULONG;

union FLOAT_LONG {
  FLOATL e;
  LONG l;
};
struct POINTFIX {
  FIX x;
  FIX y;
};
struct RECTFX {
  FIX xLeft;
  FIX yTop;
  FIX xRight;
  FIX yBottom;
};
struct POINTFL {
  FLOATL x;
  FLOATL y;
};

// Colour adjustment of halftoned stretches (passed on, not applied).
struct COLORADJUSTMENT {
  WORD caSize;
  WORD caFlags;
  WORD caIlluminantIndex;
  WORD caRedGamma;
  WORD caGreenGamma;
  WORD caBlueGamma;
  WORD caReferenceBlack;
  WORD caReferenceWhite;
  SHORT caContrast;
  SHORT caBrightness;
  SHORT caColorfulness;
  SHORT caRedGreenTint;
};

// A brush: iSolidColor is the colour in the target's format (0x00BBGGRR
// for RGB surfaces), or 0xFFFFFFFF for a hatch or a pattern, which the
// driver realizes through BRUSHOBJ_pvGetRbrush.
struct BRUSHOBJ {
  ULONG iSolidColor;
  PVOID pvRbrush;
  FLONG flColorType;
};
inline constexpr ULONG RB_DITHERCOLOR = 0x80000000;
inline constexpr ULONG HS_DDI_MAX = 6;

// Clip complexity and enumeration.
inline constexpr BYTE DC_TRIVIAL = 0;
inline constexpr BYTE DC_RECT = 1;
inline constexpr BYTE DC_COMPLEX = 3;
inline constexpr BYTE FC_RECT = 1;
inline constexpr BYTE FC_COMPLEX = 3;
inline constexpr BYTE TC_RECTANGLES = 0;
inline constexpr ULONG CT_RECTANGLES = 0;
inline constexpr ULONG CD_RIGHTDOWN = 0;
inline constexpr ULONG CD_ANY = 4;
struct CLIPOBJ {
  ULONG iUniq;
  RECTL rclBounds;
  BYTE iDComplexity;
  BYTE iFComplexity;
  BYTE iMode;
  BYTE fjOptions;
};
// What CLIPOBJ_bEnum fills: c rectangles (as many as fit in the buffer).
struct ENUMRECTS {
  ULONG c;
  RECTL arcl[1];
};

// Paths: figures of lines and cubic Beziers in 28.4 device coordinates.
// A stroke's points lie on pixel centres (whole numbers); a fill's outline
// runs between pixels, so a rectangle's edges are whole numbers (its left
// and top the first pixels filled, its right and bottom one past the last).
inline constexpr FLONG PO_BEZIERS = 0x0001;
inline constexpr FLONG PO_ELLIPSE = 0x0002;
inline constexpr FLONG PD_BEGINSUBPATH = 0x0001;
inline constexpr FLONG PD_ENDSUBPATH = 0x0002;
inline constexpr FLONG PD_RESETSTYLE = 0x0004;
inline constexpr FLONG PD_CLOSEFIGURE = 0x0008;
inline constexpr FLONG PD_BEZIERS = 0x0010;
struct PATHOBJ {
  FLONG fl;
  ULONG cCurves;
};
// One batch of a path's points: a run of lines or of Bezier points
// (three per curve) within one figure.
struct PATHDATA {
  FLONG flags;
  ULONG count;
  POINTFIX* pptfx;
};
inline constexpr FLONG FP_ALTERNATEMODE = 1;
inline constexpr FLONG FP_WINDINGMODE = 2;

// Colour translation from a source's colours to the target's (0x00BBGGRR
// for RGB targets).
inline constexpr FLONG XO_TRIVIAL = 0x0001;
inline constexpr FLONG XO_TABLE = 0x0002;
inline constexpr ULONG XO_SRCPALETTE = 1;
inline constexpr ULONG XO_DESTPALETTE = 2;
struct XLATEOBJ {
  ULONG iUniq;
  FLONG flXlate;
  USHORT iSrcType;
  USHORT iDstType;
  ULONG cEntries;
  ULONG* pulXlate;
};

// The blend of an alpha blend (AlphaBlend's blend function).
struct BLENDOBJ {
  BLENDFUNCTION BlendFunction;
};

// Transforms (world to device for pens, notional to device for fonts).
struct XFORML {
  FLOATL eM11;
  FLOATL eM12;
  FLOATL eM21;
  FLOATL eM22;
  FLOATL eDx;
  FLOATL eDy;
};
struct XFORMOBJ {
  ULONG ulReserved;
};
inline constexpr ULONG GX_IDENTITY = 0;
inline constexpr ULONG GX_OFFSET = 1;
inline constexpr ULONG GX_SCALE = 2;
inline constexpr ULONG GX_GENERAL = 3;
inline constexpr ULONG XF_LTOL = 0;
inline constexpr ULONG XF_INV_LTOL = 1;
inline constexpr ULONG XF_LTOFX = 2;
inline constexpr ULONG XF_INV_FXTOL = 3;

// Line attributes of a stroke: cosmetic widths in pixels (elWidth.l),
// geometric ones in world units (elWidth.e).
inline constexpr FLONG LA_GEOMETRIC = 0x0001;
inline constexpr FLONG LA_ALTERNATE = 0x0002;
inline constexpr FLONG LA_STARTGAP = 0x0004;
inline constexpr FLONG LA_STYLED = 0x0008;
inline constexpr ULONG JOIN_ROUND = 0;
inline constexpr ULONG JOIN_BEVEL = 1;
inline constexpr ULONG JOIN_MITER = 2;
inline constexpr ULONG ENDCAP_ROUND = 0;
inline constexpr ULONG ENDCAP_SQUARE = 1;
inline constexpr ULONG ENDCAP_BUTT = 2;
struct LINEATTRS {
  FLONG fl;
  ULONG iJoin;
  ULONG iEndCap;
  FLOAT_LONG elWidth;
  FLOATL eMiterLimit;
  ULONG cstyle;
  FLOAT_LONG* pstyle;
  FLOAT_LONG elStyleState;
};

// Fonts.
inline constexpr FLONG FO_TYPE_RASTER = 0x0001;
inline constexpr FLONG FO_TYPE_DEVICE = 0x0002;
inline constexpr FLONG FO_TYPE_TRUETYPE = 0x0004;
inline constexpr FLONG FO_SIM_BOLD = 0x00002000;
inline constexpr FLONG FO_SIM_ITALIC = 0x00004000;
inline constexpr ULONG FO_GLYPHBITS = 1;
inline constexpr ULONG FO_PATHOBJ = 2;
inline constexpr ULONG DCR_DRIVER = 1;
inline constexpr ULONG DCR_HALFTONE = 2;
inline constexpr USHORT FM_SEL_ITALIC = 0x0001;
inline constexpr USHORT FM_SEL_UNDERSCORE = 0x0002;
inline constexpr USHORT FM_SEL_STRIKEOUT = 0x0010;
inline constexpr USHORT FM_SEL_BOLD = 0x0020;
struct FONTOBJ {
  ULONG iUniq;
  ULONG iFace;
  ULONG cxMax;
  FLONG flFontType;
  ULONG_PTR iTTUniq;
  ULONG_PTR iFile;
  SIZE sizLogResPpi;
  ULONG ulStyleSize;
  PVOID pvConsumer;
  PVOID pvProducer;
};
struct PANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
};
// A font's metrics. The names are wide strings at the given byte offsets
// from the start of the record.
struct IFIMETRICS {
  ULONG cjThis;
  ULONG ulVersion;
  LONG dpwszFamilyName;
  LONG dpwszStyleName;
  LONG dpwszFaceName;
  LONG dpwszUniqueName;
  BYTE jWinCharSet;
  BYTE jWinPitchAndFamily;
  USHORT usWinWeight;
  USHORT fsSelection;
  USHORT fwdUnitsPerEm;
  SHORT fwdWinAscender;
  SHORT fwdWinDescender;
  SHORT fwdAveCharWidth;
  SHORT fwdMaxCharInc;
  CHAR achVendId[4];
  ULONG ulPanoseCulture;
  PANOSE panose;
};
struct GLYPHBITS {
  POINTL ptlOrigin;
  SIZEL sizlBitmap;
  BYTE aj[1];  // one bit a pixel, rows padded to bytes
};
union GLYPHDEF {
  GLYPHBITS* pgb;
  PATHOBJ* ppo;
};
struct GLYPHDATA {
  GLYPHDEF gdf;
  HGLYPH hg;
  FIX fxD;
  FIX fxA;
  FIX fxAB;
  FIX fxInkTop;
  FIX fxInkBottom;
  RECTL rclInk;
};
struct GLYPHPOS {
  HGLYPH hg;
  GLYPHDEF* pgdf;
  POINTL ptl;  // the glyph's origin on the base line, device pixels
};
inline constexpr FLONG SO_FLAG_DEFAULT_PLACEMENT = 0x0001;
inline constexpr FLONG SO_HORIZONTAL = 0x0002;
struct STROBJ {
  ULONG cGlyphs;
  FLONG flAccel;
  ULONG ulCharInc;
  RECTL rclBkGround;
  GLYPHPOS* pgp;  // every glyph's position, or null (enumerate)
  LPWSTR pwszOrg;
};

// Mixes and raster operations: a MIX holds the foreground rop2 in its low
// byte and the background one in the next; a ROP4 the foreground rop3 in
// its low byte and the background rop3 in the next.
inline constexpr ULONG ROP4_PATCOPY = 0xF0F0;
inline constexpr ULONG ROP4_SRCCOPY = 0xCCCC;
inline constexpr MIX MIX_COPYPEN = 0x0D0D;
inline constexpr ULONG BLACKONWHITE_MODE = 1;
inline constexpr ULONG HALFTONE_MODE = 4;

// ------------------------------------------------ services on the objects

// Starts (again) the enumeration of a path.
void PATHOBJ_vEnumStart(PATHOBJ* path);
// The next batch of points; TRUE while more batches follow. An exhausted
// or unknown path fills a batch of 0 points and answers FALSE.
BOOL PATHOBJ_bEnum(PATHOBJ* path, PATHDATA* data);
void PATHOBJ_vGetBounds(PATHOBJ* path, RECTFX* bounds);
// A path the engine made for the driver (CLIPOBJ_ppoGetPath) is freed here.
void EngDeletePath(PATHOBJ* path);

// Starts the enumeration of a clip's rectangles; answers their count, or
// 0xFFFFFFFF when `limit` is smaller. Rectangles are in band order.
ULONG CLIPOBJ_cEnumStart(CLIPOBJ* clip, BOOL all, ULONG type, ULONG direction, ULONG limit);
// Fills `buffer` (`bytes` long, an ENUMRECTS) with the next rectangles;
// TRUE while more follow.
BOOL CLIPOBJ_bEnum(CLIPOBJ* clip, ULONG bytes, ULONG* buffer);
// The clip's outline as a path of its rectangles (free with EngDeletePath).
PATHOBJ* CLIPOBJ_ppoGetPath(CLIPOBJ* clip);

// The realization buffer of `bytes` bytes for the brush (owned by the brush).
PVOID BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* brush, ULONG bytes);
// The brush's realization, made first through the driver's DrvRealizeBrush
// when there is none; null when the driver cannot realize it.
PVOID BRUSHOBJ_pvGetRbrush(BRUSHOBJ* brush);
// The brush's colour as 0x00BBGGRR, or 0xFFFFFFFF for a hatch or pattern.
ULONG BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* brush);

// A source colour (index or value) translated to the target.
ULONG XLATEOBJ_iXlate(XLATEOBJ* xlate, ULONG color);
// Copies up to `count` entries of a palette of the translation (or answers
// its size when `entries` is null).
ULONG XLATEOBJ_cGetPalette(XLATEOBJ* xlate, ULONG which, ULONG count, ULONG* entries);

ULONG XFORMOBJ_iGetXform(XFORMOBJ* transform, XFORML* matrix);
// Applies the transform to `count` points (POINTL or POINTFIX by `mode`).
BOOL XFORMOBJ_bApplyXform(XFORMOBJ* transform, ULONG mode, ULONG count, PVOID in, PVOID out);

// The font's metrics, valid as long as the font object; null when the
// engine has none for it.
IFIMETRICS* FONTOBJ_pifi(FONTOBJ* font);
XFORMOBJ* FONTOBJ_pxoGetXform(FONTOBJ* font);
// The glyphs `glyphs` (count `count`, one glyph at a time is enough) in the
// form `mode` (FO_GLYPHBITS or FO_PATHOBJ): *data receives the GLYPHDATA
// of the first, valid until the next call on the font. Answers the number
// of glyphs given (0 on failure).
ULONG FONTOBJ_cGetGlyphs(FONTOBJ* font, ULONG mode, ULONG count, HGLYPH* glyphs, PVOID* data);

void STROBJ_vEnumStart(STROBJ* string);
// The next glyph positions: *count of them at *positions; TRUE while more
// follow.
BOOL STROBJ_bEnum(STROBJ* string, ULONG* count, GLYPHPOS** positions);

// ------------------------------------------------------- drawing services
//
// The engine's drawing onto a bitmap surface (1, 24 or 32 bits a pixel),
// rendered by the drawing module. Each answers FALSE with
// ERROR_INVALID_PARAMETER for a missing surface or a surface without bits.

BOOL EngFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix,
                 FLONG options);
BOOL EngStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* brush,
                   POINTL* brushOrigin, LINEATTRS* line, MIX mix);
BOOL EngStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* stroke,
                          LINEATTRS* line, BRUSHOBJ* fill, POINTL* brushOrigin, MIX mixFill, FLONG options);
BOOL EngBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
               POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4);
BOOL EngCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                 POINTL* sourcePoint);
BOOL EngStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                   COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                   POINTL* maskPoint, ULONG mode);
BOOL EngStretchBltROP(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                      COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                      POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush, ROP4 rop4);
BOOL EngTextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
                BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL* brushOrigin, MIX mix);
// The source rectangle stretched onto the target rectangle and blended over
// it as AlphaBlend blends. A 32-bit source carries its alpha in the top
// byte; its colour is read as blue, green, red like any 32-bit source.
BOOL EngAlphaBlend(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                   RECTL* sourceRect, BLENDOBJ* blend);
// Fills the rectangle (clipped to the surface) with `color` in the
// surface's format (0xFFFFFFFF: white on every format).
BOOL EngEraseSurface(SURFOBJ* surface, RECTL* rect, ULONG color);

// The bitmap of a surface: `width` by `height` pixels in `format`, rows of
// `lineBytes` bytes (0: the format's own, padded to 4 bytes) top row first
// with BMF_TOPDOWN; `bits` null with BMF_USERMEM makes zeroed memory the
// engine owns. A size that is not positive, or rows too short for the
// format: null with ERROR_INVALID_PARAMETER; memory that cannot be had:
// null with ERROR_NOT_ENOUGH_MEMORY.
HBITMAP EngCreateBitmap(SIZEL size, LONG lineBytes, ULONG format, FLONG flags, PVOID bits);
// A surface the driver draws itself (its device handle `device`).
HSURF EngCreateDeviceSurface(DHSURF device, SIZEL size, ULONG compatibleFormat);
// Binds a surface to the engine's device, with the calls the driver hooks.
BOOL EngAssociateSurface(HSURF surface, HDEV device, FLONG hooks);
// The surface's object, valid until EngUnlockSurface; null for an unknown
// handle.
SURFOBJ* EngLockSurface(HSURF surface);
void EngUnlockSurface(SURFOBJ* surface);
BOOL EngDeleteSurface(HSURF surface);
// The surface is the driver's banding bitmap: EndPage bands the page into it.
BOOL EngMarkBandingSurface(HSURF surface);
HPALETTE EngCreatePalette(ULONG mode, ULONG colors, ULONG* entries, FLONG red, FLONG green, FLONG blue);
BOOL EngDeletePalette(HPALETTE palette);
// Loads a file of the driver (a Windows path) as a module.
HANDLE EngLoadModule(LPWSTR path);
void EngFreeModule(HANDLE module);
// TRUE when the document of the device has been aborted.
BOOL EngCheckAbort(SURFOBJ* surface);

// ----------------------------------------------------- driver entries

using PFN_DrvEnableDriver = BOOL (*)(ULONG engineVersion, ULONG size, DRVENABLEDATA* data);
using PFN_DrvQueryDriverInfo = BOOL (*)(DWORD mode, PVOID buffer, DWORD size, PDWORD needed);
using PFN_DrvDisableDriver = void (*)();
using PFN_DrvEnablePDEV = DHPDEV (*)(DEVMODEW* devmode, LPWSTR logicalAddress, ULONG patterns, HSURF* patternHandles,
                                     ULONG gdiInfoSize, ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo,
                                     HDEV device, LPWSTR deviceName, HANDLE printer);
using PFN_DrvCompletePDEV = void (*)(DHPDEV pdev, HDEV device);
using PFN_DrvDisablePDEV = void (*)(DHPDEV pdev);
using PFN_DrvResetPDEV = BOOL (*)(DHPDEV oldPdev, DHPDEV newPdev);
using PFN_DrvEnableSurface = HSURF (*)(DHPDEV pdev);
using PFN_DrvDisableSurface = void (*)(DHPDEV pdev);
using PFN_DrvStartDoc = BOOL (*)(SURFOBJ* surface, LPWSTR documentName, DWORD jobId);
using PFN_DrvEndDoc = BOOL (*)(SURFOBJ* surface, FLONG flags);
using PFN_DrvStartPage = BOOL (*)(SURFOBJ* surface);
using PFN_DrvSendPage = BOOL (*)(SURFOBJ* surface);
using PFN_DrvStartBanding = BOOL (*)(SURFOBJ* surface, POINTL* origin);
using PFN_DrvNextBand = BOOL (*)(SURFOBJ* surface, POINTL* origin);
using PFN_DrvQuerySpoolType = BOOL (*)(DHPDEV pdev, LPWSTR datatype);

// Drawing entries a driver may hook (EngAssociateSurface's hooks).
using PFN_DrvRealizeBrush = BOOL (*)(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask,
                                     XLATEOBJ* xlate, ULONG hatch);
using PFN_DrvDitherColor = ULONG (*)(DHPDEV pdev, ULONG mode, ULONG rgb, ULONG* pattern);
using PFN_DrvGetGlyphMode = ULONG (*)(DHPDEV pdev, FONTOBJ* font);
using PFN_DrvFillPath = BOOL (*)(SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG);
using PFN_DrvStrokePath = BOOL (*)(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, MIX);
using PFN_DrvStrokeAndFillPath = BOOL (*)(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*,
                                          BRUSHOBJ*, POINTL*, MIX, FLONG);
using PFN_DrvBitBlt = BOOL (*)(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*,
                               BRUSHOBJ*, POINTL*, ROP4);
using PFN_DrvCopyBits = BOOL (*)(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*);
using PFN_DrvStretchBlt = BOOL (*)(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*,
                                   RECTL*, RECTL*, POINTL*, ULONG);
using PFN_DrvStretchBltROP = BOOL (*)(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*,
                                      POINTL*, RECTL*, RECTL*, POINTL*, ULONG, BRUSHOBJ*, ROP4);
using PFN_DrvTextOut = BOOL (*)(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                                POINTL*, MIX);
using PFN_DrvAlphaBlend = BOOL (*)(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, RECTL*, BLENDOBJ*);
// The answer as ExtEscape gives it: 0 not supported, negative an error.
using PFN_DrvEscape = ULONG (*)(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);

inline constexpr FLONG ED_ABORTDOC = 1;
inline constexpr DWORD DRVQUERY_USERMODE = 1;

// Document events: a printer context tells the driver's interface library
// (its "DrvDocumentEvent" entry) of each call around the ones that reach the
// rendering library. The library answers SUCCESS, UNSUPPORTED or FAILURE.
inline constexpr int DOCUMENTEVENT_CREATEDCPRE = 1;
inline constexpr int DOCUMENTEVENT_CREATEDCPOST = 2;
inline constexpr int DOCUMENTEVENT_RESETDCPRE = 3;
inline constexpr int DOCUMENTEVENT_RESETDCPOST = 4;
inline constexpr int DOCUMENTEVENT_STARTDOC = 5;
inline constexpr int DOCUMENTEVENT_STARTDOCPRE = DOCUMENTEVENT_STARTDOC;
inline constexpr int DOCUMENTEVENT_STARTPAGE = 6;
inline constexpr int DOCUMENTEVENT_ENDPAGE = 7;
inline constexpr int DOCUMENTEVENT_ENDDOC = 8;
inline constexpr int DOCUMENTEVENT_ENDDOCPRE = DOCUMENTEVENT_ENDDOC;
inline constexpr int DOCUMENTEVENT_ABORTDOC = 9;
inline constexpr int DOCUMENTEVENT_DELETEDC = 10;
inline constexpr int DOCUMENTEVENT_ESCAPE = 11;
inline constexpr int DOCUMENTEVENT_ENDDOCPOST = 12;
inline constexpr int DOCUMENTEVENT_STARTDOCPOST = 13;
inline constexpr int DOCUMENTEVENT_SUCCESS = 1;
inline constexpr int DOCUMENTEVENT_UNSUPPORTED = 0;
inline constexpr int DOCUMENTEVENT_FAILURE = -1;

// The input of CREATEDCPRE.
struct DOCEVENT_CREATEDCPRE {
  LPWSTR pszDriver;
  LPWSTR pszDevice;
  DEVMODEW* pdm;
  BOOL bIC;
};
// The input of ESCAPE.
struct DOCEVENT_ESCAPE {
  int iEscape;
  int cjInput;
  const void* pvInData;
};
// The document of STARTDOCPRE.
struct DOCINFOW {
  int cbSize;
  LPCWSTR lpszDocName;
  LPCWSTR lpszOutput;
  LPCWSTR lpszDatatype;
  DWORD fwType;
};
using DrvDocumentEventFunction = int (*)(HANDLE printer, HDC dc, int event, ULONG inSize, PVOID in, ULONG outSize,
                                         PVOID out);

namespace platform::gdi::engine {

// A point of an engine path in device units with pixel centres on whole
// numbers, kept exact (curves of ellipses fall between 28.4 steps).
struct PathPoint {
  double x = 0;
  double y = 0;
};

// The engine's path: figures of lines and cubic Beziers. The driver sees it
// in 28.4 through PATHOBJ_bEnum; the engine fills it from the exact points.
class PathObject : public PATHOBJ {
 public:
  PathObject();
  void moveTo(PathPoint point);
  void lineTo(PathPoint point);
  void bezierTo(PathPoint first, PathPoint second, PathPoint end);
  void closeFigure();
  void translate(double dx, double dy);

  struct Segment {
    bool bezier = false;
    PathPoint points[3];
  };
  struct Figure {
    PathPoint start;
    std::vector<Segment> segments;
    bool closed = false;
  };
  const std::vector<Figure>& figures() const { return figures_; }

  // Enumeration state (PATHOBJ_vEnumStart / PATHOBJ_bEnum).
  std::size_t enumFigure = 0;
  std::size_t enumSegment = 0;
  bool enumStarted = false;
  std::vector<POINTFIX> batch;

 private:
  std::vector<Figure> figures_;
};

// A clip: nothing (trivial), one rectangle, or a set of rectangles in band
// order, in device pixels.
class ClipObject : public CLIPOBJ {
 public:
  ClipObject();  // trivial
  explicit ClipObject(const RECTL& rect);
  explicit ClipObject(std::vector<RECTL> rects);  // complex (or one rectangle)
  const std::vector<RECTL>& rects() const { return rects_; }
  // Cut to `area` and moved by (dx, dy): the clip of one band.
  ClipObject bandClip(const RECTL& area, LONG dx, LONG dy) const;

  std::size_t enumNext = 0;

 private:
  std::vector<RECTL> rects_;
};

class XlateObject;

// A brush: a solid colour (0x00BBGGRR), a hatch, or a pattern bitmap.
// Realizing asks the driver through `realize` (set by the engine for a
// driver's surface).
class BrushObject : public BRUSHOBJ {
 public:
  explicit BrushObject(ULONG color = 0);
  static BrushObject hatch(ULONG style, ULONG foreground, ULONG background);
  // A pattern surface (the engine's bitmap handle; not owned) and its
  // translation.
  static BrushObject pattern(HSURF surface, XLATEOBJ* xlate);
  BrushObject(BrushObject&&) noexcept;
  BrushObject& operator=(BrushObject&&) noexcept;
  ~BrushObject();

  ULONG color = 0;  // the solid colour, or a hatch's foreground
  ULONG background = 0xFFFFFF;
  LONG hatchStyle = -1;  // 0..5 for a hatch
  HSURF patternSurface = nullptr;
  XLATEOBJ* patternXlate = nullptr;
  std::vector<BYTE> realization;
  std::function<BOOL(BrushObject&, ULONG hatch)> realize;
  // What the brush owns for its realization: the translation of a hatch's
  // colours (index 0 the background, 1 the lines) or of its pattern's
  // pixels, and the pattern's surface (deleted with the brush).
  std::unique_ptr<XlateObject> ownedXlate;
  std::shared_ptr<void> ownedPattern;
};

// A colour translation: trivial, or a table from source indexes.
class XlateObject : public XLATEOBJ {
 public:
  XlateObject();  // trivial
  explicit XlateObject(std::vector<ULONG> table);
  const std::vector<ULONG>& table() const { return table_; }
  // Sources of 24 and 32 bits hold 0x00RRGGBB values; their translation
  // exchanges red and blue.
  bool swapRedBlue = false;

 private:
  std::vector<ULONG> table_;
};

class XformObject : public XFORMOBJ {
 public:
  explicit XformObject(XFORML matrix = XFORML{1, 0, 0, 1, 0, 0});
  XFORML matrix;
};

// A font as the drawing module makes it: its face, style and height in
// device pixels, with its metrics and the transform from its em square.
class FontObject : public FONTOBJ {
 public:
  FontObject(const std::u16string& family, LONG height, LONG weight, bool italic, BYTE charSet,
             BYTE pitchAndFamily, FLONG type = FO_TYPE_TRUETYPE);
  // The font a context's text is drawn in, of `em` device pixels; its
  // escapement turns the transform and the glyph outlines.
  FontObject(const LOGFONTA& font, LONG em);
  FontObject(const FontObject&) = delete;
  FontObject& operator=(const FontObject&) = delete;

  std::u16string family;
  LONG height;  // em height in device pixels
  LONG weight;
  bool italic;
  BYTE charSet;
  BYTE pitchAndFamily;
  std::vector<BYTE> metrics;  // the IFIMETRICS record and its names
  XformObject transform;
  // The drawing module's description (face, height, escapement), when the
  // font comes from a context's text.
  std::optional<LOGFONTA> description;
  // The glyph form the driver wants (DrvGetGlyphMode): FO_PATHOBJ fonts
  // are drawn as their filled outlines, the form a page journal keeps.
  ULONG glyphMode = FO_GLYPHBITS;
  // The glyph handed out last by FONTOBJ_cGetGlyphs.
  GLYPHDATA glyph{};
  std::unique_ptr<PathObject> glyphPath;
  std::vector<BYTE> glyphBits;
};

// A string of glyphs at their positions (one glyph a character). The
// engine draws it from the text itself, as the drawing module lays it out.
class StringObject : public STROBJ {
 public:
  StringObject(std::u16string text, std::vector<POINTL> positions);
  std::u16string text;
  std::vector<GLYPHPOS> glyphs;
  std::size_t enumNext = 0;
  // The drawing module's own call (device pixels), so that the engine
  // draws the same pixels: font, reference point and alignment, options
  // and their rectangle, advances (empty: the font's own), background
  // mode and character spacing. Colours come with the brushes.
  LOGFONTA font{};
  POINTL reference{0, 0};
  UINT align = 0;
  UINT options = 0;
  bool hasRect = false;
  RECTL rect{0, 0, 0, 0};
  std::vector<INT> advances;
  int bkMode = 1;
  int charExtra = 0;
};

// Engine objects from their public parts (null for another object).
PathObject* pathOf(PATHOBJ* path);
ClipObject* clipOf(CLIPOBJ* clip);

}  // namespace platform::gdi::engine

namespace platform::gdi {

// A printer context's driver, for tests: the module the context loaded
// (null when the printer has none or it failed to load).
HMODULE printerDriverModule(HDC dc);

}  // namespace platform::gdi
