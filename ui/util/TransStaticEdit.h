// A read-only edit whose text is drawn straight on its owner's skinned
// background, as the transparent static draws its own; a click on it
// always starts moving the owning window.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/TransparentText.h"

class TransStaticEdit : public CEdit {
 public:
  TransStaticEdit();
  ~TransStaticEdit() override;
  TransStaticEdit(const TransStaticEdit&) = delete;
  TransStaticEdit& operator=(const TransStaticEdit&) = delete;

  void SetTextColor(DWORD cr) { m_text.textColour = cr; }
  void SetBkColor(DWORD cr) {
    m_text.backgroundColour = cr;
    m_text.fillBackground = TRUE;
  }
  void SetBold() { m_font.SetBold(TRUE); }
  void SetBold(BOOL bold) { m_font.SetBold(bold); }
  void SetUnderline() { m_font.SetUnderline(TRUE); }
  void SetSize(int nTenthsOfPoint) { m_font.SetHeight(nTenthsOfPoint); }
  void SetTextAlignmentFlags(UINT nFlags) { m_text.alignment |= nFlags; }
  void UpdateText(CString strText) {
    m_text.replaced = TRUE;
    m_text.replacement = strText;
  }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  ui::util::TransparentText m_text;
  CGUIFont m_font;
};
