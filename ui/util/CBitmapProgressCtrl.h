// A progress display made of a picture (a cartridge, a drop) revealed band
// by band as the position grows, from one of four sides. The host paints it
// from its own paint handler (DrawProgressCtrl) and, after SetPos,
// invalidates only the revealed part (GetClipRgn). The position counts as a
// percentage of the picture, whatever the range.
#pragma once

#include "platform/classlib/classlib.h"

#include <memory>

class CTransparentBmp;

class CBitmapProgressCtrl : public CStatic {
 public:
  // Where the band starts.
  enum Direction { BottomUp = 0, LeftToRight = 1, TopDown = 2, RightToLeft = 3 };

  CBitmapProgressCtrl();
  ~CBitmapProgressCtrl() override;
  CBitmapProgressCtrl(const CBitmapProgressCtrl&) = delete;
  CBitmapProgressCtrl& operator=(const CBitmapProgressCtrl&) = delete;

  // Once the control is attached: the picture stretched to the control,
  // `crTransparent` its see-through colour.
  void InitializeBmp(UINT nBitmapID, DWORD crTransparent);
  // Any value other than the four directions fills from the left.
  void SetFillDirection(int nDirection) { m_nDirection = nDirection; }

  int SetPos(int nPos);
  int StepIt() { return SetPos(m_nPos + m_nStep); }
  int OffsetPos(int nOffset) { return SetPos(m_nPos + nOffset); }
  int SetStep(int nStep);
  void SetRange(int nLower, int nUpper);
  int GetPos() const { return m_nPos; }

  void DrawProgressCtrl(CDC* pDC);
  // The revealed part of the picture in the parent's client coordinates;
  // the control keeps it until the next call.
  HRGN GetClipRgn();

  // Kept for callers; this control draws no text.
  void SetText(char* text) { m_strText = text ? text : ""; }
  void SetShowText(BOOL show);
  void SetForeColour(COLORREF colour) { m_crBar = colour; }
  void SetBkColour(COLORREF colour) { m_crBk = colour; }
  void SetTextForeColour(COLORREF colour) { m_crText = colour; }
  void SetTextBkColour(COLORREF colour) { m_crTextBk = colour; }
  COLORREF GetForeColour() const { return m_crBar; }
  COLORREF GetBkColour() const { return m_crBk; }
  COLORREF GetTextForeColour() const { return m_crText; }
  COLORREF GetTextBkColour() const { return m_crTextBk; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  DECLARE_MESSAGE_MAP()

 private:
  void FreePicture();

  int m_nPos = 0;
  int m_nStep = 1;
  int m_nUpper = 100;
  int m_nLower = 0;
  float m_fHeight = 0;
  float m_fWidth = 0;
  CString m_strText;
  BOOL m_bShowText = TRUE;
  COLORREF m_crBar;
  COLORREF m_crBk;
  COLORREF m_crText = RGB(0, 0, 0);
  COLORREF m_crTextBk = RGB(255, 255, 255);
  int m_nDirection = BottomUp;
  BOOL m_bInitialized = FALSE;
  CRect m_ctrlRect;
  HRGN m_hShapeRgn = nullptr;  // the picture's opaque pixels, parent coordinates
  HRGN m_hDrawRgn = nullptr;
  HRGN m_hInvalidRgn = nullptr;
  CRgn m_progressRgn;  // the band of the current position, parent coordinates
  HBITMAP m_hBitmap = nullptr;
  std::unique_ptr<CTransparentBmp> m_pBitmap;
};
