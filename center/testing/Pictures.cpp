/*
 * Builds 24-bit pictures in memory, either as movable global blocks or as a platform image, and
 * reads such blocks and BMP files back. The block pictures start in makeDib, which sets the header
 * and the bottom-up rows; pictureDib then paints over its pixels. Size, pixel and file-writing
 * calls look at a block through LockedDib, and pixelOffset tells them where the rows begin, so a
 * colour table does not shift the result. Blocks returned here belong to the caller, while a block
 * passed in is locked just for the call.
 */
#include "center/testing/Pictures.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace center::testing {
namespace {

constexpr double kInchesPerMeter = 39.3700787;

// DIB rows are padded to a multiple of four bytes: 6 pixels take 18 bytes, stored as 20.
int stride(int width) { return (width * 3 + 3) & ~3; }

// A DIB block's bytes, locked for as long as this lives; `info` null when
// there is no block or it is too short for its header.
class LockedDib {
 public:
  // A failed lock leaves the size 0, so `info` stays null and callers need to test that one
  // pointer alone.
  explicit LockedDib(HGLOBAL dib) : dib_(dib) {
    if (!dib_) return;
    data_ = static_cast<const BYTE*>(GlobalLock(dib_));
    size_ = data_ ? GlobalSize(dib_) : 0;
    if (size_ >= sizeof(BITMAPINFOHEADER)) info = reinterpret_cast<const BITMAPINFOHEADER*>(data_);
  }
  ~LockedDib() {
    if (data_) GlobalUnlock(dib_);
  }
  // A copy would unlock the block a second time.
  LockedDib(const LockedDib&) = delete;
  LockedDib& operator=(const LockedDib&) = delete;

  const BYTE* data() const { return data_; }
  std::size_t size() const { return size_; }
  const BITMAPINFOHEADER* info = nullptr;

 private:
  HGLOBAL dib_;
  const BYTE* data_ = nullptr;
  std::size_t size_ = 0;
};

// Where the rows of a packed DIB start: after its header, the three masks a
// plain header carries for BI_BITFIELDS and its colour table (a core
// header's entries are three bytes).
std::size_t pixelOffset(const BITMAPINFOHEADER& info) {
  // A core header has its bit count at another offset than the plain header, so it is fetched by
  // that offset. At 8 bits the rows start at 12 + 256 * 3 = 780.
  if (info.biSize == sizeof(BITMAPCOREHEADER)) {
    WORD bits = 0;
    std::memcpy(&bits, reinterpret_cast<const BYTE*>(&info) + offsetof(BITMAPCOREHEADER, bcBitCount), sizeof bits);
    return info.biSize + (bits <= 8 ? (std::size_t{1} << bits) * 3 : 0);
  }
  // Longer headers hold the masks inside biSize, so nothing is added for them.
  const std::size_t masks = info.biSize == sizeof(BITMAPINFOHEADER) && info.biCompression == BI_BITFIELDS ? 12 : 0;
  std::size_t colors = info.biClrUsed;
  // A count of 0 means a full table up to 8 bits: 40 + 256 * 4 = 1064. Above that it means no
  // table, though a 24-bit DIB with biClrUsed 3 still starts its rows at 52.
  if (colors == 0 && info.biBitCount <= 8) colors = std::size_t{1} << info.biBitCount;
  return info.biSize + masks + colors * sizeof(RGBQUAD);
}

HGLOBAL blockOf(const BYTE* bytes, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  return block;
}

}  // namespace

HGLOBAL makeDib(int width, int height, int dpi) {
  // The vector starts zeroed, which also settles the row padding and the header fields not set
  // below.
  std::vector<BYTE> bytes(sizeof(BITMAPINFOHEADER) + static_cast<std::size_t>(stride(width)) * height);
  auto* info = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
  info->biSize = sizeof(BITMAPINFOHEADER);
  info->biWidth = width;
  info->biHeight = height;
  info->biPlanes = 1;
  info->biBitCount = 24;
  info->biCompression = BI_RGB;
  info->biSizeImage = static_cast<DWORD>(stride(width) * height);
  // 150 dpi becomes 5905.51, rounded to 5906 dots per metre; 0 stays 0.
  info->biXPelsPerMeter = info->biYPelsPerMeter = static_cast<LONG>(std::lround(dpi * kInchesPerMeter));
  for (int y = 0; y < height; ++y) {
    // The rows are stored bottom-up, so y = 0 goes into the last one.
    BYTE* row = bytes.data() + sizeof(BITMAPINFOHEADER) + static_cast<std::size_t>(stride(width)) * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      // The cast wraps, so the colours repeat every 16 pixels: x = 16 is 0 again.
      row[x * 3] = static_cast<BYTE>(x * 16);
      row[x * 3 + 1] = static_cast<BYTE>(y * 16);
      row[x * 3 + 2] = 128;
    }
  }
  return blockOf(bytes.data(), bytes.size());
}

