// Fonts and text: face mapping, metrics, extents, TextOutA, ExtTextOutA and
// DrawTextA, laid out with pango and drawn through a coverage mask.
//
// Extents are the sum of hinted (whole-pixel) advances with kerning and
// ligatures off, so the width of a string is the sum of its characters'
// widths, as the system's layouts expect.
#include "platform/base/utf8.h"
#include "platform/files/files.h"
#include "platform/gdi/dc.h"

#include <fontconfig/fontconfig.h>

#include <cairo.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform::gdi {

struct FontMetricsCache {
  struct Entry {
    PangoFontDescription* description = nullptr;
    TEXTMETRICA metrics{};
    int emPixels = 0;
  };
  std::map<long, Entry> byEm;  // em size in 1/64 pixel
  ~FontMetricsCache() {
    for (auto& [em, entry] : byEm) pango_font_description_free(entry.description);
  }
};

Font::Font() : Object(kKind) {}
Font::~Font() = default;

namespace {

// ------------------------------------------------------------ face mapping

// The faces of the system and the families that stand in for them. The
// dialog faces were chosen by measuring (fontfit_test.cpp records the
// figures): at 8 points the family's widths of the letters come closest to
// the original's, and the original's cell (ascent and descent per em) is
// kept, so that text metrics, and with them dialog units, come out as the
// system's. Arial, Times New Roman and Courier New have metric-compatible
// families of their own.
struct FaceMapping {
  const char* windowsName;
  const char* family;
  bool condensed = false;
  double ascent = 0;  // per em; 0: the family's own cell
  double descent = 0;
};
// The sans serif of old dialogs is a bitmap face: 13 pixels high at
// 8 points (11 above the base line), 16 at 10 points.
constexpr FaceMapping kSansSerif{"MS Sans Serif", "Carlito", false, 1.0, 0.2};
// Tahoma is Verdana's narrow sibling, as DejaVu Sans Condensed is DejaVu
// Sans's; the cells are the originals' 2049/423 and 2059/430 of 2048.
constexpr FaceMapping kTahoma{"Tahoma", "DejaVu Sans", true, 2049 / 2048.0, 423 / 2048.0};
constexpr FaceMapping kVerdana{"Verdana", "DejaVu Sans", false, 2059 / 2048.0, 430 / 2048.0};
constexpr FaceMapping kFaces[] = {
    {"Arial", "Liberation Sans"},
    kSansSerif,
    {"Microsoft Sans Serif", kSansSerif.family, kSansSerif.condensed, kSansSerif.ascent, kSansSerif.descent},
    // The dialog face of the shell: the sans serif, or Tahoma for DS_SHELLFONT.
    {"MS Shell Dlg", kSansSerif.family, kSansSerif.condensed, kSansSerif.ascent, kSansSerif.descent},
    {"MS Shell Dlg 2", kTahoma.family, kTahoma.condensed, kTahoma.ascent, kTahoma.descent},
    kTahoma,
    kVerdana,
    {"Helvetica", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    // The Song face of Simplified Chinese ("宋体" and "新宋体" in code page
    // 936, and their Latin names): a Ming face of the same style, with the
    // original's cell of 220/36 of 256.
    {"\xCB\xCE\xCC\xE5", "AR PL UMing CN", false, 220 / 256.0, 36 / 256.0},
    {"\xD0\xC2\xCB\xCE\xCC\xE5", "AR PL UMing CN", false, 220 / 256.0, 36 / 256.0},
    {"SimSun", "AR PL UMing CN", false, 220 / 256.0, 36 / 256.0},
    {"NSimSun", "AR PL UMing CN", false, 220 / 256.0, 36 / 256.0},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Lucida Console", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
};

// The mapping of a face, or a family's own (installed families are used by
// their own names) with the generic families as the last resort.
FaceMapping mappingFor(const LOGFONTA& f) {
  const std::string face(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE));
  for (const auto& m : kFaces)
    if (equalsIgnoreCase(face, m.windowsName)) return m;
  if (!face.empty()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = pattern ? FcFontList(nullptr, pattern, objects) : nullptr;
    const bool installed = set && set->nfont > 0;
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    if (installed) return FaceMapping{f.lfFaceName, f.lfFaceName};
  }
  const BYTE family = f.lfPitchAndFamily & 0xF0;
  if (family == FF_ROMAN) return FaceMapping{"", "Liberation Serif"};
  if (family == FF_MODERN || (f.lfPitchAndFamily & 0x3) == FIXED_PITCH) return FaceMapping{"", "Liberation Mono"};
  return FaceMapping{"", "Liberation Sans"};
}

// ------------------------------------------------------- pango per thread

// A font description a cache owns.
class FontDescription {
 public:
  explicit FontDescription(const PangoFontDescription* description)
      : description_(pango_font_description_copy(description)) {}
  FontDescription(FontDescription&& other) noexcept : description_(std::exchange(other.description_, nullptr)) {}
  FontDescription& operator=(FontDescription&& other) noexcept {
    std::swap(description_, other.description_);
    return *this;
  }
  ~FontDescription() {
    if (description_) pango_font_description_free(description_);
  }
  bool operator==(const PangoFontDescription* other) const {
    return pango_font_description_equal(description_, other);
  }

 private:
  PangoFontDescription* description_;
};

// A reference to a layout a cache holds.
class LayoutRef {
 public:
  explicit LayoutRef(PangoLayout* layout) : layout_(static_cast<PangoLayout*>(g_object_ref(layout))) {}
  LayoutRef(LayoutRef&& other) noexcept : layout_(std::exchange(other.layout_, nullptr)) {}
  LayoutRef& operator=(LayoutRef&& other) noexcept {
    std::swap(layout_, other.layout_);
    return *this;
  }
  ~LayoutRef() {
    if (layout_) g_object_unref(layout_);
  }
  // A new reference.
  PangoLayout* take() const { return static_cast<PangoLayout*>(g_object_ref(layout_)); }

 private:
  PangoLayout* layout_;
};

// What a thread made last for short texts by font, text and how they are
// drawn: windows measure and draw the same captions again and again. A font
// is told by its description's contents, never by where the description
// lives. Everything goes when the fonts the contexts see changed (a face
// added), and when a bound is reached.
template <typename Value>
class FontKeyedCache {
 public:
  static constexpr std::size_t kLongestText = 256;
  FontKeyedCache(std::size_t mostEntries, std::size_t mostBytes) : mostEntries_(mostEntries), mostBytes_(mostBytes) {}
  FontKeyedCache(const FontKeyedCache&) = delete;
  FontKeyedCache& operator=(const FontKeyedCache&) = delete;

  void follow(guint serial) {
    if (serial == serial_) return;
    clear();
    serial_ = serial;
  }
  const Value* find(const std::string& key, const PangoFontDescription* description) const {
    const auto found = entries_.find(key);
    if (found == entries_.end() || !(found->second.description == description)) return nullptr;
    return &found->second.value;
  }
  // `bytes`: what the value holds, against the bound of bytes.
  const Value& keep(const std::string& key, const PangoFontDescription* description, Value value,
                    std::size_t bytes) {
    if (const auto found = entries_.find(key); found != entries_.end()) {
      bytes_ -= found->second.bytes;
      entries_.erase(found);
    }
    if (entries_.size() >= mostEntries_ || bytes_ + bytes > mostBytes_) clear();
    bytes_ += bytes;
    return entries_.emplace(key, Entry{FontDescription(description), std::move(value), bytes}).first->second.value;
  }

