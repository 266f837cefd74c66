// The second value page of an ink style 1 printer: six more values, the
// record marked as alignment type 1 and sent whole with Done.
#pragma once

#include "ui/utility/wizards/CAlignmentValuePage.h"

class CAlignementPage3 : public CAlignmentValuePage {
 public:
  DECLARE_DYNAMIC(CAlignementPage3)
  static constexpr UINT kTemplate = 6088;
  CAlignementPage3();
  ~CAlignementPage3() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDoneButton();
  afx_msg void OnCancelButton();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

  COwnButton m_btnDone;
  COwnButton m_btnCancel;
  CTransStaticBmp m_bmpBanner;
  CTransStaticBmp m_bmpPicture;
  transbkstatic m_Title;
  transbkstatic m_Subtitle;
};
