/*
 * Lets the user draw, resize and move a selection over a picture the owner paints, and marks it
 * with a blinking dotted frame. OnMouseMove picks a zone while idle; a press freezes that zone,
 * and further moves go through draggedRect to a new rectangle, which is stored and sent to the
 * parent. The selection is kept in client pixels with inclusive edges and converted to bed units
 * by the window's size. A second mode draws a fixed list of areas instead, on the same timer. The
 * bed size and resolution must be set before areas are passed in dots.
 */
#include "center/controls/PreviewControl.h"

#include "platform/kernel/kernel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr UINT_PTR kAntsTimer = 1;
constexpr UINT kAntsPeriod = 500;
// How near an edge the mouse counts as on it, and the narrowest an edge
// drag leaves the rectangle.
constexpr int kGrip = 3;
constexpr int kHandleHalf = 3;
// Middle handles only on a side longer than this.
constexpr int kMiddleHandleSpan = 30;
constexpr SIZE kFrame{2, 2};
constexpr SIZE kNoFrame{0, 0};
constexpr COLORREF kAreaColour = RGB(98, 122, 182);

int rnd(double value) { return static_cast<int>(value + 0.5); }

LPCSTR cursorOf(int zone) {
  switch (zone) {
    case CPreviewControl::kZoneNew:
      return IDC_CROSS;
    case CPreviewControl::kZoneLeft:
    case CPreviewControl::kZoneRight:
      return IDC_SIZEWE;
    case CPreviewControl::kZoneTop:
    case CPreviewControl::kZoneBottom:
      return IDC_SIZENS;
    case CPreviewControl::kZoneTopLeft:
    case CPreviewControl::kZoneBottomRight:
      return IDC_SIZENWSE;
    case CPreviewControl::kZoneTopRight:
    case CPreviewControl::kZoneBottomLeft:
      return IDC_SIZENESW;
    case CPreviewControl::kZoneMove:
      return IDC_SIZEALL;
    default:
      return IDC_ARROW;
  }
}

