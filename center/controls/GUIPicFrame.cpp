#include "center/controls/GUIPicFrame.h"

#include "center/controls/AlbumDropSource.h"
#include "center/util/IPTKInterface.h"
#include "center/util/imaging/DibLayout.h"
#include "platform/classlib/ole.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/shell.h"
#include "ui/util/CSpy.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr DWORD kPicFrameStyle = WS_CHILD | WS_VISIBLE | BS_FLAT | BS_OWNERDRAW;
// A picture whose header gives no resolution is taken at 96 dots per inch.
constexpr float kDefaultPixelsPerMM = 96.0f / 25.4f;
// The private drag block: the header, one path of up to 259 characters,
// its NUL and the list's second NUL.
constexpr SIZE_T kDragBlockBytes = 281;
constexpr UINT kHostDragFormatText = 65;

void logPicFrame(const CString& text) { CSpy().OutputData(text); }

int roundHalfUp(double value) { return static_cast<int>(value + 0.5); }

// An int of a size computed in floating point, never past what an int holds.
int clampedSize(double value) {
  if (!(value > 0)) return 0;
  return value >= INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Whether a bitmap of that size stays within the image bound.
bool withinImageBound(double width, double height) {
  return width >= 1 && height >= 1 && width * height * 4 <= static_cast<double>(platform::ImageByteLimit());
}

bool quarterTurned(int rotation) { return rotation == 90 || rotation == 270; }

// The rotation a template item stores (iRotationImageText): 360 less the
// frame's, 0 for none.
int rotationOfItem(int stored) {
  if (stored >= 360) stored -= 360;
  return stored > 0 ? (360 - stored) % 360 : 0;
}

int normalisedRotation(int degrees) {
  degrees %= 360;
  if (degrees < 0) degrees += 360;
  return degrees % 90 == 0 ? degrees : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGUIPicFrame, CGUIFrameCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_RBUTTONDOWN()
ON_WM_SETCURSOR()
ON_COMMAND(CGUIFrameCtrl::kShowWholeCommand, OnShowFullImage)
ON_COMMAND(CGUIFrameCtrl::kFillCommand, OnSlideImage)
ON_COMMAND(CGUIFrameCtrl::kOriginalSizeCommand, OnOriginalSizeImage)
ON_COMMAND(CGUIFrameCtrl::kBackgroundColourCommand, OnBackgroundColor)
END_MESSAGE_MAP()

CGUIPicFrame::CGUIPicFrame() {
  m_item = TemplateItem{};
  m_bFill = 1;
  m_bInteractive = 1;
  m_nBorderWidth = 5;
  m_rgbBorder = RGB(0, 0, 0);
  m_dwMenuStyle |= kMenuShowWhole | kMenuFill;
  // The host program names the format (its string 65); without that name
  // pictures cannot be dragged out.
  CString name;
  name.LoadString(kHostDragFormatText);
  if (!name.IsEmpty()) m_cfFileDrag = ::RegisterClipboardFormatA(name);
}

CGUIPicFrame::~CGUIPicFrame() { m_hDisplay = nullptr; }

bool CGUIPicFrame::IsLoadablePicturePath(const char* path) {
  if (path == nullptr) return false;
  const std::size_t length = ::strnlen(path, MAX_PATH);
  if (length < 4 || length >= MAX_PATH) return false;
  const char drive = path[0];
  if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z')) || path[1] != ':' ||
      (path[2] != '\\' && path[2] != '/'))
    return false;
  std::size_t start = 3;
  while (start <= length) {
    std::size_t end = start;
    while (end < length && path[end] != '\\' && path[end] != '/') ++end;
    if (end - start == 2 && path[start] == '.' && path[start + 1] == '.') return false;
    start = end + 1;
  }
  return std::strpbrk(path + 2, ":*?\"<>|") == nullptr;
}

// ---------------------------------------------------------------- making

int CGUIPicFrame::CreatePicFrame(CWnd* owner, int orientation, int fit, int withTooltip) {
  freeItemTexts();
  m_item = TemplateItem{};
  m_item.iShowImage = fit;
  m_item.dwType = kTemplateItemPicture;
  m_bInsideAlbum = 0;
  m_nOrientation = orientation;
  m_bResizable = 0;
  m_bInteractive = 0;
  m_bFill = fit == 0 ? 1 : 0;
  m_bOriginalSize = fit != 0 && fit != 1 ? 1 : 0;
  m_fPixelRatio = 1.0f;
  if (m_hWnd) {
    ModifyStyle(0, kPicFrameStyle);
  } else {
    CRect place(0, 0, 0, 0);
    if (!CButton::Create("", kPicFrameStyle, place, owner, 1)) return 0;
  }
  CRect client;
  GetClientRect(&client);
  m_fTemplateCx = static_cast<float>(client.Width());
  m_fTemplateCy = static_cast<float>(client.Height());
  if (withTooltip) {
    InitializeFrameToolTip();
  } else {
    if (m_toolTip.m_hWnd) m_toolTip.DestroyWindow();
    if (m_toolTip.Create(this)) {
      m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
      m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_RESHOW, 500);
      m_toolTip.AddTool(this, "", nullptr, 0);
      m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
      m_toolTip.Activate(FALSE);
    }
  }
  m_pOwner = owner;
  return 1;
}

