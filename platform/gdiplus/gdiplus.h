// GDI+ of the platform layer, its flat interface: start-up and shut-down,
// bitmaps made from a device bitmap, a DIB or an image file (BMP, PNG, JPEG,
// TIFF through the drawing module's readers), their size and resolution,
// thumbnails of an exact size, device bitmaps made from a bitmap over a
// background colour, and graphics on a device context that draw images
// (scaled, rotated, through a colour key), lines and rectangles. Used by the
// center's imaging utilities (template rendering, thumbnails, high-quality
// stretching) and the file list's thumbnail worker.
//
// Behaviour the callers rely on:
// - Every call answers a Status (Ok = 0); none sets the thread's last error.
//   Every call but the deleting ones answers GdiplusNotInitialized while no
//   GdiplusStartup is in force; start-ups nest (each token is shut down
//   once). Objects outlive a shut-down and may still be deleted afterwards.
// - A pointer that is not a live object of this module (already deleted,
//   never made, or of another kind) is refused with InvalidParameter, never
//   followed: a caller's mistake cannot bring a shared process down.
// - Bitmaps hold their own copy of the pixels (32 bits with alpha): one made
//   from a device bitmap or a DIB does not change when they change, and they
//   may be deleted at once.
// - Sizes are checked before anything is allocated: a bitmap of more than
//   32767 pixels a side, or larger than platform::ImageByteLimit() at 4
//   bytes a pixel, is refused with OutOfMemory.
// - A file is read when the bitmap is made: all of it, though a JPEG
//   file's picture is decoded at an eighth of its size, enough for the
//   usual thumbnails, and whole only when a call needs more (a larger
//   thumbnail, drawing, a device bitmap; those calls then answer any
//   status of the file). A missing file answers FileNotFound, one that is
//   not BMP, PNG, JPEG or TIFF (or a variant of them that is not read)
//   UnknownImageFormat, a damaged or cut-short one GenericError. No file,
//   however damaged, crashes the process.
// - Colour management (the ICM forms) takes the pixels of a file that
//   carries a colour profile (PNG, JPEG, TIFF) from that profile to sRGB;
//   without a profile, or with one that cannot be read or does not fit the
//   picture, the pixels are as stored. The plain forms never convert.
// - Graphics draw onto the device context through the drawing module
//   (AlphaBlend of what each call drew), so the context's clip region and
//   any printer driver behind it take part as for GDI drawing. World
//   coordinates are the context's device pixels (its mapping mode is not
//   applied), moved by the world transform. Lines and rectangle outlines
//   are not anti-aliased (the system's default smoothing); images are
//   interpolated as the interpolation mode asks.
// - One bitmap or graphics object is used by one thread at a time; distinct
//   objects may be used on any threads.
#pragma once

#include "platform/base/base.h"
#include "platform/gdi/gdi.h"

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;

enum Status : int {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};
using GpStatus = Status;

// How an image is sampled when it is drawn scaled or turned:
// NearestNeighbor takes the nearest pixel; Default, LowQuality and Bilinear
// interpolate between the four nearest; HighQuality, Bicubic,
// HighQualityBilinear and HighQualityBicubic filter every source pixel that
// falls on a destination pixel (a true average when shrinking).
enum InterpolationMode : int {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};

// Where pixel centres lie: Half and HighQuality put them half-way between
// whole coordinates (a rectangle (0, 0, w, h) covers exactly w x h pixels);
// the other modes put them on whole coordinates (everything drawn half a
// pixel up and to the left of that).
enum PixelOffsetMode : int {
  PixelOffsetModeInvalid = -1,
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4,
};

enum Unit : int {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6,
};
using GpUnit = Unit;

// Prepend: the new operation comes first (it acts in the coordinates the
// transform already set up, as each step of a drawing nests in the last);
// Append: it comes after the transform.
enum MatrixOrder : int {
  MatrixOrderPrepend = 0,
  MatrixOrderAppend = 1,
};
using GpMatrixOrder = MatrixOrder;

enum CombineMode : int {
  CombineModeReplace = 0,
  CombineModeIntersect = 1,
  CombineModeUnion = 2,
  CombineModeXor = 3,
  CombineModeExclude = 4,
  CombineModeComplement = 5,
};

