#include "center/util/imaging/GUIDIB.h"

#include "center/util/IPTKInterface.h"
#include "center/util/imaging/BitmapUtil.h"
#include "center/util/imaging/DibLayout.h"
#include "center/util/imaging/GdiplusSession.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CGUIDIB, CObject)

namespace {

constexpr float kFrameWidth = 8.5f;
constexpr float kLargeStep = 5.0f;
// A DIB without a resolution is taken as 96 dots per inch.
constexpr double kDefaultPelsPerMeter = 96 / 0.0254;

void reportNullDib(int line) {
  CString text;
  text.Format("\n\n%s %d\nDIB is NULL\n", "GUIDIB.cpp", line);
  ::MessageBoxA(nullptr, text, "ERROR", MB_OK);
}

bool isQuarterTurn(float angle) { return angle == 0.5f || angle == 1.5f; }

int roundHalfUp(double value) { return static_cast<int>(value + 0.5); }

// Halftone stretching with the brush origin set after it, as it must be.
void setHalftone(HDC dc) {
  ::SetStretchBltMode(dc, HALFTONE);
  ::SetBrushOrgEx(dc, 0, 0, nullptr);
}

HDC screenCompatibleDC() {
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  return dc;
}

HBITMAP screenCompatibleBitmap(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}

void fillWhite(HDC dc, int w, int h) {
  const RECT all{0, 0, w, h};
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

bool drew(int rows) { return rows != 0 && rows != GDI_ERROR; }

}  // namespace

CGUIDIB::CGUIDIB() = default;

CGUIDIB::~CGUIDIB() {
  if (m_bOwnsSource && m_hSource != nullptr) ::DeleteObject(m_hSource);
  for (HBITMAP slot : {m_hOriginal, m_hIcon, m_hScaled, m_hPoster, m_hClone, m_hRotated, m_hRotatedTile, m_hPaperRep}) {
    if (slot != nullptr) ::DeleteObject(slot);
  }
  if (m_hOriginalDib != nullptr) ::GlobalFree(m_hOriginalDib);
}

CGUIDIB& CGUIDIB::operator=(CGUIDIB& other) {
  if (&other == this) return *this;
  if (m_bOwnsSource && m_hSource != nullptr && m_hSource != other.m_hSource) ::DeleteObject(m_hSource);
  m_hSource = other.m_hSource;
  m_nBitmapWidth = other.m_nBitmapWidth;
  m_nBitmapHeight = other.m_nBitmapHeight;
  m_nWidthPixels = other.m_nWidthPixels;
  m_nHeightPixels = other.m_nHeightPixels;
  m_nFileSize = other.m_nFileSize;
  m_fLoadScale = other.m_fLoadScale;
  m_bOwnsSource = FALSE;
  return *this;
}

void CGUIDIB::replace(HBITMAP& slot, HBITMAP bitmap) {
  if (slot != nullptr && slot != bitmap) ::DeleteObject(slot);
  slot = bitmap;
}

void CGUIDIB::setSource(HBITMAP bitmap) {
  // A source shared by assignment belongs to the other object.
  if (m_bOwnsSource && m_hSource != nullptr && m_hSource != bitmap) ::DeleteObject(m_hSource);
  m_hSource = bitmap;
  m_bOwnsSource = TRUE;
}

void CGUIDIB::SetPreviewWidth(int w) {
  m_nPreviewWidth = w;
  m_nLeftOffset = static_cast<int>(w * 0.0667 / 8.5);
}

void CGUIDIB::SetPreviewHeight(int h) {
  m_nPreviewHeight = h;
  m_nTopOffset = static_cast<int>(h * 0.0667 / frameHeight());
}

void CGUIDIB::ApplySelectionAreaToBmp(int left, int top, int width, int height) {
  m_nSelLeft = left;
  m_nSelTop = top;
  m_nSelWidth = width;
  m_nSelHeight = height;
}

void CGUIDIB::ResetDimensions() { ApplySelectionAreaToBmp(0, 0, 0, 0); }

void CGUIDIB::SetDimensions(float w, float h) {
  m_fWidthInches = w;
  m_fHeightInches = h;
}

float CGUIDIB::GetWidthInches() const {
  return m_nResX != 0 ? static_cast<float>(m_nBitmapWidth) / static_cast<float>(m_nResX) : 0.0f;
}

float CGUIDIB::GetHeightInches() const {
  return m_nResY != 0 ? static_cast<float>(m_nBitmapHeight) / static_cast<float>(m_nResY) : 0.0f;
}

float CGUIDIB::GetOutputWIn() const {
  return m_nRefWidth != 0 ? m_nOutputWidth * kFrameWidth / static_cast<float>(m_nRefWidth) : 0.0f;
}

float CGUIDIB::GetOutputHIn() const {
  return m_nRefHeight != 0 ? m_nOutputHeight * frameHeight() / static_cast<float>(m_nRefHeight) : 0.0f;
}

void CGUIDIB::UpdateFileSize(int colorType, int resolution) {
  const int bits = colorType == 0 ? 24 : (colorType == 1 || colorType == 2) ? 8 : 0;
  m_dSize = static_cast<double>(resolution) * resolution * bits * 0.125 * m_fHeightInches * m_fWidthInches;
}

CString CGUIDIB::GetDimensionsString() const {
  CString text;
  if (m_fWidthInches >= 0 && m_fHeightInches >= 0) text.Format("%.1f x %.1f inches", m_fWidthInches, m_fHeightInches);
  return text;
}

CString CGUIDIB::GetSizeString() const {
  CString text;
  if (!(m_dSize > 0)) return text;
  if (m_dSize < 1024) {
    text.Format("%.3f", m_dSize);
    text += " bytes";
  } else if (m_dSize >= 1048576) {
    text.Format("%.3f", m_dSize / 1048576);
    text += " MB";
  } else {
    text.Format("%.3f", m_dSize / 1024);
    text += " KB";
  }
  return text;
}

void CGUIDIB::GetPaperWH(float* w, float* h) const {
  struct Paper {
    unsigned long code;
    float w, h;
  };
  static const Paper papers[] = {
      {5, 8.5f, 14.0f},           {6, 5.5f, 8.5f},          {7, 7.25f, 10.5f}, {9, 8.2677f, 11.6929f},
      {11, 5.8268f, 8.2677f},     {13, 7.1653f, 10.1181f},  {257, 3.0f, 5.0f}, {258, 4.0f, 6.0f},
      {266, 4.13385f, 5.8268f},   {294, 3.504f, 5.0f},      {295, 5.0f, 7.0f}, {307, 5.0f, 7.0f},
      {300, 3.937f, 5.8268f},     {306, 3.5f, 5.0f},
  };
  *w = 8.5f;
  *h = 11.0f;
  for (const Paper& paper : papers) {
    if (paper.code == m_nPaperSize) {
      *w = paper.w;
      *h = paper.h;
    }
  }
}

void CGUIDIB::GetDimensionsFromHGlobal(HGLOBAL dib, float& w, float& h) {
  w = 0;
  h = 0;
  if (dib == nullptr) {
    reportNullDib(__LINE__);
    return;
  }
  const LockedDib locked(dib);
  if (!locked.valid()) return;
  const BITMAPINFOHEADER* header = locked.header();
  const double x = header->biXPelsPerMeter > 0 ? header->biXPelsPerMeter : kDefaultPelsPerMeter;
  const double y = header->biYPelsPerMeter > 0 ? header->biYPelsPerMeter : kDefaultPelsPerMeter;
  w = static_cast<float>(header->biWidth / x * 39.37);
  h = static_cast<float>(std::abs(header->biHeight) / y * 39.37);
}

HBITMAP CGUIDIB::CreateHBMPFromDIB(HGLOBAL dib, CDC* dc) {
  if (dib == nullptr) {
    reportNullDib(__LINE__);
    return nullptr;
  }
  const LockedDib locked(dib);
  if (!locked.valid()) return nullptr;
  BITMAPINFOHEADER* header = locked.header();
  CDC memory;
  memory.CreateCompatibleDC(dc);
  setHalftone(memory);
  setSource(nullptr);

  const int w = header->biWidth;
  const int h = std::abs(header->biHeight);
  m_fLoadScale = static_cast<long long>(w) * h >= 1000000 ? 0.1f : 1.0f;
  const int sw = static_cast<int>(w * m_fLoadScale);
  const int sh = static_cast<int>(h * m_fLoadScale);
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, sw, sh);
  bool ok = false;
  if (bitmap != nullptr) {
    const HGDIOBJ old = memory.SelectObject(bitmap);
    ok = drew(::StretchDIBits(memory, 0, 0, sw, sh, 0, 0, w, h, locked.bits(),
                              reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY));
    memory.SelectObject(old);
  }
  if (ok) {
    setSource(bitmap);
    m_nBitmapWidth = m_nWidthPixels = sw;
    m_nBitmapHeight = m_nHeightPixels = sh;
    m_nFileSize = static_cast<int>(header->biSizeImage + 54);
    return m_hSource;
  }
  if (bitmap != nullptr) ::DeleteObject(bitmap);
  // Too large for one call: bands, at ever smaller scales.
  for (float scale = m_fLoadScale; scale > 0.0f; scale *= 0.1f) {
    if (StepStretchDIB(dc, reinterpret_cast<unsigned char*>(header), locked.bits(), scale, SRCCOPY) &&
        m_hSource != nullptr) {
      break;
    }
  }
  return m_hSource;
}