// Single lines are used so that no brush fills the picture inside. LineTo leaves out its end
// pixel, which the next side then starts on.
void frame(CDC& dc, LONG l, LONG t, LONG r, LONG b) {
  dc.MoveTo(l, t);
  dc.LineTo(l, b);
  dc.LineTo(r, b);
  dc.LineTo(r, t);
  dc.LineTo(l, t);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPreviewControl, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CPreviewControl::CPreviewControl() = default;

CPreviewControl::~CPreviewControl() { FreeRectArray(); }

void CPreviewControl::SetScanbedDimensions(float width, float height) {
  m_fBedWidth = width;
  m_fBedHeight = height;
}

void CPreviewControl::SetScanPreviewResolution(int dpi) { m_nResolution = dpi; }

void CPreviewControl::SetDrawHandles(int draw) { m_bDrawHandles = draw; }

// ------------------------------------------------------------ the selection

void CPreviewControl::EnableSelection(int enable) {
  m_bSelectionEnabled = enable;
  // kZoneNone brings back the arrow cursor. A drag in progress keeps its mouse state, which
  // OnLButtonUp clears.
  if (!enable) m_nHitZone = kZoneNone;
}

void CPreviewControl::EnableSelection(int enable, int x, int y, int width, int height) {
  // A negative start moves the rectangle and keeps its size: x -5 with width 20 gives left 0 and
  // right 19.
  m_rcSelection.left = std::max(x, 0);
  m_rcSelection.top = std::max(y, 0);
  m_rcSelection.right = m_rcSelection.left + width - 1;
  m_rcSelection.bottom = m_rcSelection.top + height - 1;
  EnableSelection(enable);
}

void CPreviewControl::EnableSelection(int enable, float x, float y, float width, float height) {
  // The negated tests turn away NaN as well as 0; the flag and the selection then stay as they
  // were.
  if (!(m_fBedWidth > 0) || !(m_fBedHeight > 0)) return;
  const CRect window = windowInClient();
  const double w = window.Width(), h = window.Height();
  // On a window 400 pixels wide and a bed 8 wide, x 2 and width 4 become 100 and 200, so left is
  // 100 and right 299.
  EnableSelection(enable, rnd(w * x / m_fBedWidth), rnd(h * y / m_fBedHeight), rnd(w * width / m_fBedWidth),
                  rnd(h * height / m_fBedHeight));
}

void CPreviewControl::EnableSelection(int enable, RECT r) {
  if (!(m_fBedWidth > 0) || !(m_fBedHeight > 0) || m_nResolution <= 0) return;
  const CRect window = windowInClient();
  const double w = window.Width(), h = window.Height();
  const double gx = static_cast<double>(m_nResolution) * m_fBedWidth;
  const double gy = static_cast<double>(m_nResolution) * m_fBedHeight;
  // Dots count from the bottom up, so r.bottom is the upper edge. With 300 pixels for 1000 dots,
  // top 200 and bottom 500 give a pixel top of 300 - 1 - 150 = 149 and a height of 90.
  EnableSelection(enable, rnd(r.left * w / gx), static_cast<int>(h) - 1 - rnd(h * r.bottom / gy),
                  rnd(w * (r.right - r.left) / gx), rnd(h * (r.bottom - r.top) / gy));
}

CRect CPreviewControl::GetAntsRect() const { return m_rcSelection; }

FRECT CPreviewControl::CalculateSelectedPhysicalArea() const {
  const CRect window = windowInClient();
  const float w = static_cast<float>(window.Width()), h = static_cast<float>(window.Height());
  FRECT area{};
  if (w <= 0 || h <= 0) return area;
  const CRect& s = m_rcSelection;
  area.left = m_fBedWidth * static_cast<float>(s.left) / w;
  area.top = static_cast<float>(s.top) * m_fBedHeight / h;
  // The 1 makes up for the inclusive edges: 100 to 299 is 200 pixels.
  area.right = area.left + static_cast<float>(s.right - s.left + 1) * m_fBedWidth / w;
  area.bottom = area.top + static_cast<float>(s.bottom - s.top + 1) * m_fBedHeight / h;
  return area;
}

FRECT CPreviewControl::GetPhyArea() const { return CalculateSelectedPhysicalArea(); }

void CPreviewControl::GetPhyArea(float* left, float* top, float* width, float* height) const {
  const FRECT area = CalculateSelectedPhysicalArea();
  if (left) *left = area.left;
  if (top) *top = area.top;
  if (width) *width = area.right - area.left;
  if (height) *height = area.bottom - area.top;
}

// ------------------------------------------------------------ the areas

void CPreviewControl::StartRunningAnts() {
  // Going to the single selection discards the area list, so SetRectArrayInfo has to run again
  // before ShowMultipleSelectionAreas can show one.
  FreeRectArray();
  m_bSingleMode = 1;
  SetTimer(kAntsTimer, kAntsPeriod);
}

// Nothing is erased here: the frame drawn last stays on screen until that place is repainted.
void CPreviewControl::StopRunningAnts() { KillTimer(kAntsTimer); }

void CPreviewControl::FreeRectArray() {
  delete[] m_pAreas;
  m_pAreas = nullptr;
  m_nAreaCount = 0;
}

void CPreviewControl::SetRectArrayInfo(int count, RECT* areas) {
  if (count < 0 || count > kMaxAreas) return;
  // The pointer is really a global memory handle. Once its content is copied the block is freed
  // here and the caller must not use it again; on the returns before that it stays the caller's.
  HGLOBAL handle = reinterpret_cast<HGLOBAL>(areas);
  const SIZE_T bytes = static_cast<SIZE_T>(count) * sizeof(RECT);
  // A block that holds fewer rectangles than it claims would be read past.
  if (handle && GlobalSize(handle) < bytes) return;
  // The checks above come first so that a rejected block leaves the old list alone. From here the
  // old list is gone even if the copy fails, and a null handle just clears it.
  FreeRectArray();
  if (!handle) return;
  RECT* copy = new (std::nothrow) RECT[static_cast<std::size_t>(count) + 1];
  if (!copy) return;
  const void* source = GlobalLock(handle);
  if (!source) {
    delete[] copy;
    return;
  }
  if (bytes) std::memcpy(copy, source, bytes);
  GlobalUnlock(handle);
  GlobalFree(handle);
  m_pAreas = copy;
  m_nAreaCount = count;

  const CRect window = windowInClient();
  const int w = window.Width(), h = window.Height();
  // The added 0.5 keeps the divisor from being zero when the resolution or the bed size is 0.
  const double sx = w / (m_nResolution * static_cast<double>(m_fBedWidth) + 0.5);
  const double sy = h / (m_nResolution * static_cast<double>(m_fBedHeight) + 0.5);
  for (int i = 0; i < count; ++i) {
    RECT& area = m_pAreas[i];
    const RECT dots = area;
    area.left = std::max(static_cast<LONG>(dots.left * sx), LONG{0});
    // Rows count from the bottom up, so dots.top is the larger one here. With 300 pixels for 1000
    // dots the scale is 300 / 1000.5: top 500 gives 300 - 2 - 149 = 149, and bottom 200 gives 300
    // - 1 - 59 = 240.
    area.top = h - 2 - static_cast<LONG>(dots.top * sy);
    area.right = static_cast<LONG>(dots.right * sx) - 1;
    area.bottom = std::max(h - 1 - static_cast<LONG>(dots.bottom * sy), LONG{0});
  }
}

void CPreviewControl::ShowMultipleSelectionAreas() {
  if (!m_pAreas) return;
  m_bSingleMode = 0;
  // drawAnts paints only when idle, so a press still open would keep the areas from showing.
  m_nMouseState = kIdle;
  SetTimer(kAntsTimer, kAntsPeriod);
}

void CPreviewControl::GetRectArrayInfo(int& count, FRECT*& areas) {
  // `areas` must come in null or as a block from an earlier call, since whatever it points to is
  // freed.
  if (areas) {
    HGLOBAL earlier = reinterpret_cast<HGLOBAL>(areas);
    GlobalUnlock(earlier);
    GlobalFree(earlier);
    areas = nullptr;
  }
  // GPTR gives fixed memory whose handle is its address, so it needs no locking. The block passes
  // to the caller; on failure `areas` is null and `count` unchanged.
  areas = static_cast<FRECT*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(m_nAreaCount) * sizeof(FRECT)));
  if (!areas) return;
  const CRect window = windowInClient();
  const float kx = window.Width() > 0 ? m_fBedWidth / static_cast<float>(window.Width()) : 0.0f;
  const float ky = window.Height() > 0 ? m_fBedHeight / static_cast<float>(window.Height()) : 0.0f;
  for (int i = 0; i < m_nAreaCount; ++i) {
    const RECT& area = m_pAreas[i];
    const float left = std::max(kx * static_cast<float>(area.left), 0.0f);
    const float top = std::max(ky * static_cast<float>(area.top), 0.0f);
    const float width = std::max(kx * static_cast<float>(area.right - area.left + 1), 0.0f);
    const float height = std::max(ky * static_cast<float>(area.bottom - area.top + 1), 0.0f);
    areas[i] = FRECT{left, top, left + width, top + height};
  }
  count = m_nAreaCount;
}

