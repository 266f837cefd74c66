/*
 * Carries out the toolkit's operations on packed DIB blocks and image files, answering with IPTK
 * codes. An editing operation checks its arguments and hands a lambda to changeImage, which turns
 * the block into a PIX, runs the lambda and swaps in a new block only when everything has worked.
 * The file operations go through readImageBytes, which settles the format before anything is
 * decoded, while the two searches read the block and leave it alone. No state is kept in the
 * object between calls; std::bad_alloc is caught inside the operations and becomes a return value.
 */
#include "scan/toolkit/Toolkit.h"

#include "platform/files/files.h"
#include "scan/director/ImageForms.h"
#include "scan/director/PackedDib.h"
#include "scan/director/WholeFiles.h"
#include "scan/toolkit/JpegStructure.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace scan::toolkit {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A picture without a stated resolution is taken at the scan record's
// default.
constexpr int kDefaultDpi = 150;

// Folds Windows error codes into the toolkit's answers. A code not listed here counts as a file
// error, so a caller for whom that would mislead must sort it out first, as pictureOf does with
// ERROR_INVALID_HANDLE.
int answerOf(DWORD error) {
  switch (error) {
    case 0:
      return IPTK_SUCCESS;
    case ERROR_NOT_ENOUGH_MEMORY:
      return IPTK_ERROR_NO_MEMORY;
    case ERROR_INVALID_DATA:
    case ERROR_NOT_SUPPORTED:
    case ERROR_NO_MORE_ITEMS:
      return IPTK_ERROR_BAD_IMAGE;
    default:
      return IPTK_ERROR_FILE;
  }
}

// Only the horizontal resolution is read; the searches use it to turn physical sizes into pixels.
int resolutionOf(PIX* pix) {
  const int dpi = pixGetXRes(pix);
  return dpi > 0 ? dpi : kDefaultDpi;
}

std::string lowerExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/:");
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last separator belongs to a folder name: "C:\scans.old\page" has no
  // extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 can be.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// The written formats by SC_FILETYPE_ number, or by extension for type 0.
bool formatFor(const std::string& path, int type, platform::ImageFormat& format) {
  // An unknown extension leaves the type at 0, which the switch below refuses just as it refuses
  // 3.
  if (type == 0) {
    const std::string extension = lowerExtension(path);
    if (extension == "bmp" || extension == "dib") type = 1;
    else if (extension == "jpg" || extension == "jpeg" || extension == "jpe") type = 2;
    else if (extension == "tif" || extension == "tiff") type = 4;
    else if (extension == "png") type = 5;
  }
  switch (type) {
    case 1:
      format = platform::ImageFormat::Bmp;
      return true;
    case 2:
      format = platform::ImageFormat::Jpeg;
      return true;
    case 4:
      format = platform::ImageFormat::Tiff;
      return true;
    case 5:
      format = platform::ImageFormat::Png;
      return true;
    default:
      return false;
  }
}

// The reverse of formatFor's numbering; the two must be changed together.
LONG fileTypeOf(platform::ImageFormat format) {
  switch (format) {
    case platform::ImageFormat::Bmp:
      return 1;
    case platform::ImageFormat::Jpeg:
      return 2;
    case platform::ImageFormat::Tiff:
      return 4;
    case platform::ImageFormat::Png:
      return 5;
  }
  return 0;
}

// The bytes of an image file of a format we read.
int readImageBytes(const char* path, std::vector<BYTE>& bytes, platform::ImageFormat& format) {
  if (!path || !*path) return IPTK_ERROR_ARGUMENT;
  // A file of another kind is told by its first bytes: a folder of large
  // documents is checked for pictures without reading them.
  const auto picture = [&format](const BYTE* first, std::size_t size) {
    return platform::detectImageFormat(first, size, &format);
  };
  return answerOf(readWhole(path, bytes, platform::ImageByteLimit(), picture));
}