namespace {

// The photo's pixel (x, y from the top of a photo of width x height) into
// `pixel` (blue, green, red).
void photoPixel(int x, int y, int width, int height, BYTE* pixel) {
  if (x < 2 || x >= width - 2 || y < 2 || y >= height - 2) {
    pixel[0] = pixel[1] = pixel[2] = 0;
    return;
  }
  // `across` runs from 0 to below 255 and `down` from 64 to below 255. In the middle of a 400 x
  // 300 photo they are 127 and 159, giving blue 79, green 53, red 79.
  const int across = x * 255 / width;
  const int down = 64 + y * 191 / height;
  pixel[0] = static_cast<BYTE>(across * down / 255);
  pixel[1] = static_cast<BYTE>(down / 3);
  pixel[2] = static_cast<BYTE>((255 - across) * down / 255);
}

// A white DIB of width x height at `dpi` with the photo of photoWidth x
// photoHeight at (left, top).
HGLOBAL pictureDib(int width, int height, int dpi, int left, int top, int photoWidth, int photoHeight) {
  // makeDib is used for its header; its pixels are overwritten with white. The photo is not
  // clipped, so it must fit the page at (left, top).
  HGLOBAL dib = makeDib(width, height, dpi);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  auto* bits = reinterpret_cast<BYTE*>(header + 1);
  std::memset(bits, 0xFF, static_cast<std::size_t>(stride(width)) * height);
  for (int y = 0; y < photoHeight; ++y)
    for (int x = 0; x < photoWidth; ++x)
      photoPixel(x, y, photoWidth, photoHeight,
                 bits + static_cast<std::size_t>(stride(width)) * (height - 1 - (top + y)) + (left + x) * 3);
  GlobalUnlock(dib);
  return dib;
}

}  // namespace

HGLOBAL makePhotoDib(int width, int height, int dpi) { return pictureDib(width, height, dpi, 0, 0, width, height); }

// Tenths of an inch keep the sizes in integers: at 150 dpi the page is 1275 x 1755 and the photo
// 600 x 450 at (150, 150).
HGLOBAL makeGlassDib(int dpi) { return pictureDib(85 * dpi / 10, 117 * dpi / 10, dpi, dpi, dpi, 4 * dpi, 3 * dpi); }

bool keepForGallery(HBITMAP bitmap, const std::string& name) {
  const char* gallery = std::getenv("PNQT_GALLERY");
  return gallery == nullptr || platform::saveBitmapAsPng(bitmap, std::string(gallery) + "/" + name + ".png") == 0;
}

std::vector<BYTE> dibBytes(HGLOBAL dib) {
  if (!dib) return {};
  const auto* data = static_cast<const BYTE*>(GlobalLock(dib));
  std::vector<BYTE> bytes(data, data + GlobalSize(dib));
  GlobalUnlock(dib);
  return bytes;
}

int dibWidth(HGLOBAL dib) {
  const LockedDib locked(dib);
  return locked.info ? locked.info->biWidth : 0;
}

// A negative height marks top-down rows, so its sign is dropped.
int dibHeight(HGLOBAL dib) {
  const LockedDib locked(dib);
  return locked.info ? std::abs(locked.info->biHeight) : 0;
}

// Anything but a 24-bit pixel inside the picture gives 0xFFFFFFFF, which no colour can equal since
// colours stay within 24 bits.
DWORD dibPixel(HGLOBAL dib, int x, int y) {
  const LockedDib locked(dib);
  const BITMAPINFOHEADER* info = locked.info;
  if (!info || info->biBitCount != 24) return 0xFFFFFFFFu;
  const int height = std::abs(info->biHeight);
  if (x < 0 || x >= info->biWidth || y < 0 || y >= height) return 0xFFFFFFFFu;
  const int row = info->biHeight > 0 ? height - 1 - y : y;
  // For makeDib(6, 4, 0) and the point (5, 3), the stored row is 0 and the offset 40 + 15 = 55,
  // where the bytes 80, 48, 128 give 0x803050.
  const std::size_t at = pixelOffset(*info) + static_cast<std::size_t>(stride(info->biWidth)) * row + x * 3;
  // The header may claim more rows than the block holds.
  if (at + 3 > locked.size()) return 0xFFFFFFFFu;
  const BYTE* pixel = locked.data() + at;
  return static_cast<DWORD>(pixel[2]) << 16 | static_cast<DWORD>(pixel[1]) << 8 | pixel[0];
}

