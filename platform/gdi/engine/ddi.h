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
// Drawing. The context draws each page with the drawing module into a page
// bitmap; at EndPage the engine copies each band of that page into the
// driver's banding surface (24 bits: blue, green, red; 1 bit: set bits are
// white) before calling DrvNextBand.
#pragma once

#include "platform/base/base.h"
#include "platform/gdi/gdi.h"

#include <cstddef>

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

struct POINTL {
  LONG x;
  LONG y;
};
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
inline constexpr DWORD ERROR_BAD_DRIVER_LEVEL = 119;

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
inline constexpr ULONG BMF_24BPP = 4;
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

// The drawing objects a driver's drawing routines receive; this engine
// passes them to the driver's hooked calls only, and keeps their own state
// behind these public parts.
struct BRUSHOBJ {
  ULONG iSolidColor;
  PVOID pvRbrush;
  FLONG flColorType;
};
struct CLIPOBJ {
  ULONG iUniq;
  RECTL rclBounds;
  BYTE iDComplexity;
  BYTE iFComplexity;
  BYTE iMode;
  BYTE fjOptions;
};
struct PATHOBJ {
  FLONG fl;
  ULONG cCurves;
};
struct XLATEOBJ {
  ULONG iUniq;
  FLONG flXlate;
  USHORT iSrcType;
  USHORT iDstType;
  ULONG cEntries;
  ULONG* pulXlate;
};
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
struct STROBJ {
  ULONG cGlyphs;
  FLONG flAccel;
  ULONG ulCharInc;
  RECTL rclBkGround;
  void* pgp;
  LPWSTR pwszOrg;
};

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

inline constexpr FLONG ED_ABORTDOC = 1;
inline constexpr DWORD DRVQUERY_USERMODE = 1;

namespace platform::gdi {

// A printer context's driver, for tests: the module the context loaded
// (null when the printer has none or it failed to load).
HMODULE printerDriverModule(HDC dc);

}  // namespace platform::gdi
