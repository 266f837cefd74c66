// The handle table, the stock objects, pens, brushes, palettes, regions as
// values, system colours and rectangle arithmetic.
#include "platform/gdi/objects.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"

#include <cairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

namespace platform::gdi {
namespace {

// Keeps GDI objects behind opaque handles and supplies the stock objects, system colours and
// region values that the rest of the module draws with. Two maps under one mutex tie handles to
// objects in both directions, and the map from handle to object holds a shared reference, so an
// object lives on while others still hold it. Stock objects are built together on first request
// and go through the same insertion as other objects, flagged so that the live count skips them.
// System colours come from the root's settings with a built-in scheme as fallback, and the stock
// brushes take their colours from there. Region values wrap a cairo region that each instance owns
// alone.
struct Table {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects;
  std::unordered_map<const Object*, std::uintptr_t> handles;
  // Handles are multiples of 4 from a base that no kernel handle or small
  // integer shares, so a handle of the wrong table is never mistaken.
  std::uintptr_t next = 0x100000;
};

Table& table() {
  static Table* instance = new Table;  // lives until exit: objects may be deleted from static destructors
  return *instance;
}

}  // namespace

// Hands out values in steps of 4: the first object gets 0x100000, the next 0x100004. Values are
// not reused after removal, so a stale handle fails its lookup instead of reaching a newer object.
// A null object yields a null handle and takes no value.
HGDIOBJ insertObject(std::shared_ptr<Object> object) {
  if (!object) return nullptr;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const std::uintptr_t value = t.next;
  t.next += 4;
  // The reverse entry must be written first, because the next statement moves the pointer away and
  // object.get() would then be null.
  t.handles[object.get()] = value;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HGDIOBJ>(value);
}

// The shared reference is copied under the lock, so the caller's object stays valid even if
// another thread removes the handle right afterwards. An unknown handle gives null and leaves the
// last error alone, unlike the overload that checks the kind.
std::shared_ptr<Object> lookupObject(HGDIOBJ handle) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == t.objects.end()) return nullptr;
  return it->second;
}

// The kind check is what makes the static cast in the lookup template valid, so every class used
// with that template needs a kKind matching its real type.
std::shared_ptr<Object> lookupObject(HGDIOBJ handle, Kind kind) {
  auto object = lookupObject(handle);
  if (!object || object->kind != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return object;
}

// Finds the handle by address and takes no reference. An object that was never inserted, or was
// already removed, gives null.
HGDIOBJ handleOf(const Object* object) {
  if (!object) return nullptr;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.handles.find(object);
  return it == t.handles.end() ? nullptr : reinterpret_cast<HGDIOBJ>(it->second);
}

bool removeObject(HGDIOBJ handle) {
  // Declared before the lock, so it is destroyed after it. If this is the last reference, the
  // object's destructor runs with the mutex free and may use the table itself without deadlock.
  std::shared_ptr<Object> doomed;  // released outside the lock
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == t.objects.end()) return false;
  doomed = std::move(it->second);
  // Both maps must lose the entry together. A reverse entry left behind would give a dead handle
  // to a later object allocated at the same address.
  t.handles.erase(doomed.get());
  t.objects.erase(it);
  return true;
}

std::size_t liveObjectCount() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  std::size_t count = 0;
  for (const auto& [handle, object] : t.objects)
    if (!object->stock) ++count;
  return count;
}

// ------------------------------------------------------------------ Rgn

