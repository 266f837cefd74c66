// The post-install wizard's test print and offer page: prints a test page
// on the printer, offers English-speaking North America a web offer, and
// moves on to the registration pages (or past them when the edition
// switches registration off), closing the device session first.
#pragma once

#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/utility/postinstall/CPostInstallStepPage.h"

class CInstallBackendPage4 : public CPostInstallStepPage {
 public:
  DECLARE_DYNCREATE(CInstallBackendPage4)
  static constexpr UINT kTemplate = 6097;

  CInstallBackendPage4();
  ~CInstallBackendPage4() override;

  // The user's locale is English (United States or Canada) and the edition
  // does not switch the offer off; decided when the page is set up.
  BOOL m_bOffer = FALSE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  afx_msg void OnNextButton();
  afx_msg void OnExitButton();
  afx_msg void OnBackButton();
  afx_msg void OnTestPageButton();
  afx_msg void OnSpecialOfferButton();
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnNext;
  CGUIButton m_btnExit;
  CGUIButton m_btnBack;
  CGUIButton m_btnTestPage;
  CGUIButton m_btnOffer;
  CGUIUrlLink m_OfferLink;
  transbkstatic m_ReadyText;        // 6030
  transbkstatic m_TestPageHeading;  // 6071
  transbkstatic m_TestPageText;     // 6074
  transbkstatic m_OfferHeading;     // 6072
  transbkstatic m_OfferText;        // 6075

 private:
  void FillSteps();
};
