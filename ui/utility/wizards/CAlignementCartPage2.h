// The value page of two cartridges: two values of 0 to 14 and two of 0 to
// 20 from the printed pattern, sent to the device with Done. The photo
// cartridge's page (CAlignementPhotoCartPage2) is the same page for the
// photo values, without help.
#pragma once

#include "ui/utility/wizards/CAlignmentValuePage.h"

class CAlignementCartPage2 : public CAlignmentValuePage {
 public:
  DECLARE_DYNAMIC(CAlignementCartPage2)
  static constexpr UINT kTemplate = 6240;
  CAlignementCartPage2();
  ~CAlignementCartPage2() override;
  // The cartridge picture for a carrier state.
  static UINT PictureFor(int carrierState);

 protected:
  explicit CAlignementCartPage2(bool photo);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDoneButton();
  afx_msg void OnCancelButton();
  afx_msg void OnClose();
  afx_msg void OnHelpButton();
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnDone;
  CGUIButton m_btnCancel;
  CGUIButton m_btnHelp;
  CTransStaticBmp m_bmpCartridges;
  CTransStaticBmp m_bmpPattern;
  CTransStaticBmp m_bmpFooter;
  transbkstatic m_Title;
  transbkstatic m_Subtitle;
  transbkstatic m_Text1;
  transbkstatic m_Text2;
  transbkstatic m_Text3;

 private:
  bool m_bPhoto;
};
