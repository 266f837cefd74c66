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
  transbkstatic m_Step6068;
  transbkstatic m_Step6081;
  transbkstatic m_Step6086;
  transbkstatic m_Step6123;
  transbkstatic m_Step6124;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
