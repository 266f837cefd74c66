// The usage-data wizard's first page: what taking part means, and the
// take-part, decline and help buttons. Taking part records the answer and
// moves on to the thank-you page; declining records the refusal, shows the
// reminder and ends the wizard.
#pragma once

#include "ui/util/CDataRetriever.h"
#include "ui/utility/settings/CCatsPage.h"

class CCatsWelcomePage : public CCatsPage {
 public:
  DECLARE_DYNCREATE(CCatsWelcomePage)
  static constexpr UINT kTemplate = 7054;
  static constexpr UINT kHelp = 7055;
  static constexpr UINT kDecline = 7066;
  static constexpr UINT kParticipate = 7065;

  CCatsWelcomePage();
  ~CCatsWelcomePage() override;

  CGUIButton m_btnDecline;
  CGUIButton m_btnParticipate;
  transbkstatic m_Subheading;
  transbkstatic m_Text;
  transbkstatic m_Question;
  CDataRetriever m_DataRetriever;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnParticipate();
  afx_msg void OnDecline();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()
};
