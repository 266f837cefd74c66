// The routing stubs of the drawing, brush and escape entries, and the
// direct drawing routines, which leave the drawing to the engine's services
// on the band bitmap. An exception inside an engine service fails the call
// and leaves the band as it was drawn so far.
#include "driver/render/Stubs.h"

#include "driver/render/Brush.h"
#include "driver/render/DriverLog.h"
#include "driver/render/Escapes.h"
#include "driver/render/journal/JournalHooks.h"

#include <exception>
#include <string>

namespace driver {
namespace {

DEVICE* deviceOf(SURFOBJ* surface) {
  if (!surface) return nullptr;
  auto* device = static_cast<DEVICE*>(surface->dhpdev);
  return IsValidDevice(device) ? device : nullptr;
}

// Entry and exit lines around a stub.
class StubLog {
 public:
  explicit StubLog(const char* name) : name_(name) { Log(LOG_ENTRY, std::string("STUBS:") + name_ + "--entry"); }
  ~StubLog() { Log(LOG_ENTRY, std::string("STUBS:") + name_ + "--exit"); }
  StubLog(const StubLog&) = delete;
  StubLog& operator=(const StubLog&) = delete;

 private:
  const char* name_;
};

BOOL invalidDevice(const char* name) {
  Log(LOG_FAILURE, std::string("STUBS:") + name + "-- invalid pDevice");
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

bool journal(const DEVICE& device) { return device.bSpoolMode == SPOOL_JOURNAL; }

// Runs an engine service; an exception inside it fails the call.
template <typename F>
BOOL guarded(const char* failure, F call) {
  try {
    return call();
  } catch (...) {
    if (failure) Log(LOG_FAILURE, failure);
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
}

}  // namespace

// ------------------------------------------------------------ the stubs

ULONG DrvEscapeStub(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  StubLog log("DrvEscapeStub");
  DEVICE* device = deviceOf(surface);
  if (!device) {
    invalidDevice("DrvEscapeStub");
    return 0;
  }
  if (journal(*device)) return DrvEscapeQEMF(*device, escape, inSize, in, outSize, out);
  return DrvEscapeDirect(surface, escape, inSize, in, outSize, out);
}

BOOL DrvRealizeBrushStub(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* xlate,
                         ULONG hatch) {
  StubLog log("DrvRealizeBrushStub");
  DEVICE* device = deviceOf(target);
  if (!device) return invalidDevice("DrvRealizeBrushStub");
  if (journal(*device)) return DrvRealizeBrushQEMF(*device, brush, pattern, mask, xlate, hatch);
  return DirectRealizeBrush(*device, brush, pattern, xlate, hatch);
}

BOOL DrvFillPathStub(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix,
                     FLONG options) {
  StubLog log("DrvFillPathStub");
  DEVICE* device = deviceOf(surface);
  if (!device) return invalidDevice("DrvFillPathStub");
  if (journal(*device)) return DrvFillPathQEMF(surface, path, clip, brush, brushOrigin, mix, options);
  return guarded(nullptr, [&] { return EngFillPath(device->psoBand, path, clip, brush, brushOrigin, mix, options); });
}

BOOL DrvStrokeAndFillPathStub(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* stroke,
                              LINEATTRS* line, BRUSHOBJ* fill, POINTL* brushOrigin, MIX mixFill, FLONG options) {
  StubLog log("DrvStrokeAndFillPathStub");
  DEVICE* device = deviceOf(surface);
  if (!device) return invalidDevice("DrvStrokeAndFillPathStub");
  if (journal(*device))
    return DrvStrokeAndFillPathQEMF(surface, path, clip, xform, stroke, line, fill, brushOrigin, mixFill, options);
  return guarded(nullptr, [&] {
    return EngStrokeAndFillPath(device->psoBand, path, clip, xform, stroke, line, fill, brushOrigin, mixFill, options);
  });
}

BOOL DrvStrokePathStub(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* brush,
                       POINTL* brushOrigin, LINEATTRS* line, MIX mix) {
  StubLog log("DrvStrokePathStub");
  DEVICE* device = deviceOf(surface);
  if (!device) return invalidDevice("DrvStrokePathStub");
  if (journal(*device)) return DrvStrokePathQEMF(surface, path, clip, xform, brush, brushOrigin, line, mix);
  return guarded(nullptr,
                 [&] { return EngStrokePath(device->psoBand, path, clip, xform, brush, brushOrigin, line, mix); });
}

BOOL DrvBitBltStub(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                   POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4) {
  StubLog log("DrvBitBltStub");
  DEVICE* device = deviceOf(target);
  if (!device) return invalidDevice("DrvBitBltStub");
  if (journal(*device))
    return DrvBitBltQEMF(target, source, mask, clip, xlate, targetRect, sourcePoint, maskPoint, brush, brushOrigin,
                         rop4);
  return DirectBitBlt(target, source, mask, clip, xlate, targetRect, sourcePoint, maskPoint, brush, brushOrigin, rop4);
}

BOOL DrvAlphaBlendStub(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                       RECTL* sourceRect, BLENDOBJ* blend) {
  StubLog log("DrvAlphaBlendStub");
  DEVICE* device = deviceOf(target);
  if (!device) return invalidDevice("DrvAlphaBlendStub");
  if (journal(*device)) return DrvAlphaBlendQEMF(target, source, clip, xlate, targetRect, sourceRect, blend);
  return DirectAlphaBlend(target, source, clip, xlate, targetRect, sourceRect, blend);
}

BOOL DrvStretchBltStub(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                       COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                       POINTL* maskPoint, ULONG mode) {
  StubLog log("DrvStretchBltStub");
  DEVICE* device = deviceOf(target);
  if (!device) return invalidDevice("DrvStretchBltStub");
  if (journal(*device))
    return DrvStretchBltQEMF(target, source, mask, clip, xlate, adjustment, halftoneOrigin, targetRect, sourceRect,
                             maskPoint, mode);
  return DirectStretchBlt(target, source, mask, clip, xlate, adjustment, halftoneOrigin, targetRect, sourceRect,
                          maskPoint, mode);
}

BOOL DrvStretchBltROPStub(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                          COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                          POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush, ROP4 rop4) {
  DEVICE* device = deviceOf(target);
  if (!device) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (journal(*device))
    return DrvStretchBltQEMFROP(target, source, mask, clip, xlate, adjustment, halftoneOrigin, targetRect, sourceRect,
                                maskPoint, mode, brush, rop4);
  return DirectStretchBltROP(target, source, mask, clip, xlate, adjustment, halftoneOrigin, targetRect, sourceRect,
                             maskPoint, mode, brush, rop4);
}

BOOL DrvCopyBitsStub(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                     POINTL* sourcePoint) {
  StubLog log("DrvCopyBitsStub");
  DEVICE* device = deviceOf(target);
  if (!device) return invalidDevice("DrvCopyBitsStub");
  if (journal(*device)) return DrvCopyBitsQEMF(target, source, clip, xlate, targetRect, sourcePoint);
  return DirectCopyBits(target, source, clip, xlate, targetRect, sourcePoint);
}

BOOL DrvTextOutStub(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
                    BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL* brushOrigin, MIX mix) {
  StubLog log("DrvTextOutStub");
  DEVICE* device = deviceOf(surface);
  if (!device || !string || !font) return invalidDevice("DrvTextOutStub");
  if (journal(*device))
    return DrvTextOutQEMF(surface, string, font, clip, extra, opaque, foreground, opaqueBrush, brushOrigin, mix);
  return guarded(nullptr, [&] {
    return EngTextOut(device->psoBand, string, font, clip, extra, opaque, foreground, opaqueBrush, brushOrigin, mix);
  });
}

// ---------------------------------------------------- direct drawing

BOOL DirectCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                    POINTL* sourcePoint) {
  Log(LOG_STEP, "BITBLT:DrvCopyBits--entry");
  BOOL result = FALSE;
  if (source && source->iType != STYPE_BITMAP) {
    // A copy from the device itself has nothing to read: the target turns
    // white.
    result = EngEraseSurface(target, targetRect, 0xFFFFFFFF);
  } else if (DEVICE* device = deviceOf(target); device && target && targetRect && sourcePoint) {
    if (device->ulHalftoning == 4) {
      RECTL from{sourcePoint->x, sourcePoint->y, sourcePoint->x + (targetRect->right - targetRect->left),
                 sourcePoint->y + (targetRect->bottom - targetRect->top)};
      POINTL origin{0, 0};
      result = guarded("DR:BITBLT:DrvStretchBlt-Exception", [&] {
        return EngStretchBlt(device->psoBand, source, nullptr, clip, xlate, nullptr, &origin, targetRect, &from,
                             nullptr, HALFTONE_MODE);
      });
    } else {
      result = guarded(nullptr,
                       [&] { return EngCopyBits(device->psoBand, source, clip, xlate, targetRect, sourcePoint); });
    }
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  Log(LOG_STEP, "BITBLT:DrvCopyBits--exit");
  return result;
}

BOOL DirectStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                      COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                      POINTL* maskPoint, ULONG mode) {
  DEVICE* device = deviceOf(target);
  if (!device) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // One-bit output is halftoned whatever the caller asked.
  if (device->ulHalftoning == 4) mode = HALFTONE_MODE;
  return guarded("DR:BITBLT:DrvStretchBlt-Exception", [&] {
    return EngStretchBlt(device->psoBand, source, mask, clip, xlate, adjustment, halftoneOrigin, targetRect,
                         sourceRect, maskPoint, mode);
  });
}

BOOL DirectStretchBltROP(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                         COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* targetRect, RECTL* sourceRect,
                         POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush, ROP4 rop4) {
  DEVICE* device = deviceOf(target);
  if (!device) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (device->ulHalftoning == 4) mode = HALFTONE_MODE;
  return guarded("DR:BITBLT:DrvStretchBlt-Exception", [&] {
    return EngStretchBltROP(device->psoBand, source, mask, clip, xlate, adjustment, halftoneOrigin, targetRect,
                            sourceRect, maskPoint, mode, brush, rop4);
  });
}

BOOL DirectBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                  POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4) {
  DEVICE* device = deviceOf(target);
  if (!device) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return guarded("DR:BITBLT:DrvBitBlt exception occurred", [&] {
    return EngBitBlt(device->psoBand, source, mask, clip, xlate, targetRect, sourcePoint, maskPoint, brush,
                     brushOrigin, rop4);
  });
}

BOOL DirectAlphaBlend(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
                      RECTL* sourceRect, BLENDOBJ* blend) {
  DEVICE* device = deviceOf(target);
  if (!device) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return guarded("DR:BITBLT:DrvAlphaBlend exception occurred",
                 [&] { return EngAlphaBlend(device->psoBand, source, clip, xlate, targetRect, sourceRect, blend); });
}

}  // namespace driver
