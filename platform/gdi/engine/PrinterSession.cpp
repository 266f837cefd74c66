// The graphics engine's printer contexts: for a printer of the spooler with
// a recorded driver, the engine loads the driver's rendering library from
// the driver folder, enables it and its device, and drives it through each
// document. Pages are drawn by the drawing module into one page bitmap; a
// banding driver then receives the page band by band, each band copied into
// its banding surface in the surface's format.
//
// When the driver record names a configuration file (the interface library)
// with DrvDocumentEvent, the library hears of every call on the context:
// it makes the devmode the driver is enabled with, may send escapes of its
// own, and may refuse a call, which then fails.
#include "platform/gdi/engine/Drawing.h"
#include "platform/gdi/engine/Surfaces.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace platform::gdi::engine {
namespace {

using platform::gdi::PixelPath;
using platform::gdi::PrinterBlend;
using platform::gdi::PrinterBlit;
using platform::gdi::PrinterBrush;
using platform::gdi::PrinterText;

std::u16string wide(const std::string& text) { return platform::resources::fromAnsi(text); }

// Events the library causes itself (its escapes while it handles an event)
// are not told back to it: they go straight to the driver.
thread_local int eventDepth = 0;

class EnginePrinter;
std::mutex sessionsLock;
std::set<EnginePrinter*>& sessions() {
  static auto* table = new std::set<EnginePrinter*>;
  return *table;
}

// The source of a transfer or blend handed to the driver: a 32-bit bitmap
// over the call's pixels (0x00RRGGBB, top row first; the top byte is a
// blend's alpha).
struct PixelSurface {
  PixelSurface(const std::vector<std::uint32_t>& pixels, int width, int height) {
    xlate.flXlate = 0;
    xlate.swapRedBlue = true;
    HBITMAP bitmap = EngCreateBitmap(SIZEL{width, height}, width * 4, BMF_32BPP, BMF_TOPDOWN,
                                     const_cast<std::uint32_t*>(pixels.data()));
    if (!bitmap) return;
    handle = reinterpret_cast<HSURF>(bitmap);
    object = EngLockSurface(handle);
  }
  ~PixelSurface() {
    if (object) EngUnlockSurface(object);
    if (handle) EngDeleteSurface(handle);
  }
  PixelSurface(const PixelSurface&) = delete;
  PixelSurface& operator=(const PixelSurface&) = delete;

  HSURF handle = nullptr;
  SURFOBJ* object = nullptr;
  XlateObject xlate;  // its pixels to the driver's colours (0x00BBGGRR)
};

// A band never exceeds the page: the loop ends after as many bands as the
// page has rows or columns, whatever origins the driver answers.
class EnginePrinter : public PrinterDriverSession {
 public:
  ~EnginePrinter() override {
    {
      std::lock_guard<std::mutex> guard(sessionsLock);
      sessions().erase(this);
    }
    if (inDoc_) endDoc(true);
    if (surface_ && disableSurface_) disableSurface_(pdev_);
    if (pdev_ && disablePdev_) disablePdev_(pdev_);
    if (module_) {
      if (auto disable = function<PFN_DrvDisableDriver>(module_, "DrvDisableDriver")) disable();
      FreeLibrary(module_);
    }
    // A context that was never made still hands the devmode back, so that
    // the library frees it.
    if (madeDevmode_) contextMade(nullptr);
    if (interface_) FreeLibrary(interface_);
    if (printer_) ClosePrinter(printer_);
  }

  // Null with the last error 0 when the printer has no driver.
  // `devMode` is the narrow record CreateDCA was given; the driver gets it
  // widened.
  static std::unique_ptr<EnginePrinter> open(const std::string& device, const void* devMode) {
    std::vector<BYTE> given;
    if (devMode) {
      given = platform::spooler::wideDevmode(static_cast<const DEVMODEA*>(devMode));
      if (given.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
    }
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(device.c_str()), &printer, nullptr)) {
      SetLastError(0);
      return nullptr;
    }
    auto session = std::unique_ptr<EnginePrinter>(new EnginePrinter);
    session->printer_ = printer;
    session->given_ = std::move(given);
    DWORD needed = 0;
    GetPrinterDriverA(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed ? needed : 1);
    if (!needed || !GetPrinterDriverA(printer, nullptr, 2, info.data(), needed, &needed)) {
      SetLastError(0);
      return nullptr;
    }
    const auto* driver = reinterpret_cast<const DRIVER_INFO_2A*>(info.data());
    const DEVMODEW* devmode =
        session->given_.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(session->given_.data());
    if (!session->makeDevmode(device, *driver, devmode)) return nullptr;
    if (!devmode) session->printerDefaults(device, devmode);
    if (!session->enable(device, driver->pDriverPath, devmode)) return nullptr;
    std::lock_guard<std::mutex> guard(sessionsLock);
    sessions().insert(session.get());
    return session;
  }

  PrinterPageLayout layout() const override { return layout_; }
  HMODULE driverModule() const override { return module_; }
  DWORD job() const override { return inDoc_ ? job_ : 0; }
  bool aborted() const { return aborted_; }

  bool startDoc(const char* documentName) override {
    // The job's datatype is the one the driver spools in (its page journal,
    // or raw printer data).
    std::string datatype = "RAW";
    if (querySpoolType_) {
      WCHAR answer[64] = {};
      if (querySpoolType_(pdev_, answer)) {
        datatype.clear();
        for (int i = 0; i < 63 && answer[i]; ++i) datatype.push_back(answer[i] < 0x80 ? static_cast<char>(answer[i]) : '?');
      }
    }
    DOC_INFO_1A doc{const_cast<LPSTR>(documentName), nullptr, datatype.data()};
    const DWORD job = StartDocPrinterA(printer_, 1, reinterpret_cast<LPBYTE>(&doc));
    if (!job) return false;
    job_ = job;
    inDoc_ = true;
    aborted_ = false;
    std::u16string name = wide(documentName);
    if (!startDoc_ || !startDoc_(surfaceObject_, name.data(), job)) {
      const DWORD error = GetLastError();
      EndDocPrinter(printer_);
      inDoc_ = false;
      SetLastError(error ? error : ERROR_GEN_FAILURE);
      return false;
    }
    return true;
  }