BOOL CGUIDIB::StepStretchDIB(CDC* dc, unsigned char* bmi, unsigned char* bits, float scale, unsigned long rop) {
  BITMAPINFOHEADER original;
  std::memcpy(&original, bmi, sizeof original);
  DibLayout layout;
  if (!readDibLayout(original, 0, layout)) return FALSE;
  // The bands are drawn through a copy of the header and its table, so
  // the caller's DIB is never changed.
  std::vector<BYTE> info(bmi, bmi + layout.bitsOffset);
  auto* band = reinterpret_cast<BITMAPINFOHEADER*>(info.data());

  const int width = original.biWidth;
  const int height = std::abs(original.biHeight);
  const DWORD rowBytes = dibRowBytes(width, original.biBitCount);
  int d = std::max(1, static_cast<int>(height * scale));
  const double eExact = height * static_cast<double>(scale) * 0.1;
  int e = static_cast<int>(eExact);
  if (eExact - e > 0.5) ++e;
  const double g = static_cast<double>(e) / d;
  const int outW = static_cast<int>(width * m_fLoadScale);
  const int outH = static_cast<int>(height * g);
  if (outW <= 0 || outH <= 0) return FALSE;

  HBITMAP bitmap = ::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, outW, outH);
  if (bitmap == nullptr) return FALSE;
  HDC memory = ::CreateCompatibleDC(dc ? dc->GetSafeHdc() : nullptr);
  const HGDIOBJ old = ::SelectObject(memory, bitmap);
  setHalftone(memory);
  // y grows upwards, so the DIB's bottom row, which comes first, lands at
  // the bottom of the bitmap.
  ::SetMapMode(memory, MM_ISOTROPIC);
  ::SetWindowExtEx(memory, 1, 1, nullptr);
  ::SetViewportExtEx(memory, 1, -1, nullptr);
  ::SetViewportOrgEx(memory, 0, outH - 1, nullptr);

  // A top-down DIB starting at the bottom row has it first in memory; with
  // y growing upwards it still lands at the bottom.
  int done = 0;
  int y = 0;
  bool ok = false;
  for (;;) {
    bool last = false;
    if (done + d >= height) {
      d = height - done;
      e = static_cast<int>(d * g);
      if (e == 0) e = 1;
      last = true;
    }
    band->biHeight = original.biHeight < 0 ? d : -d;
    band->biSizeImage = static_cast<DWORD>(d) * rowBytes;
    // A top-down DIB's first rows are its top: drawn from the top then.
    const BYTE* rows = bits + static_cast<std::size_t>(done) * rowBytes;
    const int at = original.biHeight < 0 ? outH - y - e : y;
    ok = drew(::StretchDIBits(memory, 0, at, outW, e, 0, 0, width, d, rows,
                              reinterpret_cast<const BITMAPINFO*>(band), DIB_RGB_COLORS, rop));
    if (!ok || last) break;
    y += e;
    done += d;
  }
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  if (!ok) {
    ::DeleteObject(bitmap);
    return FALSE;
  }
  setSource(bitmap);
  m_nBitmapWidth = m_nWidthPixels = outW;
  m_nBitmapHeight = m_nHeightPixels = outH;
  m_nFileSize = static_cast<int>(original.biSizeImage + 54);
  return TRUE;
}

