// The text entry dialog's text box: an edit box that shows its text in the
// colours chosen for the text frame.
#pragma once

#include "platform/classlib/classlib.h"

class CCustomEdit : public CEdit {
 public:
  CCustomEdit();
  ~CCustomEdit() override;

  COLORREF GetForeColor() const { return m_clrText; }
  COLORREF GetBackColor() const { return m_clrBack; }
  void SetForeColor(COLORREF colour);
  // Also remakes the brush the box is painted with.
  void SetBackColor(COLORREF colour);

 protected:
  afx_msg HBRUSH CtlColor(CDC* dc, UINT);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_clrText;
  COLORREF m_clrBack;
  CBrush m_brBack;
};