// ---------------------------------------------------------------- loading

int CGUIPicFrame::CreateBitmap(CString file, CGUIFrameCtrl* source, TemplateItem* item, int copyBitmap) {
  const bool wasEmpty = m_item.dwType == kTemplateItemText ? m_strText.IsEmpty() : m_strPath.IsEmpty();
  auto* sourceFrame = dynamic_cast<CGUIPicFrame*>(source);
  CString wanted = m_strPath;
  if (!file.IsEmpty()) {
    wanted = file;
  } else if (sourceFrame) {
    wanted = sourceFrame->m_strPath;
  } else if (item && item->lpPathStr && item->iszPathStr > 0) {
    wanted = CString(item->lpPathStr, static_cast<int>(::strnlen(item->lpPathStr, item->iszPathStr)));
  }
  if (wanted.IsEmpty()) return 0;
  if (!IsLoadablePicturePath(wanted)) {
    logPicFrame("CGUIPicFrame::CreateBitmap: a picture path that is not loaded: " + wanted);
    return 0;
  }

  // What the frame shows now, kept until the new picture is shown: a
  // picture that cannot be loaded or shown leaves the frame as it was,
  // under its old path.
  struct Shown {
    CString path;
    std::unique_ptr<CGUIDIB> dib;
    HBITMAP display;
    CRect picture, visible;
    int rotation, fill, original, width, height, border, borderWidth;
    float pelsX, pelsY;
    COLORREF borderColour;
  };
  Shown before{m_strPath,   nullptr,        m_hDisplay,      m_rcPicture,     m_rcVisible,
               m_nRotation, m_bFill,        m_bOriginalSize, m_nPictureWidth, m_nPictureHeight,
               m_bBorder,   m_nBorderWidth, m_fPelsPerMMX,   m_fPelsPerMMY,   m_rgbBorder};
  std::unique_ptr<CGUIDIB> previous = std::move(m_pDib);
  auto restore = [&] {
    m_strPath = before.path;
    m_pDib = std::move(previous);
    m_hDisplay = before.display;
    m_rcPicture = before.picture;
    m_rcVisible = before.visible;
    m_nRotation = before.rotation;
    m_bFill = before.fill;
    m_bOriginalSize = before.original;
    m_nPictureWidth = before.width;
    m_nPictureHeight = before.height;
    m_bBorder = before.border;
    m_nBorderWidth = before.borderWidth;
    m_fPelsPerMMX = before.pelsX;
    m_fPelsPerMMY = before.pelsY;
    m_rgbBorder = before.borderColour;
  };

  m_strPath = wanted;
  if (!CreateBitmap(sourceFrame, copyBitmap)) {
    restore();
    return 0;
  }
  if (sourceFrame) {
    CRect mine, theirs;
    GetClientRect(&mine);
    sourceFrame->GetClientRect(&theirs);
    if (mine.Width() == theirs.Width() && mine.Height() == theirs.Height()) {
      SetProperty(sourceFrame);
    } else {
      SetProperty();
      CalculateDefaultPictureRect();
    }
  } else if (item) {
    const FRECT given = item->outFRect;
    GetTemplateItem();
    const FRECT own = m_item.outFRect;
    if (given.right - given.left == own.right - own.left && given.bottom - given.top == own.bottom - own.top) {
      SetProperty(item);
    } else {
      SetProperty();
      CalculateDefaultPictureRect();
    }
  } else {
    SetProperty();
    CalculateDefaultPictureRect();
  }
  m_hDisplay = nullptr;
  ScaleBitmap();
  if (m_hDisplay == nullptr) {
    logPicFrame("CGUIPicFrame::CreateBitmap: the picture cannot be shown: " + wanted);
    restore();
    InvalidateFrame();
    return 0;
  }
  previous.reset();
  if (sourceFrame || item) {
    if (CGUIFrameOwner* owner = ownerSide()) owner->MakeActiveFrame(this, 0);
  }
  if (!sourceFrame && wasEmpty) PostFrameFilled();
  return 1;
}

