// Small bitmaps of image files for the center's file list: the picture
// fitted into a box, keeping its proportions, read by GDI+ and by the
// imaging toolkit when GDI+ cannot read the file.
#pragma once

#include "center/util/IPTKInterface.h"
#include "center/util/imaging/GUIDIB.h"
#include "scan/toolkit/Iptk.h"

namespace Gdiplus {
struct GpImage;
}

class CThumbNail : public CGUIDIB {
 public:
  CThumbNail();
  CThumbNail(CDC* dc, int colourManagement);
  ~CThumbNail() override;
  CThumbNail(const CThumbNail&) = delete;
  CThumbNail& operator=(const CThumbNail&) = delete;

  // A new bitmap for the caller, or null; `size` receives its size.
  HBITMAP GetBitmap(const CString& path, CSize& size, const CSize& box);
  HBITMAP GetBitmap(const CString& path, CSize& size, const CSize& box, CDC* dc);
  int GetImageFileInfo(const CString& path, IPKIMAGEFILEINFO& info);

 protected:
  int IsValidImageFile(const CString& path);
  int CreateIptk();
  int IsValidSize(const CSize& size) { return size.cx > 0 ? 1 : 0; }
  int InitGDIPlus();
  int CalculateSize(CSize& size, const CSize& box, const char* path);
  // The same for a box of side x side; `first` and `second` are the width
  // and the height (read from the file when both are 0).
  int CalculateSize(unsigned& first, unsigned& second, unsigned side, const char* path);
  HBITMAP GDIGetBitmap(const CString& path, CSize& size, const CSize& box);
  HBITMAP IPTKGetBitmap(const CString& path, CSize& size, const CSize& box);
  // The kept GDI+ thumbnail on opaque white, or the kept toolkit thumbnail
  // for the device context, as a new bitmap for the caller; null when there
  // is none (or no device context).
  HBITMAP GDIGetHBITMAP();
  HBITMAP IPTKGetHBITMAP();
  void DeleteImage();
  int LogErrMsg(int source, int code);
  void Init(CDC* dc, int colourManagement);

 private:
  int m_nColourManagement = 1;
  CDC* m_pDC = nullptr;
  CIptk* m_pIptk = nullptr;
  CIPTKInterface m_iptk;
  ULONG_PTR m_gdiplusToken = 0;
  int m_nGdiplusState = 1;
  HGLOBAL m_hThumbDib = nullptr;
  Gdiplus::GpImage* m_pThumbImage = nullptr;
  CGUIDIB m_dibConverter;
};
