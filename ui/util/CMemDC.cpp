/*
 * Redirects drawing to a memory bitmap and copies it to the target on destruction, or borrows the
 * target's handle when printing. The constructors settle m_bMemDC and then call Begin(); the
 * destructor undoes the branch taken there. The target must outlive the object, since the copy
 * happens last.
 */
#include "ui/util/CMemDC.h"

CMemDC::CMemDC(CDC* pDC) : m_pDC(pDC), m_bMemDC(!pDC->IsPrinting()) {
  CRect area;
  if (m_bMemDC) pDC->GetClipBox(&area);
  Begin(area);
}

CMemDC::CMemDC(CDC* pDC, const CRect& rect) : m_pDC(pDC), m_rect(rect), m_bMemDC(!pDC->IsPrinting()) { Begin(rect); }

CMemDC::CMemDC(CDC* pDC, const CRect& rect, CBitmap& surface)
    : m_pSurface(&surface), m_pDC(pDC), m_rect(rect), m_bMemDC(!pDC->IsPrinting()) {
  Begin(rect);
}

void CMemDC::Begin(const CRect& area) {
  if (!m_bMemDC) {
    // Borrowed: the destructor hands the handle back before the base
    // class would delete it.
    m_bPrinting = m_pDC->m_bPrinting;
    m_hDC = m_pDC->m_hDC;
    return;
  }
  m_rect = area;
  CreateCompatibleDC(m_pDC);
  CBitmap& bitmap = m_pSurface ? *m_pSurface : m_bitmap;
  BITMAP size{};
  // A kept surface of 30 x 20 serves an area of 20 x 10 but is replaced for 60 x 40.
  if (!bitmap.m_hObject || !bitmap.GetBitmap(&size) || size.bmWidth < m_rect.Width() ||
      size.bmHeight < m_rect.Height()) {
    bitmap.DeleteObject();
    bitmap.CreateCompatibleBitmap(m_pDC, m_rect.Width(), m_rect.Height());
  }
  m_oldBitmap = SelectObject(static_cast<HGDIOBJ>(bitmap));
  // Callers draw in the target's coordinates.
  SetWindowOrg(m_rect.left, m_rect.top);
}

CMemDC::~CMemDC() {
  if (m_bMemDC) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    // A bitmap can be selected into only one context at a time, so a kept surface must be released
    // for the next paint.
    SelectObject(m_oldBitmap);
  } else {
    m_hDC = nullptr;
  }
}
