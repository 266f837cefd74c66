// The verification sheet's page that says what is wrong with the installed
// cartridges (none, an unknown one, one in the wrong holder, both swapped)
// with a picture of each holder, a warning sound and a usage record. The
// person re-checks after correcting them, orders supplies or goes back to
// the instructions. Its cartridge state is also the sheet's test of whether
// the change is done.
#pragma once

#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"
#include "ui/utility/wizards/InkCarrier.h"

// The cartridge states of the page.
enum CartState : int {
  kCartsInOrder = 0,
  kCartsMissing = 1,
  kCartsInvalid = 2,
  kCartsWrongPosition = 3,
  kCartsSwapped = 4,
};

// The state of the physical ids of `ink`; `printStyle` is the numeric
// value of "IDO_PRINTSTYLE". One missing cartridge is a problem only where
// every holder must be filled (print style 3).
int CartStateOf(const INKINFO& ink, DWORD printStyle);

class CCartProblemRpt : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CCartProblemRpt)
  static constexpr UINT kTemplate = 6482;
  static constexpr UINT kRecheck = 6124;
  static constexpr UINT kAlternativeNext = 6092;
  static constexpr UINT kOrderSupplies = 6246;
  static constexpr UINT kBack = 6247;
  static constexpr UINT kTitle = 6244;
  static constexpr UINT kExplanation = 6250;
  static constexpr UINT kFirstPicture = 6152;
  static constexpr UINT kSecondPicture = 6128;
  static constexpr UINT kProblemSign = 6245;

  CCartProblemRpt();
  explicit CCartProblemRpt(int sheetStyle);
  ~CCartProblemRpt() override;

  // The state of the window's ink record, kept in m_myState.
  int GetCartState();
  void SetUpCartPics();
  void SetUpDlgText();

  int m_myState = kCartsInOrder;
  int m_iSheetStyle = 2;
  // What the page shows.
  BYTE m_bShowFirstPicture = 1;
  BYTE m_bShowSecondPicture = 1;
  BYTE m_bShowProblemSign = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void DrawOwnSkin(CDC* dc) override;
  afx_msg void OnNextbutton();
  afx_msg void OnCancelbutton();
  afx_msg void OnOrderSupplies();
  afx_msg void OnBack();
  DECLARE_MESSAGE_MAP()

 private:
  // Ends the sheet once the cartridges are in order.
  void CloseSheet();

  CGUIButton m_btnRecheck;
  CGUIButton m_btnAlternativeNext;
  CGUIButton m_btnOrderSupplies;
  CGUIButton m_btnBack;
  CTransStaticBmp m_bmpHeader;
  CTransStaticBmp m_bmpFirst;
  CTransStaticBmp m_bmpSecond;
  CTransStaticBmp m_bmpProblemSign;
  transbkstatic m_Title;
  transbkstatic m_Explanation;
  transbkstatic m_FirstCaption;   // 6248
  transbkstatic m_SecondCaption;  // 6249
  CGUIInkDisplay m_display;
  InkCarrier m_carrier;
};