int CGUIPicFrame::CreateBitmap(CGUIPicFrame* source, int copyBitmap) {
  CIPTKInterface toolkit;
  auto dib = static_cast<HGLOBAL>(toolkit.LoadDIBFromFile(m_strPath));
  if (dib == nullptr) return 0;
  struct Freed {
    HGLOBAL block;
    ~Freed() { ::GlobalFree(block); }
  } freed{dib};
  int width = 0, height = 0;
  LONG pelsX = 0, pelsY = 0;
  {
    const LockedDib locked(dib);
    if (!locked.valid()) return 0;
    width = locked.header()->biWidth;
    height = std::abs(locked.header()->biHeight);
    pelsX = locked.header()->biXPelsPerMeter;
    pelsY = locked.header()->biYPelsPerMeter;
  }
  // The file's header gave the size: bounded before any bitmap is made.
  if (!withinImageBound(width, height)) {
    logPicFrame("CGUIPicFrame::CreateBitmap: a picture past the image bound: " + m_strPath);
    return 0;
  }
  auto fresh = std::make_unique<CGUIDIB>();
  if (source && copyBitmap && source->m_pDib) {
    *fresh = *source->m_pDib;
  } else {
    CWnd* painter = m_pOwner ? m_pOwner : this;
    CClientDC dc(painter);
    if (fresh->CreateHBMPFromDIB(dib, &dc) == nullptr) return 0;
  }
  m_hDisplay = nullptr;
  m_pDib = std::move(fresh);
  m_nPictureWidth = width;
  m_nPictureHeight = height;
  m_fPelsPerMMX = pelsX > 0 ? static_cast<float>(pelsX * 0.001) : kDefaultPixelsPerMM;
  m_fPelsPerMMY = pelsY > 0 ? static_cast<float>(pelsY * 0.001) : kDefaultPixelsPerMM;
  CTActivateToolTip();
  return 1;
}

// --------------------------------------------------------------- settings

void CGUIPicFrame::SetProperty() {
  // The item's rotation read as SetProperty(TemplateItem*) reads it, so
  // that a picture dropped on a turned frame keeps the frame's turn.
  m_nRotation = normalisedRotation(rotationOfItem(m_item.iRotationImageText));
  if (m_bAutoRotate) AutoRotate();
  if (CGUIFrameOwner* owner = ownerSide()) m_bFill = owner->GetShowFullImage();
}