HBITMAP CGUIDIB::CreateIconHBMPFromDIB(HGLOBAL dib, CDC* dc) {
  if (CreateHBMPFromDIB(dib, dc) == nullptr) return nullptr;
  replace(m_hIcon, ::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, 100, 100));
  if (m_hIcon == nullptr) return nullptr;
  HDC icon = ::CreateCompatibleDC(dc ? dc->GetSafeHdc() : nullptr);
  HDC source = ::CreateCompatibleDC(dc ? dc->GetSafeHdc() : nullptr);
  const HGDIOBJ oldIcon = ::SelectObject(icon, m_hIcon);
  const HGDIOBJ oldSource = ::SelectObject(source, m_hSource);
  fillWhite(icon, 100, 100);
  const int w = m_nBitmapWidth;
  const int h = m_nBitmapHeight;
  if (w < h) {
    const int width = w * 100 / h;
    ::StretchBlt(icon, (100 - width) / 2, 0, width, 100, source, 0, 0, w, h, SRCCOPY);
  } else {
    const int height = h * 100 / w;
    ::StretchBlt(icon, 0, (100 - height) / 2, 100, height, source, 0, 0, w, h, SRCCOPY);
  }
  ::SelectObject(icon, oldIcon);
  ::SelectObject(source, oldSource);
  ::DeleteDC(icon);
  ::DeleteDC(source);
  return m_hIcon;
}

HBITMAP CGUIDIB::ScaleDIBToHBMP(HGLOBAL dib, CDC* dc, int resX, int resY, float widthIn, float heightIn, int previewW,
                                int previewH, int original, int usePhysicalSize) {
  int targetW = previewW;
  int targetH = previewH;
  if (usePhysicalSize && dib != nullptr && widthIn > 0 && heightIn > 0 && previewW > 0 && previewH > 0) {
    const LockedDib locked(dib);
    if (!locked.valid()) return nullptr;
    const BITMAPINFOHEADER* header = locked.header();
    if (previewH / heightIn >= previewW / widthIn) {
      heightIn = previewH * widthIn / previewW;
    } else {
      widthIn = previewW * heightIn / previewH;
    }
    const double x = header->biXPelsPerMeter > 0 ? header->biXPelsPerMeter : kDefaultPelsPerMeter;
    const double y = header->biYPelsPerMeter > 0 ? header->biYPelsPerMeter : kDefaultPelsPerMeter;
    targetW = static_cast<int>(header->biWidth / x * (previewW / widthIn) * 40);
    targetH = static_cast<int>(std::abs(header->biHeight) / y * (previewH / heightIn) * 40);
    m_fWidthInches = static_cast<float>(header->biWidth / x * 40);
    m_fHeightInches = static_cast<float>(std::abs(header->biHeight) / y * 40);
  }
  m_nRefWidth = previewW;
  m_nRefHeight = previewH;
  m_nTargetWidth = targetW;
  m_nTargetHeight = targetH;
  m_nResX = resX;
  m_nResY = resY;
  if (CreateHBMPFromDIB(dib, dc) == nullptr) return nullptr;
  if (original) ScaleHBMP(targetW, targetH, 0, 1, 0, 0, 0, 0, 0);
  return ScaleHBMP(targetW, targetH, 0, original, 0, 0, 0, 0, 0);
}

