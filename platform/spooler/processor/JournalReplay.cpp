// The drawing records of the journal as GDI calls. Grows with the record
// kinds the rendering library writes.
#include "platform/spooler/processor/JournalReplay.h"

#include "platform/resources/resources.h"

#include <cstring>
#include <string>

namespace platform::spooler::processor {

using namespace qemf;

namespace {

// The stored raster operation byte as the context's 32-bit code.
DWORD ropOf(DWORD stored) {
  // A stretch with its own raster operation stores the four-byte form: its
  // foreground operation is the low byte.
  return (stored & 0xFF) << 16;
}

// Clears the top byte, which in a GDI colour selects palette forms rather than a colour component:
// 0x02336699 becomes 0x00336699.
COLORREF colourOf(DWORD value) { return value & 0x00FFFFFF; }

// A cubic Bezier segment from `from` through the three points, flattened.
void flatten(std::vector<POINT>& out, POINT from, const JPoint* p) {
  constexpr int kSteps = 16;
  // The start point is already in the figure, so the steps begin at 1; the last has t = 1 and
  // lands on the third point. From (0,0) through (0,16), (16,16) and (16,0), step 8 has weights
  // 0.125, 0.375, 0.375 and 0.125 and gives (8,12).
  for (int i = 1; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back(POINT{static_cast<LONG>(a * from.x + b * p[0].x + c * p[1].x + d * p[2].x + 0.5),
                        static_cast<LONG>(a * from.y + b * p[0].y + c * p[1].y + d * p[2].y + 0.5)});
  }
}

}  // namespace

// The area becomes the clip at once, so drawing that comes before any clip record is bounded too.
JournalReplay::JournalReplay(HDC dc, HRGN area) : dc_(dc), area_(area) { selectClip(nullptr); }

// The region (device units; null: none) as the clip, within the area.
void JournalReplay::selectClip(HRGN region) {
  if (!area_ || !region) {
    // With only one of the two regions, that one is the clip; with neither, the null region
    // removes the clip altogether.
    SelectClipRgn(dc_, region ? region : area_);
    return;
  }
  // CombineRgn writes into a region that must already exist, hence the empty one. If it cannot be
  // made, the clip stays as it was.
  HRGN bounded = CreateRectRgn(0, 0, 0, 0);
  if (!bounded) return;
  CombineRgn(bounded, region, area_, RGN_AND);
  SelectClipRgn(dc_, bounded);
  // The context keeps its own copy of a selected clip region, so this one is released here.
  DeleteObject(bounded);
}

// GDI does not delete an object that is selected into a context, so the stock ones are selected
// before the created ones go. The context must therefore outlive the player; neither it nor the
// area is released here.
JournalReplay::~JournalReplay() {
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  SelectObject(dc_, GetStockObject(WHITE_BRUSH));
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  for (auto& [index, object] : objects_) DeleteObject(object);
}

bool JournalReplay::playPage(const JournalReader& journal, const Page& page) {
  failed_ = false;
  // A failure does not stop the page: the remaining records still play, and the result tells
  // whether any drawing failed. Only the failure flag is reset per page; objects, path and fill
  // mode carry over if the player is used again.
  for (std::size_t i = page.firstRecord; i < page.endRecord; ++i) play(journal.records()[i]);
  return !failed_;
}

void JournalReplay::addObject(DWORD index, HGDIOBJ object) {
  // A failed creation leaves the object already under this index in place. Otherwise the map takes
  // ownership of the new handle and the old one is deleted. The new object is not selected until a
  // select record names it, even if the old one was in use.
  if (!object) return;
  deleteObject(index);
  objects_[index] = object;
}

void JournalReplay::deleteObject(DWORD index) {
  auto found = objects_.find(index);
  // Deleting an index that holds nothing is no error.
  if (found == objects_.end()) return;
  // An object in use gives way to the stock one before it goes.
  if (GetCurrentObject(dc_, OBJ_PEN) == found->second) SelectObject(dc_, GetStockObject(BLACK_PEN));
  if (GetCurrentObject(dc_, OBJ_BRUSH) == found->second) SelectObject(dc_, GetStockObject(WHITE_BRUSH));
  if (GetCurrentObject(dc_, OBJ_FONT) == found->second) SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(found->second);
  objects_.erase(found);
}

// Builds the clip region from the flattened figures. The caller owns the result, which is null
// when no figure encloses an area.
HRGN JournalReplay::pathRegion() const {
  HRGN region = nullptr;
  for (const PathFigure& figure : path_) {
    // Fewer than three points enclose nothing.
    if (figure.points.size() < 3) continue;
    // A region is in device units.
    std::vector<POINT> points = figure.points;
    // The context's current mapping is applied here. Under a mapping that doubles both axes with
    // no offset, (100,50) becomes (200,100).
    LPtoDP(dc_, points.data(), static_cast<int>(points.size()));
    HRGN part = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), fillMode_);
    if (!part) continue;
    if (!region) {
      // The first part becomes the result itself and so is not deleted; later parts are merged
      // into it and released.
      region = part;
      continue;
    }
    // Holes of the alternate rule (a glyph's counters) come from the
    // exclusive or of the figures.
    CombineRgn(region, region, part, fillMode_ == WINDING ? RGN_OR : RGN_XOR);
    DeleteObject(part);
  }
  return region;
}