  // The spooler hears of each page, so that the job counts its pages and
  // their printing.
  bool startPage() override {
    page_.clear();
    brushes_.clear();
    if (inDoc_) StartPagePrinter(printer_);
    return startPage_ && startPage_(surfaceObject_);
  }

  bool endPage(const std::uint8_t* pixels, int width, int height, std::size_t stride) override {
    const bool sent = sendPage(pixels, width, height, stride);
    if (sent && inDoc_) EndPagePrinter(printer_);
    return sent;
  }

  bool sendPage(const std::uint8_t* pixels, int width, int height, std::size_t stride) {
    if (!banding_) {
      if (pixels) copyBand(pixels, width, height, stride, POINTL{0, 0});
      return sendPage_ && sendPage_(surfaceObject_);
    }
    // The page's drawing is played into each band: what the context drew
    // itself first, then the driver's share in the order it was drawn.
    POINTL origin{0, 0};
    if (!startBanding_ || !startBanding_(surfaceObject_, &origin)) return false;
    const long limit = static_cast<long>(width) + height + 2;
    for (long band = 0; band < limit; ++band) {
      if (origin.x == -1 && origin.y == -1) {
        page_.clear();
        return true;
      }
      copyBand(pixels, width, height, stride, origin);
      const RECTL area{origin.x, origin.y, origin.x + surfaceObject_->sizlBitmap.cx,
                       origin.y + surfaceObject_->sizlBitmap.cy};
      for (const Command& command : page_)
        if (!command(area, -origin.x, -origin.y)) return false;
      if (!nextBand_(surfaceObject_, &origin)) return false;
    }
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }

  // ------------------------------------------------ drawing for the driver

  bool takesDrawing() const override { return banding_ || (hooks_ & kDrawingHooks) != 0; }

  bool fillPath(const PixelPath& path, bool winding, const PrinterBrush& fill, int rop2,
                const std::vector<RECT>* clip) override {
    auto shared = std::make_shared<const PrinterBrush>(fill);
    return take([this, path, winding, shared, rop2, clip = clipCopy(clip)](const RECTL& area, LONG dx, LONG dy) {
      ClipObject band = clip.bandClip(area, dx, dy);
      if (band.rects().empty()) return true;
      PathObject object = pathObject(path, dx, dy, 0);
      BrushObject solid = brushObject(shared->color);
      BrushObject& brush = shared->kind == PrinterBrush::Kind::Solid ? solid : keptBrush(*shared);
      const MIX mix = mixOf(rop2, *shared);
      const FLONG options = winding ? FP_WINDINGMODE : FP_ALTERNATEMODE;
      POINTL brushOrigin{shared->origin.x + dx, shared->origin.y + dy};
      if ((hooks_ & HOOK_FILLPATH) && fillPath_)
        return fillPath_(surfaceObject_, &object, &band, &brush, &brushOrigin, mix, options) != FALSE;
      return EngFillPath(surfaceObject_, &object, &band, &brush, &brushOrigin, mix, options) != FALSE;
    });
  }

  bool strokePath(const PixelPath& path, int width, std::uint32_t color, int rop2,
                  const std::vector<RECT>* clip) override {
    return take([this, path, width, color, rop2, clip = clipCopy(clip)](const RECTL& area, LONG dx, LONG dy) {
      ClipObject band = clip.bandClip(area, dx, dy);
      if (band.rects().empty()) return true;
      PathObject object = pathObject(path, dx, dy, 0.5);
      BrushObject brush = brushObject(color);
      XformObject identity;
      LINEATTRS line{};
      if (width <= 1) {
        line.elWidth.l = 1;
      } else {
        line.fl = LA_GEOMETRIC;
        line.iJoin = JOIN_ROUND;
        line.iEndCap = ENDCAP_ROUND;
        line.elWidth.e = static_cast<FLOATL>(width);
        line.eMiterLimit = 10;
      }
      POINTL brushOrigin{dx, dy};
      const MIX mix = mixOf(rop2);
      if ((hooks_ & HOOK_STROKEPATH) && strokePath_)
        return strokePath_(surfaceObject_, &object, &band, &identity, &brush, &brushOrigin, &line, mix) != FALSE;
      return EngStrokePath(surfaceObject_, &object, &band, &identity, &brush, &brushOrigin, &line, mix) != FALSE;
    });
  }

  bool blit(const PrinterBlit& call, const std::vector<RECT>* clip) override {
    auto shared = std::make_shared<const PrinterBlit>(call);
    return take([this, shared, clip = clipCopy(clip)](const RECTL& area, LONG dx, LONG dy) {
      ClipObject band = clip.bandClip(area, dx, dy);
      if (band.rects().empty()) return true;
      return blitBand(*shared, band, dx, dy);
    });
  }

  bool alphaBlend(const PrinterBlend& call, const std::vector<RECT>* clip) override {
    auto shared = std::make_shared<const PrinterBlend>(call);
    return take([this, shared, clip = clipCopy(clip)](const RECTL& area, LONG dx, LONG dy) {
      ClipObject band = clip.bandClip(area, dx, dy);
      if (band.rects().empty()) return true;
      return blendBand(*shared, band, dx, dy);
    });
  }

