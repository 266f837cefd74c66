/*
 * Renders a template into a DIB in memory and can write that page to a 24-bit bitmap file.
 * CreateTemplateDIB works on a private copy of the template: it sizes the page in pixels, paints
 * background and border, sorts the frames by z-order and hands each to drawFrame. GetImage or
 * GetText then leaves a frame's content in m_pCurrent and the part to use in a source rectangle,
 * which drawFrame places, turns and borders. m_pCurrent and m_hDib are shared by all the loading
 * methods, so each load replaces the previous content. The frame methods change the records they
 * are given, so they must run on the copy and once per frame.
 */
#include "center/util/templates/QZVTemplateDIB.h"

#include "center/util/imaging/BitmapUtil.h"
#include "center/util/imaging/DibLayout.h"
#include "center/util/imaging/GdiplusSession.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/user/user.h"
#include "ui/util/CSpy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using Gdiplus::GpGraphics;
using RectF = CQZVTemplateDIB::RectF;

// Millimetres times this times dots per inch gives pixels: 100 mm at 300 dpi is 1182. Page size,
// clip and frames all use this one factor, so a different value in one place would shift frames
// against the page.
constexpr double kInchesPerMillimetre = 0.0394;
// Painted behind text and turned pictures whose bkMode is 1, and dropped again when drawFrame
// draws the bitmap. The fills and the key must use the same value, or the backdrop would show on
// the page.
constexpr COLORREF kColourKey = RGB(1, 2, 3);
constexpr double kPicturesDpiPerMetre = 39.37;
// A picture without a resolution is taken as 96 dots per inch.
constexpr int kDefaultPictureDpi = 96;
// Frames and pages beyond this many pixels a side are no picture any bitmap
// can hold; their coordinates are not turned into integers at all.
constexpr double kMaxPixels = 32767;