 private:
  struct Entry {
    FontDescription description;
    Value value;
    std::size_t bytes;
  };
  void clear() {
    entries_.clear();
    bytes_ = 0;
  }
  const std::size_t mostEntries_;
  const std::size_t mostBytes_;
  std::unordered_map<std::string, Entry> entries_;
  std::size_t bytes_ = 0;
  guint serial_ = 0;
};
using LayoutCache = FontKeyedCache<LayoutRef>;

struct PangoThread {
  PangoContext* smooth = nullptr;
  PangoContext* sharp = nullptr;
  std::optional<LayoutCache> layouts;  // goes before the contexts it lays out in
  // The glyph coverage of lines drawn whole, over the line's box with its
  // origin at (0, 0): glyphs rasterized at a whole-pixel offset cover the
  // same pixels wherever the line lies, so a caption painted again (a window
  // opened anew, a control repainted) takes its part of the kept coverage
  // instead of being laid out and rasterized again.
  FontKeyedCache<Mask> glyphMasks{512, 4u << 20};
  PangoThread() {
    PangoFontMap* map = pango_cairo_font_map_get_default();  // this thread's, owned by pango
    smooth = makeContext(map, CAIRO_ANTIALIAS_GRAY);
    sharp = makeContext(map, CAIRO_ANTIALIAS_NONE);
    layouts.emplace(512, std::numeric_limits<std::size_t>::max());
  }
  ~PangoThread() {
    layouts.reset();
    g_object_unref(smooth);
    g_object_unref(sharp);
    ended = true;
  }
  // Changes when the fonts either context sees changed.
  guint fontSerial() const {
    return pango_context_get_serial(smooth) ^ (pango_context_get_serial(sharp) << 16);
  }
  // Set once the thread's contexts went with its other objects; trivially
  // destroyed, so still readable while the rest of them end.
  static thread_local bool ended;
  static PangoContext* makeContext(PangoFontMap* map, cairo_antialias_t antialias) {
    PangoContext* context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, antialias);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 96);
    pango_context_set_round_glyph_positions(context, TRUE);
    return context;
  }
};

thread_local bool PangoThread::ended = false;

// This thread's contexts, or null once they have gone: the windows an ending
// thread still holds are destroyed by objects of the thread that may end
// after them, and may measure and draw as they go (UseContext).
PangoThread* pangoThread() {
  if (PangoThread::ended) return nullptr;
  thread_local PangoThread instance;
  return &instance;
}

// A context for one use: the thread's own, or one of the use's own once the
// thread's have gone (what it lays out keeps it as long as it needs it).
class UseContext {
 public:
  explicit UseContext(bool sharp) {
    if (PangoThread* thread = pangoThread()) {
      context_ = sharp ? thread->sharp : thread->smooth;
    } else {
      owned_ = context_ = PangoThread::makeContext(pango_cairo_font_map_get_default(),
                                                   sharp ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    }
  }
  ~UseContext() {
    if (owned_) g_object_unref(owned_);
  }
  UseContext(const UseContext&) = delete;
  UseContext& operator=(const UseContext&) = delete;
  PangoContext* get() const { return context_; }

 private:
  PangoContext* context_ = nullptr;
  PangoContext* owned_ = nullptr;
};

// -------------------------------------------------------------- code page

// Code page 1252 to UTF-8 (0x80-0x9F hold the typographic characters).
void appendUtf8(std::string& out, unsigned char c) {
  static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  unsigned code = c;
  if (c >= 0x80 && c < 0xA0) code = high[c - 0x80];
  if (code == 0) code = 0x20;  // a NUL inside a counted string draws nothing visible
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Whether the ANSI code page is a double-byte one (936, 932), where a lead
// byte and the byte after it are one character.
bool doubleBytePage() {
  const UINT page = GetACP();
  return page == 936 || page == 932;
}

// The page of one call's text, asked of the root once and only when the
// text holds a byte above ASCII: ASCII reads the same in every page, and a
// window's captions are measured and drawn many times over.
class TextPage {
 public:
  bool doubleByte() const {
    if (!doubleByte_) doubleByte_ = doubleBytePage();
    return *doubleByte_;
  }

 private:
  mutable std::optional<bool> doubleByte_;
};

// The bytes of the character at `text` (of `left` bytes).
std::size_t characterLength(const char* text, std::size_t left, const TextPage& page) {
  const auto first = static_cast<BYTE>(text[0]);
  return first >= 0x80 && left >= 2 && page.doubleByte() && IsDBCSLeadByte(first) ? 2 : 1;
}

// Whether `at` falls between the two bytes of a character.
bool insideCharacter(const std::string& text, std::size_t at, const TextPage& page) {
  std::size_t i = 0;
  while (i < at) i += characterLength(text.data() + i, text.size() - i, page);
  return i > at;
}

// A character of code page text: 1252's a byte at a time; a double-byte
// page's (its single bytes above ASCII too, the half-width katakana of 932)
// through the page.
void appendCharacter(std::string& out, const char* text, std::size_t length, const TextPage& page) {
  if (length == 1 && (static_cast<unsigned char>(text[0]) < 0x80 || !page.doubleByte())) {
    appendUtf8(out, static_cast<unsigned char>(text[0]));
    return;
  }
  WCHAR wide[2] = {};
  if (MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), wide, 2) == 1) {
    out += utf8FromUtf16(std::u16string_view(wide, 1));
  } else {
    out += '?';
  }
}

// Code page text to UTF-8: 1252 a byte at a time, the double-byte page a
// character at a time. `starts`, when given, gets where each character
// begins in the text and in the UTF-8, and both ends.
struct CharacterStarts {
  std::vector<std::size_t> inText;
  std::vector<int> inUtf8;
};

std::string toUtf8(const TextPage& page, const char* text, std::size_t count, CharacterStarts* starts = nullptr) {
  std::string out;
  out.reserve(count);
  for (std::size_t i = 0; i < count;) {
    const std::size_t length = characterLength(text + i, count - i, page);
    if (starts) {
      starts->inText.push_back(i);
      starts->inUtf8.push_back(static_cast<int>(out.size()));
    }
    appendCharacter(out, text + i, length, page);
    i += length;
  }
  if (starts) {
    starts->inText.push_back(count);
    starts->inUtf8.push_back(static_cast<int>(out.size()));
  }
  return out;
}

// ------------------------------------------------------------ resolution

PangoFontDescription* describe(const Font& font, const std::string& family, double emPixels) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, family.c_str());
  if (font.condensed) pango_font_description_set_stretch(d, PANGO_STRETCH_CONDENSED);
  pango_font_description_set_weight(d, font.logFont.lfWeight > 550 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, font.logFont.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(d, emPixels * PANGO_SCALE);
  return d;
}

// Ascent + descent of a family's em (cached per family, weight and slant).
double cellRatio(const Font& font) {
  if (font.cellAscent > 0) return font.cellAscent + font.cellDescent;
  static std::mutex mutex;
  static std::map<std::string, double>* ratios = new std::map<std::string, double>;
  const std::string key = font.family + (font.condensed ? "/c" : "/n") + (font.logFont.lfWeight > 550 ? "/b" : "/r") +
                          (font.logFont.lfItalic ? "i" : "");
  {
    std::lock_guard lock(mutex);
    auto it = ratios->find(key);
    if (it != ratios->end()) return it->second;
  }
  PangoFontDescription* d = describe(font, font.family, 1000);
  PangoFontMetrics* m = pango_context_get_metrics(UseContext(false).get(), d, nullptr);
  double ratio = (pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m)) / (1000.0 * PANGO_SCALE);
  pango_font_metrics_unref(m);
  pango_font_description_free(d);
  if (!(ratio > 0.5 && ratio < 3)) ratio = 1.15;
  std::lock_guard lock(mutex);
  (*ratios)[key] = ratio;
  return ratio;
}

struct Resolved {
  TextPage page;  // a call lays its text out in one code page
  std::shared_ptr<Font> font;
  const PangoFontDescription* description = nullptr;
  TEXTMETRICA metrics{};  // device units
  bool smooth = true;
  double escapement = 0;  // radians, counter-clockwise
  double scale = 1;       // device units per logical unit (vertical)
  double em = 1;          // em height in device units
};

int pixelsOf(int pangoUnits) { return static_cast<int>(std::lround(pangoUnits / static_cast<double>(PANGO_SCALE))); }

int layoutWidth(const Resolved& r, const std::string& utf8);

