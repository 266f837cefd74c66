// Page 2 of the utility window: a headline naming the printer's state, up
// to three solution links chosen from it, five fixed help links, the
// support web link, the ink gauges and the footer row. Nothing here
// reaches the printer; the window refreshes it at each new status.
#pragma once

#include "ui/util/CGUIHelpLink.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CGUIInkTank.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/utility/ink/CXKUSkinnedPage.h"
#include "ui/utility/ink/TroubleshootingRules.h"

class CXKUTroubleshootingPage : public CXKUSkinnedPage {
 public:
  DECLARE_DYNCREATE(CXKUTroubleshootingPage)
  static constexpr UINT kTemplate = 6040;
  CXKUTroubleshootingPage();
  ~CXKUTroubleshootingPage() override;

  void PreparePage();
  // The headline, pictures, support link and solution links from the
  // window's present state.
  void RefreshStatus();

  CGUIInkDisplay m_InkDisplay;
  transbkstatic m_Headline;
  CGUIUrlLink m_Solution1;
  CGUIUrlLink m_Solution2;
  CGUIUrlLink m_Solution3;
  transbkstatic m_Title;
  transbkstatic m_Heading1;
  transbkstatic m_Heading2;
  transbkstatic m_SupportCaption;
  CGUIUrlLink m_SupportLink;
  CGUIHelpLink m_PrintingHelp;          // 6054
  CGUIHelpLink m_PaperHelp;             // 6055
  CGUIHelpLink m_PrintQualityHelp;      // 6056
  CGUIHelpLink m_ScanOrConnectionHelp;  // 6057
  CGUIHelpLink m_AllTopicsHelp;         // 6058
  CGUIButton m_btnClose;
  CGUIButton m_btnHelp;
  CGUIButton m_btnApply;
  CGUIButton m_btnDiscard;
  // The ink display's gauges in its order.
  CGUIInkTank m_FirstGauge;                  // 2026
  CGUIInkTank m_SecondGauge;                 // 2025
  CGUIInkTank m_ThirdGauge;                  // 2027
  CGUIInkTank m_FourthGauge;                 // 2028
  CTransStaticBmp m_FramePicture;            // 6013
  CTransStaticBmp m_LogoPicture;             // 6161
  CTransStaticBmp m_TroubleshootingPicture;  // 6237

  // The alert class of the last refresh, read by the solution links.
  static AlertSolutions s_solutions;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DrawPage(CDC* dc) override;
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  DECLARE_MESSAGE_MAP()

 private:
  Footer TheFooter() { return {m_btnClose, m_btnHelp, m_btnApply, m_btnDiscard}; }
};