HBITMAP CGUIDIB::ScaleHBMP(int cx, int cy, int fit, int original, float angle, int paper, int crop, int rotate,
                           int noMargins) {
  if (m_hSource == nullptr || cx <= 0 || cy <= 0) return nullptr;
  const float frame = frameHeight();
  HBITMAP source = m_hSource;
  int bitmapW = m_nBitmapWidth;
  int bitmapH = m_nBitmapHeight;
  int selW = m_nSelWidth;
  int selH = m_nSelHeight;
  bool rotated = false;
  if (rotate && angle != 0.0f) {
    if (HBITMAP turned = RotateBitmap(m_hSource, angle, 0)) {
      source = turned;
      rotated = true;
      if (isQuarterTurn(angle)) {
        std::swap(bitmapW, bitmapH);
        std::swap(selW, selH);
      }
    }
  }

  int sx = 0, sy = 0, sw = bitmapW, sh = bitmapH;
  const bool selection = selW != 0 && selH != 0 && m_nRefWidth > 0 && m_nRefHeight > 0;
  if (selection) {
    const double r = m_nRefWidth;
    const double s = m_nRefHeight;
    double x = m_nSelLeft, y = m_nSelTop, w = selW, h = selH;
    if (rotate) {
      if (isQuarterTurn(angle)) {
        const double nx = roundHalfUp(r * (y + 1) / s) - 1;
        const double ny = roundHalfUp(s * (x + 1) / r) - 1;
        w = roundHalfUp(w * r / s);
        h = roundHalfUp(h * s / r);
        x = nx;
        y = ny;
      }
      if (angle == 1.0f || angle == 0.5f) x = r - x - w;
      if (angle == 1.0f || angle == 1.5f) y = s - y - h;
    }
    sx = static_cast<int>(bitmapW * x / r);
    sy = static_cast<int>(y * bitmapH / s);
    sw = static_cast<int>(w * bitmapW / r);
    sh = static_cast<int>(h * bitmapH / s);
  }

  int outW = cx, outH = cy;
  if (fit) {
    if (selection) {
      if (FindConstrainingEdge(selW, selH, cx, cy) == 1) {
        outH = static_cast<int>(static_cast<double>(selH) * cx / selW);
      } else {
        outW = static_cast<int>(static_cast<double>(selW) * cy / selH);
      }
    } else if (bitmapW > 0 && bitmapH > 0) {
      if (FindConstrainingEdge(bitmapW, bitmapH, cx, cy) == 1) {
        outH = bitmapH * cx / bitmapW;
      } else {
        outW = bitmapW * cy / bitmapH;
      }
    }
    if (crop) {
      outW = cx;
      outH = cy;
      if (FindConstrainingEdge(sw, sh, cx, cy) == 1) {
        const int cut = sh * cx / cy;
        sx += (sw - cut) / 2;
        sw = cut;
      } else {
        const int cut = sw * cy / cx;
        sy += (sh - cut) / 2;
        sh = cut;
      }
    }
  }

  int canvasW = outW, canvasH = outH;
  if (paper) {
    float paperW, paperH;
    GetPaperWH(&paperW, &paperH);
    if (!noMargins) {
      paperW -= (m_nPaperSize == 1 || m_nPaperSize == 5) ? 0.5f : 0.26666f;
      paperH -= 0.5667f;
    }
    canvasW = static_cast<int>(m_nPreviewWidth * paperW / kFrameWidth);
    canvasH = static_cast<int>(m_nPreviewHeight * paperH / frame);
  }

  const int bitmapOutW = original ? outW : canvasW;
  const int bitmapOutH = original ? outH : canvasH;
  HBITMAP result = screenCompatibleBitmap(bitmapOutW, bitmapOutH);
  if (result != nullptr) {
    CDC out;
    CDC from;
    out.Attach(screenCompatibleDC());
    from.Attach(screenCompatibleDC());
    const HGDIOBJ oldOut = out.SelectObject(result);
    const HGDIOBJ oldFrom = from.SelectObject(source);
    if (original) {
      StepStretchBlt(&out, 0, 0, outW, outH, &from, sx, sy, sw, sh, SRCCOPY);
    } else {
      fillWhite(out, outW, outH);
      if (paper) {
        CenterBlt(&out, &from, canvasW, canvasH, outW, outH, sx, sy, sw, sh);
      } else {
        StepStretchBlt(&out, 0, 0, outW, outH, &from, sx, sy, sw, sh, SRCCOPY);
      }
    }
    out.SelectObject(oldOut);
    from.SelectObject(oldFrom);
  }
  replace(original ? m_hOriginal : m_hScaled, result);

  m_nCanvasWidth = paper ? canvasW : outW;
  m_nCanvasHeight = paper ? canvasH : outH;
  m_nOutputWidth = outW;
  m_nOutputHeight = outH;
  m_nWidthPixels = cx;
  m_nHeightPixels = cy;
  if (rotated) {
    replace(m_hRotated, nullptr);
    if (isQuarterTurn(angle)) std::swap(m_nCanvasWidth, m_nCanvasHeight);
  }
  return result;
}

HBITMAP CGUIDIB::ScaleHBMPToPercentage(int percent, float angle, int paper, int crop, int rotate, int noMargins) {
  const bool swap = rotate && isQuarterTurn(angle);
  int targetW = m_nTargetWidth, targetH = m_nTargetHeight;
  int selW = m_nSelWidth, selH = m_nSelHeight;
  if (swap) {
    std::swap(targetW, targetH);
    std::swap(selW, selH);
  }
  int w, h;
  if (selW != 0 && selH != 0) {
    w = static_cast<int>(selW * percent * 0.01);
    h = static_cast<int>(percent * selH * 0.01);
  } else {
    w = static_cast<int>(targetW * percent * 0.01);
    h = static_cast<int>(percent * targetH * 0.01);
  }
  return ScaleHBMP(w, h, 0, 0, angle, paper, crop, rotate, noMargins);
}

HBITMAP CGUIDIB::GetSelectedRectHBMP(CRect rc) {
  if (m_hSource == nullptr || m_nRefWidth <= 0 || m_nRefHeight <= 0) return nullptr;
  const int w = static_cast<int>(static_cast<double>(m_nBitmapWidth) * (rc.right - rc.left) / m_nRefWidth);
  const int h = static_cast<int>(static_cast<double>(rc.bottom - rc.top) * m_nBitmapHeight / m_nRefHeight);
  const int x = static_cast<int>(static_cast<double>(m_nBitmapWidth) * rc.left / m_nRefWidth);
  const int y = static_cast<int>(static_cast<double>(m_nBitmapHeight) * rc.top / m_nRefHeight);
  HBITMAP result = screenCompatibleBitmap(w, h);
  if (result == nullptr) return nullptr;
  HDC dc = screenCompatibleDC();
  const HGDIOBJ old = ::SelectObject(dc, result);
  fillWhite(dc, w, h);
  {
    const GdiplusSession session;
    Gdiplus::GpBitmap* image = nullptr;
    Gdiplus::GpGraphics* graphics = nullptr;
    if (session.ok() && Gdiplus::GdipCreateBitmapFromHBITMAP(m_hSource, nullptr, &image) == Gdiplus::Ok &&
        Gdiplus::GdipCreateFromHDC(dc, &graphics) == Gdiplus::Ok) {
      Gdiplus::GdipDrawImageRectRectI(graphics, image, 0, 0, w, h, x, y, w, h, Gdiplus::UnitPixel, nullptr, nullptr,
                                      nullptr);
    }
    if (graphics != nullptr) Gdiplus::GdipDeleteGraphics(graphics);
    if (image != nullptr) Gdiplus::GdipDisposeImage(image);
  }
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return result;
}

HBITMAP CGUIDIB::RotateBitmap(HBITMAP bmp, float angle, unsigned long) {
  replace(m_hRotated, nullptr);
  BITMAP info{};
  if (bmp == nullptr || ::GetObjectA(bmp, sizeof info, &info) == 0) return nullptr;
  HGLOBAL dib = CBitmapUtil::CreateHGlobalFromHBMP(bmp, info.bmWidth, info.bmHeight, 96, 1);
  if (dib == nullptr) return nullptr;
  void* image = dib;
  {
    CIPTKInterface toolkit;
    if (angle == 0.5f) {
      toolkit.RotateImage(image, 90);
    } else if (angle == 1.0f) {
      toolkit.RotateImage(image, 90);
      toolkit.RotateImage(image, 90);
    } else if (angle == 1.5f) {
      toolkit.RotateImage(image, 270);
    }
  }
  m_hRotated = screenBitmapFromDib(static_cast<HGLOBAL>(image));
  ::GlobalFree(static_cast<HGLOBAL>(image));
  return m_hRotated;
}

