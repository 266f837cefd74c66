/*
 * Ties the control's place in its parent to a CTransparentBmp that does the loading and drawing.
 * Initialize with a picture number measures the control and loads the picture at that size;
 * DrawBmp then takes a new background if one was asked for and draws at the chosen position.
 */
#include "ui/util/CTransStaticBmp.h"

#include "ui/util/CTransparentBmp.h"

CTransStaticBmp::CTransStaticBmp() = default;

CTransStaticBmp::~CTransStaticBmp() { delete m_pBitmap; }

// The parent's rectangle stays in screen coordinates, as only its width is used; the control's is
// converted to the parent's client coordinates, where InParent draws.
void CTransStaticBmp::ReadPlaces() {
  CWnd* parent = GetParent();
  if (parent) parent->GetWindowRect(&m_parentRect);
  GetWindowRect(&m_ctrlRect);
  if (parent) parent->ScreenToClient(&m_ctrlRect);
}

void CTransStaticBmp::Initialize(UINT nBitmapID, COLORREF crTransparent, Position pos) {
  Initialize(nBitmapID, crTransparent, pos, nullptr);
}

void CTransStaticBmp::Initialize(UINT nBitmapID, COLORREF crTransparent, Position pos, HINSTANCE hInst) {
  m_nBitmapID = nBitmapID;
  m_crTransparent = crTransparent;
  m_position = pos;
  ReadPlaces();
  delete m_pBitmap;
  m_pBitmap = new CTransparentBmp;
  // Both settings must reach the picture before LoadTransparent, which reads them; changing them
  // later affects the next picture loaded.
  if (m_bSave) m_pBitmap->SetSaveBmp(TRUE);
  if (m_bMapSysColors) m_pBitmap->SetMapSystemColors(TRUE);
  m_hRgn = m_pBitmap->LoadTransparent(hInst, nBitmapID, crTransparent, &m_ctrlRect);
  m_bNotInitialized = FALSE;
  m_pBitmap->SetRgnDefined();
}

void CTransStaticBmp::Initialize() {
  ReadPlaces();
  m_bCaptureBkgnd = TRUE;
}

void CTransStaticBmp::ResetBkgnd(CDC* pDC) {
  if (m_pBitmap) m_pBitmap->SetBkgnd(pDC, &m_ctrlRect);
}

void CTransStaticBmp::DrawBmp(CDC* pDC) {
  // The background has to be taken before Draw puts the picture over it.
  if (m_bCaptureBkgnd) {
    ResetBkgnd(pDC);
    m_bCaptureBkgnd = FALSE;
  }
  Draw(pDC);
}

void CTransStaticBmp::DrawBmpWBkgnd(CDC* pDC) {
  CBrush face(::GetSysColor(COLOR_BTNFACE));
  pDC->FillRect(&m_ctrlRect, &face);
  Draw(pDC);
}

void CTransStaticBmp::Draw(CDC* pDC) {
  // Owners draw only after Initialize with a picture; without one there is
  // nothing to draw.
  if (!m_pBitmap) return;
  int x = 0, y = 0;
  switch (m_position) {
    case TopRight:
      x = m_parentRect.Width() - m_ctrlRect.Width() - 6;
      break;
    case InParent:
      x = m_ctrlRect.left;
      y = m_ctrlRect.top;
      break;
    default:
      break;
  }
  m_pBitmap->TransBlt(pDC, x, y, m_ctrlRect.Width(), m_ctrlRect.Height());
}
