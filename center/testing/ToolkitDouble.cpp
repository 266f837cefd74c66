// The imaging toolkit's double (ToolkitDouble.h): the center's nine slots
// on 24-bit BMP files and DIBs.
#include "center/testing/ToolkitDouble.h"

#include "center/testing/Pictures.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "scan/toolkit/Iptk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using center::testing::dibBytes;

void record(const std::string& line) {
  HANDLE file = CreateFileA(center::testing::kToolkitLog, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string entry = line + "\n";
  DWORD written = 0;
  WriteFile(file, entry.data(), static_cast<DWORD>(entry.size()), &written, nullptr);
  CloseHandle(file);
}

constexpr int kFailed = IPTK_ERROR_ARGUMENT;
constexpr double kMetersPerInch = 0.0254;

int stride(int width) { return (width * 3 + 3) & ~3; }

// Replaces the caller's handle by a new block of `bytes`.
int replace(void** dib, const std::vector<BYTE>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return kFailed;
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  GlobalFree(static_cast<HGLOBAL>(*dib));
  *dib = block;
  return 0;
}

class ToolkitDouble final : public CIptk {
 public:
  int SetResolution(void** dib, int x, int y, int) override {
    record("resolution " + std::to_string(x) + " " + std::to_string(y));
    if (!dib || !*dib || x < 1 || y < 1) return kFailed;
    std::vector<BYTE> bytes = dibBytes(static_cast<HGLOBAL>(*dib));
    auto* info = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
    info->biXPelsPerMeter = static_cast<LONG>(std::lround(x / kMetersPerInch));
    info->biYPelsPerMeter = static_cast<LONG>(std::lround(y / kMetersPerInch));
    return replace(dib, bytes);
  }
  int Rotate(void** dib, int degrees, int) override {
    record("rotate " + std::to_string(degrees));
    return dib && *dib ? 0 : kFailed;
  }
  int LoadImageFile(const char* path, void** dib) override {
    record(std::string("load ") + path);
    if (const int fail = std::atoi(platform::rootSetting("iptkload", "0").c_str())) return fail;
    HGLOBAL loaded = center::testing::readBmp(path);
    if (!loaded || !dib) return kFailed;
    *dib = loaded;
    return 0;
  }
  int Resize(void** dib, int width, int height, int, int) override {
    record("resize " + std::to_string(width) + " " + std::to_string(height));
    return dib && *dib ? 0 : kFailed;
  }
  int LoadThumbnail(const char* path, void** dib, int, int) override { return LoadImageFile(path, dib); }
  int IsValidImageFile(const char* path) override {
    record(std::string("valid ") + path);
    HGLOBAL read = center::testing::readBmp(path);
    GlobalFree(read);
    return read != nullptr;
  }
  int SaveImageFile(void* dib, const char* path, int type, int quality) override {
    record(std::string("save ") + path + " " + std::to_string(type) + " " + std::to_string(quality));
    return dib && center::testing::writeBmp(path, static_cast<HGLOBAL>(dib)) ? 0 : kFailed;
  }
  int GetImageFileInfo(const char* path, IPKIMAGEFILEINFO* info) override {
    record(std::string("info ") + path);
    HGLOBAL read = center::testing::readBmp(path);
    if (!read || !info) {
      GlobalFree(read);
      return kFailed;
    }
    const std::vector<BYTE> bytes = dibBytes(read);
    GlobalFree(read);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data());
    *info = IPKIMAGEFILEINFO{};
    info->lWidth = header->biWidth;
    info->lHeight = std::abs(header->biHeight);
    info->lBitsPerPixel = header->biBitCount;
    info->lFileType = 1;
    info->lXResolution = static_cast<LONG>(std::lround(header->biXPelsPerMeter * kMetersPerInch));
    info->lYResolution = static_cast<LONG>(std::lround(header->biYPelsPerMeter * kMetersPerInch));
    info->lPageCount = 1;
    return 0;
  }
  int Crop(void** dib, int left, int top, int right, int bottom) override {
    record("crop " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
           std::to_string(bottom));
    if (!dib || !*dib) return kFailed;
    const std::vector<BYTE> bytes = dibBytes(static_cast<HGLOBAL>(*dib));
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data());
    const int width = header->biWidth;
    const int height = std::abs(header->biHeight);
    if (header->biBitCount != 24 || header->biHeight < 0) return kFailed;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    if (right <= left || bottom <= top) return kFailed;
    const int newWidth = right - left;
    const int newHeight = bottom - top;
    std::vector<BYTE> cropped(sizeof(BITMAPINFOHEADER) + static_cast<std::size_t>(stride(newWidth)) * newHeight);
    auto* info = reinterpret_cast<BITMAPINFOHEADER*>(cropped.data());
    *info = *header;
    info->biSize = sizeof(BITMAPINFOHEADER);
    info->biWidth = newWidth;
    info->biHeight = newHeight;
    info->biSizeImage = static_cast<DWORD>(stride(newWidth) * newHeight);
    for (int y = 0; y < newHeight; ++y) {
      const BYTE* from =
          bytes.data() + header->biSize + static_cast<std::size_t>(stride(width)) * (height - 1 - (top + y)) + left * 3;
      BYTE* to =
          cropped.data() + sizeof(BITMAPINFOHEADER) + static_cast<std::size_t>(stride(newWidth)) * (newHeight - 1 - y);
      std::memcpy(to, from, static_cast<std::size_t>(newWidth) * 3);
    }
    return replace(dib, cropped);
  }

  // The scan side's operations: the center never calls them.
  int GetCropRect(void*, int, RECT*) override { return IPTK_ERROR_ARGUMENT; }
  int FindPhotos(void*, int*, RECT*, int, int) override { return IPTK_ERROR_ARGUMENT; }
  int Deskew(void**, float*) override { return IPTK_ERROR_ARGUMENT; }
  int SetColorMode(void**, int, int) override { return IPTK_ERROR_ARGUMENT; }
  int Threshold(void**, int) override { return IPTK_ERROR_ARGUMENT; }
  int AdjustBrightness(void**, int) override { return IPTK_ERROR_ARGUMENT; }
  int AdjustContrast(void**, int) override { return IPTK_ERROR_ARGUMENT; }
  int AdjustGamma(void**, float) override { return IPTK_ERROR_ARGUMENT; }
  int Sharpen(void**, int) override { return IPTK_ERROR_ARGUMENT; }
  int Invert(void**) override { return IPTK_ERROR_ARGUMENT; }
};

}  // namespace

extern "C" {

CIptk* CreateIPTKInstance() {
  record("create");
  return new ToolkitDouble();
}

void DestroyIPTKInstance(CIptk* toolkit) {
  record("destroy");
  delete static_cast<ToolkitDouble*>(toolkit);
}

}  // extern "C"
