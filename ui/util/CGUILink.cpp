/*
 * Paints the link on a context handed in by its owner, and works out from mouse and focus messages
 * which look that painting shows. The message handlers change flags in m_mouse and m_bFocus and
 * then ask for a repaint; the owner's DrawButton call reads the flags in Paint, which puts down
 * one picture and then the caption through Text. The button rectangle and the text start are kept
 * in the parent's coordinates, while hit testing takes points in the link's own client area.
 * Initialize has to run after the window is attached and before the first paint, since it reads
 * the rectangle and loads the pictures.
 */
#include "ui/util/CGUILink.h"

#include "ui/util/CTransparentBmp.h"
#include "ui/util/HelpCursor.h"

#include <cmath>

HCURSOR CGUILink::s_hLinkCursor = nullptr;

CGUILink::CGUILink() {
  m_nPressedOffsetX = 2;
  m_nPressedOffsetY = 2;
  SetDefaultCursor();
}

CGUILink::~CGUILink() {
  if (s_hLinkCursor) ::DestroyCursor(s_hLinkCursor);
  // Clearing the handle matters as much as destroying it: SetDefaultCursor loads only when it
  // finds null, so links that are still alive get a new cursor on their next mouse move.
  s_hLinkCursor = nullptr;
}

BEGIN_MESSAGE_MAP(CGUILink, CGUIButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_ERASEBKGND()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

void CGUILink::SetDefaultCursor() {
  if (!s_hLinkCursor)
    s_hLinkCursor = ui::util::copyHelpCursor(ui::util::kHelpHandCursor,
                                             "CGUILink::SetDefaultCursor: GetWindowsDirectory failed.\n");
}

void CGUILink::LoadPictures(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD customColours) {
  ModifyStyle(0, BS_OWNERDRAW);
  ReadButtonRect();
  m_crTransparent = crTransparent;
  m_customColours = customColours;
  Load(Normal, nullptr, nNormal, crTransparent, false);
  // An id of 0 means that the state has no picture: an earlier one is dropped and Paint falls
  // through to Normal, which is loaded whatever its id.
  if (nHover) Load(Hover, nullptr, nHover, crTransparent, false);
  else Drop(Hover);
  if (nPressed) Load(Pressed, nullptr, nPressed, crTransparent, false);
  else Drop(Pressed);
}

void CGUILink::Initialize(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD customColours) {
  LoadPictures(nNormal, nHover, nPressed, crTransparent, customColours);
}

void CGUILink::Initialize(UINT nNormal, UINT nPressed, DWORD crTransparent, DWORD customColours) {
  LoadPictures(nNormal, 0, nPressed, crTransparent, customColours);
}

void CGUILink::Initialize(UINT nNormal, DWORD crTransparent) { LoadPictures(nNormal, 0, 0, crTransparent, 0); }

void CGUILink::SetDisabledBitmap(UINT nDisabled, DWORD crTransparent, DWORD crDisabledText) {
  Load(Disabled, nullptr, nDisabled, crTransparent, false);
  m_bHasDisabled = TRUE;
  m_crDisabledText = crDisabledText;
}

void CGUILink::OffsetTopLeft(int dx, int dy) {
  m_rcButton.OffsetRect(dx, dy);
  m_rcText.OffsetRect(dx, dy);
  // Zero marks a start that was not set and must stay zero: moved by 5 it would become 5 and pin
  // the text there instead of leaving it beside the picture.
  if (m_nTextStartX) m_nTextStartX += dx;
  if (m_nTextStartY) m_nTextStartY += dy;
}

void CGUILink::SetTextStart(int x, int y) {
  m_nTextStartX = m_rcButton.left + x;
  m_nTextStartY = m_rcButton.top + y;
}

void CGUILink::SetFont(CGUIFont* font) {
  if (!font) return;
  m_font.SetHeight(font->GetHeight());
  m_font.SetBold(font->GetBold());
}

void CGUILink::DrawButton(CDC* pDC) { Paint(pDC, false); }

void CGUILink::DrawButton1(CDC* pDC) { Paint(pDC, true); }

void CGUILink::Paint(CDC* pDC, bool greyWhenDisabled) {
  if (!(GetStyle() & WS_VISIBLE)) return;
  CTransparentBmp* picture = nullptr;
  CPoint at = m_rcButton.TopLeft();
  // The order sets the precedence: disabled wins over pressed, and pressed over hover. Only the
  // pressed picture is shifted.
  if (m_bHasDisabled && m_pictures[Disabled] && !IsWindowEnabled()) {
    picture = m_pictures[Disabled];
  } else if (m_mouse.pressed && m_pictures[Pressed]) {
    picture = m_pictures[Pressed];
    at.Offset(m_nPressedOffsetX, m_nPressedOffsetY);
  } else if (m_mouse.hover && m_pictures[Hover]) {
    picture = m_pictures[Hover];
  } else {
    // Also the look of a press or hover that has no picture of its own.
    picture = m_pictures[Normal];
    m_bNormalDrawn = TRUE;
  }
  if (picture) picture->TransBlt(pDC, at.x, at.y, picture->ReturnWidth(), picture->ReturnHeight());
  pDC->SelectObject(m_font.GetFont());
  pDC->SelectStockObject(BLACK_PEN);
  CRect rect = m_rcButton;
  if (greyWhenDisabled) DisplayText1(pDC, &rect);
  else DisplayText(pDC, &rect);
  // Selecting a stock font takes m_font's font out of the owner's context, so the link's font is
  // not left in use there after the call.
  pDC->SelectStockObject(DEFAULT_GUI_FONT);
}

void CGUILink::DisplayText(CDC* pDC, CRect*) { Text(pDC, false); }

void CGUILink::DisplayText1(CDC* pDC, CRect*) { Text(pDC, true); }

void CGUILink::Text(CDC* pDC, bool greyWhenDisabled) {
  const int previousMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF colour = (m_mouse.pressed || m_mouse.hover) ? m_crLinkHover : m_crLinkText;
  if (greyWhenDisabled && !IsWindowEnabled()) colour = m_crDisabledText;
  pDC->SetTextColor(colour);

  const bool pressed = m_mouse.pressed != FALSE;
  CRect rect = m_rcButton;
  // With single-line, vertically centred text, moving just the top by 2 shifts the text by 1: in a
  // rectangle from 10 to 42 the middle goes from 26 to 27.
  if (pressed) rect.top += m_nPressedOffsetY;
  if (m_nTextStartX) {
    rect.left = m_nTextStartX + (pressed ? m_nPressedOffsetX : 0);
  } else {
    // Beside the picture: after the right edge of its opaque part.
    HRGN region = (pressed && m_regions[Pressed]) ? m_regions[Pressed] : m_regions[Normal];
    CRect box;
    // The region is measured from the picture's corner, which is also the control's. An opaque
    // edge at 16 in a control whose left is 10 starts the text at 26; an empty region leaves it at
    // 10.
    if (region && ::GetRgnBox(region, &box) != NULLREGION) rect.left = m_rcButton.left + box.right;
  }
  if (m_nTextStartY) rect.top = m_nTextStartY + (pressed ? m_nPressedOffsetY : 0);

  const DWORD extended = GetExStyle();
  // The flag goes into the member and is not taken out here, so the alignment outlasts the window
  // style that brought it in.
  if (extended & WS_EX_RIGHT) m_nTextFormat |= DT_RIGHT;
  if (extended & WS_EX_RTLREADING) m_nTextFormat |= DT_RTLREADING;
  CString caption;
  GetWindowText(caption);
  pDC->DrawText(caption, &rect, m_nTextFormat);

  if (m_bFocus) {
    const CSize extent = pDC->GetTextExtent(caption);
    CRect frame = rect;
    if (!(m_nTextFormat & (DT_CENTER | DT_RIGHT | DT_WORDBREAK))) {
      frame.right = frame.left + extent.cx + 2;
    } else if (m_nTextFormat & DT_RIGHT) {
      frame.left = frame.right - extent.cx - 2;
    } else if (m_nTextFormat & DT_CENTER) {
      // Leaves 2 pixels on both sides of centred text. For a rectangle 200 wide at left 10 and
      // text 60 wide, left becomes 10 + 100 - 30 - 2 = 78 and right 142, around text from 80 to
      // 140.
      frame.left += (frame.right - frame.left) / 2 - extent.cx / 2 - 2;
      frame.right = frame.left + extent.cx + 4;
    }
    ::DrawFocusRect(pDC->m_hDC, &frame);
  }
  pDC->SetBkMode(previousMode);
}

void CGUILink::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // A plain redraw request is ignored, because the link is drawn in the owner's paint and not in
  // the context passed here.
  if (!(lpDIS->itemAction & (ODA_SELECT | ODA_FOCUS))) return;
  m_bFocus = (lpDIS->itemState & ODS_FOCUS) ? TRUE : FALSE;
  m_nLastItemState = lpDIS->itemState;
  Repaint();
}

