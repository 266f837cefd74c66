// The drawing objects the engine hands to a driver and the services through
// which the driver reads them. Each public part is the base of an engine
// object; the services reach the engine object from it.
#include "platform/gdi/engine/ddi.h"
#include "platform/gdi/engine/Surfaces.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/resources/resources.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>

namespace platform::gdi::engine {
namespace {

// Numbers handed to clips, translations and fonts alike. Counting starts at 1, while a default,
// trivial clip keeps 0.
std::atomic<ULONG> nextUniq{1};

// Device units to the driver's 28.4 fixed point: 1.5 becomes 24, and 1.03 becomes 16.48 and then
// 16. The clamp comes before the cast because converting a double that is out of range to an
// integer is undefined.
FIX toFix(double value) {
  const double scaled = std::nearbyint(value * 16);
  return static_cast<FIX>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

// A glyph's outline in a font, as the drawing module lays it out. Text is
// drawn band by band, so the same glyphs are asked for again and again:
// they are kept, up to a bound, by font description and character.
platform::gdi::TextOutline glyphOutline(const LOGFONTA& font, char character) {
  constexpr std::size_t kMaxKept = 4096;
  static std::mutex lock;
  // The map is never deleted, so a call made while the program's static objects are being
  // destroyed still finds it intact.
  static auto* kept = new std::map<std::string, platform::gdi::TextOutline>;
  // The key is the raw bytes of the record, including those after the end of the face name. Two
  // records that differ just there get separate entries, which costs a second layout but never
  // returns a wrong outline.
  std::string key(reinterpret_cast<const char*>(&font), sizeof font);
  key.push_back(character);
  {
    std::lock_guard<std::mutex> guard(lock);
    if (auto found = kept->find(key); found != kept->end()) return found->second;
  }
  // The layout runs without the lock so that other threads are not held up. Two threads may lay
  // out the same glyph at once; emplace then keeps the first entry and each returns its own equal
  // copy.
  platform::gdi::TextOutline outline = platform::gdi::textOutline(font, &character, 1);
  std::lock_guard<std::mutex> guard(lock);
  // When full, the whole map is dropped. Callers hold copies, not references, so nothing they have
  // is affected.
  if (kept->size() >= kMaxKept) kept->clear();
  kept->emplace(std::move(key), outline);
  return outline;
}

// Brush realizations are refused beyond this size (a pattern of 32 x 32
// pixels of 32 bits and its palette need far less).
constexpr ULONG kMaxRealization = 16u << 20;

}  // namespace

// ------------------------------------------------------------------ paths

PathObject::PathObject() : PATHOBJ{0, 0} {}

// Starts a new figure without counting in cCurves, which counts lines and curves.
void PathObject::moveTo(PathPoint point) {
  figures_.push_back(Figure{point, {}, false});
  enumStarted = false;
}

void PathObject::lineTo(PathPoint point) {
  // A line with no open figure needs a start: its own point in an empty path, or the start of the
  // figure just closed. moveTo takes the point by value, so adding to figures_ cannot invalidate
  // the start read from its last element.
  if (figures_.empty() || figures_.back().closed) moveTo(figures_.empty() ? point : figures_.back().start);
  Segment segment;
  segment.points[0] = point;
  figures_.back().segments.push_back(segment);
  ++cCurves;
}

void PathObject::bezierTo(PathPoint first, PathPoint second, PathPoint end) {
  // As in lineTo, but in an empty path the curve starts at its first control point.
  if (figures_.empty() || figures_.back().closed) moveTo(figures_.empty() ? first : figures_.back().start);
  Segment segment;
  segment.bezier = true;
  segment.points[0] = first;
  segment.points[1] = second;
  segment.points[2] = end;
  figures_.back().segments.push_back(segment);
  fl |= PO_BEZIERS;
  // A curve counts once, although PATHOBJ_bEnum reports three points for it.
  ++cCurves;
}

void PathObject::closeFigure() {
  // The figure stays last in the list, and its closed mark makes the next lineTo or bezierTo open
  // another one. The closing edge is not stored as a segment; PATHOBJ_bEnum reports it as
  // PD_CLOSEFIGURE.
  if (!figures_.empty()) figures_.back().closed = true;
}

void PathObject::translate(double dx, double dy) {
  for (Figure& figure : figures_) {
    figure.start.x += dx;
    figure.start.y += dy;
    // All three points of a segment are moved, also for a line, which uses just the first; the
    // other two are not read for lines.
    for (Segment& segment : figure.segments)
      for (PathPoint& point : segment.points) {
        point.x += dx;
        point.y += dy;
      }
  }
}

// The cast is valid only when the PATHOBJ is the base of a PathObject, as those made by this
// engine are. A PATHOBJ built by itself must not get here. Null stays null.
PathObject* pathOf(PATHOBJ* path) { return static_cast<PathObject*>(path); }
ClipObject* clipOf(CLIPOBJ* clip) { return static_cast<ClipObject*>(clip); }

// ------------------------------------------------------------------ clips

ClipObject::ClipObject() : CLIPOBJ{0, RECTL{0, 0, 0, 0}, DC_TRIVIAL, FC_RECT, TC_RECTANGLES, 0} {}

ClipObject::ClipObject(const RECTL& rect) : ClipObject(std::vector<RECTL>{rect}) {}

// Brings the list into the form the services rely on: no empty rectangles, ordered by top and then
// left. Overlapping or touching rectangles are not merged. For example {5, 2, 7, 3}, {4, 4, 4, 9},
// {1, 0, 3, 2} becomes {1, 0, 3, 2}, {5, 2, 7, 3} with bounds {1, 0, 7, 3}.
ClipObject::ClipObject(std::vector<RECTL> rects) : ClipObject() {
  rects.erase(std::remove_if(rects.begin(), rects.end(),
                             [](const RECTL& r) { return r.right <= r.left || r.bottom <= r.top; }),
              rects.end());
  std::sort(rects.begin(), rects.end(),
            [](const RECTL& a, const RECTL& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
  rects_ = std::move(rects);
  iUniq = nextUniq++;
  iDComplexity = rects_.size() == 1 ? DC_RECT : DC_COMPLEX;
  iFComplexity = rects_.size() == 1 ? FC_RECT : FC_COMPLEX;
  if (rects_.empty()) {
    // Nothing visible: a rectangle clip of no area.
    rclBounds = RECTL{0, 0, 0, 0};
    // Not DC_TRIVIAL, which bandClip reads as no clipping at all: an empty clip would then show
    // everything.
    iDComplexity = DC_RECT;
    return;
  }
  rclBounds = rects_[0];
  for (const RECTL& r : rects_) {
    rclBounds.left = std::min(rclBounds.left, r.left);
    rclBounds.top = std::min(rclBounds.top, r.top);
    rclBounds.right = std::max(rclBounds.right, r.right);
    rclBounds.bottom = std::max(rclBounds.bottom, r.bottom);
  }
}

// Cuts to the area in page coordinates first and shifts to the band afterwards. With area {0, 100,
// 50, 200} and dy = -100, the rectangle {10, 90, 20, 120} is cut to {10, 100, 20, 120} and becomes
// {10, 0, 20, 20}. A trivial clip gives the whole area as one rectangle; a clip that misses the
// area gives an empty clip.
ClipObject ClipObject::bandClip(const RECTL& area, LONG dx, LONG dy) const {
  std::vector<RECTL> cut;
  const std::vector<RECTL> whole{area};
  for (const RECTL& r : iDComplexity == DC_TRIVIAL ? whole : rects_) {
    RECTL c{std::max(r.left, area.left), std::max(r.top, area.top), std::min(r.right, area.right),
            std::min(r.bottom, area.bottom)};
    if (c.right <= c.left || c.bottom <= c.top) continue;
    cut.push_back(RECTL{c.left + dx, c.top + dy, c.right + dx, c.bottom + dy});
  }
  return ClipObject(std::move(cut));
}

// ---------------------------------------------------------------- brushes

BrushObject::BrushObject(ULONG solid) : BRUSHOBJ{solid & 0xFFFFFF, nullptr, 0}, color(solid & 0xFFFFFF) {}

BrushObject BrushObject::hatch(ULONG style, ULONG foreground, ULONG background) {
  BrushObject brush(foreground);
  // 0xFFFFFFFF marks a brush that is not solid, for the driver and for BRUSHOBJ_pvGetRbrush. It
  // cannot be mistaken for a colour, because solid colours are masked to 24 bits. The foreground
  // stays in color.
  brush.iSolidColor = 0xFFFFFFFF;
  brush.hatchStyle = static_cast<LONG>(style);
  brush.background = background & 0xFFFFFF;
  return brush;
}

BrushObject BrushObject::pattern(HSURF surface, XLATEOBJ* xlate) {
  BrushObject brush(0);
  brush.iSolidColor = 0xFFFFFFFF;
  // The handle and the translation are borrowed here: ownedPattern and ownedXlate are not set, so
  // the caller keeps both alive for as long as the brush draws.
  brush.patternSurface = surface;
  brush.patternXlate = xlate;
  return brush;
}

BrushObject::BrushObject(BrushObject&& other) noexcept : BRUSHOBJ(other) { *this = std::move(other); }

BrushObject& BrushObject::operator=(BrushObject&& other) noexcept {
  static_cast<BRUSHOBJ&>(*this) = other;
  color = other.color;
  background = other.background;
  hatchStyle = other.hatchStyle;
  patternSurface = other.patternSurface;
  patternXlate = other.patternXlate;
  realization = std::move(other.realization);
  realize = std::move(other.realize);
  ownedXlate = std::move(other.ownedXlate);
  ownedPattern = std::move(other.ownedPattern);
  // The public pointer refers to the bytes in realization, so it is set again from the moved
  // vector. The other brush loses its pointer because it no longer owns those bytes.
  pvRbrush = realization.empty() ? nullptr : realization.data();
  other.pvRbrush = nullptr;
  return *this;
}

BrushObject::~BrushObject() = default;

// --------------------------------------------------------- translations

XlateObject::XlateObject() : XLATEOBJ{nextUniq++, XO_TRIVIAL, 0, 0, 0, nullptr} {}

XlateObject::XlateObject(std::vector<ULONG> table) : XlateObject() {
  table_ = std::move(table);
  flXlate = XO_TABLE;
  cEntries = static_cast<ULONG>(table_.size());
  // The driver reads the table through this pointer into table_, so table_ must not be resized or
  // replaced without setting pulXlate and cEntries again.
  pulXlate = table_.empty() ? nullptr : table_.data();
}

XformObject::XformObject(XFORML m) : XFORMOBJ{0}, matrix(m) {}

// ------------------------------------------------------------------ fonts

FontObject::FontObject(const std::u16string& face, LONG em, LONG w, bool slanted, BYTE set, BYTE pitch, FLONG type)
    : FONTOBJ{}, family(face), height(std::max<LONG>(1, em)), weight(w), italic(slanted), charSet(set),
      pitchAndFamily(pitch) {
  iUniq = nextUniq++;
  flFontType = type;
  cxMax = static_cast<ULONG>(height);
  sizLogResPpi = SIZE{300, 300};
  // The metrics record: the fixed part, then the names (family, style,
  // face, unique), each ended by a zero.
  const std::u16string style = weight >= 700 ? (italic ? u"Bold Italic" : u"Bold") : (italic ? u"Italic" : u"Regular");
  const std::u16string unique = family + u" " + style;
  const std::u16string* names[] = {&family, &style, &family, &unique};
  std::size_t size = sizeof(IFIMETRICS);
  // Offsets count bytes from the start of the record. A family name of 5 characters takes 12 bytes
  // with its zero, so the style name starts at sizeof(IFIMETRICS) + 12. The family name is stored
  // twice, as family and as face.
  LONG offsets[4];
  for (int i = 0; i < 4; ++i) {
    offsets[i] = static_cast<LONG>(size);
    size += (names[i]->size() + 1) * sizeof(char16_t);
  }
  // Filled with zeros so that each name is already ended; the copies below write the characters
  // alone.
  metrics.assign(size, 0);
  IFIMETRICS info{};
  info.cjThis = static_cast<ULONG>(size);
  info.dpwszFamilyName = offsets[0];
  info.dpwszStyleName = offsets[1];
  info.dpwszFaceName = offsets[2];
  info.dpwszUniqueName = offsets[3];
  info.jWinCharSet = charSet;
  info.jWinPitchAndFamily = pitchAndFamily;
  // Clamped before narrowing, since a weight outside the range of USHORT would otherwise wrap to
  // an unrelated value.
  info.usWinWeight = static_cast<USHORT>(std::clamp<LONG>(weight, 0, 1000));
  info.fsSelection = static_cast<USHORT>((italic ? FM_SEL_ITALIC : 0) | (weight >= 700 ? FM_SEL_BOLD : 0));
  // The design metrics are the same fixed values for every face. The em of 2048 must agree with
  // the divisor used for the transform here and in the other constructor.
  info.fwdUnitsPerEm = 2048;
  info.fwdWinAscender = 1900;
  info.fwdWinDescender = 500;
  info.fwdAveCharWidth = 1000;
  info.fwdMaxCharInc = 2048;
  std::memcpy(info.achVendId, "PNQT", 4);
  std::memcpy(metrics.data(), &info, sizeof info);
  for (int i = 0; i < 4; ++i)
    std::memcpy(metrics.data() + offsets[i], names[i]->data(), names[i]->size() * sizeof(char16_t));
  // The em square (2048 units) to device pixels.
  const FLOATL scale = static_cast<FLOATL>(height) / 2048.0f;
  transform.matrix = XFORML{scale, 0, 0, scale, 0, 0};
}

// Fills the record through the other constructor and then adds what a LOGFONTA alone carries:
// underline, strike-out and escapement. A weight of 0 means default and becomes 400. strnlen is
// used because a face name may fill its array without an ending zero.
FontObject::FontObject(const LOGFONTA& font, LONG em)
    : FontObject(platform::resources::fromAnsi(std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE))),
                 em, font.lfWeight ? font.lfWeight : 400, font.lfItalic != 0, font.lfCharSet,
                 font.lfPitchAndFamily) {
  // Kept because FONTOBJ_cGetGlyphs lays glyphs out from this record when there is one, and takes
  // the escapement from it.
  description = font;
  auto* info = reinterpret_cast<IFIMETRICS*>(metrics.data());
  if (font.lfUnderline) info->fsSelection |= FM_SEL_UNDERSCORE;
  if (font.lfStrikeOut) info->fsSelection |= FM_SEL_STRIKEOUT;
  // The em square turned counter-clockwise by the escapement (y grows
  // downwards on the device).
  const double angle = font.lfEscapement * M_PI / 1800.0;
  const double scale = static_cast<double>(height) / 2048.0;
  const double c = std::cos(angle), s = std::sin(angle);
  // Sines and cosines of right angles come out as tiny values instead of zero. Setting them to
  // zero matters to XFORMOBJ_iGetXform, which compares with 0 exactly: a half turn would otherwise
  // be GX_GENERAL instead of GX_SCALE.
  auto exact = [](double v) { return static_cast<FLOATL>(std::fabs(v) < 1e-12 ? 0.0 : v); };
  transform.matrix = XFORML{exact(scale * c), exact(-scale * s), exact(scale * s), exact(scale * c), 0, 0};
}

// ---------------------------------------------------------------- strings

StringObject::StringObject(std::u16string characters, std::vector<POINTL> positions)
    : STROBJ{}, text(std::move(characters)) {
  // The shorter of the two lists decides, so every glyph has both a character and a position. The
  // glyph handle is the character code itself, which FONTOBJ_cGetGlyphs turns back into a
  // character.
  const std::size_t count = std::min(text.size(), positions.size());
  glyphs.resize(count);
  for (std::size_t i = 0; i < count; ++i) glyphs[i] = GLYPHPOS{static_cast<HGLYPH>(text[i]), nullptr, positions[i]};
  cGlyphs = static_cast<ULONG>(count);
  flAccel = SO_HORIZONTAL;
  pgp = glyphs.empty() ? nullptr : glyphs.data();
  pwszOrg = text.data();
  if (count) {
    // Built from the reference positions alone, without glyph widths or heights: (10, 30) and (30,
    // 30) give left 10, right 30, and top and bottom 30.
    rclBkGround = RECTL{positions[0].x, positions[0].y, positions[0].x, positions[0].y};
    for (const POINTL& p : positions) {
      rclBkGround.left = std::min(rclBkGround.left, p.x);
      rclBkGround.right = std::max(rclBkGround.right, p.x);
    }
  }
}

}  // namespace platform::gdi::engine

using namespace platform::gdi::engine;

// ----------------------------------------------------------- path services

void PATHOBJ_vEnumStart(PATHOBJ* path) {
  // The place reached is kept in the path itself, so a path has one enumeration at a time, and a
  // caller that wants it from the beginning must rewind here first.
  if (!path) return;
  PathObject* engine = pathOf(path);
  engine->enumFigure = 0;
  engine->enumSegment = 0;
  engine->enumStarted = false;
}

// Hands out one batch per call and returns TRUE while more figures or segments follow. The last
// batch therefore comes together with FALSE, and the caller must use data before it looks at the
// result. An empty path gives count 0.
BOOL PATHOBJ_bEnum(PATHOBJ* path, PATHDATA* data) {
  if (!data) return FALSE;
  *data = PATHDATA{0, 0, nullptr};
  if (!path) return FALSE;
  PathObject* engine = pathOf(path);
  const auto& figures = engine->figures();
  if (engine->enumFigure >= figures.size()) return FALSE;
  const PathObject::Figure& figure = figures[engine->enumFigure];
  // The batch buffer is used again on each call, so the points in pptfx last until the next call
  // for the same path.
  engine->batch.clear();
  FLONG flags = 0;
  // The start point goes out with the first batch of a figure alone. Two lines and then a curve
  // give first 3 points with PD_BEGINSUBPATH, then the 3 points of the curve with PD_BEZIERS and
  // PD_ENDSUBPATH. A figure that begins with a curve gives 4 points.
  if (!engine->enumStarted) {
    flags |= PD_BEGINSUBPATH | PD_RESETSTYLE;
    engine->batch.push_back(POINTFIX{toFix(figure.start.x), toFix(figure.start.y)});
    engine->enumStarted = true;
  }
  // One run of segments of one kind.
  std::size_t i = engine->enumSegment;
  if (i < figure.segments.size()) {
    const bool bezier = figure.segments[i].bezier;
    if (bezier) flags |= PD_BEZIERS;
    for (; i < figure.segments.size() && figure.segments[i].bezier == bezier; ++i)
      for (int k = 0; k < (bezier ? 3 : 1); ++k)
        engine->batch.push_back(
            POINTFIX{toFix(figure.segments[i].points[k].x), toFix(figure.segments[i].points[k].y)});
  }
  engine->enumSegment = i;
  // Also reached by a figure that is just a start point: it goes out as one batch of one point
  // that both begins and ends the figure.
  if (i >= figure.segments.size()) {
    flags |= PD_ENDSUBPATH;
    if (figure.closed) flags |= PD_CLOSEFIGURE;
    ++engine->enumFigure;
    engine->enumSegment = 0;
    engine->enumStarted = false;
  }
  data->flags = flags;
  data->count = static_cast<ULONG>(engine->batch.size());
  data->pptfx = engine->batch.data();
  return engine->enumFigure < figures.size() ? TRUE : FALSE;
}

void PATHOBJ_vGetBounds(PATHOBJ* path, RECTFX* bounds) {
  if (!bounds) return;
  *bounds = RECTFX{0, 0, 0, 0};
  if (!path) return;
  // The zero rectangle is the answer for an empty path and must not take part in the bounds: a
  // path from 10 to 20 would otherwise reach back to 0.
  bool first = true;
  auto grow = [&](const PathPoint& p) {
    const FIX x = toFix(p.x), y = toFix(p.y);
    if (first) {
      *bounds = RECTFX{x, y, x, y};
      first = false;
      return;
    }
    bounds->xLeft = std::min(bounds->xLeft, x);
    bounds->yTop = std::min(bounds->yTop, y);
    bounds->xRight = std::max(bounds->xRight, x);
    bounds->yBottom = std::max(bounds->yBottom, y);
  };
  for (const auto& figure : pathOf(path)->figures()) {
    grow(figure.start);
    // Control points count as well. A curve lies within the hull of its points, so the bounds
    // contain it but may be larger than the curve itself.
    for (const auto& segment : figure.segments)
      for (int k = 0; k < (segment.bezier ? 3 : 1); ++k) grow(segment.points[k]);
  }
}

// Deleted as a PathObject, the type it was created as. It takes paths allocated with new, such as
// those from CLIPOBJ_ppoGetPath; a glyph's path belongs to its font and must not be passed here.
void EngDeletePath(PATHOBJ* path) { delete pathOf(path); }

// ----------------------------------------------------------- clip services

ULONG CLIPOBJ_cEnumStart(CLIPOBJ* clip, BOOL, ULONG, ULONG, ULONG limit) {
  // Rewinds the enumeration that CLIPOBJ_bEnum continues. The kind and direction asked for are
  // ignored: rectangles come in their stored order, by top and then left. A limit of 0 means no
  // limit; with a limit of 10, a clip of 11 rectangles answers 0xFFFFFFFF.
  if (!clip) return 0;
  ClipObject* engine = clipOf(clip);
  engine->enumNext = 0;
  const ULONG count = clip->iDComplexity == DC_TRIVIAL ? 0 : static_cast<ULONG>(engine->rects().size());
  return limit && count > limit ? 0xFFFFFFFF : count;
}

BOOL CLIPOBJ_bEnum(CLIPOBJ* clip, ULONG bytes, ULONG* buffer) {
  if (!clip || !buffer || bytes < sizeof(ENUMRECTS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ClipObject* engine = clipOf(clip);
  auto* out = reinterpret_cast<ENUMRECTS*>(buffer);
  // ENUMRECTS already contains one rectangle, so a buffer with space for two more after it holds
  // 3. The size check above keeps the subtraction from wrapping below zero.
  const std::size_t room = 1 + (bytes - sizeof(ENUMRECTS)) / sizeof(RECTL);
  const auto& rects = engine->rects();
  const std::size_t total = clip->iDComplexity == DC_TRIVIAL ? 0 : rects.size();
  std::size_t n = 0;
  while (n < room && engine->enumNext < total) {
    RECTL* slot = out->arcl + n;  // the buffer extends the one-element array
    *slot = rects[engine->enumNext++];
    ++n;
  }
  out->c = static_cast<ULONG>(n);
  // TRUE means another call is needed. The last rectangles come with FALSE, so the caller must
  // read the buffer in both cases.
  return engine->enumNext < total ? TRUE : FALSE;
}

// The caller owns the path and frees it with EngDeletePath. A trivial clip has no path and gives
// null, while an empty clip gives a path without figures. Every rectangle runs the same way round.
PATHOBJ* CLIPOBJ_ppoGetPath(CLIPOBJ* clip) {
  if (!clip || clip->iDComplexity == DC_TRIVIAL) return nullptr;
  auto* path = new (std::nothrow) PathObject;
  if (!path) return nullptr;
  for (const RECTL& r : clipOf(clip)->rects()) {
    path->moveTo(PathPoint{static_cast<double>(r.left), static_cast<double>(r.top)});
    path->lineTo(PathPoint{static_cast<double>(r.left), static_cast<double>(r.bottom)});
    path->lineTo(PathPoint{static_cast<double>(r.right), static_cast<double>(r.bottom)});
    path->lineTo(PathPoint{static_cast<double>(r.right), static_cast<double>(r.top)});
    path->closeFigure();
  }
  return path;
}

// ---------------------------------------------------------- brush services

PVOID BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* brush, ULONG bytes) {
  if (!brush || bytes == 0 || bytes > kMaxRealization) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* engine = static_cast<BrushObject*>(brush);
  try {
    // Discards whatever an earlier realization held and hands out zeroed bytes. pvRbrush is not
    // set here, so a driver that fails halfway leaves no half-filled realization to be found
    // later.
    engine->realization.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Realized only when the driver's realization succeeds.
  return engine->realization.data();
}

// Realizes the brush on first use. The callback lets the driver build its form of the brush,
// during which it calls BRUSHOBJ_pvAllocRbrush on this same brush; the result is kept in pvRbrush
// and later calls return it at once.
PVOID BRUSHOBJ_pvGetRbrush(BRUSHOBJ* brush) {
  if (!brush) return nullptr;
  auto* engine = static_cast<BrushObject*>(brush);
  if (engine->pvRbrush) return engine->pvRbrush;
  if (!engine->realize) return nullptr;
  // Tells the driver what to realize: a solid 0x0000FF gives RB_DITHERCOLOR | 0x0000FF, a hatch
  // its own style number, and a pattern HS_DDI_MAX, one past the hatch styles.
  ULONG hatch = 0;
  if (engine->iSolidColor != 0xFFFFFFFF)
    hatch = RB_DITHERCOLOR | (engine->color & 0xFFFFFF);
  else if (engine->hatchStyle >= 0)
    hatch = static_cast<ULONG>(engine->hatchStyle);
  else
    hatch = HS_DDI_MAX;
  // Success without any allocated bytes counts as failure too, since there would be nothing to
  // point at. Clearing leaves the brush unrealized, so the next call tries again.
  if (!engine->realize(*engine, hatch) || engine->realization.empty()) {
    engine->realization.clear();
    return nullptr;
  }
  engine->pvRbrush = engine->realization.data();
  return engine->pvRbrush;
}

ULONG BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* brush) {
  if (!brush) return 0xFFFFFFFF;
  return brush->iSolidColor == 0xFFFFFFFF ? 0xFFFFFFFF : (brush->iSolidColor & 0xFFFFFF);
}

// --------------------------------------------------- translation services

ULONG XLATEOBJ_iXlate(XLATEOBJ* xlate, ULONG color) {
  if (!xlate) return color;
  auto* engine = static_cast<XlateObject*>(xlate);
  // Exchanges the red and blue bytes, so 0x0000FF becomes 0xFF0000, and drops the top byte. This
  // goes before any table.
  if (engine->swapRedBlue) return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
  if (!(xlate->flXlate & XO_TABLE)) return color;
  // The color is an index here. One past the end of the table gives 0 instead of reading outside
  // it.
  return color < engine->table().size() ? engine->table()[color] : 0;
}

ULONG XLATEOBJ_cGetPalette(XLATEOBJ* xlate, ULONG which, ULONG count, ULONG* entries) {
  if (!xlate || (which != XO_SRCPALETTE && which != XO_DESTPALETTE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The destination of this engine's drivers is RGB: no palette.
  if (which == XO_DESTPALETTE) return 0;
  const auto& table = static_cast<XlateObject*>(xlate)->table();
  // Without a buffer the call answers how many entries there are, so a caller can ask for the size
  // first and then fetch them.
  if (!entries) return static_cast<ULONG>(table.size());
  const ULONG n = std::min<ULONG>(count, static_cast<ULONG>(table.size()));
  std::copy(table.begin(), table.begin() + n, entries);
  return n;
}

ULONG XFORMOBJ_iGetXform(XFORMOBJ* transform, XFORML* matrix) {
  if (!transform) return 0xFFFFFFFF;
  const XFORML& m = static_cast<XformObject*>(transform)->matrix;
  if (matrix) *matrix = m;
  // Tested from the most general case down, so the result names the strongest part: a scale of 2
  // with an offset of 5 is GX_SCALE, and GX_OFFSET means the scale is exactly 1.
  if (m.eM12 != 0 || m.eM21 != 0) return GX_GENERAL;
  if (m.eM11 != 1 || m.eM22 != 1) return GX_SCALE;
  return m.eDx != 0 || m.eDy != 0 ? GX_OFFSET : GX_IDENTITY;
}

BOOL XFORMOBJ_bApplyXform(XFORMOBJ* transform, ULONG mode, ULONG count, PVOID in, PVOID out) {
  if (!transform || !in || !out || mode > XF_INV_FXTOL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A copy, because the inverse below replaces it and the transform itself must stay as it is.
  XFORML m = static_cast<XformObject*>(transform)->matrix;
  const bool inverse = mode == XF_INV_LTOL || mode == XF_INV_FXTOL;
  if (inverse) {
    const double det = static_cast<double>(m.eM11) * m.eM22 - static_cast<double>(m.eM12) * m.eM21;
    // A matrix that flattens the plane to a line or a point has no inverse, and dividing by its
    // determinant would give infinities.
    if (det == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const XFORML i{static_cast<FLOATL>(m.eM22 / det), static_cast<FLOATL>(-m.eM12 / det),
                   static_cast<FLOATL>(-m.eM21 / det), static_cast<FLOATL>(m.eM11 / det), 0, 0};
    // The inverse offset is the old one sent through the inverted matrix and negated. For scale 2
    // and offset 10 it is -5: the point 10 maps to 30, and 30 * 0.5 - 5 gives 10 again.
    const FLOATL dx = -(m.eDx * i.eM11 + m.eDy * i.eM21), dy = -(m.eDx * i.eM12 + m.eDy * i.eM22);
    m = XFORML{i.eM11, i.eM12, i.eM21, i.eM22, dx, dy};
  }
  // Fixed-point values count sixteenths. XF_INV_FXTOL reads them, so 48 enters as 3; XF_LTOFX
  // writes them, so 3 leaves as 48 under an identity matrix.
  const double inScale = mode == XF_INV_FXTOL ? 1.0 / 16 : 1.0;
  const double outScale = mode == XF_LTOFX ? 16.0 : 1.0;
  const auto* source = static_cast<const POINTL*>(in);
  auto* target = static_cast<POINTL*>(out);
  for (ULONG k = 0; k < count; ++k) {
    // Both coordinates are read before the result is stored, so in and out may be the same array.
    const double x = source[k].x * inScale, y = source[k].y * inScale;
    const double tx = (x * m.eM11 + y * m.eM21 + m.eDx) * outScale;
    const double ty = (x * m.eM12 + y * m.eM22 + m.eDy) * outScale;
    target[k] = POINTL{static_cast<LONG>(std::lround(tx)), static_cast<LONG>(std::lround(ty))};
  }
  return TRUE;
}

// ----------------------------------------------------------- font services

IFIMETRICS* FONTOBJ_pifi(FONTOBJ* font) {
  if (!font) return nullptr;
  auto* engine = static_cast<FontObject*>(font);
  // The record belongs to the font and is gone with it; the names are reached through the byte
  // offsets in the record.
  return engine->metrics.size() >= sizeof(IFIMETRICS) ? reinterpret_cast<IFIMETRICS*>(engine->metrics.data())
                                                      : nullptr;
}

XFORMOBJ* FONTOBJ_pxoGetXform(FONTOBJ* font) { return font ? &static_cast<FontObject*>(font)->transform : nullptr; }

// Delivers one glyph per call, the first in the list, whatever count says. The record and the path
// or bits it points to belong to the font, and the next call overwrites them.
ULONG FONTOBJ_cGetGlyphs(FONTOBJ* font, ULONG mode, ULONG count, HGLYPH* glyphs, PVOID* data) {
  if (!font || !glyphs || !data || count == 0 || (mode != FO_GLYPHBITS && mode != FO_PATHOBJ)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto* engine = static_cast<FontObject*>(font);
  GLYPHDATA& glyph = engine->glyph;
  glyph = GLYPHDATA{};
  glyph.hg = glyphs[0];
  // The glyph as the drawing module lays it out in this font, upright;
  // the escapement turns the outline below.
  LOGFONTA description{};
  double angle = 0;
  if (engine->description) {
    description = *engine->description;
    angle = description.lfEscapement * M_PI / 1800.0;
    // Laid out upright and turned below, so that all angles of a font share one cached outline.
    description.lfEscapement = description.lfOrientation = 0;
  } else {
    // Negative, because height is the em height and a positive lfHeight would mean the cell
    // height.
    description.lfHeight = -engine->height;
    description.lfWeight = engine->weight;
    description.lfItalic = engine->italic ? 1 : 0;
    description.lfCharSet = engine->charSet;
    description.lfPitchAndFamily = engine->pitchAndFamily;
    const std::string face = platform::resources::toAnsi(engine->family);
    // The record starts zeroed and one byte is left over, so the name is always ended; a longer
    // one is cut.
    std::strncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  }
  // The layout takes single-byte characters, so a code of 0x100 or more is drawn as '?'.
  const char character = glyph.hg < 0x100 ? static_cast<char>(glyph.hg) : '?';
  const platform::gdi::TextOutline outline = glyphOutline(description, character);
  const LONG advance = std::max(0, outline.advance);
  // Widths and the ink top are in 28.4 fixed point, while rclInk is in whole pixels: an advance of
  // 13 is 208 here. Heights above the base line are negative because y grows downwards.
  glyph.fxD = advance * 16;
  glyph.fxAB = advance * 16;
  glyph.fxInkTop = -outline.ascent * 16;
  glyph.rclInk = RECTL{0, -outline.ascent, advance, 0};
  if (mode == FO_PATHOBJ) {
    // Replaces the path of the previous glyph, which ends the life of the pointer handed out for
    // it.
    engine->glyphPath = std::make_unique<PathObject>();
    PathObject& path = *engine->glyphPath;
    // The module's pixel centres lie at half units, the driver's on whole
    // numbers. The points are whole device pixels: the precision a page
    // journal keeps, so that an outline drawn directly and one replayed
    // from a journal cover the same pixels.
    const double c = std::cos(angle), s = std::sin(angle);
    for (const platform::gdi::PixelPath::Element& e : outline.path.elements) {
      auto at = [&](int k) {
        // The half unit comes off before the turn, since it belongs to the module's upright grid.
        // The point (10.5, -19.5) becomes (10, -20); with an escapement of 900 it turns to (-20,
        // -10).
        const double x = e.x[k] - 0.5, y = e.y[k] - 0.5;
        return PathPoint{std::nearbyint(x * c + y * s), std::nearbyint(y * c - x * s)};
      };
      switch (e.op) {
        case platform::gdi::PixelPath::Op::Move: path.moveTo(at(0)); break;
        case platform::gdi::PixelPath::Op::Line: path.lineTo(at(0)); break;
        case platform::gdi::PixelPath::Op::Curve: path.bezierTo(at(0), at(1), at(2)); break;
        case platform::gdi::PixelPath::Op::Close: path.closeFigure(); break;
      }
    }
    glyph.gdf.ppo = &path;
  } else {
    // Glyph bitmaps are not drawn by this engine: an empty cell.
    const LONG rows = std::max<LONG>(1, outline.ascent);
    const LONG width = std::max<LONG>(1, advance);
    // Rows are rounded up to whole bytes: a width of 13 takes 2 bytes per row. Width and rows are
    // at least 1, so even a glyph without advance, or with no ascent, has a cell.
    engine->glyphBits.assign(sizeof(GLYPHBITS) + static_cast<std::size_t>((width + 7) / 8) * rows, 0);
    auto* bits = reinterpret_cast<GLYPHBITS*>(engine->glyphBits.data());
    bits->ptlOrigin = POINTL{0, -rows};
    bits->sizlBitmap = SIZEL{width, rows};
    glyph.gdf.pgb = bits;
  }
  *data = &glyph;
  return 1;
}

// --------------------------------------------------------- string services

void STROBJ_vEnumStart(STROBJ* string) {
  if (string) static_cast<StringObject*>(string)->enumNext = 0;
}

BOOL STROBJ_bEnum(STROBJ* string, ULONG* count, GLYPHPOS** positions) {
  if (!string || !count || !positions) return FALSE;
  auto* engine = static_cast<StringObject*>(string);
  // All remaining glyphs in one batch.
  const std::size_t total = engine->glyphs.size();
  *count = static_cast<ULONG>(total - std::min(engine->enumNext, total));
  *positions = *count ? engine->glyphs.data() + engine->enumNext : nullptr;
  // Everything has been handed out, so a further call gives count 0 and a null pointer until
  // STROBJ_vEnumStart rewinds. FALSE says that nothing follows this batch, not that the batch is
  // empty.
  engine->enumNext = total;
  return FALSE;
}
