/*
 * Shows a list of pictures in a static control, either one after another on a timer or, in adjust
 * mode, as a single picture with a rectangle the user can move and resize. InitializeImages must
 * come first: it filters the files, stores the page size and converts the page's rectangles to
 * pixels. PlayPreview then shows the image or starts the timer. The mouse handlers pass through
 * idle, pressed and dragging, changing the rectangle in pixels, and GetBindingRect turns it back
 * into page units.
 */
#include "center/controls/ThreeDPreviewCtrl.h"

#include "center/util/IPTKInterface.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kAdjustTip = 24203;
// How near an edge the pointer grabs it, and how far inside the image
// area the page's rectangle is first placed.
constexpr int kEdgeReach = 3;
constexpr SIZE kDragBorder{2, 2};
// 600 page units an inch at 75 pixels an inch.
constexpr float kScaledUnits = 600.0f;
// Multiplied together, the two constants enlarge a page size eight times: 600 / 75 = 8.
constexpr float kScaledFactor = 0.013333334f;

// Only a rectangle with neither width nor height counts as empty, which is narrower than the test
// of CRect itself.
bool rectEmpty(const CRect& r) { return r.right == r.left && r.bottom == r.top; }

}  // namespace

BEGIN_MESSAGE_MAP(ThreeDPreviewCtrl, CStatic)
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

ThreeDPreviewCtrl::ThreeDPreviewCtrl() {
  m_nMinWidth = 0;
  m_nMinHeight = 0;
  ClearImages();
}

ThreeDPreviewCtrl::~ThreeDPreviewCtrl() {
  ClearImages();
  if (m_toolTip.m_hWnd) m_toolTip.DestroyWindow();
  m_files.RemoveAll();
}