// A COLORREF holds blue in its high byte and ARGB holds red there, so the channels are taken apart
// rather than cast: RGB(1, 2, 3) is 0x00030201 and becomes 0xFF010203.
Gdiplus::ARGB opaque(COLORREF colour) {
  return Gdiplus::MakeARGB(255, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

int mulDiv(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = (denominator < 0 ? -denominator : denominator) / 2;
  return static_cast<int>((product >= 0 ? product + half : product - half) / denominator);
}

// Tested before a float becomes an int, because converting NaN or a value beyond the int range is
// undefined in C++.
bool withinPixels(double value) { return std::isfinite(value) && std::fabs(value) <= kMaxPixels; }

// Empty sizes are refused here because CreateCompatibleBitmap answers a zero size with a 1 by 1
// monochrome bitmap instead of failing. The colour format follows the bitmap selected in `dc`, so
// callers pass the page's context.
HBITMAP compatibleBitmap(HDC dc, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  return ::CreateCompatibleBitmap(dc, w, h);
}

void fillRect(HDC dc, int w, int h, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  const RECT all{0, 0, w, h};
  ::FillRect(dc, &all, brush);
  ::DeleteObject(brush);
}

// A graphics object on a memory context, set for quality scaling.
class Graphics {
 public:
  // On failure the pointer stays null, and users test get() before drawing. A Canvas without a
  // context ends up here too, so that one test covers both.
  explicit Graphics(HDC dc) {
    if (Gdiplus::GdipCreateFromHDC(dc, &m_graphics) != Gdiplus::Ok) {
      m_graphics = nullptr;
      return;
    }
    Gdiplus::GdipSetInterpolationMode(m_graphics, Gdiplus::InterpolationModeHighQualityBicubic);
    // With the half-pixel offset a scaled picture covers its target from edge to edge instead of
    // sitting half a pixel off.
    Gdiplus::GdipSetPixelOffsetMode(m_graphics, Gdiplus::PixelOffsetModeHalf);
  }
  ~Graphics() {
    if (m_graphics != nullptr) Gdiplus::GdipDeleteGraphics(m_graphics);
  }
  // A copy would delete the same GDI+ object twice.
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  GpGraphics* get() const { return m_graphics; }

 private:
  GpGraphics* m_graphics = nullptr;
};

// The colour key of transparent frames: exactly RGB(1, 2, 3).
class ColourKey {
 public:
  ColourKey() {
    if (Gdiplus::GdipCreateImageAttributes(&m_attributes) != Gdiplus::Ok) {
      m_attributes = nullptr;
      return;
    }
    // The low and high bounds are equal, so one exact colour is dropped and its neighbours stay.
    Gdiplus::GdipSetImageAttributesColorKeys(m_attributes, Gdiplus::ColorAdjustTypeDefault, TRUE, opaque(kColourKey),
                                             opaque(kColourKey));
  }
  ~ColourKey() {
    if (m_attributes != nullptr) Gdiplus::GdipDisposeImageAttributes(m_attributes);
  }
  ColourKey(const ColourKey&) = delete;
  ColourKey& operator=(const ColourKey&) = delete;
  const Gdiplus::GpImageAttributes* get() const { return m_attributes; }

 private:
  Gdiplus::GpImageAttributes* m_attributes = nullptr;
};

// A memory context compatible with `dc` holding `bitmap` while it lives.
class Canvas {
 public:
  // GDI lets a bitmap be selected into one context at a time, so `bitmap` must not be held by
  // another Canvas.
  Canvas(HDC dc, HBITMAP bitmap) : m_dc(::CreateCompatibleDC(dc)) {
    if (m_dc != nullptr) m_old = ::SelectObject(m_dc, bitmap);
  }
  // Selecting the old object back frees the bitmap for its owner. Callers close the Canvas scope
  // before they convert or delete the bitmap, and declare Graphics after Canvas so that it is
  // destroyed before its context.
  ~Canvas() {
    if (m_dc == nullptr) return;
    ::SelectObject(m_dc, m_old);
    ::DeleteDC(m_dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return m_dc; }

 private:
  HDC m_dc;
  HGDIOBJ m_old = nullptr;
};

// Converts in place, so it may run once per rectangle; a second call would scale pixels again.
// With 300 dpi, 50 mm becomes 591.
void toPixels(FRECT& r, int resolution) {
  const double scale = resolution * kInchesPerMillimetre;
  r.left = static_cast<float>(r.left * scale);
  r.top = static_cast<float>(r.top * scale);
  r.right = static_cast<float>(r.right * scale);
  r.bottom = static_cast<float>(r.bottom * scale);
}

bool rectWithinPixels(const FRECT& r) {
  return withinPixels(r.left) && withinPixels(r.top) && withinPixels(r.right) && withinPixels(r.bottom);
}

// Expects an angle that has been through NormalizeAngle; 450 would not count as sideways although
// it is a quarter turn.
bool turnedSideways(int angle) { return angle == 90 || angle == 270; }

}  // namespace

CQZVTemplateDIB::CQZVTemplateDIB() = default;

// The image goes before the DIB block, since a bitmap made from a DIB may still read its rows from
// that block.
CQZVTemplateDIB::~CQZVTemplateDIB() {
  releaseCurrent();
  if (m_hDib != nullptr) ::GlobalFree(m_hDib);
}

// Leaves the pointer null, so repeated calls do no harm and later steps can tell that no image is
// loaded.
void CQZVTemplateDIB::releaseCurrent() {
  if (m_pCurrent != nullptr) Gdiplus::GdipDisposeImage(m_pCurrent);
  m_pCurrent = nullptr;
}

// Rounds down to a quarter turn and drops whole turns: 200 gives 180, 450 gives 90, 360 gives 0.
// Everything below 90 gives 0, negative angles included.
void CQZVTemplateDIB::NormalizeAngle(int* angle) {
  if (angle == nullptr) return;
  *angle = *angle >= 90 ? (*angle - *angle % 90) % 360 : 0;
}

// Turns the rectangle counter-clockwise about its top left corner, with y growing downwards, and
// returns the corners in drawing order. For 90 degrees the top edge runs straight up from the
// pivot: a 100 wide rectangle at (0, 200) has its second corner at (0, 100). The caller frees the
// array with delete[].
POINT* CQZVTemplateDIB::RotateRect(double angle, RectF r) {
  const double theta = angle * 0.017453292519444445;
  const double x = static_cast<int>(r.X);
  const double y = static_cast<int>(r.Y);
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const double x3 = x + r.Height * s;
  const double y3 = y + r.Height * c;
  auto* corners = new POINT[4];
  corners[0] = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  corners[1] = POINT{static_cast<LONG>(x + r.Width * c), static_cast<LONG>(y - r.Width * s)};
  corners[2] = POINT{static_cast<LONG>(x3 + r.Width * c), static_cast<LONG>(y3 - r.Width * s)};
  corners[3] = POINT{static_cast<LONG>(x3), static_cast<LONG>(y3)};
  return corners;
}

// Decides whether drawFrame touches the frame at all; a frame that fails gets neither background
// nor border. It also guarantees what later steps rely on: a non-null text or path, and a bkMode
// of 1 or 2. A type other than picture or text passes and is drawn without content.
int CQZVTemplateDIB::ValidateTemplateItem(TemplateItem* item) {
  if (item == nullptr) return 0;
  if (item->dwType == kTemplateItemText && (item->lpTextStr == nullptr || item->lpTextStr[0] == '\0')) return 0;
  if (item->dwType == kTemplateItemPicture) {
    if (item->lpPathStr == nullptr || item->lpPathStr[0] == '\0') return 0;
    CFile probe;
    if (!probe.Open(item->lpPathStr, CFile::modeRead | CFile::shareDenyNone)) return 0;
    probe.Close();
    // The crop must have an area even for frames with iShowImage 0, where GetImage later replaces
    // it with the whole picture.
    if (item->cropFRect.left == item->cropFRect.right || item->cropFRect.top == item->cropFRect.bottom) return 0;
  }
  if (item->outFRect.left == item->outFRect.right || item->outFRect.top == item->outFRect.bottom) return 0;
  // An unknown mode becomes 1, the transparent one.
  if (item->bkMode != 1 && item->bkMode != 2) item->bkMode = 1;
  return 1;
}

// Keeps the DIB in m_hDib beside the image made from it. No GDI+ session is started here:
// CreateTemplateDIB holds one around its calls, and any other caller needs one running.
int CQZVTemplateDIB::LoadBitmapFromFile(char* path) {
  if (m_hDib != nullptr) ::GlobalFree(m_hDib);
  m_hDib = path != nullptr ? static_cast<HGLOBAL>(m_iptk.LoadDIBFromFile(path)) : nullptr;
  bool loaded = false;
  if (m_hDib != nullptr) {
    // The rows follow the header, the colour table and any masks, however
    // long the header says the table is.
    const LockedDib dib(m_hDib);
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (dib.valid() && Gdiplus::GdipCreateBitmapFromGdiDib(reinterpret_cast<const BITMAPINFO*>(dib.header()), dib.bits(),
                                                           &bitmap) == Gdiplus::Ok) {
      releaseCurrent();
      const LONG xPels = dib.header()->biXPelsPerMeter;
      const LONG yPels = dib.header()->biYPelsPerMeter;
      // The header counts pixels per metre: 11811 / 39.37 is 300 dpi. If either axis is missing or
      // negative, both fall back to the default, so that the two never mix.
      const float x = xPels > 0 && yPels > 0 ? static_cast<float>(xPels / kPicturesDpiPerMetre) : kDefaultPictureDpi;
      const float y = xPels > 0 && yPels > 0 ? static_cast<float>(yPels / kPicturesDpiPerMetre) : kDefaultPictureDpi;
      if (Gdiplus::GdipBitmapSetResolution(bitmap, x, y) == Gdiplus::Ok) {
        m_pCurrent = bitmap;
        loaded = true;
      } else {
        Gdiplus::GdipDisposeImage(bitmap);
      }
    }
  }
  if (!loaded) {
    CString text("CQZVTemplateDIB::LoadBitmapFromFile(");
    text += path != nullptr ? path : "";
    text += ") failed";
    CSpy().OutputData(text);
  }
  return loaded ? 1 : 0;
}

// Drops the old image and DIB first, so after a failure nothing is loaded. The pixels are copied
// and `bmp` stays the caller's, who deletes it afterwards; it must not be selected into a context
// during the call.
int CQZVTemplateDIB::LoadBitmapFromHBITMAP(HBITMAP bmp) {
  releaseCurrent();
  if (m_hDib != nullptr) ::GlobalFree(m_hDib);
  m_hDib = nullptr;
  Gdiplus::GpBitmap* bitmap = nullptr;
  if (Gdiplus::GdipCreateBitmapFromHBITMAP(bmp, static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), &bitmap) !=
      Gdiplus::Ok)
    return 0;
  m_pCurrent = bitmap;
  return 1;
}

// Fractions are cut off, so 299.9 reads as 299. The outputs are written even when the result is 0
// because one of them is zero, and GetImage then replaces both.
int CQZVTemplateDIB::GetResolutionOfImage(int* x, int* y) {
  if (m_pCurrent == nullptr || x == nullptr || y == nullptr) return 0;
  Gdiplus::REAL h = 0, v = 0;
  Gdiplus::GdipGetImageHorizontalResolution(m_pCurrent, &h);
  Gdiplus::GdipGetImageVerticalResolution(m_pCurrent, &v);
  *x = static_cast<int>(h);
  *y = static_cast<int>(v);
  return *x != 0 && *y != 0 ? 1 : 0;
}

// Gives -1 when there is no image or GDI+ fails; ResResize relies on its size test to turn that
// away.
int CQZVTemplateDIB::GetImageWidth() {
  UINT width = 0;
  if (m_pCurrent == nullptr || Gdiplus::GdipGetImageWidth(m_pCurrent, &width) != Gdiplus::Ok) return -1;
  return static_cast<int>(width);
}

int CQZVTemplateDIB::GetImageHeight() {
  UINT height = 0;
  if (m_pCurrent == nullptr || Gdiplus::GdipGetImageHeight(m_pCurrent, &height) != Gdiplus::Ok) return -1;
  return static_cast<int>(height);
}

// Redraws the current image at `target` dots per inch: 3000 pixels at 600 dpi become 1500 for a
// target of 300. A result of 100 pixels or less on either side is refused, and the image stays at
// its own size.
int CQZVTemplateDIB::ResResize(HDC dc, int xres, int yres, int target) {
  if (m_pCurrent == nullptr || xres <= 0 || yres <= 0) return 0;
  // Multiplied before dividing, in 64 bits, so that neither the fraction nor a large product is
  // lost.
  const int w = static_cast<int>(static_cast<long long>(GetImageWidth()) * target / xres);
  const int h = static_cast<int>(static_cast<long long>(target) * GetImageHeight() / yres);
  if (w <= 100 || h <= 100) return 0;
  HBITMAP bitmap = compatibleBitmap(dc, w, h);
  if (bitmap == nullptr) return 0;
  {
    const Canvas canvas(dc, bitmap);
    const Graphics graphics(canvas.dc());
    if (graphics.get() == nullptr ||
        Gdiplus::GdipDrawImageRectRectI(graphics.get(), m_pCurrent, 0, 0, w, h, 0, 0, GetImageWidth(), GetImageHeight(),
                                        Gdiplus::UnitPixel, nullptr, nullptr, nullptr) != Gdiplus::Ok) {
      ::DeleteObject(bitmap);
      return 0;
    }
  }
  // The canvas scope has closed by now, so the bitmap is selected nowhere and can be converted.
  const int made = LoadBitmapFromHBITMAP(bitmap);
  ::DeleteObject(bitmap);
  if (!made) return 0;
  Gdiplus::GdipBitmapSetResolution(m_pCurrent, static_cast<Gdiplus::REAL>(target), static_cast<Gdiplus::REAL>(target));
  return 1;
}

// Loads a picture frame's file, brings it down to the page's resolution and sets `src` to the part
// to draw, in pixels of the image left in m_pCurrent. The answer is 0 only when the file cannot be
// loaded; a failed resize or turn still gives 1 with what there is. Expects outFRect in pixels
// already, as drawFrame leaves it.
int CQZVTemplateDIB::GetImage(HDC dc, QZVTemplate* t, int index, RectF& src) {
  TemplateItem& item = t->lpTemplateItemArray[index];
  const int target = t->iResolution;
  if (!LoadBitmapFromFile(item.lpPathStr)) return 0;
  int xres = 0, yres = 0;
  if (!GetResolutionOfImage(&xres, &yres)) xres = yres = kDefaultPictureDpi;
  // The crop is in pixels of the loaded image, so it is scaled only when the image really was: at
  // 600 dpi with a target of 300, a left edge of 400 moves to 200. One axis above the target is
  // enough to resize both, which can enlarge the other.
  if ((xres > target || yres > target) && ResResize(dc, xres, yres, target)) {
    item.cropFRect.left = item.cropFRect.left * target / xres;
    item.cropFRect.right = item.cropFRect.right * target / xres;
    item.cropFRect.top = item.cropFRect.top * target / yres;
    item.cropFRect.bottom = item.cropFRect.bottom * target / yres;
  }
  const float cropW = item.cropFRect.right - item.cropFRect.left;
  const float cropH = item.cropFRect.bottom - item.cropFRect.top;
  const float frameW = item.outFRect.right - item.outFRect.left;
  const float frameH = item.outFRect.bottom - item.outFRect.top;
  // Mode 0 shows the whole picture, and so does mode 2 when the frame is larger than the crop in
  // both directions. Otherwise the crop stands.
  if (item.iShowImage == 0 || (item.iShowImage == 2 && frameW > cropW && frameH > cropH))
    item.cropFRect = FRECT{0, 0, static_cast<float>(GetImageWidth()), static_cast<float>(GetImageHeight())};
  src = RectF{item.cropFRect.left, item.cropFRect.top, item.cropFRect.right - item.cropFRect.left,
              item.cropFRect.bottom - item.cropFRect.top};
  if (item.iRotationImageText == 0) return 1;
  int angle = item.iRotationImageText;
  NormalizeAngle(&angle);
  // A whole turn is no turn: the cut-out stays where it is.
  if (angle == 0 || !withinPixels(src.Width) || !withinPixels(src.Height)) return 1;
  const int w = static_cast<int>(src.Width);
  const int h = static_cast<int>(src.Height);
  // A quarter turn swaps the sides: a 300 by 200 cut-out needs a bitmap 200 wide and 300 high.
  const int bw = turnedSideways(angle) ? h : w;
  const int bh = turnedSideways(angle) ? w : h;
  HBITMAP bitmap = compatibleBitmap(dc, bw, bh);
  // Without a bitmap for the turn, the picture is drawn unturned rather than left out.
  if (bitmap == nullptr) return 1;
  {
    const Canvas canvas(dc, bitmap);
    fillRect(canvas.dc(), bw, bh, item.bkMode == 1 ? kColourKey : item.rgbBkgnd);
    const Graphics graphics(canvas.dc());
    if (graphics.get() != nullptr) {
      // Both transforms are prepended, so the picture is turned about the origin first and then
      // moved to the bitmap's centre. GDI+ turns clockwise for positive angles; the negated angle
      // makes it counter-clockwise.
      Gdiplus::GdipTranslateWorldTransform(graphics.get(), bw / 2.0f, bh / 2.0f, Gdiplus::MatrixOrderPrepend);
      Gdiplus::GdipRotateWorldTransform(graphics.get(), static_cast<float>(-angle), Gdiplus::MatrixOrderPrepend);
      // Half turns take the cut-out of the turned picture from the other side.
      float sx = src.X, sy = src.Y;
      // With a picture 800 wide, a cut-out at 100 that is 200 wide is taken from 800 - 100 - 200 =
      // 500.
      if (!turnedSideways(angle)) {
        sx = static_cast<float>(GetImageWidth()) - src.X - static_cast<float>(w);
        sy = static_cast<float>(GetImageHeight()) - src.Y - static_cast<float>(h);
      }
      Gdiplus::GdipDrawImageRectRect(graphics.get(), m_pCurrent, -w / 2.0f, -h / 2.0f, static_cast<float>(w),
                                     static_cast<float>(h), sx, sy, static_cast<float>(w), static_cast<float>(h),
                                     Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
    }
  }
  // The turned bitmap holds nothing but the cut-out, so the source rectangle restarts at 0, 0 with
  // the bitmap's size.
  if (LoadBitmapFromHBITMAP(bitmap)) src = RectF{0, 0, static_cast<float>(bw), static_cast<float>(bh)};
  ::DeleteObject(bitmap);
  return 1;
}

// Draws the text level into a bitmap and, if iRotationImageText asks for it, turns that bitmap in
// quarter steps into a second one of the frame's size. It relies on ValidateTemplateItem for a
// non-null text. It also changes iRotation, so drawFrame has to call it before reading that field.
int CQZVTemplateDIB::GetText(HDC dc, QZVTemplate* t, int index, RectF& out, RectF& src) {
  TemplateItem& item = t->lpTemplateItemArray[index];
  NormalizeAngle(&item.iRotationImageText);
  const int angle = item.iRotationImageText;
  if (!withinPixels(out.Width) || !withinPixels(out.Height)) return 0;
  const int ow = static_cast<int>(out.Width);
  const int oh = static_cast<int>(out.Height);
  // The text is laid out in the box as it is before turning, so a quarter turn swaps the sides and
  // lines run along the frame's height.
  const int boxW = turnedSideways(angle) ? oh : ow;
  const int boxH = turnedSideways(angle) ? ow : oh;
  toPixels(item.cropFRect, t->iResolution);
  const COLORREF background = item.bkMode == 1 ? kColourKey : item.rgbBkgnd;
  HBITMAP bitmap = compatibleBitmap(dc, boxW, boxH);
  if (bitmap == nullptr) return 0;
  // The font's own slant turns the frame instead (the copy's, not the caller's).
  item.iRotation = static_cast<int>((static_cast<long long>(item.iRotation) + item.LogFont.lfOrientation / 10) % 360);
  // Cleared because the slant now sits in iRotation, where orientation's tenths of a degree count
  // as degrees: 450 adds 45. Left in the font, it would be applied twice.
  item.LogFont.lfEscapement = 0;
  item.LogFont.lfOrientation = 0;
  {
    const Canvas canvas(dc, bitmap);
    fillRect(canvas.dc(), boxW, boxH, background);
    LOGFONTA font = item.LogFont;
    // The height is taken in 72nds of an inch, so 12 at 300 dpi becomes 50 pixels. The sign
    // survives, which matters because GDI reads a negative height as character height rather than
    // cell height.
    font.lfHeight = mulDiv(font.lfHeight, t->iResolution, 72);
    HFONT handle = ::CreateFontIndirectA(&font);
    const HGDIOBJ oldFont = handle != nullptr ? ::SelectObject(canvas.dc(), handle) : nullptr;
    ::SetBkMode(canvas.dc(), TRANSPARENT);
    ::SetTextColor(canvas.dc(), item.rgbFont);
    // Stops at the terminator or at iszTextSize, whichever comes first; a negative size counts as
    // 0.
    const int length = static_cast<int>(strnlen(item.lpTextStr, static_cast<std::size_t>(std::max(item.iszTextSize, 0))));
    RECT box{0, 0, boxW, boxH};
    // Measured on a copy, because DT_CALCRECT overwrites the rectangle it is given.
    RECT measured = box;
    ::DrawTextA(canvas.dc(), item.lpTextStr, length, &measured, DT_CALCRECT | DT_NOPREFIX);
    // Centres the block of lines vertically: text 80 high in a box of 200 starts at 60. Text
    // taller than the box starts above it and is cut at both ends.
    box.top += (boxH - (measured.bottom - measured.top)) / 2;
    ::DrawTextA(canvas.dc(), item.lpTextStr, length, &box, DT_CENTER | DT_NOPREFIX);
    if (oldFont != nullptr) ::SelectObject(canvas.dc(), oldFont);
    if (handle != nullptr) ::DeleteObject(handle);
  }
  const int made = LoadBitmapFromHBITMAP(bitmap);
  ::DeleteObject(bitmap);
  if (!made) return 0;
  src = RectF{0, 0, out.Width, out.Height};
  if (angle == 0) return 1;
  HBITMAP turned = compatibleBitmap(dc, ow, oh);
  // From here on the level text is already loaded, so a missing second bitmap does not count as
  // failure.
  if (turned == nullptr) return 1;
  {
    const Canvas canvas(dc, turned);
    fillRect(canvas.dc(), ow, oh, background);
    const Graphics graphics(canvas.dc());
    if (graphics.get() != nullptr) {
      Gdiplus::GdipTranslateWorldTransform(graphics.get(), ow / 2.0f, oh / 2.0f, Gdiplus::MatrixOrderPrepend);
      Gdiplus::GdipRotateWorldTransform(graphics.get(), static_cast<float>(-angle), Gdiplus::MatrixOrderPrepend);
      const float dw = static_cast<float>(turnedSideways(angle) ? oh : ow);
      const float dh = static_cast<float>(turnedSideways(angle) ? ow : oh);
      Gdiplus::GdipDrawImageRectRect(graphics.get(), m_pCurrent, -dw / 2, -dh / 2, dw, dh, 0, 0,
                                     static_cast<float>(boxW), static_cast<float>(boxH), Gdiplus::UnitPixel, nullptr,
                                     nullptr, nullptr);
    }
  }
  LoadBitmapFromHBITMAP(turned);
  ::DeleteObject(turned);
  return 1;
}

// Draws one frame in a fixed order: check, convert to pixels, load content, inset for the border,
// fill, content, border. Later steps read values that earlier ones changed in the record.
void CQZVTemplateDIB::drawFrame(HDC dc, QZVTemplate& t, int index) {
  TemplateItem& item = t.lpTemplateItemArray[index];
  if (!ValidateTemplateItem(&item)) return;
  toPixels(item.outFRect, t.iResolution);
  if (!rectWithinPixels(item.outFRect)) return;
  RectF frame{item.outFRect.left, item.outFRect.top, item.outFRect.right - item.outFRect.left,
              item.outFRect.bottom - item.outFRect.top};
  // The previous frame's image must go before GetImage runs, because LoadBitmapFromFile frees the
  // DIB behind it first.
  releaseCurrent();
  RectF src{};
  bool content = false;
  if (item.dwType == kTemplateItemPicture)
    content = GetImage(dc, &t, index, src) != 0;
  else if (item.dwType == kTemplateItemText)
    content = GetText(dc, &t, index, frame, src) != 0;
  if (item.bBorder == 1) {
    // The border takes its room from the frame: 200 pixels wide with a border of 10 leaves 180 for
    // the content.
    const float inset = static_cast<float>(item.iBorderWidth);
    frame = RectF{frame.X + inset, frame.Y + inset, frame.Width - 2 * inset, frame.Height - 2 * inset};
  }
  const Graphics graphics(dc);
  if (graphics.get() == nullptr) return;
  // Set before any transform, so the clip stays the page's rectangle while a turned frame is
  // drawn.
  Gdiplus::GdipSetClipRect(graphics.get(), 0, 0, t.fTemplateCx * static_cast<float>(t.iResolution * kInchesPerMillimetre),
                           t.fTemplateCy * static_cast<float>(t.iResolution * kInchesPerMillimetre),
                           Gdiplus::CombineModeReplace);
  Gdiplus::GpSolidFill* brush = nullptr;
  if (Gdiplus::GdipCreateSolidFill(opaque(item.rgbBkgnd), &brush) == Gdiplus::Ok) {
    Gdiplus::GdipFillRectangle(graphics.get(), brush, frame.X, frame.Y, frame.Width, frame.Height);
    Gdiplus::GdipDeleteBrush(brush);
  }
  // Sizes below one pixel are left out, and so are reversed rectangles, whose width or height is
  // negative. This also keeps the divisions by the frame's sides below away from zero.
  const bool drawable = withinPixels(src.X) && withinPixels(src.Y) && withinPixels(src.Width) &&
                        withinPixels(src.Height) && src.Width >= 1 && src.Height >= 1 && frame.Width >= 1 &&
                        frame.Height >= 1;
  if (content && m_pCurrent != nullptr && drawable) {
    // Makes the frame's top left corner the origin and the pivot of the turn, so the target
    // rectangles below start from 0, 0.
    Gdiplus::GdipTranslateWorldTransform(graphics.get(), frame.X, frame.Y, Gdiplus::MatrixOrderPrepend);
    Gdiplus::GdipRotateWorldTransform(graphics.get(), -static_cast<float>(item.iRotation), Gdiplus::MatrixOrderPrepend);
    const ColourKey key;
    const Gdiplus::GpImageAttributes* attributes = item.bkMode == 1 ? key.get() : nullptr;
    const float ow = frame.Width, oh = frame.Height;
    RectF to{0, 0, ow, oh};
    RectF from = src;
    if (item.iShowImage == 0) {
      // Fits the whole picture without distortion: 400 by 200 in a 300 by 300 frame is limited by
      // its width, becomes 300 by 150 and sits 75 pixels down.
      if (src.Width / ow <= src.Height / oh) {
        const float w = src.Width / (src.Height / oh);
        to = RectF{(ow - w) / 2, 0, w, oh};
      } else {
        const float h = src.Height / (src.Width / ow);
        to = RectF{0, (oh - h) / 2, ow, h};
      }
    } else if (item.iShowImage != 1) {
      if (src.Width < ow) {
        to.X = (ow - src.Width) / 2;
        to.Width = src.Width;
      } else {
        from.X = src.X + (src.Width - ow) / 2;
        from.Width = ow;
      }
      if (src.Height < oh) {
        to.Y = (oh - src.Height) / 2;
        to.Height = src.Height;
      } else {
        from.Y = src.Y + (src.Height - oh) / 2;
        from.Height = oh;
      }
    }
    Gdiplus::GdipDrawImageRectRect(graphics.get(), m_pCurrent, to.X, to.Y, to.Width, to.Height, from.X, from.Y,
                                   from.Width, from.Height, Gdiplus::UnitPixel, attributes, nullptr, nullptr);
    // The border below is given in page coordinates, with its turn already worked out by
    // RotateRect, so the frame's transform must be gone.
    Gdiplus::GdipResetWorldTransform(graphics.get());
  }
  // The pen is centred on its line, so the line runs half a width outside the content. For the 200
  // wide frame with a border of 10, the line starts at 5 and the pen covers 0 to 10, just the
  // strip left free above.
  const float half = static_cast<float>(item.iBorderWidth) / 2;
  const RectF border{frame.X - half, frame.Y - half, frame.Width + 2 * half, frame.Height + 2 * half};
  if (item.bBorder == 1 && withinPixels(border.X) && withinPixels(border.Y) && withinPixels(border.Width) &&
      withinPixels(border.Height)) {
    Gdiplus::GpPen* pen = nullptr;
    if (Gdiplus::GdipCreatePen1(opaque(item.rgbBorder), static_cast<float>(std::max(item.iBorderWidth, 0)),
                                Gdiplus::UnitPixel, &pen) == Gdiplus::Ok) {
      if (item.iRotation != 0) {
        POINT* corners = RotateRect(item.iRotation, border);
        for (int i = 0; i < 4; ++i) {
          const POINT& a = corners[i];
          const POINT& b = corners[(i + 1) % 4];
          Gdiplus::GdipDrawLineI(graphics.get(), pen, a.x, a.y, b.x, b.y);
        }
        delete[] corners;
      } else {
        Gdiplus::GdipDrawRectangle(graphics.get(), pen, border.X, border.Y, border.Width, border.Height);
      }
      Gdiplus::GdipDeletePen(pen);
    }
  }
}

// The returned block is the caller's to free with GlobalFree. Null comes back for a failed copy, a
// page below one pixel or above the limits, or missing GDI or GDI+ resources; a frame that cannot
// be drawn does not fail the page.
HGLOBAL CQZVTemplateDIB::CreateTemplateDIB(QZVTemplate* source) {
  if (source == nullptr) return nullptr;
  // The caller's template stays as it is: frames are re-sorted, turned
  // into pixels and changed by their fonts only in this copy.
  CQZVTemplate records;
  QZVTemplate* t = nullptr;
  if (!records.CopyQZVTemplate(t, source)) {
    records.DeleteTemplate(t, 1);
    return nullptr;
  }
  // Frees the copy on every return below, early ones included.
  struct Owned {
    CQZVTemplate& records;
    QZVTemplate* t;
    ~Owned() { records.DeleteTemplate(t, 1); }
  } owned{records, t};

  const GdiplusSession session;
  if (!session.ok()) return nullptr;
  releaseCurrent();
  if (t->iResolution < 1) t->iResolution = kDefaultResolution;
  // A page 210 mm wide at 300 dpi gives 2482.2, cut to 2482 pixels.
  const double pageW = t->iResolution * static_cast<double>(t->fTemplateCx) * kInchesPerMillimetre;
  const double pageH = t->iResolution * static_cast<double>(t->fTemplateCy) * kInchesPerMillimetre;
  // A page size from a file is bounded before any bitmap is made for it.
  if (!withinPixels(pageW) || !withinPixels(pageH) || pageW < 1 || pageH < 1) return nullptr;
  const int w = static_cast<int>(pageW);
  const int h = static_cast<int>(pageH);
  // Counts four bytes a pixel, in doubles so that the product cannot overflow: 2482 by 3510 takes
  // 34847280 bytes.
  if (static_cast<double>(w) * h * 4 > static_cast<double>(platform::ImageByteLimit())) return nullptr;

  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return nullptr;
  HDC dc = ::CreateCompatibleDC(screen);
  // Made from the screen, not from `dc`: a new memory context holds a monochrome bitmap, and a
  // page compatible with it would be monochrome too.
  HBITMAP page = dc != nullptr ? ::CreateCompatibleBitmap(screen, w, h) : nullptr;
  ::ReleaseDC(nullptr, screen);
  if (page == nullptr) {
    if (dc != nullptr) ::DeleteDC(dc);
    return nullptr;
  }
  const HGDIOBJ old = ::SelectObject(dc, page);
  fillRect(dc, w, h, t->rgbBkgnd);
  if (t->bBorder == 1) {
    HPEN pen = ::CreatePen(PS_SOLID, t->iBorderWidth, t->rgbBorder);
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::MoveToEx(dc, 0, 0, nullptr);
    ::LineTo(dc, w, 0);
    ::LineTo(dc, w, h);
    ::LineTo(dc, 0, h);
    ::LineTo(dc, 0, 0);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
  }
  const int count = t->lpTemplateItemArray != nullptr ? t->iNumTemplateItems : 0;
  // Higher z-orders first, so that z-order 0 ends in front.
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (t->lpTemplateItemArray[i].iZorder < t->lpTemplateItemArray[j].iZorder)
        std::swap(t->lpTemplateItemArray[i], t->lpTemplateItemArray[j]);
  // Each frame paints over the ones before it, so the sorted order decides what is in front.
  for (int i = 0; i < count; ++i) drawFrame(dc, *t, i);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  // Done while `session` still exists, since GDI+ images have to be disposed of before GDI+ shuts
  // down.
  releaseCurrent();
  if (m_hDib != nullptr) ::GlobalFree(m_hDib);
  m_hDib = nullptr;
  HGLOBAL dib = CBitmapUtil::CreateBitmapInfoStruct(page, t->iResolution, 1);
  // The page bitmap is deleted here only when no DIB came back; on success it is left to
  // CreateBitmapInfoStruct. QZVTemplateToImage follows the same rule.
  if (dib == nullptr) ::DeleteObject(page);
  return dib;
}

HBITMAP CQZVTemplateDIB::DIB2DDB(HGLOBAL dib) { return screenBitmapFromDib(dib); }

// Takes a packed DIB, header, colour table and rows in one block, because the rows are found by an
// offset from its start. Any depth the layout reader accepts is written at 24 bits by way of a
// screen bitmap.
int CQZVTemplateDIB::CreateBMPFile(char* path, BITMAPINFO* dib) {
  if (path == nullptr || dib == nullptr) return 0;
  BITMAPINFOHEADER header = dib->bmiHeader;
  DibLayout layout;
  if (!readDibLayout(header, 0, layout)) return 0;
  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return 0;
  HBITMAP bitmap = ::CreateDIBitmap(screen, &header, CBM_INIT, reinterpret_cast<BYTE*>(dib) + layout.bitsOffset, dib,
                                    DIB_RGB_COLORS);
  // The rows are read back at 24 bits, with no colour table to write.
  BITMAPINFOHEADER out{};
  out.biSize = sizeof out;
  out.biWidth = header.biWidth;
  // The sign is kept, so a top-down DIB is written as a top-down file; row counts use the absolute
  // value.
  out.biHeight = header.biHeight;
  out.biPlanes = 1;
  out.biBitCount = 24;
  out.biCompression = BI_RGB;
  out.biXPelsPerMeter = header.biXPelsPerMeter;
  out.biYPelsPerMeter = header.biYPelsPerMeter;
  // GetDIBits pads each row to a multiple of 4 bytes, so 101 pixels take 304 bytes rather than
  // 303, and the buffer has to hold the padding.
  out.biSizeImage = dibRowBytes(out.biWidth, 24) * static_cast<DWORD>(std::abs(out.biHeight));
  std::vector<BYTE> rows;
  bool read = false;
  if (bitmap != nullptr) {
    rows.resize(out.biSizeImage);
    // A copy, because GetDIBits may write into the header it is given, and `out` goes to the file
    // as it is.
    BITMAPINFOHEADER query = out;
    read = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(std::abs(out.biHeight)), rows.data(),
                       reinterpret_cast<BITMAPINFO*>(&query), DIB_RGB_COLORS) != 0;
    ::DeleteObject(bitmap);
  }
  ::ReleaseDC(nullptr, screen);
  // The file is opened only after the rows are in memory, so a failed read leaves an existing file
  // untouched.
  if (!read) return 0;
  HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = 19778;
  fileHeader.bfSize = out.biSizeImage + out.biSize + 14;
  fileHeader.bfOffBits = out.biSize + 14;
  // Put together field by field, 2 + 4 + 4 + 4 = 14 bytes, so padding inside the struct cannot
  // reach the file. With the 40-byte info header the rows start at 54.
  BYTE head[14];
  std::memcpy(head, &fileHeader.bfType, 2);
  std::memcpy(head + 2, &fileHeader.bfSize, 4);
  std::memset(head + 6, 0, 4);
  std::memcpy(head + 10, &fileHeader.bfOffBits, 4);
  DWORD written = 0;
  bool ok = ::WriteFile(file, head, sizeof head, &written, nullptr) && written == sizeof head;
  ok = ok && ::WriteFile(file, &out, sizeof out, &written, nullptr) && written == sizeof out;
  ok = ok && ::WriteFile(file, rows.data(), out.biSizeImage, &written, nullptr) && written == out.biSizeImage;
  // CloseHandle stands first so that it runs even after a failed write, and a failing close counts
  // as failure too.
  ok = ::CloseHandle(file) && ok;
  return ok ? 1 : 0;
}

// Renders the page, passes it through a screen bitmap into a new DIB and writes that. Each
// intermediate handle is freed as soon as the next one exists, and the result is 1 only when the
// whole file was written.
int CQZVTemplateDIB::QZVTemplateToImage(char* path, QZVTemplate* t) {
  HGLOBAL page = CreateTemplateDIB(t);
  HBITMAP bitmap = DIB2DDB(page);
  if (page != nullptr) ::GlobalFree(page);
  HGLOBAL dib = bitmap != nullptr ? CBitmapUtil::CreateBitmapInfoStruct(bitmap, 96, 1) : nullptr;
  if (dib == nullptr) {
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    return 0;
  }
  int written = 0;
  if (auto* info = static_cast<BITMAPINFO*>(::GlobalLock(dib))) {
    written = CreateBMPFile(path, info);
    ::GlobalUnlock(dib);
  }
  ::GlobalFree(dib);
  return written;
}
