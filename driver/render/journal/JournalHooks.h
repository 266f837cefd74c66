// The rendering library's page-journal routines: in spool mode 4 the
// library's table entries hand document, page and drawing calls to these
// instead of rendering, and they record the calls into the job's journal
// (datatype "QEMF"), which the print processor replays at despooling.
//
// Each routine takes the arguments of its DDI namesake (the document and
// page routines and the brush realization take the device record in the
// surface's place) and answers as the namesake does: BOOL with the thread's
// last error, the escape the 32-bit escape result.
#pragma once

#include "platform/gdi/engine/ddi.h"

// Objects of the engine that some routines receive only by pointer.
struct XFORMOBJ;
struct LINEATTRS;
struct COLORADJUSTMENT;

namespace driver {

struct DEVICE;

// Document and pages.
BOOL DrvStartDocQEMF(DEVICE& device, LPWSTR documentName, DWORD jobId);
BOOL DrvStartPageQEMF(DEVICE& device);
BOOL DrvSendPageQEMF(DEVICE& device);
BOOL DrvEndDocQEMF(DEVICE& device);
BOOL DrvResetPDEVQEMF(DEVICE& oldDevice, DEVICE& newDevice);

// Escapes while the journal is written.
ULONG DrvEscapeQEMF(DEVICE& device, ULONG escape, ULONG inputSize, PVOID input, ULONG outputSize, PVOID output);

// Paths, pens and brushes (mix: the engine's 16-bit MIX).
BOOL DrvRealizeBrushQEMF(DEVICE& device, BRUSHOBJ* brush, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* xlate,
                         ULONG hatch);
BOOL DrvFillPathQEMF(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, ULONG mix,
                     FLONG options);
BOOL DrvStrokePathQEMF(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* brush,
                       POINTL* brushOrigin, LINEATTRS* lineAttributes, ULONG mix);
BOOL DrvStrokeAndFillPathQEMF(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* strokeBrush,
                              LINEATTRS* lineAttributes, BRUSHOBJ* fillBrush, POINTL* brushOrigin, ULONG fillMix,
                              FLONG options);

// Bitmaps and text (rop4: the engine's four-byte raster operation).
BOOL DrvBitBltQEMF(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                   POINTL* sourceOrigin, POINTL* maskOrigin, BRUSHOBJ* brush, POINTL* brushOrigin, ULONG rop4);
BOOL DrvStretchBltQEMF(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                       COLORADJUSTMENT* colorAdjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                       POINTL* maskOrigin, ULONG mode);
BOOL DrvStretchBltQEMFROP(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                          COLORADJUSTMENT* colorAdjustment, POINTL* halftoneOrigin, RECTL* targetRect,
                          RECTL* sourceRect, POINTL* maskOrigin, ULONG mode, BRUSHOBJ* brush, DWORD rop4);
BOOL DrvCopyBitsQEMF(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                     POINTL* sourceOrigin);
BOOL DrvAlphaBlendQEMF(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                       RECTL* sourceRect, BLENDOBJ* blend);
BOOL DrvTextOutQEMF(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extraRects,
                    RECTL* opaqueRect, BRUSHOBJ* foreBrush, BRUSHOBJ* opaqueBrush, POINTL* brushOrigin, ULONG mix);

}  // namespace driver