// The metrics of the font at an em size (device pixels), with the
// description that draws it (owned by the caller), all but the widest
// glyph.
FontMetricsCache::Entry measure(const Font& font, double em) {
  FontMetricsCache::Entry entry;
  entry.description = describe(font, font.family, em);
  entry.emPixels = static_cast<int>(std::lround(em));
  PangoFontMetrics* m = pango_context_get_metrics(UseContext(false).get(), entry.description, nullptr);
  TEXTMETRICA& tm = entry.metrics;
  if (font.cellAscent > 0) {
    tm.tmAscent = static_cast<LONG>(std::lround(em * font.cellAscent));
    tm.tmDescent = static_cast<LONG>(std::lround(em * font.cellDescent));
  } else {
    tm.tmAscent = pixelsOf(pango_font_metrics_get_ascent(m));
    tm.tmDescent = pixelsOf(pango_font_metrics_get_descent(m));
  }
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, static_cast<int>(tm.tmHeight - entry.emPixels));
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = std::max(1, pixelsOf(pango_font_metrics_get_approximate_char_width(m)));
  pango_font_metrics_unref(m);
  tm.tmWeight = font.logFont.lfWeight ? font.logFont.lfWeight : FW_NORMAL;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x1E;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = font.logFont.lfItalic ? 1 : 0;
  tm.tmUnderlined = font.logFont.lfUnderline ? 1 : 0;
  tm.tmStruckOut = font.logFont.lfStrikeOut ? 1 : 0;
  const bool fixed = font.family == "Liberation Mono" || font.family == "DejaVu Sans Mono";
  // The system sets TMPF_FIXED_PITCH for proportional fonts.
  tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                          (fixed                               ? FF_MODERN
                                           : font.family == "Liberation Serif" ? FF_ROMAN
                                                                               : FF_SWISS));
  tm.tmCharSet = font.logFont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : font.logFont.lfCharSet;
  return entry;
}

// Faces added to the process so far: metrics measured before a face came
// may be of the family that stood in for it.
std::atomic<unsigned> facesAdded{0};

// The metrics of every font measured so far, by what they are made of:
// windows make fonts of the same few faces and sizes at every opening, and
// each new font would otherwise measure itself anew.
class SharedMetrics {
 public:
  bool find(const std::string& key, TEXTMETRICA& metrics) {
    std::lock_guard lock(mutex_);
    const auto found = metrics_.find(key);
    if (found == metrics_.end()) return false;
    metrics = found->second;
    return true;
  }
  void keep(const std::string& key, const TEXTMETRICA& metrics) {
    std::lock_guard lock(mutex_);
    if (metrics_.size() >= kMostFonts) metrics_.clear();
    metrics_.emplace(key, metrics);
  }

 private:
  static constexpr std::size_t kMostFonts = 1024;
  std::mutex mutex_;
  std::unordered_map<std::string, TEXTMETRICA> metrics_;
};

SharedMetrics& sharedMetrics() {
  static auto* metrics = new SharedMetrics;
  return *metrics;
}

// What measure() and the widest glyph depend on: the family and its cell,
// the font's weight, slant, lines and character set, and the em size (1/64
// pixel).
std::string sharedMetricsKey(const Font& font, long em) {
  const LOGFONTA& f = font.logFont;
  std::string key = font.family;
  key += '\0';
  key += std::to_string(em) + '/' + std::to_string(facesAdded.load()) + '/' + std::to_string(f.lfWeight) + '/' +
         std::to_string(f.lfItalic) + std::to_string(f.lfUnderline) + std::to_string(f.lfStrikeOut) + '/' +
         std::to_string(f.lfCharSet) + (font.condensed ? "c" : "n");
  key.append(reinterpret_cast<const char*>(&font.cellAscent), sizeof font.cellAscent);
  key.append(reinterpret_cast<const char*>(&font.cellDescent), sizeof font.cellDescent);
  return key;
}

Resolved resolve(const DC& dc) {
  Resolved r;
  r.font = dc.state.font;
  if (!r.font) r.font = lookup<Font>(stockObject(SYSTEM_FONT));
  Font& font = *r.font;
  r.scale = std::fabs(dc.scaleY());
  const double height = std::fabs(static_cast<double>(font.logFont.lfHeight)) * r.scale;
  double em;
  if (font.logFont.lfHeight < 0) em = height;
  else if (font.logFont.lfHeight > 0) em = height / cellRatio(font);
  else em = 13 / cellRatio(font);
  em = std::max(em, 1.0);
  r.em = em;
  const long key = std::lround(em * 64);
  r.smooth = font.logFont.lfQuality != NONANTIALIASED_QUALITY;
  r.escapement = font.logFont.lfEscapement * M_PI / 1800.0;
  {
    std::lock_guard lock(font.mutex);
    if (font.metrics) {
      auto it = font.metrics->byEm.find(key);
      if (it != font.metrics->byEm.end()) {
        r.description = it->second.description;
        r.metrics = it->second.metrics;
        return r;
      }
    }
  }
  // Measured outside the font's lock: pango takes locks of its own, and
  // those must never be taken under ours.
  FontMetricsCache::Entry entry;
  const std::string shared = sharedMetricsKey(font, key);
  if (sharedMetrics().find(shared, entry.metrics)) {
    entry.description = describe(font, font.family, em);
    entry.emPixels = static_cast<int>(std::lround(em));
  } else {
    entry = measure(font, em);
    r.description = entry.description;
    r.metrics = entry.metrics;
    // The widest of the usual characters stands for the widest glyph.
    const int w = layoutWidth(r, "W");
    const int m = layoutWidth(r, "M");
    entry.metrics.tmMaxCharWidth = std::max({w, m, static_cast<int>(entry.metrics.tmAveCharWidth)});
    sharedMetrics().keep(shared, entry.metrics);
  }
  std::lock_guard lock(font.mutex);
  if (!font.metrics) font.metrics = std::make_unique<FontMetricsCache>();
  const auto [it, added] = font.metrics->byEm.emplace(key, entry);
  // Another thread measured it first: its entry stays, this one goes.
  if (!added) pango_font_description_free(entry.description);
  r.description = it->second.description;
  r.metrics = it->second.metrics;
  return r;
}

std::atomic<std::uint64_t> layoutsMade{0};
std::atomic<std::uint64_t> bytesLaidOut{0};

