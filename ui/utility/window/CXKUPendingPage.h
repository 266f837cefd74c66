// The least form of the utility window's pages whose content comes with
// later work (contact information, advanced): the page's template with its title, the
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
class CXKUContactInfoPage : public CXKUPendingPage {
 public:
  CXKUContactInfoPage() : CXKUPendingPage(6076) {}
};
class CXKUAdvancedPage : public CXKUPendingPage {
 public:
  CXKUAdvancedPage() : CXKUPendingPage(6077) {}
};
