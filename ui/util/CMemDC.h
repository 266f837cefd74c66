// An off-screen surface for one paint: everything drawn on the object lands
// in a bitmap of the painted area, and the destructor copies the finished
// picture to the target in one block transfer, so the screen never shows a
// half-drawn window. On a printed page there is nothing to gain: the object
// then draws straight onto the target.
#pragma once

#include "platform/classlib/classlib.h"

class CMemDC : public CDC {
 public:
  // The area is the target's clip box.
  explicit CMemDC(CDC* pDC);
  CMemDC(CDC* pDC, const CRect& rect);
  // Draws in `surface` instead of a bitmap of its own: a caller that paints
  // often keeps one surface between paints (made, or made anew when it is
  // smaller than the area). It starts with what the last paint left.
  CMemDC(CDC* pDC, const CRect& rect, CBitmap& surface);
  ~CMemDC() override;
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  // Wherever a CDC* is expected.
  operator CMemDC*() { return this; }
  CMemDC* operator->() { return this; }

 private:
  void Begin(const CRect& area);

  CBitmap m_bitmap;
  CBitmap* m_pSurface = nullptr;
  HGDIOBJ m_oldBitmap = nullptr;
  CDC* m_pDC;
  CRect m_rect;
  BOOL m_bMemDC;
};