// Every channel of a grey or colour picture through the table; a picture of
// one bit has no levels to change.
int mapLevels(Pix& picture, const std::array<BYTE, 256>& table) {
  const int depth = pixGetDepth(picture.get());
  // This still counts as success, so the caller's block is rebuilt with the same pixels.
  if (depth == 1) return IPTK_SUCCESS;
  if (depth != 8 && depth != 32) return IPTK_ERROR_BAD_IMAGE;
  const int width = pixGetWidth(picture.get());
  const int height = pixGetHeight(picture.get());
  const int words = pixGetWpl(picture.get());
  l_uint32* data = pixGetData(picture.get());
  for (int y = 0; y < height; ++y) {
    l_uint32* line = data + static_cast<std::size_t>(y) * words;
    for (int x = 0; x < width; ++x) {
      if (depth == 8) {
        SET_DATA_BYTE(line, x, table[GET_DATA_BYTE(line, x)]);
      } else {
        const l_uint32 word = line[x];
        // Red, green and blue sit in the upper three bytes; the lowest byte holds no colour and
        // passes through unchanged.
        line[x] = (l_uint32{table[(word >> 24) & 0xFF]} << 24) | (l_uint32{table[(word >> 16) & 0xFF]} << 16) |
                  (l_uint32{table[(word >> 8) & 0xFF]} << 8) | (word & 0xFF);
      }
    }
  }
  return IPTK_SUCCESS;
}

// Clamping must come before the cast, which would otherwise wrap 256 round to 0. The bounds are
// long to match what lround returns.
BYTE clampLevel(double level) { return static_cast<BYTE>(std::clamp(std::lround(level), 0L, 255L)); }

// The bounding box of the dark components that are not specks.
int contentBox(PIX* binary, int speck, RECT& rect) {
  // With 8-connectivity, pixels that touch only at a corner belong to the same component.
  Boxes boxes(pixConnComp(binary, nullptr, 8));
  if (!boxes) return IPTK_ERROR_NO_MEMORY;
  bool any = false;
  RECT found{0, 0, 0, 0};
  for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
    l_int32 x = 0, y = 0, w = 0, h = 0;
    boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
    if (w < speck && h < speck) continue;
    // The first box replaces the empty rectangle; merging with it instead would pull left and top
    // to 0.
    if (!any) {
      found = RECT{x, y, x + w, y + h};
      any = true;
    } else {
      found.left = std::min<LONG>(found.left, x);
      found.top = std::min<LONG>(found.top, y);
      found.right = std::max<LONG>(found.right, x + w);
      found.bottom = std::max<LONG>(found.bottom, y + h);
    }
  }
  if (!any) return IPTK_ERROR_NOT_FOUND;
  // The caller's rectangle is written only on success. Its right and bottom lie one past the last
  // pixel, since they are x + w and y + h.
  rect = found;
  return IPTK_SUCCESS;
}

// Reads a caller's block into a picture.
int pictureOf(void* dib, Pix& picture) {
  if (!dib) return IPTK_ERROR_ARGUMENT;
  platform::DibImage image;
  // A bad handle is the caller's mistake, so it is reported as an argument error and not as the
  // file error answerOf would give.
  if (const DWORD error = readPackedDib(dib, image))
    return error == ERROR_INVALID_HANDLE ? IPTK_ERROR_ARGUMENT : answerOf(error);
  picture = pixFromDib(image);
  return picture ? IPTK_SUCCESS : IPTK_ERROR_NO_MEMORY;
}

// Makes a new global block that the caller owns. The pointer is written only at the end, so a
// failure leaves it as it was.
int blockOf(PIX* pix, void** dib) {
  platform::DibImage image;
  if (!dibFromPix(pix, image)) return IPTK_ERROR_NO_MEMORY;
  HGLOBAL block = makePackedDib(image);
  if (!block) return IPTK_ERROR_NO_MEMORY;
  *dib = block;
  return IPTK_SUCCESS;
}

}  // namespace

