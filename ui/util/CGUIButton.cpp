#include "ui/util/CGUIButton.h"

#include "ui/util/CSpy.h"
#include "ui/util/CTransparentBmp.h"
#include "ui/util/FaceClick.h"
#include "ui/util/HelpCursor.h"
#include "ui/util/SkinColours.h"

HICON CGUIButton::g_hLinkCursor = nullptr;

CGUIButton::CGUIButton() = default;

// The shared hand cursor stays: other buttons and links may be showing it.
CGUIButton::~CGUIButton() {
  for (CTransparentBmp* picture : m_pictures) delete picture;
}

BEGIN_MESSAGE_MAP(CGUIButton, CStatic)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_ERASEBKGND()
ON_MESSAGE(BM_CLICK, OnClick)
END_MESSAGE_MAP()

void CGUIButton::ReadButtonRect() {
  GetWindowRect(&m_rcButton);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&m_rcButton);
  m_rcText = m_rcButton;
}

void CGUIButton::Load(Picture which, HINSTANCE hInst, UINT nBitmapID, COLORREF crTransparent, bool stretch) {
  delete m_pictures[which];
  m_pictures[which] = new CTransparentBmp;
  CRect size(0, 0, m_rcButton.Width(), m_rcButton.Height());
  m_regions[which] = m_pictures[which]->LoadTransparent(hInst, nBitmapID, crTransparent, stretch ? &size : nullptr);
  if (which != Disabled) m_nBitmapIds[which] = nBitmapID;
}

void CGUIButton::PassSave() {
  if (!m_bSave) return;
  for (CTransparentBmp* picture : m_pictures)
    if (picture) picture->SetSaveBmp(TRUE);
}

void CGUIButton::Drop(Picture which) {
  delete m_pictures[which];
  m_pictures[which] = nullptr;
  m_regions[which] = nullptr;
}

void CGUIButton::Initialize(UINT nNormal, DWORD crTransparent) {
  ModifyStyle(0, BS_OWNERDRAW);
  ReadButtonRect();
  m_crTransparent = crTransparent;
  Load(Normal, nullptr, nNormal, crTransparent, true);
  Drop(Hover);
  Drop(Pressed);
  PassSave();
}

void CGUIButton::Initialize(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD crText) {
  ModifyStyle(0, BS_OWNERDRAW);
  ReadButtonRect();
  m_crTransparent = crTransparent;
  m_crText = crText;
  Load(Normal, nullptr, nNormal, crTransparent, true);
  Load(Hover, nullptr, nHover, kSkinTransparent, true);
  Load(Pressed, nullptr, nPressed, kSkinTransparent, true);
  PassSave();
}

void CGUIButton::Initialize(UINT nNormal, UINT nPressed, DWORD crTransparent, DWORD crText) {
  Initialize(nullptr, nNormal, nPressed, crTransparent, crText);
}

void CGUIButton::Initialize(HINSTANCE hInst, UINT nNormal, UINT nPressed, DWORD crTransparent, DWORD crText) {
  ModifyStyle(0, BS_OWNERDRAW);
  ReadButtonRect();
  m_crTransparent = crTransparent;
  m_crText = crText;
  Load(Normal, hInst, nNormal, kSkinTransparent, true);
  Load(Pressed, hInst, nPressed, kSkinTransparent, true);
  Drop(Hover);
  PassSave();
}

void CGUIButton::InitializeNoStretch(UINT nNormal, DWORD crTransparent) {
  ModifyStyle(0, BS_OWNERDRAW);
  m_crTransparent = crTransparent;
  Load(Normal, nullptr, nNormal, crTransparent, false);
  Drop(Hover);
  Drop(Pressed);
  PassSave();
}

void CGUIButton::InitializeNoStretch(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD crText) {
  ModifyStyle(0, WS_CHILD | WS_VISIBLE | BS_BITMAP | BS_OWNERDRAW);
  // The place as the older templates computed it: the window's screen
  // rectangle moved by the frame and caption of a standard dialog.
  GetWindowRect(&m_rcButton);
  m_rcButton.OffsetRect(-3, -22);
  m_rcText = m_rcButton;
  m_crTransparent = crTransparent;
  m_crText = crText;
  Load(Normal, nullptr, nNormal, crTransparent, false);
  Load(Hover, nullptr, nHover, crTransparent, false);
  Load(Pressed, nullptr, nPressed, crTransparent, false);
  PassSave();
}

void CGUIButton::SetDisabledBitmap(UINT nDisabled, DWORD crTransparent) {
  m_bHasDisabled = TRUE;
  Load(Disabled, nullptr, nDisabled, crTransparent, true);
}

void CGUIButton::SetOverlap(BOOL overlap) {
  for (Picture which : {Normal, Hover, Pressed})
    if (m_pictures[which]) m_pictures[which]->SetOverlap(overlap);
}

void CGUIButton::SetMapSystemColors(BOOL map) {
  for (CTransparentBmp* picture : m_pictures)
    if (picture) picture->SetMapSystemColors(map);
}

int CGUIButton::HitTest(CPoint pt) { return m_regions[Normal] && ::PtInRegion(m_regions[Normal], pt.x, pt.y); }

