// A picture drawn with one colour see-through (the skins use pure green),
// and the region of its other pixels, which skinned controls also use as
// their hit-test shape.
//
// Normal mode composes every draw from what the target shows under the
// picture. Save mode composes once and afterwards repeats the finished
// picture with one block copy (for pictures on a background that does not
// change); SetOverlap makes it compose at every draw again.
//
// The object owns its pictures and regions. The region that LoadTransparent
// answers is for hit tests; a window that is to take it as its shape calls
// DetachRgn first, so that exactly one owner deletes it.
#pragma once

#include "platform/classlib/classlib.h"

#include <memory>

class CPalette256;

namespace transparent_bmp_detail {
struct SharedPicture;
}

class CTransparentBmp : public CBitmap {
 public:
  CTransparentBmp();
  ~CTransparentBmp() override;
  CTransparentBmp(const CTransparentBmp&) = delete;
  CTransparentBmp& operator=(const CTransparentBmp&) = delete;

  // A null module: the first module of the resource chain that holds the
  // bitmap. Without a rectangle the picture keeps its own size; with one it
  // is stretched to the rectangle's size.
  HRGN LoadTransparent(HINSTANCE hInst, UINT nBitmapID, COLORREF crTransparent, CRect* pRect);
  HRGN LoadTransparent(UINT nBitmapID, COLORREF crTransparent, CRect* pRect);
  HRGN LoadTransparent(UINT nBitmapID, COLORREF crTransparent, BOOL bSave, CRect* pRect);

  // Draws the picture's top-left corner at (x, y); a non-zero cx or cy
  // stretches it inside the width x height block that reaches the target.
  void TransBlt(CDC* pDC, int x, int y, int cx, int cy);
  // Save mode only: the background under the picture, from `pRect`'s
  // top-left corner of pDC, or from (0, 0) of a paint context.
  void SetBkgnd(CDC* pDC, CRect* pRect);
  void SetBkgnd(CPaintDC* pDC, CRect* pRect);

  // The region of the pixels not of `crTransparent`, at `pRect`'s size when
  // given; the caller owns it. A null bitmap gives a null region, a picture
  // without an opaque pixel an empty one.
  HRGN BitmapToRegion(HBITMAP hBitmap, COLORREF crTransparent, CRect* pRect);

  int ReturnWidth() const { return m_nWidth; }
  int ReturnHeight() const { return m_nHeight; }
  void SetWidth(int width) { m_nWidth = width; }
  void SetHeight(int height) { m_nHeight = height; }
  void SetSaveBmp(BOOL save) { m_bSave = save; }
  void SetOverlap(BOOL overlap) { m_bOverlap = overlap; }
  // Drawing is clipped to the region and `hRgn` (the caller keeps hRgn).
  void SetClipRgn(HRGN hRgn);
  void SetMapSystemColors(BOOL map);
  void SetRgnDefined() { m_bRgnDefined = TRUE; }
  // Hands the region to the caller (a window taking it as its shape); the
  // object no longer deletes it.
  HRGN DetachRgn();

 private:
  void BuildPalette(CPalette256& palette) const;
  HRGN DrawingRgn() const { return m_hClipRgn ? m_hClipRgn : m_hRgn; }
  void ComposeSaved(CDC& composition, CDC& picture, CDC* pDC, int x, int y, int cx, int cy);
  void ComposeNormal(CDC& composition, CDC& picture, CDC* pDC, int x, int y, int cx, int cy);
  void CaptureBackground(CDC* pDC, int x, int y, int width, int height);
  // The picture of normal mode at the drawing size, loaded at the first
  // draw (or taken from another object that loaded the same bytes at the
  // same size) and kept until the picture, its size or its load flags
  // change.
  std::shared_ptr<transparent_bmp_detail::SharedPicture> DrawingPicture();
  void DropDrawingPicture();

  int m_nWidth = 0;
  int m_nHeight = 0;
  // Save mode's picture, shared with the objects that draw the same bytes.
  std::shared_ptr<transparent_bmp_detail::SharedPicture> m_keptPicture;
  COLORREF m_crTransparent = 0;
  HRGN m_hRgn = nullptr;
  HBITMAP m_hBkBmp = nullptr;
  BOOL m_bOverlap = FALSE;
  BOOL m_bFirstDraw = TRUE;
  BOOL m_bBkgndGiven = FALSE;
  BOOL m_bRgnDefined = FALSE;
  HRGN m_hClipRgn = nullptr;
  BOOL m_bSave = FALSE;
  UINT m_nBitmapID = 0;
  UINT m_nLoadFlags;
  std::shared_ptr<transparent_bmp_detail::SharedPicture> m_drawPicture;
  int m_nDrawWidth = 0;
  int m_nDrawHeight = 0;
  HINSTANCE m_hModule = nullptr;
  int m_nLoadedWidth = 0;
  int m_nLoadedHeight = 0;
};