// The common path of the editing operations. The change may alter the picture in place or replace
// it, and a nonzero answer from it ends the call with the caller's block untouched.
int Toolkit::changeImage(void** dib, const Change& change) {
  if (!dib || !*dib) return IPTK_ERROR_ARGUMENT;
  try {
    Pix picture;
    if (const int answer = pictureOf(*dib, picture)) return answer;
    if (const int answer = change(picture)) return answer;
    // Several changes store a Leptonica result without testing it; a failed call leaves null there
    // and is caught here.
    if (!picture) return IPTK_ERROR_NO_MEMORY;
    void* made = nullptr;
    if (const int answer = blockOf(picture.get(), &made)) return answer;
    // The old block goes only once its replacement exists, so after a failure the caller still
    // holds a valid image.
    GlobalFree(*dib);
    *dib = made;
    return IPTK_SUCCESS;
  } catch (const std::bad_alloc&) {
    return IPTK_ERROR_NO_MEMORY;
  }
}

int Toolkit::loadFile(const char* path, int shrink, platform::DibImage& image) {
  std::vector<BYTE> bytes;
  platform::ImageFormat format;
  if (const int answer = readImageBytes(path, bytes, format)) return answer;
  // Only a JPEG can be decoded smaller; for other formats the shrink is ignored and the image
  // comes at full size.
  const DWORD error = shrink > 1 && format == platform::ImageFormat::Jpeg
                          ? platform::decodeJpegReduced(bytes.data(), bytes.size(), shrink, &image)
                          : platform::decodeImage(bytes.data(), bytes.size(), &image);
  return answerOf(error);
}

// Resamples so that the printed size stays the same: 2400 pixels at 300 dpi become 1200 at 150.
// When the picture lacks a resolution on either axis there is no ratio to work from, so the new
// figures are only recorded.
int Toolkit::SetResolution(void** dib, int xResolution, int yResolution, int) {
  if (xResolution < 1 || yResolution < 1 || xResolution > 19200 || yResolution > 19200) return IPTK_ERROR_ARGUMENT;
  return changeImage(dib, [&](Pix& picture) {
    const int oldX = pixGetXRes(picture.get());
    const int oldY = pixGetYRes(picture.get());
    if (oldX > 0 && oldY > 0 && (oldX != xResolution || oldY != yResolution)) {
      const double scaleX = static_cast<double>(xResolution) / oldX;
      const double scaleY = static_cast<double>(yResolution) / oldY;
      const double width = pixGetWidth(picture.get()) * scaleX;
      const double height = pixGetHeight(picture.get()) * scaleY;
      // The size is checked before pixScale allocates anything, at 24 bits because that is the
      // deepest image dibFromPix writes.
      if (checkImageSize(std::llround(width), std::llround(height), 24) != 0) return IPTK_ERROR_NO_MEMORY;
      picture.reset(pixScale(picture.get(), static_cast<l_float32>(scaleX), static_cast<l_float32>(scaleY)));
      if (!picture) return IPTK_ERROR_NO_MEMORY;
    }
    // Set after scaling, so the picture carries exactly the requested figures whatever pixScale
    // left in it.
    pixSetResolution(picture.get(), xResolution, yResolution);
    return IPTK_SUCCESS;
  });
}

