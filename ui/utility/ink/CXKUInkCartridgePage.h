// Page 3 of the utility window for printers with print cartridges: the ink
// gauges and the icon links of the maintenance tasks (install, align,
// clean, test page, paper-feed rollers, help, order supplies, the supplies
// web link) above the footer row. A task that needs the printer first
// checks that the printer can take it.
#pragma once

#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CGUIInkTank.h"
#include "ui/util/CGUILink.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/utility/ink/CXKUSkinnedPage.h"

class CXKUInkCartridgePage : public CXKUSkinnedPage {
 public:
  DECLARE_DYNCREATE(CXKUInkCartridgePage)
  static constexpr UINT kTemplate = 6281;
  CXKUInkCartridgePage();
  ~CXKUInkCartridgePage() override;

  // Pictures, links and buttons once the page has its window.
  void PreparePage();
  // 1 when the printer can take a maintenance task, else 0 (the not-ready
  // dialog has said why, or the port cannot carry one).
  int CanRunMaintenance();
  int EnsurePrinterReady();

  CGUIInkDisplay m_InkDisplay;
  transbkstatic m_LinkLabel;
  transbkstatic m_Title;
  transbkstatic m_InkLevelsLabel;    // 6197
  transbkstatic m_MaintenanceLabel;  // 6196
  CGUIUrlLink m_SuppliesLink;
  CGUILink m_InstallLink;
  CGUILink m_TestPageLink;
  CGUILink m_AlignLink;
  CGUILink m_CleanLink;
  CGUILink m_RollersLink;
  CGUILink m_HelpLink;
  CGUILink m_OrderLink;
  CGUIButton m_btnClose;
  CGUIButton m_btnHelp;
  CGUIButton m_btnApply;
  CGUIButton m_btnDiscard;
  // The ink display's gauges in its order.
  CGUIInkTank m_FirstGauge;        // 2026
  CGUIInkTank m_SecondGauge;       // 2025
  CGUIInkTank m_ThirdGauge;        // 2027
  CGUIInkTank m_FourthGauge;       // 2028
  CTransStaticBmp m_FramePicture;  // 6013
  CTransStaticBmp m_LogoPicture;   // 6161
  // Bound but never given a picture: the page shows nothing there.
  CTransStaticBmp m_UpperRightPicture;  // 6029
  CTransStaticBmp m_LowerRightPicture;  // 6031
  BOOL m_bCartChangeRequest = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DrawPage(CDC* dc) override;
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  DECLARE_MESSAGE_MAP()

 private:
  Footer TheFooter() { return {m_btnClose, m_btnHelp, m_btnApply, m_btnDiscard}; }
  bool RollersShown() const;
  // The not-ready dialog's check, or its session check; 0 when the
  // dialog could not be made (nothing was checked).
  void InstallCartridges();
  void Align();
  void Clean();
  void PaperFeedRollers();
  void OrderSupplies();
};