void CGUIPicFrame::SetProperty(CGUIPicFrame* source) {
  m_nRotation = source->m_nRotation;
  m_bFill = source->m_bFill;
  m_bOriginalSize = source->m_bOriginalSize;
  m_rcVisible = source->m_rcVisible;
  int width = 0, height = 0;
  GetWidthHeight(width, height);
  m_rcPicture.SetRect(0, 0, width, height);
}

void CGUIPicFrame::SetProperty(TemplateItem* item) {
  if (item->iRotationImageText < 0) {
    // A frame that turns its pictures itself.
    AutoRotate();
  } else {
    m_nRotation = normalisedRotation(rotationOfItem(item->iRotationImageText));
  }
  m_bFill = item->iShowImage == 1 ? 1 : 0;
  m_bOriginalSize = item->iShowImage > 1 ? 1 : 0;
  int width = 0, height = 0;
  GetWidthHeight(width, height);
  m_rcPicture.SetRect(0, 0, width, height);
  if ((m_bFill || m_bOriginalSize) && m_nPictureWidth > 0 && m_nPictureHeight > 0) {
    const bool turned = quarterTurned(m_nRotation);
    const double w = turned ? height : width;
    const double h = turned ? width : height;
    const FRECT& crop = item->cropFRect;
    CRect visible;
    visible.left = roundHalfUp(w * crop.left / m_nPictureWidth);
    visible.top = roundHalfUp(h * crop.top / m_nPictureHeight);
    visible.right = visible.left + roundHalfUp(w * std::fabs(crop.right - crop.left) / m_nPictureWidth);
    visible.bottom = visible.top + roundHalfUp(h * std::fabs(crop.bottom - crop.top) / m_nPictureHeight);
    if (m_nRotation != 0) visible = TransformRect(visible, static_cast<int>(w), static_cast<int>(h), 360 - m_nRotation);
    m_rcVisible = visible;
  } else {
    m_rcVisible = m_rcPicture;
  }
  m_bBorder = item->bBorder ? 1 : 0;
  m_nBorderWidth = item->iBorderWidth;
  m_rgbBorder = item->rgbBorder;
}

void CGUIPicFrame::AutoRotate() {
  CRect client;
  GetClientRect(&client);
  const int fw = client.Width(), fh = client.Height();
  const int pw = m_nPictureWidth, ph = m_nPictureHeight;
  if (pw == ph || fw == fh || std::abs(fw - fh) == 1 || (fw < fh) == (pw < ph)) {
    m_nRotation = 0;
  } else {
    m_nRotation = 90;
  }
}

// -------------------------------------------------------------------- fit

void CGUIPicFrame::GetWidthHeight(int& width, int& height) {
  m_bFittedWidth = 0;
  m_bFittedHeight = 0;
  const bool turned = quarterTurned(m_nRotation);
  const long long W = turned ? m_nPictureHeight : m_nPictureWidth;
  const long long H = turned ? m_nPictureWidth : m_nPictureHeight;
  if (m_bOriginalSize) {
    const double pelsX = m_fPelsPerMMX > 0 ? m_fPelsPerMMX : kDefaultPixelsPerMM;
    const double pelsY = m_fPelsPerMMY > 0 ? m_fPelsPerMMY : kDefaultPixelsPerMM;
    width = clampedSize(static_cast<double>(W) / pelsX);
    height = clampedSize(static_cast<double>(H) / pelsY);
    if (m_fPreviewResX != 0 && m_fPreviewResY != 0) {
      width = clampedSize(static_cast<double>(width) * m_fPreviewResX);
      height = clampedSize(static_cast<double>(height) * m_fPreviewResY);
    }
  } else {
    CRect client;
    GetClientRect(&client);
    const long long cw = std::max(1, client.Width());
    const long long ch = std::max(1, client.Height());
    if (W <= 0 || H <= 0) {
      width = height = 1;
      return;
    }
    const bool taller = static_cast<double>(W) / cw < static_cast<double>(H) / ch;
    if ((m_bFill != 0) != taller) {
      height = static_cast<int>(ch);
      width = clampedSize(static_cast<double>(ch * W / H));
      m_bFittedHeight = 1;
    } else {
      width = static_cast<int>(cw);
      height = clampedSize(static_cast<double>(cw * H / W));
      m_bFittedWidth = 1;
    }
  }
  if (width == 0) width = 1;
  if (height == 0) height = 1;
}