int Toolkit::Rotate(void** dib, int degrees, int) {
  return changeImage(dib, [&](Pix& picture) {
    // The remainder keeps the sign of its operand, so 360 is added and the remainder taken again:
    // -90 becomes 270 and 450 becomes 90.
    const int turned = ((degrees % 360) + 360) % 360;
    if (turned == 0) return IPTK_SUCCESS;
    if (turned % 90 == 0) {
      // pixRotateOrth counts clockwise quarter turns, 1 to 3 here, and moves pixels without
      // blending them.
      picture.reset(pixRotateOrth(picture.get(), turned / 90));
      return IPTK_SUCCESS;
    }
    const auto radians = static_cast<l_float32>(turned * kPi / 180.0);
    // The turned image's box, checked before anything of its size is made.
    const double width = pixGetWidth(picture.get());
    const double height = pixGetHeight(picture.get());
    // For 1000 by 500 pixels at 30 degrees this gives about 1116 across and 933 down. The 2 added
    // in the check leaves room for rounding.
    const double across = std::abs(std::cos(radians)) * width + std::abs(std::sin(radians)) * height;
    const double down = std::abs(std::sin(radians)) * width + std::abs(std::cos(radians)) * height;
    if (checkImageSize(std::llround(across) + 2, std::llround(down) + 2, 24) != 0) return IPTK_ERROR_NO_MEMORY;
    // Large enough for the whole image at any angle.
    Pix embedded(pixEmbedForRotation(picture.get(), radians, L_BRING_IN_WHITE, pixGetWidth(picture.get()),
                                     pixGetHeight(picture.get())));
    if (!embedded) return IPTK_ERROR_NO_MEMORY;
    // Area mapping blends neighbouring pixels into levels between them, which a one-bit picture
    // cannot hold, so that one is sampled.
    const int type = pixGetDepth(embedded.get()) == 1 ? L_ROTATE_SAMPLING : L_ROTATE_AREA_MAP;
    // The zero width and height tell pixRotate not to enlarge the picture again, as it is already
    // embedded.
    picture.reset(pixRotate(embedded.get(), radians, type, L_BRING_IN_WHITE, 0, 0));
    return IPTK_SUCCESS;
  });
}

// The decoded image goes straight into a block without passing through a PIX. The path is checked
// in readImageBytes, and a block already in *dib is overwritten, not freed.
int Toolkit::LoadImageFile(const char* path, void** dib) {
  if (!dib) return IPTK_ERROR_ARGUMENT;
  try {
    platform::DibImage image;
    if (const int answer = loadFile(path, 1, image)) return answer;
    HGLOBAL block = makePackedDib(image);
    if (!block) return IPTK_ERROR_NO_MEMORY;
    *dib = block;
    return IPTK_SUCCESS;
  } catch (const std::bad_alloc&) {
    return IPTK_ERROR_NO_MEMORY;
  }
}

// Width and height are applied independently, so the proportions change unless the caller keeps
// them.
int Toolkit::Resize(void** dib, int width, int height, int, int) {
  if (width < 1 || height < 1) return IPTK_ERROR_ARGUMENT;
  if (checkImageSize(width, height, 24) != 0) return IPTK_ERROR_NO_MEMORY;
  return changeImage(dib, [&](Pix& picture) {
    // Both figures are read first because the reset below destroys the picture that holds them.
    const int xResolution = pixGetXRes(picture.get());
    const int yResolution = pixGetYRes(picture.get());
    picture.reset(pixScaleToSize(picture.get(), width, height));
    // The pixels change, not their size: the image prints larger or smaller.
    if (picture) pixSetResolution(picture.get(), xResolution, yResolution);
    return IPTK_SUCCESS;
  });
}

