// The post-install wizard's confirmation after "not now" on the registration
// page: whether to be reminded of the registration later. Finish records the
// choice under the printer's key and ends the wizard; Back returns to the
// registration page.
#pragma once

#include "ui/util/CGUIButton.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

class CAreYouSure : public CSkinnedWizardPage {
 public:
  DECLARE_DYNCREATE(CAreYouSure)
  static constexpr UINT kTemplate = 6480;

  CAreYouSure();
  ~CAreYouSure() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  afx_msg void OnFinishButton();
  afx_msg void OnBackButton();
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnFinish;
  CGUIButton m_btnBack;
  CButton m_RemindBox;
  CTransStaticBmp m_bmpHeader;
  CTransStaticBmp m_bmpStep;
  CTransStaticBmp m_bmpFooter;
  CTransStaticBmp m_bmpPicture;
  transbkstatic m_Title;
  transbkstatic m_RegisterAnyTimeText;  // 6068
  transbkstatic m_ReminderText;         // 6219
};