int CGUILink::CheckPointInText(CPoint point) {
  CString caption;
  GetWindowText(caption);
  CRect window;
  GetWindowRect(&window);
  CSize text;
  {
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(m_font.GetFont());
    text = dc.GetTextExtent(caption);
    dc.SelectObject(previous);
  }
  if ((m_nTextFormat & DT_WORDBREAK) && text.cy > 0) {
    // Wrapped text is estimated, not laid out: the single-line width is shared among the lines
    // that fit the window. A window 32 high and a caption of 150 by 13 give 2 lines, so a box of
    // 75 by 26.
    const int lines = window.Height() / text.cy;
    if (lines > 0) {
      text.cx = static_cast<int>(std::ceil(static_cast<double>(text.cx) / lines));
      text.cy *= lines;
    }
  }
  CRect box;
  const UINT alignment = m_nTextFormat & 3;
  if (alignment == 3) {
    // No box of its own: the window's rectangle in the parent.
    box = window;
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&box);
  } else {
    box.top = (window.Height() - text.cy) / 2;
    box.bottom = box.top + text.cy;
    if (m_nTextStartX) box.left = m_nTextStartX - m_rcButton.left;
    else if (alignment == 0) box.left = 0;
    else if (alignment == 1) box.left = (window.Width() - text.cx) / 2;
    else box.left = window.Width() - text.cx;
    box.right = box.left + text.cx;
  }
  return box.PtInRect(point);
}