int Toolkit::LoadThumbnail(const char* path, void** dib, int width, int height) {
  if (!dib || width < 1 || height < 1) return IPTK_ERROR_ARGUMENT;
  try {
    // A JPEG is decoded at the smallest eighth that is still larger.
    platform::DibImage image;
    int shrink = 8;
    int answer = IPTK_ERROR_BAD_IMAGE;
    // Starts at one eighth and doubles the size until both sides suffice. For a 160 by 120
    // thumbnail, a 3000 by 2000 JPEG is enough at the first try (375 by 250), while a 400 by 300
    // one needs shrink 2 (200 by 150). Every try reads the file again.
    for (; shrink >= 1; shrink /= 2) {
      answer = loadFile(path, shrink, image);
      if (answer != IPTK_SUCCESS) return answer;
      if (shrink == 1 || (image.width() >= width && image.height() >= height)) break;
    }
    Pix picture = pixFromDib(image);
    if (!picture) return IPTK_ERROR_NO_MEMORY;
    // The smaller ratio makes both sides fit and keeps the proportions: 375 by 250 into 160 by 120
    // scales by 0.427 to about 160 by 107. An image already small enough is not enlarged.
    const double scale =
        std::min(static_cast<double>(width) / image.width(), static_cast<double>(height) / image.height());
    if (scale < 1) {
      picture.reset(pixScale(picture.get(), static_cast<l_float32>(scale), static_cast<l_float32>(scale)));
      if (!picture) return IPTK_ERROR_NO_MEMORY;
    }
    return blockOf(picture.get(), dib);
  } catch (const std::bad_alloc&) {
    return IPTK_ERROR_NO_MEMORY;
  }
}

// Answers 1 or 0 and not an IPTK code; running out of memory also gives 0.
int Toolkit::IsValidImageFile(const char* path) {
  try {
    std::vector<BYTE> bytes;
    platform::ImageFormat format;
    if (readImageBytes(path, bytes, format) != IPTK_SUCCESS) return 0;
    // A folder's every picture is checked before its thumbnail is made: a
    // JPEG's markers answer for nearly all of them without decoding.
    if (format == platform::ImageFormat::Jpeg) {
      const JpegStructure structure = jpegStructure(bytes.data(), bytes.size());
      // Only an unsure result goes on to the full decoding below.
      if (structure != JpegStructure::Unsure) return structure == JpegStructure::Sound ? 1 : 0;
    }
    platform::DibImage image;
    return platform::decodeImage(bytes.data(), bytes.size(), &image) == 0 ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int Toolkit::SaveImageFile(void* dib, const char* path, int type, int quality) {
  if (!dib || !path || !*path || quality < 2 || quality > 255) return IPTK_ERROR_ARGUMENT;
  platform::ImageFormat format;
  if (!formatFor(path, type, format)) return IPTK_ERROR_FILE_TYPE;
  try {
    platform::DibImage image;
    if (const DWORD error = readPackedDib(dib, image)) return answerOf(error);
    if (format == platform::ImageFormat::Jpeg) image = jpegReady(image);
    std::vector<BYTE> bytes;
    // Maps the toolkit's 2 to 255 onto the encoder's percentage: 255 gives 100 and 128 gives 50.
    // The lowest value, 2, would come out as 0 and is raised to 1.
    const int jpegQuality = std::max(1, quality * 100 / 255);
    if (const DWORD error = platform::encodeImage(format, image, &bytes, jpegQuality)) return answerOf(error);
    return writeWhole(path, bytes) == 0 ? IPTK_SUCCESS : IPTK_ERROR_FILE;
  } catch (const std::bad_alloc&) {
    return IPTK_ERROR_NO_MEMORY;
  }
}

int Toolkit::GetImageFileInfo(const char* path, IPKIMAGEFILEINFO* info) {
  if (!info) return IPTK_ERROR_ARGUMENT;
  try {
    std::vector<BYTE> bytes;
    platform::ImageFormat format;
    if (const int answer = readImageBytes(path, bytes, format)) return answer;
    int pages = 0;
    if (const DWORD error = platform::countImagePages(bytes.data(), bytes.size(), &pages)) return answerOf(error);
    platform::DibImage image;
    // Nothing is stored until both the page count and the decoding have succeeded, so a failed
    // call leaves the caller's structure unchanged. The size, depth and resolution are those of
    // the decoded image.
    if (const DWORD error = platform::decodeImage(bytes.data(), bytes.size(), &image)) return answerOf(error);
    info->lWidth = image.width();
    info->lHeight = image.height();
    info->lBitsPerPixel = image.header.biBitCount;
    info->lFileType = fileTypeOf(format);
    info->lXResolution = dotsPerInch(image.header.biXPelsPerMeter);
    info->lYResolution = dotsPerInch(image.header.biYPelsPerMeter);
    info->lPageCount = pages;
    // A size too large for a DWORD is held at its maximum, since the plain cast would wrap it to a
    // small number.
    info->dwFileSize = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 0xFFFFFFFFu));
    return IPTK_SUCCESS;
  } catch (const std::bad_alloc&) {
    return IPTK_ERROR_NO_MEMORY;
  }
}

