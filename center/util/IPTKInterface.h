// The center's binding of the imaging toolkit "iptk.dll" (beside the center
// utilities): images loaded from and saved to files, cropped, rotated,
// resized and re-resolved, and the facts of an image file. The toolkit
// object is made at the first operation that needs it and destroyed
// through the library before the library is freed. Results are 1 for
// success and 0 for failure unless stated; a missing toolkit never throws.
#pragma once

#include "center/util/LibInterface.h"
#include "scan/toolkit/Iptk.h"

class CIPTKInterface : public CLibInterface {
 public:
  CIPTKInterface();
  ~CIPTKInterface() override;

  // The toolkit object, the same on every call; null when it cannot be had
  // (last error: the system's, or 1 when the library made none).
  CIptk* GetIPTK();
  // A new image handle for the caller, or null.
  void* LoadDIBFromFile(const CString& path);
  // Makes the toolkit only for a quality of 2 to 255 and a path; saves
  // through a toolkit made before otherwise.
  int SaveDIBToFile(void* dib, const CString& path, int type, int quality);
  // 0 for an empty rectangle, the image untouched.
  int TrimImage(void*& dib, const CRect& rect);
  int ChangeResolution(void*& dib, int x, int y);
  int RotateImage(void*& dib, int angle);
  int ResizeImage(void*& dib, int width, int height);
  // Inches and dots per inch of an image file; 0 (outputs untouched) when
  // the file gives no resolution.
  int GetImageFileDimensions(char* path, float& width, float& height, int& xdpi, int& ydpi);
  // The toolkit's answer: nonzero for a file it reads.
  int IsValidImageFile(CString& path);
  // The last toolkit result.
  int GetIPTKErr();

  // The library made no toolkit.
  static constexpr DWORD kNoToolkit = 1;

 private:
  CIptk* m_pIptk = nullptr;
  int m_nIptkResult = 0;
};
