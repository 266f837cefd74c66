// A tab of the center's page selector (the center's main window and pages,
// the TWAIN user interface): a skinned button whose picture and text its
// parent paints through DrawButton, with hover, pressed, focus and disabled
// looks. Only the normal picture's opaque pixels are the button: a press
// elsewhere is ignored, and with a pressed picture a release elsewhere
// gives no click.
#pragma once

#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIFont.h"

class CAIOTabButton : public CGUIButton {
 public:
  CAIOTabButton();
  ~CAIOTabButton() override;

  void SetTextColor(COLORREF colour) { m_crTextColor = colour; }
  void SetHoverColor(COLORREF colour) { m_crHoverColor = colour; }
  // DrawText flags.
  void SetTextAlignmentFlags(UINT flags) { m_nTextAlignment = flags; }
  // Takes the font's height and weight.
  void SetFont(CGUIFont* font);
  void SetBold(int bold) { m_font.SetBold(bold); }
  void SetShowText(int show) { m_bShowText = show; }
  // The bitmap ids given last for the normal, hover and pressed looks.
  UINT GetNormalBitmapId() const { return m_nBitmapIds[Normal]; }
  UINT GetHoverBitmapId() const { return m_nBitmapIds[Hover]; }
  UINT GetPressedBitmapId() const { return m_nBitmapIds[Pressed]; }
  // SetTextRect (the base's) places the text, in the parent's client
  // coordinates, before the button is first drawn.

  // Draws the picture of the button's state and its text on the parent's
  // context while the parent paints.
  void DrawButton(CDC* pDC);
  // Follows the mouse over the picture: the hover look and the hand
  // cursor, the mouse held while it is over it.
  void CheckHover(CPoint point);
  // Lets the mouse go and drops the hover look.
  void KillMouseTracking();

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 private:
  void DisplayText(CDC* pDC);
  void TrackLeave();

  COLORREF m_crTextColor = RGB(0, 0, 0);
  COLORREF m_crHoverColor = RGB(0, 0, 255);
  UINT m_nTextAlignment = DT_WORDBREAK;
  int m_bShowText = 1;
  int m_bTracking = 0;  // a WM_MOUSELEAVE is asked for
};
