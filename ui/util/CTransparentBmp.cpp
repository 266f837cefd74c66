#include "ui/util/CTransparentBmp.h"

#include "platform/resources/resources.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CSpy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace transparent_bmp_detail {

// A picture loaded for normal drawing, shared by the objects that draw the
// same bytes at the same size and load flags. A bitmap lives in one memory
// context at a time, so a draw holds `drawing` while it has it selected.
struct SharedPicture {
  explicit SharedPicture(HBITMAP loaded) : bitmap(loaded) {}
  ~SharedPicture() { ::DeleteObject(bitmap); }
  SharedPicture(const SharedPicture&) = delete;
  SharedPicture& operator=(const SharedPicture&) = delete;

  const HBITMAP bitmap;
  std::mutex drawing;
};

}  // namespace transparent_bmp_detail

using transparent_bmp_detail::SharedPicture;

namespace {

// Runs are turned into a region in batches, so that no single region call
// gets a huge list.
constexpr std::size_t kRectsPerRegion = 2000;

LPCSTR BitmapName(UINT id) { return MAKEINTRESOURCEA(static_cast<WORD>(id)); }

// A rectangle list in the layout that ExtCreateRegion takes.
class RunList {
 public:
  void Add(LONG left, LONG top, LONG right, LONG bottom) {
    m_rects.push_back(RECT{left, top, right, bottom});
    m_bound.left = std::min(m_bound.left, left);
    m_bound.top = std::min(m_bound.top, top);
    m_bound.right = std::max(m_bound.right, right);
    m_bound.bottom = std::max(m_bound.bottom, bottom);
  }
  std::size_t Count() const { return m_rects.size(); }
  // The runs so far become a region, united into `*result`; the list starts
  // again.
  void Flush(HRGN* result) {
    if (m_rects.empty()) return;
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + m_rects.size() * sizeof(RECT));
    RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(m_rects.size()), 0, m_bound};
    std::memcpy(data.data(), &header, sizeof(header));
    std::memcpy(data.data() + sizeof(header), m_rects.data(), m_rects.size() * sizeof(RECT));
    HRGN part =
        ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
    if (!*result) {
      *result = part;
    } else if (part) {
      ::CombineRgn(*result, *result, part, RGN_OR);
      ::DeleteObject(part);
    }
    m_rects.clear();
    m_bound = RECT{INT32_MAX, INT32_MAX, 0, 0};
  }

 private:
  std::vector<RECT> m_rects;
  RECT m_bound{INT32_MAX, INT32_MAX, 0, 0};
};

// The rows of a DIB section of 8, 24 or 32 bits (no bitfields), read in
// place: each row's pixels as a 32-bit copy of the picture would hold them,
// without making the copy.
class SectionRows {
 public:
  bool Open(HBITMAP bitmap) {
    DIBSECTION section{};
    if (::GetObjectA(bitmap, sizeof(section), &section) != static_cast<int>(sizeof(section)) || !section.dsBm.bmBits)
      return false;
    m_bits = section.dsBm.bmBitsPixel;
    if ((m_bits != 8 && m_bits != 24 && m_bits != 32) || section.dsBmih.biCompression != BI_RGB) return false;
    m_width = section.dsBm.bmWidth;
    m_height = section.dsBm.bmHeight;
    m_stride = section.dsBm.bmWidthBytes;
    m_bottomUp = section.dsBmih.biHeight > 0;
    m_data = static_cast<const BYTE*>(section.dsBm.bmBits);
    if (m_bits == 8) {
      // Indices past the table read black, as in a copy.
      RGBQUAD table[256]{};
      HDC dc = ::CreateCompatibleDC(nullptr);
      if (!dc) return false;
      HGDIOBJ previous = ::SelectObject(dc, bitmap);
      ::GetDIBColorTable(dc, 0, 256, table);
      ::SelectObject(dc, previous);
      ::DeleteDC(dc);
      for (int i = 0; i < 256; ++i)
        m_table[i] = (static_cast<std::uint32_t>(table[i].rgbRed) << 16) | (table[i].rgbGreen << 8) | table[i].rgbBlue;
    }
    m_row.resize(static_cast<std::size_t>(m_width));
    return true;
  }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Row y from the top.
  const std::uint32_t* Row(int y) {
    const BYTE* bytes = m_data + static_cast<std::size_t>(m_bottomUp ? m_height - 1 - y : y) * m_stride;
    if (m_bits == 32) return reinterpret_cast<const std::uint32_t*>(bytes);
    std::uint32_t* out = m_row.data();
    if (m_bits == 8) {
      for (int x = 0; x < m_width; ++x) out[x] = m_table[bytes[x]];
    } else {
      for (int x = 0; x < m_width; ++x, bytes += 3)
        out[x] = (static_cast<std::uint32_t>(bytes[2]) << 16) | (bytes[1] << 8) | bytes[0];
    }
    return out;
  }