int Toolkit::Crop(void** dib, int left, int top, int right, int bottom) {
  return changeImage(dib, [&](Pix& picture) {
    const int width = pixGetWidth(picture.get());
    const int height = pixGetHeight(picture.get());
    // Edges outside the picture are pulled in: -20 to 5000 on a width of 1000 becomes 0 to 1000. A
    // rectangle that is reversed, empty or wholly outside then has no area and is refused.
    const int x0 = std::clamp(left, 0, width);
    const int y0 = std::clamp(top, 0, height);
    const int x1 = std::clamp(right, 0, width);
    const int y1 = std::clamp(bottom, 0, height);
    if (x1 <= x0 || y1 <= y0) return IPTK_ERROR_ARGUMENT;
    BOX* box = boxCreate(x0, y0, x1 - x0, y1 - y0);
    if (!box) return IPTK_ERROR_NO_MEMORY;
    picture.reset(pixClipRectangle(picture.get(), box, nullptr));
    // pixClipRectangle only reads the box, so it is freed here whether or not the clipping worked.
    boxDestroy(&box);
    return IPTK_SUCCESS;
  });
}

int Toolkit::GetCropRect(void* dib, int tolerance, RECT* rect) {
  if (!rect) return IPTK_ERROR_ARGUMENT;
  try {
    Pix picture;
    if (const int answer = pictureOf(dib, picture)) return answer;
    if (tolerance < 1 || tolerance > 254) tolerance = 20;
    Pix grey = greyOf(picture.get());
    if (!grey) return IPTK_ERROR_NO_MEMORY;
    // Pixels below the threshold become black: with the default tolerance of 20, anything darker
    // than 235 counts as content.
    Pix binary(pixThresholdToBinary(grey.get(), 255 - tolerance));
    if (!binary) return IPTK_ERROR_NO_MEMORY;
    // The speck limit grows with resolution, about a 75th of an inch: 4 pixels at 300 dpi. The
    // floor of 2 keeps single dots out at low resolutions.
    return contentBox(binary.get(), std::max(2, resolutionOf(picture.get()) / 75), *rect);
  } catch (const std::bad_alloc&) {
    return IPTK_ERROR_NO_MEMORY;
  }
}