int CGUILink::HitTest(CPoint point) {
  // The normal picture's region decides even while another picture is shown, so the sensitive area
  // does not change with the look.
  if (m_regions[Normal] && ::PtInRegion(m_regions[Normal], point.x, point.y)) return TRUE;
  return CheckPointInText(point);
}

void CGUILink::PaintNow() {
  CWnd* parent = GetParent();
  if (!parent) return;
  CClientDC dc(parent);
  DrawButton(&dc);
}

void CGUILink::CheckHover(CPoint point) {
  if (HitTest(point)) {
    ::SetCursor(s_hLinkCursor);
    m_mouse.capture(m_hWnd);
    if (!m_mouse.hover && !m_mouse.pressed) {
      m_mouse.hover = TRUE;
      Repaint();
    }
    return;
  }
  if (!m_mouse.pressed && m_mouse.hover) {
    m_mouse.hover = FALSE;
    Repaint();
  }
  if (m_mouse.captured) {
    m_mouse.pressed = FALSE;
    Repaint();
    m_mouse.release(m_hWnd);
  }
}

void CGUILink::OnMouseMove(UINT, CPoint point) {
  // Another link's destructor may have destroyed the shared cursor since the last move.
  SetDefaultCursor();
  if (!m_bTracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    // A tracking request ends with the one leave message it delivers. The flag avoids repeated
    // requests, and OnMouseLeave clears it so that the next entry asks again.
    m_bTracking = ::TrackMouseEvent(&track);
  }
  if (m_pictures[Hover]) {
    CheckHover(point);
  } else if (m_mouse.captured || !HitTest(point)) {
    m_mouse.pressed = FALSE;
    PaintNow();
  }
  Default();
}

void CGUILink::OnLButtonDown(UINT, CPoint point) {
  // A press beside the link is no press at all: no click follows.
  if (m_mouse.press(m_hWnd, HitTest(point) != 0, [this] { Repaint(); })) Default();
}

void CGUILink::OnLButtonUp(UINT, CPoint point) {
  if (m_mouse.releaseLink(m_hWnd, HitTest(point) != 0, m_pictures[Pressed], [this] { Repaint(); })) {
    // The click may end the window, and this object with it.
    const HWND self = m_hWnd;
    // The button procedure sends BN_CLICKED from inside this call, so the parent's handler has
    // already run when it returns. Until IsWindow has confirmed the window, only the local copy of
    // the handle may be used.
    Default();
    if (!::IsWindow(self)) return;
    m_mouse.release(m_hWnd);
    if (m_pictures[Hover]) CheckHover(point);
  }
  if (!m_bTracking) KillMouseTracking();
}

void CGUILink::OnMouseLeave() {
  if (m_bTracking) m_bTracking = FALSE;
  m_mouse.hover = FALSE;
  Repaint();
}

void CGUILink::OnSetFocus(CWnd*) {
  Default();
  m_bFocus = TRUE;
  Repaint();
}

void CGUILink::OnKillFocus(CWnd*) {
  Default();
  m_bFocus = FALSE;
  m_mouse.pressed = FALSE;
  m_mouse.hover = FALSE;
  Repaint();
}

void CGUILink::KillMouseTracking() {
  m_mouse.release(m_hWnd);
  // Called directly to drop the hover look without waiting for a leave message.
  OnMouseLeave();
  // The arrow of the help program, kept for the process as the hand is.
  static HCURSOR arrow = ui::util::copyHelpCursor(ui::util::kHelpArrowCursor,
                                                  "CGUILink::KillMouseTracking: GetWindowsDirectory failed.\n");
  ::SetCursor(arrow);
}