 private:
  int m_bits = 0;
  int m_width = 0;
  int m_height = 0;
  std::size_t m_stride = 0;
  bool m_bottomUp = true;
  const BYTE* m_data = nullptr;
  std::uint32_t m_table[256]{};
  std::vector<std::uint32_t> m_row;
};

// The regions of pictures loaded before, kept as region data by picture,
// size, colour and load flags, with the picture's resource bytes: a window
// opened again, or one that shows a picture in several places, takes the
// region from here instead of scanning the picture again, and takes the
// picture loaded for drawing with it (a DIB section, whose pixels do not
// depend on the display) while the kept pictures stay within a budget, else
// loads it at its first draw. An entry serves a picture whose bytes
// are the same, whichever module they come from (a skin library loaded
// again at every opening) and never one of other bytes under the same
// number (another skin).
class RegionCache {
 public:
  struct Picture {
    HINSTANCE module = nullptr;
    UINT id = 0;
    int width = 0;
    int height = 0;
    UINT flags = 0;
    COLORREF colour = 0;
  };
  struct Shape {
    int loadedWidth = 0;
    int loadedHeight = 0;
    HRGN region = nullptr;  // the caller's
    std::shared_ptr<SharedPicture> picture;  // may be none
  };

  static RegionCache& Instance() {
    // Never destroyed: the pictures it holds are not deleted after the
    // drawing layer has ended at the process's exit.
    static RegionCache* cache = new RegionCache;
    return *cache;
  }

  bool Find(const Picture& picture, Shape* shape) {
    std::size_t size = 0;
    const BYTE* bytes = Bytes(picture, &size);
    if (!bytes) return false;
    std::lock_guard guard(m_mutex);
    auto found = m_entries.find(KeyOf(picture));
    if (found == m_entries.end()) return false;
    for (const Entry& entry : found->second) {
      if (entry.bytes.size() != size || std::memcmp(entry.bytes.data(), bytes, size) != 0) continue;
      HRGN region = ::ExtCreateRegion(nullptr, static_cast<DWORD>(entry.region.size()),
                                      reinterpret_cast<const RGNDATA*>(entry.region.data()));
      if (!region) return false;
      *shape = Shape{entry.loadedWidth, entry.loadedHeight, region, entry.picture};
      return true;
    }
    return false;
  }

  void Keep(const Picture& picture, const Shape& shape) {
    std::size_t size = 0;
    const BYTE* bytes = Bytes(picture, &size);
    if (!bytes || !shape.region) return;
    const DWORD regionSize = ::GetRegionData(shape.region, 0, nullptr);
    if (!regionSize) return;
    Entry entry{std::vector<BYTE>(bytes, bytes + size), shape.loadedWidth, shape.loadedHeight,
                std::vector<BYTE>(regionSize), nullptr, 0};
    if (::GetRegionData(shape.region, regionSize, reinterpret_cast<RGNDATA*>(entry.region.data())) != regionSize)
      return;
    const std::size_t pictureBytes = picture.flags & LR_CREATEDIBSECTION ? PictureBytes(shape.picture) : 0;
    std::lock_guard guard(m_mutex);
    // Pictures drawn at ever new sizes do not make it grow without end.
    if (m_entries.size() >= kMostPictures) {
      m_entries.clear();
      m_pictureBytes = 0;
    }
    std::vector<Entry>& same = m_entries[KeyOf(picture)];
    if (same.size() >= kMostVersions) {
      m_pictureBytes -= same.front().pictureBytes;
      same.erase(same.begin());
    }
    if (pictureBytes && m_pictureBytes + pictureBytes <= kMostPictureBytes) {
      entry.picture = shape.picture;
      entry.pictureBytes = pictureBytes;
      m_pictureBytes += pictureBytes;
    }
    same.push_back(std::move(entry));
  }

