// The post-install wizard's registration page (editions without the
// usage-data programme): Next opens the registration web page and goes to
// the closing page, the second button asks whether to be reminded later.
// Opened alone as the registration reminder, it shows no step bar, cannot
// go back, and Next forgets the reminder's install date.
#pragma once

#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/utility/postinstall/CPostInstallStepPage.h"

class CInstallBackendPage5 : public CPostInstallStepPage {
 public:
  DECLARE_DYNCREATE(CInstallBackendPage5)
  static constexpr UINT kTemplate = 6476;

  CInstallBackendPage5();
  ~CInstallBackendPage5() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  afx_msg void OnNextButton();
  afx_msg void OnNotNowButton();
  afx_msg void OnBackButton();
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnNext;
  CGUIButton m_btnNotNow;
  CGUIButton m_btnBack;
  CTransStaticBmp m_bmpPicture;
  transbkstatic m_RegisterText;     // 6068
  transbkstatic m_RegisterHeading;  // 6081
  CGUIUrlLink m_RegistrationLink;
};
