// Bitmaps: their pixel formats, making them, and the DIB calls that move
// rows between a bitmap and a caller's buffer in any DIB layout.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
// Set where the compiler reports AddressSanitizer through __has_feature. Other builds leave the
// poisoning calls out altogether.
#define PNQT_KEPT_BLOCKS_POISONED 1
#endif
#endif

namespace platform::gdi {
namespace {

// The pixel blocks of large bitmaps that went, kept for the next bitmap of
// the same byte count. A window's off-screen, skin and picture bitmaps go
// and come again at every paint and opening; a block the allocator has just
// given back to the system costs a page fault per 4 KiB as it is first
// written, several times the clearing of a kept one. The most recent blocks
// are kept, up to a bound.
class KeptPixelBlocks {
 public:
  static constexpr std::size_t kSmallest = 64 * 1024;  // the allocator keeps smaller ones itself
  // This bound and the one on the count hold together, and whichever is reached first drops
  // blocks. Four blocks of 4 MiB fill the bytes, while sixteen of 64 KiB reach the count at just 1
  // MiB.
  static constexpr std::size_t kMostBytes = 16 * 1024 * 1024;
  static constexpr std::size_t kMostBlocks = 16;

  // A zeroed block of `bytes`, or null.
  std::uint8_t* take(std::size_t bytes) {
    // give() frees smaller blocks at once, so a search for one could find nothing and the lock is
    // spared.
    if (bytes >= kSmallest) {
      std::unique_lock guard(lock_);
      // Searched from the newest end, and only an exact byte count will do: the owner later hands
      // the block back with the count it asked for, and that count must still be the block's real
      // size.
      for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
        if (block->bytes != bytes) continue;
        std::uint8_t* bits = block->bits;
        keptBytes_ -= bytes;
        // A reverse iterator's base() is the element after the one it refers to, so base() of the
        // next reverse position is this very block. The loop must not go on after the erase; the
        // return below sees to that.
        blocks_.erase(std::next(block).base());
        // From here the block belongs to this caller alone, so the clearing, which can cover
        // megabytes, need not hold up other threads.
        guard.unlock();
#ifdef PNQT_KEPT_BLOCKS_POISONED
        ASAN_UNPOISON_MEMORY_REGION(bits, bytes);
#endif
        // The block still holds the pixels of its last bitmap. It must be unpoisoned before this
        // write, or AddressSanitizer would report the clearing itself.
        std::memset(bits, 0, bytes);
        return bits;
      }
    }
    // The trailing () zeroes the new block, so both ways out of take() return cleared memory. With
    // nothrow a failure is a null, which makeBitmap turns into ERROR_NOT_ENOUGH_MEMORY.
    return new (std::nothrow) std::uint8_t[bytes]();
  }

  // Takes over a block from take(); `bytes` must be the count it was asked for, and the caller may
  // not touch the block afterwards. Poisoning comes before the block is listed: once it is in the
  // list another thread may take it, and poisoning it then would hit memory in use.
  void give(std::uint8_t* bits, std::size_t bytes) {
    if (bytes < kSmallest || bytes > kMostBytes) {
      delete[] bits;
      return;
    }
#ifdef PNQT_KEPT_BLOCKS_POISONED
    // A kept block is no one's: a read or write through a pointer that
    // outlived its bitmap is still caught.
    ASAN_POISON_MEMORY_REGION(bits, bytes);
#endif
    // Blocks pushed out are gathered here and freed after the lock is released, so that the
    // allocator's work does not delay other threads.
    std::vector<Block> dropped;
    {
      std::lock_guard guard(lock_);
      blocks_.push_back({bits, bytes});
      keptBytes_ += bytes;
      // The oldest blocks go first. The new block alone is within kMostBytes, as checked at the
      // top, so the loop stops at the latest when only that one remains. A 17th block, for
      // example, pushes out one even if the bytes would fit.
      while (keptBytes_ > kMostBytes || blocks_.size() > kMostBlocks) {
        dropped.push_back(blocks_.front());
        keptBytes_ -= blocks_.front().bytes;
        blocks_.erase(blocks_.begin());
      }
    }
    for (const Block& block : dropped) {
#ifdef PNQT_KEPT_BLOCKS_POISONED
      // The allocator must get the memory back unpoisoned, as it did not do the poisoning itself.
      ASAN_UNPOISON_MEMORY_REGION(block.bits, block.bytes);
#endif
      delete[] block.bits;
    }
  }

 private:
  struct Block {
    std::uint8_t* bits;
    std::size_t bytes;
  };
  std::mutex lock_;
  std::vector<Block> blocks_;  // oldest first
  // The sum of `bytes` over blocks_. The list and this sum change together under lock_, and an
  // erase that forgot the sum would slowly shrink what may be kept.
  std::size_t keptBytes_ = 0;
};

// Never destroyed: bitmaps of static objects may go after it would have.
KeptPixelBlocks& keptPixelBlocks() {
  static auto* blocks = new KeptPixelBlocks;
  return *blocks;
}

}  // namespace