 private:
  static constexpr std::size_t kMostPictures = 1024;
  static constexpr std::size_t kMostVersions = 4;  // skins of one number
  static constexpr std::size_t kMostPictureBytes = std::size_t{32} << 20;
  using Key = std::tuple<UINT, int, int, UINT, COLORREF>;
  struct Entry {
    std::vector<BYTE> bytes;
    int loadedWidth = 0;
    int loadedHeight = 0;
    std::vector<BYTE> region;
    std::shared_ptr<SharedPicture> picture;
    std::size_t pictureBytes = 0;
  };

  static std::size_t PictureBytes(const std::shared_ptr<SharedPicture>& picture) {
    BITMAP info{};
    if (!picture || !::GetObjectA(picture->bitmap, sizeof(info), &info)) return 0;
    return static_cast<std::size_t>(info.bmWidthBytes) * static_cast<std::size_t>(info.bmHeight);
  }

  static Key KeyOf(const Picture& picture) {
    return Key{picture.id, picture.width, picture.height, picture.flags, picture.colour};
  }
  // The picture's resource, as the load reads it; none for pictures whose
  // pixels follow the system's colours, which are never kept.
  static const BYTE* Bytes(const Picture& picture, std::size_t* size) {
    if (!picture.module || (picture.flags & (LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT))) return nullptr;
    HRSRC found = ::FindResourceA(picture.module, BitmapName(picture.id), RT_BITMAP);
    HGLOBAL loaded = found ? ::LoadResource(picture.module, found) : nullptr;
    const BYTE* bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (bytes) *size = ::SizeofResource(picture.module, found);
    return bytes;
  }

  std::mutex m_mutex;
  std::map<Key, std::vector<Entry>> m_entries;
  std::size_t m_pictureBytes = 0;  // of the pictures the entries hold
};