BOOL CGUIDIB::StepStretchBlt(CDC* dst, int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh,
                             unsigned long rop) {
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return FALSE;
  const double ratioX = std::abs(static_cast<double>(sw)) / std::abs(w);
  const double ratioY = std::abs(static_cast<double>(sh)) / std::abs(h);
  if (ratioX <= kLargeStep && ratioY <= kLargeStep) return dst->StretchBlt(x, y, w, h, src, sx, sy, sw, sh, rop);

  // Steeper than 5:1: a work copy reduced by 5 at a time with halftone
  // stretching, so that no single stretch drops detail.
  int cw = std::abs(sw);
  int ch = std::abs(sh);
  HBITMAP work = screenCompatibleBitmap(cw, ch);
  if (work == nullptr) return FALSE;
  CDC reduced;
  reduced.Attach(screenCompatibleDC());
  const HGDIOBJ stock = reduced.SelectObject(work);
  setHalftone(reduced);
  const int fromX = sw < 0 ? sx + sw + 1 : sx;
  const int fromY = sh < 0 ? sy + sh + 1 : sy;
  BOOL ok = reduced.BitBlt(0, 0, cw, ch, src, fromX, fromY, rop);
  while (ok) {
    ok = CustomCompress(&reduced, cw, ch, kLargeStep, rop);
    if (!ok) break;
    cw = std::max(1, static_cast<int>(cw / kLargeStep));
    ch = std::max(1, static_cast<int>(ch / kLargeStep));
    if (static_cast<double>(cw) / std::abs(w) <= kLargeStep && static_cast<double>(ch) / std::abs(h) <= kLargeStep) break;
  }
  if (ok) {
    ok = dst->StretchBlt(x, y, w, h, &reduced, sw < 0 ? cw - 1 : 0, sh < 0 ? ch - 1 : 0, sw < 0 ? -cw : cw,
                         sh < 0 ? -ch : ch, rop);
  }
  ::DeleteObject(reduced.SelectObject(stock));
  return ok;
}

BOOL CGUIDIB::CustomCompress(CDC* dc, int w, int h, float factor, unsigned long rop) {
  if (factor <= 0) return FALSE;
  // A side never shrinks to nothing, or a thin strip could not be drawn.
  const int nw = std::max(1, static_cast<int>(w / factor));
  const int nh = std::max(1, static_cast<int>(h / factor));
  HBITMAP smaller = screenCompatibleBitmap(nw, nh);
  if (smaller == nullptr) return FALSE;
  HDC memory = screenCompatibleDC();
  const HGDIOBJ old = ::SelectObject(memory, smaller);
  setHalftone(memory);
  const BOOL ok = ::StretchBlt(memory, 0, 0, nw, nh, dc->GetSafeHdc(), 0, 0, w, h, rop);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  if (!ok) {
    ::DeleteObject(smaller);
    return FALSE;
  }
  ::DeleteObject(dc->SelectObject(smaller));
  return TRUE;
}

int CGUIDIB::GDIStretchBlt(CDC* dc, int, int, int w, int h, HBITMAP* bmp, int sx, int sy, int sw, int sh) {
  if (dc == nullptr || bmp == nullptr) return Gdiplus::InvalidParameter;
  const GdiplusSession session;
  if (!session.ok()) return Gdiplus::GdiplusNotInitialized;
  Gdiplus::GpBitmap* image = nullptr;
  Gdiplus::GpGraphics* graphics = nullptr;
  Gdiplus::Status status = Gdiplus::GdipCreateBitmapFromHBITMAP(*bmp, nullptr, &image);
  if (status == Gdiplus::Ok) status = Gdiplus::GdipCreateFromHDC(dc->GetSafeHdc(), &graphics);
  if (status == Gdiplus::Ok) {
    Gdiplus::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQualityBicubic);
    Gdiplus::GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHalf);
    // The destination is always the context's origin.
    status = Gdiplus::GdipDrawImageRectRectI(graphics, image, 0, 0, w, h, sx, sy, sw, sh, Gdiplus::UnitPixel, nullptr,
                                             nullptr, nullptr);
  }
  if (graphics != nullptr) Gdiplus::GdipDeleteGraphics(graphics);
  if (image != nullptr) Gdiplus::GdipDisposeImage(image);
  return status;
}

BOOL CGUIDIB::CenterBlt(CDC* dst, CDC* src, int canvasW, int canvasH, int w, int h, int sx, int sy, int sw, int sh) {
  fillWhite(dst->GetSafeHdc(), canvasW, canvasH);
  if (w <= 0 || h <= 0) return FALSE;
  int x = 0;
  if (canvasW >= w) {
    x = (canvasW - w) / 2;
  } else {
    sx += sw / 2 - canvasW * sw / (2 * w);
    sw = canvasW * sw / w;
    w = canvasW;
  }
  int y = 0;
  if (canvasH >= h) {
    y = (canvasH - h) / 2;
  } else {
    sy += sh / 2 - canvasH * sh / (2 * h);
    sh = canvasH * sh / h;
    h = canvasH;
  }
  return StepStretchBlt(dst, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY);
}

int CGUIDIB::FindConstrainingEdge(int w, int h, int boxW, int boxH) {
  if (h == 0) return 1;
  const int t = static_cast<int>((static_cast<long long>(w) * boxH) / h);
  return t < boxW ? 2 : 1;
}

// ------------------------------------------------------ copy-preview layouts

namespace {

void line(HDC dc, int x1, int y1, int x2, int y2) {
  ::MoveToEx(dc, x1, y1, nullptr);
  ::LineTo(dc, x2, y2);
}

void fillRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  const RECT rect{left, top, right, bottom};
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

struct Extent {
  int w, h;
};

float sideMargin(unsigned long paper) { return (paper == 1 || paper == 5) ? 0.25f : 0.133333f; }

}  // namespace