PangoLayout* makeLayout(const Resolved& r, const std::string& utf8, bool forDrawing) {
  layoutsMade.fetch_add(1, std::memory_order_relaxed);
  bytesLaidOut.fetch_add(utf8.size(), std::memory_order_relaxed);
  PangoThread* thread = pangoThread();
  const bool sharp = forDrawing && !r.smooth;
  const UseContext context(sharp);
  std::string key;
  if (thread && utf8.size() <= LayoutCache::kLongestText) {
    const guint font = pango_font_description_hash(r.description);
    key.reserve(sizeof font + 3 + utf8.size());
    key.append(reinterpret_cast<const char*>(&font), sizeof font);
    key.push_back(sharp ? 's' : 'a');
    key.push_back(r.font->logFont.lfUnderline ? 'u' : '-');
    key.push_back(r.font->logFont.lfStrikeOut ? 'x' : '-');
    key.append(utf8);
    thread->layouts->follow(thread->fontSerial());
    if (const LayoutRef* kept = thread->layouts->find(key, r.description)) return kept->take();
  }
  PangoLayout* layout = pango_layout_new(context.get());
  pango_layout_set_font_description(layout, r.description);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  PangoAttrList* attrs = pango_attr_list_new();
  pango_attr_list_insert(attrs, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
  if (r.font->logFont.lfUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (r.font->logFont.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  if (!key.empty()) thread->layouts->keep(key, r.description, LayoutRef(layout), 0);
  return layout;
}

// The logical width of UTF-8 text, pango units.
int layoutExtent(const Resolved& r, const std::string& utf8) {
  if (utf8.empty()) return 0;
  PangoLayout* layout = makeLayout(r, utf8, false);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.width;
}

int layoutWidth(const Resolved& r, const std::string& utf8) { return pixelsOf(layoutExtent(r, utf8)); }

// The context's character spacing of `count` characters, device units.
int spacing(const DC& dc, std::size_t count) {
  const double extra = dc.state.charExtra * std::fabs(dc.scaleX());
  return static_cast<int>(std::lround(extra * static_cast<double>(count)));
}

// Device width of code page text, with the context's character spacing.
int textWidth(const DC& dc, const Resolved& r, const char* text, std::size_t count) {
  return layoutWidth(r, toUtf8(r.page, text, count)) + spacing(dc, count);
}

// Where each character of code page text begins when the text is laid out
// once, in pango units, the last entry where it ends. A part's width is the
// difference of its ends, as a layout of the part alone measures it:
// advances are whole pixels that depend on no neighbour (kerning and
// ligatures off), so a long line is laid out once however it is cut. Empty
// where that does not hold: a tab (its stop depends on where the layout
// starts), or a cluster of several characters.
std::vector<int> characterEdges(const Resolved& r, const std::string& text) {
  if (text.find('\t') != std::string::npos) return {};
  std::vector<int> edges(text.size() + 1, 0);
  if (text.empty()) return edges;
  CharacterStarts starts;
  const std::string utf8 = toUtf8(r.page, text.data(), text.size(), &starts);
  const std::size_t characters = starts.inText.size() - 1;
  std::vector<int> characterEdge(characters + 1, 0);
  PangoLayout* layout = makeLayout(r, utf8, false);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  // Clusters come in the text's order (code page text has no right-to-left
  // script), one a character.
  std::size_t next = 0;
  bool single = true;
  do {
    const int index = pango_layout_iter_get_index(iter);
    if (index >= static_cast<int>(utf8.size())) break;  // the line's end
    PangoRectangle logical;
    pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
    if (next == characters || index != starts.inUtf8[next] || (next > 0 && logical.x < characterEdge[next - 1])) {
      single = false;
      break;
    }
    characterEdge[next++] = logical.x;
  } while (pango_layout_iter_next_cluster(iter));
  pango_layout_iter_free(iter);
  PangoRectangle whole;
  pango_layout_get_extents(layout, nullptr, &whole);
  g_object_unref(layout);
  characterEdge.back() = whole.x + whole.width;
  if (!single || next != characters || characterEdge.back() < characterEdge[next - 1]) return {};
  // A character's second byte ends it: a part cut there holds it whole.
  for (std::size_t k = 0; k < characters; ++k) {
    edges[starts.inText[k]] = characterEdge[k];
    for (std::size_t b = starts.inText[k] + 1; b < starts.inText[k + 1]; ++b) edges[b] = characterEdge[k + 1];
  }
  edges.back() = characterEdge.back();
  return edges;
}

// The device width of characters [from, to) of text from its edges, as
// textWidth measures them.
int edgeWidth(const DC& dc, const std::vector<int>& edges, std::size_t from, std::size_t to) {
  return pixelsOf(edges[to] - edges[from]) + spacing(dc, to - from);
}

// The underline of character `index` of a line (a mnemonic) in the line's
// own units: the cell's top-left corner at (0, 0), before rotation.
void underlinePath(cairo_t* cr, const DC& dc, const Resolved& r, const char* text, int index) {
  int x0 = 0, x1 = 0;
  const std::size_t length = characterLength(text + index, std::strlen(text + index), r.page);
  if (dc.state.charExtra == 0) {
    x0 = layoutWidth(r, toUtf8(r.page, text, index));
    x1 = layoutWidth(r, toUtf8(r.page, text, index + length));
  } else {
    // Placed character by character, as the line is.
    const int extra = static_cast<int>(std::lround(dc.state.charExtra * std::fabs(dc.scaleX())));
    for (int i = 0; i < index; ++i) x0 += layoutWidth(r, toUtf8(r.page, text + i, 1)) + extra;
    x1 = x0 + layoutWidth(r, toUtf8(r.page, text + index, length)) + extra;
  }
  cairo_rectangle(cr, x0, r.metrics.tmAscent + 1, x1 - x0, 1);
}

// The part `area` of a mask (inside it).
Mask cropped(const Mask& mask, const RECT& area) {
  Mask out;
  out.area = area;
  out.stride = area.right - area.left;
  out.data.resize(static_cast<std::size_t>(out.stride) * static_cast<std::size_t>(area.bottom - area.top));
  for (int y = area.top; y < area.bottom; ++y) {
    const std::size_t from = static_cast<std::size_t>(y - mask.area.top) * mask.stride + (area.left - mask.area.left);
    std::memcpy(out.data.data() + static_cast<std::size_t>(y - area.top) * out.stride, mask.data.data() + from,
                static_cast<std::size_t>(out.stride));
  }
  return out;
}

// The part of a mask that covers any pixel (empty when none does): a line's
// box has room around its glyphs.
Mask inked(const Mask& mask) {
  RECT ink{mask.area.right, mask.area.bottom, mask.area.left, mask.area.top};
  for (int y = mask.area.top; y < mask.area.bottom; ++y) {
    const std::uint8_t* row = mask.data.data() + static_cast<std::size_t>(y - mask.area.top) * mask.stride;
    for (int x = mask.area.left; x < mask.area.right; ++x) {
      if (row[x - mask.area.left] == 0) continue;
      ink.left = std::min<LONG>(ink.left, x);
      ink.right = std::max<LONG>(ink.right, x + 1);
      ink.top = std::min<LONG>(ink.top, y);
      ink.bottom = std::max<LONG>(ink.bottom, y + 1);
    }
  }
  return isEmpty(ink) ? Mask{} : cropped(mask, ink);
}

// Lines up to this many pixels (about a caption's) keep their coverage.
constexpr long long kLargestKeptLine = 64 * 1024;

// What a line drawn whole makes its coverage of: the font, how it is
// smoothed, the cell, the text drawn and the underline's ends.
std::string glyphMaskKey(const Resolved& r, const char* text, std::size_t count, int width, int underline) {
  const std::string utf8 = toUtf8(r.page, text, count);
  std::string key;
  key.reserve(64 + utf8.size());
  auto number = [&key](auto value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
  number(pango_font_description_hash(r.description));
  key.push_back(r.smooth ? 'a' : 's');
  key.push_back(r.font->logFont.lfUnderline ? 'u' : '-');
  key.push_back(r.font->logFont.lfStrikeOut ? 'x' : '-');
  number(r.metrics.tmAscent);
  number(r.metrics.tmHeight);
  number(r.metrics.tmAveCharWidth);
  number(width);
  if (underline >= 0 && static_cast<std::size_t>(underline) < count) {
    // As underlinePath measures them.
    key.push_back('m');
    const std::size_t length = characterLength(text + underline, std::strlen(text + underline), r.page);
    const std::string before = toUtf8(r.page, text, static_cast<std::size_t>(underline));
    const std::string through = toUtf8(r.page, text, static_cast<std::size_t>(underline) + length);
    number(before.size());
    key.append(before);
    number(through.size());
    key.append(through);
  } else {
    key.push_back('-');
  }
  key.append(utf8);
  return key;
}

// Draws one line of code page text whose cell's top-left corner is the
// surface point `origin` (before rotation about it). `width` is the line's
// as the caller measured it (textWidth); `advances` (device units) places
// each character; `clip` (surface units) limits the glyphs; `underline` >= 0
// underlines that character (a mnemonic). A line drawn whole (no advances,
// no character spacing) that lies outside the clip lays nothing out.
void drawLine(DC& dc, Canvas& canvas, const Resolved& r, POINT origin, const char* text, std::size_t count, int width,
              const std::vector<int>* advances, const RECT* clip, bool opaqueBox, int underline) {
  const TEXTMETRICA& tm = r.metrics;
  const bool perCharacter = advances != nullptr || dc.state.charExtra != 0;
  std::vector<int> positions;
  if (perCharacter) {
    positions.assign(count + 1, 0);
    const int extra = static_cast<int>(std::lround(dc.state.charExtra * std::fabs(dc.scaleX())));
    // A character of two bytes takes the advances of both; its second
    // byte starts where the character ends.
    for (std::size_t i = 0; i < count;) {
      const std::size_t length = characterLength(text + i, count - i, r.page);
      int advance = 0;
      if (advances) {
        for (std::size_t b = i; b < i + length; ++b) advance += (*advances)[b];
      } else {
        advance = layoutWidth(r, toUtf8(r.page, text + i, length)) + extra;
      }
      for (std::size_t b = i; b < i + length; ++b) positions[b + 1] = positions[i] + advance;
      i += length;
    }
    width = positions[count];
  }
  const double c = std::cos(r.escapement), s = std::sin(r.escapement);
  // The cell's corners, turned about the origin (y grows downwards, so a
  // counter-clockwise turn is negative in cairo's sense).
  auto turned = [&](double x, double y) {
    return POINT{static_cast<LONG>(std::lround(origin.x + x * c + y * s)),
                 static_cast<LONG>(std::lround(origin.y - x * s + y * c))};
  };
  const int slack = tm.tmAveCharWidth + 2;
  RECT box{origin.x, origin.y, origin.x, origin.y};
  for (const POINT p : {turned(-slack, 0), turned(width + slack, 0), turned(-slack, tm.tmHeight + 1),
                        turned(width + slack, tm.tmHeight + 1)}) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x + 1);
    box.bottom = std::max(box.bottom, p.y + 1);
  }
  const RECT whole = box;
  if (clip) box = intersection(box, *clip);
  box = intersection(box, canvas.area());
  if (isEmpty(box)) return;
  // The masks cover the box, which lies inside the clip.
  if (opaqueBox) {
    Mask cell = rasterize(box, [&](cairo_t* cr) {
      cairo_translate(cr, origin.x, origin.y);
      cairo_rotate(cr, -r.escapement);
      cairo_rectangle(cr, 0, 0, width, tm.tmHeight);
      cairo_fill(cr);
    });
    paintMask(canvas, cell, solidPaint(dc.pixelFor(dc.state.bkColor)), R2_COPYPEN);
  }
  // The glyphs with the line's origin at `at` (surface units).
  auto drawGlyphs = [&](POINT at) {
    return [&, at](cairo_t* cr) {
      cairo_translate(cr, at.x, at.y);
      cairo_rotate(cr, -r.escapement);
      auto show = [&](const std::string& utf8, int x) {
        PangoLayout* layout = makeLayout(r, utf8, true);
        const int baseline = pixelsOf(pango_layout_get_baseline(layout));
        cairo_move_to(cr, x, tm.tmAscent - baseline);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
      };
      if (perCharacter) {
        for (std::size_t i = 0; i < count;) {
          const std::size_t length = characterLength(text + i, count - i, r.page);
          show(toUtf8(r.page, text + i, length), positions[i]);
          i += length;
        }
      } else if (count > 0) {
        show(toUtf8(r.page, text, count), 0);
      }
      if (underline >= 0 && static_cast<std::size_t>(underline) < count) {
        underlinePath(cr, dc, r, text, underline);
        cairo_fill(cr);
      }
    };
  };
  // Kept for lines drawn whole and unturned, whose box lies the same about
  // every origin.
  const Mask* kept = nullptr;
  PangoThread* thread = perCharacter || r.escapement != 0 ? nullptr : pangoThread();
  const long long wholeArea =
      static_cast<long long>(whole.right - whole.left) * static_cast<long long>(whole.bottom - whole.top);
  if (thread && count <= LayoutCache::kLongestText && wholeArea <= kLargestKeptLine) {
    std::string key = glyphMaskKey(r, text, count, width, underline);
    thread->glyphMasks.follow(thread->fontSerial());
    kept = thread->glyphMasks.find(key, r.description);
    if (!kept) {
      const RECT local{whole.left - origin.x, whole.top - origin.y, whole.right - origin.x, whole.bottom - origin.y};
      Mask made = rasterize(local, drawGlyphs(POINT{0, 0}), r.smooth);
      if (!made.data.empty()) {
        Mask ink = inked(made);
        const std::size_t bytes = ink.data.size();
        kept = &thread->glyphMasks.keep(key, r.description, std::move(ink), bytes);
      }
    }
  }
  if (!kept) {
    paintMask(canvas, rasterize(box, drawGlyphs(origin), r.smooth), solidPaint(dc.pixelFor(dc.state.textColor)),
              R2_COPYPEN, r.smooth);
    return;
  }
  // The box's part of the line's inked pixels; the rest of it is left as it
  // is.
  const RECT part = intersection(
      RECT{box.left - origin.x, box.top - origin.y, box.right - origin.x, box.bottom - origin.y}, kept->area);
  if (isEmpty(part)) return;
  Mask glyphs = cropped(*kept, part);
  glyphs.area = RECT{part.left + origin.x, part.top + origin.y, part.right + origin.x, part.bottom + origin.y};
  paintMask(canvas, glyphs, solidPaint(dc.pixelFor(dc.state.textColor)), R2_COPYPEN, r.smooth);
}

// The top-left corner of a line's cell for TextOutA's alignment.
POINT alignedOrigin(const DC& dc, const Resolved& r, POINT reference, int width) {
  const UINT align = dc.state.textAlign;
  double x = 0, y = 0;  // offset of the cell corner from the reference, unturned
  if ((align & TA_CENTER) == TA_CENTER) x = -width / 2.0;
  else if (align & TA_RIGHT) x = -width;
  if ((align & TA_BASELINE) == TA_BASELINE) y = -r.metrics.tmAscent;
  else if (align & TA_BOTTOM) y = -r.metrics.tmHeight;
  const double c = std::cos(r.escapement), s = std::sin(r.escapement);
  return POINT{static_cast<LONG>(std::lround(reference.x + x * c + y * s)),
               static_cast<LONG>(std::lround(reference.y - x * s + y * c))};
}

// The rectangles drawing may touch (clipRects), cut to `rect` when one is
// given.
const std::vector<RECT>* clipWithin(const DC& dc, std::vector<RECT>& storage, const RECT* rect) {
  const std::vector<RECT>* clip = clipRects(dc, storage);
  if (!rect) return clip;
  if (!clip) storage.assign(1, RECT{0, 0, dc.surfaceWidth(), dc.surfaceHeight()});
  std::vector<RECT> kept;
  for (const RECT& part : storage)
    if (const RECT cut = intersection(part, *rect); !isEmpty(cut)) kept.push_back(cut);
  storage = std::move(kept);
  return &storage;
}

// Text handed to the printer's driver: `reference` placed by `align`, its
// cell's top-left corner at `origin` (surface units), `clipRect` the call's
// rectangle (surface units) or null, `advances` empty for the font's own.
// False leaves it to the page bitmap.
bool routeText(DC& dc, const Resolved& r, POINT reference, POINT origin, UINT align, UINT options, const RECT* clipRect,
               const char* text, UINT count, const std::vector<int>& advances, int width) {
  PrinterDriverSession* driver = drawingDriver(dc);
  if (!driver || !dc.state.font) return false;
  PrinterText call;
  call.font = dc.state.font->logFont;
  call.text.assign(text ? text : "", count);
  call.reference = reference;
  call.options = options;
  call.hasRect = clipRect != nullptr;
  if (clipRect) call.rect = *clipRect;
  call.advances = advances;
  call.align = align;
  call.color = dc.pixelFor(dc.state.textColor);
  call.background = dc.pixelFor(dc.state.bkColor);
  call.bkMode = dc.state.bkMode;
  call.charExtra = dc.state.charExtra;
  call.emPixels = static_cast<int>(std::lround(r.em));
  // Each character's origin on the (turned) base line, for drivers that
  // place glyphs themselves, and the cell's corners.
  const double c = std::cos(r.escapement), s = std::sin(r.escapement);
  auto turned = [&](double along, double down) {
    return POINT{static_cast<LONG>(std::lround(origin.x + along * c + down * s)),
                 static_cast<LONG>(std::lround(origin.y - along * s + down * c))};
  };
  // The font's own advances come from one layout of the line.
  const std::vector<int> edges = advances.empty() ? characterEdges(r, call.text) : std::vector<int>{};
  int along = 0;
  for (UINT i = 0; i < count; ++i) {
    call.origins.push_back(turned(along, r.metrics.tmAscent));
    if (!advances.empty()) along += advances[i];
    else along = !edges.empty() ? edgeWidth(dc, edges, 0, i + 1) : textWidth(dc, r, text, i + 1);
  }
  call.cell[0] = turned(0, 0);
  call.cell[1] = turned(width, 0);
  call.cell[2] = turned(width, r.metrics.tmHeight);
  call.cell[3] = turned(0, r.metrics.tmHeight);
  // The driver gets the clipping rectangle as part of the clip.
  std::vector<RECT> storage;
  return driver->text(call, clipWithin(dc, storage, (options & ETO_CLIPPED) ? clipRect : nullptr));
}

// The underline of a line's mnemonic handed to the printer's driver as a
// fill in the text colour, where drawLine puts it; `origin` is the line's
// cell corner, `clipRect` the call's rectangle or null.
bool routeUnderline(DC& dc, const Resolved& r, POINT origin, const char* text, int index, const RECT* clipRect) {
  PrinterDriverSession* driver = drawingDriver(dc);
  if (!driver) return false;
  const PixelPath path = capturePath([&](cairo_t* cr) {
    cairo_translate(cr, origin.x, origin.y);
    cairo_rotate(cr, -r.escapement);
    underlinePath(cr, dc, r, text, index);
    // The path is taken in the units the context has at the end: the
    // surface's.
    cairo_identity_matrix(cr);
  });
  std::vector<RECT> storage;
  return driver->fillPath(path, false, PrinterBrush::solid(dc.pixelFor(dc.state.textColor)), R2_COPYPEN,
                          clipWithin(dc, storage, clipRect));
}

BOOL textOut(HDC handle, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const INT* dx) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (count > 0 && !text) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const Resolved r = resolve(*dc);
  const bool updateCP = dc->state.textAlign & TA_UPDATECP;
  const POINT logical = updateCP ? dc->state.position : POINT{x, y};
  const POINT reference = dc->toSurface(dc->toDevice(logical.x, logical.y));
  std::vector<int> advances;
  if (dx) {
    advances.resize(count);
    for (UINT i = 0; i < count; ++i) advances[i] = static_cast<int>(std::lround(dx[i] * std::fabs(dc->scaleX())));
  }
  int width = 0;
  if (dx)
    for (int a : advances) width += a;
  else width = textWidth(*dc, r, text, count);
  const POINT origin = alignedOrigin(*dc, r, reference, width);
  RECT area{origin.x - width - r.metrics.tmHeight - 4, origin.y - width - r.metrics.tmHeight - 4,
            origin.x + 2 * width + r.metrics.tmHeight + 4, origin.y + width + 2 * r.metrics.tmHeight + 4};
  RECT clipRect{0, 0, 0, 0};
  if (rect) clipRect = dc->surfaceRect(*rect);
  const bool routed = routeText(*dc, r, reference, origin, dc->state.textAlign & ~TA_UPDATECP, options,
                                rect ? &clipRect : nullptr, text, count, advances, width);
  if (routed) {
    // The driver draws it.
  } else if (rect && (options & ETO_OPAQUE))
    area = RECT{std::min(area.left, clipRect.left), std::min(area.top, clipRect.top),
                std::max(area.right, clipRect.right), std::max(area.bottom, clipRect.bottom)};
  if (!routed) {
    Canvas canvas(*dc, area);
    if (canvas.valid()) {
      if (rect && (options & ETO_OPAQUE))
        paintRect(canvas, clipRect, solidPaint(dc->pixelFor(dc->state.bkColor)), R2_COPYPEN);
      drawLine(*dc, canvas, r, origin, text, count, width, dx ? &advances : nullptr,
               rect && (options & ETO_CLIPPED) ? &clipRect : nullptr, dc->state.bkMode == OPAQUE, -1);
    }
  }
  if (updateCP) {
    const UINT align = dc->state.textAlign;
    const double logicalWidth = width / std::fabs(dc->scaleX());
    if (!(align & TA_RIGHT)) dc->state.position.x += static_cast<LONG>(std::lround(logicalWidth));
    else if ((align & TA_CENTER) != TA_CENTER) dc->state.position.x -= static_cast<LONG>(std::lround(logicalWidth));
  }
  return TRUE;
}

// ---------------------------------------------------------------- DrawText

struct TextLine {
  std::string text;
  int mnemonic = -1;  // character to underline
  int width = 0;
};

// Removes the '&' marks of a line: "&&" is one '&', "&x" underlines x.
// `kept`, when given, gets for each position of `raw` and its end the
// number of characters kept before it: a part of the line that starts at
// its start or after a space keeps the line's characters between the
// counts of its ends.
TextLine stripPrefixes(const std::string& raw, UINT format, std::vector<std::size_t>* kept = nullptr) {
  TextLine line;
  if (kept) kept->assign(raw.size() + 1, 0);
  if (format & DT_NOPREFIX) {
    line.text = raw;
    if (kept)
      for (std::size_t i = 0; i <= raw.size(); ++i) (*kept)[i] = i;
    return line;
  }
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (kept) (*kept)[i] = line.text.size();
    if (raw[i] == '&' && i + 1 < raw.size()) {
      ++i;
      if (kept) (*kept)[i] = line.text.size();
      if (raw[i] != '&' && line.mnemonic < 0 && !(format & DT_HIDEPREFIX))
        line.mnemonic = static_cast<int>(line.text.size());
      line.text += raw[i];
    } else if (raw[i] != '&') {
      line.text += raw[i];
    }
  }
  if (kept) kept->back() = line.text.size();
  return line;
}