// A memory context with one object selected for its lifetime.
class SelectedIn {
 public:
  SelectedIn(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(::SelectObject(dc, object)) {}
  ~SelectedIn() { ::SelectObject(m_dc, m_previous); }
  SelectedIn(const SelectedIn&) = delete;
  SelectedIn& operator=(const SelectedIn&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

// A 32-bit device bitmap of a picture's pixels, as a load of the picture
// without a DIB section gives them; null on failure.
HBITMAP DeviceCopy(HBITMAP picture, std::mutex& drawing) {
  BITMAP info{};
  if (!::GetObjectA(picture, sizeof(info), &info)) return nullptr;
  HBITMAP copy = ::CreateBitmap(info.bmWidth, info.bmHeight, 1, 32, nullptr);
  HDC to = copy ? ::CreateCompatibleDC(nullptr) : nullptr;
  HDC from = to ? ::CreateCompatibleDC(nullptr) : nullptr;
  bool copied = false;
  if (from) {
    std::lock_guard guard(drawing);
    SelectedIn target(to, copy);
    SelectedIn source(from, picture);
    copied = ::BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY) != FALSE;
  }
  if (from) ::DeleteDC(from);
  if (to) ::DeleteDC(to);
  if (!copied && copy) ::DeleteObject(std::exchange(copy, nullptr));
  return copy;
}

// The picture's palette, on a 256-colour display only (in true colour it
// changes nothing, and building it loads the picture once more): selected
// and realised in the target and the memory contexts of one draw, and
// replaced by the target's previous palette when the draw ends. Declare the
// memory contexts before the scope, so that they outlive it.
class PaletteScope {
 public:
  template <typename Build>
  PaletteScope(CDC* target, Build build) {
    if (!(target->GetDeviceCaps(RASTERCAPS) & RC_PALETTE)) return;
    build(m_palette);
    m_previous = target->SelectPalette(*m_palette.GetPalette(), TRUE);
    target->RealizePalette();
    m_contexts.push_back(target);
  }
  ~PaletteScope() {
    for (CDC* dc : m_contexts) dc->SelectPalette(m_previous, TRUE);
  }
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

  void Use(CDC* memory) {
    if (m_contexts.empty()) return;
    memory->SelectPalette(*m_palette.GetPalette(), TRUE);
    memory->RealizePalette();
    m_contexts.push_back(memory);
  }

 private:
  CPalette256 m_palette;
  HPALETTE m_previous = nullptr;
  std::vector<CDC*> m_contexts;
};

}  // namespace

CTransparentBmp::CTransparentBmp() : m_nLoadFlags(LR_SHARED | LR_CREATEDIBSECTION) {}

CTransparentBmp::~CTransparentBmp() {
  DropDrawingPicture();
  if (m_hBkBmp) ::DeleteObject(m_hBkBmp);
  if (m_hRgn) ::DeleteObject(m_hRgn);
  if (m_hClipRgn) ::DeleteObject(m_hClipRgn);
}

HRGN CTransparentBmp::LoadTransparent(UINT nBitmapID, COLORREF crTransparent, CRect* pRect) {
  return LoadTransparent(nullptr, nBitmapID, crTransparent, pRect);
}

HRGN CTransparentBmp::LoadTransparent(UINT nBitmapID, COLORREF crTransparent, BOOL bSave, CRect* pRect) {
  m_bSave = bSave;
  return LoadTransparent(nullptr, nBitmapID, crTransparent, pRect);
}

HRGN CTransparentBmp::LoadTransparent(HINSTANCE hInst, UINT nBitmapID, COLORREF crTransparent, CRect* pRect) {
  if (!hInst) hInst = AfxFindResourceHandle(std::string("#").append(std::to_string(nBitmapID)).c_str(), RT_BITMAP);
  DropDrawingPicture();
  m_hModule = hInst;
  m_crTransparent = crTransparent;
  m_nBitmapID = nBitmapID;
  const int width = pRect ? pRect->Width() : 0;
  const int height = pRect ? pRect->Height() : 0;

  auto load = [&](UINT flags) {
    return static_cast<HBITMAP>(::LoadImageA(hInst, BitmapName(nBitmapID), IMAGE_BITMAP, width, height, flags));
  };
  // The picture's shape from the region cache, with the picture when the
  // cache holds it; else the picture loaded, its shape made for `shapeRect`
  // and, when `cached`, both kept there. A picture that does not load has
  // no shape.
  auto shapeOf = [&](bool cached, CRect* shapeRect) {
    const RegionCache::Picture picture{hInst, nBitmapID, width, height, m_nLoadFlags, crTransparent};
    RegionCache::Shape shape;
    if (cached && RegionCache::Instance().Find(picture, &shape)) return shape;
    shape = {};
    if (HBITMAP loaded = load(m_nLoadFlags)) {
      BITMAP info{};
      ::GetObjectA(loaded, sizeof(info), &info);
      shape = RegionCache::Shape{info.bmWidth, info.bmHeight, BitmapToRegion(loaded, crTransparent, shapeRect),
                                 std::make_shared<SharedPicture>(loaded)};
      if (cached) RegionCache::Instance().Keep(picture, shape);
    }
    return shape;
  };

  RegionCache::Shape shape;
  if (m_bSave) {
    // The kept picture is only read, so it is the one normal mode draws from
    // and keeps with its region; the background is written at every
    // composition and stays the object's own.
    m_keptPicture.reset();
    if (m_hBkBmp) ::DeleteObject(std::exchange(m_hBkBmp, nullptr));
    // A rectangle of no size loads the picture at its own size: not the
    // shape normal mode keeps under that key.
    shape = shapeOf(!pRect || (width > 0 && height > 0), nullptr);
    // A shape the cache holds without its picture: the picture is loaded.
    if (shape.region && !shape.picture)
      if (HBITMAP loaded = load(m_nLoadFlags)) shape.picture = std::make_shared<SharedPicture>(loaded);
    m_hRgn = shape.region;
    m_keptPicture = shape.picture;
    // The background starts as the picture, in a device bitmap: a copy of
    // the kept picture when its load changed none of its colours.
    if (m_keptPicture && !(m_nLoadFlags & (LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT | LR_MONOCHROME)))
      m_hBkBmp = DeviceCopy(m_keptPicture->bitmap, m_keptPicture->drawing);
    if (!m_hBkBmp) m_hBkBmp = load(LR_SHARED);
  } else {
    // A shape the cache holds without its picture: the picture is loaded at
    // its first draw.
    shape = shapeOf(true, pRect);
    m_hRgn = shape.region;
    m_drawPicture = shape.picture;
  }
  m_nLoadedWidth = shape.loadedWidth;
  m_nLoadedHeight = shape.loadedHeight;
  m_nWidth = pRect ? width : m_nLoadedWidth;
  m_nHeight = pRect ? height : m_nLoadedHeight;
  m_nDrawWidth = m_nWidth;
  m_nDrawHeight = m_nHeight;
  m_bFirstDraw = TRUE;
  m_bBkgndGiven = FALSE;
  return m_hRgn;
}

HRGN CTransparentBmp::BitmapToRegion(HBITMAP hBitmap, COLORREF crTransparent, CRect* pRect) {
  if (!hBitmap) return nullptr;
  BITMAP source{};
  if (!::GetObjectA(hBitmap, sizeof(source), &source)) return nullptr;
  const int width = pRect ? pRect->Width() : source.bmWidth;
  const int height = pRect ? pRect->Height() : source.bmHeight;

  // Pixels are 0xAARRGGBB words; the alpha byte plays no part.
  const std::uint32_t key = (static_cast<std::uint32_t>(GetRValue(crTransparent)) << 16) |
                            (static_cast<std::uint32_t>(GetGValue(crTransparent)) << 8) | GetBValue(crTransparent);
  auto transparent = [key](std::uint32_t pixel) { return (pixel & 0x00FFFFFF) == key; };
  auto regionOf = [&](auto&& rowFromTop) -> HRGN {
    HRGN result = nullptr;
    try {
      RunList runs;
      for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = rowFromTop(y);
        for (int x = 0; x < width; ++x) {
          if (transparent(row[x])) continue;
          const int x0 = x;
          while (x < width && !transparent(row[x])) ++x;
          runs.Add(x0, y, x, y + 1);
          if (runs.Count() == kRectsPerRegion) runs.Flush(&result);
        }
      }
      runs.Flush(&result);
    } catch (const std::bad_alloc&) {
      CSpy().OutputData(CString("CTransparentBmp::BitmapToRegion: GlobalAlloc Failed.\n"));
      if (result) ::DeleteObject(result);
      result = nullptr;
    }
    // A picture without an opaque pixel: an empty region, never hit.
    return result ? result : ::CreateRectRgn(0, 0, 0, 0);
  };