// The path is filled through the context's path bracket, so that a
// printer's driver gets it as the same path fill that drew it directly
// (glyph outlines included), in order with the page's other drawing.
void JournalReplay::fillPath() {
  // With no path there is nothing to fill, and that does not count as a failure.
  if (pathRecords_.empty()) return;
  BeginPath(dc_);
  for (const Record* record : pathRecords_) {
    switch (record->type) {
      case REC_MOVETO: {
        const auto p = record->fixed<PointRecord>();
        MoveToEx(dc_, p.x, p.y, nullptr);
        break;
      }
      case REC_POLYLINETO:
      case REC_POLYBEZIERTO: {
        const DWORD n = record->fixed<PolyRecord>().cpts;
        std::vector<POINT> points(n);
        for (DWORD i = 0; i < n; ++i) {
          JPoint p;
          // The points follow the fixed part of the record, 8 bytes each, so point 2 begins 16
          // bytes after it. They are copied because the record's bytes need not be aligned.
          std::memcpy(&p, record->bytes + sizeof(PolyRecord) + 8 * static_cast<std::size_t>(i), sizeof p);
          points[i] = POINT{p.x, p.y};
        }
        // PolyBezierTo takes points in threes, so a remainder is dropped: 7 points draw two
        // segments from the first 6. The loop in play() leaves out the same remainder for the
        // flattened path.
        if (record->type == REC_POLYLINETO) PolylineTo(dc_, points.data(), n);
        else PolyBezierTo(dc_, points.data(), n - n % 3);
        break;
      }
      case REC_CLOSEFIGURE:
        CloseFigure(dc_);
        break;
      default:
        break;
    }
  }
  EndPath(dc_);
  // FillPath uses up the context's path but not pathRecords_, so another fill record can build the
  // same path again.
  if (!FillPath(dc_)) failed_ = true;
}

// Strokes the flattened figures with the selected pen. It works from path_, so it does not depend
// on the context's path, which a fill before it has used up.
void JournalReplay::strokePath() {
  for (const PathFigure& figure : path_) {
    std::vector<POINT> points = figure.points;
    // Polyline does not close a figure by itself, so the first point is repeated at the end: a
    // closed triangle goes out as 4 points.
    if (figure.closed && !points.empty()) points.push_back(points.front());
    if (points.size() >= 2 && !Polyline(dc_, points.data(), static_cast<int>(points.size()))) failed_ = true;
  }
}

