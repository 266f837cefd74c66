// The post-install wizard's registration and participation page (editions
// with the usage-data programme): one box to register online, one to take
// part in the programme. Unticking a box asks at once whether to be
// reminded later; Next opens the registration page when asked, applies the
// participation and its reminder's bookkeeping, and goes to the closing
// page.
#pragma once

#include "ui/util/CDataRetriever.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CGUILink.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/utility/postinstall/CPostInstallStepPage.h"

class CInstallBackendPage5Connect : public CPostInstallStepPage {
 public:
  DECLARE_DYNCREATE(CInstallBackendPage5Connect)
  static constexpr UINT kTemplate = 7112;

  CInstallBackendPage5Connect();
  ~CInstallBackendPage5Connect() override;

  // The participation box's start: the edition may decide it by the user's
  // locale (the option named after "IDO_CATS_DEFAULT_BY_LOCALE", "_" and the
  // locale's eight digits).
  static bool ParticipationDefault();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  afx_msg void OnNextButton();
  afx_msg void OnExitButton();
  afx_msg void OnBackButton();
  afx_msg void OnProgramHelpLink();
  afx_msg void OnRegisterCheck();
  afx_msg void OnParticipateCheck();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnNext;
  CGUIButton m_btnExit;
  CGUIButton m_btnBack;
  CTransStaticBmp m_bmpPicture;
  transbkstatic m_Heading;  // 6081
  CButton m_RegisterBox;
  CButton m_ParticipateBox;
  CGUILink m_HelpLink;
  transbkstatic m_RegisterNote;     // 7113
  transbkstatic m_ParticipateNote;  // 7114
  CGUIUrlLink m_RegistrationLink;
  CGUIFont m_BoxFont;
  CDataRetriever m_DataRetriever;
};
