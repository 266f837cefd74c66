// The imaging toolkit "iptk.dll" as the center calls it: one object
// (CreateIPTKInstance) whose first nine virtual operations are the ones
// below, in this order. Images are packed DIBs in global memory blocks,
// passed as `void*` handles; an operation that changes an image takes a
// pointer to the caller's handle and may replace it. Each answers 0 for
// success, except IsValidImageFile (nonzero for a file it reads).
#pragma once

#include "platform/gdi/gdi.h"

// What GetImageFileInfo reads of a file.
struct IPKIMAGEFILEINFO {
  LONG lWidth;  // pixels
  LONG lHeight;
  LONG lBitsPerPixel;
  LONG lFileType;
  LONG lXResolution;  // dots per inch, 0 when the file gives none
  LONG lYResolution;
  LONG lPageCount;
  DWORD dwFileSize;
};

class CIptk {
 public:
  virtual int SetResolution(void** dib, int xResolution, int yResolution, int reserved) = 0;
  virtual int Rotate(void** dib, int degrees, int reserved) = 0;
  virtual int LoadImageFile(const char* path, void** dib) = 0;
  virtual int Resize(void** dib, int width, int height, int reserved1, int reserved2) = 0;
  virtual int LoadThumbnail(const char* path, void** dib, int width, int height) = 0;
  virtual int IsValidImageFile(const char* path) = 0;
  virtual int SaveImageFile(void* dib, const char* path, int type, int quality) = 0;
  virtual int GetImageFileInfo(const char* path, IPKIMAGEFILEINFO* info) = 0;
  virtual int Crop(void** dib, int left, int top, int right, int bottom) = 0;

 protected:
  ~CIptk() = default;
};

using CreateIPTKInstanceFunction = CIptk* (*)();
using DestroyIPTKInstanceFunction = void (*)(CIptk*);
inline constexpr const char* kToolkitFileName = "iptk.dll";
inline constexpr const char* kCreateIPTKInstanceName = "CreateIPTKInstance";
inline constexpr const char* kDestroyIPTKInstanceName = "DestroyIPTKInstance";
