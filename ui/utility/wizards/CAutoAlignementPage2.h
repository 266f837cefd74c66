// The automatic alignment's last page: the device aligns itself from the
// printed pattern, so the page shows which cartridges were aligned and
// ends the wizard.
#pragma once

#include "ui/utility/wizards/CSkinnedWizardPage.h"

class CXKUTabDlg;

class CAutoAlignementPage2 : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CAutoAlignementPage2)
  static constexpr UINT kTemplate = 6371;
  CAutoAlignementPage2();
  ~CAutoAlignementPage2() override;
  // The picture of the aligned cartridges.
  static UINT PictureFor(CXKUTabDlg& window);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDoneButton();
  afx_msg void OnHelpButton();
  afx_msg void OnCancelButton();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnDone;
  COwnButton m_btnHelp;
  CTransStaticBmp m_bmpCartridges;
  CTransStaticBmp m_bmpFooter;
  transbkstatic m_Title;
  transbkstatic m_Subtitle;
  transbkstatic m_Text1;
  transbkstatic m_Text2;
  transbkstatic m_Text3;
};