Rgn::Rgn() : region_(cairo_region_create()) {}
// An inverted rectangle has its negative size raised to 0 and becomes an empty region. For
// example, left 10 and right 4 give width 0.
Rgn::Rgn(const RECT& rect) {
  cairo_rectangle_int_t r{rect.left, rect.top, std::max<LONG>(0, rect.right - rect.left),
                          std::max<LONG>(0, rect.bottom - rect.top)};
  region_ = (r.width > 0 && r.height > 0) ? cairo_region_create_rectangle(&r) : cairo_region_create();
}
Rgn::Rgn(const Rgn& other) : region_(cairo_region_copy(other.region_)) {}
Rgn& Rgn::operator=(const Rgn& other) {
  if (this != &other) {
    // The copy is made before the old region is released, and the self-assignment test avoids
    // needless work. Each Rgn ends up with a region of its own, so changing one never changes the
    // other.
    cairo_region_t* copy = cairo_region_copy(other.region_);
    cairo_region_destroy(region_);
    region_ = copy;
  }
  return *this;
}
Rgn::~Rgn() { cairo_region_destroy(region_); }
Rgn Rgn::ofRects(const RECT* rects, std::size_t count) {
  // cairo takes the number of rectangles as an int, so a larger count is refused before the cast
  // further down could truncate it.
  if (count > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
  std::vector<cairo_rectangle_int_t> boxes;
  boxes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const RECT& rect = rects[i];
    // A size past an int (a rectangle from near one end of the coordinates
    // to the other) is cut to +-2^30 on that axis, where every surface lies.
    constexpr long long kLimit = 0x3FFFFFFF;
    // Works in 64 bits because the distance between two LONGs may not fit in 32. From -2147483648
    // to 2147483647 the distance is 4294967295, so the ends are cut to -1073741823 and 1073741823
    // and the size becomes 2147483646, which fits. An axis whose distance already fits keeps its
    // exact ends, and an inverted one gets size 0.
    auto axis = [&](LONG from, LONG to, int* start, int* size) {
      long long a = from, b = to;
      if (b - a > INT_MAX) a = std::max(a, -kLimit), b = std::min(b, kLimit);
      *start = static_cast<int>(a);
      *size = static_cast<int>(std::max(0ll, b - a));
    };
    cairo_rectangle_int_t box;
    axis(rect.left, rect.right, &box.x, &box.width);
    axis(rect.top, rect.bottom, &box.y, &box.height);
    if (box.width > 0 && box.height > 0) boxes.push_back(box);
  }
  cairo_region_t* region = cairo_region_create_rectangles(boxes.data(), static_cast<int>(boxes.size()));
  // cairo reports a failed allocation through the status of the returned region, not through a
  // null pointer, so it has to be asked for here.
  if (cairo_region_status(region) != CAIRO_STATUS_SUCCESS) {
    cairo_region_destroy(region);
    throw std::bad_alloc();
  }
  // The private constructor adopts the pointer without copying it, so the new Rgn is the one that
  // destroys it.
  return Rgn(region);
}
bool Rgn::empty() const { return cairo_region_is_empty(region_); }
RECT Rgn::box() const {
  if (empty()) return RECT{0, 0, 0, 0};
  cairo_rectangle_int_t r;
  cairo_region_get_extents(region_, &r);
  return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}
// The class follows from how many rectangles cairo needs after merging. Two rectangles that join
// into one larger rectangle count as SIMPLEREGION, while an L shape needs two and is
// COMPLEXREGION.
int Rgn::kind() const {
  const int n = cairo_region_num_rectangles(region_);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}
int Rgn::count() const { return cairo_region_num_rectangles(region_); }
// The index must lie from 0 to count() - 1; nothing here checks it. Changing the region can
// renumber its rectangles, so indices should not be kept across a change.
RECT Rgn::rect(int index) const {
  cairo_rectangle_int_t r;
  cairo_region_get_rectangle(region_, index, &r);
  return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}
