// The imaging toolkit's object: the operations of Iptk.h on Leptonica.
#pragma once

#include "scan/toolkit/Iptk.h"
#include "scan/toolkit/PixImages.h"

#include <functional>

namespace scan::toolkit {

class Toolkit : public CIptk {
 public:
  Toolkit() = default;
  virtual ~Toolkit() = default;
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  int SetResolution(void** dib, int xResolution, int yResolution, int reserved) override;
  int Rotate(void** dib, int degrees, int reserved) override;
  int LoadImageFile(const char* path, void** dib) override;
  int Resize(void** dib, int width, int height, int reserved1, int reserved2) override;
  int LoadThumbnail(const char* path, void** dib, int width, int height) override;
  int IsValidImageFile(const char* path) override;
  int SaveImageFile(void* dib, const char* path, int type, int quality) override;
  int GetImageFileInfo(const char* path, IPKIMAGEFILEINFO* info) override;
  int Crop(void** dib, int left, int top, int right, int bottom) override;
  int GetCropRect(void* dib, int tolerance, RECT* rect) override;
  int FindPhotos(void* dib, int* count, RECT* rects, int minimumSize, int whiteLevel) override;
  int Deskew(void** dib, float* angle) override;
  int SetColorMode(void** dib, int mode, int threshold) override;
  int Threshold(void** dib, int level) override;
  int AdjustBrightness(void** dib, int amount) override;
  int AdjustContrast(void** dib, int amount) override;
  int AdjustGamma(void** dib, float gamma) override;
  int Sharpen(void** dib, int amount) override;
  int Invert(void** dib) override;

 private:
  // Reads the caller's block into a picture, runs `change` on it and, when
  // it gives a picture, replaces the caller's block with it.
  using Change = std::function<int(Pix& picture)>;
  int changeImage(void** dib, const Change& change);
  // A new block of the file's image (`shrink` 1, or 2, 4, 8 for a JPEG
  // decoded smaller).
  int loadFile(const char* path, int shrink, platform::DibImage& image);
};

}  // namespace scan::toolkit