void CGUIPicFrame::CalculateDefaultPictureRect() {
  int w = 0, h = 0;
  GetWidthHeight(w, h);
  m_rcPicture.SetRect(0, 0, w, h);
  if (m_bFill || m_bOriginalSize) {
    CRect client;
    GetClientRect(&client);
    const int cw = client.Width(), ch = client.Height();
    m_rcVisible.SetRect((w - cw) / 2, (h - ch) / 2, (cw + w) / 2, (ch + h) / 2);
  } else {
    m_rcVisible = m_rcPicture;
  }
}

CRect CGUIPicFrame::TransformRect(CRect rect, int width, int height, int angle) {
  // Corners mapped and their bounding box: a quarter turn counter-clockwise
  // (90) or clockwise (270) of a picture of width x height.
  auto map = [&](int x, int y) -> CPoint {
    if (angle == 90) return CPoint(y, width - x);
    if (angle == 270) return CPoint(height - y, x);
    return CPoint(x, y);
  };
  if (angle != 90 && angle != 270) return rect;
  const CPoint a = map(rect.left, rect.top);
  const CPoint b = map(rect.right, rect.bottom);
  return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void CGUIPicFrame::ScaleBitmap() {
  if (!m_pDib) return;
  const int w = m_rcPicture.Width();
  const int h = m_rcPicture.Height();
  // An original-size picture of a file that claims a tiny resolution
  // would need a bitmap of any size: bounded before it is made.
  if (!withinImageBound(w, h)) {
    logPicFrame("CGUIPicFrame::ScaleBitmap: a display size past the image bound");
    return;
  }
  const bool turned = quarterTurned(m_nRotation);
  HBITMAP scaled = m_pDib->ScaleHBMP(turned ? h : w, turned ? w : h, 0, 0, 0.0f, 0, 0, 0, 0);
  if (scaled == nullptr) return;
  HBITMAP shown = scaled;
  if (m_nRotation == 90 || m_nRotation == 180 || m_nRotation == 270) {
    shown = m_pDib->RotateBitmap(scaled, static_cast<float>(m_nRotation) / 180.0f);
    if (shown == nullptr) return;
  }
  m_hDisplay = shown;
  m_bActive = 1;
  InvalidateFrame();
}

void CGUIPicFrame::DeleteBitmap() {
  m_hDisplay = nullptr;
  m_strPath.Empty();
  m_bActive = 0;
  m_bFill = 1;
  m_bOriginalSize = 0;
  m_bBorder = 0;
  m_nRotation = 0;
  // An emptied frame takes its next picture unturned.
  m_item.iRotationImageText = 0;
  InvalidateFrame();
  if (m_toolTip.m_hWnd) m_toolTip.Activate(FALSE);
}

TemplateItem* CGUIPicFrame::GetTemplateItem() {
  CRect visible = m_rcVisible;
  CRect picture = m_rcPicture;
  if (quarterTurned(m_nRotation)) {
    const int pw = m_rcPicture.Width(), ph = m_rcPicture.Height();
    visible = TransformRect(visible, pw, ph, m_nRotation);
    picture = TransformRect(picture, pw, ph, m_nRotation);
  }
  const double pw = picture.Width();
  const double ph = picture.Height();
  FRECT crop{};
  crop.left = pw != 0 ? static_cast<float>(m_nPictureWidth * visible.left / pw) : 0.0f;
  crop.top = ph != 0 ? static_cast<float>(m_nPictureHeight * visible.top / ph) : 0.0f;
  crop.right = crop.left + (pw != 0 ? static_cast<float>(visible.Width() * m_nPictureWidth / pw) : 0.0f);
  crop.bottom = crop.top + (ph != 0 ? static_cast<float>(visible.Height() * m_nPictureHeight / ph) : 0.0f);
  m_item.cropFRect = crop;

  std::free(m_item.lpPathStr);
  m_item.lpPathStr = nullptr;
  m_item.iszPathStr = 0;
  const int length = m_strPath.GetLength();
  if (auto* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1))) {
    std::memcpy(copy, m_strPath.GetString(), static_cast<std::size_t>(length) + 1);
    m_item.lpPathStr = copy;
    m_item.iszPathStr = length;
  }
  std::free(m_item.lpTextStr);
  m_item.lpTextStr = static_cast<char*>(std::calloc(1, 1));
  m_item.iszTextSize = 0;
  m_item.iShowImage = m_bOriginalSize ? 2 : m_bFill;
  m_item.iRotation = 0;
  m_item.iRotationImageText = m_nRotation == 0 ? 0 : 360 - m_nRotation;
  m_item.bBorder = m_bBorder;
  m_item.rgbBorder = m_rgbBorder;
  m_item.iBorderWidth = m_nBorderWidth;
  m_item.rgbBkgnd = m_rgbBackground;
  return &m_item;
}

