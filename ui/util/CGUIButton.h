// The push button of skinned windows whose owner paints: a control of a
// dialog template whose face is a picture with transparent parts, one per
// state (normal, hover, pressed, disabled), with its caption in the
// language font over it. The owner composes its client area off-screen and
// calls DrawButton for each of its buttons; the button only follows the
// mouse, keeps its state and asks the owner to repaint its place when the
// state changes. Clicks reach the owner as the control's own BN_CLICKED.
// The mouse counts only inside the normal picture's opaque pixels.
//
// The hand cursor is loaded once for the process and shared by every
// button that shows it; no button destroys it.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/FaceMouse.h"

class CTransparentBmp;

class CGUIButton : public CStatic {
 public:
  // The hand cursor of every button and link; null until first needed.
  static HICON g_hLinkCursor;

  CGUIButton();
  ~CGUIButton() override;
  CGUIButton(const CGUIButton&) = delete;
  CGUIButton& operator=(const CGUIButton&) = delete;

  // After the control is attached to its window. The stretching forms size
  // the pictures to the control; hover and pressed pictures of the
  // three-picture form are keyed on pure green.
  void Initialize(UINT nNormal, DWORD crTransparent);
  void Initialize(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD crText);
  void Initialize(UINT nNormal, UINT nPressed, DWORD crTransparent, DWORD crText);
  // From `hInst`, or from the resource chain when null; both pictures are
  // keyed on pure green (crTransparent is only kept).
  void Initialize(HINSTANCE hInst, UINT nNormal, UINT nPressed, DWORD crTransparent, DWORD crText);
  void InitializeNoStretch(UINT nNormal, DWORD crTransparent);
  void InitializeNoStretch(UINT nNormal, UINT nHover, UINT nPressed, DWORD crTransparent, DWORD crText);
  // Does nothing.
  void InitializeNoStretch(UINT, UINT, DWORD, DWORD) {}
  void SetDisabledBitmap(UINT nDisabled, DWORD crTransparent);

  // Draws the face and caption at the button's place on the owner's context.
  void DrawButton(CDC* pDC);
  // The same on a paint context: the picture takes its background from it
  // first, and the disabled look follows the last owner-draw notice.
  void DrawButton(CPaintDC* pDC);
  // Nonzero when `pt` (the control's client coordinates) is on the face.
  int HitTest(CPoint pt);

  void SetOverlap(BOOL overlap);
  void SetMapSystemColors(BOOL map);
  void SetSaveBmp() { m_bSave = TRUE; }
  void SetTextBold() { m_font.SetBold(TRUE); }
  void SetTextUnderline() { m_font.SetUnderline(TRUE); }
  void SetTextSize(int nTenthsOfPoint) { m_font.SetHeight(nTenthsOfPoint); }
  void SetTextOffset(int dx, int dy) {
    m_nPressedOffsetX = dx;
    m_nPressedOffsetY = dy;
  }
  void SetTextRect(CRect rc) { m_rcText = rc; }
  void GetTextRect(CRect& rc) const { rc = m_rcText; }
  void EnableCursorMorph(BOOL morph) { m_bCursorMorph = morph != FALSE; }
  void MorphCursor();
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  // What the owner's next DrawButton shows.
  BOOL IsHover() const { return m_mouse.hover; }
  BOOL IsPressed() const { return m_mouse.pressed; }

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  // A mnemonic or BM_CLICK presses at the middle of the face rather than at
  // the corner, which a shaped face leaves transparent.
  afx_msg LRESULT OnClick(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 protected:
  // The link controls share the faces and the mouse state.
  enum Picture { Normal, Hover, Pressed, Disabled, PictureCount };
  void Load(Picture which, HINSTANCE hInst, UINT nBitmapID, COLORREF crTransparent, bool stretch);
  void ReadButtonRect();
  void Drop(Picture which);
  // The save flag reaches every picture.
  void PassSave();
  void Repaint();
  void Draw(CDC* pDC, bool paintContext);
  void DisplayText(CDC* pDC);
  void TrackHover(CPoint point);

  BOOL m_bFocus = FALSE;
  int m_nPressedOffsetX = 2;
  int m_nPressedOffsetY = 2;
  CGUIFont m_font;
  CRect m_rcButton;
  CRect m_rcText;
  COLORREF m_crText = 0;
  COLORREF m_crTransparent = 0;
  CTransparentBmp* m_pictures[PictureCount] = {};
  UINT m_nBitmapIds[Disabled] = {};
  ui::util::FaceMouse m_mouse;
  BOOL m_bHasDisabled = FALSE;
  BOOL m_bSave = FALSE;
  HRGN m_regions[PictureCount] = {};
  UINT m_nLastItemState = 0;
  BOOL m_bCursorMorph = FALSE;
};