// ------------------------------------------------------------ the mouse

CRect CPreviewControl::windowInClient() const {
  // This is the whole window, border included, in client coordinates, so with a border left and
  // top fall below 0.
  CRect window;
  GetWindowRect(&window);
  ScreenToClient(&window);
  return window;
}

void CPreviewControl::updateHitZone(CPoint point) {
  const CRect& s = m_rcSelection;
  const bool nearTop = std::abs(point.y - s.top) <= kGrip;
  const bool nearBottom = std::abs(point.y - s.bottom) <= kGrip;
  const bool nearLeft = std::abs(point.x - s.left) <= kGrip;
  const bool nearRight = std::abs(point.x - s.right) <= kGrip;
  const bool insideVertically = s.top + kGrip < point.y && point.y < s.bottom - kGrip;
  const bool insideHorizontally = s.left + kGrip < point.x && point.x < s.right - kGrip;
  // Corners are tested before sides, as a corner point is near two edges. For a selection from
  // (100, 50) to (199, 149), the point (102, 52) is the top left corner and (150, 52) the top
  // side.
  if (nearTop) {
    if (nearLeft) m_nHitZone = kZoneTopLeft;
    else if (nearRight) m_nHitZone = kZoneTopRight;
    else if (insideHorizontally) m_nHitZone = kZoneTop;
  } else if (nearBottom) {
    if (nearLeft) m_nHitZone = kZoneBottomLeft;
    else if (nearRight) m_nHitZone = kZoneBottomRight;
    else if (insideHorizontally) m_nHitZone = kZoneBottom;
  } else if (nearLeft && insideVertically) {
    m_nHitZone = kZoneLeft;
  } else if (nearRight && insideVertically) {
    m_nHitZone = kZoneRight;
  } else {
    m_nHitZone = kZoneNew;
  }
  CRect inner = s;
  inner.InflateRect(-kGrip, -kGrip);
  // Tested last, so it overrides a side: with left at 100, a point at x 103 is still within the
  // grip but moves the selection.
  if (inner.PtInRect(point)) m_nHitZone = kZoneMove;
}

