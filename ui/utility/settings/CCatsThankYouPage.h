// The usage-data wizard's last page: thanks for taking part, help, and the
// finish button that ends the wizard.
#pragma once

#include "ui/utility/settings/CCatsPage.h"

class CCatsThankYouPage : public CCatsPage {
 public:
  DECLARE_DYNCREATE(CCatsThankYouPage)
  static constexpr UINT kTemplate = 7067;
  static constexpr UINT kHelp = 7072;
  static constexpr UINT kFinish = 7075;

  CCatsThankYouPage();
  ~CCatsThankYouPage() override;

  CGUIButton m_btnFinish;
  transbkstatic m_Text;
  transbkstatic m_Closing;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnFinish();
  DECLARE_MESSAGE_MAP()
};
