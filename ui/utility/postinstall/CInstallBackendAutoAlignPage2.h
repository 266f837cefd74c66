// The post-install page of the automatic alignment: the printer reads the
// pattern the first page printed and aligns itself; the page shows the
// cartridge set's picture and moves the wizard on. Nothing is sent.
#pragma once

#include "ui/utility/postinstall/CPostInstallStepBar.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"
#include "ui/utility/wizards/InkCarrier.h"

class CInstallBackendAutoAlignPage2 : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CInstallBackendAutoAlignPage2)
  static constexpr UINT kTemplate = 6369;
  CInstallBackendAutoAlignPage2();
  ~CInstallBackendAutoAlignPage2() override;
  // The cartridge picture for a carrier state.
  static UINT PictureFor(int carrierState);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  afx_msg void OnNextButton();
  afx_msg void OnExitButton();
  afx_msg void OnBackButton();
  afx_msg void OnHelpButton();
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnNext;
  CGUIButton m_btnExit;
  CGUIButton m_btnBack;
  CGUIButton m_btnHelp;
  CTransStaticBmp m_bmpCartridges;
  CPostInstallStepBar m_bar;
  transbkstatic m_Text1;
  transbkstatic m_Text2;
  transbkstatic m_Text3;
  InkCarrier m_Carrier;
};