void JournalReplay::drawBitmap(const Record& record) {
  Bitmap bitmap;
  // A record without a readable bitmap is passed over and does not mark the page as failed.
  if (!JournalReader::bitmapOf(record, bitmap)) return;
  // GDI expects the colour table directly behind the header, 4 bytes an entry. Two colours make 40
  // + 8 = 48 bytes.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 4 * bitmap.colours.size());
  std::memcpy(info.data(), &bitmap.info, sizeof(BITMAPINFOHEADER));
  if (!bitmap.colours.empty())
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), bitmap.colours.data(), 4 * bitmap.colours.size());
  const auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
  const int rows = bitmap.info.biHeight < 0 ? -bitmap.info.biHeight : bitmap.info.biHeight;
  int drawn = 0;
  if (record.type == REC_BITBLT) {
    const auto r = record.fixed<BitBltRecord>();
    // One to one from the bitmap's first pixel; the stored width may
    // exceed the destination's.
    drawn = StretchDIBits(dc_, r.xDest, r.yDest, r.cxDest, r.cyDest, 0, 0, r.cxDest, r.cyDest, bitmap.pixels.data(),
                          bmi, DIB_RGB_COLORS, ropOf(r.rop));
    (void)rows;
  } else {
    const auto r = record.fixed<StretchBitsRecord>();
    drawn = StretchDIBits(dc_, r.xDest, r.yDest, r.cxDest, r.cyDest, r.xSrc, r.ySrc, r.cxSrc, r.cySrc,
                          bitmap.pixels.data(), bmi, DIB_RGB_COLORS, ropOf(r.rop));
  }
  // StretchDIBits returns the number of scan lines, and zero is taken as failure.
  if (drawn == 0) failed_ = true;
}

// The source as a 32-bit section, blended over what the page holds.
void JournalReplay::blendBitmap(const Record& record) {
  Bitmap bitmap;
  if (!JournalReader::bitmapOf(record, bitmap)) return;
  const auto r = record.fixed<AlphaBlendRecord>();
  BITMAPINFO info{};
  std::memcpy(&info.bmiHeader, &bitmap.info, sizeof(BITMAPINFOHEADER));
  void* bits = nullptr;
  // AlphaBlend reads from a device context, not from memory, so the pixels go into a section that
  // is selected into a memory context.
  HBITMAP section = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC source = CreateCompatibleDC(dc_);
  bool drawn = false;
  if (section && bits && source) {
    std::memcpy(bits, bitmap.pixels.data(), bitmap.pixels.size());
    HGDIOBJ old = SelectObject(source, section);
    BLENDFUNCTION blend;
    std::memcpy(&blend, &r.blend, sizeof blend);
    drawn = AlphaBlend(dc_, r.xDest, r.yDest, r.cxDest, r.cyDest, source, 0, 0, r.cxSrc, r.cySrc, blend) != FALSE;
    // The section has to be out of the memory context before it can be deleted, so the old bitmap
    // is selected back first.
    SelectObject(source, old);
  }
  // Either handle may exist without the other when a creation fails, so each is released on its
  // own.
  if (source) DeleteDC(source);
  if (section) DeleteObject(section);
  if (!drawn) failed_ = true;
}

void JournalReplay::drawText(const Record& record) {
  const auto t = record.fixed<TextRecord>();
  std::u16string text(t.nChars, u'\0');
  // The offsets of the text and of the advances count bytes from the start of the record, while
  // the lengths come from nChars: 2 bytes a character and 4 an advance.
  std::memcpy(text.data(), record.bytes + t.offString, 2 * static_cast<std::size_t>(t.nChars));
  std::vector<INT> advances(t.nChars);
  if (t.nChars > 0) std::memcpy(advances.data(), record.bytes + t.offDx, 4 * static_cast<std::size_t>(t.nChars));
  const std::string narrow = platform::resources::toAnsi(text);
  // ExtTextOutA takes one advance for each byte of the narrow text. If 3 characters become 4
  // bytes, the stored advances no longer match, so they are dropped and the font's own spacing
  // applies.
  if (narrow.size() != text.size()) advances.clear();
  RECT opaque{t.opaque.left, t.opaque.top, t.opaque.right, t.opaque.bottom};
  // Only the opaque flag is taken over, and the rectangle is passed only with it.
  const UINT options = (t.options & ETO_OPAQUE) ? ETO_OPAQUE : 0;
  if (!ExtTextOutA(dc_, t.xReference, t.yReference, options, options ? &opaque : nullptr, narrow.c_str(),
                   static_cast<UINT>(narrow.size()), advances.empty() ? nullptr : advances.data()))
    failed_ = true;
}