int drawText(HDC handle, const char* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  auto dc = lookupDC(handle);
  if (!dc) return 0;
  if (!rect || (!text && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
  const Resolved r = resolve(*dc);
  const TEXTMETRICA& tm = r.metrics;
  const double sx = std::fabs(dc->scaleX()), sy = std::fabs(dc->scaleY());
  RECT box = dc->surfaceRect(*rect);
  int leftMargin = 0, rightMargin = 0, tabLength = 8;
  if (params) {
    leftMargin = static_cast<int>(std::lround(params->iLeftMargin * sx));
    rightMargin = static_cast<int>(std::lround(params->iRightMargin * sx));
    if (params->iTabLength > 0) tabLength = params->iTabLength;
    params->uiLengthDrawn = static_cast<UINT>(length);
  }
  box.left += leftMargin;
  box.right -= rightMargin;
  const int boxWidth = box.right - box.left;
  auto width = [&](const std::string& s) { return textWidth(*dc, r, s.data(), s.size()); };

  // Raw lines.
  std::vector<std::string> raw;
  std::string current;
  const bool single = format & DT_SINGLELINE;
  for (std::size_t i = 0; i < length; ++i) {
    const char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      if (single) continue;
      if (ch == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
      raw.push_back(current);
      current.clear();
      continue;
    }
    if (ch == '\t' && (format & DT_EXPANDTABS)) {
      // To the next tab stop, counted in average characters.
      const int stop = std::max(1, tabLength * static_cast<int>(tm.tmAveCharWidth));
      const int now = width(stripPrefixes(current, format).text);
      const int target = (now / stop + 1) * stop;
      const int space = std::max(1, width(" "));
      current.append(static_cast<std::size_t>(std::max(1, (target - now + space - 1) / space)), ' ');
      continue;
    }
    current += ch;
  }
  // A break at the very end starts no line of its own (as the system
  // draws it); an empty text is one empty line.
  if (!current.empty() || raw.empty()) raw.push_back(current);

  // Word breaking, then ellipses. A line that may be broken or cut is laid
  // out once and its parts measured from that layout (characterEdges), so
  // that a long line costs one layout, not one for every way of cutting it.
  const bool ellipsis = format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
  std::deque<std::vector<int>> laidOut;
  // Beside each line: the edges of the text it is part of, and where it
  // starts in that text; no edges where each part is laid out on its own.
  struct Edges {
    const std::vector<int>* of = nullptr;
    std::size_t first = 0;
  };
  std::vector<TextLine> lines;
  std::vector<Edges> edges;
  for (const std::string& line : raw) {
    if (!(format & DT_WORDBREAK) || single) {
      lines.push_back(stripPrefixes(line, format));
      const std::vector<int>* of = nullptr;
      if (ellipsis) of = &laidOut.emplace_back(characterEdges(r, lines.back().text));
      edges.push_back(Edges{of && !of->empty() ? of : nullptr, 0});
      continue;
    }
    std::vector<std::size_t> kept;
    const std::vector<int>& whole = laidOut.emplace_back(characterEdges(r, stripPrefixes(line, format, &kept).text));
    auto wordsWidth = [&](std::size_t from, std::size_t to) {
      if (!whole.empty()) return edgeWidth(*dc, whole, kept[from], kept[to]);
      return width(stripPrefixes(line.substr(from, to - from), format).text);
    };
    // Where a run from `from` may end, and where the next one starts: at
    // the next blank, or before and after a character of the double-byte
    // page, which breaks anywhere.
    auto nextBreak = [&](std::size_t from) -> std::pair<std::size_t, std::size_t> {
      for (std::size_t i = from; i < line.size();) {
        if (line[i] == ' ') return {i, i + 1};
        const std::size_t length = characterLength(line.data() + i, line.size() - i, r.page);
        if (length == 2) return i > from ? std::pair{i, i} : std::pair{i + 2, i + 2};
        i += length;
      }
      return {line.size(), line.size()};
    };
    std::size_t start = 0;
    while (true) {
      // The longest run of words from `start` that fits.
      std::size_t end = start, fit = std::string::npos;
      while (end <= line.size()) {
        const auto [next, resume] = nextBreak(end);
        const int candidate = wordsWidth(start, next);
        if (candidate <= boxWidth || fit == std::string::npos) fit = next;
        if (candidate > boxWidth) break;
        if (next == line.size()) break;
        end = resume;
      }
      lines.push_back(stripPrefixes(line.substr(start, fit - start), format));
      edges.push_back(Edges{whole.empty() ? nullptr : &whole, whole.empty() ? 0 : kept[start]});
      if (fit >= line.size()) break;
      start = fit;
      while (start < line.size() && line[start] == ' ') ++start;
      if (start >= line.size()) break;
    }
  }
  std::optional<int> dots;  // the ellipsis, pango units
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TextLine& line = lines[i];
    const Edges& e = edges[i];
    // The width of the line's first `count` characters and an ellipsis.
    auto cutWidth = [&](std::size_t count) {
      if (!e.of) return width(line.text.substr(0, count) + "...");
      if (!dots) dots = layoutExtent(r, "...");
      return pixelsOf((*e.of)[e.first + count] - (*e.of)[e.first] + *dots) + spacing(*dc, count + 3);
    };
    line.width = e.of ? edgeWidth(*dc, *e.of, e.first, e.first + line.text.size()) : width(line.text);
    if (ellipsis && line.width > boxWidth) {
      // The most characters that leave room for the ellipsis: counted back
      // from the end where the parts' widths are at hand, searched for
      // where each is a layout of its own.
      std::size_t cut = line.text.size();
      if (e.of) {
        while (cut > 0 && cutWidth(cut) > boxWidth) --cut;
      } else {
        cut = longestFitting(line.text.size(), [&](std::size_t count) { return cutWidth(count) <= boxWidth; });
      }
      // Never between the two bytes of a character.
      if (insideCharacter(line.text, cut, r.page)) --cut;
      line.width = cutWidth(cut);
      line.text = line.text.substr(0, cut) + "...";
      if (line.mnemonic >= static_cast<int>(cut)) line.mnemonic = -1;
    }
  }

  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const int total = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  for (const TextLine& line : lines) widest = std::max(widest, line.width);
  int top = box.top;
  if (single && (format & DT_VCENTER)) top = box.top + (box.bottom - box.top - total) / 2;
  else if (single && (format & DT_BOTTOM)) top = box.bottom - total;
  const int resultDevice = (single && (format & (DT_VCENTER | DT_BOTTOM))) ? top + total - box.top : total;
  const int result = static_cast<int>(std::lround(resultDevice / sy));

  if (format & DT_CALCRECT) {
    rect->right = rect->left + static_cast<LONG>(std::lround((widest + leftMargin + rightMargin) / sx));
    rect->bottom = rect->top + static_cast<LONG>(std::lround(total / sy));
    return std::max(result, static_cast<int>(std::lround(total / sy)));
  }

  const RECT clip = box;
  RECT area = box;
  area.left = std::min(area.left, box.right - widest) - tm.tmAveCharWidth - 2;
  area.right = std::max(area.right, box.left + widest) + tm.tmAveCharWidth + 2;
  area.top = std::min(area.top, top) - 1;
  area.bottom = std::max(area.bottom, top + total) + 1;
  // A printer's driver gets each line as text placed by its cell's top-left
  // corner, and a mnemonic's underline as a fill.
  std::vector<bool> routed(lines.size(), false);
  bool allRouted = true;
  {
    int y = top;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const TextLine& line = lines[i];
      int x = box.left;
      if (format & DT_CENTER) x = box.left + (boxWidth - line.width) / 2;
      else if (format & DT_RIGHT) x = box.right - line.width;
      const POINT corner{x, y};
      const RECT* lineClip = (format & DT_NOCLIP) ? nullptr : &clip;
      routed[i] = routeText(*dc, r, corner, corner, TA_LEFT | TA_TOP, lineClip ? ETO_CLIPPED : 0, lineClip,
                            line.text.data(), static_cast<UINT>(line.text.size()), {}, line.width) &&
                  (line.mnemonic < 0 || routeUnderline(*dc, r, corner, line.text.data(), line.mnemonic, lineClip));
      allRouted = allRouted && routed[i];
      y += lineHeight;
    }
  }
  if (allRouted) return result;
  Canvas canvas(*dc, area);
  if (!canvas.valid()) return result;
  int y = top;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    if (routed[i]) {
      y += lineHeight;
      continue;
    }
    int x = box.left;
    if (format & DT_CENTER) x = box.left + (boxWidth - line.width) / 2;
    else if (format & DT_RIGHT) x = box.right - line.width;
    drawLine(*dc, canvas, r, POINT{x, y}, line.text.data(), line.text.size(), line.width, nullptr,
             (format & DT_NOCLIP) ? nullptr : &clip, dc->state.bkMode == OPAQUE, line.mnemonic);
    y += lineHeight;
  }
  return result;
}

}  // namespace