// On entry count is the room in rects, on return the number of rectangles written. It is cleared
// before the work starts, so a later failure reports none.
int Toolkit::FindPhotos(void* dib, int* count, RECT* rects, int minimumSize, int whiteLevel) {
  if (!count || *count < 0 || (*count > 0 && !rects)) return IPTK_ERROR_ARGUMENT;
  const int room = *count;
  *count = 0;
  try {
    Pix picture;
    if (const int answer = pictureOf(dib, picture)) return answer;
    if (whiteLevel < 1 || whiteLevel > 255) whiteLevel = 245;
    if (minimumSize < 1) minimumSize = 13;
    const int dpi = resolutionOf(picture.get());
    Pix grey = greyOf(picture.get());
    if (!grey) return IPTK_ERROR_NO_MEMORY;
    Pix binary(pixThresholdToBinary(grey.get(), whiteLevel));
    if (!binary) return IPTK_ERROR_NO_MEMORY;
    // Light parts inside a photo join it again (a millimetre's closing).
    const int joint = std::max(3, dpi / 25) | 1;
    Pix joined(pixCloseBrick(nullptr, binary.get(), joint, joint));
    if (!joined) return IPTK_ERROR_NO_MEMORY;
    Boxes found(pixConnComp(joined.get(), nullptr, 8));
    if (!found) return IPTK_ERROR_NO_MEMORY;
    // The minimum size is in millimetres: 13 at 300 dpi is 153 pixels, and both sides of a box
    // must reach it.
    const int smallest = std::max(1, static_cast<int>(minimumSize * dpi / 25.4));
    Boxes kept(boxaCreate(0));
    for (int i = 0; i < boxaGetCount(found.get()); ++i) {
      BOX* box = boxaGetBox(found.get(), i, L_COPY);
      l_int32 x = 0, y = 0, w = 0, h = 0;
      boxGetGeometry(box, &x, &y, &w, &h);
      // L_INSERT hands the copied box over to the list, so only a rejected one is destroyed here.
      if (w >= smallest && h >= smallest) boxaAddBox(kept.get(), box, L_INSERT);
      else boxDestroy(&box);
    }
    // Boxes that overlap are merged into one, so a photo found in several overlapping pieces is
    // reported once.
    Boxes combined(boxaCombineOverlaps(kept.get(), nullptr));
    if (!combined) return IPTK_ERROR_NO_MEMORY;
    // Rows of photos: top to bottom, and left to right in a row (tops
    // within a tenth of an inch).
    const int n = boxaGetCount(combined.get());
    std::vector<RECT> photos;
    for (int i = 0; i < n; ++i) {
      l_int32 x = 0, y = 0, w = 0, h = 0;
      boxaGetBoxGeometry(combined.get(), i, &x, &y, &w, &h);
      photos.push_back(RECT{x, y, x + w, y + h});
    }
    const int row = std::max(1, dpi / 10);
    std::sort(photos.begin(), photos.end(), [row](const RECT& a, const RECT& b) {
      if (std::abs(a.top - b.top) >= row) return a.top < b.top;
      return a.left < b.left;
    });
    if (photos.empty()) return IPTK_ERROR_NOT_FOUND;
    // When there is less room than photos, the first ones in sorted order are returned and the
    // call still succeeds.
    const int filled = std::min<int>(room, static_cast<int>(photos.size()));
    std::copy(photos.begin(), photos.begin() + filled, rects);
    *count = filled;
    return IPTK_SUCCESS;
  } catch (const std::bad_alloc&) {
    return IPTK_ERROR_NO_MEMORY;
  }
}

int Toolkit::Deskew(void** dib, float* angle) {
  // Cleared first, so a call that fails before the search does not leave an old angle behind.
  if (angle) *angle = 0;
  return changeImage(dib, [&](Pix& picture) {
    l_float32 found = 0;
    l_float32 confidence = 0;
    // Binarised at the middle grey, swept 7 degrees either way.
    Pix straight(pixDeskewGeneral(picture.get(), 0, 7.0f, 0.0f, 0, 0, &found, &confidence));
    if (!straight) return IPTK_ERROR_NO_MEMORY;
    picture = std::move(straight);
    if (angle) *angle = found;
    return IPTK_SUCCESS;
  });
}

// The threshold matters only in mode 0. Mode 2 works on a 32-bit picture, which dibFromPix writes
// back as 24 bits.
int Toolkit::SetColorMode(void** dib, int mode, int threshold) {
  switch (mode) {
    case 0:
      return Threshold(dib, threshold);
    case 1:
      return changeImage(dib, [](Pix& picture) {
        // greyOf has finished reading the old picture before the assignment destroys it.
        picture = greyOf(picture.get());
        return IPTK_SUCCESS;
      });
    case 2:
      return changeImage(dib, [](Pix& picture) {
        picture.reset(pixConvertTo32(picture.get()));
        return IPTK_SUCCESS;
      });
    default:
      return IPTK_ERROR_ARGUMENT;
  }
}

