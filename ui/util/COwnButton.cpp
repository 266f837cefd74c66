/*
 * Draws a push button from up to four transparent pictures and lets the mouse act only on the
 * opaque part of the normal one. An initialisation form loads the pictures and their regions; each
 * DrawItem first lets SetBacks take the parent's drawing, then DrawButton picks a picture from the
 * item state and m_mouse and adds the focus frame and caption. The mouse handlers pass HitTest's
 * answer to m_mouse, whose pressed and hover flags choose the look at the next paint. The button
 * owns its pictures and its font, unless that is the stock font.
 */
#include "ui/util/COwnButton.h"

#include "ui/util/CTransparentBmp.h"
#include "ui/util/FaceClick.h"
#include "ui/util/SkinColours.h"

namespace {
constexpr DWORD kOwnerDrawnChild = WS_CHILD | WS_VISIBLE | BS_BITMAP | BS_OWNERDRAW;
}  // namespace

COwnButton::COwnButton() : m_hFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))) {}

COwnButton::~COwnButton() {
  for (CTransparentBmp* picture : m_pictures) delete picture;
  if (m_hFont != ::GetStockObject(DEFAULT_GUI_FONT)) ::DeleteObject(m_hFont);
}

BEGIN_MESSAGE_MAP(COwnButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_ERASEBKGND()
ON_MESSAGE(BM_CLICK, OnClick)
END_MESSAGE_MAP()

void COwnButton::Begin(bool readRect) {
  ModifyStyle(0, kOwnerDrawnChild);
  if (readRect) GetWindowRect(&m_rcWindow);
}

void COwnButton::Load(Picture which, UINT nBitmapID, COLORREF crTransparent, bool stretch) {
  delete m_pictures[which];
  m_pictures[which] = new CTransparentBmp;
  CRect size(0, 0, m_rcWindow.Width(), m_rcWindow.Height());
  m_regions[which] = m_pictures[which]->LoadTransparent(nBitmapID, crTransparent, stretch ? &size : nullptr);
  // The id array has no slot for Disabled, whose value is its length.
  if (which != Disabled) m_nBitmapIds[which] = nBitmapID;
}

// A null picture is how the painting and mouse code see that a state has none, so the region is
// cleared along with it.
void COwnButton::Drop(Picture which) {
  delete m_pictures[which];
  m_pictures[which] = nullptr;
  m_regions[which] = nullptr;
}

void COwnButton::Initialize(UINT nNormal, DWORD crTransparent) {
  Begin(true);
  Load(Normal, nNormal, crTransparent, true);
  Drop(Hover);
  Drop(Pressed);
}

void COwnButton::Initialize(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD crText) {
  Begin(true);
  m_crText = crText;
  Load(Normal, nNormal, crTransparent, true);
  Load(Hover, nHover, kSkinTransparent, true);
  Load(Pressed, nPressed, kSkinTransparent, true);
}

void COwnButton::Initialize(UINT nNormal, UINT nPressed, DWORD, DWORD crText) {
  Begin(true);
  m_crText = crText;
  Load(Normal, nNormal, kSkinTransparent, true);
  Drop(Hover);
  Load(Pressed, nPressed, kSkinTransparent, true);
}

void COwnButton::InitializeNoStretch(UINT nNormal, DWORD crTransparent) {
  Begin(false);
  Load(Normal, nNormal, crTransparent, false);
  Drop(Hover);
  Drop(Pressed);
}

void COwnButton::InitializeNoStretch(UINT nNormal, UINT nPressed, DWORD crTransparent, DWORD crText) {
  Begin(true);
  m_crText = crText;
  Load(Normal, nNormal, crTransparent, false);
  Drop(Hover);
  Load(Pressed, nPressed, crTransparent, false);
}

void COwnButton::InitializeNoStretch(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD crText) {
  Begin(true);
  m_crText = crText;
  Load(Normal, nNormal, crTransparent, false);
  Load(Hover, nHover, crTransparent, false);
  Load(Pressed, nPressed, crTransparent, false);
}

void COwnButton::SetDisabledBitmap(UINT nDisabled, DWORD crTransparent) {
  m_bHasDisabled = TRUE;
  // Stretches to m_rcWindow, so it has to follow a form that reads the window's rectangle; the
  // InitializeNoStretch with two arguments does not.
  Load(Disabled, nDisabled, crTransparent, true);
}

// ------------------------------------------------------------- painting

void COwnButton::CheckTransRec(CRect* pRect) {
  const int centre = (pRect->left + pRect->right) / 2;
  // The right and bottom values lie one pixel past the window, so those points fall on the parent
  // when nothing is in the way. A sibling or a foreign window at a single point is enough to fail.
  const POINT points[] = {{pRect->right, pRect->bottom}, {pRect->right, pRect->top}, {pRect->left, pRect->bottom},
                          {pRect->left, pRect->top},     {centre, pRect->top},       {centre, pRect->bottom}};
  const HWND parent = ::GetParent(m_hWnd);
  m_bUnobstructed = TRUE;
  for (const POINT& point : points) {
    const HWND found = ::WindowFromPoint(point);
    if (found != m_hWnd && found != parent) m_bUnobstructed = FALSE;
  }
}

void COwnButton::SetBacks() {
  CRect rect;
  GetWindowRect(&rect);
  CheckTransRec(&rect);
  // While something covers the button the capture is put off and tried again at the next paint.
  // Once done it is not repeated, as the window then shows the button itself.
  if (m_bBacksCaptured || !m_bUnobstructed) return;
  ScreenToClient(&rect);
  // The window still shows the parent's drawing under the button here.
  CDC* dc = GetDC();
  for (Picture which : {Normal, Hover, Pressed}) {
    if (!m_pictures[which]) continue;
    m_pictures[which]->SetHeight(rect.Height());
    m_pictures[which]->SetWidth(rect.Width());
    m_pictures[which]->SetBkgnd(dc, &rect);
  }
  ReleaseDC(dc);
  m_bBacksCaptured = TRUE;
}

void COwnButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  SetBacks();
  CRect client;
  GetClientRect(&client);
  DrawButton(dc, &client, lpDIS->itemState);
}

