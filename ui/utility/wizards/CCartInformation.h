// The verification wizard's result page for editions that name their
// cartridges: ten fixed lines of cartridge information under a title, with
// back to the instructions, close, and help for print style 1.
#pragma once

#include "ui/utility/wizards/CSkinnedWizardPage.h"

class CCartInformation : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CCartInformation)
  static constexpr UINT kTemplate = 6477;
  static constexpr UINT kHelp = 6189;
  static constexpr UINT kBack = 6214;
  static constexpr UINT kClose = 6092;
  static constexpr UINT kFirstLine = 6202;
  static constexpr int kLines = 10;

  CCartInformation();
  ~CCartInformation() override;

  // Set by the sheet before the page is made; 0 in the post-install check.
  BYTE m_bShowBackButton = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnCloseButton();
  afx_msg void OnBackButton();
  afx_msg void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  CGUIButton m_btnHelp;
  CTransStaticBmp m_bmpHeader;
  CTransStaticBmp m_bmpSide;
  transbkstatic m_Title;
  transbkstatic m_HelpCaption;
  transbkstatic m_Subtitle;
  transbkstatic m_Lines[kLines];
  CGUIButton m_btnBack;
  CGUIButton m_btnClose;
};