HBITMAP CGUIDIB::CreatePosterHBMP(int tiles, int cx, int cy, float angle) {
  if (m_hSource == nullptr || cx <= 0 || cy <= 0) return nullptr;
  m_nRefWidth = cx;
  m_nRefHeight = cy;
  m_nOutputWidth = m_nOutputHeight = 0;
  HBITMAP poster = screenCompatibleBitmap(cx, cy);
  replace(m_hPoster, poster);
  if (poster == nullptr) return nullptr;
  CDC out, from, copyDC;
  out.Attach(screenCompatibleDC());
  from.Attach(screenCompatibleDC());
  copyDC.Attach(screenCompatibleDC());
  const HGDIOBJ oldOut = out.SelectObject(poster);
  const HGDIOBJ oldFrom = from.SelectObject(m_hSource);
  setHalftone(out);
  fillWhite(out, cx, cy);

  const bool selection = m_nSelWidth != 0 && m_nSelHeight != 0;
  int fitW = cx, fitH = cy;
  int sx = 0, sy = 0, sw = m_nBitmapWidth, sh = m_nBitmapHeight;
  if (selection) {
    if (FindConstrainingEdge(m_nSelWidth, m_nSelHeight, cx, cy) == 1) {
      fitH = static_cast<int>(static_cast<double>(m_nSelHeight) * cx / m_nSelWidth);
    } else {
      fitW = static_cast<int>(static_cast<double>(cy) * m_nSelWidth / m_nSelHeight);
    }
    sw = static_cast<int>(static_cast<double>(m_nBitmapWidth) * m_nSelWidth / cx);
    sh = static_cast<int>(static_cast<double>(m_nBitmapHeight) * m_nSelHeight / cy);
    sx = static_cast<int>(static_cast<double>(m_nSelLeft) * m_nBitmapWidth / cx);
    sy = static_cast<int>(static_cast<double>(m_nSelTop) * m_nBitmapHeight / cy);
  } else if (m_nBitmapWidth > 0 && m_nBitmapHeight > 0) {
    if (FindConstrainingEdge(m_nBitmapWidth, m_nBitmapHeight, cx, cy) == 1) {
      fitH = m_nBitmapHeight * cx / m_nBitmapWidth;
    } else {
      fitW = cy * m_nBitmapWidth / m_nBitmapHeight;
    }
  }
  m_nOutputWidth = fitW;
  m_nOutputHeight = fitH;
  StepStretchBlt(&out, 0, 0, fitW, fitH, &from, sx, sy, sw, sh, SRCCOPY);
  HBITMAP copy = screenCompatibleBitmap(fitW, fitH);
  if (copy != nullptr) {
    HGDIOBJ oldCopy = copyDC.SelectObject(copy);
    copyDC.BitBlt(0, 0, fitW, fitH, &out, 0, 0, SRCCOPY);
    copyDC.SelectObject(oldCopy);
    HBITMAP drawn = copy;
    if (angle != 0.0f && angle != 2.0f) {
      if (HBITMAP turned = RotateBitmap(copy, angle)) drawn = turned;
    }
    const Extent size = [&] {
      BITMAP info{};
      ::GetObjectA(drawn, sizeof info, &info);
      return Extent{info.bmWidth, info.bmHeight};
    }();
    fillWhite(out, cx, cy);
    if (size.w > 0 && size.h > 0) {
      const double factor = std::min(static_cast<double>(cx) / size.w, static_cast<double>(cy) / size.h);
      oldCopy = copyDC.SelectObject(drawn);
      out.StretchBlt(0, 0, static_cast<int>(size.w * factor), static_cast<int>(size.h * factor), &copyDC, 0, 0, size.w,
                     size.h, SRCCOPY);
      copyDC.SelectObject(oldCopy);
    }
    ::DeleteObject(copy);
  }

  const HGDIOBJ oldPen = out.SelectObject(::GetStockObject(BLACK_PEN));
  ::MoveToEx(out, 0, 0, nullptr);
  ::LineTo(out, 0, cy - 1);
  ::LineTo(out, cx - 1, cy - 1);
  ::LineTo(out, cx - 1, 0);
  ::LineTo(out, 0, 0);
  if (tiles >= 2 && tiles <= 4) {
    const double f = tiles == 2 ? 0.5 : tiles == 3 ? 1.0 / 3 : 0.25;
    const double q = cx * f;
    const double r = cy * f;
    std::vector<int> columns, rows;
    for (int k = 1; k < tiles; ++k) {
      columns.push_back(static_cast<int>(k == 2 ? q + q : q * k));
      rows.push_back(static_cast<int>(k == 2 ? r + r : r * k));
    }
    const HGDIOBJ black = ::GetStockObject(BLACK_PEN);
    const HGDIOBJ white = ::GetStockObject(WHITE_PEN);
    for (int v : columns) {
      out.SelectObject(black);
      line(out, v - 1, 0, v - 1, cy);
      out.SelectObject(white);
      line(out, v, 0, v, cy);
      out.SelectObject(black);
      line(out, v + 1, 0, v + 1, cy);
    }
    // The black edges of a horizontal cut stop at the vertical cuts.
    const auto brokenLine = [&](int y) {
      int start = 0;
      for (int v : columns) {
        line(out, start, y, v - 1, y);
        start = v + 1;
      }
      line(out, start, y, cx, y);
    };
    for (int h : rows) {
      out.SelectObject(black);
      brokenLine(h - 1);
      out.SelectObject(white);
      line(out, 0, h, cx, h);
      out.SelectObject(black);
      brokenLine(h + 1);
    }
  }
  out.SelectObject(oldPen);
  out.SelectObject(oldOut);
  from.SelectObject(oldFrom);
  return m_hPoster;
}