bool writeBmp(const std::string& path, HGLOBAL dib) {
  const LockedDib locked(dib);
  if (!locked.info || pixelOffset(*locked.info) > locked.size()) return false;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfSize = static_cast<DWORD>(sizeof file + locked.size());
  // The rows' place counts from the start of the file: 14 + 40 = 54 for a block from makeDib.
  file.bfOffBits = static_cast<DWORD>(sizeof file + pixelOffset(*locked.info));
  HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) &&
                  WriteFile(out, locked.data(), static_cast<DWORD>(locked.size()), &written, nullptr);
  CloseHandle(out);
  return ok;
}

HGLOBAL readBmp(const std::string& path) {
  // As the toolkit reads: a rename or delete meanwhile is not refused.
  HANDLE in = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) return nullptr;
  std::vector<BYTE> bytes(GetFileSize(in, nullptr));
  DWORD got = 0;
  const bool ok = ReadFile(in, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size();
  CloseHandle(in);
  if (!ok || bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || bytes[0] != 'B' || bytes[1] != 'M')
    return nullptr;
  // Dropping the file header leaves a packed DIB. bfOffBits is not consulted, so the rows are
  // expected right after the header and its table.
  return blockOf(bytes.data() + sizeof(BITMAPFILEHEADER), bytes.size() - sizeof(BITMAPFILEHEADER));
}

platform::DibImage scenePicture(int width, int height, int dpi) {
  platform::DibImage image;
  image.header.biSize = sizeof(BITMAPINFOHEADER);
  image.header.biWidth = width;
  image.header.biHeight = height;
  image.header.biPlanes = 1;
  image.header.biBitCount = 24;
  const LONG perMetre = dpi > 0 ? static_cast<LONG>(std::lround(dpi * kInchesPerMeter)) : 0;
  image.header.biXPelsPerMeter = perMetre;
  image.header.biYPelsPerMeter = perMetre;
  const DWORD row = image.rowBytes();
  image.header.biSizeImage = row * static_cast<DWORD>(height);
  image.bits.assign(image.header.biSizeImage, 0);
  // At 400 x 300 the sun's centre is (280, 90) and its radius 36.
  const double sunX = width * 0.7, sunY = height * 0.3, sunR = std::min(width, height) * 0.12;
  for (int y = 0; y < height; ++y) {
    BYTE* line = image.bits.data() + static_cast<std::size_t>(height - 1 - y) * row;
    for (int x = 0; x < width; ++x) {
      // The two waves keep the horizon between 0.47 and 0.77 of the height, below the whole sun.
      const double hill = height * (0.62 + 0.1 * std::sin(x * 6.0 / width) + 0.05 * std::sin(x * 17.0 / width));
      int r, g, b;
      if (std::hypot(x - sunX, y - sunY) < sunR) {
        r = 255, g = 214, b = 90;
      } else if (y < hill) {
        const double t = static_cast<double>(y) / hill;
        r = static_cast<int>(90 + 110 * t), g = static_cast<int>(150 + 80 * t), b = static_cast<int>(230 - 10 * t);
      } else {
        // The divisor is kept at 1 or more for pictures with hardly any ground.
        const double t = (y - hill) / std::max(1.0, height - hill);
        r = static_cast<int>(60 - 30 * t), g = static_cast<int>(140 - 50 * t), b = static_cast<int>(50 - 20 * t);
      }
      // Set last, so the mark covers the sky: 50 x 37 pixels at 400 x 300, and none when a side is
      // under 8.
      if (x < width / 8 && y < height / 8) r = 220, g = 30, b = 30;
      line[x * 3] = static_cast<BYTE>(b);
      line[x * 3 + 1] = static_cast<BYTE>(g);
      line[x * 3 + 2] = static_cast<BYTE>(r);
    }
  }
  return image;
}

bool writePicture(const std::string& path, int width, int height, int dpi, platform::ImageFormat format) {
  const std::size_t slash = path.find_last_of('\\');
  // This makes one level of folder. Its result is ignored because the folder may exist already; if
  // it could not be made, the write below reports the failure.
  if (slash != std::string::npos) CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
  std::string host;
  if (platform::toHostPath(path, host) != 0) return false;
  return platform::writeImageFile(host, format, scenePicture(width, height, dpi)) == 0;
}

}  // namespace center::testing