void CGUIButton::Repaint() {
  if (CWnd* parent = GetParent()) parent->InvalidateRect(&m_rcButton, TRUE);
}

void CGUIButton::DrawButton(CDC* pDC) { Draw(pDC, false); }

void CGUIButton::DrawButton(CPaintDC* pDC) { Draw(pDC, true); }

void CGUIButton::Draw(CDC* pDC, bool paintContext) {
  if (!(GetStyle() & WS_VISIBLE)) return;
  const bool disabled = paintContext ? (m_nLastItemState & ODS_DISABLED) != 0 : !IsWindowEnabled();
  CTransparentBmp* picture = nullptr;
  if (m_bHasDisabled && disabled) picture = m_pictures[Disabled];
  else if (m_mouse.pressed) picture = m_pictures[Pressed];
  else if (m_mouse.hover) picture = m_pictures[Hover];
  if (!picture) picture = m_pictures[Normal];
  if (picture) {
    if (paintContext) picture->SetBkgnd(static_cast<CPaintDC*>(pDC), &m_rcButton);
    picture->TransBlt(pDC, m_rcButton.left, m_rcButton.top, m_rcButton.Width(), m_rcButton.Height());
  }
  pDC->SelectObject(m_font.GetFont());
  pDC->SelectStockObject(BLACK_PEN);
  DisplayText(pDC);
  pDC->SelectStockObject(DEFAULT_GUI_FONT);
}

void CGUIButton::DisplayText(CDC* pDC) {
  const int previousMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF colour = m_crText ? m_crText : ::GetSysColor(COLOR_BTNTEXT);
  if (GetStyle() & WS_DISABLED) colour = ::GetSysColor(COLOR_GRAYTEXT);
  pDC->SetTextColor(colour);
  CRect rect = m_rcText;
  if (m_mouse.pressed) rect.OffsetRect(m_nPressedOffsetX, m_nPressedOffsetY);
  CString caption;
  GetWindowText(caption);
  pDC->DrawText(caption, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (m_bFocus && (GetStyle() & WS_TABSTOP)) {
    CRect frame;
    if (caption.IsEmpty()) {
      frame.SetRect(m_rcText.left + 3, m_rcText.top + 3, m_rcText.right - 7, m_rcText.bottom - 7);
    } else {
      const CSize extent = pDC->GetTextExtent(caption);
      const int x = (m_rcText.left + m_rcText.right) / 2;
      const int y = (m_rcText.top + m_rcText.bottom) / 2;
      frame.SetRect(x - extent.cx / 2 - 1, y - extent.cy / 2 - 1, x + extent.cx / 2 + 2, y + extent.cy / 2 + 1);
    }
    if (m_mouse.pressed) frame.OffsetRect(m_nPressedOffsetX, m_nPressedOffsetY);
    ::DrawFocusRect(pDC->m_hDC, &frame);
  }
  pDC->SetBkMode(previousMode);
}

void CGUIButton::TrackHover(CPoint point) {
  if (HitTest(point)) {
    m_mouse.capture(m_hWnd);
    if (!m_mouse.hover && !m_mouse.pressed) {
      m_mouse.hover = TRUE;
      Repaint();
    }
    return;
  }
  if (m_mouse.captured) {
    m_mouse.release(m_hWnd);
    m_mouse.pressed = FALSE;
    Repaint();
  }
  if (!m_mouse.pressed && m_mouse.hover) {
    m_mouse.hover = FALSE;
    Repaint();
  }
}

void CGUIButton::OnMouseMove(UINT, CPoint point) {
  if (m_bCursorMorph) MorphCursor();
  if (m_pictures[Hover]) TrackHover(point);
  else m_mouse.followPress(HitTest(point), [this] { Repaint(); });
  Default();
}

void CGUIButton::OnLButtonDown(UINT, CPoint point) {
  if (m_mouse.press(m_hWnd, HitTest(point), [this] { Repaint(); })) Default();
}

void CGUIButton::OnLButtonUp(UINT, CPoint point) {
  if (!m_mouse.releaseButton(m_hWnd, HitTest(point), m_pictures[Pressed], m_pictures[Hover], [this] { Repaint(); }))
    return;
  // The click may end the window, and this object with it.
  const HWND self = m_hWnd;
  Default();
  if (::IsWindow(self) && ::GetCapture() == self) ::ReleaseCapture();
}

LRESULT CGUIButton::OnClick(WPARAM, LPARAM) {
  ui::util::clickFace(m_hWnd, m_regions[Normal]);
  return 0;
}

void CGUIButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS->itemAction & (ODA_SELECT | ODA_FOCUS)) {
    m_bFocus = (lpDIS->itemState & ODS_FOCUS) ? TRUE : FALSE;
    Repaint();
  }
  m_nLastItemState = lpDIS->itemState;
}

void CGUIButton::MorphCursor() {
  if (!g_hLinkCursor)
    g_hLinkCursor =
        ui::util::copyHelpCursor(ui::util::kHelpHandCursor, "CGUIButton::MorphCursor: GetWindowsDirectory failed.");
  ::SetCursor(g_hLinkCursor);
}
