// The template list of the center's template pages: an extended combo box
// of template names whose drop-down list, when it opens, widens to the left
// by its longest name and reaches down (or up) to 10 pixels from the main
// window's edge, so that long lists of templates show at once.
#pragma once

#include "platform/classlib/classlib.h"

class CTemplateCombo : public CComboBoxEx {
 public:
  DECLARE_DYNAMIC(CTemplateCombo)

  CTemplateCombo();
  ~CTemplateCombo() override;

 protected:
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  // The widest item text in the combo's font, plus 20 pixels.
  int CalcListBoxWidth();

  int m_nMaxTextWidth = 0;  // only grows
};
