// Page 3 of the utility window for printers with separate ink tanks: the
// ink gauges and the icon links of the maintenance tasks, with a software
// web link and no footer row. Its tasks need a port that reaches the
// printer and a printer that is neither busy nor in error.
#pragma once

#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CGUIInkTank.h"
#include "ui/util/CGUILink.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/utility/ink/CXKUSkinnedPage.h"

class CXKUInkTanksPage : public CXKUSkinnedPage {
 public:
  DECLARE_DYNCREATE(CXKUInkTanksPage)
  static constexpr UINT kTemplate = 6067;
  CXKUInkTanksPage();
  ~CXKUInkTanksPage() override;

  void PreparePage();
  // 1 when the printer can take a task now; a busy or failing printer is
  // explained in a message box.
  int EnsurePrinterReady();

  CGUIInkDisplay m_InkDisplay;
  transbkstatic m_LinkLabel;
  transbkstatic m_Title;
  CGUIUrlLink m_SoftwareLink;
  CGUILink m_InstallLink;
  CGUILink m_TestPageLink;
  CGUILink m_AlignLink;
  CGUILink m_CleanLink;
  CGUILink m_UtilityLink;
  CGUILink m_HelpLink;
  CGUILink m_OrderLink;
  // The ink display's gauges in its order.
  CGUIInkTank m_FirstGauge;              // 2025
  CGUIInkTank m_SecondGauge;             // 2026
  CGUIInkTank m_ThirdGauge;              // 2027
  CGUIInkTank m_FourthGauge;             // 2028
  CTransStaticBmp m_FramePicture;        // 6013
  CTransStaticBmp m_TanksPicture;        // 6014
  CTransStaticBmp m_DevicePicture;       // 6048
  CTransStaticBmp m_PrintHeadPicture;    // 6049
  CTransStaticBmp m_BlackTankPicture;    // 6029
  CTransStaticBmp m_ColourTankPicture;   // 6031
  CTransStaticBmp m_FourInkTankPicture;  // 6032

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DrawPage(CDC* dc) override;
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // The maintenance gate: a port that reaches the printer and a printer
  // ready for it.
  bool Gate();
};
