// A static control of a dialog template that stands for a picture with
// transparent parts: the control draws nothing itself; its owner's paint
// handler calls DrawBmp with its own (usually off-screen) context and the
// picture appears at the control's place, stretched to the control's size.
#pragma once

#include "platform/classlib/classlib.h"

class CTransparentBmp;

class CTransStaticBmp : public CStatic {
 public:
  // Where DrawBmp puts the picture.
  enum Position {
    Origin = 0,    // (0, 0): the context is the control's own
    TopRight = 1,  // at the top, 6 pixels from the right of the parent's window width
    InParent = 2,  // the control's place on the parent's context
  };

  CTransStaticBmp();
  ~CTransStaticBmp() override;
  CTransStaticBmp(const CTransStaticBmp&) = delete;
  CTransStaticBmp& operator=(const CTransStaticBmp&) = delete;

  // After the control is attached to its window; again to change the
  // picture (the earlier one is deleted).
  void Initialize(UINT nBitmapID, COLORREF crTransparent, Position pos);
  void Initialize(UINT nBitmapID, COLORREF crTransparent, Position pos, HINSTANCE hInst);
  // After the control or its parent moved: the next DrawBmp takes a fresh
  // background.
  void Initialize();
  void SetSaveBmp(BOOL save) { m_bSave = save; }
  void SetMapSystemColors(BOOL map) { m_bMapSysColors = map; }
  void ResetBkgnd(CDC* pDC);
  void DrawBmp(CDC* pDC);
  // On the button face colour instead of what the context holds.
  void DrawBmpWBkgnd(CDC* pDC);

  // The picture's opaque pixels, in picture coordinates (owned by the
  // picture).
  HRGN GetRgn() const { return m_hRgn; }

 private:
  void ReadPlaces();
  void Draw(CDC* pDC);

  HRGN m_hRgn = nullptr;
  BOOL m_bNotInitialized = TRUE;
  BOOL m_bSave = FALSE;
  CTransparentBmp* m_pBitmap = nullptr;
  CRect m_ctrlRect;
  COLORREF m_crTransparent = 0;
  CRect m_parentRect;
  Position m_position = Origin;
  UINT m_nBitmapID = 0;
  BOOL m_bCaptureBkgnd = FALSE;
  BOOL m_bMapSysColors = FALSE;
};