bool Rgn::contains(int x, int y) const { return cairo_region_contains_point(region_, x, y); }
void Rgn::intersect(const Rgn& other) { cairo_region_intersect(region_, other.region_); }
void Rgn::intersect(const RECT& rect) {
  // An empty or inverted rectangle shares no pixel with anything, so the result is a fresh empty
  // region and cairo is never given a negative size.
  if (rect.right <= rect.left || rect.bottom <= rect.top) {
    cairo_region_destroy(region_);
    region_ = cairo_region_create();
    return;
  }
  cairo_rectangle_int_t r{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  cairo_region_intersect_rectangle(region_, &r);
}
void Rgn::unite(const Rgn& other) { cairo_region_union(region_, other.region_); }
void Rgn::subtract(const Rgn& other) { cairo_region_subtract(region_, other.region_); }
void Rgn::exclusive(const Rgn& other) { cairo_region_xor(region_, other.region_); }
void Rgn::translate(int dx, int dy) { cairo_region_translate(region_, dx, dy); }
bool Rgn::equals(const Rgn& other) const { return cairo_region_equal(region_, other.region_); }

// --------------------------------------------------------- system colours

namespace {

// The position in this array is the system colour index, and also the number in the setting name:
// entry 5 is overridden by "syscolor5". The order must not change, and the length must stay equal
// to kSysColorCount.
constexpr COLORREF kStandardScheme[31] = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3-D dark shadow
    RGB(212, 208, 200),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(0, 0, 0),        // (unused)
    RGB(0, 0, 128),      // hot-tracked item
    RGB(166, 202, 240),  // active caption gradient
    RGB(192, 192, 192),  // inactive caption gradient
    RGB(49, 106, 197),   // menu highlight
    RGB(212, 208, 200),  // menu bar
};
constexpr int kSysColorCount = 31;

// Expects decimal red, green and blue separated by white space, each call to strtol continuing
// where the last one stopped. "58 110 165" gives RGB(58, 110, 165). One component outside 0 to 255
// discards the whole setting in favour of the fallback.
COLORREF parseColor(const std::string& setting, COLORREF fallback) {
  if (setting.empty()) return fallback;
  char* end = nullptr;
  const char* p = setting.c_str();
  const long r = std::strtol(p, &end, 10);
  const long g = std::strtol(end, &end, 10);
  const long b = std::strtol(end, &end, 10);
  if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return fallback;
  return RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
}

// The scheme is read again only when the root or its settings file changed:
// controls ask for system colours on every paint.
COLORREF sysColor(int index) {
  if (index < 0 || index >= kSysColorCount) return 0;
  static std::mutex mutex;
  static unsigned generation = ~0u;
  static struct stat seen {};
  static COLORREF scheme[kSysColorCount];
  struct stat now {};
  const bool exists = ::stat((rootPath() + "/platform.conf").c_str(), &now) == 0;
  // A missing file is given an all-zero stamp, so its absence compares equal from call to call and
  // its appearance or deletion counts as a change.
  if (!exists) now = {};
  std::lock_guard lock(mutex);
  // Size and inode are compared along with the time, so a file replaced by another with the same
  // time stamp is still noticed.
  if (generation != rootGeneration() || now.st_mtim.tv_sec != seen.st_mtim.tv_sec ||
      now.st_mtim.tv_nsec != seen.st_mtim.tv_nsec || now.st_size != seen.st_size || now.st_ino != seen.st_ino) {
    generation = rootGeneration();
    seen = now;
    for (int i = 0; i < kSysColorCount; ++i)
      scheme[i] = exists ? parseColor(rootSetting("syscolor" + std::to_string(i)), kStandardScheme[i]) : kStandardScheme[i];
  }
  return scheme[index];
}

}  // namespace

std::uint32_t sysColorPixel(int index) { return pixelOf(sysColor(index)); }

// ---------------------------------------------------------- stock objects