int Toolkit::Threshold(void** dib, int level) {
  if (level < 0 || level > 256) return IPTK_ERROR_ARGUMENT;
  return changeImage(dib, [&](Pix& picture) {
    Pix grey = greyOf(picture.get());
    if (!grey) return IPTK_ERROR_NO_MEMORY;
    // Levels below the threshold turn black: at 128, 127 is black and 128 white. Hence 0 makes the
    // whole picture white and 256 makes it all black, which is why 256 is accepted.
    picture.reset(pixThresholdToBinary(grey.get(), level));
    return IPTK_SUCCESS;
  });
}

int Toolkit::AdjustBrightness(void** dib, int amount) {
  if (amount < -255 || amount > 255) return IPTK_ERROR_ARGUMENT;
  std::array<BYTE, 256> table{};
  // The table is worked out once and then looked up for each channel. An amount of 50 takes 100 to
  // 150 and holds 230 at 255.
  for (int level = 0; level < 256; ++level) table[static_cast<std::size_t>(level)] = clampLevel(level + amount);
  return changeImage(dib, [&](Pix& picture) { return mapLevels(picture, table); });
}

int Toolkit::AdjustContrast(void** dib, int amount) {
  if (amount < -100 || amount > 100) return IPTK_ERROR_ARGUMENT;
  // Up to 0 the factor falls from 1 to 0, above 0 it climbs steeply: 50 gives 2 and 100 gives 100,
  // where the max prevents a division by zero. Levels move about the middle, 127.5, so with factor
  // 2 level 100 becomes 72.5 and rounds to 73.
  const double factor = amount <= 0 ? (100.0 + amount) / 100.0 : 100.0 / std::max(1, 100 - amount);
  std::array<BYTE, 256> table{};
  for (int level = 0; level < 256; ++level)
    table[static_cast<std::size_t>(level)] = clampLevel(127.5 + (level - 127.5) * factor);
  return changeImage(dib, [&](Pix& picture) { return mapLevels(picture, table); });
}

int Toolkit::AdjustGamma(void** dib, float gamma) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(gamma >= 0.1f && gamma <= 10.0f)) return IPTK_ERROR_ARGUMENT;
  std::array<BYTE, 256> table{};
  // Black and white stay fixed while a gamma above 1 lightens the levels between: with 2, level 64
  // becomes 128.
  for (int level = 0; level < 256; ++level)
    table[static_cast<std::size_t>(level)] = clampLevel(255.0 * std::pow(level / 255.0, 1.0 / gamma));
  return changeImage(dib, [&](Pix& picture) { return mapLevels(picture, table); });
}

int Toolkit::Sharpen(void** dib, int amount) {
  if (amount < -100 || amount > 100) return IPTK_ERROR_ARGUMENT;
  return changeImage(dib, [&](Pix& picture) {
    // A one-bit picture has no levels to sharpen or blur and is kept as it is.
    if (amount == 0 || pixGetDepth(picture.get()) == 1) return IPTK_SUCCESS;
    // Positive amounts sharpen, with a wider mask above 50. Negative ones blur with a half-width
    // that grows in steps: 1 down to -33, 2 from -34 and 3 from -68.
    if (amount > 0)
      picture.reset(pixUnsharpMasking(picture.get(), amount > 50 ? 2 : 1, static_cast<l_float32>(amount / 100.0)));
    else picture.reset(pixBlockconv(picture.get(), 1 + (-amount) / 34, 1 + (-amount) / 34));
    return IPTK_SUCCESS;
  });
}

int Toolkit::Invert(void** dib) {
  return changeImage(dib, [](Pix& picture) {
    // Source and destination are the same, so the picture is inverted in place. In a 32-bit
    // picture the unused low byte flips as well, but dibFromPix does not read it.
    pixInvert(picture.get(), picture.get());
    return IPTK_SUCCESS;
  });
}

}  // namespace scan::toolkit
