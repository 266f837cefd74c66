// The second page of the clean-and-test wizard: after the first cleaning,
// how to judge the test pattern, with a second cleaning or the way out.
#pragma once

#include "ui/utility/ink/CCleanAndTestCartPage.h"

class CCleanAndTestCartPage2 : public CCleanAndTestCartPage {
 public:
  DECLARE_DYNCREATE(CCleanAndTestCartPage2)
  static constexpr UINT kTemplate = 6248;
  CCleanAndTestCartPage2();

  CGUIButton m_btnClose;
  CGUIButton m_btnCleanAgain;
  transbkstatic m_LookStep;        // 6068
  transbkstatic m_CheckStep;       // 6081
  transbkstatic m_VerdictStep;     // 6086
  transbkstatic m_CleanAgainStep;  // 6123
  transbkstatic m_InkUseNote;      // 6124

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