void JournalReplay::play(const Record& record) {
  // The value is read only when called, so records of another layout are never read as a
  // ValueRecord.
  const auto value = [&record] { return record.fixed<ValueRecord>().value; };
  switch (record.type) {
    case REC_BKMODE:
      SetBkMode(dc_, static_cast<int>(value()));
      break;
    case REC_FILLMODE:
      // Every value other than WINDING becomes ALTERNATE. The mode is also kept here because
      // pathRegion needs it to build and combine its regions.
      fillMode_ = value() == WINDING ? WINDING : ALTERNATE;
      SetPolyFillMode(dc_, fillMode_);
      break;
    case REC_ROP2:
      SetROP2(dc_, static_cast<int>(value()));
      break;
    case REC_STRETCHMODE:
      SetStretchBltMode(dc_, static_cast<int>(value()));
      break;
    case REC_TEXTALIGN:
      SetTextAlign(dc_, value());
      break;
    case REC_TEXTCOLOR:
      SetTextColor(dc_, colourOf(value()));
      break;
    case REC_BKCOLOR:
      SetBkColor(dc_, colourOf(value()));
      break;
    case REC_BRUSHORIGIN: {
      const auto p = record.fixed<PointRecord>();
      SetBrushOrgEx(dc_, p.x, p.y, nullptr);
      break;
    }
    case REC_PEN: {
      const auto pen = record.fixed<PenRecord>();
      // Pens are made solid, with the stored width and colour; addObject takes the handle.
      addObject(pen.ihPen, CreatePen(PS_SOLID, pen.widthX, colourOf(pen.color)));
      break;
    }
    case REC_EXTPEN: {
      const auto pen = record.fixed<ExtPenRecord>();
      addObject(pen.ihPen, CreatePen(PS_SOLID, static_cast<int>(pen.width), colourOf(pen.color)));
      break;
    }
    case REC_BRUSH: {
      const auto brush = record.fixed<BrushRecord>();
      // Only style 2 uses the hatch value; every other style gives a solid brush of the stored
      // colour.
      addObject(brush.ihBrush, brush.style == 2 ? CreateHatchBrush(static_cast<int>(brush.hatch), colourOf(brush.color))
                                                : CreateSolidBrush(colourOf(brush.color)));
      break;
    }
    case REC_PATTERNBRUSH: {
      const auto brush = record.fixed<PatternBrushRecord>();
      Bitmap bitmap;
      if (!JournalReader::bitmapOf(record, bitmap)) break;
      std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 4 * bitmap.colours.size());
      std::memcpy(info.data(), &bitmap.info, sizeof(BITMAPINFOHEADER));
      if (!bitmap.colours.empty())
        std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), bitmap.colours.data(), 4 * bitmap.colours.size());
      const auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
      // A section keeps the pattern's own colours: a monochrome device
      // bitmap would take the context's text and background colours.
      void* bits = nullptr;
      HBITMAP pattern = CreateDIBSection(dc_, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
      // Without a section no brush is made, and whatever the index held before stays.
      if (!pattern) break;
      if (bits) std::memcpy(bits, bitmap.pixels.data(), bitmap.pixels.size());
      addObject(brush.ihBrush, CreatePatternBrush(pattern));
      // Only the brush goes into objects_, so the section has to be released here.
      DeleteObject(pattern);
      break;
    }
    case REC_FONT: {
      const auto font = record.fixed<FontRecord>();
      LOGFONTA logical{};
      logical.lfHeight = font.height;
      logical.lfWidth = font.width;
      logical.lfEscapement = font.escapement;
      logical.lfOrientation = font.orientation;
      logical.lfWeight = font.weight;
      logical.lfItalic = font.italic;
      logical.lfUnderline = font.underline ? 1 : 0;
      logical.lfStrikeOut = font.strikeOut ? 1 : 0;
      logical.lfCharSet = font.charSet;
      logical.lfOutPrecision = font.outPrecision;
      logical.lfClipPrecision = font.clipPrecision;
      logical.lfQuality = font.quality;
      logical.lfPitchAndFamily = font.pitchAndFamily;
      // At most 31 characters are copied into the zeroed structure, so the name always ends with a
      // terminator. Characters beyond ASCII become question marks.
      for (int i = 0; i < 31 && font.faceName[i]; ++i)
        logical.lfFaceName[i] = font.faceName[i] < 0x80 ? static_cast<char>(font.faceName[i]) : '?';
      addObject(font.ihFont, CreateFontIndirectA(&logical));
      break;
    }
    case REC_SELECTOBJECT: {
      auto found = objects_.find(value());
      // An index that holds nothing leaves the current selection in place.
      if (found != objects_.end()) SelectObject(dc_, found->second);
      break;
    }
    case REC_DELETEOBJECT:
      deleteObject(value());
      break;
    case REC_BEGINPATH:
      // Only the player's own lists are cleared. The context's path bracket is opened later,
      // within fillPath, so records played meanwhile do not end up in it.
      path_.clear();
      pathRecords_.clear();
      break;
    case REC_MOVETO: {
      const auto p = record.fixed<PointRecord>();
      current_ = POINT{p.x, p.y};
      // A figure is created with its first point, so it is never empty, and back() and front() on
      // its points are always valid.
      path_.push_back(PathFigure{{current_}, false});
      pathRecords_.push_back(&record);
      break;
    }
    case REC_POLYLINETO:
    case REC_POLYBEZIERTO: {
      const DWORD n = record.fixed<PolyRecord>().cpts;
      if (n == 0) break;
      std::vector<JPoint> points(n);
      // A record of no points is valid and copies nothing (its vector has
      // no storage to copy into).
      if (n > 0) std::memcpy(points.data(), record.bytes + sizeof(PolyRecord), 8 * static_cast<std::size_t>(n));
      // Lines that come without a move start at the last known position.
      if (path_.empty()) path_.push_back(PathFigure{{current_}, false});
      Figure& figure = path_.back().points;
      if (record.type == REC_POLYLINETO) {
        for (const JPoint& p : points) figure.push_back(POINT{p.x, p.y});
      } else {
        // The start point is passed by value, because flatten appends to the same vector and may
        // move its storage. The condition lets only whole segments through: with 7 points, i takes
        // 0 and 3.
        for (DWORD i = 0; i + 2 < n; i += 3) flatten(figure, figure.back(), &points[i]);
      }
      current_ = figure.back();
      // This stores a pointer into the journal's records, so the journal must stay in place as
      // long as the path may be filled.
      pathRecords_.push_back(&record);
      break;
    }
    case REC_CLOSEFIGURE:
      pathRecords_.push_back(&record);
      if (!path_.empty()) {
        path_.back().closed = true;
        // Closing a figure brings the position back to its first point.
        current_ = path_.back().points.front();
      }
      break;
    case REC_FILLPATH:
      fillPath();
      break;
    case REC_STROKEPATH:
      strokePath();
      break;
    case REC_STROKEANDFILLPATH:
      // The fill comes first so that the outline lies on top; in the other order it would cover
      // the inner half of a wide line.
      fillPath();
      strokePath();
      break;
    case REC_SELECTCLIPPATH: {
      HRGN region = pathRegion();
      // An empty path clips everything away.
      if (!region) region = CreateRectRgn(0, 0, 0, 0);
      // The new clip replaces the previous one rather than narrowing it; only the area still
      // bounds it.
      selectClip(region);
      DeleteObject(region);
      break;
    }
    case REC_CLIPRESET:
      // Resetting goes back to the area, or to no clip when there is none.
      selectClip(nullptr);
      break;
    case REC_BITBLT:
    case REC_STRETCHBITS:
      drawBitmap(record);
      break;
    case REC_ALPHABLEND:
      blendBitmap(record);
      break;
    case REC_PATBLT: {
      const auto p = record.fixed<PatBltRecord>();
      if (!PatBlt(dc_, p.x, p.y, p.cx, p.cy, ropOf(p.rop))) failed_ = true;
      break;
    }
    case REC_TEXT:
      drawText(record);
      break;
    default:
      // Page framing, the devmode, miter limit and colour adjustment.
      break;
  }
}

}  // namespace platform::spooler::processor