Bitmap::~Bitmap() {
  // A count of 0 marks bits the bitmap does not own, as viewOfDib makes them; those are left to
  // the caller.
  if (bytes > 0) keptPixelBlocks().give(bits, bytes);
}

// True when a stored pixel is already 0x00RRGGBB, the form readRows and writeRows exchange, so
// that rows can be copied whole. With bitfields this needs exactly these three masks; the same
// fields in another order have to be converted.
bool Bitmap::direct() const {
  if (bitCount != 32) return false;
  if (compression == BI_RGB) return true;
  return masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
}

// `y` counts from the top whatever the storage order: in a bottom-up bitmap of height 3, row 0 is
// stored row 2. The range is not checked here, so callers clip first.
std::uint8_t* Bitmap::rowBits(int y) const {
  const int stored = topDown ? y : height - 1 - y;
  return bits + rowBytes * static_cast<std::size_t>(stored);
}

PixelView Bitmap::view() {
  PixelView v;
  v.width = width;
  v.height = height;
  v.top = rowBits(0);
  // For a bottom-up bitmap the top row is the last one in memory and the stride is negative, so
  // top + stride * y finds row y in either order.
  v.stride = topDown ? static_cast<std::ptrdiff_t>(rowBytes) : -static_cast<std::ptrdiff_t>(rowBytes);
  return v;
}