  bool text(const PrinterText& call, const std::vector<RECT>* clip) override {
    auto shared = std::make_shared<const PrinterText>(call);
    return take([this, shared, clip = clipCopy(clip)](const RECTL& area, LONG dx, LONG dy) {
      ClipObject band = clip.bandClip(area, dx, dy);
      if (band.rects().empty()) return true;
      return textBand(*shared, band, dx, dy);
    });
  }

  int escape(int code, int inSize, const void* in, int outSize, void* out) override {
    if (!escape_) return 0;
    return static_cast<int>(escape_(surfaceObject_, static_cast<ULONG>(code), static_cast<ULONG>(inSize),
                                    const_cast<void*>(in), static_cast<ULONG>(outSize), out));
  }

  bool documentStep(HDC dc, DocumentStep step, const DocumentStepData& data) override {
    if (!documentEvent_) return true;
    switch (step) {
      case DocumentStep::ContextMade:
        contextMade(dc);
        return true;
      case DocumentStep::StartDocPre: {
        const DOCINFOA* given = data.document;
        std::u16string name = wide(given && given->lpszDocName ? given->lpszDocName : "");
        std::u16string output = wide(given && given->lpszOutput ? given->lpszOutput : "");
        std::u16string datatype = wide(given && given->lpszDatatype ? given->lpszDatatype : "");
        DOCINFOW document{static_cast<int>(sizeof(DOCINFOW)), name.c_str(),
                          given && given->lpszOutput ? output.c_str() : nullptr,
                          given && given->lpszDatatype ? datatype.c_str() : nullptr, given ? given->fwType : 0};
        DOCINFOW* place = &document;
        return event(dc, DOCUMENTEVENT_STARTDOCPRE, sizeof place, &place, 0, nullptr);
      }
      case DocumentStep::StartDocPost: {
        LONG job = static_cast<LONG>(job_);
        return event(dc, DOCUMENTEVENT_STARTDOCPOST, sizeof job, &job, 0, nullptr);
      }
      case DocumentStep::StartPage:
        return event(dc, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr);
      case DocumentStep::EndPage:
        return event(dc, DOCUMENTEVENT_ENDPAGE, 0, nullptr, 0, nullptr);
      case DocumentStep::EndDocPre:
        return event(dc, DOCUMENTEVENT_ENDDOCPRE, 0, nullptr, 0, nullptr);
      case DocumentStep::EndDocPost:
        return event(dc, DOCUMENTEVENT_ENDDOCPOST, 0, nullptr, 0, nullptr);
      case DocumentStep::AbortDoc:
        return event(dc, DOCUMENTEVENT_ABORTDOC, 0, nullptr, 0, nullptr);
      case DocumentStep::DeleteDC:
        return event(dc, DOCUMENTEVENT_DELETEDC, 0, nullptr, 0, nullptr);
      case DocumentStep::Escape: {
        DOCEVENT_ESCAPE escape{data.escape, data.inSize, data.in};
        return event(dc, DOCUMENTEVENT_ESCAPE, sizeof escape, &escape, static_cast<ULONG>(data.outSize), data.out);
      }
    }
    return true;
  }

  bool endDoc(bool abort) override {
    if (!inDoc_) return true;
    if (abort) aborted_ = true;
    const BOOL ended = endDoc_ ? endDoc_(surfaceObject_, abort ? ED_ABORTDOC : 0) : FALSE;
    const DWORD error = GetLastError();
    EndDocPrinter(printer_);
    inDoc_ = false;
    if (!ended) SetLastError(error);
    return ended != FALSE;
  }

 private:
  EnginePrinter() = default;

  static constexpr FLONG kDrawingHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_STROKEPATH |
                                         HOOK_FILLPATH | HOOK_STROKEANDFILLPATH | HOOK_COPYBITS | HOOK_STRETCHBLTROP |
                                         HOOK_ALPHABLEND;

  // One drawing of the page, played onto the driver's surface for the part
  // `area` of the page (page pixels), moved by (dx, dy) onto the surface.
  using Command = std::function<bool(const RECTL& area, LONG dx, LONG dy)>;

  // A banding driver receives the drawing band by band at the page's end;
  // any other driver at once, over the whole page.
  bool take(Command command) {
    if (banding_) {
      page_.push_back(std::move(command));
      return true;
    }
    const RECTL page{0, 0, layout_.printableWidth, layout_.printableHeight};
    command(page, 0, 0);
    return true;
  }

  static ClipObject clipCopy(const std::vector<RECT>* clip) {
    if (!clip) return ClipObject();
    std::vector<RECTL> rects;
    for (const RECT& r : *clip) rects.push_back(RECTL{r.left, r.top, r.right, r.bottom});
    return ClipObject(std::move(rects));
  }

  static MIX mixOf(int rop2) { return static_cast<MIX>(rop2 | (rop2 << 8)); }
  // The gaps of a hatch on a transparent background are left alone: the
  // background mix is then "no operation".
  static bool leavesGaps(const PrinterBrush& brush) {
    return brush.kind == PrinterBrush::Kind::Hatch && !brush.opaqueBackground;
  }
  static MIX mixOf(int rop2, const PrinterBrush& brush) {
    return static_cast<MIX>(rop2 | ((leavesGaps(brush) ? R2_NOP : rop2) << 8));
  }

  // The drawing module's path (pixel centres at half units) as the
  // driver's, moved onto the surface: a stroke's points move by `shift`
  // onto the pixel centres (whole numbers); a fill's outline keeps the
  // module's units, so that a rectangle's edges lie on whole numbers and
  // survive the journal's whole-pixel points.
  static PathObject pathObject(const PixelPath& path, LONG dx, LONG dy, double shift) {
    PathObject object;
    for (const PixelPath::Element& e : path.elements) {
      auto at = [&](int k) { return PathPoint{e.x[k] - shift + dx, e.y[k] - shift + dy}; };
      switch (e.op) {
        case PixelPath::Op::Move: object.moveTo(at(0)); break;
        case PixelPath::Op::Line: object.lineTo(at(0)); break;
        case PixelPath::Op::Curve: object.bezierTo(at(0), at(1), at(2)); break;
        case PixelPath::Op::Close: object.closeFigure(); break;
      }
    }
    return object;
  }

