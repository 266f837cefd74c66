// The older skinned push button, which paints itself: an owner-drawn
// button of a dialog template whose face is a picture with transparent
// parts, one per state (normal, hover, pressed, disabled). Before its first
// paint it takes the parent's drawing under it as the background of its
// pictures, but only while no other window covers it. The mouse counts only
// inside the normal picture's opaque pixels; clicks reach the parent as the
// button's own BN_CLICKED. Base of the tool-tip, menu, link and ink tank
// buttons.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/FaceMouse.h"

class CTransparentBmp;

class COwnButton : public CButton {
 public:
  COwnButton();
  ~COwnButton() override;
  COwnButton(const COwnButton&) = delete;
  COwnButton& operator=(const COwnButton&) = delete;

  // After the control is attached to its window; each makes it a visible,
  // owner-drawn child. The stretching forms size the pictures to the
  // window; hover and pressed pictures of the stretching forms are keyed on
  // pure green.
  void Initialize(UINT nNormal, DWORD crTransparent);
  void Initialize(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD crText);
  void Initialize(UINT nNormal, UINT nPressed, DWORD crTransparent, DWORD crText);
  void InitializeNoStretch(UINT nNormal, DWORD crTransparent);
  void InitializeNoStretch(UINT nNormal, UINT nPressed, DWORD crTransparent, DWORD crText);
  void InitializeNoStretch(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD crText);
  void SetDisabledBitmap(UINT nDisabled, DWORD crTransparent);

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void ChangeTextColor(HDC hDC, COLORREF cr) { ::SetTextColor(hDC, cr); }
  // Takes the parent's drawing under the button once, when unobstructed.
  void SetBacks();
  // Whether the window at each corner and at the middle of the top and
  // bottom edges of `pRect` (screen) is the button or its parent.
  void CheckTransRec(CRect* pRect);
  // The owner forces the raised or the pressed look (buttons that stay down).
  void RaiseButton();
  void LowerButton();
  void SetTextOffset(int dx, int dy) {
    m_nPressedOffsetX = dx;
    m_nPressedOffsetY = dy;
  }
  // Replace the caption font: 8-point bold, 9-point underlined, or
  // `nTenthsOfPoint`.
  void SetTextBold();
  void SetTextSize(int nTenthsOfPoint);
  void SetTextUnderline();

  BOOL IsHover() const { return m_mouse.hover; }
  BOOL IsPressed() const { return m_mouse.pressed; }

  // 1: the mouse gives clicks only; the raised or pressed look is the
  // owner's alone (RaiseButton, LowerButton), as for toggles it keeps.
  BOOL m_bLookByOwner = FALSE;

 protected:
  enum Picture { Normal, Hover, Pressed, Disabled, PictureCount };

  void DrawButton(CDC* pDC, CRect* pRect, UINT nState);
  void DisplayText(HDC hDC, CRect* pRect);
  int HitTest(CPoint pt);
  void CheckHover(CPoint pt);
  void Repaint() { InvalidateRect(nullptr, TRUE); }
  // A double click is one more press, so a fast second click counts.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  // A mnemonic or BM_CLICK presses at the middle of the face rather than at
  // the corner, which a shaped face leaves transparent.
  afx_msg LRESULT OnClick(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nPressedOffsetX = 2;
  int m_nPressedOffsetY = 2;
  HFONT m_hFont;
  CRect m_rcWindow;
  COLORREF m_crText = 0;
  CTransparentBmp* m_pictures[PictureCount] = {};
  UINT m_nBitmapIds[Disabled] = {};
  ui::util::FaceMouse m_mouse;
  BOOL m_bBacksCaptured = FALSE;
  HRGN m_regions[PictureCount] = {};
  BOOL m_bUnobstructed = FALSE;
  BOOL m_bHasDisabled = FALSE;

  // The older links load their faces as the button does.
  void Load(Picture which, UINT nBitmapID, COLORREF crTransparent, bool stretch);
  void Drop(Picture which);

 private:
  // With the look kept by the owner, puts back the look the mouse changed.
  void KeepOwnersLook(BOOL look);
  void Begin(bool readRect);
  LOGFONTA CurrentFont() const;
  // lfHeight in tenths of a point.
  void ReplaceFont(const LOGFONTA& font);
};