void COwnButton::DrawButton(CDC* pDC, CRect* pRect, UINT nState) {
  if (m_hFont) ::SelectObject(pDC->m_hDC, m_hFont);
  pDC->SelectStockObject(BLACK_PEN);
  CTransparentBmp* picture = nullptr;
  bool focusForm = false;
  if (m_bHasDisabled && nState == ODS_DISABLED) {
    picture = m_pictures[Disabled];
  } else if (m_pictures[Hover]) {
    // The state is compared as a whole value, not bit by bit: focus alone shows the hover picture,
    // but focus with ODS_SELECTED does not match and goes on to the pressed test.
    if (nState == ODS_FOCUS) picture = m_pictures[Hover];
    else if (m_mouse.pressed) picture = m_pictures[Pressed];
    else if (m_mouse.hover) picture = m_pictures[Hover];
  } else if ((nState == ODS_FOCUS || nState == (ODS_FOCUS | ODS_SELECTED)) && (GetStyle() & WS_TABSTOP)) {
    focusForm = true;
    picture = m_mouse.pressed ? m_pictures[Pressed] : nullptr;
  } else if (m_mouse.pressed) {
    picture = m_pictures[Pressed];
  }
  if (!picture) picture = m_pictures[Normal];
  if (picture) picture->TransBlt(pDC, pRect->left, pRect->top, 0, 0);
  if (focusForm) {
    CString caption;
    GetWindowText(caption);
    const CSize extent = pDC->GetTextExtent(caption);
    CRect box;
    const HRGN shape = m_mouse.pressed ? m_regions[Pressed] : m_regions[Normal];
    if (shape) ::GetRgnBox(shape, &box);
    CRect frame;
    if (caption.IsEmpty()) {
      frame.SetRect(box.left + 3, box.top + 3, box.right - 7, box.bottom - 7);
    } else {
      // For a shape 100 by 24 and a caption 40 by 13 the frame runs from 25 to 75 across and from
      // 4 to 20 down.
      frame.SetRect(box.right / 2 - extent.cx / 2 - 5, box.bottom / 2 - extent.cy / 2 - 2,
                    box.right / 2 + extent.cx / 2 + 5, box.bottom / 2 + extent.cy / 2 + 2);
      if (m_mouse.pressed) frame.OffsetRect(m_nPressedOffsetX, m_nPressedOffsetY);
    }
    pDC->DrawDragRect(&frame, CSize(1, 1), nullptr, CSize(0, 0));
  }
  DisplayText(pDC->m_hDC, pRect);
  // Takes m_hFont out of the context, as a font must not be deleted while it is selected and
  // ReplaceFont may delete it later.
  pDC->SelectStockObject(DEFAULT_GUI_FONT);
}