CRect CPreviewControl::draggedRect(CPoint point) const {
  const CRect window = windowInClient();
  const LONG x = std::clamp(point.x, window.left, window.right - 1);
  const LONG y = std::clamp(point.y, window.top, window.bottom - 1);
  CRect r = m_rcSelection;
  // An edge stops 3 pixels short of the opposite one and does not cross it: with right at 200, a
  // pointer at 250 leaves left at 197.
  const auto dragLeft = [&] { r.left = std::min(x, r.right - kGrip); };
  const auto dragRight = [&] { r.right = std::max(x, r.left + kGrip); };
  const auto dragTop = [&] { r.top = std::min(y, r.bottom - kGrip); };
  const auto dragBottom = [&] { r.bottom = std::max(y, r.top + kGrip); };
  switch (m_nHitZone) {
    case kZoneLeft:
      dragLeft();
      break;
    case kZoneRight:
      dragRight();
      break;
    case kZoneTop:
      dragTop();
      break;
    case kZoneBottom:
      dragBottom();
      break;
    case kZoneTopLeft:
      dragLeft(), dragTop();
      break;
    case kZoneTopRight:
      dragRight(), dragTop();
      break;
    case kZoneBottomRight:
      dragRight(), dragBottom();
      break;
    case kZoneBottomLeft:
      dragLeft(), dragBottom();
      break;
    case kZoneMove:
      // The step is counted from m_ptLast, not from the anchor. On a window 400 pixels wide, a
      // right edge at 395 moved by 10 reaches 405 and is pushed back to 399.
      r.OffsetRect(x - m_ptLast.x, y - m_ptLast.y);
      // Pushed back inside, sliding along the edge it met.
      if (r.top < window.top) r.OffsetRect(0, window.top - r.top);
      if (r.bottom > window.bottom - 1) r.OffsetRect(0, window.bottom - 1 - r.bottom);
      if (r.left < window.left) r.OffsetRect(window.left - r.left, 0);
      if (r.right > window.right - 1) r.OffsetRect(window.right - 1 - r.right, 0);
      break;
    default:
      // A new selection can grow in any direction: anchor (50, 60) and pointer (20, 90) give left
      // 20, top 60, right 50 and bottom 90.
      r = CRect(std::min(m_ptAnchor.x, x), std::min(m_ptAnchor.y, y), std::max(m_ptAnchor.x, x),
                std::max(m_ptAnchor.y, y));
      break;
  }
  r.left = std::max(r.left, LONG{0});
  r.top = std::max(r.top, LONG{0});
  r.right = std::max(r.right, LONG{0});
  r.bottom = std::max(r.bottom, LONG{0});
  return r;
}

