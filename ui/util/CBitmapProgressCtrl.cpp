#include "ui/util/CBitmapProgressCtrl.h"

#include "ui/util/CTransparentBmp.h"
#include "ui/util/SkinColours.h"

#include <utility>

namespace {

void ReplaceRgn(HRGN& region, HRGN value) {
  if (region) ::DeleteObject(region);
  region = value;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBitmapProgressCtrl, CStatic)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CBitmapProgressCtrl::CBitmapProgressCtrl()
    : m_crBar(::GetSysColor(COLOR_HIGHLIGHT)), m_crBk(::GetSysColor(COLOR_WINDOW)) {
  m_progressRgn.CreateRectRgn(0, 0, 0, 0);
}

CBitmapProgressCtrl::~CBitmapProgressCtrl() {
  FreePicture();
  ReplaceRgn(m_hDrawRgn, nullptr);
  ReplaceRgn(m_hInvalidRgn, nullptr);
}

void CBitmapProgressCtrl::FreePicture() {
  m_pBitmap.reset();
  ReplaceRgn(m_hShapeRgn, nullptr);
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
}

void CBitmapProgressCtrl::InitializeBmp(UINT nBitmapID, DWORD crTransparent) {
  GetWindowRect(&m_ctrlRect);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&m_ctrlRect);
  m_bInitialized = TRUE;
  FreePicture();
  m_pBitmap = std::make_unique<CTransparentBmp>();

  m_hBitmap = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(nBitmapID)),
                                                IMAGE_BITMAP, m_ctrlRect.Width(), m_ctrlRect.Height(),
                                                LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
  // The shape always leaves out the skins' green, whatever key the caller
  // draws with.
  m_hShapeRgn = m_pBitmap->BitmapToRegion(m_hBitmap, kSkinTransparent, nullptr);
  if (!m_hShapeRgn) m_hShapeRgn = ::CreateRectRgn(0, 0, 0, 0);
  ::OffsetRgn(m_hShapeRgn, m_ctrlRect.left, m_ctrlRect.top);

  m_pBitmap->SetSaveBmp(TRUE);
  m_pBitmap->SetOverlap(TRUE);
  m_pBitmap->LoadTransparent(nBitmapID, crTransparent, &m_ctrlRect);

  m_fHeight = static_cast<float>(m_ctrlRect.Height());
  m_fWidth = static_cast<float>(m_ctrlRect.Width());
  const CRect nothing(m_ctrlRect.left, m_ctrlRect.bottom, m_ctrlRect.right, m_ctrlRect.bottom);
  ::SetRectRgn(m_progressRgn, nothing.left, nothing.top, nothing.right, nothing.bottom);
  ReplaceRgn(m_hDrawRgn, ::CreateRectRgnIndirect(&nothing));
  ReplaceRgn(m_hInvalidRgn, ::CreateRectRgnIndirect(&nothing));
}

int CBitmapProgressCtrl::SetPos(int nPos) {
  m_nPos = nPos;
  const float hf = m_fHeight * 0.01f;
  const float wf = m_fWidth * 0.01f;
  const CRect& r = m_ctrlRect;
  CRect band;
  switch (m_nDirection) {
    case BottomUp:
      band = CRect(r.left, r.bottom - static_cast<int>(static_cast<float>(nPos) * hf), r.right, r.bottom);
      break;
    case TopDown:
      band = CRect(r.left, r.top + static_cast<int>(static_cast<float>(nPos) * hf), r.right, r.bottom);
      break;
    case RightToLeft:
      band = CRect(r.right - static_cast<int>(static_cast<float>(nPos) * wf), r.top, r.right, r.bottom);
      break;
    default:
      band = CRect(r.left, r.top, r.right - static_cast<int>(m_fWidth - static_cast<float>(nPos) * wf), r.bottom);
      break;
  }
  // A band turned inside out (a position past either end of the fill)
  // is the rectangle between the same edges.
  if (band.top > band.bottom) std::swap(band.top, band.bottom);
  if (band.left > band.right) std::swap(band.left, band.right);
  ::SetRectRgn(m_progressRgn, band.left, band.top, band.right, band.bottom);
  return nPos;
}

int CBitmapProgressCtrl::SetStep(int nStep) {
  const int previous = m_nStep;
  m_nStep = nStep;
  return previous;
}

void CBitmapProgressCtrl::SetRange(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
}

HRGN CBitmapProgressCtrl::GetClipRgn() {
  if (!m_hInvalidRgn) m_hInvalidRgn = ::CreateRectRgn(0, 0, 0, 0);
  if (m_hShapeRgn) ::CombineRgn(m_hInvalidRgn, m_progressRgn, m_hShapeRgn, RGN_AND);
  else ::SetRectRgn(m_hInvalidRgn, 0, 0, 0, 0);
  return m_hInvalidRgn;
}

void CBitmapProgressCtrl::DrawProgressCtrl(CDC* pDC) {
  if (!m_bInitialized || !m_pBitmap) return;
  if (!m_hDrawRgn) m_hDrawRgn = ::CreateRectRgn(0, 0, 0, 0);
  ::CombineRgn(m_hDrawRgn, m_progressRgn, m_hShapeRgn, RGN_AND);
  ::OffsetRgn(m_hDrawRgn, -m_ctrlRect.left, -m_ctrlRect.top);
  m_pBitmap->SetClipRgn(m_hDrawRgn);
  m_pBitmap->TransBlt(pDC, m_ctrlRect.left, m_ctrlRect.top, 0, 0);
}

void CBitmapProgressCtrl::SetShowText(BOOL show) {
  if (show == m_bShowText) return;
  m_bShowText = show;
  if (m_hWnd) Invalidate();
}