  // A DIB section at the size asked for is read where it is.
  SectionRows section;
  if (width == source.bmWidth && height == source.bmHeight && section.Open(hBitmap))
    return regionOf([&section](int y) { return section.Row(y); });

  // Else a 32-bit copy, rows stored bottom-up, so every pixel reads the same
  // way whatever the picture's depth.
  BITMAPINFO header{};
  header.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP copy = ::CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!copy) return nullptr;
  HDC target = ::CreateCompatibleDC(nullptr);
  HDC from = ::CreateCompatibleDC(nullptr);
  if (!target || !from) {
    if (target) ::DeleteDC(target);
    if (from) ::DeleteDC(from);
    ::DeleteObject(copy);
    return nullptr;
  }
  {
    SelectedIn copyIn(target, copy);
    SelectedIn sourceIn(from, hBitmap);
    if (pRect) {
      // Nearest pixel: blending would invent colours near the transparent one.
      ::SetStretchBltMode(target, COLORONCOLOR);
      ::StretchBlt(target, 0, 0, width, height, from, 0, 0, source.bmWidth, source.bmHeight, SRCCOPY);
    } else {
      ::BitBlt(target, 0, 0, width, height, from, 0, 0, SRCCOPY);
    }
  }
  ::DeleteDC(from);
  ::DeleteDC(target);
  HRGN result = regionOf([bits, width, height](int y) {
    return static_cast<const std::uint32_t*>(bits) + static_cast<std::size_t>(height - 1 - y) * width;
  });
  ::DeleteObject(copy);
  return result;
}