namespace {

// A positive height asks for a cell height and a negative one for a character height, as usual for
// a LOGFONT. The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the
// name is always terminated.
LOGFONTA stockFont(LONG height, LONG weight, BYTE pitchAndFamily, const char* face) {
  LOGFONTA f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfCharSet = ANSI_CHARSET;
  f.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

std::shared_ptr<Font> makeFont(const LOGFONTA& logFont) { return makeFontObject(logFont); }

struct Stock {
  HGDIOBJ objects[20] = {};
  HGDIOBJ sysBrushes[kSysColorCount] = {};
  unsigned generation = ~0u;
};

HGDIOBJ stockInsert(std::shared_ptr<Object> object) {
  // Set before insertion, so no thread can find the object through its handle while it still looks
  // like an ordinary one.
  object->stock = true;
  return insertObject(std::move(object));
}

// Builds everything on the first call and returns the same instance from then on. Its mutex is
// held while the table and colour locks are taken, and since it is not recursive, nothing called
// from here may ask for a stock object. The handle arrays do not change once filled, so callers
// read them after the lock is gone.
Stock& stock() {
  static std::mutex mutex;
  static Stock* instance = new Stock;
  std::lock_guard lock(mutex);
  Stock& s = *instance;
  // WHITE_BRUSH has index 0, so a non-null first slot means that the set has been built.
  if (s.objects[0]) {
    // System-colour brushes follow the root's settings (tests switch roots).
    if (s.generation != rootGeneration()) {
      // Recorded before the colours are read: if the root changes during the loop, the next call
      // sees a different generation and refreshes again. The brushes are recoloured in place, so
      // handles already given out stay valid.
      s.generation = rootGeneration();
      for (int i = 0; i < kSysColorCount; ++i) {
        auto brush = lookup<Brush>(s.sysBrushes[i]);
        if (brush) brush->color = sysColor(i);
      }
    }
    return s;
  }
  auto brush = [](COLORREF color, UINT style) {
    auto b = std::make_shared<Brush>();
    b->color = color;
    b->style = style;
    return stockInsert(b);
  };
  auto pen = [](COLORREF color, int style) {
    auto p = std::make_shared<Pen>();
    p->color = color;
    p->style = style;
    return stockInsert(p);
  };
  s.objects[WHITE_BRUSH] = brush(RGB(255, 255, 255), BS_SOLID);
  s.objects[LTGRAY_BRUSH] = brush(RGB(192, 192, 192), BS_SOLID);
  s.objects[GRAY_BRUSH] = brush(RGB(128, 128, 128), BS_SOLID);
  s.objects[DKGRAY_BRUSH] = brush(RGB(64, 64, 64), BS_SOLID);
  s.objects[BLACK_BRUSH] = brush(RGB(0, 0, 0), BS_SOLID);
  s.objects[NULL_BRUSH] = brush(0, BS_NULL);
  s.objects[WHITE_PEN] = pen(RGB(255, 255, 255), PS_SOLID);
  s.objects[BLACK_PEN] = pen(RGB(0, 0, 0), PS_SOLID);
  s.objects[NULL_PEN] = pen(0, PS_NULL);
  s.objects[OEM_FIXED_FONT] = stockInsert(makeFont(stockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal")));
  s.objects[ANSI_FIXED_FONT] = stockInsert(makeFont(stockFont(13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier")));
  s.objects[ANSI_VAR_FONT] = stockInsert(makeFont(stockFont(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif")));
  s.objects[SYSTEM_FONT] = stockInsert(makeFont(stockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System")));
  s.objects[DEVICE_DEFAULT_FONT] = stockInsert(makeFont(stockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System")));
  {
    auto palette = std::make_shared<Palette>();
    // The 20 static system colours sit at both ends of the 256-entry palette: entries 0 to 9 fill
    // the first half and 246 to 255 the second.
    palette->entries.resize(20);
    GetSystemPaletteEntries(nullptr, 0, 10, palette->entries.data());
    GetSystemPaletteEntries(nullptr, 246, 10, palette->entries.data() + 10);
    s.objects[DEFAULT_PALETTE] = stockInsert(palette);
  }
  s.objects[SYSTEM_FIXED_FONT] = stockInsert(makeFont(stockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys")));
  s.objects[DEFAULT_GUI_FONT] = stockInsert(makeFont(stockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg")));
  {
    auto b = std::make_shared<Brush>();
    b->dcBrush = true;
    b->color = RGB(255, 255, 255);
    s.objects[DC_BRUSH] = stockInsert(b);
    auto p = std::make_shared<Pen>();
    p->dcPen = true;
    s.objects[DC_PEN] = stockInsert(p);
  }
  s.generation = rootGeneration();
  for (int i = 0; i < kSysColorCount; ++i) {
    auto b = std::make_shared<Brush>();
    b->color = sysColor(i);
    b->sysColor = i;
    s.sysBrushes[i] = stockInsert(b);
  }
  return s;
}

}  // namespace

// Index 9 lies within the range but has no stock object, so its slot stays null like an index out
// of range.
HGDIOBJ stockObject(int index) {
  if (index < 0 || index >= 20) return nullptr;
  return stock().objects[index];
}

HGDIOBJ stockSysBrush(int index) {
  if (index < 0 || index >= kSysColorCount) return nullptr;
  return stock().sysBrushes[index];
}

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ GetStockObject(int index) {
  HGDIOBJ object = stockObject(index);
  if (!object) SetLastError(ERROR_INVALID_PARAMETER);
  return object;
}

// sysColorPixel swaps red and blue and colorOf swaps them back. Colour 1 of the standard scheme
// goes from 0x00A56E3A to 0x003A6EA5 and back. An index out of range gives 0, which is also black.
DWORD GetSysColor(int index) { return colorOf(sysColorPixel(index)); }

// The brush is shared by all callers. An index out of range gives null without setting the last
// error.
HBRUSH GetSysColorBrush(int index) { return static_cast<HBRUSH>(stockSysBrush(index)); }
