/*
 * Draws a tab's picture, text and focus frame on a device context the parent supplies, and turns
 * mouse and focus messages into the state that picks the look. The handlers change m_mouse or
 * m_bFocus and then ask for a repaint, and DrawButton reads that state when the parent next
 * paints. Tabs with a hover picture follow the pointer through CheckHover; the others only follow
 * a held press.
 */
#include "center/controls/AIOTabButton.h"

#include "ui/util/CTransparentBmp.h"

namespace {
// The focus frame keeps this far from the text rectangle's far side.
constexpr int kFocusInset = 15;
constexpr int kFocusExtra = 5;
}  // namespace

BEGIN_MESSAGE_MAP(CAIOTabButton, CGUIButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CAIOTabButton::CAIOTabButton() = default;

CAIOTabButton::~CAIOTabButton() = default;

void CAIOTabButton::SetFont(CGUIFont* font) {
  // A null font leaves the current height and weight in place.
  if (!font) return;
  m_font.SetHeight(font->GetHeight());
  m_font.SetBold(font->GetBold());
}

void CAIOTabButton::DrawButton(CDC* pDC) {
  // The parent paints the tab, so a hidden one has to keep itself off the parent's surface.
  if (!(GetStyle() & WS_VISIBLE)) return;
  CTransparentBmp* picture = nullptr;
  if (m_bHasDisabled && !IsWindowEnabled()) picture = m_pictures[Disabled];
  else if (m_mouse.pressed) picture = m_pictures[Pressed];
  else if (m_mouse.hover) picture = m_pictures[Hover];
  // A look without its own picture falls back to the normal one: a tab given only a normal face
  // still draws it while pressed.
  if (!picture) picture = m_pictures[Normal];
  if (picture) picture->TransBlt(pDC, m_rcButton.left, m_rcButton.top, m_rcButton.Width(), m_rcButton.Height());
  pDC->SelectObject(m_font.GetFont());
  pDC->SelectStockObject(BLACK_PEN);
  if (m_bShowText) DisplayText(pDC);
  // Takes m_font out of the context, which belongs to the caller and outlives this call.
  pDC->SelectStockObject(DEFAULT_GUI_FONT);
}

void CAIOTabButton::DisplayText(CDC* pDC) {
  const int previousMode = pDC->SetBkMode(TRANSPARENT);
  CString text;
  GetWindowText(text);
  pDC->SetTextColor(m_mouse.hover ? m_crHoverColor : m_crTextColor);
  const DWORD extended = GetExStyle();
  // The flags are stored in the member, so the focus frame below sees DT_RIGHT too.
  if (extended & WS_EX_RIGHT) m_nTextAlignment |= DT_RIGHT;
  if (extended & WS_EX_RTLREADING) m_nTextAlignment |= DT_RTLREADING;
  CRect rect = m_rcText;
  pDC->DrawText(text, &rect, m_nTextAlignment);
  if (m_bFocus) {
    TEXTMETRICA metrics{};
    pDC->GetTextMetrics(&metrics);
    // Room for two text lines: with top 10 and tmHeight 16 the frame ends at 10 + 32 + 5 = 47.
    const int bottom = m_rcText.top + 2 * metrics.tmHeight + kFocusExtra;
    CRect frame = (m_nTextAlignment & DT_RIGHT)
                      ? CRect(m_rcText.left + kFocusInset, m_rcText.top, m_rcText.right, bottom)
                      : CRect(m_rcText.left, m_rcText.top, m_rcText.right - kFocusInset, bottom);
    ::DrawFocusRect(pDC->m_hDC, &frame);
  }
  pDC->SetBkMode(previousMode);
}

void CAIOTabButton::CheckHover(CPoint point) {
  if (HitTest(point)) MorphCursor();
  TrackHover(point);
}

void CAIOTabButton::TrackLeave() {
  // One leave request is enough until OnMouseLeave clears the flag.
  if (m_bTracking) return;
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
  m_bTracking = ::TrackMouseEvent(&track);
}

void CAIOTabButton::OnMouseMove(UINT, CPoint point) {
  TrackLeave();
  if (m_pictures[Hover]) {
    CheckHover(point);
  } else {
    // Held down, the button shows itself released off its face and
    // pressed again on it, drawn at once on the parent.
    m_mouse.followPress(HitTest(point) != 0, [this] { Repaint(); });
    if (CWnd* parent = GetParent()) {
      CClientDC dc(parent);
      DrawButton(&dc);
    }
  }
  Default();
}

LRESULT CAIOTabButton::OnMouseLeave(WPARAM, LPARAM) {
  // KillMouseTracking calls this directly, when a request may still be pending; cancelling it
  // keeps the cleared flag true.
  if (m_bTracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_CANCEL, m_hWnd, 0};
    ::TrackMouseEvent(&track);
  }
  m_bTracking = 0;
  m_mouse.hover = FALSE;
  Repaint();
  return 1;
}

void CAIOTabButton::OnLButtonUp(UINT, CPoint point) {
  if (m_mouse.pressed) {
    m_mouse.pressed = FALSE;
    Repaint();
  }
  if (HitTest(point) || !m_pictures[Pressed]) {
    // The click may end the window, and this object with it.
    const HWND self = m_hWnd;
    // The default handling raises the click, so the branch without it gives none.
    Default();
    if (!::IsWindow(self)) return;
    m_mouse.release(m_hWnd);
    if (m_pictures[Hover]) CheckHover(point);
  } else {
    m_mouse.release(m_hWnd);
  }
  // With no leave request pending, nothing later would drop the hover look, so it is dropped here.
  if (!m_bTracking) KillMouseTracking();
}

void CAIOTabButton::KillMouseTracking() {
  m_mouse.release(m_hWnd);
  OnMouseLeave(0, 0);
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
}

void CAIOTabButton::OnSetFocus(CWnd*) {
  m_bFocus = TRUE;
  Repaint();
}

void CAIOTabButton::OnKillFocus(CWnd*) {
  Default();
  m_bFocus = FALSE;
  m_mouse.pressed = FALSE;
  m_mouse.hover = FALSE;
  Repaint();
}