void CTransparentBmp::BuildPalette(CPalette256& palette) const {
  const HINSTANCE current = AfxGetResourceHandle();
  const bool switchModule = m_hModule && m_hModule != current;
  if (switchModule) AfxSetResourceHandle(m_hModule);
  palette.CreatePalette256(m_nBitmapID);
  if (switchModule) AfxSetResourceHandle(current);
}

void CTransparentBmp::TransBlt(CDC* pDC, int x, int y, int cx, int cy) {
  CDC composition;
  CDC picture;
  PaletteScope palette(pDC, [this](CPalette256& built) { BuildPalette(built); });
  composition.CreateCompatibleDC(pDC);
  picture.CreateCompatibleDC(nullptr);
  palette.Use(&composition);
  palette.Use(&picture);
  if (m_bSave) ComposeSaved(composition, picture, pDC, x, y, cx, cy);
  else ComposeNormal(composition, picture, pDC, x, y, cx, cy);
}

void CTransparentBmp::ComposeSaved(CDC& composition, CDC& picture, CDC* pDC, int x, int y, int cx, int cy) {
  if (!m_hBkBmp || !m_keptPicture) return;
  SelectedIn background(composition, m_hBkBmp);
  if (m_bFirstDraw || m_bOverlap) {
    m_bFirstDraw = FALSE;
    if (!m_bBkgndGiven) composition.BitBlt(0, 0, m_nWidth, m_nHeight, pDC, x, y, SRCCOPY);
    std::lock_guard drawing(m_keptPicture->drawing);
    SelectedIn kept(picture, m_keptPicture->bitmap);
    ::SelectClipRgn(composition, DrawingRgn());
    if (cx || cy) composition.StretchBlt(0, 0, cx, cy, &picture, 0, 0, m_nLoadedWidth, m_nLoadedHeight, SRCCOPY);
    else composition.BitBlt(0, 0, m_nWidth, m_nHeight, &picture, 0, 0, SRCCOPY);
    ::SelectClipRgn(composition, nullptr);
  }
  pDC->BitBlt(x, y, m_nWidth, m_nHeight, &composition, 0, 0, SRCCOPY);
}

std::shared_ptr<SharedPicture> CTransparentBmp::DrawingPicture() {
  if (m_drawPicture && m_nDrawWidth == m_nWidth && m_nDrawHeight == m_nHeight) return m_drawPicture;
  DropDrawingPicture();
  if (HBITMAP loaded = static_cast<HBITMAP>(
          ::LoadImageA(m_hModule, BitmapName(m_nBitmapID), IMAGE_BITMAP, m_nWidth, m_nHeight, m_nLoadFlags)))
    m_drawPicture = std::make_shared<SharedPicture>(loaded);
  m_nDrawWidth = m_nWidth;
  m_nDrawHeight = m_nHeight;
  return m_drawPicture;
}

void CTransparentBmp::DropDrawingPicture() { m_drawPicture.reset(); }

