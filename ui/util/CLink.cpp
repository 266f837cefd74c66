/*
 * Paints a link made of a picture and the window text, and decides which mouse points belong to
 * it. The mouse handlers hand the result of HitTest() to m_mouse and ask for a repaint; the next
 * DrawItem() then picks picture and text colour from the pressed and hover flags. Initialize()
 * needs an attached window, because Load() changes its style and reads its place. The text box of
 * CheckPointInText() serves both the hit test and the focus frame.
 */
#include "ui/util/CLink.h"

#include "ui/util/CTransparentBmp.h"
#include "ui/util/HelpCursor.h"

namespace {
constexpr DWORD kOwnerDrawnButton = 0x8B;
}  // namespace

HCURSOR CLink::s_hLinkCursor = nullptr;

CLink::CLink() {
  m_nPressedOffsetX = 2;
  m_nPressedOffsetY = 2;
  SetDefaultCursor();
}

CLink::~CLink() {
  // The handle is shared, so it must become null once destroyed: null is what makes
  // SetDefaultCursor() load a new one for the links that remain.
  if (s_hLinkCursor) ::DestroyCursor(s_hLinkCursor);
  s_hLinkCursor = nullptr;
}

BEGIN_MESSAGE_MAP(CLink, COwnButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_ERASEBKGND()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CLink::SetDefaultCursor() {
  if (!s_hLinkCursor)
    s_hLinkCursor =
        ui::util::copyHelpCursor(ui::util::kHelpHandCursor, "CLink::SetDefaultCursor: GetWindowsDirectory failed.\n");
}

void CLink::Load(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent) {
  ModifyStyle(0, WS_CHILD | WS_VISIBLE | kOwnerDrawnButton);
  // The place as the older templates computed it: the screen rectangle
  // moved by the frame and caption of a standard dialog.
  GetWindowRect(&m_rcWindow);
  m_rcWindow.OffsetRect(-4, -25);
  COwnButton::Load(Normal, nNormal, crTransparent, false);
  // Id 0 means that the face does not exist. Dropping it keeps a picture from an earlier
  // Initialize() from being drawn, and without a Hover picture OnMouseMove() takes its other
  // branch.
  if (nHover) COwnButton::Load(Hover, nHover, crTransparent, false);
  else Drop(Hover);
  if (nPressed) COwnButton::Load(Pressed, nPressed, crTransparent, false);
  else Drop(Pressed);
}

void CLink::Initialize(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD) {
  Load(nNormal, nHover, nPressed, crTransparent);
}

void CLink::Initialize(UINT nNormal, UINT nPressed, DWORD crTransparent, DWORD) {
  Load(nNormal, 0, nPressed, crTransparent);
}

void CLink::Initialize(UINT nNormal, DWORD crTransparent) { Load(nNormal, 0, 0, crTransparent); }

// Gives the text's box in client coordinates, centred vertically whatever the format says. In a
// client area of 200 x 32, centred text of 60 x 16 gives left 70, top 8, right 130, bottom 24.
CRect CLink::CheckPointInText() {
  CString caption;
  GetWindowText(caption);
  CRect client;
  GetClientRect(&client);
  CSize text;
  {
    CClientDC dc(this);
    // Measured with the font that DrawButton() selects, so that the box fits the drawn text.
    HGDIOBJ previous = m_hFont ? ::SelectObject(dc.m_hDC, m_hFont) : nullptr;
    text = dc.GetTextExtent(caption);
    if (previous) ::SelectObject(dc.m_hDC, previous);
  }
  // The low two bits hold DT_LEFT (0), DT_CENTER (1) or DT_RIGHT (2). With both bits set the whole
  // client area counts as text.
  const UINT alignment = m_nTextFormat & 3;
  if (alignment == 3) return client;
  CRect box;
  box.top = (client.Height() - text.cy) / 2;
  box.bottom = box.top + text.cy;
  if (m_nTextStartX) box.left = m_nTextStartX;
  else if (alignment == 0) box.left = 0;
  else if (alignment == 1) box.left = (client.Width() - text.cx) / 2;
  else box.left = client.Width() - text.cx;
  box.right = box.left + text.cx;
  return box;
}

int CLink::HitTest(CPoint point) {
  // The region of the normal picture decides even while another face is shown, so the sensitive
  // area does not change with the look.
  if (m_regions[Normal] && ::PtInRegion(m_regions[Normal], point.x, point.y)) return TRUE;
  return CheckPointInText().PtInRect(point);
}

void CLink::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CRect client;
  GetClientRect(&client);
  DrawButton(dc, &client, lpDIS->itemState);
}

// Pressed goes before hover, and a state without its own picture falls through to the next: a held
// link lacking a Pressed picture shows Hover if the pointer is over it, else Normal.
void CLink::DrawFace(CDC* pDC, CRect* pRect) {
  CTransparentBmp* picture;
  CPoint at = pRect->TopLeft();
  if (m_mouse.pressed && m_pictures[Pressed]) {
    picture = m_pictures[Pressed];
    at.Offset(m_nPressedOffsetX, m_nPressedOffsetY);
  } else if (m_mouse.hover && m_pictures[Hover]) {
    picture = m_pictures[Hover];
  } else {
    picture = m_pictures[Normal];
    m_bNormalDrawn = TRUE;
  }
  if (picture) picture->TransBlt(pDC, at.x, at.y, picture->ReturnWidth(), picture->ReturnHeight());
}

