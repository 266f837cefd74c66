// The function table's drawing, brush and escape entries (the document
// entries sit with the table): each checks
// the device record behind the call's surface and sends the call to the
// page journal's routine while the journal is written (spool mode 4), or
// to the direct routine that renders into the band bitmap otherwise.
#pragma once

#include "driver/render/Device.h"
#include "platform/gdi/engine/ddi.h"

namespace driver {

// Declares two layers of drawing entries. The Stub functions take the graphics engine's own
// parameter lists and choose a route per call, so the device's spool mode decides where the same
// arguments end up. Five of them, the copy, the two stretches, the blend and the blit, have a
// Direct routine of the same signature here, to which the arguments can pass unchanged. A Direct
// routine takes its device record as already checked, so code that calls one without going through
// a stub has to make that check first.
ULONG DrvEscapeStub(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);
// What `hatch` means depends on the brush: an HS_ style index for a hatch, RB_DITHERCOLOR with the
// colour in the low 24 bits for a solid colour, or HS_DDI_MAX with the pattern surface passed
// along.
BOOL DrvRealizeBrushStub(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* xlate,
                         ULONG hatch);
BOOL DrvFillPathStub(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix,
                     FLONG options);
BOOL DrvStrokeAndFillPathStub(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* stroke,
                              LINEATTRS* line, BRUSHOBJ* fill, POINTL* brushOrigin, MIX mixFill, FLONG options);
BOOL DrvStrokePathStub(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* brush,
                       POINTL* brushOrigin, LINEATTRS* line, MIX mix);
// The low byte of `rop4` is the operation for the foreground and the next byte the one for the
// background; a plain pattern copy has 0xF0 in both.
BOOL DrvBitBltStub(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                   POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4);
BOOL DrvStretchBltStub(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                       COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                       POINTL* maskPoint, ULONG mode);
BOOL DrvStretchBltROPStub(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                          COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                          POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush, ROP4 rop4);
// A source that is a device surface has no pixels to read, so such a copy erases the target
// rectangle to white and still succeeds.
BOOL DrvCopyBitsStub(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                     POINTL* sourcePoint);
BOOL DrvAlphaBlendStub(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                       RECTL* sourceRect, BLENDOBJ* blend);
BOOL DrvTextOutStub(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
                    BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL* brushOrigin, MIX mix);

// The direct routines (the device record checked).
BOOL DirectCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                    POINTL* sourcePoint);
BOOL DirectStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                      COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                      POINTL* maskPoint, ULONG mode);
BOOL DirectStretchBltROP(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                         COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                         POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush, ROP4 rop4);
BOOL DirectAlphaBlend(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                      RECTL* sourceRect, BLENDOBJ* blend);
BOOL DirectBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                  POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4);

}  // namespace driver