namespace {

// Value of a bitfield scaled to 8 bits.
inline std::uint32_t fieldValue(std::uint32_t value, DWORD mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  int width = 0;
  while (shift + width < 32 && ((mask >> (shift + width)) & 1)) ++width;
  std::uint32_t v = (value & mask) >> shift;
  if (width >= 8) return v >> (width - 8);
  // Replicate the high bits into the low ones (5 bits 31 -> 255).
  std::uint32_t out = 0;
  // For 5 bits two copies are made, 10 bits in all, and the last line drops the 2 surplus ones: 16
  // becomes binary 1000010000, and shifted right by 2 that is 132.
  for (int filled = 0; filled < 8; filled += width) out = (out << width) | v;
  return (out >> (((8 + width - 1) / width) * width - 8)) & 0xFF;
}

// The reverse of fieldValue: it keeps the high bits of the 8-bit value, so 132 packed into 5 bits
// is 132 >> 3 = 16 again. A value that came from a narrow field thus survives a read and a write
// unchanged.
inline std::uint32_t fieldPack(std::uint32_t value8, DWORD mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  int width = 0;
  while (shift + width < 32 && ((mask >> (shift + width)) & 1)) ++width;
  const std::uint32_t v = width >= 8 ? value8 << (width - 8) : value8 >> (8 - width);
  return (v << shift) & mask;
}

// BI_RGB carries no masks of its own, so the fixed layouts stand in: 5-5-5 for 16 bits and 8-8-8
// for the rest. For indexed and 24-bit bitmaps the result is filled in but not used.
void effectiveMasks(const Bitmap& b, DWORD out[3]) {
  if (b.compression == BI_BITFIELDS) {
    std::memcpy(out, b.masks, sizeof(DWORD) * 3);
  } else if (b.bitCount == 16) {
    out[0] = 0x7C00;
    out[1] = 0x03E0;
    out[2] = 0x001F;
  } else {
    out[0] = 0x00FF0000;
    out[1] = 0x0000FF00;
    out[2] = 0x000000FF;
  }
}

inline std::uint32_t quadPixel(const RGBQUAD& q) {
  return (static_cast<std::uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
}

}  // namespace

// Must run after every change to `colors`. readRows looks colours up in colorPixels, and
// nearestIndex trusts its two tables as long as they are not empty, so a missed call would go on
// drawing and matching with the old colours. Entries beyond the table become black.
void Bitmap::colorsChanged() {
  colorPixels.fill(0);
  for (std::size_t i = 0; i < colors.size() && i < colorPixels.size(); ++i) colorPixels[i] = quadPixel(colors[i]);
  exactIndices.clear();
  nearestCache.clear();
}

// Converts the rows from top up to but not including bottom into 0x00RRGGBB pixels. `out` stands
// for pixel (0, 0) of the whole bitmap, not for (left, top): row y lands at out + outStride * y,
// pixel x at index x. A stride of 0, as GetDIBits uses, puts any row into one and the same buffer.
// Nothing is clipped here.
void Bitmap::readRows(int top, int bottom, int left, int right, std::uint32_t* out, std::ptrdiff_t outStride) const {
  const std::uint32_t* lut = colorPixels.data();
  DWORD m[3];
  effectiveMasks(*this, m);
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* src = rowBits(y);
    std::uint32_t* dst = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) + outStride * y);
    switch (bitCount) {
      case 1:
        // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 7 - 2 = 5.
        for (int x = left; x < right; ++x) dst[x] = lut[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        // Two pixels share a byte, with the even x in the high half.
        for (int x = left; x < right; ++x) dst[x] = lut[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
        break;
      case 8:
        for (int x = left; x < right; ++x) dst[x] = lut[src[x]];
        break;
      case 16:
        for (int x = left; x < right; ++x) {
          const std::uint32_t v = src[2 * x] | (src[2 * x + 1] << 8);
          dst[x] = (fieldValue(v, m[0]) << 16) | (fieldValue(v, m[1]) << 8) | fieldValue(v, m[2]);
        }
        break;
      case 24: {
        // Four pixels from three little-endian words at a time: the skins'
        // pictures are read this way at every draw.
        int x = left;
        // Twelve bytes hold four pixels as B, G, R. Pixel 1 has its blue in the top byte of the
        // first word and its green and red in the low half of the second. The condition keeps the
        // 12 bytes inside the requested pixels, so the last row is not read past its end; up to
        // three pixels are left to the loop below.
        for (; x + 4 <= right; x += 4) {
          std::uint32_t w[3];
          std::memcpy(w, src + 3 * x, sizeof w);
          dst[x] = w[0] & 0xFFFFFF;
          dst[x + 1] = (w[0] >> 24) | ((w[1] & 0xFFFF) << 8);
          dst[x + 2] = (w[1] >> 16) | ((w[2] & 0xFF) << 16);
          dst[x + 3] = w[2] >> 8;
        }
        for (; x < right; ++x) {
          const std::uint8_t* p = src + 3 * x;
          dst[x] = (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
        }
        break;
      }
      case 32:
        // The whole four bytes are copied, so whatever the unused top byte holds comes along. The
        // other layouts produce a top byte of 0.
        if (direct()) {
          std::memcpy(dst + left, src + 4 * left, static_cast<std::size_t>(right - left) * 4);
        } else {
          for (int x = left; x < right; ++x) {
            std::uint32_t v;
            std::memcpy(&v, src + 4 * x, 4);
            dst[x] = (fieldValue(v, m[0]) << 16) | (fieldValue(v, m[1]) << 8) | fieldValue(v, m[2]);
          }
        }
        break;
    }
  }
}

// The table index that stands for a colour when it is written to an indexed bitmap. The two lookup
// tables are built here at first need, behind the const, and stay valid until colorsChanged
// empties them. An empty colour table gives 0.
std::uint32_t Bitmap::nearestIndex(std::uint32_t pixel) const {
  auto& cache = const_cast<std::vector<std::uint32_t>&>(nearestCache);
  auto& exact = const_cast<std::vector<std::uint64_t>&>(exactIndices);
  pixel &= 0xFFFFFF;
  if (colors.empty()) return 0;
  // Exact colours of the table first (a palette colour must come back as its
  // own index), then the nearest by squared distance, cached per 15-bit
  // colour.
  if (exact.empty()) {
    exact.reserve(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i)
      exact.push_back(static_cast<std::uint64_t>(quadPixel(colors[i])) << 32 | i);
    std::sort(exact.begin(), exact.end());  // a repeated colour: its first index first
  }
  // Each entry is the colour in the high 32 bits and its index in the low ones. Searching for the
  // colour with index 0 finds its first entry: with 0x0000FF at 3 and 7 the answer is 3. The cast
  // then cuts the colour off and leaves the index.
  const auto found = std::lower_bound(exact.begin(), exact.end(), static_cast<std::uint64_t>(pixel) << 32);
  if (found != exact.end() && (*found >> 32) == pixel) return static_cast<std::uint32_t>(*found);
  if (cache.empty()) cache.assign(32768, 0);
  // The top five bits of each channel make the key, so colours that differ in the low three bits
  // alone share the answer found for the first of them. White, 0xFFFFFF, gives 0x7FFF, the last of
  // the 32768 places.
  const std::uint32_t key = ((pixel >> 9) & 0x7C00) | ((pixel >> 6) & 0x03E0) | ((pixel >> 3) & 0x001F);
  // Indices are stored plus one, so that 0 can mean not yet looked up and index 0 can still be
  // cached.
  if (cache[key]) return cache[key] - 1;
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  std::uint32_t best = 0;
  long bestDistance = LONG_MAX;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const long dr = r - colors[i].rgbRed, dg = g - colors[i].rgbGreen, db = b - colors[i].rgbBlue;
    // Green differences weigh most and blue least. The largest sum is 255 * 255 * 100 = 6502500,
    // which fits a 32-bit long. With the strict comparison below, the lower index wins a tie.
    const long d = dr * dr * 30 + dg * dg * 59 + db * db * 11;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<std::uint32_t>(i);
    }
  }
  cache[key] = best + 1;
  return best;
}