void CPreviewControl::notifyParent() {
  // The area lives on this stack. The message is sent, not posted, so the pointer holds during the
  // call, and the parent must copy what it wants to keep.
  FRECT area = CalculateSelectedPhysicalArea();
  ::SendMessageA(::GetParent(m_hWnd), kSelectionMessage, static_cast<WPARAM>(m_bSelectionEnabled),
                 reinterpret_cast<LPARAM>(&area));
}

void CPreviewControl::OnLButtonDown(UINT, CPoint point) {
  if (m_bSelectionEnabled) {
    m_ptLast = m_ptAnchor = point;
    m_nMouseState = kPressed;
    // With the capture, moves and the release arrive here even when the pointer has left the
    // window.
    SetCapture();
  } else {
    m_nHitZone = kZoneNew;
  }
  Default();
}

void CPreviewControl::OnMouseMove(UINT, CPoint point) {
  if (!m_bSelectionEnabled) return;
  if (m_nMouseState == kIdle) {
    updateHitZone(point);
    return;
  }
  CRect dragged;
  {
    CClientDC dc(this);
    if (m_nMouseState == kPressed) {
      // The first step is taken at the press point: a move stays put, an
      // edge jumps to the press point, a new selection is that one pixel.
      dragged = draggedRect(m_ptAnchor);
      dc.DrawDragRect(&dragged, kFrame, nullptr, kNoFrame);
      m_nMouseState = kDragging;
    } else {
      dragged = draggedRect(point);
      // m_rcSelection still holds the frame drawn last, which this call takes off; storing
      // `dragged` earlier would leave that frame on screen.
      dc.DrawDragRect(&dragged, kFrame, &m_rcSelection, kFrame);
    }
  }
  // The clamped point: a move that met an edge slides along it and comes
  // back with the pointer's next step, not by what lay outside.
  const CRect window = windowInClient();
  m_ptLast =
      CPoint(std::clamp(point.x, window.left, window.right - 1), std::clamp(point.y, window.top, window.bottom - 1));
  m_rcSelection = dragged;
  // The area sent is computed from m_rcSelection, so this has to follow the assignment.
  notifyParent();
}

void CPreviewControl::OnLButtonUp(UINT, CPoint) {
  if (!m_bSelectionEnabled) {
    // Disabled in the middle of a drag: the capture is not kept.
    if (m_nMouseState != kIdle) {
      m_nMouseState = kIdle;
      ReleaseCapture();
    }
    Default();
    return;
  }
  // A press without a move skips this: the selection is unchanged and the parent is not told.
  if (m_nMouseState == kDragging) {
    {
      CClientDC dc(this);
      // A frame of zero thickness draws nothing new, so the call only takes the last drag frame
      // off.
      dc.DrawDragRect(&m_rcSelection, kNoFrame, &m_rcSelection, kFrame);
    }
    notifyParent();
    CWnd* parent = GetParent();
    if (parent) {
      CRect place;
      GetWindowRect(&place);
      parent->ScreenToClient(&place);
      parent->InvalidateRect(&place, TRUE);
    }
  }
  m_nMouseState = kIdle;
  m_nHitZone = kZoneNew;
  ReleaseCapture();
  Default();
}

BOOL CPreviewControl::OnSetCursor(CWnd*, UINT hitTest, UINT) {
  // Windows sends WM_SETCURSOR ahead of the mouse move, so the shape follows the zone found by the
  // move before.
  if (hitTest != HTCLIENT) return static_cast<BOOL>(Default());
  ::SetCursor(::LoadCursorA(nullptr, cursorOf(m_nHitZone)));
  return TRUE;
}

// ------------------------------------------------------------ drawing

void CPreviewControl::OnPaint() {
  // The owner paints the picture; the marquee comes with the next tick.
  CPaintDC dc(this);
}

void CPreviewControl::OnTimer(UINT_PTR) { drawAnts(); }