BOOL textPixels(HDC handle, const PrinterText& call) {
  if (!lookupDC(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto colour = [](std::uint32_t pixel) {
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
  };
  HFONT font = CreateFontIndirectA(&call.font);
  if (!font) return FALSE;
  const int saved = SaveDC(handle);
  SelectObject(handle, font);
  SetTextAlign(handle, call.align);
  SetTextColor(handle, colour(call.color));
  SetBkColor(handle, colour(call.background));
  SetBkMode(handle, call.bkMode);
  SetTextCharacterExtra(handle, call.charExtra);
  const BOOL done = textOut(handle, call.reference.x, call.reference.y, call.options,
                            call.hasRect ? &call.rect : nullptr, call.text.data(), static_cast<UINT>(call.text.size()),
                            call.advances.empty() ? nullptr : call.advances.data());
  RestoreDC(handle, saved);
  DeleteObject(font);
  return done;
}

TextOutline textOutline(const LOGFONTA& logFont, const char* text, std::size_t count) {
  TextOutline outline;
  HDC handle = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirectA(&logFont);
  if (!handle || !font) {
    if (font) DeleteObject(font);
    if (handle) DeleteDC(handle);
    return outline;
  }
  HGDIOBJ old = SelectObject(handle, font);
  if (auto dc = lookupDC(handle)) {
    const Resolved r = resolve(*dc);
    const std::string utf8 = toUtf8(r.page, text, count);
    PangoLayout* layout = makeLayout(r, utf8, false);
    const double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    outline.path = capturePath([&](cairo_t* cr) {
      cairo_move_to(cr, 0, -baseline);
      pango_cairo_layout_path(cr, layout);
    });
    g_object_unref(layout);
    outline.advance = textWidth(*dc, r, text, count);
    outline.ascent = r.metrics.tmAscent;
  }
  SelectObject(handle, old);
  DeleteObject(font);
  DeleteDC(handle);
  return outline;
}

std::shared_ptr<Font> makeFontObject(const LOGFONTA& logFont) {
  auto font = std::make_shared<Font>();
  font->logFont = logFont;
  font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  const FaceMapping mapping = mappingFor(font->logFont);
  font->family = mapping.family;
  font->condensed = mapping.condensed;
  font->cellAscent = mapping.ascent;
  font->cellDescent = mapping.descent;
  return font;
}

}  // namespace platform::gdi

std::uint64_t platform::textLayoutCount() { return platform::gdi::layoutsMade.load(std::memory_order_relaxed); }
std::uint64_t platform::textBytesLaidOut() { return platform::gdi::bytesLaidOut.load(std::memory_order_relaxed); }

using namespace platform::gdi;

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HFONT>(insertObject(makeFontObject(*font)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face) {
  LOGFONTA f{};
  f.lfHeight = height;
  f.lfWidth = width;
  f.lfEscapement = escapement;
  f.lfOrientation = orientation;
  f.lfWeight = weight;
  f.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
  f.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
  f.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
  f.lfCharSet = static_cast<BYTE>(charSet);
  f.lfOutPrecision = static_cast<BYTE>(outPrecision);
  f.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  f.lfQuality = static_cast<BYTE>(quality);
  f.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (face) std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&f);
}

BOOL GetTextMetricsA(HDC handle, LPTEXTMETRICA metrics) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (!metrics) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const Resolved r = resolve(*dc);
  *metrics = r.metrics;
  const double sx = std::fabs(dc->scaleX()), sy = std::fabs(dc->scaleY());
  if (sx != 1 || sy != 1) {
    auto v = [&](LONG value) { return static_cast<LONG>(std::lround(value / sy)); };
    auto h = [&](LONG value) { return static_cast<LONG>(std::lround(value / sx)); };
    metrics->tmHeight = v(metrics->tmHeight);
    metrics->tmAscent = v(metrics->tmAscent);
    metrics->tmDescent = v(metrics->tmDescent);
    metrics->tmInternalLeading = v(metrics->tmInternalLeading);
    metrics->tmExternalLeading = v(metrics->tmExternalLeading);
    metrics->tmAveCharWidth = h(metrics->tmAveCharWidth);
    metrics->tmMaxCharWidth = h(metrics->tmMaxCharWidth);
  }
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int count, LPSIZE size) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (!size || count < 0 || (count > 0 && !text)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const Resolved r = resolve(*dc);
  const int width = count > 0 ? textWidth(*dc, r, text, static_cast<std::size_t>(count)) : 0;
  size->cx = static_cast<LONG>(std::lround(width / std::fabs(dc->scaleX())));
  size->cy = static_cast<LONG>(std::lround(r.metrics.tmHeight / std::fabs(dc->scaleY())));
  return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32A(dc, text, count, size);
}