HBITMAP CGUIDIB::CreateCloneHBMP(int copies, int tileW, int tileH, int cx, int cy, int tileRotation,
                                 int useSelectionSize) {
  if (m_hSource == nullptr || cx <= 0 || cy <= 0) return nullptr;
  m_nRefWidth = cx;
  m_nRefHeight = cy;
  HBITMAP clone = screenCompatibleBitmap(cx, cy);
  replace(m_hClone, clone);
  if (clone == nullptr) return nullptr;
  m_nCanvasWidth = cx;
  m_nCanvasHeight = cy;
  CDC out, from, tileDC;
  out.Attach(screenCompatibleDC());
  from.Attach(screenCompatibleDC());
  tileDC.Attach(screenCompatibleDC());
  const HGDIOBJ oldOut = out.SelectObject(clone);
  fillWhite(out, std::max(cx, m_nPreviewWidth), std::max(cy, m_nPreviewHeight));

  const bool selection = m_nSelWidth != 0 && m_nSelHeight != 0;
  int sx = 0, sy = 0, sw = m_nBitmapWidth, sh = m_nBitmapHeight;
  if (selection) {
    sw = static_cast<int>(static_cast<double>(m_nBitmapWidth) * m_nSelWidth / cx);
    sh = static_cast<int>(static_cast<double>(m_nBitmapHeight) * m_nSelHeight / cy);
    sx = static_cast<int>(static_cast<double>(m_nSelLeft) * m_nBitmapWidth / cx);
    sy = static_cast<int>(static_cast<double>(m_nSelTop) * m_nBitmapHeight / cy);
  }
  const int w = selection ? m_nSelWidth : m_nBitmapWidth;
  const int h = selection ? m_nSelHeight : m_nBitmapHeight;
  int tileSizeW = tileW, tileSizeH = tileH;
  if (useSelectionSize) {
    if (selection) {
      tileSizeW = m_nSelWidth;
      tileSizeH = m_nSelHeight;
    }
  } else if (w > 0 && h > 0) {
    if (FindConstrainingEdge(w, h, tileW, tileH) == 1) {
      tileSizeH = tileW * h / w;
    } else {
      tileSizeW = tileH * w / h;
    }
  }
  m_nOutputWidth = tileSizeW;
  m_nOutputHeight = tileSizeH;
  HBITMAP tile = screenCompatibleBitmap(tileSizeW, tileSizeH);
  if (tile == nullptr) {
    out.SelectObject(oldOut);
    return DrawPaperSizeRep(m_hClone, 0, 1, 1, 1, 0);
  }
  const HGDIOBJ oldFrom = from.SelectObject(m_hSource);
  HGDIOBJ oldTile = tileDC.SelectObject(tile);
  fillWhite(tileDC, tileSizeW, tileSizeH);
  StepStretchBlt(&tileDC, 0, 0, tileSizeW, tileSizeH, &from, sx, sy, sw, sh, SRCCOPY);
  tileDC.SelectObject(oldTile);
  from.SelectObject(oldFrom);

  HBITMAP drawn = tile;
  int tw = tileSizeW, th = tileSizeH;
  const bool turn = tileRotation == 0 ? (copies == 2 || copies == 3 || copies == 8) : copies == 4;
  if (turn) {
    if (HBITMAP turned = RotateBitmap(tile, 0.5f)) {
      // The turned tile has a slot of its own.
      replace(m_hRotatedTile, turned);
      m_hRotated = nullptr;
      drawn = turned;
      std::swap(tw, th);
    }
  }

  const int y1 = static_cast<int>(cy * 9.95 / 11.7);
  const int y2 = static_cast<int>(cy * 9.75 / 11.7);
  const int x4 = static_cast<int>(cx * 7.5 / 8.5);
  const int x8 = static_cast<int>(cx * 6.375 / 8.5);
  int limitW = tw, limitH = th;
  if (useSelectionSize) {
    switch (copies) {
      case 2:
        limitW = static_cast<int>(cx * 6.5 / 8.5);
        limitH = static_cast<int>(y1 * 0.5);
        break;
      case 3:
        limitW = static_cast<int>(cx * 4.35 / 8.5);
        limitH = static_cast<int>(y1 * 0.33333334f);
        break;
      case 4:
        limitW = static_cast<int>(x4 * 0.5);
        limitH = static_cast<int>(y2 * 0.5);
        break;
      case 8:
        limitW = x8 / 2;
        limitH = y2 / 4;
        break;
    }
  }
  const int copyW = std::min(tw, limitW);
  const int copyH = std::min(th, limitH);
  // A copy too wide for its place keeps the tile's right part.
  const int fromX = copies != 4 && tw > limitW ? tw - limitW : 0;
  std::vector<int> xs, ys;
  switch (copies) {
    case 2:
      xs = {cx - copyW - 30};
      ys = {0, static_cast<int>(y1 * 0.5) + 8};
      break;
    case 3:
      xs = {cx - copyW - 75};
      ys = {0, static_cast<int>(y1 * (1.0 / 3)) + 4, static_cast<int>(2 * y1 * (1.0 / 3)) + 8};
      break;
    case 4:
      xs = {8, static_cast<int>(x4 * 0.5) + 24};
      ys = {0, static_cast<int>(y2 * 0.5) + 8};
      break;
    case 8:
      xs = {cx - copyW - 30, static_cast<int>(x8 * 0.5) - copyW + 35};
      ys = {0, static_cast<int>(y2 * 0.25) + 4, static_cast<int>(y2 * 0.5) + 8, static_cast<int>(y2 * 3 * 0.25) + 12};
      break;
  }
  oldTile = tileDC.SelectObject(drawn);
  for (int y : ys) {
    for (int x : xs) out.StretchBlt(x, y, copyW, copyH, &tileDC, fromX, 0, copyW, copyH, SRCCOPY);
  }
  tileDC.SelectObject(oldTile);
  ::DeleteObject(tile);
  out.SelectObject(oldOut);
  return DrawPaperSizeRep(m_hClone, 0, 1, 1, 1, 0);
}