// The counterpart of readRows, with the same absolute addressing of `in` and the same lack of
// clipping. Pixels outside left and right keep their values even where they share a byte with
// written ones.
void Bitmap::writeRows(int top, int bottom, int left, int right, const std::uint32_t* in, std::ptrdiff_t inStride) {
  DWORD m[3];
  effectiveMasks(*this, m);
  // Pictures repeat a colour along a row: the last one's index is kept.
  std::uint32_t lastPixel = 0, lastIndex = 0;
  bool known = false;
  auto indexOf = [&](std::uint32_t pixel) {
    pixel &= 0xFFFFFF;
    // `known` is needed for the first pixel: without it a black one would equal the initial
    // lastPixel and get index 0 without a lookup, whatever colour stands there.
    if (!known || pixel != lastPixel) {
      lastPixel = pixel;
      lastIndex = nearestIndex(pixel);
      known = true;
    }
    return lastIndex;
  };
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* dst = rowBits(y);
    const std::uint32_t* src =
        reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(in) + inStride * y);
    switch (bitCount) {
      case 1:
        for (int x = left; x < right; ++x) {
          // The single bit is set or cleared in place, since the byte's other bits may belong to
          // pixels outside the range.
          const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
          if (indexOf(src[x]) & 1)
            dst[x >> 3] |= bit;
          else
            dst[x >> 3] &= static_cast<std::uint8_t>(~bit);
        }
        break;
      case 4:
        for (int x = left; x < right; ++x) {
          const std::uint8_t index = static_cast<std::uint8_t>(indexOf(src[x]) & 0xF);
          std::uint8_t& byte = dst[x >> 1];
          byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | index)
                         : static_cast<std::uint8_t>((byte & 0x0F) | (index << 4));
        }
        break;
      case 8:
        for (int x = left; x < right; ++x) dst[x] = static_cast<std::uint8_t>(indexOf(src[x]));
        break;
      case 16:
        for (int x = left; x < right; ++x) {
          const std::uint32_t p = src[x];
          const std::uint32_t v =
              fieldPack((p >> 16) & 0xFF, m[0]) | fieldPack((p >> 8) & 0xFF, m[1]) | fieldPack(p & 0xFF, m[2]);
          // Stored low byte first, the order in which readRows puts the two bytes together again.
          dst[2 * x] = static_cast<std::uint8_t>(v);
          dst[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        break;
      case 24:
        for (int x = left; x < right; ++x) {
          const std::uint32_t p = src[x];
          std::uint8_t* d = dst + 3 * x;
          d[0] = static_cast<std::uint8_t>(p);
          d[1] = static_cast<std::uint8_t>(p >> 8);
          d[2] = static_cast<std::uint8_t>(p >> 16);
        }
        break;
      case 32:
        if (direct()) {
          std::memcpy(dst + 4 * left, src + left, static_cast<std::size_t>(right - left) * 4);
        } else {
          for (int x = left; x < right; ++x) {
            const std::uint32_t p = src[x];
            const std::uint32_t v =
                fieldPack((p >> 16) & 0xFF, m[0]) | fieldPack((p >> 8) & 0xFF, m[1]) | fieldPack(p & 0xFF, m[2]);
            std::memcpy(dst + 4 * x, &v, 4);
          }
        }
        break;
    }
  }
}