BOOL GetCharWidth32A(HDC handle, UINT first, UINT last, LPINT widths) {
  auto dc = lookupDC(handle);
  if (!dc) return FALSE;
  if (!widths || last < first || last > 255) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const Resolved r = resolve(*dc);
  for (UINT c = first; c <= last; ++c) {
    const char ch = static_cast<char>(c);
    widths[c - first] = static_cast<INT>(std::lround(layoutWidth(r, toUtf8(r.page, &ch, 1)) / std::fabs(dc->scaleX())));
  }
  return TRUE;
}

int GetTextFaceA(HDC handle, int count, LPSTR face) {
  auto dc = lookupDC(handle);
  if (!dc) return 0;
  const Font* font = dc->state.font.get();
  std::string name = font ? std::string(font->logFont.lfFaceName) : std::string();
  if (name.empty()) name = font ? font->family : "System";
  if (!face) return static_cast<int>(name.size() + 1);
  if (count <= 0) return 0;
  const std::size_t n = std::min(name.size(), static_cast<std::size_t>(count - 1));
  std::memcpy(face, name.data(), n);
  face[n] = 0;
  return static_cast<int>(n);
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return textOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  return textOut(dc, x, y, options, rect, text, count, dx);
}

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  return drawText(dc, text, count, rect, format, nullptr);
}