  // A solid brush the driver may realize.
  BrushObject brushObject(std::uint32_t pixel) {
    BrushObject brush(pixelToBgr(pixel));
    if (surfaceObject_->iBitmapFormat == BMF_1BPP) {
      const unsigned grey = (((pixel >> 16) & 0xFF) * 30 + ((pixel >> 8) & 0xFF) * 59 + (pixel & 0xFF) * 11) / 100;
      brush.iSolidColor = grey >= 128 ? 1 : 0;
    }
    if (realizeBrush_) {
      brush.realize = [this](BrushObject& b, ULONG hatch) {
        return realizeBrush_(&b, surfaceObject_, nullptr, nullptr, nullptr, hatch);
      };
    }
    return brush;
  }

  // A hatch or pattern brush as the engine hands it to the driver: a hatch
  // with the translation of its two colours, a pattern as a bitmap of one
  // bit a pixel when it has no more than two colours (as a monochrome
  // pattern brush is), else of 32 bits a pixel.
  BrushObject brushObject(const PrinterBrush& from) {
    if (from.kind == PrinterBrush::Kind::Solid) return brushObject(from.color);
    BrushObject brush(0);
    if (from.kind == PrinterBrush::Kind::Hatch) {
      brush = BrushObject::hatch(static_cast<ULONG>(from.hatch), pixelToBgr(from.color), pixelToBgr(from.background));
      brush.ownedXlate = std::make_unique<XlateObject>(
          std::vector<ULONG>{pixelToBgr(from.background), pixelToBgr(from.color)});
    } else {
      std::unique_ptr<XlateObject> xlate;
      HSURF surface = patternSurface(from, xlate);
      if (!surface) return brushObject(from.color);
      brush = BrushObject::pattern(surface, xlate.get());
      brush.ownedXlate = std::move(xlate);
      brush.ownedPattern = std::shared_ptr<void>(surface, [](void* handle) {
        EngDeleteSurface(static_cast<HSURF>(handle));
      });
    }
    if (realizeBrush_) {
      brush.realize = [this](BrushObject& b, ULONG hatch) {
        SURFOBJ* pattern = b.patternSurface ? EngLockSurface(b.patternSurface) : nullptr;
        const BOOL done = realizeBrush_(&b, surfaceObject_, pattern, nullptr, b.ownedXlate.get(), hatch);
        if (pattern) EngUnlockSurface(pattern);
        return done;
      };
    }
    return brush;
  }

  // The page's hatch or pattern brush of these colours, hatch or tile: a
  // brush drawn again keeps its realization, so that the driver realizes
  // it once a page (and the journal records it once).
  BrushObject& keptBrush(const PrinterBrush& from) {
    auto same = [&from](const KeptBrush& kept) {
      const PrinterBrush& k = kept.key;
      return k.kind == from.kind && k.color == from.color && k.background == from.background &&
             k.hatch == from.hatch && k.tileWidth == from.tileWidth && k.tileHeight == from.tileHeight &&
             k.tile == from.tile;
    };
    auto found = std::find_if(brushes_.begin(), brushes_.end(), same);
    if (found != brushes_.end()) return *found->brush;
    if (brushes_.size() >= kKeptBrushes) brushes_.erase(brushes_.begin());
    brushes_.push_back(KeptBrush{from, std::make_unique<BrushObject>(brushObject(from))});
    return *brushes_.back().brush;
  }