// Returns a cleared bitmap that owns its pixels, or null with the last error set, so callers need
// not set it again. The sizes must not be negative; callers check that. The bitmap has no handle
// until it is given to insertObject.
std::shared_ptr<Bitmap> makeBitmap(int width, int height, int bitCount, bool dib, bool topDown, DWORD compression,
                                   const DWORD* masks, const std::vector<RGBQUAD>& colors) {
  auto b = std::make_shared<Bitmap>();
  b->width = width;
  b->height = height;
  b->bitCount = bitCount;
  b->dib = dib;
  b->topDown = topDown;
  b->compression = compression;
  if (masks) std::memcpy(b->masks, masks, sizeof(b->masks));
  b->colors = colors;
  // A monochrome bitmap without a table gets black and white. Other short tables are filled up
  // with black, so that any index the pixel bits can hold has an entry.
  if (bitCount == 1 && b->colors.empty()) b->colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  if (bitCount <= 8 && b->colors.size() < (1u << bitCount)) b->colors.resize(1u << bitCount, RGBQUAD{0, 0, 0, 0});
  b->colorsChanged();
  // In 64 bits: a row of a very wide bitmap does not fit 32 and would wrap
  // to a few bytes that pass the limit.
  const unsigned long long row = ((static_cast<unsigned long long>(width) * bitCount + 31) / 32) * 4;
  b->rowBytes = static_cast<std::size_t>(row);
  const unsigned long long bytes = row * static_cast<unsigned>(height);
  // Layouts that are not direct are charged 4 more bytes per pixel. An 8-bit bitmap of 100 x 100
  // counts as 10000 + 40000 bytes against the limit. direct() looks at the depth, compression and
  // masks, which is why those are set above.
  const unsigned long long shadow = b->direct() ? 0 : 4ull * static_cast<unsigned>(width) * static_cast<unsigned>(height);
  if (bytes + shadow > ImageByteLimit()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  b->bits = keptPixelBlocks().take(static_cast<std::size_t>(bytes));
  if (!b->bits) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Set only once the block is there: the destructor takes a non-zero count to mean that `bits`
  // must be given back.
  b->bytes = static_cast<std::size_t>(bytes);
  return b;
}

// Checks a caller's DIB header and takes it apart. The outputs count only when ERROR_SUCCESS is
// returned; a refusal for missing masks comes after some are already written. The memory behind
// `info` must really hold the masks and colours the header announces, as they are read without a
// size to check against.
DWORD parseBitmapInfo(const BITMAPINFO* info, UINT usage, HDC dcForPalette, int* width, int* height, int* bitCount,
                      bool* topDown, DWORD* compression, DWORD masks[3], std::vector<RGBQUAD>* colors) {
  if (!info) return ERROR_INVALID_PARAMETER;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // INT_MIN is refused because a negative height, which marks a top-down DIB, is negated below,
  // and INT_MIN has no positive counterpart.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096 || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == INT_MIN)
    return ERROR_INVALID_PARAMETER;
  const int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return ERROR_INVALID_PARAMETER;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)))
    return ERROR_INVALID_PARAMETER;
  *width = h.biWidth;
  *height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  *topDown = h.biHeight < 0;
  *bitCount = bits;
  *compression = h.biCompression;
  const BYTE* after = reinterpret_cast<const BYTE*>(info) + h.biSize;
  masks[0] = masks[1] = masks[2] = 0;
  if (h.biCompression == BI_BITFIELDS) {
    // Version 4 and 5 headers hold the masks; the 40-byte one is followed
    // by them.
    const BYTE* m = h.biSize >= 52 ? reinterpret_cast<const BYTE*>(info) + 40 : after;
    std::memcpy(masks, m, sizeof(DWORD) * 3);
    if (h.biSize == sizeof(BITMAPINFOHEADER)) after += 12;
    if (!masks[0] || !masks[1] || !masks[2]) return ERROR_INVALID_PARAMETER;
  }
  colors->clear();
  if (bits <= 8) {
    // A count of 0 means the full table, and a larger one is cut to what the depth can address:
    // 300 announced colours at 8 bits become 256.
    std::size_t count = h.biClrUsed ? std::min<std::size_t>(h.biClrUsed, 1u << bits) : (1u << bits);
    // Here the table holds 16-bit indices into the palette of the context. Without a context or
    // palette, or with an index beyond its end, the entry becomes black and the call still
    // succeeds.
    if (usage == DIB_PAL_COLORS) {
      auto dc = dcForPalette ? lookupDC(dcForPalette) : nullptr;
      const Palette* palette = dc ? dc->state.palette.get() : nullptr;
      const WORD* indices = reinterpret_cast<const WORD*>(after);
      for (std::size_t i = 0; i < count; ++i) {
        RGBQUAD q{0, 0, 0, 0};
        WORD index;
        std::memcpy(&index, indices + i, sizeof(index));
        if (palette && index < palette->entries.size()) {
          const PALETTEENTRY& e = palette->entries[index];
          q = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
        }
        colors->push_back(q);
      }
    } else {
      colors->resize(count);
      std::memcpy(colors->data(), after, count * sizeof(RGBQUAD));
    }
  }
  return ERROR_SUCCESS;
}

namespace {

// A bitmap description over bits the caller owns (not freed).
std::shared_ptr<Bitmap> viewOfDib(const BITMAPINFO* info, UINT usage, HDC dc, const void* bits, DWORD* error) {
  int width, height, bitCount;
  bool topDown;
  DWORD compression, masks[3];
  std::vector<RGBQUAD> colors;
  *error = parseBitmapInfo(info, usage, dc, &width, &height, &bitCount, &topDown, &compression, masks, &colors);
  if (*error) return nullptr;
  auto b = std::make_shared<Bitmap>();
  b->width = width;
  b->height = height;
  b->bitCount = bitCount;
  b->dib = true;
  b->topDown = topDown;
  b->compression = compression;
  std::memcpy(b->masks, masks, sizeof(masks));
  b->colors = std::move(colors);
  if (bitCount <= 8 && b->colors.size() < (1u << bitCount)) b->colors.resize(1u << bitCount, RGBQUAD{0, 0, 0, 0});
  b->colorsChanged();
  b->rowBytes = dibRowBytes(width, static_cast<WORD>(bitCount));
  b->bits = static_cast<std::uint8_t*>(const_cast<void*>(bits));
  // Keeps the destructor from handing the caller's memory to the kept blocks.
  b->bytes = 0;
  return b;
}

// The default colour table of a depth: black and white; the 16 VGA colours;
// a 6 x 6 x 6 cube with greys.
std::vector<RGBQUAD> defaultColors(int bitCount) {
  std::vector<RGBQUAD> c;
  if (bitCount == 1) return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  if (bitCount == 4) {
    static const BYTE vga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (const auto& v : vga) c.push_back(RGBQUAD{v[2], v[1], v[0], 0});
    return c;
  }
  if (bitCount == 8) {
    // The cube takes 216 entries, with blue changing fastest: entry 51 = 1 * 36 + 2 * 6 + 3 is red
    // 51, green 102, blue 153. The greys fill the other 40 and run from 0 to 39 * 255 / 39 = 255.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          c.push_back(RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(r * 51), 0});
    for (int i = 0; c.size() < 256; ++i) {
      const BYTE v = static_cast<BYTE>(i * 255 / 39);
      c.push_back(RGBQUAD{v, v, v, 0});
    }
  }
  return c;
}

}  // namespace

