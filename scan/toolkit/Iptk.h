// The imaging toolkit "iptk.dll": one object (CreateIPTKInstance) whose
// virtual operations the scan core and the center utilities call. The
// first nine keep the slots the center's interface to the toolkit relies
// on; the operations after them are the scan side's.
//
// Images are packed DIBs in global memory blocks (scan/director/PackedDib.h),
// passed as `void*` handles. An operation that changes an image takes a
// pointer to the caller's handle: on success the handle is replaced by a
// new block and the old one freed; on failure it is left as it was. The
// caller owns the handle it ends up with. Every DIB and file is checked
// before anything of its size is allocated (width x height x depth within
// the image bound).
//
// Paths are Windows paths. Answers: IPTK_SUCCESS (0) or one of the codes
// below, except IsValidImageFile.
#pragma once

#include "platform/gdi/gdi.h"

inline constexpr int IPTK_SUCCESS = 0;
inline constexpr int IPTK_ERROR_ARGUMENT = 1;   // a null handle or pointer, a value out of range
inline constexpr int IPTK_ERROR_BAD_IMAGE = 2;  // a block or file that is no image we read
inline constexpr int IPTK_ERROR_NO_MEMORY = 3;  // past the image bound, or memory not to be had
inline constexpr int IPTK_ERROR_FILE = 4;       // a file that cannot be read or written
inline constexpr int IPTK_ERROR_FILE_TYPE = 5;  // a type that is not written
inline constexpr int IPTK_ERROR_NOT_FOUND = 6;  // nothing found: no content, no photo

// What GetImageFileInfo reads of a file.
struct IPKIMAGEFILEINFO {
  LONG lWidth;  // pixels
  LONG lHeight;
  LONG lBitsPerPixel;  // of the first page as read
  LONG lFileType;      // SC_FILETYPE_ numbers: 1 BMP, 2 JPG, 4 TIF, 5 PNG
  LONG lXResolution;   // dots per inch, 0 when the file gives none
  LONG lYResolution;
  LONG lPageCount;
  DWORD dwFileSize;  // bytes
};

class CIptk {
 public:
  // ---- the center's slots, in their order
  // Resamples the image to the resolution (dots per inch, 1 to 19200),
  // keeping its size in inches; an image without a resolution only takes
  // the new one. `reserved` 0.
  virtual int SetResolution(void** dib, int xResolution, int yResolution, int reserved) = 0;
  // Turns the image clockwise by whole degrees; quarter turns are exact, any
  // other angle makes the image larger to hold all of it, white around.
  virtual int Rotate(void** dib, int degrees, int reserved) = 0;
  // A new handle with the file's first image (a TIFF's first page).
  virtual int LoadImageFile(const char* path, void** dib) = 0;
  // Scales to width x height pixels; the resolution stays, so the image
  // prints larger or smaller.
  virtual int Resize(void** dib, int width, int height, int reserved1, int reserved2) = 0;
  // A new handle with the file's picture made as small as fits width x
  // height, proportions kept (JPEG files are decoded smaller to begin with).
  virtual int LoadThumbnail(const char* path, void** dib, int width, int height) = 0;
  // Non-zero for a file that reads as an image; 0 for anything else.
  virtual int IsValidImageFile(const char* path) = 0;
  // Writes the image: `type` 0 takes the format the extension names, else an
  // SC_FILETYPE_ number (1 BMP, 2 JPG, 4 TIF, 5 PNG; others
  // IPTK_ERROR_FILE_TYPE). `quality` 2 to 255, 255 the best (JPEG quality
  // quality * 100 / 255). The file is replaced only by a whole one.
  virtual int SaveImageFile(void* dib, const char* path, int type, int quality) = 0;
  virtual int GetImageFileInfo(const char* path, IPKIMAGEFILEINFO* info) = 0;
  // Keeps the pixels from (left, top) to (right, bottom), right and bottom
  // excluded, counted from the top-left; cut to the image.
  virtual int Crop(void** dib, int left, int top, int right, int bottom) = 0;

  // ---- the scan side's
  // The rectangle (pixels from the top-left, right and bottom excluded) of
  // what lies on the white of the glass: pixels darker than 255 - tolerance
  // (tolerance 1 to 254; other values take 20), specks smaller than 1/75
  // inch left out. IPTK_ERROR_NOT_FOUND on a white page.
  virtual int GetCropRect(void* dib, int tolerance, RECT* rect) = 0;
  // The rectangles of the separate photos on a page, top to bottom, then
  // left to right: regions darker than `whiteLevel` (1 to 255; others take
  // 245) whose both sides reach `minimumSize` millimetres. `count` is the
  // room on entry and the number filled on return, never more than the room.
  virtual int FindPhotos(void* dib, int* count, RECT* rects, int minimumSize, int whiteLevel) = 0;
  // Finds the skew of the page's lines (up to 7 degrees either way) and
  // turns the page straight, white brought in, size kept; `angle` (may be
  // null) receives the angle found in degrees, clockwise positive (0 when
  // none was found; the image is then left as it was).
  virtual int Deskew(void** dib, float* angle) = 0;
  // 0 black and white by `threshold`, 1 grey (8 bits), 2 colour (24 bits).
  virtual int SetColorMode(void** dib, int mode, int threshold) = 0;
  // Black and white (1 bit): pixels darker than `level` (0 to 256) black.
  virtual int Threshold(void** dib, int level) = 0;
  // Adds `amount` (-255 to 255) to every channel of grey and colour images.
  virtual int AdjustBrightness(void** dib, int amount) = 0;
  // Spreads (amount > 0) or draws together (amount < 0) the levels around
  // the middle grey; -100 to 100.
  virtual int AdjustContrast(void** dib, int amount) = 0;
  // Level ^ (1 / gamma): gamma above 1 lightens; 0.1 to 10.
  virtual int AdjustGamma(void** dib, float gamma) = 0;
  // Unsharp masking (amount 1 to 100), or a blur (-1 to -100).
  virtual int Sharpen(void** dib, int amount) = 0;
  virtual int Invert(void** dib) = 0;

 protected:
  ~CIptk() = default;
};

extern "C" {
// Null when the toolkit cannot be made.
CIptk* CreateIPTKInstance();
void DestroyIPTKInstance(CIptk* toolkit);
}

using CreateIPTKInstanceFunction = CIptk* (*)();
using DestroyIPTKInstanceFunction = void (*)(CIptk*);
inline constexpr const char* kToolkitFileName = "iptk.dll";
inline constexpr const char* kCreateIPTKInstanceName = "CreateIPTKInstance";
inline constexpr const char* kDestroyIPTKInstanceName = "DestroyIPTKInstance";