// -------------------------------------------------------------- fit modes

void CGUIPicFrame::ShowFullImage(int fill) {
  m_bOriginalSize = 0;
  m_bFill = fill;
  CalculateDefaultPictureRect();
  ScaleBitmap();
}

void CGUIPicFrame::ShowOriginalSizeImage() {
  m_bOriginalSize = 1;
  m_bFill = 0;
  CalculateDefaultPictureRect();
  ScaleBitmap();
}

void CGUIPicFrame::OnShowFullImage() {
  ShowFullImage(0);
  DestroyPopupMenu();
  PostFrameModified();
}

void CGUIPicFrame::OnSlideImage() {
  ShowFullImage(1);
  DestroyPopupMenu();
  PostFrameModified();
}

void CGUIPicFrame::OnOriginalSizeImage() {
  ShowOriginalSizeImage();
  DestroyPopupMenu();
  PostFrameModified();
}

void CGUIPicFrame::CTActivateToolTip() {
  if (m_toolTip.m_hWnd) m_toolTip.Activate(TRUE);
}

void CGUIPicFrame::CTShowContextMenu() {
  m_bForcedMenu = 1;
  OnRButtonDown(0, CPoint(10, 10));
}

// ------------------------------------------------------------------ mouse

bool CGUIPicFrame::clientHas(CPoint point) {
  CRect client;
  GetClientRect(&client);
  return client.PtInRect(point) != FALSE;
}

void CGUIPicFrame::cancelLeaveTracking() {
  if (!m_bTracking) return;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_CANCEL, m_hWnd, 0};
  ::TrackMouseEvent(&track);
  m_bTracking = 0;
}

void CGUIPicFrame::UpdatePicRect(UINT flags, CPoint point) {
  m_bPanning = 0;
  m_bResizing = 0;
  if (clientHas(point) && m_hDisplay) {
    CPoint screen = point;
    ClientToScreen(&screen);
    m_ptLast = screen;
    SetCapture();
    m_bPanning = 1;
    m_rcSavedVisible = m_rcVisible;
  }
  if ((flags & MK_LBUTTON) && !m_bTracking && m_bInteractive) {
    SetCapture();
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
    if (::TrackMouseEvent(&track)) m_bTracking = 1;
  }
  if (!IsEmpty()) {
    if (CGUIFrameOwner* owner = ownerSide()) owner->MakeActiveFrame(this, 1);
  }
}

