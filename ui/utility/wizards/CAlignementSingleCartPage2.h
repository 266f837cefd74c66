// The value page of one cartridge: one value from the printed pattern, read
// from and stored for the cartridge that was aligned.
#pragma once

#include "ui/utility/wizards/CAlignmentValuePage.h"

class CXKUTabDlg;

class CAlignementSingleCartPage2 : public CAlignmentValuePage {
 public:
  DECLARE_DYNAMIC(CAlignementSingleCartPage2)
  static constexpr UINT kTemplate = 6347;
  CAlignementSingleCartPage2();
  ~CAlignementSingleCartPage2() override;

  // Whether the cartridge aligned alone is a black one: the second when
  // a two-cartridge printer misses one, else the first.
  static bool AlignsBlack(CXKUTabDlg& window);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDoneButton();
  afx_msg void OnCancelButton();
  afx_msg void OnClose();
  afx_msg void OnHelpButton();
  DECLARE_MESSAGE_MAP()

  COwnButton m_btnDone;
  COwnButton m_btnCancel;
  COwnButton m_btnHelp;
  CTransStaticBmp m_bmpCartridge;
  CTransStaticBmp m_bmpPattern;
  CTransStaticBmp m_bmpFooter;
  transbkstatic m_Title;
  transbkstatic m_Subtitle;
  transbkstatic m_Text1;
  transbkstatic m_Text2;
  transbkstatic m_Text3;
};
