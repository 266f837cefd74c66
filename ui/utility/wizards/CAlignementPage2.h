// The first value page of an ink style 1 printer: five values of 0 to 30
// kept in the utility window's alignment record for the second page, which
// sends the whole record.
#pragma once

#include "ui/utility/wizards/CAlignmentValuePage.h"

class CAlignementPage2 : public CAlignmentValuePage {
 public:
  DECLARE_DYNAMIC(CAlignementPage2)
  static constexpr UINT kTemplate = 6082;
  static constexpr COLORREF kTextColour = 0x738C00;
  CAlignementPage2();
  ~CAlignementPage2() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnNextButton();
  afx_msg void OnCancelButton();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

  COwnButton m_btnNext;
  COwnButton m_btnCancel;
  CTransStaticBmp m_bmpBanner;
  CTransStaticBmp m_bmpPicture;
  CTransStaticBmp m_bmpPattern;
  transbkstatic m_Title;
  transbkstatic m_Subtitle;
  transbkstatic m_Text1;
  transbkstatic m_Text2;
};