void CGUIPicFrame::OnLButtonDown(UINT flags, CPoint point) { UpdatePicRect(flags | MK_LBUTTON, point); }

// A button window's class takes double clicks: a second press soon after
// the first is a press all the same, so that a picture pans again at once.
void CGUIPicFrame::OnLButtonDblClk(UINT flags, CPoint point) { UpdatePicRect(flags | MK_LBUTTON, point); }

void CGUIPicFrame::chooseCursor(CPoint point) {
  int kind = kCursorArrow;
  const bool showWhole = !m_bFill && !m_bOriginalSize;
  if (clientHas(point) && !showWhole && m_hDisplay) {
    if (m_bOriginalSize) {
      CRect client;
      GetClientRect(&client);
      const bool taller = m_rcPicture.Height() > client.Height();
      const bool wider = m_rcPicture.Width() > client.Width();
      kind = taller && wider ? kCursorSizeAll : taller ? kCursorSizeNS : wider ? kCursorSizeWE : kCursorArrow;
    } else if (m_bFittedHeight) {
      kind = kCursorSizeWE;
    } else if (m_bFittedWidth) {
      kind = kCursorSizeNS;
    }
  }
  m_nCursorKind = kind;
  LPCSTR id = kind == kCursorSizeWE    ? IDC_SIZEWE
              : kind == kCursorSizeNS  ? IDC_SIZENS
              : kind == kCursorSizeAll ? IDC_SIZEALL
                                       : IDC_ARROW;
  ::SetCursor(::LoadCursorA(nullptr, id));
}

void CGUIPicFrame::pan(CPoint point) {
  CPoint current = point;
  ClientToScreen(&current);
  m_ptCurrent = current;
  const int dx = m_ptLast.x - current.x;
  const int dy = m_ptLast.y - current.y;
  CRect client;
  GetClientRect(&client);
  const bool vertical = m_bFittedWidth || (m_bOriginalSize && m_rcPicture.Height() >= client.Height());
  const bool horizontal = m_bFittedHeight || (m_bOriginalSize && m_rcPicture.Width() >= client.Width());
  if (vertical) m_rcVisible.OffsetRect(0, dy);
  if (horizontal) m_rcVisible.OffsetRect(dx, 0);
  // Never beyond the picture: first its right and bottom edges, then its
  // left and top ones.
  if (m_rcVisible.right > m_rcPicture.right) m_rcVisible.OffsetRect(m_rcPicture.right - m_rcVisible.right, 0);
  if (m_rcVisible.bottom > m_rcPicture.bottom) m_rcVisible.OffsetRect(0, m_rcPicture.bottom - m_rcVisible.bottom);
  if (m_rcVisible.left < m_rcPicture.left) m_rcVisible.OffsetRect(m_rcPicture.left - m_rcVisible.left, 0);
  if (m_rcVisible.top < m_rcPicture.top) m_rcVisible.OffsetRect(0, m_rcPicture.top - m_rcVisible.top);
  PostFrameModified();
  m_ptLast = current;
  DrawFrame();
}

void CGUIPicFrame::OnMouseMove(UINT flags, CPoint point) {
  if (!(flags & MK_LBUTTON)) {
    chooseCursor(point);
  } else if (m_bPanning && (m_bFill || m_bOriginalSize) && m_hDisplay) {
    pan(point);
  }
  if (!clientHas(point) && CWnd::GetCapture() == this) ::ReleaseCapture();
}

void CGUIPicFrame::OnLButtonUp(UINT, CPoint) {
  if (CWnd::GetCapture() == this) ::ReleaseCapture();
  m_bPanning = 0;
  m_bResizing = 0;
  if (m_bTracking) {
    cancelLeaveTracking();
    m_rcSavedVisible = m_rcVisible;
  }
  InvalidateFrame();
}