void CTransparentBmp::ComposeNormal(CDC& composition, CDC& picture, CDC* pDC, int x, int y, int cx, int cy) {
  const std::shared_ptr<SharedPicture> shared = DrawingPicture();
  if (!shared) return;
  std::lock_guard drawing(shared->drawing);
  HBITMAP loaded = shared->bitmap;
  BITMAP info{};
  ::GetObjectA(loaded, sizeof(info), &info);
  const int drawnWidth = cx || cy ? cx : m_nWidth;
  const int drawnHeight = cx || cy ? cy : m_nHeight;
  HDC target = pDC->GetSafeHdc();
  if (::GetMapMode(target) == MM_TEXT && ::GetGraphicsMode(target) == GM_COMPATIBLE) {
    // A copy of the target under the picture, drawn into and copied back,
    // changes the same pixels as drawing straight into the target through
    // the picture's shape and its block: the target is left as it stands
    // outside both, and no block of the picture's size is made and filled
    // twice at every draw.
    POINT at{x, y};
    ::LPtoDP(target, &at, 1);
    HRGN clip = ::CreateRectRgn(0, 0, m_nWidth, m_nHeight);
    if (HRGN shape = DrawingRgn()) ::CombineRgn(clip, clip, shape, RGN_AND);
    ::OffsetRgn(clip, at.x, at.y);
    if (const int saved = ::SaveDC(target)) {
      ::ExtSelectClipRgn(target, clip, RGN_AND);
      ::SetStretchBltMode(target, COLORONCOLOR);
      {
        SelectedIn pictureIn(picture, loaded);
        ::StretchBlt(target, x, y, drawnWidth, drawnHeight, picture, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
      }
      ::RestoreDC(target, saved);
      ::DeleteObject(clip);
      return;
    }
    ::DeleteObject(clip);
  }
  CBitmap buffer;
  buffer.CreateCompatibleBitmap(pDC, m_nWidth, m_nHeight);
  {
    SelectedIn bufferIn(composition, buffer);
    composition.BitBlt(0, 0, m_nWidth, m_nHeight, pDC, x, y, SRCCOPY);
    SelectedIn pictureIn(picture, loaded);
    ::SelectClipRgn(composition, DrawingRgn());
    ::SetStretchBltMode(composition, COLORONCOLOR);
    composition.StretchBlt(0, 0, drawnWidth, drawnHeight, &picture, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectClipRgn(composition, nullptr);
    pDC->BitBlt(x, y, m_nWidth, m_nHeight, &composition, 0, 0, SRCCOPY);
  }
}

void CTransparentBmp::CaptureBackground(CDC* pDC, int x, int y, int width, int height) {
  if (!m_bSave || !m_hBkBmp) return;
  m_bBkgndGiven = TRUE;
  m_bFirstDraw = TRUE;
  CDC memory;
  PaletteScope palette(pDC, [this](CPalette256& built) { BuildPalette(built); });
  memory.CreateCompatibleDC(pDC);
  palette.Use(&memory);
  SelectedIn background(memory, m_hBkBmp);
  memory.BitBlt(0, 0, width, height, pDC, x, y, SRCCOPY);
}

void CTransparentBmp::SetBkgnd(CDC* pDC, CRect* pRect) {
  CaptureBackground(pDC, pRect->left, pRect->top, pRect->Width(), pRect->Height());
}

void CTransparentBmp::SetBkgnd(CPaintDC* pDC, CRect* pRect) {
  CaptureBackground(pDC, 0, 0, pRect->Width(), pRect->Height());
}

void CTransparentBmp::SetClipRgn(HRGN hRgn) {
  HRGN clip = ::CreateRectRgn(0, 0, m_nWidth, m_nHeight);
  if (m_hRgn) ::CombineRgn(clip, m_hRgn, hRgn, RGN_AND);
  else ::SetRectRgn(clip, 0, 0, 0, 0);  // no picture: nothing to draw
  if (m_hClipRgn) ::DeleteObject(m_hClipRgn);
  m_hClipRgn = clip;
}

void CTransparentBmp::SetMapSystemColors(BOOL map) {
  DropDrawingPicture();
  if (map) m_nLoadFlags |= LR_LOADMAP3DCOLORS;
  else m_nLoadFlags = 0;
}

HRGN CTransparentBmp::DetachRgn() {
  HRGN region = m_hRgn;
  m_hRgn = nullptr;
  return region;
}