void COwnButton::DisplayText(HDC hDC, CRect* pRect) {
  const int previousMode = ::SetBkMode(hDC, TRANSPARENT);
  // Zero stands for the system's button text colour, so an explicit RGB(0, 0, 0) gives that colour
  // too.
  ChangeTextColor(hDC, m_crText ? m_crText : ::GetSysColor(COLOR_BTNTEXT));
  CRect rect = *pRect;
  if (m_mouse.pressed) rect.OffsetRect(m_nPressedOffsetX, m_nPressedOffsetY);
  CString caption;
  GetWindowText(caption);
  ::DrawTextA(hDC, caption, -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  ::SetBkMode(hDC, previousMode);
}

// ---------------------------------------------------------------- fonts

LOGFONTA COwnButton::CurrentFont() const {
  LOGFONTA font{};
  ::GetObjectA(m_hFont, sizeof font, &font);
  return font;
}

void COwnButton::ReplaceFont(const LOGFONTA& font) {
  // The new font is made first, so a failure leaves the old one in use. Detach hands the handle
  // over; otherwise the local CFont would delete it on return.
  CFont made;
  if (!made.CreatePointFontIndirect(&font)) return;
  if (m_hFont != ::GetStockObject(DEFAULT_GUI_FONT)) ::DeleteObject(m_hFont);
  m_hFont = static_cast<HFONT>(made.Detach());
}

// A font's height value is negative (device units), so bold and underline
// always come out at their minimum sizes.
void COwnButton::SetTextBold() {
  LOGFONTA font = CurrentFont();
  font.lfWeight = FW_BOLD;
  // A read-back height of -11, for example, is below 80 and becomes 80, that is 8 points.
  if (font.lfHeight < 80) font.lfHeight = 80;
  ReplaceFont(font);
}

void COwnButton::SetTextUnderline() {
  LOGFONTA font = CurrentFont();
  font.lfUnderline = TRUE;
  if (font.lfHeight < 90) font.lfHeight = 90;
  ReplaceFont(font);
}

void COwnButton::SetTextSize(int nTenthsOfPoint) {
  LOGFONTA font = CurrentFont();
  // Weight and underline carry over, but SetTextBold and SetTextUnderline reset the height, so a
  // chosen size has to be set after them.
  font.lfHeight = nTenthsOfPoint;
  ReplaceFont(font);
}

// ---------------------------------------------------------------- mouse

int COwnButton::HitTest(CPoint pt) { return m_regions[Normal] && ::PtInRegion(m_regions[Normal], pt.x, pt.y); }

void COwnButton::CheckHover(CPoint pt) {
  m_mouse.followHover(m_hWnd, HitTest(pt) != 0, [this] { Repaint(); });
}

void COwnButton::KeepOwnersLook(BOOL look) {
  // The button handlers note the look before m_mouse acts and hand it in here, so with
  // m_bLookByOwner set a press or a move leaves the look as the owner put it.
  if (!m_bLookByOwner || m_mouse.pressed == look) return;
  m_mouse.pressed = look;
  Repaint();
}

void COwnButton::OnMouseMove(UINT, CPoint point) {
  const BOOL look = m_mouse.pressed;
  if (m_pictures[Hover]) CheckHover(point);
  else m_mouse.followPress(HitTest(point), [this] { Repaint(); });
  KeepOwnersLook(look);
  Default();
}

void COwnButton::OnLButtonDown(UINT, CPoint point) {
  const BOOL look = m_mouse.pressed;
  const bool onFace = m_mouse.press(m_hWnd, HitTest(point), [this] { Repaint(); });
  KeepOwnersLook(look);
  // A press off the face stops here, so the base control does not start a click.
  if (onFace) Default();
}

void COwnButton::OnLButtonUp(UINT, CPoint point) {
  const BOOL look = m_mouse.pressed;
  const bool click =
      m_mouse.releaseButton(m_hWnd, HitTest(point), m_pictures[Pressed], m_pictures[Hover], [this] { Repaint(); });
  // Before the click, which lets the owner set the look it keeps.
  KeepOwnersLook(look);
  // The control sends BN_CLICKED from its own handling of the release, so leaving out Default
  // means no click.
  if (!click) return;
  // The click may end the window, and this object with it.
  const HWND self = m_hWnd;
  Default();
  // Works on the saved handle alone; the capture is given up only if the click's handler has not
  // moved it elsewhere.
  if (::IsWindow(self) && ::GetCapture() == self) ::ReleaseCapture();
}

LRESULT COwnButton::OnClick(WPARAM, LPARAM) {
  ui::util::clickFace(m_hWnd, m_regions[Normal]);
  return 0;
}

LRESULT COwnButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CButton::DefWindowProc(message, wParam, lParam);
}

void COwnButton::RaiseButton() {
  m_mouse.hover = FALSE;
  if (m_mouse.pressed) {
    m_mouse.pressed = FALSE;
    Repaint();
  }
}

void COwnButton::LowerButton() {
  // No repaint follows, unlike in RaiseButton, so the pressed picture appears when the button is
  // next drawn.
  if (!m_mouse.pressed) m_mouse.pressed = TRUE;
}