enum ColorAdjustType : int {
  ColorAdjustTypeDefault = 0,
  ColorAdjustTypeBitmap = 1,
  ColorAdjustTypeBrush = 2,
  ColorAdjustTypePen = 3,
  ColorAdjustTypeText = 4,
  ColorAdjustTypeCount = 5,
  ColorAdjustTypeAny = 6,
};

// A colour as 0xAARRGGBB (alpha 255 is opaque).
constexpr ARGB MakeARGB(BYTE alpha, BYTE red, BYTE green, BYTE blue) {
  return (static_cast<ARGB>(alpha) << 24) | (static_cast<ARGB>(red) << 16) | (static_cast<ARGB>(green) << 8) | blue;
}

// The objects; the caller only holds pointers, and may take a bitmap as an
// image (a thumbnail made as an image is a bitmap and may be taken back as
// one) and a solid brush as a brush.
struct GpImage {
 protected:
  GpImage() = default;
};
struct GpBitmap : GpImage {
 protected:
  GpBitmap() = default;
};
struct GpGraphics {
 protected:
  GpGraphics() = default;
};
struct GpPen {
 protected:
  GpPen() = default;
};
struct GpBrush {
 protected:
  GpBrush() = default;
};
struct GpSolidFill : GpBrush {
 protected:
  GpSolidFill() = default;
};
struct GpImageAttributes {
 protected:
  GpImageAttributes() = default;
};

// ---------------------------------------------------------- start-up

// Told of the library's own debug events; not called by this layer.
enum DebugEventLevel : int { DebugEventLevelFatal, DebugEventLevelWarning };
using DebugEventProc = void (*)(DebugEventLevel level, CHAR* message);
using NotificationHookProc = Status (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);

struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  DebugEventProc DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};

// Filled only when the background thread is suppressed: the caller then
// calls the hook once on its own thread before drawing and the unhook with
// its token at the end. This layer needs no such thread; both do nothing.
struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook;
  NotificationUnhookProc NotificationUnhook;
};

// Version 1 only (else UnsupportedGdiplusVersion); a null token or input
// is InvalidParameter, and so is a suppressed background thread without an
// output to fill. The debug callback is kept, never called. Each success
// gives a new token.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Ends the start-up of `token`; a token not in force is ignored.
void GdiplusShutdown(ULONG_PTR token);

// ------------------------------------------------------------ bitmaps

// A copy of a device bitmap or DIB section, opaque (the alpha byte of a
// 32-bit bitmap is not read, as on the system). `palette` is accepted and
// not needed: the bitmap's own colours are taken. InvalidParameter for a
// handle that is not a bitmap or a null output.
Status GdipCreateBitmapFromHBITMAP(HBITMAP bitmap, HPALETTE palette, GpBitmap** result);
// A copy of a packed DIB given as its header (with its colour table or
// masks) and its rows: 1, 4, 8, 16, 24 or 32 bits (BI_RGB, or BI_BITFIELDS
// at 16 and 32), bottom-up or top-down, opaque. A header that is not such a
// DIB (biSize < 40, width < 1, height 0, another depth or compression) is
// InvalidParameter. `bits` must hold every row of the size the header gives.
Status GdipCreateBitmapFromGdiDib(const BITMAPINFO* info, void* bits, GpBitmap** result);
// The first image of a file (a TIFF's first page), `path` a Windows path
// (UTF-16, as the system's ANSI code page holds it). Its resolution is the
// file's, 96 dots per inch where the file gives none. The errors are those
// of the header above.
Status GdipCreateBitmapFromFile(const WCHAR* path, GpBitmap** result);
Status GdipCreateBitmapFromFileICM(const WCHAR* path, GpBitmap** result);
// Deletes an image (a bitmap or a thumbnail).
Status GdipDisposeImage(GpImage* image);

Status GdipGetImageWidth(GpImage* image, UINT* width);
Status GdipGetImageHeight(GpImage* image, UINT* height);
// Dots per inch.
Status GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
Status GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
// Both must be above 0 (else InvalidParameter); the pixels do not change.
Status GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);