  static HSURF patternSurface(const PrinterBrush& from, std::unique_ptr<XlateObject>& xlate) {
    const LONG width = from.tileWidth, height = from.tileHeight;
    if (width <= 0 || height <= 0 || from.tile.size() != static_cast<std::size_t>(width) * height) return nullptr;
    std::vector<std::uint32_t> colours;
    for (std::uint32_t pixel : from.tile) {
      if (std::find(colours.begin(), colours.end(), pixel & 0xFFFFFF) == colours.end())
        colours.push_back(pixel & 0xFFFFFF);
      if (colours.size() > 2) break;
    }
    const bool oneBit = colours.size() <= 2;
    HBITMAP bitmap = EngCreateBitmap(SIZEL{width, height}, 0, oneBit ? BMF_1BPP : BMF_32BPP,
                                     BMF_TOPDOWN | BMF_USERMEM, nullptr);
    if (!bitmap) return nullptr;
    HSURF surface = reinterpret_cast<HSURF>(bitmap);
    SURFOBJ* object = EngLockSurface(surface);
    for (LONG y = 0; y < height; ++y) {
      BYTE* row = static_cast<BYTE*>(object->pvScan0) + static_cast<std::ptrdiff_t>(y) * object->lDelta;
      for (LONG x = 0; x < width; ++x) {
        const std::uint32_t pixel = from.tile[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
        if (!oneBit) {
          std::memcpy(row + 4 * x, &pixel, 4);
        } else if (colours.size() == 2 && pixel == colours[1]) {
          row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
      }
    }
    EngUnlockSurface(object);
    if (oneBit) {
      if (colours.size() < 2) colours.resize(2, colours.empty() ? 0 : colours[0]);
      xlate = std::make_unique<XlateObject>(std::vector<ULONG>{pixelToBgr(colours[0]), pixelToBgr(colours[1])});
    } else {
      xlate = std::make_unique<XlateObject>();
      xlate->flXlate = 0;
      xlate->swapRedBlue = true;
    }
    return surface;
  }

  bool blitBand(const PrinterBlit& call, ClipObject& clip, LONG dx, LONG dy) {
    RECTL target{call.destination.left + dx, call.destination.top + dy, call.destination.right + dx,
                 call.destination.bottom + dy};
    const BYTE rop3 = static_cast<BYTE>((call.rop >> 16) & 0xFF);
    // A hatch's gaps on a transparent background keep the target.
    const ROP4 rop4 = static_cast<ROP4>(rop3 | ((leavesGaps(call.brush) ? 0xAA : rop3) << 8));
    BrushObject solid = brushObject(call.brush.color);
    BrushObject& brush = call.brush.kind == PrinterBrush::Kind::Solid ? solid : keptBrush(call.brush);
    POINTL brushOrigin{call.brush.origin.x + dx, call.brush.origin.y + dy};
    if (call.sourcePixels.empty()) {
      if ((hooks_ & HOOK_BITBLT) && bitBlt_)
        return bitBlt_(surfaceObject_, nullptr, nullptr, &clip, nullptr, &target, nullptr, nullptr, &brush,
                       &brushOrigin, rop4) != FALSE;
      return EngBitBlt(surfaceObject_, nullptr, nullptr, &clip, nullptr, &target, nullptr, nullptr, &brush,
                       &brushOrigin, rop4) != FALSE;
    }
    PixelSurface source(call.sourcePixels, call.sourceWidth, call.sourceHeight);
    if (!source.object) return false;
    XlateObject& xlate = source.xlate;
    RECTL from{call.source.left, call.source.top, call.source.right, call.source.bottom};
    const bool sameSize = target.right - target.left == from.right - from.left &&
                          target.bottom - target.top == from.bottom - from.top && target.right > target.left &&
                          target.bottom > target.top && from.right > from.left && from.bottom > from.top;
    POINTL sourcePoint{from.left, from.top};
    if (sameSize && rop3 == 0xCC) {
      if ((hooks_ & HOOK_COPYBITS) && copyBits_)
        return copyBits_(surfaceObject_, source.object, &clip, &xlate, &target, &sourcePoint) != FALSE;
      return EngCopyBits(surfaceObject_, source.object, &clip, &xlate, &target, &sourcePoint) != FALSE;
    }
    if (sameSize) {
      if ((hooks_ & HOOK_BITBLT) && bitBlt_)
        return bitBlt_(surfaceObject_, source.object, nullptr, &clip, &xlate, &target, &sourcePoint, nullptr, &brush,
                       &brushOrigin, rop4) != FALSE;
      return EngBitBlt(surfaceObject_, source.object, nullptr, &clip, &xlate, &target, &sourcePoint, nullptr, &brush,
                       &brushOrigin, rop4) != FALSE;
    }
    const ULONG mode = static_cast<ULONG>(call.stretchMode);
    if (rop3 == 0xCC) {
      if ((hooks_ & HOOK_STRETCHBLT) && stretchBlt_)
        return stretchBlt_(surfaceObject_, source.object, nullptr, &clip, &xlate, nullptr, nullptr, &target, &from,
                           nullptr, mode) != FALSE;
      return EngStretchBlt(surfaceObject_, source.object, nullptr, &clip, &xlate, nullptr, nullptr, &target, &from,
                           nullptr, mode) != FALSE;
    }
    if ((hooks_ & HOOK_STRETCHBLTROP) && stretchBltRop_)
      return stretchBltRop_(surfaceObject_, source.object, nullptr, &clip, &xlate, nullptr, nullptr, &target, &from,
                            nullptr, mode, &brush, rop4) != FALSE;
    return EngStretchBltROP(surfaceObject_, source.object, nullptr, &clip, &xlate, nullptr, nullptr, &target, &from,
                            nullptr, mode, &brush, rop4) != FALSE;
  }

  bool blendBand(const PrinterBlend& call, ClipObject& clip, LONG dx, LONG dy) {
    RECTL target{call.destination.left + dx, call.destination.top + dy, call.destination.right + dx,
                 call.destination.bottom + dy};
    PixelSurface source(call.sourcePixels, call.sourceWidth, call.sourceHeight);
    if (!source.object) return false;
    RECTL from{call.source.left, call.source.top, call.source.right, call.source.bottom};
    BLENDOBJ blend{call.function};
    if ((hooks_ & HOOK_ALPHABLEND) && alphaBlend_)
      return alphaBlend_(surfaceObject_, source.object, &clip, &source.xlate, &target, &from, &blend) != FALSE;
    return EngAlphaBlend(surfaceObject_, source.object, &clip, &source.xlate, &target, &from, &blend) != FALSE;
  }

  bool textBand(const PrinterText& call, ClipObject& clip, LONG dx, LONG dy) {
    std::u16string characters;
    for (char c : call.text) characters.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    std::vector<POINTL> origins;
    for (const POINT& p : call.origins) origins.push_back(POINTL{p.x + dx, p.y + dy});
    StringObject string(characters, origins);
    string.font = call.font;
    string.reference = POINTL{call.reference.x + dx, call.reference.y + dy};
    string.align = call.align;
    string.options = call.options;
    string.hasRect = call.hasRect;
    string.rect = RECTL{call.rect.left + dx, call.rect.top + dy, call.rect.right + dx, call.rect.bottom + dy};
    string.advances = call.advances;
    string.bkMode = call.bkMode;
    string.charExtra = call.charExtra;
    const LOGFONTA& f = call.font;
    FontObject font(f, call.emPixels > 0 ? call.emPixels : f.lfHeight ? std::labs(f.lfHeight) : 16);
    font.sizLogResPpi = SIZE{layout_.dpiX, layout_.dpiY};
    font.glyphMode = getGlyphMode_ ? getGlyphMode_(pdev_, &font) : FO_GLYPHBITS;
    BrushObject foreground = brushObject(call.color);
    BrushObject background = brushObject(call.background);
    const bool opaqueRect = call.hasRect && (call.options & ETO_OPAQUE);
    RECTL* opaque = opaqueRect ? &string.rect : nullptr;
    POINTL brushOrigin{dx, dy};
    const MIX mix = call.bkMode == OPAQUE ? MIX_COPYPEN : static_cast<MIX>(R2_COPYPEN | (R2_NOP << 8));
    // The background of the text's cell in OPAQUE mode, which a driver
    // that draws outlines does not paint itself: upright, as the opaque
    // rectangle; turned, as a fill of the turned cell before the text.
    RECTL cell{};
    if (!opaque && call.bkMode == OPAQUE && font.glyphMode == FO_PATHOBJ) {
      const POINT* c = call.cell;
      if (c[0].y == c[1].y && c[0].x == c[3].x) {
        cell = RECTL{std::min(c[0].x, c[2].x) + dx, std::min(c[0].y, c[2].y) + dy, std::max(c[0].x, c[2].x) + dx,
                     std::max(c[0].y, c[2].y) + dy};
        opaque = &cell;
      } else {
        // Corners at pixel centres, as every other fill from a context
        // reaches the driver (and as a journal's replay of it does).
        PathObject turned;
        auto corner = [&](const POINT& p) { return PathPoint{p.x + dx + 0.5, p.y + dy + 0.5}; };
        turned.moveTo(corner(c[0]));
        for (int k = 1; k < 4; ++k) turned.lineTo(corner(c[k]));
        turned.closeFigure();
        const bool filled = (hooks_ & HOOK_FILLPATH) && fillPath_
                                ? fillPath_(surfaceObject_, &turned, &clip, &background, &brushOrigin, MIX_COPYPEN,
                                            FP_WINDINGMODE) != FALSE
                                : EngFillPath(surfaceObject_, &turned, &clip, &background, &brushOrigin, MIX_COPYPEN,
                                              FP_WINDINGMODE) != FALSE;
        if (!filled) return false;
      }
    }
    if ((hooks_ & HOOK_TEXTOUT) && textOut_)
      return textOut_(surfaceObject_, &string, &font, &clip, nullptr, opaque, &foreground, &background, &brushOrigin,
                      mix) != FALSE;
    return EngTextOut(surfaceObject_, &string, &font, &clip, nullptr, opaque, &foreground, &background, &brushOrigin,
                      mix) != FALSE;
  }

  // The printer's interface library makes the devmode of the context from
  // the application's (CREATEDCPRE); the driver is enabled with a copy,
  // since the library frees its own when it hears the context was made.
  // A library that does not load, or has no events, leaves the
  // application's devmode in place.
  bool makeDevmode(const std::string& device, const DRIVER_INFO_2A& driver, const DEVMODEW*& devmode) {
    const std::string configFile = driver.pConfigFile ? driver.pConfigFile : "";
    if (configFile.empty()) return true;
    interface_ = LoadLibraryA(configFile.c_str());
    if (!interface_) return true;
    documentEvent_ = function<DrvDocumentEventFunction>(interface_, "DrvDocumentEvent");
    if (!documentEvent_) return true;
    std::u16string driverName = wide(driver.pName ? driver.pName : "");
    std::u16string deviceName = wide(device);
    DOCEVENT_CREATEDCPRE create{driverName.data(), deviceName.data(), const_cast<DEVMODEW*>(devmode), FALSE};
    DEVMODEW* made = nullptr;
    // A refusal fails the context; what the library made before refusing
    // is its own to free.
    if (!event(nullptr, DOCUMENTEVENT_CREATEDCPRE, sizeof create, &create, sizeof made, &made)) return false;
    madeDevmode_ = made;
    if (made) {
      const std::size_t size = static_cast<std::size_t>(made->dmSize) + made->dmDriverExtra;
      const auto* bytes = reinterpret_cast<const BYTE*>(made);
      devmode_.assign(bytes, bytes + std::max(size, sizeof(DEVMODEW)));
      devmode = reinterpret_cast<const DEVMODEW*>(devmode_.data());
    }
    return true;
  }

  // A context asked for without settings prints with the printer's own, as
  // the driver's interface library gives them (a driver is never enabled
  // without a devmode). None when the library answers none: the driver
  // then decides.
  void printerDefaults(const std::string& device, const DEVMODEW*& devmode) {
    std::u16string name = wide(device);
    const LONG size = DocumentPropertiesW(nullptr, printer_, name.data(), nullptr, nullptr, 0);
    if (size <= 0) return;
    devmode_.assign(std::max<std::size_t>(static_cast<std::size_t>(size), sizeof(DEVMODEW)), 0);
    if (DocumentPropertiesW(nullptr, printer_, name.data(), devmode_.data(), nullptr, DM_OUT_BUFFER) < 0) {
      devmode_.clear();
      return;
    }
    devmode = reinterpret_cast<const DEVMODEW*>(devmode_.data());
  }

  // CREATEDCPOST: the library gets back the devmode it made (null `dc`:
  // the context could not be made). Its answer does not undo the context.
  void contextMade(HDC dc) {
    if (!documentEvent_) return;
    DEVMODEW* made = madeDevmode_;
    madeDevmode_ = nullptr;
    event(dc, DOCUMENTEVENT_CREATEDCPOST, sizeof made, &made, 0, nullptr);
  }

  // One event; false when the library refused it (its error kept, or
  // ERROR_GEN_FAILURE when it set none). Events it causes itself are not
  // told back to it.
  bool event(HDC dc, int number, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
    if (!documentEvent_ || eventDepth > 0) return true;
    ++eventDepth;
    SetLastError(ERROR_SUCCESS);
    const int answer = documentEvent_(printer_, dc, number, inSize, in, outSize, out);
    const DWORD error = GetLastError();
    --eventDepth;
    if (answer != DOCUMENTEVENT_FAILURE) return true;
    SetLastError(error ? error : ERROR_GEN_FAILURE);
    return false;
  }

  template <typename F>
  static F function(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }
  template <typename F>
  F entry(ULONG index) const {
    for (const DRVFN& each : table_)
      if (each.iFunc == index) return reinterpret_cast<F>(each.pfn);
    return nullptr;
  }

  bool enable(const std::string& device, const char* driverPath, const DEVMODEW* devMode) {
    module_ = LoadLibraryA(driverPath);
    if (!module_) return false;
    auto enableDriver = function<PFN_DrvEnableDriver>(module_, "DrvEnableDriver");
    DRVENABLEDATA data{};
    if (!enableDriver || !enableDriver(DDI_DRIVER_VERSION_NT5, sizeof data, &data)) {
      if (!GetLastError()) SetLastError(ERROR_BAD_DRIVER_LEVEL);
      return false;
    }
    table_.assign(data.pdrvfn, data.pdrvfn + data.c);
    auto enablePdev = entry<PFN_DrvEnablePDEV>(INDEX_DrvEnablePDEV);
    auto completePdev = entry<PFN_DrvCompletePDEV>(INDEX_DrvCompletePDEV);
    disablePdev_ = entry<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV);
    auto enableSurface = entry<PFN_DrvEnableSurface>(INDEX_DrvEnableSurface);
    disableSurface_ = entry<PFN_DrvDisableSurface>(INDEX_DrvDisableSurface);
    startDoc_ = entry<PFN_DrvStartDoc>(INDEX_DrvStartDoc);
    endDoc_ = entry<PFN_DrvEndDoc>(INDEX_DrvEndDoc);
    startPage_ = entry<PFN_DrvStartPage>(INDEX_DrvStartPage);
    sendPage_ = entry<PFN_DrvSendPage>(INDEX_DrvSendPage);
    startBanding_ = entry<PFN_DrvStartBanding>(INDEX_DrvStartBanding);
    nextBand_ = entry<PFN_DrvNextBand>(INDEX_DrvNextBand);
    querySpoolType_ = entry<PFN_DrvQuerySpoolType>(INDEX_DrvQuerySpoolType);
    realizeBrush_ = entry<PFN_DrvRealizeBrush>(INDEX_DrvRealizeBrush);
    fillPath_ = entry<PFN_DrvFillPath>(INDEX_DrvFillPath);
    strokePath_ = entry<PFN_DrvStrokePath>(INDEX_DrvStrokePath);
    bitBlt_ = entry<PFN_DrvBitBlt>(INDEX_DrvBitBlt);
    copyBits_ = entry<PFN_DrvCopyBits>(INDEX_DrvCopyBits);
    stretchBlt_ = entry<PFN_DrvStretchBlt>(INDEX_DrvStretchBlt);
    stretchBltRop_ = entry<PFN_DrvStretchBltROP>(INDEX_DrvStretchBltROP);
    alphaBlend_ = entry<PFN_DrvAlphaBlend>(INDEX_DrvAlphaBlend);
    textOut_ = entry<PFN_DrvTextOut>(INDEX_DrvTextOut);
    getGlyphMode_ = entry<PFN_DrvGetGlyphMode>(INDEX_DrvGetGlyphMode);
    escape_ = entry<PFN_DrvEscape>(INDEX_DrvEscape);
    if (!enablePdev || !enableSurface) {
      SetLastError(ERROR_BAD_DRIVER_LEVEL);
      return false;
    }
    std::vector<BYTE> info(1024);
    DWORD needed = 0;
    GetPrinterA(printer_, 2, info.data(), static_cast<DWORD>(info.size()), &needed);
    if (needed > info.size()) {
      info.resize(needed);
      GetPrinterA(printer_, 2, info.data(), needed, &needed);
    }
    const char* port = needed ? reinterpret_cast<const PRINTER_INFO_2A*>(info.data())->pPortName : nullptr;
    std::u16string portName = wide(port ? port : "");
    std::u16string deviceName = wide(device);
    GDIINFO gdiInfo{};
    DEVINFO devInfo{};
    SetLastError(0);
    pdev_ = enablePdev(const_cast<DEVMODEW*>(devMode), port ? portName.data() : nullptr, 0, nullptr, sizeof gdiInfo,
                       reinterpret_cast<ULONG*>(&gdiInfo), sizeof devInfo, &devInfo, reinterpret_cast<HDEV>(this),
                       deviceName.data(), printer_);
    if (!pdev_) {
      if (!GetLastError()) SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    if (completePdev) completePdev(pdev_, reinterpret_cast<HDEV>(this));
    surface_ = enableSurface(pdev_);
    if (!surface_) {
      if (!GetLastError()) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    Surface* record = findSurface(surface_);
    if (!record) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    surfaceObject_ = &record->object;
    // The driver's calls on the surface find its device through it.
    surfaceObject_->dhpdev = pdev_;
    banding_ = record->banding;
    hooks_ = record->hooks;
    if (banding_ && !nextBand_) {
      SetLastError(ERROR_BAD_DRIVER_LEVEL);
      return false;
    }
    layout_.dpiX = static_cast<int>(gdiInfo.ulLogPixelsX);
    layout_.dpiY = static_cast<int>(gdiInfo.ulLogPixelsY);
    layout_.printableWidth = static_cast<int>(gdiInfo.ulHorzRes);
    layout_.printableHeight = static_cast<int>(gdiInfo.ulVertRes);
    layout_.physicalWidth = gdiInfo.szlPhysSize.cx;
    layout_.physicalHeight = gdiInfo.szlPhysSize.cy;
    layout_.offsetX = gdiInfo.ptlPhysOffset.x;
    layout_.offsetY = gdiInfo.ptlPhysOffset.y;
    if (layout_.dpiX <= 0 || layout_.dpiY <= 0 || layout_.printableWidth <= 0 || layout_.printableHeight <= 0) {
      SetLastError(ERROR_INVALID_DATA);
      return false;
    }
    return true;
  }

  // The page's pixels under the band at `origin` into the band surface;
  // what lies outside the page, or every pixel when the context drew
  // nothing itself (no pixels), is white.
  void copyBand(const std::uint8_t* pixels, int width, int height, std::size_t stride, POINTL origin) {
    SURFOBJ& band = *surfaceObject_;
    if (!band.pvScan0) return;
    const LONG bandWidth = band.sizlBitmap.cx;
    const LONG bandHeight = band.sizlBitmap.cy;
    const bool mono = band.iBitmapFormat == BMF_1BPP;
    for (LONG y = 0; y < bandHeight; ++y) {
      BYTE* row = static_cast<BYTE*>(band.pvScan0) + static_cast<std::ptrdiff_t>(y) * band.lDelta;
      const std::size_t rowBytes = formatRowBytes(band.iBitmapFormat, bandWidth);
      std::memset(row, 0xFF, rowBytes);
      const LONG pageY = origin.y + y;
      if (!pixels || pageY < 0 || pageY >= height) continue;
      const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(pageY) * stride);
      const LONG first = std::max<LONG>(0, -origin.x);
      const LONG last = std::min<LONG>(bandWidth, width - origin.x);
      for (LONG x = first; x < last; ++x) {
        const std::uint32_t pixel = source[origin.x + x];
        const BYTE red = static_cast<BYTE>(pixel >> 16);
        const BYTE green = static_cast<BYTE>(pixel >> 8);
        const BYTE blue = static_cast<BYTE>(pixel);
        if (mono) {
          // Set bits are white (palette entry 1).
          if ((red * 30 + green * 59 + blue * 11) / 100 < 128) row[x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
        } else {
          row[x * 3] = blue;
          row[x * 3 + 1] = green;
          row[x * 3 + 2] = red;
        }
      }
    }
  }

  HANDLE printer_ = nullptr;
  HMODULE module_ = nullptr;
  HMODULE interface_ = nullptr;  // the printer's interface library, or none
  DrvDocumentEventFunction documentEvent_ = nullptr;
  DEVMODEW* madeDevmode_ = nullptr;  // the library's, until CREATEDCPOST
  std::vector<BYTE> given_;          // the caller's settings, widened
  std::vector<BYTE> devmode_;        // the driver's copy of it
  DWORD job_ = 0;
  std::vector<DRVFN> table_;
  DHPDEV pdev_ = nullptr;
  HSURF surface_ = nullptr;
  SURFOBJ* surfaceObject_ = nullptr;
  bool banding_ = false;
  bool inDoc_ = false;
  bool aborted_ = false;
  PrinterPageLayout layout_;
  PFN_DrvDisablePDEV disablePdev_ = nullptr;
  PFN_DrvDisableSurface disableSurface_ = nullptr;
  PFN_DrvStartDoc startDoc_ = nullptr;
  PFN_DrvEndDoc endDoc_ = nullptr;
  PFN_DrvStartPage startPage_ = nullptr;
  PFN_DrvSendPage sendPage_ = nullptr;
  PFN_DrvStartBanding startBanding_ = nullptr;
  PFN_DrvNextBand nextBand_ = nullptr;
  PFN_DrvQuerySpoolType querySpoolType_ = nullptr;
  PFN_DrvRealizeBrush realizeBrush_ = nullptr;
  PFN_DrvFillPath fillPath_ = nullptr;
  PFN_DrvStrokePath strokePath_ = nullptr;
  PFN_DrvBitBlt bitBlt_ = nullptr;
  PFN_DrvCopyBits copyBits_ = nullptr;
  PFN_DrvStretchBlt stretchBlt_ = nullptr;
  PFN_DrvStretchBltROP stretchBltRop_ = nullptr;
  PFN_DrvAlphaBlend alphaBlend_ = nullptr;
  PFN_DrvTextOut textOut_ = nullptr;
  PFN_DrvGetGlyphMode getGlyphMode_ = nullptr;
  PFN_DrvEscape escape_ = nullptr;
  FLONG hooks_ = 0;
  std::vector<Command> page_;  // the page's drawing, for the bands
  struct KeptBrush {
    PrinterBrush key;
    std::unique_ptr<BrushObject> brush;
  };
  static constexpr std::size_t kKeptBrushes = 16;
  std::vector<KeptBrush> brushes_;  // the page's hatch and pattern brushes
};

// Printer contexts of every program that links the engine get drivers.
const bool installed = [] {
  setPrinterDriverFactory([](const std::string& device, const void* devMode) -> std::unique_ptr<PrinterDriverSession> {
    return EnginePrinter::open(device, devMode);
  });
  return true;
}();

}  // namespace
}  // namespace platform::gdi::engine

BOOL EngCheckAbort(SURFOBJ* surface) {
  using platform::gdi::engine::EnginePrinter;
  if (!surface) return FALSE;
  auto* session = reinterpret_cast<EnginePrinter*>(surface->hdev);
  std::lock_guard<std::mutex> guard(platform::gdi::engine::sessionsLock);
  return platform::gdi::engine::sessions().count(session) && session->aborted() ? TRUE : FALSE;
}

HMODULE platform::gdi::printerDriverModule(HDC dc) {
  PrinterDriverSession* session = printerDriverSession(dc);
  return session ? session->driverModule() : nullptr;
}
