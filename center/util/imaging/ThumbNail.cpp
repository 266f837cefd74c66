/*
 * Turns an image file into a small bitmap that fits a box. GetBitmap first asks the toolkit
 * whether the file is an image, then tries GDI+ and falls back to the toolkit when that yields no
 * bitmap. Both routes size the result with CalculateSize, keep their thumbnail in a member and
 * convert it into a bitmap for the caller. The kept thumbnail lives until the next one replaces it
 * or the object is destroyed.
 */
#include "center/util/imaging/ThumbNail.h"

#include "platform/base/base.h"
#include "platform/gdiplus/gdiplus.h"
#include "center/util/imaging/BitmapUtil.h"
#include "ui/util/CSpy.h"

#include <algorithm>
#include <limits>
#include <vector>

CThumbNail::CThumbNail() { Init(nullptr, 1); }

CThumbNail::CThumbNail(CDC* dc, int colourManagement) { Init(dc, colourManagement); }

void CThumbNail::Init(CDC* dc, int colourManagement) {
  m_pDC = dc;
  m_nColourManagement = colourManagement;
}

CThumbNail::~CThumbNail() {
  // The GDI+ thumbnail has to be disposed while GDI+ is still running, so this comes before the
  // shutdown.
  DeleteImage();
  if (m_nGdiplusState == 0) Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

HBITMAP CThumbNail::GetBitmap(const CString& path, CSize& size, const CSize& box, CDC* dc) {
  // The device context stays in the member after this call, so later calls without one use it too
  // and it must still be valid then.
  m_pDC = dc;
  return GetBitmap(path, size, box);
}

HBITMAP CThumbNail::GetBitmap(const CString& path, CSize& size, const CSize& box) {
  if (!IsValidImageFile(path)) return nullptr;
  if (InitGDIPlus()) {
    if (HBITMAP bitmap = GDIGetBitmap(path, size, box)) return bitmap;
  }
  return IPTKGetBitmap(path, size, box);
}

int CThumbNail::GetImageFileInfo(const CString& path, IPKIMAGEFILEINFO& info) {
  if (!CreateIptk()) return 0;
  // The toolkit reports success as 0, which becomes this class's 1.
  return m_pIptk->IsValidImageFile(path) && m_pIptk->GetImageFileInfo(path, &info) == 0 ? 1 : 0;
}

int CThumbNail::IsValidImageFile(const CString& path) {
  if (!CreateIptk()) return 0;
  return m_pIptk->IsValidImageFile(path) ? 1 : 0;
}

int CThumbNail::CreateIptk() {
  if (m_pIptk == nullptr) m_pIptk = m_iptk.GetIPTK();
  return m_pIptk != nullptr ? 1 : 0;
}

int CThumbNail::InitGDIPlus() {
  // 0 means GDI+ is running. A failed start leaves the state at 1, so the next call tries again.
  if (m_nGdiplusState == 0) return 1;
  const Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr) != Gdiplus::Ok) return 0;
  m_nGdiplusState = 0;
  return 1;
}

int CThumbNail::CalculateSize(CSize& size, const CSize& box, const char* path) {
  // Only 0 x 0 asks for the file's size; a single zero side is refused below.
  if (size.cx == 0 && size.cy == 0) {
    IPKIMAGEFILEINFO info{};
    if (path == nullptr || !GetImageFileInfo(path, info)) return 0;
    size.cx = info.lWidth;
    size.cy = info.lHeight;
  }
  // A picture without height has no thumbnail.
  if (size.cx <= 0 || box.cx <= 0 || size.cy <= 0) return 0;
  // The smaller ratio makes both sides fit: 1600 x 1200 in 100 x 100 gives min(100/1200, 100/1600)
  // = 0.0625 and so 100 x 75. The casts below cut off fractions.
  const float scale = std::min(static_cast<float>(box.cy) / static_cast<float>(size.cy),
                               static_cast<float>(box.cx) / static_cast<float>(size.cx));
  size.cy = static_cast<LONG>(static_cast<float>(size.cy) * scale);
  size.cx = static_cast<LONG>(static_cast<float>(size.cx) * scale);
  return 1;
}

int CThumbNail::CalculateSize(unsigned& first, unsigned& second, unsigned side, const char* path) {
  constexpr unsigned kLargest = static_cast<unsigned>(std::numeric_limits<LONG>::max());
  // Larger values do not fit a LONG, so they are refused before the casts.
  if (first > kLargest || second > kLargest || side > kLargest) return 0;
  CSize size(static_cast<LONG>(first), static_cast<LONG>(second));
  if (!CalculateSize(size, CSize(static_cast<LONG>(side), static_cast<LONG>(side)), path)) return 0;
  first = static_cast<unsigned>(size.cx);
  second = static_cast<unsigned>(size.cy);
  return 1;
}

