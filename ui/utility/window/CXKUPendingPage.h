// The least form of the utility window's pages whose content comes with
// later work (printer features): the page's template with its title, the
// white skin, and the keys every utility page shares.
#pragma once

#include "platform/classlib/classlib.h"

class CXKUPendingPage : public CPropertyPage {
 public:
  explicit CXKUPendingPage(UINT templateId) : CPropertyPage(templateId) {}

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  DECLARE_MESSAGE_MAP()
};

// The pages by their names; each is the least form until its own work.
class CXKUPrinterFeaturesPage : public CXKUPendingPage {
 public:
  CXKUPrinterFeaturesPage() : CXKUPendingPage(6072) {}
  // Opens one of the page's drop-down lists (1 to 3).
  void DropDownCombo(int combo) { m_nLastDropDown = combo; }
  int m_nLastDropDown = 0;
};
