// The first page of the alignment wizard: its instructions, and the Print
// button that prints the alignment pattern and moves the wizard to the page
// the print calls for. A required alignment hides Close. The automatic
// wizard's first page (CAutoAlignementPage1) adds the choice between the
// automatic and the manual way.
#pragma once

#include "ui/utility/wizards/CSkinnedWizardPage.h"

class CAlignementPage1 : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CAlignementPage1)
  static constexpr UINT kTemplate = 6080;
  static constexpr UINT kPrint = 6001;
  static constexpr UINT kClose = 6000;
  static constexpr UINT kMediaNote = 6019;
  static constexpr UINT kAutomaticChoice = 6190;
  static constexpr UINT kManualChoice = 6143;
  CAlignementPage1();
  ~CAlignementPage1() override;

  // The device packet an ink style 1 printer takes when the page opens.
  static const BYTE kInkStyle1Packet[14];

 protected:
  CAlignementPage1(UINT templateId, bool automatic);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPrintButton();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnPrint;
  CGUIButton m_btnClose;
  CTransStaticBmp m_bmpPicture;
  CTransStaticBmp m_bmpFooter;
  transbkstatic m_Title;
  transbkstatic m_Subtitle;
  transbkstatic m_Step1;
  transbkstatic m_Step2;
  transbkstatic m_Step3;
  transbkstatic m_MediaNote;
  // The automatic page's choice texts.
  transbkstatic m_ChoiceTitle;
  transbkstatic m_ChoiceNote;

 private:
  bool m_bAutomatic;
};