// Keeps the window's height and sets its width to the page's aspect: a page of 300 x 200 on a
// window 200 high gives 1.5 and a width of 300. A height of zero or less gives a square. The
// tooltip is made once, however often this is called.
void ThreeDPreviewCtrl::Initialize3DControl(float width, float height) {
  if (!m_hWnd) return;
  if (!m_toolTip.m_hWnd && m_toolTip.Create(this)) {
    m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
    m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
    m_toolTip.Activate(TRUE);
    // Through the resource chain: the text is the controls' resource
    // library's, not the program's.
    CString tip;
    tip.LoadString(kAdjustTip);
    m_toolTip.AddTool(this, tip.GetString(), nullptr, 0);
  }
  const float factor = height > 0 ? width / height : 1.0f;
  CRect window;
  GetWindowRect(&window);
  // SetWindowPos places a child window in its parent's client coordinates.
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&window);
  const int newWidth = static_cast<int>(static_cast<float>(window.Height()) * factor);
  SetWindowPos(nullptr, window.left, window.top, newWidth, window.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Resets the state but keeps the file list and the smallest rectangle size. With m_posCurrent
// null, ShowCurrentImage does nothing.
void ThreeDPreviewCtrl::ClearImages() {
  stopTimer();
  // The scaled bitmap lives in the image's slot; the next scaling replaces it.
  m_hScaled = nullptr;
  m_posCurrent = nullptr;
  m_posLast = nullptr;
  m_rcBinding.SetRectEmpty();
  m_rcImageArea.SetRectEmpty();
  m_ptLast = CPoint(0, 0);
  m_ptPress = CPoint(0, 0);
  m_nPreviewType = 0;
  m_fHeight = 0;
  m_fWidth = 0;
  m_nDragState = kIdle;
  m_nHitZone = kNoZone;
  m_fAspect = 1.0f;
  m_bBindingChanged = 1;
  m_strShown.Empty();
}

int ThreeDPreviewCtrl::InitializeImages(CStringList& files, UINT type, DWORD paperSize, float width, float height,
                                        CRect area, CRect binding) {
  m_files.RemoveAll();
  // Read before ClearImages empties it, so that a rectangle the user has placed survives a new set
  // of images; the binding argument counts only when there is none yet.
  const CRect remembered = m_rcBinding;
  ClearImages();
  m_nPreviewType = type;
  m_image.SetPaperSize(paperSize);

  CIPTKInterface toolkit;
  for (POSITION at = files.GetHeadPosition(); at != nullptr;) {
    CString name = files.GetNext(at);
    if (toolkit.IsValidImageFile(name)) m_files.AddTail(name);
  }
  // With no usable file the control stays cleared, and the remembered rectangle is not put back.
  if (m_files.IsEmpty()) return 0;

  if (m_hWnd) {
    CClientDC dc(this);
    // The smallest rectangle is a quarter of an inch each way, rounded: 24 pixels at 96 dots an
    // inch.
    m_nMinWidth = static_cast<int>(dc.GetDeviceCaps(LOGPIXELSX) * 0.25 + 0.5);
    m_nMinHeight = static_cast<int>(dc.GetDeviceCaps(LOGPIXELSY) * 0.25 + 0.5);
  }
  m_posCurrent = m_files.GetHeadPosition();
  m_posLast = m_files.GetTailPosition();
  // The page size must be set before RectScaleDown is called, which divides by the units per pixel
  // derived from it.
  m_fWidth = width;
  m_fHeight = height;
  // ClearImages has set this flag; from here on only a drag raises it.
  m_bBindingChanged = 0;
  m_rcImageArea = RectScaleDown(area);
  m_rcBinding = rectEmpty(remembered) ? RectScaleDown(binding) : remembered;
  m_rcBinding.left = std::max(m_rcBinding.left, m_rcImageArea.left + kEdgeReach);
  m_rcBinding.right = std::min(m_rcBinding.right, m_rcImageArea.right - kEdgeReach);
  m_rcBinding.top = std::max(m_rcBinding.top, m_rcImageArea.top + kEdgeReach);
  m_rcBinding.bottom = std::min(m_rcBinding.bottom, m_rcImageArea.bottom - kEdgeReach);
  // Taken after the limits above, so that dragging an edge keeps the shape the rectangle really
  // has.
  if (m_rcBinding.Height() > 0)
    m_fAspect = static_cast<float>(m_rcBinding.Width()) / static_cast<float>(m_rcBinding.Height());
  return 1;
}

// ---------------------------------------------------------------- units

CRect ThreeDPreviewCtrl::RectScaleDown(CRect& rect) {
  CRect window(0, 0, 0, 0);
  if (m_hWnd) GetWindowRect(&window);
  const int wc = window.Width(), hc = window.Height();
  if (wc == 0 || hc == 0 || rect.Width() <= 0 || rect.Height() <= 0) return CRect(0, 0, 0, 0);
  const float ux = m_fWidth / static_cast<float>(wc);
  const float uy = m_fHeight / static_cast<float>(hc);
  if (ux == 0 || uy == 0) return CRect(0, 0, 0, 0);
  CRect r;
  r.left = static_cast<int>(static_cast<float>(rect.left) / ux);
  r.top = static_cast<int>(static_cast<float>(rect.top) / uy);
  r.right = static_cast<int>(static_cast<float>(rect.Width()) / ux + static_cast<float>(r.left) + 0.5f);
  r.bottom = static_cast<int>(static_cast<float>(rect.Height()) / uy + static_cast<float>(r.top) + 0.5f);
  return r;
}

// The way back from pixels to page units: on the same page of 600 units over 300 pixels, 45 to 105
// becomes 90 to 210. With scaled set the page counts as eight times larger, and the same edges
// become 720 and 1680.
CRect ThreeDPreviewCtrl::RectScaleUp(CRect& rect, int scaled) {
  CRect window(0, 0, 0, 0);
  if (m_hWnd) GetWindowRect(&window);
  const int wc = window.Width(), hc = window.Height();
  if (wc == 0 || hc == 0 || rect.Width() < 1 || rect.Height() < 1) return CRect(0, 0, 0, 0);
  float width = m_fWidth, height = m_fHeight;
  if (scaled) {
    width = width * kScaledUnits * kScaledFactor;
    height = height * kScaledUnits * kScaledFactor;
  }
  const float rx = width / static_cast<float>(wc);
  const float ry = height / static_cast<float>(hc);
  CRect r;
  r.left = static_cast<int>(static_cast<float>(rect.left) * rx);
  r.top = static_cast<int>(static_cast<float>(rect.top) * ry);
  r.right = static_cast<int>(rx * static_cast<float>(rect.Width()) + static_cast<float>(r.left) + 0.5f);
  r.bottom = static_cast<int>(ry * static_cast<float>(rect.Height()) + static_cast<float>(r.top) + 0.5f);
  return r;
}

CRect ThreeDPreviewCtrl::GetBindingRect(int scaled) { return RectScaleUp(m_rcBinding, scaled); }

// ------------------------------------------------------------ animation

void ThreeDPreviewCtrl::startTimer(UINT interval) {
  // The interval is stored only when the timer really starts, so a nonzero m_nInterval means that
  // one is running; stopTimer relies on this.
  if (m_hWnd && SetTimer(kPlayTimer, interval, nullptr)) m_nInterval = interval;
}

void ThreeDPreviewCtrl::stopTimer() {
  if (m_nInterval == 0) return;
  if (m_hWnd) KillTimer(kPlayTimer);
  m_nInterval = 0;
}

void ThreeDPreviewCtrl::PlayPreview() {
  if (m_files.IsEmpty()) return;
  if (m_nPreviewType == kAdjustMode) {
    ShowCurrentImage();
    DrawBindingRect();
  } else {
    // The first image appears when this interval has passed, not at once.
    startTimer(kImageInterval);
  }
}

void ThreeDPreviewCtrl::StopPreview() {
  // The position is kept, so the next PlayPreview goes on with the image that was due.
  if (m_nPreviewType != kAdjustMode) stopTimer();
}

void ThreeDPreviewCtrl::OnTimer(UINT_PTR id) {
  if (id != kPlayTimer) return;
  // Each tick stops the timer and starts it anew, because the wait after the last image has its
  // own length. A list with one file takes the last-image branch every time.
  stopTimer();
  // After ClearImages the old names stay listed but nothing is current:
  // nothing more is shown until the next InitializeImages.
  if (m_posCurrent == nullptr) return;
  ShowCurrentImage();
  if (m_posCurrent == m_posLast) {
    m_posCurrent = m_files.GetHeadPosition();
    startTimer(kLastImageInterval);
  } else {
    // Called only to move the position on; the name it returns is not needed.
    m_files.GetNext(m_posCurrent);
    startTimer(kImageInterval);
  }
}

void ThreeDPreviewCtrl::ShowCurrentImage() {
  if (m_posCurrent == nullptr || !m_hWnd) return;
  // GetNext advances the position it is given, so a copy is used and the current image stays
  // current.
  POSITION at = m_posCurrent;
  const CString file = m_files.GetNext(at);
  if (file.IsEmpty()) return;
  CIPTKInterface toolkit;
  auto dib = static_cast<HGLOBAL>(toolkit.LoadDIBFromFile(file));
  // A file that cannot be loaded leaves the previous image on display.
  if (dib == nullptr) return;
  HBITMAP made = nullptr;
  {
    CClientDC dc(this);
    // The bitmap also stays in m_image, where ScaleHBMP below finds it; the handle here only tells
    // whether it was made.
    made = m_image.CreateHBMPFromDIB(dib, &dc);
  }
  ::GlobalFree(dib);
  if (made == nullptr) return;
  CRect client;
  GetClientRect(&client);
  HBITMAP scaled = m_image.ScaleHBMP(client.Width(), client.Height(), 1, 0, 0.0f, 0, 0, 0, 0);
  if (scaled == nullptr) return;
  m_hScaled = scaled;
  m_strShown = file;
  // No erasing is needed, since OnPaint copies the bitmap over the client area.
  InvalidateRect(nullptr, FALSE);
}

// ------------------------------------------------------------- painting

void ThreeDPreviewCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (m_hScaled) {
    CDC memory;
    if (memory.CreateCompatibleDC(&dc)) {
      // The old bitmap goes back before the memory context is destroyed, so that the scaled one is
      // not left selected in it.
      HGDIOBJ old = ::SelectObject(memory.m_hDC, m_hScaled);
      dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
      ::SelectObject(memory.m_hDC, old);
    }
    if (m_nPreviewType == kAdjustMode) DrawBindingRect();
  }
  CBrush black(RGB(0, 0, 0));
  // Drawn last, or the image would cover the border. Without an image the border is all that is
  // painted.
  dc.FrameRect(&client, &black);
}

