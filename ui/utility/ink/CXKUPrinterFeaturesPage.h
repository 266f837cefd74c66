// Page 1 of the utility window: how-do-I help in three lists, each with
// its Go button opening the chosen topic, a help link, the reward web
// link, the ink gauges and the footer row. Which entries the first two
// lists hold depends on the edition (all-in-one, printable guide, panel
// menu). Nothing here reaches the printer.
#pragma once

#include "ui/util/CGUIHelpLink.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CGUIInkTank.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/utility/ink/CXKUSkinnedPage.h"

#include <vector>

// One entry of a how-do-I list: its text's string and its help context.
struct HowToEntry {
  UINT text;
  DWORD context;
  bool operator==(const HowToEntry&) const = default;
};

// The entries of list 1 to 3 for the edition's options as they are now;
// none for another list, nor for list 1 of an all-in-one edition whose
// guide or panel option is neither 0 nor 1.
std::vector<HowToEntry> HowToEntriesFor(int list);

class CXKUPrinterFeaturesPage : public CXKUSkinnedPage {
 public:
  DECLARE_DYNCREATE(CXKUPrinterFeaturesPage)
  static constexpr UINT kTemplate = 6365;
  CXKUPrinterFeaturesPage();
  ~CXKUPrinterFeaturesPage() override;

  void PreparePage();
  // Focuses list 1 to 3 and opens it when it is not open yet.
  void DropDownCombo(int combo);

  CGUIInkDisplay m_InkDisplay;
  transbkstatic m_Title;
  transbkstatic m_RewardCaption;
  transbkstatic m_Heading1;
  transbkstatic m_Heading2;
  transbkstatic m_Heading3;
  CGUIUrlLink m_RewardLink;
  CGUIHelpLink m_HelpLink;
  CComboBox m_List1;
  CComboBox m_List2;
  CComboBox m_List3;
  // The ink display's gauges in its order.
  CGUIInkTank m_FirstGauge;   // 2026
  CGUIInkTank m_SecondGauge;  // 2025
  CGUIInkTank m_ThirdGauge;   // 2027
  CGUIInkTank m_FourthGauge;  // 2028
  CGUIButton m_btnClose;
  CGUIButton m_btnHelp;
  CGUIButton m_btnApply;
  CGUIButton m_btnDiscard;
  CGUIButton m_btnGo1;
  CGUIButton m_btnGo2;
  CGUIButton m_btnGo3;
  CTransStaticBmp m_FramePicture;     // 6013
  CTransStaticBmp m_LogoPicture;      // 6161
  CTransStaticBmp m_PrintPicture;     // 6197
  CTransStaticBmp m_ScanPicture;      // 6198
  CTransStaticBmp m_SoftwarePicture;  // 6199

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DrawPage(CDC* dc) override;
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  DECLARE_MESSAGE_MAP()

 private:
  Footer TheFooter() { return {m_btnClose, m_btnHelp, m_btnApply, m_btnDiscard}; }
  void OpenChosenTopic(int list, const CComboBox& combo);
};