void CPreviewControl::drawAnts() {
  // Drag frames are drawn and taken off by inversion, so a marquee painted in between would leave
  // traces.
  if (m_nMouseState != kIdle) return;
  CClientDC dc(this);
  if (m_bSingleMode) {
    // The dots take the pen's colour and the gaps the background colour. Swapping the two at each
    // tick makes the frame blink without erasing it; the pattern repeats after two ticks, 1000 ms.
    CPen pen(PS_DOT, 1, m_bAntsPhase ? RGB(0, 0, 0) : RGB(255, 255, 255));
    dc.SetBkColor(m_bAntsPhase ? RGB(255, 255, 255) : RGB(0, 0, 0));
    m_bAntsPhase = !m_bAntsPhase;
    dc.SelectObject(&pen);
    const CRect& s = m_rcSelection;
    frame(dc, s.left, s.top, s.right, s.bottom);
    if (m_bDrawHandles) drawHandles(dc);
    // `pen` is destroyed before `dc`, so it must be out of the device context by then: a selected
    // pen cannot be deleted properly.
    dc.SelectStockObject(BLACK_PEN);
    return;
  }
  if (!m_pAreas) return;
  CPen pen(PS_DOT, 1, kAreaColour);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SelectObject(&pen);
  for (int i = 0; i < m_nAreaCount; ++i) {
    const RECT& area = m_pAreas[i];
    frame(dc, area.left, area.top, area.right, area.bottom);
  }
  dc.SelectStockObject(BLACK_PEN);
}

void CPreviewControl::drawHandles(CDC& dc) const {
  const CRect window = windowInClient();
  const CRect& s = m_rcSelection;
  const LONG midX = s.left + (s.right - s.left) / 2;
  const LONG midY = s.top + (s.bottom - s.top) / 2;
  // FillRect leaves out the right and bottom edges, so a handle covers 6 by 6 pixels.
  const auto square = [](LONG x, LONG y) {
    return CRect(x - kHandleHalf, y - kHandleHalf, x + kHandleHalf, y + kHandleHalf);
  };
  CRect topLeft = square(s.left, s.top), topMiddle = square(midX, s.top), topRight = square(s.right, s.top);
  CRect leftMiddle = square(s.left, midY), rightMiddle = square(s.right, midY);
  CRect bottomLeft = square(s.left, s.bottom), bottomMiddle = square(midX, s.bottom),
        bottomRight = square(s.right, s.bottom);
  // Squares that would stick out of the window are moved in, a side's
  // three together.
  if (topLeft.left < window.left) {
    // With the selection at left 0 the squares would start at -3; all three shift by 3, which
    // keeps them in line.
    const LONG dx = window.left - topLeft.left;
    for (CRect* each : {&topLeft, &bottomLeft, &leftMiddle}) each->OffsetRect(dx, 0);
  }
  if (topLeft.top < window.top) {
    const LONG dy = window.top - topLeft.top;
    for (CRect* each : {&topLeft, &topMiddle, &topRight}) each->OffsetRect(0, dy);
  }
  if (topRight.right > window.right) {
    const LONG dx = window.right - topRight.right;
    for (CRect* each : {&topRight, &bottomRight, &rightMiddle}) each->OffsetRect(dx, 0);
  }
  if (bottomLeft.bottom > window.bottom) {
    const LONG dy = window.bottom - bottomLeft.bottom;
    for (CRect* each : {&bottomLeft, &bottomRight, &bottomMiddle}) each->OffsetRect(0, dy);
  }
  CBrush black(RGB(0, 0, 0));
  for (const CRect* each : {&topLeft, &topRight, &bottomRight, &bottomLeft}) dc.FillRect(each, &black);
  // A side from 100 to 131 gets its middle handles, one from 100 to 130 does not.
  if (s.right - s.left > kMiddleHandleSpan) {
    dc.FillRect(&topMiddle, &black);
    dc.FillRect(&bottomMiddle, &black);
  }
  if (s.bottom - s.top > kMiddleHandleSpan) {
    dc.FillRect(&leftMiddle, &black);
    dc.FillRect(&rightMiddle, &black);
  }
}
