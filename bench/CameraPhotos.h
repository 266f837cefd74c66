// A folder of photos as a camera's card holds them (JPEG, 1600 x 1200,
// gradients and fine detail, so that a decoder has real work), made once per
// process in the root's "C:\Photos", and the raw baseline of a thumbnail:
// the picture box-averaged to a size. For the thumbnail benchmarks.
#pragma once

#include "platform/files/files.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

constexpr int kPhotos = 200;
constexpr int kPhotoWidth = 1600;
constexpr int kPhotoHeight = 1200;

inline std::string photoWindowsName(int i) { return "C:\\Photos\\photo" + std::to_string(i) + ".jpg"; }
inline std::string photoHostName(int i) {
  return platform::rootPath() + "/drive_c/Photos/photo" + std::to_string(i) + ".jpg";
}

// False when the photos could not be made.
inline bool photosMade() {
  static const bool made = [] {
    std::error_code error;
    std::filesystem::create_directories(platform::rootPath() + "/drive_c/Photos", error);
    if (error) return false;
    platform::DibImage image;
    image.header.biSize = sizeof image.header;
    image.header.biWidth = kPhotoWidth;
    image.header.biHeight = kPhotoHeight;
    image.header.biPlanes = 1;
    image.header.biBitCount = 24;
    image.header.biCompression = BI_RGB;
    image.bits.resize(static_cast<std::size_t>(image.rowBytes()) * kPhotoHeight);
    for (int i = 0; i < kPhotos; ++i) {
      for (int y = 0; y < kPhotoHeight; ++y) {
        BYTE* row = image.bits.data() + static_cast<std::size_t>(image.rowBytes()) * y;
        for (int x = 0; x < kPhotoWidth; ++x) {
          row[3 * x] = static_cast<BYTE>((x + i * 7) / 7);
          row[3 * x + 1] = static_cast<BYTE>((y * 3 + x) / 11);
          row[3 * x + 2] = static_cast<BYTE>(((x * 31) ^ (y * 17) ^ i) & 0xFF);
        }
      }
      if (platform::writeImageFile(photoHostName(i), platform::ImageFormat::Jpeg, image, 85) != 0) return false;
    }
    return true;
  }();
  return made;
}

// The thumbnail box-averaged from an image, 24 bits, width x height.
inline std::vector<BYTE> boxAverage(const platform::DibImage& image, int width, int height) {
  std::vector<BYTE> out(static_cast<std::size_t>(width) * height * 3);
  const int w = image.width(), h = image.height();
  const int bytes = image.header.biBitCount / 8;
  for (int ty = 0; ty < height; ++ty) {
    const int y0 = ty * h / height, y1 = std::max(y0 + 1, (ty + 1) * h / height);
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * w / width, x1 = std::max(x0 + 1, (tx + 1) * w / width);
      unsigned sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const BYTE* row = image.bits.data() + static_cast<std::size_t>(image.rowBytes()) * y;
        for (int x = x0; x < x1; ++x)
          for (int c = 0; c < 3; ++c) sum[c] += row[x * bytes + (bytes >= 3 ? c : 0)];
      }
      const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 3; ++c)
        out[(static_cast<std::size_t>(ty) * width + tx) * 3 + c] = static_cast<BYTE>(sum[c] / count);
    }
  }
  return out;
}

}  // namespace bench
