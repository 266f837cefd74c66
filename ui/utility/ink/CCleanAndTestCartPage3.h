// The last page of the clean-and-test wizard: after the second cleaning,
// what to do when the pattern is still poor, and the way out.
#pragma once

#include "ui/utility/ink/CCleanAndTestCartPage.h"

class CCleanAndTestCartPage3 : public CCleanAndTestCartPage {
 public:
  DECLARE_DYNCREATE(CCleanAndTestCartPage3)
  static constexpr UINT kTemplate = 6250;
  CCleanAndTestCartPage3();

  CGUIButton m_btnClose;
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