HBITMAP CThumbNail::GDIGetBitmap(const CString& path, CSize& size, const CSize& box) {
  std::vector<WCHAR> wide(261, 0);
  // The path may take 260 characters including its closing zero; a longer one makes the conversion
  // return 0 and ends the GDI+ route.
  if (::MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), 260) == 0) return nullptr;
  Gdiplus::GpBitmap* image = nullptr;
  Gdiplus::Status status = m_nColourManagement ? Gdiplus::GdipCreateBitmapFromFileICM(wide.data(), &image)
                                               : Gdiplus::GdipCreateBitmapFromFile(wide.data(), &image);
  HBITMAP bitmap = nullptr;
  if (status == Gdiplus::Ok) {
    UINT width = 0, height = 0;
    Gdiplus::GdipGetImageWidth(image, &width);
    Gdiplus::GdipGetImageHeight(image, &height);
    // Whatever the caller passed in `size` is replaced by the picture's own size before the
    // fitting.
    size.cx = static_cast<LONG>(width);
    size.cy = static_cast<LONG>(height);
    if (!CalculateSize(size, box, path) || size.cx <= 0 || size.cy <= 0) {
      status = Gdiplus::InvalidParameter;
    } else {
      DeleteImage();
      status = Gdiplus::GdipGetImageThumbnail(image, static_cast<UINT>(size.cx), static_cast<UINT>(size.cy),
                                              &m_pThumbImage, nullptr, nullptr);
    }
  }
  // Successes are logged too, with code 0.
  LogErrMsg(0, status);
  if (status == Gdiplus::Ok) bitmap = GDIGetHBITMAP();
  // The thumbnail is an image of its own, so the source can go while m_pThumbImage stays.
  if (image != nullptr) Gdiplus::GdipDisposeImage(image);
  return bitmap;
}

HBITMAP CThumbNail::GDIGetHBITMAP() {
  if (m_pThumbImage == nullptr) return nullptr;
  HBITMAP bitmap = nullptr;
  const Gdiplus::Status converted =
      Gdiplus::GdipCreateHBITMAPFromBitmap(static_cast<Gdiplus::GpBitmap*>(m_pThumbImage), &bitmap, 0xFFFFFFFF);
  LogErrMsg(0, converted);
  return converted == Gdiplus::Ok ? bitmap : nullptr;
}

HBITMAP CThumbNail::IPTKGetBitmap(const CString& path, CSize& size, const CSize& box) {
  // Stays 1 in the log when the toolkit is never asked for a thumbnail.
  int result = 1;
  HBITMAP bitmap = nullptr;
  if (m_pIptk != nullptr) {
    IPKIMAGEFILEINFO info{};
    if (GetImageFileInfo(path, info)) {
      size.cx = info.lWidth;
      size.cy = info.lHeight;
    }
    if (CalculateSize(size, box, path)) {
      DeleteImage();
      void* dib = nullptr;
      result = m_pIptk->LoadThumbnail(path, &dib, size.cx, size.cy);
      // Stored whatever the result, so that DeleteImage frees the handle later.
      m_hThumbDib = static_cast<HGLOBAL>(dib);
      if (result == 0) bitmap = IPTKGetHBITMAP();
    }
  }
  LogErrMsg(1, result);
  return bitmap;
}

HBITMAP CThumbNail::IPTKGetHBITMAP() {
  if (m_hThumbDib == nullptr || m_pDC == nullptr) return nullptr;
  // The converter keeps its bitmap; the caller gets a copy of its own.
  HBITMAP made = m_dibConverter.CreateHBMPFromDIB(m_hThumbDib, m_pDC);
  HBITMAP copy = nullptr;
  if (made != nullptr && CBitmapUtil::CopyHBmp(made, copy, m_pDC)) return copy;
  // CopyHBmp may have set `copy` and still reported failure.
  if (copy != nullptr) ::DeleteObject(copy);
  return nullptr;
}

void CThumbNail::DeleteImage() {
  if (m_hThumbDib != nullptr) {
    ::GlobalFree(m_hThumbDib);
    m_hThumbDib = nullptr;
  }
  if (m_pThumbImage != nullptr) {
    Gdiplus::GdipDisposeImage(m_pThumbImage);
    m_pThumbImage = nullptr;
  }
}

int CThumbNail::LogErrMsg(int source, int code) {
  if (source != 0 && source != 1) return 0;
  CString text;
  text.Format("%s%d", source == 0 ? "GDIPlus Error Code: " : "IPTK Error Code: ", code);
  CSpy().OutputData(text);
  return 1;
}