void ThreeDPreviewCtrl::DrawBindingRect() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  CPen dotted(PS_DOT, 1, RGB(255, 255, 0));
  CPen* old = dc.SelectObject(&dotted);
  // The background colour fills the gaps of the dotted pen, so the outline alternates yellow and
  // black and shows on light and dark pictures alike.
  dc.SetBkColor(RGB(0, 0, 0));
  const CRect& r = m_rcBinding;
  dc.MoveTo(r.left, r.top);
  dc.LineTo(r.left, r.bottom);
  dc.LineTo(r.right, r.bottom);
  dc.LineTo(r.right, r.top);
  dc.LineTo(r.left, r.top);
  dc.SelectObject(old);
}

// ---------------------------------------------------------------- mouse

void ThreeDPreviewCtrl::SetCursorType(CPoint p) {
  const CRect& r = m_rcBinding;
  const bool betweenTopAndBottom = r.top <= p.y && p.y <= r.bottom;
  const bool betweenLeftAndRight = r.left <= p.x && p.x <= r.right;
  CRect inner = r;
  inner.DeflateRect(kEdgeReach, kEdgeReach);
  if (std::abs(p.x - r.left) <= kEdgeReach && betweenTopAndBottom) {
    m_nHitZone = kLeftEdge;
  } else if (std::abs(p.x - r.right) <= kEdgeReach && betweenTopAndBottom) {
    m_nHitZone = kRightEdge;
  } else if (std::abs(p.y - r.top) <= kEdgeReach && betweenLeftAndRight) {
    m_nHitZone = kTopEdge;
  } else if (std::abs(p.y - r.bottom) <= kEdgeReach && betweenLeftAndRight) {
    m_nHitZone = kBottomEdge;
  } else if (inner.PtInRect(p)) {
    m_nHitZone = kInside;
  } else {
    m_nHitZone = kNoZone;
  }
}