std::shared_ptr<Bitmap> dibView(const BITMAPINFO* info, UINT usage, HDC dc, const void* bits, DWORD* error) {
  return viewOfDib(info, usage, dc, bits, error);
}

}  // namespace platform::gdi

using namespace platform::gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width < 0 || height < 0 || planes != 1 || bitsPerPixel > 32) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // An empty bitmap is not made; the caller gets the handle of the shared stock bitmap instead.
  if (width == 0 || height == 0) return static_cast<HBITMAP>(handleOf(stockBitmap().get()));
  // Device bitmaps are kept at just 1 or 32 bits. Pixels given with 8, 16 or 24 bits are widened
  // as they are copied.
  const int depth = bitsPerPixel == 1 ? 1 : 32;
  auto b = makeBitmap(width, height, depth, false, true, BI_RGB, nullptr, {});
  if (!b) return nullptr;
  if (bits) {
    // Device bitmap rows are padded to 2 bytes; ours to 4.
    const std::size_t sourceRow = ((static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    const BYTE* src = static_cast<const BYTE*>(bits);
    for (int y = 0; y < height; ++y) {
      const BYTE* row = src + sourceRow * static_cast<std::size_t>(y);
      if (bitsPerPixel == 1 || bitsPerPixel == 32) {
        std::memcpy(b->rowBits(y), row, std::min(sourceRow, b->rowBytes));
      } else if (bitsPerPixel == 24 || bitsPerPixel == 16 || bitsPerPixel == 8) {
        std::uint32_t* out = reinterpret_cast<std::uint32_t*>(b->rowBits(y));
        for (int x = 0; x < width; ++x) {
          if (bitsPerPixel == 24)
            out[x] = (static_cast<std::uint32_t>(row[3 * x + 2]) << 16) | (row[3 * x + 1] << 8) | row[3 * x];
          else if (bitsPerPixel == 16) {
            // Five bits for each channel, scaled so that 31 becomes 255 and 16 becomes 16 * 255 /
            // 31 = 131. In the 8-bit case below the byte is taken as a grey, so 0x80 becomes
            // 0x808080.
            const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
            out[x] = (((v >> 10) & 31) * 255 / 31) << 16 | (((v >> 5) & 31) * 255 / 31) << 8 | ((v & 31) * 255 / 31);
          } else
            out[x] = row[x] * 0x010101u;
        }
      }
    }
  }
  return static_cast<HBITMAP>(insertObject(b));
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
  auto dc = lookupDC(handle);
  if (!dc) return nullptr;
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width == 0 || height == 0) return static_cast<HBITMAP>(handleOf(stockBitmap().get()));
  // A memory context still holding its first (monochrome) bitmap gives a
  // monochrome bitmap, as the system does.
  const int depth = dc->dcKind == DcKind::Memory && dc->monochrome() ? 1 : 32;
  auto b = makeBitmap(width, height, depth, false, true, BI_RGB, nullptr, {});
  if (!b) return nullptr;
  return static_cast<HBITMAP>(insertObject(b));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  (void)offset;
  // Cleared first, so that after any failure below the caller holds a null and not an old pointer.
  if (bits) *bits = nullptr;
  if (section) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  int width, height, bitCount;
  bool topDown;
  DWORD compression, masks[3];
  std::vector<RGBQUAD> colors;
  const DWORD error =
      parseBitmapInfo(info, usage, dc, &width, &height, &bitCount, &topDown, &compression, masks, &colors);
  if (error) {
    SetLastError(error);
    return nullptr;
  }
  auto b = makeBitmap(width, height, bitCount, true, topDown, compression, masks, colors);
  if (!b) return nullptr;
  // The caller draws straight into the bitmap's own block. The pointer ends with the bitmap, after
  // which the block may be cleared for another one.
  if (bits) *bits = b->bits;
  return static_cast<HBITMAP>(insertObject(b));
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT_MIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  auto b = makeBitmap(header->biWidth, height, header->biBitCount == 1 ? 1 : 32, false, true, BI_RGB, nullptr, {});
  if (!b) return nullptr;
  // The handle is made before the pixels are set because SetDIBits finds its target through it. If
  // no row could be set, the bitmap is deleted again and the caller gets a null.
  HBITMAP handle = static_cast<HBITMAP>(insertObject(b));
  if ((init & CBM_INIT) && bits && info) {
    if (SetDIBits(dc, handle, 0, static_cast<UINT>(height), bits, info, usage) == 0) {
      DeleteObject(handle);
      return nullptr;
    }
  }
  return handle;
}

namespace {

// The DIB section of up to 8 bits selected into a context, or null.
Bitmap* selectedColorTable(HDC dc, UINT start, UINT count, const void* colors) {
  auto context = lookupDC(dc);
  if (!context) return nullptr;
  Bitmap* bitmap = context->state.bitmap.get();
  if (!bitmap || !bitmap->dib || bitmap->bitCount > 8 || !colors || count == 0 || start >= bitmap->colors.size())
    return nullptr;
  return bitmap;
}

}  // namespace

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
  Bitmap* bitmap = selectedColorTable(dc, start, count, colors);
  if (!bitmap) return 0;
  // The count is cut at the table's end: 20 entries from 250 in a table of 256 give 6, which is
  // also the result.
  const UINT n = std::min<UINT>(count, static_cast<UINT>(bitmap->colors.size()) - start);
  std::copy_n(bitmap->colors.begin() + start, n, colors);
  return n;
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
  Bitmap* bitmap = selectedColorTable(dc, start, count, colors);
  if (!bitmap) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(bitmap->colors.size()) - start);
  std::copy_n(colors, n, bitmap->colors.begin() + start);
  // The pixels are stored as indices, so this recolours what is already drawn, and the tables
  // derived from the old colours have to go.
  bitmap->colorsChanged();
  return n;
}