void CLink::SetRect(CDC* pDC, CRect* pRect, UINT) {
  DrawFace(pDC, pRect);
  CRect box = CheckPointInText();
  // Moves each edge outwards by its own amount: centred text at 70, 8, 130, 24 gets a frame at 65,
  // 6, 135, 26.
  auto widen = [&box](int left, int top, int right, int bottom) {
    box.SetRect(box.left - left, box.top - top, box.right + right, box.bottom + bottom);
  };
  switch (m_nTextFormat & 3) {
    case 0:
      widen(0, 4, 0, 2);
      break;
    case 1:
      widen(5, 2, 5, 2);
      break;
    case 2:
      widen(5, 4, 0, 2);
      break;
    default:
      break;
  }
  ::DrawFocusRect(pDC->m_hDC, &box);
}

// The focus states are compared as whole values, so any further state bit leaves the frame out.
// The text comes last and is drawn in every state, on top of the picture.
void CLink::DrawButton(CDC* pDC, CRect* pRect, UINT itemState) {
  if (m_bHasDisabled && m_pictures[Disabled] && (itemState & ODS_DISABLED)) {
    CTransparentBmp* picture = m_pictures[Disabled];
    picture->TransBlt(pDC, pRect->left, pRect->top, picture->ReturnWidth(), picture->ReturnHeight());
  } else if ((itemState == ODS_FOCUS || itemState == (ODS_FOCUS | ODS_SELECTED)) && (GetStyle() & WS_TABSTOP)) {
    SetRect(pDC, pRect, itemState);
  } else {
    DrawFace(pDC, pRect);
  }
  if (m_hFont) ::SelectObject(pDC->m_hDC, m_hFont);
  pDC->SelectStockObject(BLACK_PEN);
  DisplayText(pDC->m_hDC, pRect);
  // Leaves a stock font in the borrowed context, so that m_hFont does not stay selected there
  // after the paint.
  pDC->SelectStockObject(DEFAULT_GUI_FONT);
}

void CLink::DisplayText(HDC hDC, CRect* pRect) {
  const int previousMode = ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, (m_mouse.pressed || m_mouse.hover) ? m_crLinkHover : m_crLinkText);
  CRect rect = *pRect;
  if (m_nTextStartX) {
    rect.left = m_nTextStartX;
  } else if (m_regions[Normal]) {
    CRect box;
    // Text starts at the right edge of the picture's region; an empty region leaves it at the left
    // of the rectangle.
    if (::GetRgnBox(m_regions[Normal], &box) != NULLREGION) rect.left = box.right;
  }
  CString caption;
  GetWindowText(caption);
  ::DrawTextA(hDC, caption, -1, &rect, m_nTextFormat);
  ::SetBkMode(hDC, previousMode);
}

void CLink::CheckHover(CPoint point) {
  const bool onLink = HitTest(point) != 0;
  // Repeated at each move, since the handling of WM_SETCURSOR can put the window class's cursor
  // back.
  if (onLink) ::SetCursor(s_hLinkCursor);
  m_mouse.followHover(m_hWnd, onLink, [this] { Repaint(); });
}

void CLink::OnMouseMove(UINT, CPoint point) {
  // Must precede CheckHover(), which uses the shared handle as it finds it.
  SetDefaultCursor();
  if (m_pictures[Hover]) {
    CheckHover(point);
  } else if (m_mouse.captured || !HitTest(point)) {
    m_mouse.pressed = FALSE;
    Repaint();
  }
  Default();
}

void CLink::OnLButtonDown(UINT, CPoint point) {
  // A press beside the link is no press at all: no click follows.
  if (m_mouse.press(m_hWnd, HitTest(point) != 0, [this] { Repaint(); })) Default();
}

void CLink::OnLButtonUp(UINT, CPoint point) {
  // Returning here keeps the release from the button's own procedure, so no BN_CLICKED follows.
  // The Pressed picture matters to the answer: a release beside the link still clicks one without
  // that picture, but not one that has it.
  if (!m_mouse.releaseLink(m_hWnd, HitTest(point) != 0, m_pictures[Pressed], [this] { Repaint(); })) return;
  // The parent receives BN_CLICKED inside this call, so its handler runs before the mouse state is
  // released.
  Default();
  m_mouse.release(m_hWnd);
  if (m_pictures[Hover]) CheckHover(point);
}

BOOL CLink::OnEraseBkgnd(CDC*) {
  SetBacks();
  return static_cast<BOOL>(Default());
}

void CLink::OnKillFocus(CWnd*) {
  Default();
  // Both flags go, so a link that loses the focus while held is not painted as pressed.
  m_mouse.pressed = FALSE;
  m_mouse.hover = FALSE;
  Repaint();
}