// Returns the rectangle for a pointer position without storing it. A dragged edge follows the
// pointer, and the two neighbouring edges move evenly to keep the aspect. From (90, 40) - (210,
// 160) with aspect 1, pulling the right edge to 190 gives width 100 and d = (120 - 100) / 2 = 10,
// so top becomes 50 and bottom 150. When the rectangle grows, d is negative and they move
// outwards.
CRect ThreeDPreviewCtrl::CalculateDraggedRect(CPoint point) {
  const CRect old = m_rcBinding;
  const int L = old.left, T = old.top, R = old.right, B = old.bottom;
  const float a = m_fAspect > 0 ? m_fAspect : 1.0f;
  CRect c = old;
  switch (m_nHitZone) {
    case kLeftEdge:
    case kRightEdge: {
      if (m_nHitZone == kLeftEdge) {
        // The edge stops 3 pixels short of the opposite one, so the rectangle never turns inside
        // out.
        c.left = std::min(static_cast<int>(point.x), R - kEdgeReach);
      } else {
        c.right = std::max(static_cast<int>(point.x), L + kEdgeReach);
      }
      const float w = static_cast<float>(c.right - c.left);
      const int d = static_cast<int>(static_cast<float>(B - T) - w / a) / 2;
      c.top = T + d;
      c.bottom = B - d;
      break;
    }
    case kTopEdge:
    case kBottomEdge: {
      if (m_nHitZone == kTopEdge) {
        c.top = std::min(static_cast<int>(point.y), B - kEdgeReach);
      } else {
        c.bottom = std::max(static_cast<int>(point.y), T + kEdgeReach);
      }
      const float h = static_cast<float>(c.bottom - c.top);
      const int d = static_cast<int>(static_cast<float>(R - L) - a * h) / 2;
      c.left = L + d;
      c.right = R - d;
      break;
    }
    case kInside:
      c.OffsetRect(point.x - m_ptLast.x, point.y - m_ptLast.y);
      break;
    default:
      return old;
  }
  const CRect& area = m_rcImageArea;
  auto insideX = [&](int x) { return x > area.left && x < area.right && x > 0; };
  auto insideY = [&](int y) { return y > area.top && y < area.bottom && y > 0; };
  // A result that touches or leaves the image area, or is too small, is refused whole. m_ptLast
  // then stays at the last accepted point, so a later accepted move covers the full distance and
  // the rectangle is back in step with the pointer.
  if (!insideX(c.left) || !insideX(c.right) || !insideY(c.top) || !insideY(c.bottom) || c.Width() < m_nMinWidth ||
      c.Height() < m_nMinHeight)
    return old;
  m_ptLast = point;
  return c;
}

