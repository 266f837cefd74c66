// A static text drawn straight on its owner's skinned background, with no
// box of its own: language font, colour, optional fill or opaque text
// cells, alignment flags and a replaceable text. Right-to-left reading for
// the Arabic and Hebrew user locales. A click on it can start moving the
// owning window, as a click on a caption would.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/TransparentText.h"

class transbkstatic : public CStatic {
 public:
  transbkstatic();
  ~transbkstatic() override;
  transbkstatic(const transbkstatic&) = delete;
  transbkstatic& operator=(const transbkstatic&) = delete;

  void SetTextColor(DWORD cr) { m_text.textColour = cr; }
  // Fills the whole control before the text.
  void SetBkColor(DWORD cr) {
    m_text.backgroundColour = cr;
    m_text.fillBackground = TRUE;
  }
  void SetFillTextBK(BOOL fill) { m_bFillTextBk = fill; }
  void SetFillTextBKColor(DWORD cr) {
    m_crTextBk = cr;
    m_bFillTextBk = TRUE;
  }
  void SetBold() { m_font.SetBold(TRUE); }
  void SetBold(BOOL bold) { m_font.SetBold(bold); }
  void SetUnderline() { m_font.SetUnderline(TRUE); }
  void SetSize(int nTenthsOfPoint) { m_font.SetHeight(nTenthsOfPoint); }
  // Flags are only ever added.
  void SetTextAlignmentFlags(UINT nFlags) { m_text.alignment |= nFlags; }
  // Shown from the next paint on, which the owner asks for; the window text
  // stays.
  void UpdateText(CString strText) {
    m_text.replaced = TRUE;
    m_text.replacement = strText;
  }
  void AllowParentMove() { m_bAllowParentMove = TRUE; }
  UINT GetTextAlignmentFlags() const { return m_text.alignment; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_bAllowParentMove = FALSE;
  ui::util::TransparentText m_text;
  CGUIFont m_font;
  BOOL m_bFillTextBk = FALSE;
  COLORREF m_crTextBk = RGB(255, 255, 255);
};