HBITMAP CGUIDIB::DrawPaperSizeRep(HBITMAP bmp, int swapWH, int drawInPlace, int offsetByMargins, int maskMargins,
                                  int legalFrame) {
  if (bmp == nullptr) return nullptr;
  const int previewW = m_nPreviewWidth;
  const int previewH = m_nPreviewHeight;
  HBITMAP rep = screenCompatibleBitmap(previewW, previewH);
  replace(m_hPaperRep, rep);
  if (rep == nullptr) return nullptr;
  CDC repDC, bmpDC;
  repDC.Attach(screenCompatibleDC());
  bmpDC.Attach(screenCompatibleDC());
  const HGDIOBJ oldRep = repDC.SelectObject(rep);
  const HGDIOBJ oldBmp = bmpDC.SelectObject(bmp);
  fillWhite(repDC, previewW, previewH);
  float paperW, paperH;
  GetPaperWH(&paperW, &paperH);
  const float frame = (m_nScanSize == 2 || legalFrame) ? 14.0f : 11.7f;
  const float margin = sideMargin(m_nPaperSize);
  const bool inPlace = drawInPlace && (m_nCanvasWidth == previewW || m_nCanvasHeight == previewH);
  HDC target = bmpDC;
  if (!inPlace) {
    if (offsetByMargins) {
      m_nLeftOffset = static_cast<int>(previewW * margin / kFrameWidth);
      m_nTopOffset = static_cast<int>(previewH * 0.0667 / frame);
    } else {
      m_nLeftOffset = m_nTopOffset = 0;
    }
    const int w = swapWH ? m_nCanvasHeight : m_nCanvasWidth;
    const int h = swapWH ? m_nCanvasWidth : m_nCanvasHeight;
    repDC.BitBlt(m_nLeftOffset, m_nTopOffset, w, h, &bmpDC, 0, 0, SRCCOPY);
    target = repDC;
  }
  const int bottom = static_cast<int>(previewH * paperH / frame);
  const int right = static_cast<int>(previewW * paperW / kFrameWidth);
  fillRect(target, 0, bottom, previewW, previewH, RGB(194, 194, 194));
  fillRect(target, right, 0, previewW, previewH, RGB(194, 194, 194));
  if (maskMargins) {
    const int side = static_cast<int>(previewW * margin / kFrameWidth);
    fillRect(target, 0, bottom - static_cast<int>(previewH * 0.5 / frame), right, bottom, RGB(255, 255, 255));
    fillRect(target, right - side, 0, right, bottom, RGB(255, 255, 255));
    fillRect(target, 0, 0, side, bottom, RGB(255, 255, 255));
    fillRect(target, 0, 0, right, m_nTopOffset, RGB(255, 255, 255));
  }
  repDC.SelectObject(oldRep);
  bmpDC.SelectObject(oldBmp);
  return inPlace ? bmp : m_hPaperRep;
}

HBITMAP CGUIDIB::AppendBMP(CDC* dc, CBitmap* top, CBitmap* bottom) {
  BITMAP upper{}, lower{};
  if (top == nullptr || bottom == nullptr || top->GetBitmap(&upper) == 0 || bottom->GetBitmap(&lower) == 0) {
    return nullptr;
  }
  HBITMAP joined = ::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, upper.bmWidth, upper.bmHeight + lower.bmHeight);
  if (joined == nullptr) return nullptr;
  HDC to = ::CreateCompatibleDC(dc ? dc->GetSafeHdc() : nullptr);
  HDC from = ::CreateCompatibleDC(dc ? dc->GetSafeHdc() : nullptr);
  const HGDIOBJ oldTo = ::SelectObject(to, joined);
  const HGDIOBJ oldFrom = ::SelectObject(from, *top);
  ::BitBlt(to, 0, 0, upper.bmWidth, upper.bmHeight, from, 0, 0, SRCCOPY);
  ::SelectObject(from, *bottom);
  ::BitBlt(to, 0, upper.bmHeight, lower.bmWidth, lower.bmHeight, from, 0, 0, SRCCOPY);
  ::SelectObject(from, oldFrom);
  ::SelectObject(to, oldTo);
  ::DeleteDC(from);
  ::DeleteDC(to);
  return joined;
}

HGLOBAL CGUIDIB::AppendDIB(HGLOBAL first, HGLOBAL second) {
  if (first == nullptr || second == nullptr) return nullptr;
  const LockedDib lower(first);
  const LockedDib upper(second);
  if (!lower.valid() || !upper.valid()) return nullptr;
  const BITMAPINFOHEADER& a = *lower.header();
  const BITMAPINFOHEADER& b = *upper.header();
  // Rows of different width or depth would be read as each other's.
  if (a.biWidth != b.biWidth || a.biBitCount != b.biBitCount || a.biCompression != BI_RGB ||
      b.biCompression != BI_RGB || a.biHeight < 0 || b.biHeight < 0) {
    return nullptr;
  }
  if (a.biBitCount != 1 && a.biBitCount != 8 && a.biBitCount != 24) return nullptr;
  const std::size_t rowBytes = dibRowBytes(a.biWidth, a.biBitCount);
  const std::size_t lowerBytes = rowBytes * static_cast<std::size_t>(a.biHeight);
  const std::size_t upperBytes = rowBytes * static_cast<std::size_t>(b.biHeight);
  const std::size_t prefix = static_cast<std::size_t>(upper.bits() - reinterpret_cast<BYTE*>(upper.header()));
  if (static_cast<long long>(a.biHeight) + b.biHeight > std::numeric_limits<LONG>::max()) return nullptr;
  HGLOBAL joined = ::GlobalAlloc(GMEM_FIXED, prefix + lowerBytes + upperBytes);
  if (joined == nullptr) return nullptr;
  auto* bytes = static_cast<BYTE*>(::GlobalLock(joined));
  // The second DIB's header and colour table; bottom-up rows put the first
  // below it.
  std::memcpy(bytes, upper.header(), prefix);
  std::memcpy(bytes + prefix, lower.bits(), lowerBytes);
  std::memcpy(bytes + prefix + lowerBytes, upper.bits(), upperBytes);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(bytes);
  header->biHeight = a.biHeight + b.biHeight;
  header->biSizeImage = static_cast<DWORD>(lowerBytes + upperBytes);
  ::GlobalUnlock(joined);
  return joined;
}