void ThreeDPreviewCtrl::OnMouseMove(UINT, CPoint point) {
  if (m_nPreviewType == kAdjustMode) {
    if (m_nDragState == kIdle) {
      SetCursorType(point);
      // WM_SETCURSOR came before this move, with the zone of the last one.
      showZoneCursor();
    } else if (m_nDragState == kPressed) {
      m_bBindingChanged = 1;
      // The first move starts from the press point: a rectangle grabbed inside does not shift yet,
      // and a grabbed edge goes to where it was pressed. There is no earlier drag outline to
      // remove, hence the null pointer below.
      const CRect moved = CalculateDraggedRect(m_ptPress);
      CClientDC dc(this);
      dc.DrawDragRect(&moved, kDragBorder, nullptr, kDragBorder);
      m_rcBinding = moved;
      m_nDragState = kDragging;
    } else if (m_nDragState == kDragging) {
      m_bBindingChanged = 1;
      const CRect moved = CalculateDraggedRect(point);
      CClientDC dc(this);
      // DrawDragRect removes the outline at the old rectangle while it draws the new one, so
      // m_rcBinding may change only after this call.
      dc.DrawDragRect(&moved, kDragBorder, &m_rcBinding, kDragBorder);
      m_rcBinding = moved;
    }
  }
  Default();
}

void ThreeDPreviewCtrl::showZoneCursor() {
  LPCSTR id = IDC_ARROW;
  // During a drag the zone stays as it was at the press, so the cursor does not change when the
  // pointer runs ahead of the rectangle.
  if (m_nHitZone == kLeftEdge || m_nHitZone == kRightEdge) id = IDC_SIZEWE;
  if (m_nHitZone == kTopEdge || m_nHitZone == kBottomEdge) id = IDC_SIZENS;
  if (m_nHitZone == kInside) id = IDC_SIZEALL;
  ::SetCursor(::LoadCursorA(nullptr, id));
}

BOOL ThreeDPreviewCtrl::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (hitTest != HTCLIENT) return CStatic::OnSetCursor(window, hitTest, message);
  showZoneCursor();
  return TRUE;
}

void ThreeDPreviewCtrl::OnLButtonDown(UINT, CPoint point) {
  // The zone comes from the last mouse move; a press away from the rectangle starts nothing.
  if (m_nPreviewType == kAdjustMode && m_nHitZone != kNoZone) {
    m_ptLast = point;
    m_ptPress = point;
    m_nDragState = kPressed;
    // Capture keeps the moves and the button release coming when the pointer leaves the control.
    SetCapture();
  }
  Default();
}

// The static class takes double clicks: a second press soon after the
// first grabs the rectangle all the same.
void ThreeDPreviewCtrl::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void ThreeDPreviewCtrl::OnLButtonUp(UINT, CPoint) {
  if (m_nDragState == kDragging) {
    {
      CClientDC dc(this);
      const CRect none(0, 0, 0, 0);
      // An empty new rectangle of zero thickness only removes the last drag outline.
      dc.DrawDragRect(&none, SIZE{0, 0}, &m_rcBinding, kDragBorder);
    }
    if (CWnd* parent = GetParent()) {
      CRect place;
      GetWindowRect(&place);
      parent->ScreenToClient(&place);
      parent->InvalidateRect(&place, TRUE);
    }
    // Only a real drag redraws the outline; a press and release without a move leaves the
    // rectangle unchanged.
    DrawBindingRect();
  }
  if (m_nPreviewType == kAdjustMode) {
    m_nDragState = kIdle;
    // The next mouse move finds the zone afresh for the rectangle's new place.
    m_nHitZone = kNoZone;
    if (CWnd::GetCapture() == this) ::ReleaseCapture();
  }
  Default();
}

BOOL ThreeDPreviewCtrl::PreTranslateMessage(MSG* message) {
  // The tooltip learns of the pointer only through relayed messages, so outside adjust mode its
  // hint does not appear.
  if (m_nPreviewType == kAdjustMode && m_toolTip.m_hWnd) m_toolTip.RelayEvent(message);
  return CStatic::PreTranslateMessage(message);
}
