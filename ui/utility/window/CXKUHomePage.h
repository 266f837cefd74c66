// Page 0 of the utility window: the printer's status with its detail line,
// the sensed media, the pictures and names of the cartridges, the ink
// gauges, the link to the maker's home page and the footer buttons. The
// window's status update rewrites its status, media and cartridge lines.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CGUIInkTank.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

class CXKUHomePage : public CPropertyPage {
 public:
  DECLARE_DYNCREATE(CXKUHomePage)
  static constexpr UINT kTemplate = 6071;

  CXKUHomePage();
  ~CXKUHomePage() override;

  CGUIInkDisplay m_InkDisplay;
  transbkstatic m_StatusLine;
  transbkstatic m_MediaLine1;
  transbkstatic m_MediaLine2;
  CTransStaticBmp m_Cart1Picture;
  CTransStaticBmp m_Cart2Picture;
  CTransStaticBmp m_Head1Picture;
  CTransStaticBmp m_Head2Picture;
  transbkstatic m_Cart1Name;
  transbkstatic m_Cart2Name;
  transbkstatic m_DetailLine;
  BYTE m_bSecondCartShown = 0;
  BYTE m_bDetailShown = 0;
  // The ink display's gauges in its order; the override pair stands in for
  // the first two when the edition overrides the cartridge pictures.
  CGUIInkTank m_FirstGauge;             // 2026
  CGUIInkTank m_SecondGauge;            // 2025
  CGUIInkTank m_ThirdGauge;             // 2027
  CGUIInkTank m_FourthGauge;            // 2028
  CGUIInkTank m_OverrideFirstGauge;     // 2024
  CGUIInkTank m_OverrideSecondGauge;    // 2023
  CTransStaticBmp m_FramePicture;       // 6013
  CTransStaticBmp m_LogoPicture;        // 6161
  CTransStaticBmp m_CartridgesPicture;  // 6015
  CGUIButton m_btnClose;
  CGUIButton m_btnHelp;
  CGUIButton m_btnApply;
  CGUIButton m_btnDiscard;
  CPalette256 m_Palette;
  transbkstatic m_Title;
  transbkstatic m_Subtitle;         // 6010
  transbkstatic m_StatusLabel;      // 6008
  transbkstatic m_MediaLabel;       // 6009
  transbkstatic m_CartridgesLabel;  // 6019
  transbkstatic m_LinkLabel;
  CGUIUrlLink m_HomeLink;

  // The name string of a logical cartridge id (0 for the default row).
  static UINT CartridgeNameId(DWORD id);
  // Reports a cartridge id that no row names, as the page's start does.
  static void ReportInvalidCartridge(CWnd* owner, const char* prefix, int position, DWORD id);

 protected:
  // Messages the host's loop dispatches run in this library's module
  // state, so that its strings and pictures are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

 private:
  void PrepareCartridge(int position, DWORD id, CTransStaticBmp& picture, transbkstatic& name);
  void ArrangeFooter(bool draw, CDC* pDC);
  void DrawPage(CDC* memory);
  bool OrderButtons() const;
};

// The footer's arrangement on the home and ink pages.
struct FooterLayout {
  bool closeShown;
  bool applyShown;  // 6041 and 6042
};
FooterLayout FooterFor(bool orderButtonsOption, bool settingsChanged);