int DrawTextExA(HDC dc, LPSTR text, int count, LPRECT rect, UINT format, DRAWTEXTPARAMS* params) {
  return drawText(dc, text, count, rect, format, params);
}

namespace {

// The sizes the raster face offers.
constexpr int kRasterPoints[] = {8, 10, 12, 14, 18, 24};

std::mutex addedFacesMutex;
std::vector<std::string>& addedFaces() {
  static auto* faces = new std::vector<std::string>;
  return *faces;
}

}  // namespace

int EnumFontFamiliesExA(HDC handle, LOGFONTA* wanted, FONTENUMPROCA callback, LPARAM parameter, DWORD flags) {
  (void)flags;
  if (!lookupDC(handle)) return 0;
  if (!callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<std::string> faces = {"Arial", "Courier New", "MS Sans Serif", "Tahoma", "Times New Roman", "Verdana"};
  {
    std::lock_guard lock(addedFacesMutex);
    faces.insert(faces.end(), addedFaces().begin(), addedFaces().end());
  }
  const std::string only = wanted ? std::string(wanted->lfFaceName, strnlen(wanted->lfFaceName, LF_FACESIZE)) : "";
  // Printers have no screen raster faces.
  const bool printer = GetDeviceCaps(handle, TECHNOLOGY) == DT_RASPRINTER;
  const int dpiY = std::max(1, GetDeviceCaps(handle, LOGPIXELSY));
  int result = 1;
  HDC probe = CreateCompatibleDC(nullptr);
  for (const std::string& face : faces) {
    if (!only.empty() && !platform::equalsIgnoreCase(only, face)) continue;
    const bool raster = face == "MS Sans Serif";
    if (raster && printer) continue;
    // A raster face asked for by name comes once for each of its sizes;
    // in the list of all faces once, at its smallest.
    std::vector<int> heights = {-13};
    if (raster) {
      heights.clear();
      for (int points : kRasterPoints) {
        heights.push_back(-MulDiv(points, dpiY, 72));
        if (only.empty()) break;
      }
    }
    for (int height : heights) {
      ENUMLOGFONTEXA font{};
      font.elfLogFont.lfHeight = height;
      font.elfLogFont.lfWeight = FW_NORMAL;
      font.elfLogFont.lfCharSet = ANSI_CHARSET;
      font.elfLogFont.lfOutPrecision = raster ? OUT_RASTER_PRECIS : OUT_TT_PRECIS;
      const bool fixed = face == "Courier New";
      font.elfLogFont.lfPitchAndFamily =
          static_cast<BYTE>((fixed ? FIXED_PITCH : VARIABLE_PITCH) | (fixed                       ? FF_MODERN
                                                                      : face == "Times New Roman" ? FF_ROMAN
                                                                                                  : FF_SWISS));
      std::strncpy(font.elfLogFont.lfFaceName, face.c_str(), LF_FACESIZE - 1);
      std::strncpy(reinterpret_cast<char*>(font.elfFullName), face.c_str(), sizeof(font.elfFullName) - 1);
      std::strcpy(reinterpret_cast<char*>(font.elfStyle), "Regular");
      std::strcpy(reinterpret_cast<char*>(font.elfScript), "Western");
      NEWTEXTMETRICEXA metrics{};
      HFONT f = CreateFontIndirectA(&font.elfLogFont);
      HGDIOBJ old = SelectObject(probe, f);
      GetTextMetricsA(probe, &metrics.ntmTm.ntmTm);
      SelectObject(probe, old);
      DeleteObject(f);
      metrics.ntmTm.ntmSizeEM = raster ? static_cast<UINT>(metrics.ntmTm.ntmTm.tmHeight) : 2048;
      metrics.ntmTm.ntmCellHeight = static_cast<UINT>(metrics.ntmTm.ntmTm.tmHeight);
      metrics.ntmTm.ntmAvgWidth = static_cast<UINT>(metrics.ntmTm.ntmTm.tmAveCharWidth);
      metrics.ntmFontSig.fsCsb[0] = 1;  // Latin 1
      result = callback(&font.elfLogFont, &metrics.ntmTm.ntmTm, raster ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE,
                        parameter);
      if (result == 0) break;
    }
    if (result == 0) break;
  }
  DeleteDC(probe);
  return result;
}

BOOL GdiFlush() { return TRUE; }

int AddFontResourceA(LPCSTR path) {
  if (!path) return 0;
  std::string host;
  if (platform::toHostPath(path, host) != ERROR_SUCCESS) return 0;
  FcFontSet* before = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
  const int count = before ? before->nfont : 0;
  if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(host.c_str()))) return 0;
  FcFontSet* after = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
  // This thread's font map learns of the new faces at once; other threads'
  // when they next look a family up.
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
  facesAdded.fetch_add(1);
  const int added = std::max(1, (after ? after->nfont : 0) - count);
  // Its families join the enumeration.
  FcFontSet* set = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
  std::lock_guard lock(addedFacesMutex);
  for (int i = set ? count : 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family) {
      const std::string name(reinterpret_cast<const char*>(family));
      if (std::find(addedFaces().begin(), addedFaces().end(), name) == addedFaces().end()) addedFaces().push_back(name);
    }
  }
  return added;
}