LRESULT CGUIPicFrame::OnMouseLeave() {
  if (!m_bInteractive) return 1;
  m_bTracking = 0;
  if (m_bPanning) {
    // A press that leaves the frame was no pan: it drags the picture out.
    m_rcVisible = m_rcSavedVisible;
    DrawFrame();
    m_bPanning = 0;
    if (m_bDragOutEnabled) DoDragFile();
  }
  m_bPanning = 0;
  return 1;
}

BOOL CGUIPicFrame::OnSetCursor(CWnd*, UINT hitTest, UINT) {
  if (hitTest != HTCLIENT) return FALSE;
  if (m_nCursorKind == kCursorSizeAll) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
  } else if (m_nCursorKind == kCursorArrow) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  }
  return TRUE;
}

// ------------------------------------------------------------------- menu

void CGUIPicFrame::OnRButtonDown(UINT, CPoint point) {
  Default();
  if (!((!IsEmpty() && m_hDisplay && m_bInteractive) || m_bForcedMenu)) return;
  if (CGUIFrameOwner* owner = ownerSide()) owner->MakeActiveFrame(this, 1);
  CreateFramePopupMenu();
  if (!m_menu.m_hMenu) return;
  SetPopupMenuChecks();
  CPoint screen = point;
  ClientToScreen(&screen);
  m_menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CGUIPicFrame::SetPopupMenuChecks() {
  auto check = [&](DWORD bit, UINT id, bool on) {
    if (m_dwMenuStyle & bit) m_menu.CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  };
  check(kMenuShowWhole, kShowWholeCommand, !m_bOriginalSize && !m_bFill);
  check(kMenuFill, kFillCommand, !m_bOriginalSize && m_bFill);
  check(kMenuOriginalSize, kOriginalSizeCommand, m_bOriginalSize != 0);
  if (!(m_dwMenuStyle & kMenuBorder)) return;
  m_menu.CheckMenuItem(kShowBorderCommand, MF_BYCOMMAND | (m_bBorder ? MF_CHECKED : MF_UNCHECKED));
  const UINT enable = m_bBorder ? MF_ENABLED : MF_GRAYED;
  m_menu.EnableMenuItem(kBorderColourCommand, MF_BYCOMMAND | enable);
  if (m_nMenuPositions[7] >= 0) m_menu.EnableMenuItem(m_nMenuPositions[7], MF_BYPOSITION | enable);
  const int widths[3] = {2, 5, 10};
  const UINT items[3] = {kThinBorderItem, kMediumBorderItem, kThickBorderItem};
  if (std::find(std::begin(widths), std::end(widths), m_nBorderWidth) == std::end(widths)) return;
  for (int i = 0; i < 3; ++i)
    m_borderMenu.CheckMenuItem(items[i], MF_BYCOMMAND | (widths[i] == m_nBorderWidth ? MF_CHECKED : MF_UNCHECKED));
}

// ------------------------------------------------------------------- drag

void CGUIPicFrame::DoDragFile() {
  if (!m_cfFileDrag || m_strPath.IsEmpty()) return;
  const int length = m_strPath.GetLength();
  if (length >= static_cast<int>(MAX_PATH) - 1) return;  // no room in the block: never cut
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kDragBlockBytes);
  if (!block) return;
  auto* bytes = static_cast<BYTE*>(::GlobalLock(block));
  if (!bytes) {
    ::GlobalFree(block);
    return;
  }
  DROPFILES header{};
  header.pFiles = sizeof header;
  header.fWide = FALSE;
  std::memcpy(bytes, &header, sizeof header);
  std::memcpy(bytes + sizeof header, m_strPath.GetString(), static_cast<std::size_t>(length));
  ::GlobalUnlock(block);

  COleDataSource data;
  data.CacheGlobalData(static_cast<CLIPFORMAT>(m_cfFileDrag), block);
  m_bDragging = 1;
  CAlbumDropSource source;
  source.InitPointerToFrame(this);
  data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &source);
  data.Empty();
  m_bDragging = 0;
}
