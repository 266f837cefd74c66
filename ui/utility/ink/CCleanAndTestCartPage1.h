// The first page of the clean-and-test wizard: what a cleaning does, and
// the buttons that start it or leave.
#pragma once

#include "ui/utility/ink/CCleanAndTestCartPage.h"

class CCleanAndTestCartPage1 : public CCleanAndTestCartPage {
 public:
  DECLARE_DYNCREATE(CCleanAndTestCartPage1)
  static constexpr UINT kTemplate = 6249;
  CCleanAndTestCartPage1();

  CGUIButton m_btnClean;
  CGUIButton m_btnCancel;
  transbkstatic m_LoadPaperStep;  // 6020
  transbkstatic m_ClickStep;      // 6021
  transbkstatic m_InkUseNote;     // 6018
  transbkstatic m_CleanPrompt;    // 6019

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()
};