// A new image of exactly width x height (both 1 or more, else
// InvalidParameter) holding the whole image scaled, each thumbnail pixel the
// average of the pixels it covers. The abort callback is not called.
using GetThumbnailImageAbort = BOOL (*)(void* data);
Status GdipGetImageThumbnail(GpImage* image, UINT width, UINT height, GpImage** thumbnail,
                             GetThumbnailImageAbort callback, void* callbackData);

// A 32-bit DIB section of the bitmap's size, its pixels the bitmap drawn
// over `background` (0xAARRGGBB; opaque white gives opaque pixels).
Status GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* result, ARGB background);

// ----------------------------------------------------------- graphics

// Graphics drawing onto `dc` (a memory, screen, window or printer context;
// InvalidParameter for anything else). The context must stay alive, and the
// bitmap selected into a memory context stay selected, while the graphics
// object draws. Interpolation starts at Bilinear, pixel offset at Default,
// the transform at identity, with no clip of its own.
Status GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
Status GdipDeleteGraphics(GpGraphics* graphics);
// InterpolationModeInvalid and values past HighQualityBicubic are
// InvalidParameter.
Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
Status GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode);
Status GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
Status GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode);

// The world transform: a move by (dx, dy), a turn by `angle` degrees
// (clockwise on the screen, y growing downwards), each prepended or
// appended; an order of another value is InvalidParameter.
Status GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order);
Status GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order);
Status GdipResetWorldTransform(GpGraphics* graphics);

// The clip: a rectangle in world coordinates (turned with the transform in
// force when it is set), replacing the clip or intersected with it (other
// modes: NotImplemented). Drawing never leaves it nor the context's own clip.
Status GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode);
Status GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode);
Status GdipResetClip(GpGraphics* graphics);

// Draws the source rectangle of the image (pixels; another unit is
// NotImplemented) into the destination rectangle (world coordinates; a
// negative size mirrors), through the colour key of `attributes` when it
// has one. A source of width or height below 1 is InvalidParameter; parts
// of it outside the image draw nothing. The abort callback is not called.
using DrawImageAbort = BOOL (*)(void* data);
Status GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth, INT dstheight,
                              INT srcx, INT srcy, INT srcwidth, INT srcheight, GpUnit srcUnit,
                              const GpImageAttributes* attributes, DrawImageAbort callback, void* callbackData);
Status GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth, REAL dstheight,
                             REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, GpUnit srcUnit,
                             const GpImageAttributes* attributes, DrawImageAbort callback, void* callbackData);

// The source rectangle 1:1 (pixels; another unit is NotImplemented) with
// its top left corner at (x, y): GdipDrawImageRectRect into (x, y, srcwidth,
// srcheight).
Status GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth,
                               INT srcheight, GpUnit srcUnit);
Status GdipDrawImagePointRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL srcx, REAL srcy, REAL srcwidth,
                              REAL srcheight, GpUnit srcUnit);

// Pens of a colour and a width (world units, or pixels: UnitWorld and
// UnitPixel; other units NotImplemented; a negative width InvalidParameter;
// width 0 draws one pixel wide). Lines and rectangle outlines are centred on
// their coordinates, with flat ends.
Status GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
Status GdipDeletePen(GpPen* pen);
Status GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
Status GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
Status GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
Status GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);

// Solid brushes and filled rectangles (not anti-aliased).
Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
Status GdipDeleteBrush(GpBrush* brush);
Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
Status GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);

// Image attributes: a colour key makes every source pixel whose red, green
// and blue each lie between those of `low` and `high` (alpha not compared)
// transparent when the image is drawn. Only ColorAdjustTypeDefault and
// ColorAdjustTypeBitmap are kept (others: NotImplemented); `enable` FALSE
// removes the key.
Status GdipCreateImageAttributes(GpImageAttributes** attributes);
Status GdipDisposeImageAttributes(GpImageAttributes* attributes);
Status GdipSetImageAttributesColorKeys(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable, ARGB low,
                                       ARGB high);

}  // namespace Gdiplus