int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  auto bitmap = lookup<Bitmap>(handle);
  if (!bitmap) return 0;
  if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER& h = info->bmiHeader;
  // A depth of 0 asks for a description only: the header is filled in, no rows are copied and no
  // colour table is written. The positive height describes the bitmap as bottom-up. With bitfields
  // the three masks are written behind the header, so there must be room for them.
  if (h.biBitCount == 0) {
    h.biWidth = bitmap->width;
    h.biHeight = bitmap->height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitmap->bitCount);
    h.biCompression = bitmap->dib ? bitmap->compression : BI_RGB;
    h.biSizeImage = dibRowBytes(bitmap->width, h.biBitCount) * static_cast<DWORD>(bitmap->height);
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    if (h.biCompression == BI_BITFIELDS) std::memcpy(info->bmiColors, bitmap->masks, sizeof(bitmap->masks));
    return bitmap->height;
  }
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT_MIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int dibHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const int depth = h.biBitCount;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  h.biSizeImage = dibRowBytes(h.biWidth, h.biBitCount) * static_cast<DWORD>(dibHeight);
  // The colour table: the bitmap's own when the depth matches, else the
  // default of the depth.
  std::vector<RGBQUAD> colors;
  if (depth <= 8) {
    // The caller needs room for the full table of the depth, at 8 bits 256 entries: 1024 bytes as
    // colours or 512 as indices. It is written even when no pixels are asked for.
    colors = (bitmap->bitCount == depth) ? bitmap->colors : defaultColors(depth);
    colors.resize(1u << depth, RGBQUAD{0, 0, 0, 0});
    if (usage == DIB_PAL_COLORS) {
      WORD* indices = reinterpret_cast<WORD*>(info->bmiColors);
      // The indices simply count up, so pixel value i stands for palette entry i.
      for (std::size_t i = 0; i < colors.size(); ++i) indices[i] = static_cast<WORD>(i);
    } else {
      std::memcpy(info->bmiColors, colors.data(), colors.size() * sizeof(RGBQUAD));
    }
    h.biClrUsed = 0;
  } else if (h.biCompression == BI_BITFIELDS) {
    const DWORD defaults16[3] = {0xF800, 0x07E0, 0x001F};
    const DWORD defaults32[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    DWORD* m = reinterpret_cast<DWORD*>(info->bmiColors);
    // Masks the caller has filled in are kept, and one zero among them replaces all three. The
    // default for 16 bits is 5-6-5 here, unlike the 5-5-5 of BI_RGB.
    if (!m[0] || !m[1] || !m[2]) std::memcpy(m, depth == 16 ? defaults16 : defaults32, sizeof(defaults32));
  }
  if (!bits) return dibHeight;
  if (start >= static_cast<UINT>(dibHeight)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Of a DIB 100 lines high, 20 lines from 90 come to 10. Asking for 0 lines gives the view a
  // height of 0, which parseBitmapInfo refuses, so the result is 0 with an error.
  const int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(dibHeight) - start));
  // A view of the caller's rows: `count` scan lines from scan `start`.
  BITMAPINFOHEADER viewHeader = h;
  viewHeader.biHeight = h.biHeight < 0 ? -count : count;
  std::vector<BYTE> viewInfo(sizeof(BITMAPINFOHEADER) + 12 + colors.size() * sizeof(RGBQUAD));
  std::memcpy(viewInfo.data(), &viewHeader, sizeof(viewHeader));
  if (h.biCompression == BI_BITFIELDS) std::memcpy(viewInfo.data() + sizeof(viewHeader), info->bmiColors, 12);
  else if (!colors.empty()) std::memcpy(viewInfo.data() + sizeof(viewHeader), colors.data(), colors.size() * 4);
  DWORD error;
  // DIB_RGB_COLORS whatever `usage` says, because the table copied into viewInfo holds colours
  // even when the caller was given indices.
  auto view = viewOfDib(reinterpret_cast<const BITMAPINFO*>(viewInfo.data()), DIB_RGB_COLORS, dc, bits, &error);
  if (!view) {
    SetLastError(error);
    return 0;
  }
  std::vector<std::uint32_t> row(static_cast<std::size_t>(std::max(view->width, bitmap->width)));
  for (int i = 0; i < count; ++i) {
    // Scan line s of a bottom-up DIB is the bitmap's row height-1-s from
    // the top; a top-down DIB counts from the top.
    const int scan = static_cast<int>(start) + i;
    const int bitmapRow = h.biHeight < 0 ? scan : dibHeight - 1 - scan;
    // `bits` points at scan `start`, not at scan 0. For a bottom-up DIB of 100 lines, start 90 and
    // count 10, the first pass has scan 90, bitmap row 9 and view row 9, which is the first row in
    // the caller's memory.
    const int viewRow = h.biHeight < 0 ? i : count - 1 - i;
    // Lines of a DIB higher than the bitmap have no source row. Without the clearing they would
    // repeat the line before; so they come out as black, or the colour nearest to it.
    std::fill(row.begin(), row.end(), 0);
    if (bitmapRow >= 0 && bitmapRow < bitmap->height)
      bitmap->readRows(bitmapRow, bitmapRow + 1, 0, std::min(bitmap->width, view->width),
                       row.data(), 0);
    view->writeRows(viewRow, viewRow + 1, 0, view->width, row.data(), 0);
  }
  return count;
}

int SetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto bitmap = lookup<Bitmap>(handle);
  if (!bitmap) return 0;
  if (!bits || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biHeight == 0 || h.biHeight == INT_MIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int dibHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (start >= static_cast<UINT>(dibHeight)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(dibHeight) - start));
  // The caller's rows as a DIB of `count` lines.
  std::vector<BYTE> viewInfo(h.biSize + 12 + 256 * sizeof(RGBQUAD));
  // Just what the header says follows it is copied, as the caller's structure may end there: 16
  // colours at 8 bits take 64 bytes, or 32 as palette indices. The masks count extra only for the
  // 40-byte header.
  const std::size_t tableBytes =
      (h.biBitCount <= 8 ? (h.biClrUsed ? std::min<DWORD>(h.biClrUsed, 256) : (1u << std::min<WORD>(h.biBitCount, 8))) *
                               (usage == DIB_PAL_COLORS ? 2 : 4)
                         : 0) +
      (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER) ? 12 : 0);
  if (h.biSize > 4096) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  viewInfo.resize(h.biSize + tableBytes);
  std::memcpy(viewInfo.data(), info, viewInfo.size());
  // The copy describes just the lines handed over. The sign stays, since it decides the row order
  // of the view.
  reinterpret_cast<BITMAPINFOHEADER*>(viewInfo.data())->biHeight = h.biHeight < 0 ? -count : count;
  DWORD error;
  auto view = viewOfDib(reinterpret_cast<const BITMAPINFO*>(viewInfo.data()), usage, dc, bits, &error);
  if (!view) {
    SetLastError(error);
    return 0;
  }
  std::vector<std::uint32_t> row(static_cast<std::size_t>(std::max(view->width, bitmap->width)));
  for (int i = 0; i < count; ++i) {
    const int scan = static_cast<int>(start) + i;
    const int bitmapRow = h.biHeight < 0 ? scan : dibHeight - 1 - scan;
    const int viewRow = h.biHeight < 0 ? i : count - 1 - i;
    // A DIB may be higher than the bitmap. The surplus lines are passed over but still count in
    // the result.
    if (bitmapRow < 0 || bitmapRow >= bitmap->height) continue;
    view->readRows(viewRow, viewRow + 1, 0, view->width, row.data(), 0);
    // Only the width both have is written, so columns of a wider bitmap keep their pixels.
    bitmap->writeRows(bitmapRow, bitmapRow + 1, 0, std::min(bitmap->width, view->width), row.data(), 0);
  }
  return count;
}

LONG GetBitmapBits(HBITMAP handle, LONG bytes, LPVOID bits) {
  auto bitmap = lookup<Bitmap>(handle);
  if (!bitmap) return 0;
  // Rows go out padded to 2 bytes: 10 monochrome pixels take 2 bytes here but 4 in the bitmap, and
  // the difference is dropped in each row.
  const std::size_t rowOut = ((static_cast<std::size_t>(bitmap->width) * bitmap->bitCount + 15) / 16) * 2;
  const std::size_t total = rowOut * static_cast<std::size_t>(bitmap->height);
  // Without a buffer the call tells how many bytes a full copy needs.
  if (!bits) return static_cast<LONG>(total);
  // A negative size counts as 0 and copies nothing. A buffer that ends inside a row gets the part
  // that fits, and the result is the number of bytes really written.
  std::size_t left = static_cast<std::size_t>(std::max<LONG>(bytes, 0));
  BYTE* out = static_cast<BYTE*>(bits);
  for (int y = 0; y < bitmap->height && left > 0; ++y) {
    const std::size_t n = std::min({left, rowOut, bitmap->rowBytes});
    std::memcpy(out, bitmap->rowBits(y), n);
    out += n;
    left -= n;
  }
  return static_cast<LONG>(out - static_cast<BYTE*>(bits));
}

// Gives the separate `dimension` value kept with the bitmap, not its width and height in pixels.
BOOL GetBitmapDimensionEx(HBITMAP handle, LPSIZE size) {
  auto bitmap = lookup<Bitmap>(handle);
  if (!bitmap || !size) return FALSE;
  *size = bitmap->dimension;
  return TRUE;
}
